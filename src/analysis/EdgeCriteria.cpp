/*
 * Holds the edge-criteria dialog's state: the kind, a value clamped to 0..KritWertMax, decimals,
 * spin step, unit label, and in KindValues the value last used per kind while the dialog is open.
 * ChooseKind does most of the work: it sets label and decimals, restores the remembered value or
 * takes the default, rounds to the spin step, stores the result and calls OnChange. The other
 * handlers all store the value under the selected kind after changing it. ApplyEdgeCriterion
 * writes one criterion to the recording, and KeepStatParams and RestoreStatParams copy each
 * channel's parameters by position.
 */
#include "analysis/EdgeCriteria.h"

#include "base/Conversions.h"

#include <algorithm>
#include <cmath>

namespace dz {

namespace {

bool ValidKind(int k) {
    return k >= kritAbsoluteRise && k <= kritThreshold;
}

// NaN becomes 0 and any other value is clamped, so -3 gives 0.
double Limit(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, 0.0, KritWertMax);
}

} // namespace

void EdgeCriteriaForm::SetUnit(std::string unit) {
    Unit_ = std::move(unit);
    ChooseKind();
}

void EdgeCriteriaForm::SelectKind(int k) {
    // The value so far is stored under the newly selected kind, so a following ChooseKind finds it
    // above 0.01 and keeps it.
    if (ValidKind(k)) KindValues[static_cast<size_t>(k)] = Value_;
    Kind_ = ValidKind(k) ? k : -1;
}

void EdgeCriteriaForm::SetValue(double v) {
    PutValue(v);
    if (ValidKind(Kind_)) KindValues[static_cast<size_t>(Kind_)] = Value_;
}

void EdgeCriteriaForm::ChooseKind(int k) {
    Kind_ = ValidKind(k) ? k : -1;
    ChooseKind();
}

void EdgeCriteriaForm::ChooseKind() {
    const int k = Kind_;
    if (ValidKind(k)) {
        if (k == kritRelativeRise)
            UnitLabel_.clear();
        else if (k == kritSlope)
            UnitLabel_ = Unit_ + "/s";
        else
            UnitLabel_ = Unit_;
        // The ratio and any unit but nT get one decimal, nT none; before any kind is chosen the
        // initial two decimals stay.
        Decimals_ = k == kritRelativeRise ? 1 : (Unit_ == "nT" ? 0 : 1);
        // A remembered value at or below 0.01 counts as unset and is replaced by the default.
        if (KindValues[static_cast<size_t>(k)] > 0.01) {
            PutValue(KindValues[static_cast<size_t>(k)]);
        } else {
            ApplyDefault();
            KindValues[static_cast<size_t>(k)] = Value_;
        }
    }
    // The value on the spin edit's steps: 1 or 0.1.
    const double step = std::pow(10.0, -Decimals_);
    Increment_ = step;
    // Example: 12.34 with step 0.1 is 123.4 steps, rounded to 123, giving 12.3.
    const double steps = Value_ / step;
    // Values beyond 2^52 steps have no fraction left to round.
    if (std::abs(steps) < 4503599627370496.0) PutValue(double(Round(steps)) * step);
    if (ValidKind(k)) KindValues[static_cast<size_t>(k)] = Value_;
    // OnChange runs even when no kind is selected.
    if (OnChange) OnChange();
}

void EdgeCriteriaForm::ApplyDefault() {
    if (!ValidKind(Kind_)) return;
    PutValue(DefaultValue(Kind_));
    ChangeValue(Value_);
}

void EdgeCriteriaForm::ChangeValue(double v) {
    PutValue(v);
    // OnChange runs before the value is stored in KindValues.
    if (OnChange) OnChange();
    if (ValidKind(Kind_)) KindValues[static_cast<size_t>(Kind_)] = Value_;
}

double EdgeCriteriaForm::DefaultValue(int kind) const {
    switch (kind) {
    case kritAbsoluteRise:
        return StdDev;
    case kritRelativeRise:
        return 2.0;
    case kritSlope:
        return 5000.0;
    case kritThreshold:
        return Mean + StdDev;
    default:
        return 0;
    }
}

void EdgeCriteriaForm::PutValue(double v) {
    Value_ = Limit(v);
}

void ApplyEdgeCriterion(TRecording& rec, int channelIndex, bool all, int kind, double value) {
    if (!ValidKind(kind)) return;
    // With all set every channel receives the criterion, otherwise only channelIndex; Modified is
    // set whenever the kind is valid.
    for (int32_t i = 0; i < rec.ChannelCount(); ++i) {
        if (i != channelIndex && !all) continue;
        TChannelStatParams& p = rec.Channels[static_cast<size_t>(i)]->StatParams;
        p.KritWert = value;
        p.KritArt = kind;
    }
    rec.Modified = true;
}

std::vector<TChannelStatParams> KeepStatParams(const TRecording& rec) {
    std::vector<TChannelStatParams> kept;
    for (const auto& c : rec.Channels) kept.push_back(c->StatParams);
    return kept;
}

void RestoreStatParams(TRecording& rec, const std::vector<TChannelStatParams>& kept) {
    const size_t n = std::min(kept.size(), rec.Channels.size());
    // Parameters go back by position, so channels added or removed since KeepStatParams shift
    // them.
    for (size_t i = 0; i < n; ++i) rec.Channels[i]->StatParams = kept[i];
}

} // namespace dz
