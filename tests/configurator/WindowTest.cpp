/*
 * Drives the configurator window through its Qt widgets. Each test starts from presets loaded from
 * a temporary folder into the program-wide list, then builds a window with or without hidden
 * settings. The tests check the tabs, preset combos and timer tab it builds. They also check the
 * CONFIG.ZEM bytes it writes and the preset file it rewrites when closed. Modal dialogs are
 * answered by a handler queued with AnswerNextModal before the call that opens them. The fixture
 * shortens the window's delays and restores them, and the hidden-settings flag, after each test.
 */
#include "base/AppFlags.h"
#include "base/AtomicFile.h"
#include "base/FileReading.h"
#include "base/Language.h"
#include "configurator/ConfiguratorWindow.h"
#include "configurator/Presets.h"
#include "configurator/TimerTab.h"
#include "support/ModalAnswer.h"
#include "support/TempDir.h"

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
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;
using namespace dz;
using namespace std::chrono_literals;

namespace {

// Turns a text id into the QString the widgets show, so labels can be compared in the current
// language.
QString T(text::Id n) {
    return QString::fromStdString(Text(n));
}

// Polls the condition every 10 ms, processing Qt events meanwhile, until it holds or the deadline
// passes. It returns the condition's final value, so a last-moment change still counts.
bool WaitFor(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired()) QTest::qWait(10);
    return condition();
}

class Window : public ::testing::Test {
protected:
    // The hidden-settings flag is reset before any window exists. The program-wide preset list is
    // loaded from the empty temporary folder, giving only the factory presets.
    void SetUp() override {
        ASSERT_TRUE(tmp.valid());
        dir = tmp.path();
        ShowHiddenSettings = false;
        LoadPresets(dir.string());
        // The unattended write comes at once rather than after a second.
        ConfiguratorWindow::UnattendedWriteDelay = 10ms;
    }
    // The window is destroyed first, so any closing work happens before the temporary folder and
    // the static delays are restored.
    void TearDown() override {
        w.reset();
        ShowHiddenSettings = false;
        ConfiguratorWindow::UnattendedWriteDelay = savedWriteDelay;
        TimerTab::ClockTick = savedClockTick;
    }
    // The hidden-settings flag is set before construction, because it decides which tabs and
    // controls the window builds.
    ConfiguratorWindow& Make(bool hidden = false) {
        ShowHiddenSettings = hidden;
        w = std::make_unique<ConfiguratorWindow>();
        w->SetProgramPath(std::string()); // never the machine's own file-system root
        return *w;
    }
    // Returns the radio-button group inside setting k's control. It is only valid for settings
    // shown as choice lists.
    QButtonGroup* Group(int k) { return w->SettingControls[k]->findChild<QButtonGroup*>(); }
    std::string Ini() { return ReadFileBytes((dir / "DIRidez.ini").string()); }

    // Member initialisers run before SetUp, so these hold the static values in force before the
    // test changed them.
    const std::chrono::milliseconds savedWriteDelay = ConfiguratorWindow::UnattendedWriteDelay;
    const std::chrono::milliseconds savedClockTick = TimerTab::ClockTick;
    test::TempDir tmp;
    fs::path dir;
    std::unique_ptr<ConfiguratorWindow> w;
};

} // namespace

TEST_F(Window, TwoTabsWithoutHiddenSettings) {
    ConfiguratorWindow& f = Make();
    EXPECT_EQ(f.windowTitle(), "VADidi");
    ASSERT_EQ(f.tabs->count(), 2);
    EXPECT_EQ(f.tabs->tabText(0), T(text::Timer));
    EXPECT_EQ(f.tabs->tabText(1), T(text::DeviceSettings));
    // Index 1 is the device settings tab, which is shown first rather than the timer tab.
    EXPECT_EQ(f.tabs->currentIndex(), 1);

    // Three page panels with the rows of settings 1; 2, 4, 25; 5, 6, 7, all radio groups.
    const std::vector<std::vector<int>> pages{{1}, {2, 4, 25}, {5, 6, 7}};
    for (size_t p = 0; p < pages.size(); ++p) {
        auto* panel = f.tabs->widget(1)->findChild<QWidget*>(QString("PagePanel%1").arg(p + 1));
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->findChild<QLabel*>()->text() == T(PageDefs[p + 1].Label));
        for (int k : pages[p]) {
            auto* box = qobject_cast<QGroupBox*>(f.SettingControls[k]);
            ASSERT_TRUE(box) << k;
            EXPECT_TRUE(panel->isAncestorOf(box)) << k;
            EXPECT_EQ(box->title(), T(SettingDefs[k].Label));
            EXPECT_EQ(box->findChildren<QRadioButton*>().size(), ChoiceCountOf(k));
            EXPECT_EQ(box->property("Tag").toInt(), k);
        }
    }
    // Settings of any kind other than device get no widget when hidden settings are off.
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
    // Setting 9 has no control here, so reading it gives -1.
    EXPECT_EQ(f.GetSettingValue(9), -1);

    // The preset button is for the settings tabs only.
    EXPECT_TRUE(f.savePresetButton->isEnabled());
    f.tabs->setCurrentIndex(0);
    EXPECT_FALSE(f.savePresetButton->isEnabled());
    f.tabs->setCurrentIndex(1);
    EXPECT_TRUE(f.savePresetButton->isEnabled());
}

