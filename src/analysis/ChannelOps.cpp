/*
 * Carries out the channel menu's operations on a TRecording: appending channels up to MaxChannels
 * with their default colours, converting one magnetic unit into the other in place, deriving HF
 * and field-strength channels from the selected channel, building a sum channel from the shown
 * ones, and deleting and renaming. Derive fills a derived channel sample by sample, and Show sets
 * its shown flag. Every function that appends goes through AppendChannel, which throws
 * EOperationRefused when the recording is full. AddSumChannel also throws it, before anything is
 * appended, when the shown channels' units differ.
 */
#include "analysis/ChannelOps.h"

#include "base/Errors.h"
#include "base/Language.h"
#include "base/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace dz {

namespace {

// Values of a derived channel: f applied to every sample of the source, invalid marks cleared.
template <class F> void Derive(TChannel& target, const TChannel& source, size_t sampleCount, F f) {
    // The target gets the source's sample count, but only the first min(sampleCount, source
    // values) are written; with 1000 values and 800 times, 800 are filled.
    target.SetSampleCount(source.SampleCount());
    const size_t n = std::min(sampleCount, source.Values.size());
    for (size_t k = 0; k < n; ++k) {
        target.Values[k] = static_cast<float>(f(double(source.Values[k])));
        // Derived samples count as valid even where the source sample was marked invalid.
        target.Invalid[k] = 0;
    }
}

void Show(TRecording& rec, int32_t index) {
    if (index >= 0 && index < MaxChannels) rec.ChannelShown[static_cast<size_t>(index)] = true;
}

} // namespace

TChannel* SelectedChannelOf(const TRecording& rec) {
    return rec.Channel(rec.SelectedChannel);
}

bool CanAppendChannel(const TRecording& rec) {
    return rec.ChannelCount() < MaxChannels;
}

std::string TooManyChannelsText() {
    // The message in the current language, English for any other.
    switch (LanguageIndex()) {
    case LangGerman:
        return "Die Aufzeichnung hat bereits 128 Kanäle; es kann kein weiterer angelegt werden.";
    case LangFrench:
        return "L'enregistrement a déjà 128 canaux ; aucun autre ne peut être créé.";
    case LangSpanish:
        return "La grabación ya tiene 128 canales; no se puede crear ninguno más.";
    default:
        return "The recording already has 128 channels; no further channel can be created.";
    }
}

TChannel& AppendChannel(TRecording& rec, std::string name, char unitCode) {
    if (!CanAppendChannel(rec)) throw EOperationRefused(TooManyChannelsText());
    const size_t index = rec.Channels.size();
    rec.Channels.push_back(std::make_unique<TChannel>(std::move(name), unitCode));
    TChannel& k = *rec.Channels.back();
    // The check above keeps the new index below MaxChannels.
    k.Color = rec.DefaultColors[index];
    return k;
}

bool ConvertTeslaGauss(TRecording& rec, TeslaGaussState& state) {
    // Returns before converting anything or flipping the direction when nothing is selected, even
    // though every channel of the unit is converted, not only the selected one.
    if (!SelectedChannelOf(rec)) return false;
    const bool toMilligauss = state.Tag == 1;
    const char from = toMilligauss ? 'B' : 'b';
    const char to = toMilligauss ? 'b' : 'B';
    for (auto& c : rec.Channels) {
        TChannel& k = *c;
        if (k.UnitCode != from) continue;
        k.SetUnitCode(to);
        // Factor 100: 250 nT becomes 2.5 mG, and back to 250; invalid marks are untouched.
        for (float& v : k.Values) v = static_cast<float>(toMilligauss ? double(v) / 100 : double(v) * 100);
        // A criterion in the channel's unit follows the values, so the same edges are found;
        // a ratio (relative increment) and the unset value (negative) stay.
        TChannelStatParams& p = k.StatParams;
        if (p.KritWert > 0 && p.KritArt != kritRelativeRise)
            p.KritWert = toMilligauss ? p.KritWert / 100 : p.KritWert * 100;
        k.CalcStats();
    }
    // The direction flips, so the next call converts back.
    state.Tag = toMilligauss ? 2 : 1;
    rec.Modified = true;
    return true;
}

