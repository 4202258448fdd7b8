#include "configurator/Presets.h"
#include "configurator/ConfiguratorWindow.h"
#include "base/AppFlags.h"
#include "base/FileUtil.h"
#include "base/Language.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace dz;

namespace {

QString T(int n) {
    return QString::fromStdString(text(n));
}

// Runs f on the next modal dialog once it is open (dialogs run their own event loop).
void WhenModal(std::function<void(QWidget*)> f) {
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, f, tries] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w && ++*tries < 200) return;
        timer->stop();
        timer->deleteLater();
        if (w) f(w);
    });
    timer->start(10);
}

bool WaitFor(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired()) QTest::qWait(10);
    return condition();
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("diridez-vadidi-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ShowHiddenSettings = false;
        LoadPresets(dir.string());
    }
    void TearDown() override {
        w.reset();
        ShowHiddenSettings = false;
        fs::remove_all(dir);
    }
    ConfiguratorWindow& Make(bool hidden = false) {
        ShowHiddenSettings = hidden;
        w = std::make_unique<ConfiguratorWindow>();
        w->SetProgramPath(QString()); // never the machine's own file-system root
        return *w;
    }
    QButtonGroup* Group(int k) { return w->SettingControls[k]->findChild<QButtonGroup*>(); }
    std::string Ini() { return ReadFileBytes((dir / "DIRidez.ini").string()); }

    fs::path dir;
    std::unique_ptr<ConfiguratorWindow> w;
};

} // namespace

TEST_F(Window, TwoTabsWithoutHiddenSettings) {
    ConfiguratorWindow& f = Make();
    EXPECT_EQ(f.windowTitle(), "VADidi");
    ASSERT_EQ(f.PageControl->count(), 2);
    EXPECT_EQ(f.PageControl->tabText(0), T(163));
    EXPECT_EQ(f.PageControl->tabText(1), T(255));
    EXPECT_EQ(f.PageControl->currentIndex(), 1);

    // Three page panels with the rows of settings 1; 2, 4, 25; 5, 6, 7, all radio groups.
    const std::vector<std::vector<int>> pages{{1}, {2, 4, 25}, {5, 6, 7}};
    for (size_t p = 0; p < pages.size(); ++p) {
        auto* panel = f.PageControl->widget(1)->findChild<QWidget*>(QString("PagePanel%1").arg(p + 1));
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->findChild<QLabel*>()->text() == T(PageDefs[p + 1].TextNo));
        for (int k : pages[p]) {
            auto* box = qobject_cast<QGroupBox*>(f.SettingControls[k]);
            ASSERT_TRUE(box) << k;
            EXPECT_TRUE(panel->isAncestorOf(box)) << k;
            EXPECT_EQ(box->title(), T(SettingDefs[k].TextNo));
            EXPECT_EQ(box->findChildren<QRadioButton*>().size(), ChoiceCountOf(k));
            EXPECT_EQ(box->property("Tag").toInt(), k);
        }
    }
    for (int k = 0; k < SettingCount; ++k)
        if (SettingKind(k) != KindDevice) {
            EXPECT_EQ(f.SettingControls[k], nullptr) << k;
        }
    EXPECT_EQ(qobject_cast<QGroupBox*>(f.SettingControls[1])->findChildren<QRadioButton*>()[1]->text(), "mG");

    // The first factory preset is selected and shown.
    QComboBox* combo = f.PresetCombos[1];
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(combo->currentText().endsWith(" nT"));
    for (int k : {1, 2, 4, 5, 6, 7, 25}) EXPECT_EQ(f.GetSettingValue(k), Presets[0].Values[k]) << k;
    EXPECT_EQ(f.GetSettingValue(9), -1);

    // The preset button is for the settings tabs only.
    EXPECT_TRUE(f.BitBtn3->isEnabled());
    f.PageControl->setCurrentIndex(0);
    EXPECT_FALSE(f.BitBtn3->isEnabled());
    f.PageControl->setCurrentIndex(1);
    EXPECT_TRUE(f.BitBtn3->isEnabled());
}

