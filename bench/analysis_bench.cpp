// Statistics of the visible range: the full recomputation when the view changed, and the check
// when nothing changed (which runs on every repaint).
#include "analysis/Stats.h"
#include "recording/Recording.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr int kSamples = 1000000;
constexpr int kChannels = 3;

// Field-like values: a slow wave, noise and switching events every few thousand samples.
std::unique_ptr<dz::TRecording> MakeRecording() {
    auto rec = std::make_unique<dz::TRecording>();
    rec->InitDefaultColors(1);
    rec->Times.resize(kSamples);
    for (int i = 0; i < kSamples; ++i) rec->Times[static_cast<size_t>(i)] = 41000.0 + i * 0.1 / 86400;
    uint32_t rng = 12345;
    for (int c = 0; c < kChannels; ++c) {
        auto k = std::make_unique<dz::TChannel>("Kanal " + std::to_string(c + 1), c == 0 ? 'E' : 'B');
        k->SetSampleCount(kSamples);
        for (int i = 0; i < kSamples; ++i) {
            rng = rng * 1664525u + 1013904223u;
            double noise = double(rng >> 8) / double(1u << 24);
            double on = (i / 3000) % 7 == 3 ? 150.0 : 0.0;
            k->Values[static_cast<size_t>(i)] =
                float(40 + 30 * std::sin(i * 1e-4) + 10 * noise + on * (c + 1));
        }
        rec->Channels.push_back(std::move(k));
    }
    rec->ViewStart = 0;
    rec->ViewEnd = kSamples - 1;
    return rec;
}

dz::TRecording& Shared() {
    static std::unique_ptr<dz::TRecording> rec = MakeRecording();
    return *rec;
}

// Every iteration moves the view by one sample, so all three channels are recomputed (two passes
// over the range plus the edge pass).
void BM_MakestatsViewChanged(benchmark::State& state) {
    dz::TRecording& rec = Shared();
    int shift = 0;
    for (auto _ : state) {
        shift ^= 1;
        rec.ViewStart = shift;
        rec.ViewEnd = kSamples - 1 - (1 - shift);
        dz::makestats(rec, true, 1000);
        benchmark::DoNotOptimize(rec.Channels[0]->Stats.P95);
    }
    if (!rec.Channels[0]->StatsOK) state.SkipWithError("statistics incomplete");
    state.counters["samples/s"] =
        benchmark::Counter(double(kChannels) * (kSamples - 1), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MakestatsViewChanged)->Unit(benchmark::kMillisecond);

// The repaint's call with the same view and width: a parameter comparison per channel.
void BM_MakestatsUnchanged(benchmark::State& state) {
    dz::TRecording& rec = Shared();
    rec.ViewStart = 0;
    rec.ViewEnd = kSamples - 1;
    dz::makestats(rec, true, 1000);
    for (auto _ : state) {
        dz::makestats(rec, true, 1000);
        benchmark::ClobberMemory();
    }
    state.counters["per channel"] = benchmark::Counter(
        double(kChannels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MakestatsUnchanged)->Unit(benchmark::kNanosecond);

} // namespace
