#include "analysis/Edges.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cmath>

namespace dz {

namespace {

#ifdef __SSE2__
// The criteria's arithmetic on two samples at a time: the same operations, lane by lane.
inline __m128d Same(double x) {
    return _mm_set1_pd(x);
}
inline __m128d Minus(__m128d x, __m128d y) {
    return _mm_sub_pd(x, y);
}
inline __m128d Times(__m128d x, __m128d y) {
    return _mm_mul_pd(x, y);
}
inline __m128d Over(__m128d x, __m128d y) {
    return _mm_div_pd(x, y);
}
inline __m128d Greater(__m128d x, __m128d y) {
    return _mm_cmpgt_pd(x, y);
}
inline __m128d Both(__m128d x, __m128d y) {
    return _mm_and_pd(x, y);
}
#else
// (Without SSE2 the loop takes one sample at a time and never calls these.)
inline double Same(double x) {
    return x;
}
inline double Minus(double x, double y) {
    return x - y;
}
inline double Times(double x, double y) {
    return x * y;
}
inline double Over(double x, double y) {
    return x / y;
}
inline double Greater(double x, double y) {
    return x > y;
}
inline double Both(double x, double y) {
    return x != 0 && y != 0;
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
// sample. `pairEdges` is the same test on two samples at a time (SSE2 lanes): stretches without a
// candidate for an edge, while no peak is looked for, only gather whether the curve fell.
template <class EdgeTest, class PairTest>
void Detect(const float* v, int32_t a, int32_t z, int32_t columns, TChannelStats& st, int64_t& count,
            EdgeTest isEdge, [[maybe_unused]] PairTest pairEdges) {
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
                st.Flanken[static_cast<size_t>(k)] = 1;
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
        if (rising || _mm_movemask_pd(pairEdges(before, now)) != 0) {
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
    st.SpitzenMittel = peaks > 0 ? peakSum / double(peaks) : -1.0;
}

double SlopeDivisor(double interval) {
    return interval * 3600 * 24;
}

} // namespace

bool IsEdge(const TChannelStatParams& params, double p, double c, double interval) {
    const double w = params.KritWert;
    switch (params.KritArt) {
    case kritAbsAnstieg:
        return c - p > w;
    case kritRelAnstieg:
        return c > w * p;
    case kritSteigung:
        if (!(std::abs(interval) > MinSlopeInterval)) return false;
        return (c - p) / SlopeDivisor(interval) > w;
    case kritSchwelle:
        return p < w && c > w;
    default:
        return false;
    }
}

void DetectEdges(const float* v, const TChannelStatParams& params, double interval, TChannelStats& st) {
    const int32_t a = params.VonIdx;
    const int32_t z = params.BisIdx;
    const int32_t columns = std::max<int32_t>(params.Spalten, 0);
    st.Flanken.assign(static_cast<size_t>(columns), 0);
    const double w = params.KritWert;
    int64_t count = 0;
#ifdef __SSE2__
    using Pair = __m128d;
    const Pair W = _mm_set1_pd(w);
#else
    using Pair = double;
    const Pair W = w;
#endif
    const auto never = [](double, double) { return false; };
    const auto neverPair = [](Pair, Pair) { return Pair{}; };
    switch (params.KritArt) {
    case kritAbsAnstieg:
        Detect(
            v, a, z, columns, st, count, [w](double p, double c) { return c - p > w; },
            [W](Pair p, Pair c) { return Greater(Minus(c, p), W); });
        break;
    case kritRelAnstieg:
        Detect(
            v, a, z, columns, st, count, [w](double p, double c) { return c > w * p; },
            [W](Pair p, Pair c) { return Greater(c, Times(W, p)); });
        break;
    case kritSteigung:
        if (std::abs(interval) > MinSlopeInterval) {
            const double d = SlopeDivisor(interval);
            const Pair D = Same(d);
            Detect(
                v, a, z, columns, st, count, [w, d](double p, double c) { return (c - p) / d > w; },
                [W, D](Pair p, Pair c) { return Greater(Over(Minus(c, p), D), W); });
        } else {
            Detect(v, a, z, columns, st, count, never, neverPair);
        }
        break;
    case kritSchwelle:
        Detect(
            v, a, z, columns, st, count, [w](double p, double c) { return (p < w) & (c > w); },
            [W](Pair p, Pair c) { return Both(Greater(W, p), Greater(c, W)); });
        break;
    default:
        Detect(v, a, z, columns, st, count, never, neverPair);
        break;
    }
    if (interval > 1e-10) st.FlankenProH = double(count) / ((double(z) - a) * interval * 24);
}

} // namespace dz
