#include "analysis/Stats.h"

#include "analysis/Edges.h"
#include "base/Conversions.h"
#include "base/HelperThreads.h"
#include "base/Simd.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace dz {

namespace {

// Below this many samples in all a computation stays on the calling thread.
constexpr int64_t kSamplesForThreads = 200000;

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

struct MinMax {
    double Min, Max;
};

// The smallest and largest of v[a..z] exactly as FirstPass finds them: a NaN is never taken unless
// it comes first (then it stays), and of two equal samples, +0 and -0, the first one stays.
MinMax SampleMinMax(const float* v, int32_t a, int32_t z) {
#if DIRIDEZ_SSE2
    // MINPS and MAXPS keep their second operand unless the first is smaller (larger): the same
    // comparison, in four lanes. Only which zero wins depends on the order.
    __m128 lo = _mm_set1_ps(v[a]);
    __m128 hi = lo;
    int32_t i = a;
    for (; i + 3 <= z; i += 4) {
        const __m128 x = _mm_loadu_ps(v + i);
        lo = _mm_min_ps(x, lo);
        hi = _mm_max_ps(x, hi);
    }
    alignas(16) float los[4], his[4];
    _mm_store_ps(los, lo);
    _mm_store_ps(his, hi);
    float mn = los[0], mx = his[0];
    for (int k = 1; k < 4; ++k) {
        mn = los[k] < mn ? los[k] : mn;
        mx = his[k] > mx ? his[k] : mx;
    }
    for (; i <= z; ++i) {
        mn = v[i] < mn ? v[i] : mn;
        mx = v[i] > mx ? v[i] : mx;
    }
    if (mn != 0 && mx != 0) return {mn, mx};
#endif
    const SumMinMax m = FirstPass(v, a, z);
    return {m.mn, m.mx};
}

// The histogram bin of a sample, Round((x - Min) / Range * Bins) with halves to even, in 0..Bins-1.
// Multiplied by Bins / Range instead of divided by Range, the value comes within 2e-13 of the
// divided one (four roundings of a value below 400), so both round to the same bin - unless the
// value lies within 1e-9 of a half, where the division decides, as in the formula above.
struct Binning {
    double mn, range, b, scale;
    int32_t top;

    int32_t operator()(double x) const {
        const double t = x - mn;
        const double y = t * scale;
        double k = RoundHalfEvenSmall(y);
        if (std::fabs(std::fabs(y - k) - 0.5) < 1e-9) k = RoundHalfEvenSmall(t / range * b);
        const auto bin = static_cast<int32_t>(k);
        // (x - Min) / (Max - Min) * B lies in 0..B for every sample of the range.
        return bin < 0 ? 0 : (bin > top ? top : bin);
    }
};

// Pass 2: the sum of squared deviations, and the histogram. Consecutive samples mostly fall into
// the same bin; counting into four interleaved tables keeps the increments independent.
double SecondPass(const float* v, int32_t a, int32_t z, double mean, const Binning& binOf, int32_t bins,
                  int32_t* histo) {
    int32_t part[4][MaxHistoBins] = {};
    double squares = 0;
    int32_t i = a;
#if DIRIDEZ_SSE2
    // The bins of two samples at a time, in the lanes of one register: the same operations as
    // Binning's, and a bin that comes out integral and within 0..Bins-1 clamps alike before and
    // after the conversion. A pair with a value near a half goes the exact way. The squares stay
    // one after the other, in sample order.
    const __m128d low = _mm_set1_pd(binOf.mn), scale = _mm_set1_pd(binOf.scale);
    const __m128d shift = _mm_set1_pd(kRoundShift), half = _mm_set1_pd(0.5), nearHalf = _mm_set1_pd(1e-9);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128d zero = _mm_setzero_pd(), top = _mm_set1_pd(binOf.top);
    for (; i < z; i += 2) {
        const double x0 = v[i], x1 = v[i + 1];
        const double d0 = x0 - mean;
        squares += d0 * d0;
        const double d1 = x1 - mean;
        squares += d1 * d1;
        const __m128d x = _mm_set_pd(x1, x0);
        const __m128d y = _mm_mul_pd(_mm_sub_pd(x, low), scale);
        const __m128d k = _mm_sub_pd(_mm_add_pd(y, shift), shift);
        const __m128d off = _mm_and_pd(_mm_sub_pd(_mm_and_pd(_mm_sub_pd(y, k), magnitude), half), magnitude);
        if (_mm_movemask_pd(_mm_cmplt_pd(off, nearHalf)) != 0) [[unlikely]] {
            ++part[i & 3][binOf(x0)];
            ++part[(i + 1) & 3][binOf(x1)];
            continue;
        }
        const __m128i bin = _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(k, zero), top));
        ++part[i & 3][_mm_cvtsi128_si32(bin)];
        ++part[(i + 1) & 3][_mm_cvtsi128_si32(_mm_shuffle_epi32(bin, 1))];
    }