TEST_F(Window, ThreeTabsWithHiddenSettings) {
    ConfiguratorWindow& f = Make(true);
    ASSERT_EQ(f.PageControl->count(), 3);
    EXPECT_EQ(f.PageControl->tabText(2), T(151));
    for (int k = 0; k < SettingCount; ++k) {
        if (SettingKind(k) != KindInternal) continue;
        const QString number = QString::number(SettingDefs[k].DeviceID);
        if (SettingDefs[k].Size == 2) {
            auto* spin = qobject_cast<QSpinBox*>(f.SettingControls[k]);
            ASSERT_TRUE(spin) << k;
            EXPECT_EQ(spin->minimum(), -1);
            EXPECT_EQ(spin->maximum(), SettingDefs[k].Mask);
            auto* label = spin->parentWidget()->findChild<QLabel*>();
            EXPECT_EQ(label->text(), T(SettingDefs[k].TextNo) + " " + number);
        } else {
            auto* box = qobject_cast<QGroupBox*>(f.SettingControls[k]);
            ASSERT_TRUE(box) << k;
            EXPECT_EQ(box->title(), T(SettingDefs[k].TextNo) + " (" + number + ")");
            EXPECT_EQ(f.GetSettingValue(k), -1); // no internal preset: nothing selected
        }
    }
    EXPECT_EQ(f.PresetCombos[2]->count(), 0);
    EXPECT_EQ(f.PresetCombos[2]->currentIndex(), -1);
}

TEST_F(Window, InternalPresetIsAppliedToItsTab) {
    WriteFileAtomic((dir / "DIRidez.ini").string(),
                    "NAME=i,PAGE=intern,ID1=1,ID2=1,eErgTausend=t,eLog3d=elf,etemp275=300,eLautls276=99\r\n");
    LoadPresets(dir.string());
    ConfiguratorWindow& f = Make(true);
    EXPECT_EQ(f.PresetCombos[2]->currentIndex(), 0);
    EXPECT_EQ(f.PresetCombos[1]->count(), 2); // kinds are listed apart
    EXPECT_EQ(f.GetSettingValue(3), 120);
    EXPECT_EQ(f.GetSettingValue(9), 1);
    EXPECT_EQ(f.GetSettingValue(20), 300);
    EXPECT_EQ(f.GetSettingValue(21), 15); // held within the spin edit's range
    EXPECT_EQ(f.GetSettingValue(10), 0);
}

TEST_F(Window, HandChangesClearThePresetAndChoosingItRestores) {
    ConfiguratorWindow& f = Make();
    f.show();
    QComboBox* combo = f.PresetCombos[1];
    QAbstractButton* off = Group(5)->button(0); // eAPO "off"
    QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(5, off->height() / 2));
    EXPECT_EQ(f.GetSettingValue(5), 0);
    EXPECT_EQ(combo->currentIndex(), -1);

    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(f.GetSettingValue(5), 2);
    EXPECT_EQ(combo->currentIndex(), 0);

    // A value that is not among the choices leaves nothing selected.
    f.SetSettingValue(4, 77);
    EXPECT_EQ(f.GetSettingValue(4), -1);
    f.SetSettingValue(4, 1);
    EXPECT_EQ(f.GetSettingValue(4), 1);
    EXPECT_EQ(combo->currentIndex(), 0); // changes by the program keep the selection
}

