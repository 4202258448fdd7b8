#include "analysis/Stats.h"

#include "analysis/Edges.h"
#include "base/Conversions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dz {

namespace {

struct SumMinMax {
    double sum, mn, mx;
};

// Pass 1. The accumulators live in locals of their own function so they stay in registers; the
// sum runs in sample order (its rounding is part of the result).
[[gnu::noinline]] SumMinMax FirstPass(const float* v, int32_t a, int32_t z) {
    double sum = 0;
    double mn = v[a];
    double mx = v[a];
    for (int32_t i = a; i <= z; ++i) {
        const double x = v[i];
        sum += x;
        mn = x < mn ? x : mn;
        mx = x > mx ? x : mx;
    }
    return {sum, mn, mx};
}

// Pass 2: the sum of squared deviations, and the histogram. Consecutive samples mostly fall into
// the same bin; counting into four interleaved tables keeps the increments independent.
double SecondPass(const float* v, int32_t a, int32_t z, double mean, double mn, double range, int32_t bins,
                  int32_t* histo) {
    int32_t part[4][MaxHistoBins] = {};
    const double b = bins;
    const int32_t top = bins - 1;
    double squares = 0;
    for (int32_t i = a; i <= z; ++i) {
        const double x = v[i];
        const double d = x - mean;
        squares += d * d;
        // (x - Min) / (Max - Min) * B lies in 0..B for every sample of the range.
        int32_t bin = static_cast<int32_t>(RoundHalfEvenSmall((x - mn) / range * b));
        bin = bin < 0 ? 0 : (bin > top ? top : bin);
        ++part[i & 3][bin];
    }
    for (int32_t k = 0; k < bins; ++k) histo[k] = part[0][k] + part[1][k] + part[2][k] + part[3][k];
    return squares;
}

// Everything of CalcStats after StatsOK was cleared; returns true when the computation completed.
bool Compute(TChannel& k) {
    TChannelStatParams& P = k.StatParams;
    TChannelStats& st = k.Stats;
    const int32_t a = P.VonIdx;
    const int32_t z = P.BisIdx;
    if (!(z > a) || a < 0 || z >= k.SampleCount()) return false;
    const float* v = k.Values.data();
    const double n = double(z) - a + 1;

    const SumMinMax first = FirstPass(v, a, z);
    const double sum = first.sum;
    const double mn = first.mn;
    const double mx = first.mx;
    st.Min = mn;
    st.Max = mx;
    st.Mittel = sum / n;

    const double range = mx - mn;
    // One bin per unit of range; clamped in floating point, so any range (also an infinite one
    // from an overflowed derived channel) gives a valid count.
    const int32_t bins = std::clamp(RoundClamped(range), MinHistoBins, MaxHistoBins);
    st.Histo.assign(static_cast<size_t>(bins), 0);

    // A flat range has no histogram. Non-finite samples (a log can hold 1e999) count as flat:
    // a finite sum means every sample is finite.
    if (!std::isfinite(range) || !std::isfinite(sum) || !(mx > mn + 0.01)) {
        // Nothing of an earlier range may stay on show (nor its edge marks on the graph): a flat
        // range has no spread, its percentile is its minimum, and it has no edges.
        st.StdAbw = 0;
        st.Perz95 = mn;
        st.Klassenbreite = 0;
        st.Flanken.clear();
        st.FlankenProH = 0;
        st.SpitzenMittel = -1.0;
        return false;
    }

    const double b = bins;
    int32_t* histo = st.Histo.data();
    const double squares = SecondPass(v, a, z, st.Mittel, mn, range, bins, histo);
    st.StdAbw = std::sqrt(squares / n);
    st.Klassenbreite = range * (1.0 / b);

    // 95th percentile: the lower boundary of the first bin whose running total reaches the rank (or
    // the middle of the bin before it when that one is empty).
    const double target = 0.95 * (n - 1);
    const double rank = double(Round(target));
    // When the first bin already reaches the rank, the boundary below it.
    st.Perz95 = mn;
    double running = 0;
    for (int32_t i = 0; i < bins; ++i) {
        const double h = histo[i];
        running += h;
        if (!(running < rank)) break;
        double f = h > 0 ? (target - (running - h)) / h : 0.5;
        f = std::clamp(f, 0.0, 1.0);
        st.Perz95 = mn + (i + f) / b * range;
    }

    // First complete computation of a channel: the default edge criterion.
    if (P.KritWert < 0) {
        P.KritWert = st.Mittel + st.StdAbw;
        P.KritArt = kritSchwelle;
    }

    DetectEdges(v, P, k.Abtastintervall, st);
    st.Berechnet = P;
    return true;
}

} // namespace

void TChannel::UpdateStats() {
    if (!(StatParams == Stats.Berechnet)) CalcStats();
}

void TChannel::CalcStats() {
    StatsOK = false;
    try {
        StatsOK = Compute(*this);
    } catch (const std::exception& e) {
        StatsOK = false;
        throw std::runtime_error(std::string(e.what()) + "\r\n" + DisplayName());
    }
}

void makestats(TRecording& rec, bool all, int width) {
    const int32_t first = rec.ViewStart;
    const int32_t last = rec.ViewEnd;
    if (first >= last || first < 0 || last >= rec.SampleCount()) return;
    if (last - first < width) width = last - first;
    if (width < 0) width = 0;
    const double interval =
        (rec.Times[static_cast<size_t>(last)] - rec.Times[static_cast<size_t>(first)]) / (last - first);
    for (int32_t i = 0; i < rec.ChannelCount(); ++i) {
        bool shown = i < MaxChannels && rec.ChannelShown[static_cast<size_t>(i)];
        if (!all && !shown) continue;
        TChannel& k = *rec.Channels[static_cast<size_t>(i)];
        k.Abtastintervall = interval;
        k.StatParams.Spalten = width;
        k.StatParams.VonIdx = first;
        k.StatParams.BisIdx = last;
        k.UpdateStats();
    }
}

void CompleteShownStats(TRecording& rec) {
    for (int32_t i = 0; i < rec.ChannelCount() && i < MaxChannels; ++i) {
        TChannel& k = *rec.Channels[static_cast<size_t>(i)];
        if (!rec.ChannelShown[static_cast<size_t>(i)] || k.StatsOK || rec.SampleCount() < 2) continue;
        try {
            k.UpdateStats();
        } catch (const std::exception&) {
        }
    }
}

double GetFarbschwelle(char code, int level) {
    if (level < 0 || level > 2) return 0;
    static constexpr double nT[] = {20, 100, 500};
    static constexpr double mG[] = {0.2, 1, 5};
    static constexpr double Vm[] = {0.3, 1.5, 10};
    static constexpr double Vm2[] = {1, 5, 50};
    static constexpr double mV[] = {10, 100, 1000};
    static constexpr double uWm2[] = {0.1, 10, 1000};
    static constexpr double V[] = {100, 500, 2000};
    static constexpr double uT[] = {1, 5, 20};
    switch (code) {
    case 'B':
        return nT[level];
    case 'b':
        return mG[level];
    case 'E':
        return Vm[level];
    case 'e':
        return Vm2[level];
    case 'U':
        return mV[level];
    case 'P':
        return uWm2[level];
    case 'u':
        return V[level];
    case 'm':
        return uT[level];
    default:
        return 0;
    }
}

} // namespace dz