#endif
    for (; i <= z; ++i) {
        const double x = v[i];
        const double d = x - mean;
        squares += d * d;
        ++part[i & 3][binOf(x)];
    }
    for (int32_t k = 0; k < bins; ++k) histo[k] = part[0][k] + part[1][k] + part[2][k] + part[3][k];
    return squares;
}

// Whether the channel's statistics range lies within its samples and holds two or more.
bool RangeValid(const TChannel& k) {
    const TChannelStatParams& P = k.StatParams;
    return P.ToIndex > P.FromIndex && P.FromIndex >= 0 && P.ToIndex < k.SampleCount();
}

// One channel's computation in steps, so that channels - and for one channel its two passes and
// its edge detection - can run on different threads.
class ChannelComputation {
public:
    // With `separateEdges` the edges are left to Edges(): at once when they need nothing of the
    // passes (EdgesFromTheStart), otherwise after complete passes (EdgesAfterPasses).
    ChannelComputation(TChannel& k, bool separateEdges) : k_(k) {
        valid_ = RangeValid(k);
        separateEdges_ = separateEdges && valid_;
        edgesFromTheStart_ = separateEdges_ && k.StatParams.KritWert >= 0;
    }
    bool EdgesFromTheStart() const { return edgesFromTheStart_; }
    bool EdgesAfterPasses() const { return separateEdges_ && !edgesFromTheStart_ && complete_; }

    // The two passes, and the edges unless they run separately.
    void Passes() { complete_ = valid_ && Compute(); }
    void Edges() {
        TChannelStats& st = k_.Stats;
        DetectEdges(k_.Values.data(), k_.StatParams, k_.SampleInterval, st);
    }
    // After Passes (and Edges): whether the statistics are complete.
    bool Finish() {
        TChannelStats& st = k_.Stats;
        if (valid_ && !complete_) {
            // Nothing of an earlier range may stay on show (nor its edge marks on the graph): a flat
            // range has no edges.
            st.EdgeMarks.clear();
            st.EdgesPerHour = 0;
            st.PeakMean = -1.0;
        }
        if (complete_) st.Computed = k_.StatParams;
        return complete_;
    }

private:
    bool Compute() {
        TChannelStatParams& P = k_.StatParams;
        TChannelStats& st = k_.Stats;
        const int32_t a = P.FromIndex;
        const int32_t z = P.ToIndex;
        const float* v = k_.Values.data();
        const double n = double(z) - a + 1;

        const SumMinMax first = FirstPass(v, a, z);
        const double sum = first.sum;
        const double mn = first.mn;
        const double mx = first.mx;
        st.Min = mn;
        st.Max = mx;
        st.Mean = sum / n;

        const double range = mx - mn;
        // One bin per unit of range; clamped in floating point, so any range (also an infinite one
        // from an overflowed derived channel) gives a valid count.
        const int32_t bins = std::clamp(RoundClamped(range), MinHistoBins, MaxHistoBins);
        st.Histo.assign(static_cast<size_t>(bins), 0);

        // A flat range has no histogram. Non-finite samples (a log can hold 1e999) count as flat:
        // a finite sum means every sample is finite.
        if (!std::isfinite(range) || !std::isfinite(sum) || !(mx > mn + 0.01)) {
            // No spread, and the percentile is the minimum (Finish clears the edges).
            st.StdDev = 0;
            st.P95 = mn;
            st.BinWidth = 0;
            return false;
        }

        const double b = bins;
        int32_t* histo = st.Histo.data();
        const Binning binOf{mn, range, b, b / range, bins - 1};
        const double squares = SecondPass(v, a, z, st.Mean, binOf, bins, histo);
        st.StdDev = std::sqrt(squares / n);
        st.BinWidth = range * (1.0 / b);

        // 95th percentile: the lower boundary of the first bin whose running total reaches the rank
        // (or the middle of the bin before it when that one is empty).
        const double target = 0.95 * (n - 1);
        const double rank = double(Round(target));
        // When the first bin already reaches the rank, the boundary below it.
        st.P95 = mn;
        double running = 0;
        for (int32_t i = 0; i < bins; ++i) {
            const double h = histo[i];
            running += h;
            if (!(running < rank)) break;
            double f = h > 0 ? (target - (running - h)) / h : 0.5;
            f = std::clamp(f, 0.0, 1.0);
            st.P95 = mn + (i + f) / b * range;
        }

        // First complete computation of a channel: the default edge criterion.
        if (P.KritWert < 0) {
            P.KritWert = st.Mean + st.StdDev;
            P.KritArt = kritThreshold;
        }
        if (!separateEdges_) Edges();
        return true;
    }