TEST_F(Window, ThreeTabsWithHiddenSettings) {
    ConfiguratorWindow& f = Make(true);
    ASSERT_EQ(f.tabs->count(), 3);
    EXPECT_EQ(f.tabs->tabText(2), T(text::To));
    for (int k = 0; k < SettingCount; ++k) {
        if (SettingKind(k) != KindInternal) continue;
        const QString number = QString::number(SettingDefs[k].DeviceID);
        // Two-byte internal settings become spin boxes from -1 to the setting's mask; the rest
        // become radio groups.
        if (SettingDefs[k].Size == 2) {
            auto* spin = qobject_cast<QSpinBox*>(f.SettingControls[k]);
            ASSERT_TRUE(spin) << k;
            EXPECT_EQ(spin->minimum(), -1);
            EXPECT_EQ(spin->maximum(), SettingDefs[k].Mask);
            auto* label = spin->parentWidget()->findChild<QLabel*>();
            EXPECT_EQ(label->text(), T(SettingDefs[k].Label) + " " + number);
        } else {
            auto* box = qobject_cast<QGroupBox*>(f.SettingControls[k]);
            ASSERT_TRUE(box) << k;
            EXPECT_EQ(box->title(), T(SettingDefs[k].Label) + " (" + number + ")");
            EXPECT_EQ(f.GetSettingValue(k), -1); // no internal preset: nothing selected
        }
    }
    // With no internal preset loaded, the internal combo is empty and nothing is selected.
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
    // The preset's "t" choice for eErgTausend reads as 120.
    EXPECT_EQ(f.GetSettingValue(3), 120);
    EXPECT_EQ(f.GetSettingValue(9), 1);
    EXPECT_EQ(f.GetSettingValue(20), 300);
    // eLautls276=99 in the file is clamped to the spin box maximum of 15.
    EXPECT_EQ(f.GetSettingValue(21), 15); // held within the spin edit's range
    // Setting 10 is absent from the preset line, so it is 0.
    EXPECT_EQ(f.GetSettingValue(10), 0);
}

TEST_F(Window, HandChangesClearThePresetAndChoosingItRestores) {
    ConfiguratorWindow& f = Make();
    f.show();
    QComboBox* combo = f.PresetCombos[1];
    QAbstractButton* off = Group(5)->button(0); // eAPO "off"
    // Clicking near the left edge, at half the height, lands on the button itself.
    QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(5, off->height() / 2));
    EXPECT_EQ(f.GetSettingValue(5), 0);
    EXPECT_EQ(combo->currentIndex(), -1);

    combo->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand to apply the preset.
    emit combo->activated(0);
    // The factory preset's eAPO key reads as 2.
    EXPECT_EQ(f.GetSettingValue(5), 2);
    EXPECT_EQ(combo->currentIndex(), 0);

    // A value that is not among the choices leaves nothing selected.
    f.SetSettingValue(4, 77);
    EXPECT_EQ(f.GetSettingValue(4), -1);
    f.SetSettingValue(4, 1);
    EXPECT_EQ(f.GetSettingValue(4), 1);
    EXPECT_EQ(combo->currentIndex(), 0); // changes by the program keep the selection
}

