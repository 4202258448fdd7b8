#include "analysis/Edges.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cmath>

namespace dz {

namespace {

// Whether a criterion holds: for one sample, or for either of two (a lane mask of SSE2 doubles).
inline bool AnyLane(bool holds) {
    return holds;
}
#ifdef __SSE2__
using LaneMask = decltype(__m128d{} > __m128d{});
inline bool AnyLane(LaneMask lanes) {
    return _mm_movemask_pd(reinterpret_cast<__m128d>(lanes)) != 0;
}
#endif

// Round(num / den) with halves to even, exactly, for num >= 0 and den > 0.
int64_t RoundedQuotient(int64_t num, int64_t den) {
    int64_t q = num / den;
    int64_t r2 = 2 * (num % den);
    if (r2 > den || (r2 == den && (q & 1) != 0)) ++q;
    return q;
}

// The detection loop, instantiated once per criterion kind so the test is not re-dispatched per
// sample. The criterion takes one sample and the one before it, or two of each at a time (SSE2
// lanes, the same operations): stretches without a candidate for an edge, while no peak is looked
// for, only gather whether the curve fell.
template <class EdgeTest>
void Detect(const float* v, int32_t a, int32_t z, int32_t columns, TChannelStats& st, int64_t& count,
            EdgeTest isEdge) {
    const int64_t span = int64_t(z) - a;
    double p = v[a];
    double q = v[a];
    int64_t peaks = 0;
    double peakSum = 0;
    bool armed = true;
    bool rising = false;
    const auto step = [&](int32_t i) {
        const double c = v[i];
        // Noise makes "c < p" a coin toss: evaluated without branches; the rare events branch.
        armed |= c < p;
        if (armed & isEdge(p, c)) [[unlikely]] {
            // The column is only needed for a detection; computed exactly in integers (the
            // product overflows 32 bits on long ranges).
            int64_t k = RoundedQuotient(int64_t(columns) * (int64_t(i) - a), span);
            if (k >= 0 && k <= int64_t(columns) - 1) {
                st.EdgeMarks[static_cast<size_t>(k)] = 1;
                ++count;
            }
            armed = false;
            rising = true;
        }
        if (rising && p >= q && p > c) [[unlikely]] {
            ++peaks;
            peakSum += p;
            rising = false;
        }
        q = p;
        p = c;
    };
    int32_t i = a + 1;
#ifdef __SSE2__
    for (; i < z; i += 2) {
        const __m128d before =
            _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + i - 1))));
        const __m128d now =
            _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + i))));
        if (rising || AnyLane(isEdge(before, now))) {
            step(i);
            step(i + 1);
            continue;
        }
        armed |= _mm_movemask_pd(_mm_cmplt_pd(now, before)) != 0;
        q = v[i];
        p = v[i + 1];
    }
#endif
    for (; i <= z; ++i) step(i);
    st.PeakMean = peaks > 0 ? peakSum / double(peaks) : -1.0;
}

double SlopeDivisor(double interval) {
    return interval * 3600 * 24;
}

} // namespace

bool IsEdge(const TChannelStatParams& params, double p, double c, double interval) {
    const double w = params.KritWert;
    switch (params.KritArt) {
    case kritAbsoluteRise:
        return c - p > w;
    case kritRelativeRise:
        return c > w * p;
    case kritSlope:
        if (!(std::abs(interval) > MinSlopeInterval)) return false;
        return (c - p) / SlopeDivisor(interval) > w;
    case kritThreshold:
        return p < w && c > w;
    default:
        return false;
    }
}

void DetectEdges(const float* v, const TChannelStatParams& params, double interval, TChannelStats& st) {
    const int32_t a = params.FromIndex;
    const int32_t z = params.ToIndex;
    const int32_t columns = std::max<int32_t>(params.Columns, 0);
    st.EdgeMarks.assign(static_cast<size_t>(columns), 0);
    const double w = params.KritWert;
    int64_t count = 0;
    // Each criterion once, for a double and for a pair of them: GCC's and Clang's vector arithmetic
    // takes the operators lane by lane, a comparison giving a lane mask.
    const auto never = [](auto, auto) { return false; };
    switch (params.KritArt) {
    case kritAbsoluteRise:
        Detect(v, a, z, columns, st, count, [w](auto p, auto c) { return c - p > w; });
        break;
    case kritRelativeRise:
        Detect(v, a, z, columns, st, count, [w](auto p, auto c) { return c > w * p; });
        break;
    case kritSlope:
        if (std::abs(interval) > MinSlopeInterval) {
            const double d = SlopeDivisor(interval);
            Detect(v, a, z, columns, st, count, [w, d](auto p, auto c) { return (c - p) / d > w; });
        } else {
            Detect(v, a, z, columns, st, count, never);
        }
        break;
    case kritThreshold:
        Detect(v, a, z, columns, st, count, [w](auto p, auto c) { return (p < w) & (c > w); });
        break;
    default:
        Detect(v, a, z, columns, st, count, never);
        break;
    }
    if (interval > 1e-10) st.EdgesPerHour = double(count) / ((double(z) - a) * interval * 24);
}

} // namespace dz