    TChannel& k_;
    bool valid_ = false;
    bool separateEdges_ = false;
    bool edgesFromTheStart_ = false;
    bool complete_ = false;
};

} // namespace

void TChannel::UpdateStats() {
    if (!(StatParams == Stats.Computed)) CalcStats();
}

void TChannel::CalcStats() {
    StatsOK = false;
    try {
        ChannelComputation c(*this, false);
        c.Passes();
        StatsOK = c.Finish();
    } catch (const std::exception& e) {
        StatsOK = false;
        throw std::runtime_error(std::string(e.what()) + "\r\n" + DisplayName());
    }
}

namespace {

// makestats' parameters for the view, set on the channels it covers; the channels among them whose
// statistics are for other parameters. None for an empty or single-sample view.
std::vector<TChannel*> DueForView(TRecording& rec, bool all, int width) {
    std::vector<TChannel*> due;
    const int32_t first = rec.ViewStart;
    const int32_t last = rec.ViewEnd;
    if (first >= last || first < 0 || last >= rec.SampleCount()) return due;
    if (last - first < width) width = last - first;
    if (width < 0) width = 0;
    const double interval =
        (rec.Times[static_cast<size_t>(last)] - rec.Times[static_cast<size_t>(first)]) / (last - first);
    for (int32_t i = 0; i < rec.ChannelCount(); ++i) {
        bool shown = i < MaxChannels && rec.ChannelShown[static_cast<size_t>(i)];
        if (!all && !shown) continue;
        TChannel& k = *rec.Channels[static_cast<size_t>(i)];
        k.SampleInterval = interval;
        k.StatParams.Columns = width;
        k.StatParams.FromIndex = first;
        k.StatParams.ToIndex = last;
        if (!(k.StatParams == k.Stats.Computed)) due.push_back(&k);
    }
    return due;
}

} // namespace

int64_t UpdateViewExtremes(TRecording& rec, bool all, int width, int64_t fromSamples) {
    std::vector<TChannel*> due = DueForView(rec, all, width);
    std::erase_if(due, [](const TChannel* k) { return !RangeValid(*k); });
    int64_t samples = 0;
    for (const TChannel* k : due) samples += int64_t{k->StatParams.ToIndex} - k->StatParams.FromIndex + 1;
    if (samples < fromSamples) return samples;
    for (TChannel* k : due) {
        const MinMax m = SampleMinMax(k->Values.data(), k->StatParams.FromIndex, k->StatParams.ToIndex);
        k->Stats.Min = m.Min;
        k->Stats.Max = m.Max;
    }
    return samples;
}

void makestats(TRecording& rec, bool all, int width) {
    const std::vector<TChannel*> due = DueForView(rec, all, width);
    const int32_t first = rec.ViewStart;
    const int32_t last = rec.ViewEnd;
    if (due.empty()) return;
    if (static_cast<int64_t>(due.size()) * (int64_t{last} - first) < kSamplesForThreads ||
        ProcessorCount() < 2) {
        for (TChannel* k : due) k->CalcStats();
        return;
    }

    // On every core: the channels' passes first, their edges as soon as they can run - beside the
    // passes where the edge criterion is given, after them where the passes find it.
    std::vector<ChannelComputation> computations;
    computations.reserve(due.size());
    struct Task {
        size_t channel;
        bool edges;
    };
    std::deque<Task> ready;
    for (size_t c = 0; c < due.size(); ++c) {
        due[c]->StatsOK = false;
        computations.emplace_back(*due[c], true);
        ready.push_back({c, false});
    }
    for (size_t c = 0; c < due.size(); ++c)
        if (computations[c].EdgesFromTheStart()) ready.push_back({c, true});
    std::vector<std::exception_ptr> errors(due.size());
    std::mutex mutex;
    std::condition_variable changed;
    size_t unfinished = ready.size(); // tasks ready or running
    const int threads = ProcessorCount();
    ForEachOnThreads(static_cast<size_t>(threads), threads, [&](size_t) {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return !ready.empty() || unfinished == 0; });
            if (ready.empty()) return;
            const Task task = ready.front();
            ready.pop_front();
            lock.unlock();
            ChannelComputation& computation = computations[task.channel];
            std::exception_ptr error;
            try {
                if (task.edges)
                    computation.Edges();
                else
                    computation.Passes();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error && !errors[task.channel]) errors[task.channel] = error;
            if (!task.edges && !error && computation.EdgesAfterPasses()) {
                ready.push_back({task.channel, true});
                ++unfinished;
            }
            --unfinished;
            changed.notify_all();
        }
    });
    for (size_t c = 0; c < due.size(); ++c) {
        TChannel& k = *due[c];
        if (errors[c]) {
            try {
                std::rethrow_exception(errors[c]);
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string(e.what()) + "\r\n" + k.DisplayName());
            }
        }
        k.StatsOK = computations[c].Finish();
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

} // namespace dz