TEST_F(Window, CancelledPresetNameStillRewritesTheFileOnClose) {
    ConfiguratorWindow& f = Make();
    f.show();
    WhenModal([](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
    QTest::mouseClick(f.BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(f.PresetsModified);
    EXPECT_EQ(Presets.size(), 2u);
    EXPECT_FALSE(fs::exists(dir / "DIRidez.ini"));
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Ini(), PresetFileText(Presets));
}

TEST_F(Window, SaveAsPresetAddsTheShownValues) {
    ConfiguratorWindow& f = Make();
    f.show();
    f.SetSettingValue(5, 3);
    f.PageControl->setCurrentIndex(0); // the new preset is of kind 1 wherever it is made
    f.PageControl->setCurrentIndex(1);
    WhenModal([](QWidget* d) {
        auto* input = qobject_cast<QInputDialog*>(d);
        ASSERT_TRUE(input);
        EXPECT_EQ(input->windowTitle(), T(310));
        input->setTextValue("Meins");
        input->accept();
    });
    f.SaveAsPreset();
    ASSERT_EQ(Presets.size(), 3u);
    const TPreset& p = Presets[2];
    EXPECT_EQ(p.Name, "Meins");
    EXPECT_EQ(p.Page, 1);
    EXPECT_GE(p.ID1, 1);
    EXPECT_LE(p.ID1, 0x7FFFFFFE);
    EXPECT_EQ(p.Values[5], 3);
    EXPECT_EQ(p.Values[4], 3);
    EXPECT_EQ(p.Values[9], 0);
    EXPECT_EQ(f.PresetCombos[1]->currentIndex(), 2);
    EXPECT_EQ(f.PresetCombos[1]->currentText(), "Meins");
    f.close();
    EXPECT_NE(Ini().find("NAME=Meins,PAGE=gereinst"), std::string::npos);
}

TEST_F(Window, DeletedPresetIsGoneFromListAndFile) {
    ConfiguratorWindow& f = Make();
    f.show();
    QComboBox* combo = f.PresetCombos[1];
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(f.GetSettingValue(1), 1);
    auto* del = f.findChild<QPushButton*>("DeleteButton1");
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(Presets[1].Page, 0);
    // Nothing selected: a second click deletes nothing.
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(combo->count(), 1);
    f.close();
    EXPECT_EQ(Ini().find(" mG"), std::string::npos);
    EXPECT_NE(Ini().find(" nT"), std::string::npos);
}

TEST_F(Window, TimerTabEnablingAndSwitchOffArithmetic) {
    ConfiguratorWindow& f = Make();
    f.show();
    f.PageControl->setCurrentIndex(0);
    EXPECT_TRUE(f.vomPCButton->isChecked());
    EXPECT_FALSE(f.Zeit_Datum->isEnabled());
    EXPECT_TRUE(f.Zeit_Datum->HasDate()); // follows the PC clock
    f.manuellbutton->setChecked(true);
    EXPECT_TRUE(f.Zeit_Datum->isEnabled() && f.Zeit_Sek->isEnabled());
    f.Zeit_Datum->setDate(QDate(2001, 2, 3));
    f.Zeit_Sek->setValue(7);
    f.Timer2Timer();
    EXPECT_EQ(f.Zeit_Datum->date(), QDate(2001, 2, 3)); // frozen while manual
    EXPECT_EQ(f.Zeit_Sek->value(), 7);
    EXPECT_GE(f.Timer2->interval(), 900);
    EXPECT_LE(f.Timer2->interval(), 1100);

    EXPECT_FALSE(f.AusschaltBox->isEnabled());
    EXPECT_FALSE(f.Einschalt_Datum->HasDate());
    EXPECT_EQ(f.Einschalt_Min->value(), 59);
    f.Einschalt_Zeit->setChecked(true);
    EXPECT_TRUE(f.AusschaltBox->isEnabled());
    EXPECT_TRUE(f.Einschalt_Datum->isEnabled());
    EXPECT_FALSE(f.Ausschalt_Datum->isEnabled());
    f.Einschalt_Datum->setDate(QDate(2030, 5, 6));
    f.Einschalt_Std->setValue(22);
    f.Einschalt_Min->setValue(30);
    const TDateTime on = f.DateTimeOf(f.Einschalt_Datum, f.Einschalt_Std, f.Einschalt_Min, f.Einschalt_Sek);
    EXPECT_DOUBLE_EQ(on, EncodeDateTime(2030, 5, 6, 22, 30, 0, 0));
    auto off = [&] {
        return f.DateTimeOf(f.Ausschalt_Datum, f.Ausschalt_Std, f.Ausschalt_Min, f.Ausschalt_Sek);
    };

    f.Ausschalt_36h->setChecked(true);
    EXPECT_NEAR(off(), on + 1.5, 1e-9);
    f.Ausschalt_nh->setChecked(true);
    EXPECT_NEAR(off(), on, 1e-9); // 0 hours
    f.Ausschalt_nh_edit->setValue(5);
    EXPECT_NEAR(off(), on + 5 / 24.0, 1e-9);
    // A click on the days' number or unit chooses that row.
    QTest::mouseClick(f.Ausschalt_nd_lb, Qt::LeftButton);
    EXPECT_TRUE(f.Ausschalt_nd->isChecked());
    f.Ausschalt_nd_edit->setValue(2);
    EXPECT_NEAR(off(), on + 2, 1e-9);
    f.Einschalt_Std->setValue(10); // the switch-off follows the switch-on
    EXPECT_NEAR(off(), EncodeDateTime(2030, 5, 8, 10, 30, 0, 0), 1e-9);
    f.Ausschalt_zeit->setChecked(true);
    EXPECT_TRUE(f.Ausschalt_Datum->isEnabled());
    f.Einschalt_Std->setValue(11); // kept while the time is entered by hand
    EXPECT_NEAR(off(), EncodeDateTime(2030, 5, 8, 10, 30, 0, 0), 1e-9);
    f.Einschalt_Schalter->setChecked(true);
    EXPECT_FALSE(f.AusschaltBox->isEnabled());
    EXPECT_FALSE(f.Einschalt_Datum->isEnabled());
}

TEST_F(Window, UnattendedWriteHappensOnceAndCloses) {
    ConfiguratorWindow& f = Make();
    const std::string target = (dir / "card" / "CONFIG.ZEM").string();
    fs::create_directories(dir / "card");
    WriteFileAtomic(target,
                    std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\xA0\x0C\x0D\x0E\x0F", 16));
    f.SetUnattendedTarget(QString::fromStdString(target));
    f.show();
    EXPECT_TRUE(f.Timer1->isActive());
    EXPECT_TRUE(WaitFor([&] { return !f.isVisible(); }, 5000));
    std::string bytes = ReadFileBytes(target);
    ASSERT_EQ(bytes.size(), 16u * 9); // the kept block, seven settings, the clock
    EXPECT_EQ(static_cast<uint8_t>(bytes[11]), 0xA0);
    EXPECT_EQ(static_cast<uint8_t>(bytes[16 * 8 + 11]), 0x90);

    fs::remove(target);
    f.show();
    EXPECT_FALSE(f.Timer1->isActive());
    QTest::qWait(1300);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Window, WriteButtonTakesSwitchTimesAndHiddenSettings) {
    ConfiguratorWindow& f = Make(true);
    const std::string target = (dir / "CONFIG.ZEM").string();
    f.SetUnattendedTarget(QString::fromStdString(target)); // the -s path serves every click
    f.manuellbutton->setChecked(true);
    f.Zeit_Datum->setDate(QDate(2020, 1, 1));
    f.Zeit_Std->setValue(0);
    f.Zeit_Min->setValue(0);
    f.Zeit_Sek->setValue(0);
    f.Einschalt_Zeit->setChecked(true);
    f.Einschalt_Datum->setDate(QDate(1980, 1, 2));
    f.Einschalt_Std->setValue(0);
    f.Einschalt_Min->setValue(0);
    f.Ausschalt_24h->setChecked(true);
    f.show();
    QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    std::string bytes = ReadFileBytes(target);
    ASSERT_EQ(bytes.size(), 16u * (27 + 4 + 1));
    auto u32 = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i]) |
                                     static_cast<uint8_t>(bytes[i + 1]) << 8 |
                                     static_cast<uint8_t>(bytes[i + 2]) << 16 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 3])) << 24);
    };
    const size_t on = 27 * 16;
    EXPECT_EQ(static_cast<uint8_t>(bytes[on + 11]), 0x10);
    EXPECT_EQ(u32(on + 12), 86400u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[on + 16 + 11]), 0x20);
    EXPECT_EQ(u32(on + 16 + 12), 2 * 86400u);
    EXPECT_EQ(u32(on + 48 + 12), 2 * 86400u);
    EXPECT_EQ(u32(on + 64), 1262304000u); // the clock as entered
    // Without a preset of its own, the internal tab sends 0 for every unselected choice.
    EXPECT_EQ(bytes.substr(2 * 16, 4), std::string("\x05\x01\x00\x00", 4)); // eErgTausend
    EXPECT_EQ(bytes.substr(3 * 16, 4), std::string("\x00\x01\x03\x00", 4)); // eHochpass "mix"
}