// Even a rejected name dialog marks the presets modified. Nothing is written until close, which
// then writes the whole list.
TEST_F(Window, CancelledPresetNameStillRewritesTheFileOnClose) {
    ConfiguratorWindow& f = Make();
    f.show();
    test::AnswerNextModal([](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
    QTest::mouseClick(f.savePresetButton, Qt::LeftButton);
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
    f.tabs->setCurrentIndex(0); // the new preset is of kind 1 wherever it is made
    f.tabs->setCurrentIndex(1);
    test::AnswerNextModal<QInputDialog>([](QInputDialog& input) {
        EXPECT_EQ(input.windowTitle(), T(text::Name));
        input.setTextValue("Meins");
        input.accept();
    });
    f.SaveAsPreset();
    ASSERT_EQ(Presets.size(), 3u);
    const TPreset& p = Presets[2];
    EXPECT_EQ(p.Name, "Meins");
    EXPECT_EQ(p.Page, 1);
    EXPECT_GE(p.ID1, 1);
    EXPECT_LE(p.ID1, 0x7FFFFFFE);
    EXPECT_EQ(p.Values[5], 3);
    // Setting 4 is not changed by hand, so it keeps the first factory preset's "mix", which is 3.
    EXPECT_EQ(p.Values[4], 3);
    // Setting 9 has no control without hidden settings, and the new preset stores 0 for it rather
    // than -1.
    EXPECT_EQ(p.Values[9], 0);
    // The new preset is appended as the third entry and selected.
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
    // Deleting marks the preset with page 0 instead of erasing it, so the indices of the others
    // stay valid. Page 0 entries are not written.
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
    TimerTab& t = *f.timerTab;
    f.show();
    f.tabs->setCurrentIndex(0);
    EXPECT_TRUE(t.clockFromPcButton->isChecked());
    EXPECT_FALSE(t.clock.date->isEnabled());
    EXPECT_TRUE(t.clock.date->HasDate()); // follows the PC clock
    t.clockManualButton->setChecked(true);
    EXPECT_TRUE(t.clock.date->isEnabled() && t.clock.seconds->isEnabled());
    t.clock.date->setDate(QDate(2001, 2, 3));
    t.clock.seconds->setValue(7);
    t.ShowClock();
    EXPECT_EQ(t.clock.date->date(), QDate(2001, 2, 3)); // frozen while manual
    EXPECT_EQ(t.clock.seconds->value(), 7);
    // The clock timer ticks about once a second by default.
    EXPECT_GE(t.clockTimer->interval(), 900);
    EXPECT_LE(t.clockTimer->interval(), 1100);

    // With the switch-on left to the switch, the switch-off rows are disabled, and the switch-on
    // has no date.
    EXPECT_FALSE(t.switchOffBox->isEnabled());
    EXPECT_FALSE(t.switchOn.date->HasDate());
    EXPECT_EQ(t.switchOn.minutes->value(), 59);
    t.switchOnAtTimeButton->setChecked(true);
    EXPECT_TRUE(t.switchOffBox->isEnabled());
    EXPECT_TRUE(t.switchOn.date->isEnabled());
    EXPECT_FALSE(t.switchOff.date->isEnabled());
    t.switchOn.date->setDate(QDate(2030, 5, 6));
    t.switchOn.hours->setValue(22);
    t.switchOn.minutes->setValue(30);
    const TDateTime on = t.switchOn.Value();
    EXPECT_DOUBLE_EQ(on, EncodeDateTime(2030, 5, 6, 22, 30, 0, 0));
    auto off = [&] { return t.switchOff.Value(); };

    t.switchOffAfter36hButton->setChecked(true);
    // 36 hours is 1.5 days in TDateTime.
    EXPECT_NEAR(off(), on + 1.5, 1e-9);
    t.switchOffAfterHoursButton->setChecked(true);
    EXPECT_NEAR(off(), on, 1e-9); // 0 hours
    t.switchOffHoursEdit->setValue(5);
    // 5 hours is 5/24 of a day.
    EXPECT_NEAR(off(), on + 5 / 24.0, 1e-9);
    // A click on the days' number or unit chooses that row.
    QTest::mouseClick(t.switchOffDaysLabel, Qt::LeftButton);
    EXPECT_TRUE(t.switchOffAfterDaysButton->isChecked());
    t.switchOffDaysEdit->setValue(2);
    EXPECT_NEAR(off(), on + 2, 1e-9);
    t.switchOn.hours->setValue(10); // the switch-off follows the switch-on
    // The switch-on moved to 05-06 10:30, and two days later is 05-08 10:30.
    EXPECT_NEAR(off(), EncodeDateTime(2030, 5, 8, 10, 30, 0, 0), 1e-9);
    t.switchOffAtTimeButton->setChecked(true);
    EXPECT_TRUE(t.switchOff.date->isEnabled());
    t.switchOn.hours->setValue(11); // kept while the time is entered by hand
    // Once the switch-off is entered by hand, later switch-on changes leave it as it was.
    EXPECT_NEAR(off(), EncodeDateTime(2030, 5, 8, 10, 30, 0, 0), 1e-9);
    t.switchOnBySwitchButton->setChecked(true);
    EXPECT_FALSE(t.switchOffBox->isEnabled());
    EXPECT_FALSE(t.switchOn.date->isEnabled());
}

TEST_F(Window, ClockFollowsThePcOnEveryTick) {
    // This is set before the window is made, so its timer is started with the short tick.
    TimerTab::ClockTick = 20ms;
    ConfiguratorWindow& f = Make();
    TimerTab& t = *f.timerTab;
    EXPECT_TRUE(t.clockTimer->isActive());
    EXPECT_GE(t.clockTimer->interval(), 18);
    EXPECT_LE(t.clockTimer->interval(), 22);
    // The date is set back so that only a tick from the PC clock can change it again.
    t.clock.date->setDate(QDate(2001, 2, 3)); // as if shown long ago
    EXPECT_TRUE(WaitFor([&] { return t.clock.date->date() != QDate(2001, 2, 3); }, 2000));
    EXPECT_TRUE(t.clock.date->HasDate());
}

TEST_F(Window, UnattendedWriteHappensOnceAndCloses) {
    ConfiguratorWindow& f = Make();
    const std::string target = (dir / "card" / "CONFIG.ZEM").string();
    fs::create_directories(dir / "card");
    WriteFileAtomic(target,
                    std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\xA0\x0C\x0D\x0E\x0F", 16));
    f.SetUnattendedTarget(target);
    f.show();
    EXPECT_TRUE(f.unattendedWriteTimer->isActive());
    EXPECT_TRUE(WaitFor([&] { return !f.isVisible(); }, 5000));
    std::string bytes = ReadFileBytes(target);
    // Nine 16-byte blocks are written.
    ASSERT_EQ(bytes.size(), 16u * 9); // the kept block, seven settings, the clock
    // Byte 11 of the first block is kept from the file that was there before.
    EXPECT_EQ(static_cast<uint8_t>(bytes[11]), 0xA0);
    EXPECT_EQ(static_cast<uint8_t>(bytes[16 * 8 + 11]), 0x90);

    fs::remove(target);
    f.show();
    // A second show does not start the unattended write again, so the write happens once per
    // window.
    EXPECT_FALSE(f.unattendedWriteTimer->isActive());
    QTest::qWait(100); // ten times the delay
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Window, WriteButtonTakesSwitchTimesAndHiddenSettings) {
    ConfiguratorWindow& f = Make(true);
    TimerTab& t = *f.timerTab;
    const std::string target = (dir / "CONFIG.ZEM").string();
    // Every write goes to the unattended target instead of asking through a file dialog.
    f.SetUnattendedTarget(target);                              // the -s path serves every click
    // This keeps the timer from firing during the test.
    f.unattendedWriteTimer->setInterval(std::chrono::hours(1)); // this test clicks itself
    t.clockManualButton->setChecked(true);
    t.clock.date->setDate(QDate(2020, 1, 1));
    t.clock.hours->setValue(0);
    t.clock.minutes->setValue(0);
    t.clock.seconds->setValue(0);
    t.switchOnAtTimeButton->setChecked(true);
    t.switchOn.date->setDate(QDate(1980, 1, 2));
    t.switchOn.hours->setValue(0);
    t.switchOn.minutes->setValue(0);
    t.switchOffAfter24hButton->setChecked(true);
    f.show();
    QString told;
    test::AnswerNextModal<QMessageBox>([&told](QMessageBox& box) {
        told = box.text();
        box.accept();
    });
    QTest::mouseClick(f.writeButton, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(told.toStdString(), "CONFIG.ZEM was written to " + target + ".");
    std::string bytes = ReadFileBytes(target);
    // Hidden settings make the file 32 blocks of 16 bytes.
    ASSERT_EQ(bytes.size(), 16u * (27 + 4 + 1));
    // Reads a little-endian 32-bit value at byte i.
    auto u32 = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i]) |
                                     static_cast<uint8_t>(bytes[i + 1]) << 8 |
                                     static_cast<uint8_t>(bytes[i + 2]) << 16 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 3])) << 24);
    };
    // Offset of the 28th block, where the switch-time blocks begin.
    const size_t on = 27 * 16;
    EXPECT_EQ(static_cast<uint8_t>(bytes[on + 11]), 0x10);
    // A switch-on at 1980-01-02 00:00 is one day of device seconds.
    EXPECT_EQ(u32(on + 12), 86400u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[on + 16 + 11]), 0x20);
    // A switch-off 24 hours after the switch-on is two days after 1980-01-01.
    EXPECT_EQ(u32(on + 16 + 12), 2 * 86400u);
    EXPECT_EQ(u32(on + 48 + 12), 2 * 86400u);
    // 2020-01-01 is 40 years after 1980, including 10 leap years: 14610 days of 86400 s, which is
    // 1262304000.
    EXPECT_EQ(u32(on + 64), 1262304000u); // the clock as entered
    // Without a preset of its own, the internal tab sends 0 for every unselected choice.
    EXPECT_EQ(bytes.substr(2 * 16, 4), std::string("\x05\x01\x00\x00", 4)); // eErgTausend
    EXPECT_EQ(bytes.substr(3 * 16, 4), std::string("\x00\x01\x03\x00", 4)); // eHochpass "mix"
}

