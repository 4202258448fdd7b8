#include "analysis/Edges.h"

#include "base/Simd.h"

#include <algorithm>
#include <cmath>

namespace dz {

namespace {

// The criteria, each for one sample p and the one after it c, and - with SSE2 - for two of each at
// a time, the same operations lane by lane, a comparison giving a lane mask.
struct AbsoluteRise {
    double w;
    bool operator()(double p, double c) const { return c - p > w; }
#if DIRIDEZ_SSE2
    __m128d operator()(__m128d p, __m128d c) const {
        return _mm_cmpgt_pd(_mm_sub_pd(c, p), _mm_set1_pd(w));
    }
#endif
};
struct RelativeRise {
    double w;
    bool operator()(double p, double c) const { return c > w * p; }
#if DIRIDEZ_SSE2
    __m128d operator()(__m128d p, __m128d c) const {
        return _mm_cmpgt_pd(c, _mm_mul_pd(_mm_set1_pd(w), p));
    }
#endif
};
struct Slope {
    double w, d;
    bool operator()(double p, double c) const { return (c - p) / d > w; }
#if DIRIDEZ_SSE2
    __m128d operator()(__m128d p, __m128d c) const {
        return _mm_cmpgt_pd(_mm_div_pd(_mm_sub_pd(c, p), _mm_set1_pd(d)), _mm_set1_pd(w));
    }
#endif
};
struct Threshold {
    double w;
    bool operator()(double p, double c) const { return (p < w) & (c > w); }
#if DIRIDEZ_SSE2
    __m128d operator()(__m128d p, __m128d c) const {
        return _mm_and_pd(_mm_cmplt_pd(p, _mm_set1_pd(w)), _mm_cmpgt_pd(c, _mm_set1_pd(w)));
    }
#endif
};
struct Never {
    bool operator()(double, double) const { return false; }
#if DIRIDEZ_SSE2
    __m128d operator()(__m128d, __m128d) const {
        return _mm_setzero_pd();
    }
#endif
};

#if DIRIDEZ_SSE2
// Whether a criterion holds for either of two samples (a lane mask).
inline bool AnyLane(__m128d lanes) {
    return _mm_movemask_pd(lanes) != 0;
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
#if DIRIDEZ_SSE2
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
    switch (params.KritArt) {
    case kritAbsoluteRise:
        Detect(v, a, z, columns, st, count, AbsoluteRise{w});
        break;
    case kritRelativeRise:
        Detect(v, a, z, columns, st, count, RelativeRise{w});
        break;
    case kritSlope:
        if (std::abs(interval) > MinSlopeInterval)
            Detect(v, a, z, columns, st, count, Slope{w, SlopeDivisor(interval)});
        else
            Detect(v, a, z, columns, st, count, Never{});
        break;
    case kritThreshold:
        Detect(v, a, z, columns, st, count, Threshold{w});
        break;
    default:
        Detect(v, a, z, columns, st, count, Never{});
        break;
    }
    if (interval > 1e-10) st.EdgesPerHour = double(count) / ((double(z) - a) * interval * 24);
}

} // namespace dz