TEST_F(Window, SwitchTimeBeyondTheDeviceRangeIsRefusedBeforeWriting) {
    ConfiguratorWindow& f = Make();
    const std::string target = (dir / "CONFIG.ZEM").string();
    WriteFileAtomic(target, "old");
    f.SetUnattendedTarget(QString::fromStdString(target));
    f.Einschalt_Zeit->setChecked(true);
    f.Einschalt_Datum->setDate(QDate(2200, 1, 1));
    f.show();
    QString shown;
    WhenModal([&shown](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_TRUE(box);
        shown = box->text();
        box->accept();
    });
    f.BitBtn2Click();
    EXPECT_TRUE(shown.contains("2116-02-07 06:28:15")) << shown.toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(ReadFileBytes(target), "old");
}

TEST_F(Window, SaveDialogChoosesTheTargetOrCancels) {
    ConfiguratorWindow& f = Make();
    f.show();
    const std::string target = (dir / "chosen.ZEM").string();
    WhenModal([&](QWidget* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->defaultSuffix(), "ZEM");
        dialog->selectFile(QString::fromStdString(target));
        static_cast<QDialog*>(dialog)->accept();
    });
    f.BitBtn2Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ReadFileBytes(target).size(), 16u * 8);

    fs::remove(target);
    f.show();
    WhenModal([](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
    f.BitBtn2Click();
    EXPECT_FALSE(f.isVisible()); // closed also after a cancelled dialog
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(Window, FailedPresetSaveIsShown) {
    ConfiguratorWindow& f = Make();
    f.show();
    fs::create_directories(dir / "DIRidez.ini"); // cannot be replaced by a file
    WriteFileAtomic((dir / "VADidi.set").string(), "");
    QComboBox* combo = f.PresetCombos[1];
    combo->setCurrentIndex(0);
    QTest::mouseClick(f.findChild<QPushButton*>("DeleteButton1"), Qt::LeftButton);
    bool shown = false;
    WhenModal([&shown](QWidget* d) {
        shown = qobject_cast<QMessageBox*>(d) != nullptr;
        qobject_cast<QDialog*>(d)->accept();
    });
    f.close();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(fs::exists(dir / "VADidi.set"));
}