TChannel* ConvertToHf(TRecording& rec, double factor) {
    TChannel* source = SelectedChannelOf(rec);
    if (!source) return nullptr;
    TChannel& k = AppendChannel(rec, "HF", 'P');
    // With factor 2, a value of -3 gives 6.
    Derive(k, *source, rec.Times.size(), [factor](double x) { return std::abs(factor * x); });
    k.SetUnitCode('P');
    Show(rec, rec.ChannelCount() - 1);
    rec.Modified = true;
    return &k;
}

TChannel* PowerDensityToFieldStrength(TRecording& rec) {
    TChannel* source = SelectedChannelOf(rec);
    if (!source) return nullptr;
    TChannel& k = AppendChannel(rec, source->DisplayName() + " in mV/m", 'D');
    k.SetUnitText("mV/m");
    // uW/m^2 -> W/m^2, times the free-space impedance, root: V/m, times 1000: mV/m.
    Derive(k, *source, rec.Times.size(),
           [](double s) { return std::sqrt(std::abs(s) / 1000000 * 377) * 1000; });
    k.SetUnitCode('D');
    Show(rec, rec.ChannelCount() - 1);
    rec.Modified = true;
    return &k;
}

TChannel* AddSumChannel(TRecording& rec) {
    std::vector<TChannel*> shown;
    std::string name;
    // Only channels that have a shown-flag slot can be summed.
    const int32_t existing = std::min(rec.ChannelCount(), MaxChannels);
    for (int32_t i = 0; i < existing; ++i) {
        if (!rec.ChannelShown[static_cast<size_t>(i)]) continue;
        shown.push_back(rec.Channels[static_cast<size_t>(i)].get());
        // Each name is followed by a blank and the last one is trimmed later: channels X and Y
        // give "X Y".
        name += shown.back()->DisplayName() + " ";
    }
    // A sum of nothing would be a channel without samples.
    if (shown.empty()) return nullptr;
    // Every shown channel must have the first one's unit; a mismatch throws before a channel is
    // appended.
    const char unit = shown.front()->UnitCode;
    for (const TChannel* k : shown)
        if (k->UnitCode != unit) throw EOperationRefused(Text(text::OnlySameUnitCanBeAdded));

    TChannel& sum = AppendChannel(rec, std::string(Trim(name)), unit);
    // The children are held by pointer; CalcSum computes the sum from them.
    for (TChannel* k : shown) sum.AddChild(k);
    // The parameters came from a summed channel; its sample interval belongs to them.
    sum.SampleInterval = shown.back()->SampleInterval;
    sum.CalcSum();
    sum.UpdateStats();
    // The sum channel starts hidden; its index is below MaxChannels because AppendChannel refused
    // a full recording.
    rec.ChannelShown[static_cast<size_t>(rec.ChannelCount() - 1)] = false;
    return &sum;
}

bool KDelete(TRecording& rec, int32_t index) {
    if (index < 0 || index >= rec.ChannelCount() || index >= MaxChannels) return false;
    // Taken before the deletion, which lowers the count.
    const int32_t last = rec.ChannelCount() - 1;
    rec.ChannelShown[static_cast<size_t>(index)] = false;
    rec.DeleteChannel(index);
    // The slot of the channel that moved is empty now; a channel appended there later must not
    // inherit its shown state.
    rec.ChannelShown[static_cast<size_t>(last)] = false;
    return true;
}

bool KRename(TRecording& rec, int32_t index, std::string name) {
    TChannel* k = rec.Channel(index);
    if (!k) return false;
    k->SetName(std::move(name));
    rec.Modified = true;
    return true;
}

} // namespace dz
