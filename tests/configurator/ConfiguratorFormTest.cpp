// The configurator's form: what its controls can hold, the switch-off rows and the file content.
#include "configurator/ConfiguratorForm.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

using namespace dz;

namespace {

constexpr int APO = 5;          // a list of the choices 0 to 3
constexpr int Thousands = 3;    // a list of the choices 0, 64, 120, 118, 82
constexpr int Loudness = 21;    // a number edit up to 15
constexpr int Temperature = 20; // a number edit up to 65535

// Each case checks both calls. ControlHolds says whether a value fits the control. ControlValue
// gives what the control then shows. A number edit clamps into its range: Loudness 16 shows 15,
// and -2 shows -1. A choice list shows -1 for any value that is not one of its choices, such as
// APO 7 or Thousands 1. Only Loudness -1 and Temperature 65535 hold at the edges.
TEST(ConfiguratorForm, ControlsHoldTheirChoicesOrNumbersInRange) {
    struct Case {
        int k;
        int32_t v;
        bool holds;
        int32_t shown;
    } cases[] = {
        {APO, 2, true, 2},
        {APO, 3, true, 3},
        {APO, 7, false, -1},
        {APO, -1, false, -1},
        {Thousands, 120, true, 120},
        {Thousands, 1, false, -1},
        {Loudness, -1, true, -1},
        {Loudness, 0, true, 0},
        {Loudness, 15, true, 15},
        {Loudness, 16, false, 15},
        {Loudness, -2, false, -1},
        {Temperature, 65535, true, 65535},
        {Temperature, 65536, false, 65535},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControlHolds(c.k, c.v), c.holds) << c.k << " " << c.v;
        EXPECT_EQ(ControlValue(c.k, c.v), c.shown) << c.k << " " << c.v;
    }
}

// The switch-on is 2030-05-06 22:30. After36Hours lands on 05-08 10:30. AfterHours with 5 gives
// 05-07 03:30. AfterHours with 100 is 4 days and 4 hours, giving 05-11 02:30. A count of 0 gives
// the switch-on itself. BySwitch and AtTime have no computed switch-off.
TEST(ConfiguratorForm, SwitchOffRowsCountFromTheSwitchOn) {
    const TDateTime on = EncodeDateTime(2030, 5, 6, 22, 30, 0, 0);
    struct Case {
        SwitchOffRule rule;
        int count;
        std::optional<TDateTime> off;
    } cases[] = {
        {SwitchOffRule::After24Hours, 7, on + 1},
        {SwitchOffRule::After36Hours, 7, EncodeDateTime(2030, 5, 8, 10, 30, 0, 0)},
        {SwitchOffRule::AfterHours, 0, on},
        {SwitchOffRule::AfterHours, 5, EncodeDateTime(2030, 5, 7, 3, 30, 0, 0)},
        {SwitchOffRule::AfterHours, 100, EncodeDateTime(2030, 5, 11, 2, 30, 0, 0)},
        {SwitchOffRule::AfterDays, 2, EncodeDateTime(2030, 5, 8, 22, 30, 0, 0)},
        {SwitchOffRule::BySwitch, 5, std::nullopt},
        {SwitchOffRule::AtTime, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<TDateTime> off = ComputedSwitchOff(c.rule, on, c.count);
        ASSERT_EQ(off.has_value(), c.off.has_value()) << static_cast<int>(c.rule);
        if (off) {
            // Comparing whole seconds rather than the TDateTime doubles keeps day-fraction
            // rounding from failing the check.
            EXPECT_EQ(Seconds1980(*off), Seconds1980(*c.off)) << static_cast<int>(c.rule);
        }
    }
}

// Only the device tab is opened, so every other kind has no control and is written as -1.
TEST(ConfiguratorForm, OpenTabsWriteTheirSettingsHiddenOnesNothing) {
    const std::vector<TPreset> factory = FactoryPresets(); // two presets of the device kind
    const TDateTime clock = EncodeDateTime(2020, 1, 1, 0, 0, 0, 0);
    ConfiguratorForm form;
    form.OpenTab(KindDevice, factory);
    TConfigZEM cfg = form.Config(clock);
    EXPECT_EQ(cfg.Time, clock);
    for (int k = 1; k < SettingCount; ++k) {
        const bool device = SettingKind(k) == KindDevice;
        EXPECT_EQ(form.HasControl(k), device) << k;
        EXPECT_EQ(cfg.Values[k], device ? factory[0].Values[k] : -1) << k;
    }

    // The internal tab has no preset: nothing selected and number edits at 0, both written as 0.
    form.OpenTab(KindInternal, factory);
    EXPECT_EQ(form.Value(Thousands), -1);
    EXPECT_EQ(form.Value(Temperature), 0);
    // The internal tab's Loudness is set to -1, and its Temperature is set past the 65535 range.
    form.SetValue(Loudness, -1);
    form.SetValue(Temperature, 70000);
    // The file writes Loudness's -1 as 0. Temperature 70000 is written clamped to 65535.
    cfg = form.Config(clock);
    EXPECT_EQ(cfg.Values[Thousands], 0);
    EXPECT_EQ(cfg.Values[Loudness], 0);
    EXPECT_EQ(cfg.Values[Temperature], 65535);

    // A preset shows its values in its own kind's settings only.
    TPreset internal;
    internal.Page = KindInternal;
    internal.Values[Thousands] = 118;
    internal.Values[APO] = 0;
    form.ApplyPreset(factory[1]);
    // The internal preset is applied last, but it changes only internal settings, so the device
    // values from factory[1] stay. Temperature was never set in that preset, so it becomes 0.
    form.ApplyPreset(internal);
    cfg = form.Config(clock);
    EXPECT_EQ(cfg.Values[1], factory[1].Values[1]);
    EXPECT_EQ(cfg.Values[APO], factory[1].Values[APO]);
    EXPECT_EQ(cfg.Values[Thousands], 118);
    EXPECT_EQ(cfg.Values[Temperature], 0);
}

TEST(ConfiguratorForm, SwitchTimesInDeviceSecondsRefusedOnesKeepTheOld) {
    ConfiguratorForm form;
    EXPECT_EQ(form.Config(0).SwitchOn, 0u);
    form.SetSwitchOn(EncodeDate(1980, 1, 2));
    form.SetSwitchOff(EncodeDateTime(1980, 1, 3, 12, 0, 0, 0));
    // A refused time throws and leaves the earlier switch-on and switch-off in place.
    EXPECT_THROW(form.SetSwitchOn(EncodeDate(2200, 1, 1)), EOperationRefused);
    EXPECT_THROW(form.SetSwitchOff(EncodeDate(2200, 1, 1)), EOperationRefused);
    const TConfigZEM cfg = form.Config(0);
    // Device seconds count from 1980-01-01. 1980-01-02 is 86400, and 1980-01-03 12:00 is 2.5 days,
    // which is 216000.
    EXPECT_EQ(cfg.SwitchOn, 86400u);
    EXPECT_EQ(cfg.SwitchOff, 216000u);
}

} // namespace
