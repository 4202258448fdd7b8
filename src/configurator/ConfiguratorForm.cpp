/*
 * Turns what the settings controls show into CONFIG.ZEM content without any widgets. ControlHolds
 * and ControlValue model how a number edit or a choice list treats a given value. SetValue stores
 * every value through ControlValue, so the form only ever holds what a real control could show.
 * Config then maps those values and the switch times into a TConfigZEM.
 */
#include "configurator/ConfiguratorForm.h"

#include <algorithm>

namespace dz {

bool ControlHolds(int k, int32_t v) {
    if (k < 0 || k >= SettingCount) return false;
    const TSettingDef& def = SettingDefs[k];
    // Example: with a Mask of 255, 300 is not held and ControlValue clamps it to 255, while -1 is
    // the edit's lowest value.
    if (def.Size == 2) return v >= -1 && v <= def.Mask;
    return ChoicePositionOfValue(k, v) >= 0;
}

int32_t ControlValue(int k, int32_t v) {
    if (k < 0 || k >= SettingCount) return -1;
    const TSettingDef& def = SettingDefs[k];
    if (def.Size == 2) return std::clamp<int32_t>(v, -1, def.Mask);
    // A value that matches no choice leaves the list with nothing selected, which is -1.
    return ChoicePositionOfValue(k, v) >= 0 ? v : -1;
}

// TDateTime steps in days here: 24 hours adds 1, 36 hours adds 1.5, and a count of 6 hours adds 6
// / 24.0 = 0.25.
std::optional<TDateTime> ComputedSwitchOff(SwitchOffRule rule, TDateTime on, int count) {
    switch (rule) {
    case SwitchOffRule::After24Hours:
        return on + 1;
    case SwitchOffRule::After36Hours:
        return on + 1.5;
    case SwitchOffRule::AfterHours:
        return on + count / 24.0;
    case SwitchOffRule::AfterDays:
        return on + count;
    case SwitchOffRule::BySwitch:
    case SwitchOffRule::AtTime:
        break;
    }
    return std::nullopt;
}

ConfiguratorForm::ConfiguratorForm() {
    values_.fill(-1);
}

void ConfiguratorForm::OpenTab(int kind, const std::vector<TPreset>& list) {
    const TPreset* first = NthPresetOfKind(list, kind, 0);
    // Setting 0 is never given a control by this loop.
    for (int k = 1; k < SettingCount; ++k) {
        if (SettingKind(k) != kind) continue;
        if (first)
            SetValue(k, first->Values[k]);
        else
            SetValue(k, SettingDefs[k].Size == 2 ? 0 : -1);
    }
}

void ConfiguratorForm::ApplyPreset(const TPreset& p) {
    for (int k = 1; k < SettingCount; ++k)
        if (SettingKind(k) == p.Page) SetValue(k, p.Values[k]);
}

void ConfiguratorForm::SetValue(int k, int32_t v) {
    if (k < 0 || k >= SettingCount) return;
    hasControl_[k] = true;
    values_[k] = ControlValue(k, v);
}

bool ConfiguratorForm::HasControl(int k) const {
    return k >= 0 && k < SettingCount && hasControl_[k];
}

int32_t ConfiguratorForm::Value(int k) const {
    return HasControl(k) ? values_[k] : -1;
}

void ConfiguratorForm::SetSwitchOn(TDateTime on) {
    switchOn_ = Seconds1980(on);
}

void ConfiguratorForm::SetSwitchOff(TDateTime off) {
    switchOff_ = Seconds1980(off);
}

TConfigZEM ConfiguratorForm::Config(TDateTime clock) const {
    TConfigZEM cfg;
    for (int k = 0; k < SettingCount; ++k) cfg.Values[k] = hasControl_[k] ? std::max(values_[k], 0) : -1;
    cfg.SwitchOn = switchOn_;
    cfg.SwitchOff = switchOff_; // written only after a switch-on
    cfg.Time = clock;
    return cfg;
}

} // namespace dz
