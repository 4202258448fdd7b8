#include "analysis/EdgeCriteria.h"

#include "base/Conversions.h"

#include <algorithm>
#include <cmath>

namespace dz {

namespace {

bool ValidKind(int k) {
    return k >= kritAbsAnstieg && k <= kritSchwelle;
}

double Limit(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, 0.0, KritWertMax);
}

} // namespace

void EdgeCriteriaForm::SetEinheit(std::string unit) {
    Einheit_ = std::move(unit);
    KritClick();
}

void EdgeCriteriaForm::SelectKind(int k) {
    if (ValidKind(k)) Werte[static_cast<size_t>(k)] = Wert_;
    Kind_ = ValidKind(k) ? k : -1;
}

void EdgeCriteriaForm::SetValue(double v) {
    PutValue(v);
    if (ValidKind(Kind_)) Werte[static_cast<size_t>(Kind_)] = Wert_;
}

void EdgeCriteriaForm::KritClick(int k) {
    Kind_ = ValidKind(k) ? k : -1;
    KritClick();
}

void EdgeCriteriaForm::KritClick() {
    const int k = Kind_;
    if (ValidKind(k)) {
        if (k == kritRelAnstieg)
            UnitLabel_.clear();
        else if (k == kritSteigung)
            UnitLabel_ = Einheit_ + "/s";
        else
            UnitLabel_ = Einheit_;
        Decimals_ = k == kritRelAnstieg ? 1 : (Einheit_ == "nT" ? 0 : 1);
        if (Werte[static_cast<size_t>(k)] > 0.01) {
            PutValue(Werte[static_cast<size_t>(k)]);
        } else {
            VorgabeClick();
            Werte[static_cast<size_t>(k)] = Wert_;
        }
    }
    // The value on the spin edit's steps: 1 or 0.1.
    const double step = std::pow(10.0, -Decimals_);
    Increment_ = step;
    const double steps = Wert_ / step;
    // Values beyond 2^52 steps have no fraction left to round.
    if (std::abs(steps) < 4503599627370496.0) PutValue(double(Round(steps)) * step);
    if (ValidKind(k)) Werte[static_cast<size_t>(k)] = Wert_;
    if (OnChange) OnChange();
}

void EdgeCriteriaForm::VorgabeClick() {
    if (!ValidKind(Kind_)) return;
    PutValue(DefaultValue(Kind_));
    WertChange(Wert_);
}

void EdgeCriteriaForm::WertChange(double v) {
    PutValue(v);
    if (OnChange) OnChange();
    if (ValidKind(Kind_)) Werte[static_cast<size_t>(Kind_)] = Wert_;
}

double EdgeCriteriaForm::DefaultValue(int kind) const {
    switch (kind) {
    case kritAbsAnstieg:
        return StdAbw;
    case kritRelAnstieg:
        return 2.0;
    case kritSteigung:
        return 5000.0;
    case kritSchwelle:
        return Mittel + StdAbw;
    default:
        return 0;
    }
}

void EdgeCriteriaForm::PutValue(double v) {
    Wert_ = Limit(v);
}

void ApplyEdgeCriterion(TRecording& rec, int kanalIdx, bool all, int kind, double value) {
    if (!ValidKind(kind)) return;
    for (int32_t i = 0; i < rec.ChannelCount(); ++i) {
        if (i != kanalIdx && !all) continue;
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
    for (size_t i = 0; i < n; ++i) rec.Channels[i]->StatParams = kept[i];
}

} // namespace dz
