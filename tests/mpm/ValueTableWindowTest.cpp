// The value table window without a screen: defaults at showing, rebuilding on every change, and
// the multi-point button.
#include "mpm/ValueTableWindow.h"
#include "base/FileReading.h"
#include "base/Language.h"
#include "mpm/MultiPointWindow.h"
#include "support/LanguageScope.h"
#include "support/ModalAnswer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace dz {
namespace {

constexpr double kDay0 = 45356 + 10.0 / 24;
constexpr double kSecond = 1.0 / 86400;

// Thirty samples one second apart; Flux gets 'B' and Field 'E' by the second letter of the name,
// and both hold their sample index, so a current value equals its sample number.
struct Recording {
    TRecording rec;
    Recording() {
        for (int i = 0; i < 30; ++i) rec.Times.push_back(kDay0 + i * kSecond);
        for (const char* name : {"Flux", "Field"}) {
            auto ch = std::make_unique<TChannel>(name, name[1] == 'l' ? 'B' : 'E');
            ch->SetSampleCount(30);
            for (int i = 0; i < 30; ++i) ch->Values[i] = static_cast<float>(i);
            rec.Channels.push_back(std::move(ch));
        }
        rec.ChannelShown[0] = rec.ChannelShown[1] = true;
        rec.ViewEnd = 29;
    }
    // Adds n comments labelled "Point 1", "Point 2", ... at samples 5, 7, 9 and on.
    void Comments(int n) {
        for (int i = 0; i < n; ++i)
            rec.Comments.push_back({"CPoint " + std::to_string(i + 1), {}, 5 + 2 * i});
    }
};

// Radio buttons react to clicks on their indicator and text, not on the rest of their row.
void Click(QAbstractButton* b) {
    // Clicks six pixels in from the left, on the indicator, at half height.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

QStringList Lines(const ValueTableWindow& f) {
    return f.valuesText->toPlainText().split('\n');
}

// Showing picks the defaults: value kind 1, event kind 0 (comments), separator 2 (tab, as the
// lines show), decimal mark 0 (comma) from the German settings, a -3 s delay and a 2.9 s duration.
// Nine comments give a header plus nine rows, a counted caption and the multi-point button.
TEST(ValueTableWindow, ShowingSetsTheDefaultsAndBuildsTheTable) {
    Recording r;
    r.Comments(9);
    ValueTableWindow f;
    f.SetFormatSettings(FormatSettings::German());
    f.SetRecording(&r.rec);
    f.show();
    EXPECT_EQ(f.windowTitle().toStdString(), Text(text::CreateValueTable));
    EXPECT_EQ(f.valueKindGroup->checkedId(), 1);
    EXPECT_EQ(f.eventKindGroup->checkedId(), 0);
    EXPECT_EQ(f.separatorGroup->checkedId(), 2);
    EXPECT_EQ(f.decimalMarkGroup->checkedId(), 0);
    EXPECT_FALSE(f.durationPanel->isHidden());
    EXPECT_EQ(f.delayEdit->value(), -3);
    EXPECT_DOUBLE_EQ(f.durationEdit->value(), 2.9);

    const QStringList lines = Lines(f);
    ASSERT_EQ(lines.size(), 10);
    // The window quotes channel names with their units in brackets and adds a Comment column.
    EXPECT_EQ(lines[0], "\"Date Time\"\t\"Flux [nT]\"\t\"Field [V/m]\"\tComment");
    // Comment at sample 5: samples 2 to 5, the largest is 5.
    EXPECT_EQ(lines[1], "\"05.03.2024 10:00:02\"\t5,000\t5,000\t\"Point 1\"");
    EXPECT_EQ(f.valuesBox->title().toStdString(), "9 " + Text(text::Values));
    EXPECT_TRUE(f.multiPointButton->isVisible());
}

TEST(ValueTableWindow, SettingsRebuildTheTable) {
    Recording r;
    r.Comments(2);
    ValueTableWindow f;
    f.SetFormatSettings(FormatSettings::English());
    f.SetRecording(&r.rec);
    f.show();
    // English settings choose the point (id 1); two rows hide the multi-point button.
    EXPECT_EQ(f.decimalMarkGroup->checkedId(), 1);
    EXPECT_FALSE(f.multiPointButton->isVisible());
    EXPECT_EQ(f.valuesBox->title().toStdString(), "2 " + Text(text::Values));

    // Choosing the current value hides the duration; with delay 0 comment 5 reads sample 5 itself.
    Click(f.valueKindGroup->button(0)); // "Momentanwert"
    EXPECT_TRUE(f.durationPanel->isHidden());
    f.delayEdit->setValue(0);
    EXPECT_EQ(Lines(f)[1], "\"05.03.2024 10:00:05\"\t5.000\t5.000\t\"Point 1\"");

    // Separator 1 is ';' and decimal mark 0 the comma; each click rebuilds the table at once.
    Click(f.separatorGroup->button(1));
    Click(f.decimalMarkGroup->button(0));
    EXPECT_EQ(Lines(f)[1], "\"05.03.2024 10:00:05\";5,000;5,000;\"Point 1\"");

    Click(f.valueKindGroup->button(2)); // "Mittelwert"
    EXPECT_FALSE(f.durationPanel->isHidden());
    // With delay 0 and a 2 s duration the mean of samples 5, 6 and 7 is 6.
    f.durationEdit->setValue(2);
    EXPECT_EQ(Lines(f)[1], "\"05.03.2024 10:00:05\";6,000;6,000;\"Point 1\""); // samples 5..7

    // The viewer rebuilds after a repaint: the table follows the view.
    r.rec.ViewStart = 6;
    QMetaObject::invokeMethod(&f, "Refresh");
    EXPECT_EQ(Lines(f).size(), 2);
    EXPECT_EQ(f.valuesBox->title().toStdString(), Text(text::Values));
    // Without a recording BuildTable leaves the text empty.
    f.SetRecording(nullptr);
    f.BuildTable();
    EXPECT_TRUE(f.valuesText->toPlainText().isEmpty());
}

TEST(ValueTableWindow, AudioNotesWinTheEventChoiceWhenTheyAreMore) {
    Recording r;
    r.Comments(1);
    for (int i = 0; i < 2; ++i) {
        auto note = std::make_unique<TAudioNote>();
        note->FileName = "note" + std::to_string(i) + ".wav";
        note->StartTime = kDay0 + (10 + i) * kSecond;
        note->EndTime = note->StartTime + kSecond;
        r.rec.AudioNotes.push_back(std::move(note));
    }
    ValueTableWindow f;
    f.SetRecording(&r.rec);
    f.show();
    // One comment against two notes in view selects audio start (id 1), so the first row's label
    // is the first note's file.
    EXPECT_EQ(f.eventKindGroup->checkedId(), 1);
    EXPECT_TRUE(Lines(f)[1].endsWith("\tnote0.wav"));
}

TEST(ValueTableWindow, MultiPointButtonOpensAWindowPerClick) {
    Recording r;
    r.Comments(9);
    ValueTableWindow f;
    f.SetRecording(&r.rec);
    f.show();
    ASSERT_TRUE(f.multiPointButton->isVisible());
    // Each call opens its own visible window with one set per shown channel and nine points; after
    // closing both, QTRY_VERIFY waits until they are deleted.
    QPointer<MultiPointWindow> first = f.OpenAsMultiPoint();
    QPointer<MultiPointWindow> second = f.OpenAsMultiPoint();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());
    EXPECT_TRUE(first->isVisible());
    ASSERT_EQ(first->DataSets().size(), 2u);
    EXPECT_EQ(first->DataSets()[0]->Name, "Flux");
    EXPECT_EQ(first->DataSets()[0]->PointCount, 9);
    EXPECT_EQ(first->DataSets()[1]->UnitCode, 'E');
    EXPECT_EQ(first->copySingleMenu->actions().size(), 2);
    first->close();
    second->close();
    QTRY_VERIFY(first.isNull() && second.isNull());
}

TEST(ValueTableWindow, SaveAsCsvAndCopyAllGiveTheTableAsShown) {
    // The English scope fixes the button texts while the number format stays German.
    test::LanguageScope english{LangEnglish};
    Recording r;
    r.Comments(2);
    ValueTableWindow f;
    f.SetFormatSettings(FormatSettings::German());
    f.SetRecording(&r.rec);
    f.show();
    EXPECT_EQ(f.saveCsvButton->text(), "Save as CSV...");
    EXPECT_EQ(f.copyAllButton->text(), "Copy all");
    Click(f.separatorGroup->button(1)); // semicolon

    test::TempDir dir;
    const std::string path = dir.file("table.csv");
    // AnswerNextModal answers the save dialog opened by the button: it selects the path and
    // accepts.
    test::AnswerNextModal<QFileDialog>([path](QFileDialog& d) {
        d.selectFile(QString::fromStdString(path));
        static_cast<QDialog&>(d).accept();
    });
    f.saveCsvButton->click();
    const QStringList lines = f.TableText().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains(";5,000;5,000;")) << lines[1].toStdString();
    // The file holds the UTF-8 byte order mark, the shown lines joined with CRLF and a final CRLF,
    // while TableText itself uses '\n'.
    EXPECT_EQ(ReadFileBytes(path), "\xEF\xBB\xBF" + lines.join("\r\n").toStdString() + "\r\n");

    QGuiApplication::clipboard()->clear();
    // Copy all puts exactly TableText on the clipboard.
    f.copyAllButton->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), f.TableText());
}

} // namespace
} // namespace dz