TEST_F(Window, SwitchTimeBeyondTheDeviceRangeIsRefusedBeforeWriting) {
    ConfiguratorWindow& f = Make();
    TimerTab& t = *f.timerTab;
    const std::string target = (dir / "CONFIG.ZEM").string();
    WriteFileAtomic(target, "old");
    f.SetUnattendedTarget(target);
    // The write below is the only one: an unattended one would ask a second, unanswered question.
    f.unattendedWriteTimer->setInterval(std::chrono::hours(1));
    t.switchOnAtTimeButton->setChecked(true);
    t.switchOn.date->setDate(QDate(2200, 1, 1));
    f.show();
    QString shown;
    test::AnswerNextModal<QMessageBox>([&shown](QMessageBox& box) {
        shown = box.text();
        box.accept();
    });
    f.WriteConfiguration();
    // The refusal names the latest time a 32-bit count of seconds from 1980-01-01 reaches.
    EXPECT_TRUE(shown.contains("2116-02-07 06:28:15")) << shown.toStdString();
    EXPECT_TRUE(f.isVisible());
    // The refused write leaves the target's old bytes in place and the window open.
    EXPECT_EQ(ReadFileBytes(target), "old");
}

TEST_F(Window, SaveDialogChoosesTheTargetOrCancels) {
    ConfiguratorWindow& f = Make();
    f.show();
    const std::string target = (dir / "chosen.ZEM").string();
    test::AnswerNextModal<QFileDialog>([&](QFileDialog& dialog) {
        // The dialog is checked while it is open, then given the target.
        EXPECT_EQ(dialog.defaultSuffix(), "ZEM");
        dialog.selectFile(QString::fromStdString(target));
        static_cast<QDialog&>(dialog).accept();
        // The message box shown after writing opens only after this dialog, so its answer is
        // queued from inside this handler.
        test::AnswerNextModal<QMessageBox>([](QMessageBox& box) { box.accept(); });
    });
    f.WriteConfiguration();
    EXPECT_FALSE(f.isVisible());
    // A new file gets eight blocks with no kept first block, unlike the nine written over an
    // existing file.
    EXPECT_EQ(ReadFileBytes(target).size(), 16u * 8);

    fs::remove(target);
    f.show();
    test::AnswerNextModal([](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
    f.WriteConfiguration();
    EXPECT_FALSE(f.isVisible()); // closed also after a cancelled dialog
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(Window, FailedPresetSaveIsShown) {
    ConfiguratorWindow& f = Make();
    f.show();
    // A folder in place of DIRidez.ini makes the preset save on close fail.
    fs::create_directories(dir / "DIRidez.ini"); // cannot be replaced by a file
    WriteFileAtomic((dir / "VADidi.set").string(), "");
    QComboBox* combo = f.PresetCombos[1];
    combo->setCurrentIndex(0);
    // Deleting the selected preset marks the list modified, so closing tries to save.
    QTest::mouseClick(f.findChild<QPushButton*>("DeleteButton1"), Qt::LeftButton);
    bool shown = false;
    test::AnswerNextModal([&shown](QWidget* d) {
        shown = qobject_cast<QMessageBox*>(d) != nullptr;
        qobject_cast<QDialog*>(d)->accept();
    });
    f.close();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(f.isVisible());
    // Because the save failed, the older VADidi.set is not removed.
    EXPECT_TRUE(fs::exists(dir / "VADidi.set"));
}
