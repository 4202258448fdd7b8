#pragma once
// The configurator's form without its widgets: what the settings tabs and the timer tab hold, and
// the CONFIG.ZEM content the write button makes of it. The window fills one from its controls,
// the batch tool's config command from its options, so both write the same file.
#include "configurator/ConfigZem.h"
#include "configurator/Presets.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace dz {

// Whether the control of setting k can show v: a number edit any number from -1 to the setting's
// mask, a list of choices the value of one of its choices.
bool ControlHolds(int k, int32_t v);
// What the control of setting k shows after being given v: a number edit holds it within -1 to the
// mask, a list of choices selects it only when it is one of them (-1: nothing selected).
int32_t ControlValue(int k, int32_t v);

// The rows of the switch-off box, which counts after a timed switch-on.
enum class SwitchOffRule { BySwitch, After24Hours, After36Hours, AfterHours, AfterDays, AtTime };

// The switch-off time a rule computes from the switch-on at `on`; `count` is the number of hours
// or days of the two rows that take one. BySwitch and AtTime compute nothing.
std::optional<TDateTime> ComputedSwitchOff(SwitchOffRule rule, TDateTime on, int count);

class ConfiguratorForm {
public:
    // No setting has a control (its tab is not shown), no switch times.
    ConfiguratorForm();

    // Shows the tab of `kind` as the window opens it: its settings get controls that show the
    // kind's first preset in list; without one, lists select nothing and number edits stand at 0.
    void OpenTab(int kind, const std::vector<TPreset>& list);
    // Shows p's values in the settings of its kind, as choosing it in the tab's list does.
    void ApplyPreset(const TPreset& p);
    // Setting k gets a control showing ControlValue(k, v).
    void SetValue(int k, int32_t v);
    bool HasControl(int k) const;
    // What the control of setting k shows (-1: nothing selected); -1 without a control.
    int32_t Value(int k) const;

    // The timed switch-on and switch-off. A time the device cannot take (after 2116-02-07
    // 06:28:15) throws EOperationRefused at once, before anything after it is read.
    void SetSwitchOn(TDateTime on);
    void SetSwitchOff(TDateTime off);

    // What the write button writes: every setting that has a control (nothing selected and a
    // number edit at -1 write 0; the others write nothing), the switch-off only after a switch-on,
    // and the clock.
    TConfigZEM Config(TDateTime clock) const;

private:
    std::array<bool, SettingCount> hasControl_{};
    std::array<int32_t, SettingCount> values_{};
    uint32_t switchOn_ = 0; // seconds since 1980, 0 = by the switch
    uint32_t switchOff_ = 0;
};

} // namespace dz
