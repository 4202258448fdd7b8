// The number and date texts on the hot path of writing a log: one value text per channel and
// one time stamp per row.
#include "base/Conversions.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

std::vector<double> Values() {
    std::vector<double> v;
    // (i*7919 % 100000)/37 lies between 0 and about 2702.7; the float cast gives each value float
    // rounding, e.g. i = 1 gives about 214.03.
    for (int i = 0; i < 4096; ++i) v.push_back(static_cast<float>((i * 7919 % 100000) / 37.0));
    return v;
}

void BM_FormatFloat3(benchmark::State& state) {
    const std::vector<double> v = Values();
    size_t i = 0;
    // i++ & 4095 cycles through the 4096 values without a division.
    for (auto _ : state) benchmark::DoNotOptimize(dz::FormatFloat("0.000", v[i++ & 4095], ','));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFloat3);

void BM_FormatFixed(benchmark::State& state) {
    const std::vector<double> v = Values();
    size_t i = 0;
    // Two decimals with a comma separator, over the same values as the three-decimal format.
    for (auto _ : state) benchmark::DoNotOptimize(dz::FormatFixed(v[i++ & 4095], 2, ','));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFixed);

void BM_StrExp22(benchmark::State& state) {
    const std::vector<double> v = Values();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(dz::StrExp22(v[i++ & 4095]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrExp22);

void BM_FormatDateTimeStamp(benchmark::State& state) {
    const dz::FormatSettings fs = dz::FormatSettings::German();
    double t = 40969.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dz::FormatDateTime("dd.mm.yyyy hh:nn:ss,zzz", t, fs));
        // 1/864000 of a day is 0.1 s, so each time stamp differs from the last.
        t += 1.0 / 864000;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDateTimeStamp);

void BM_TryStrToFloat(benchmark::State& state) {
    double v;
    // The same text each time: a leading blank and a comma decimal separator.
    for (auto _ : state) benchmark::DoNotOptimize(dz::TryStrToFloat(" 123,456", v, ','));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TryStrToFloat);

} // namespace
