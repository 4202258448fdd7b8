// Loading and saving large device logs.
#include "BenchSupport.h"
#include "recording/LogReader.h"
#include "recording/LogWriter.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <malloc.h>

namespace {

size_t HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd; // small blocks and mapped ones
}

size_t ArrayBytes(const dz::TRecording& rec) {
    size_t bytes = rec.Times.size() * sizeof(dz::TDateTime);
    for (const auto& c : rec.Channels) bytes += c->Values.size() * sizeof(float) + c->Invalid.size();
    return bytes;
}

// 1,000,000 rows, 3 channels, a comment every 1000 rows (about 44 MB).
void BM_LoadLog(benchmark::State& state) {
    dz::bench::SyntheticLogOptions options;
    const std::string path = dz::bench::SyntheticLogFile(options);
    const auto fileBytes = static_cast<int64_t>(std::filesystem::file_size(path));
    double keptRatio = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto rec = std::make_unique<dz::TRecording>();
        dz::LoadLog(*rec, path);
        const size_t kept = HeapInUse() - before;
        keptRatio = static_cast<double>(kept) / static_cast<double>(ArrayBytes(*rec));
        if (rec->SampleCount() != options.rows) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(rec.get());
        state.PauseTiming();
        rec.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["rows"] = static_cast<double>(options.rows);
    // Heap kept by the loaded recording divided by the bytes of Times, Values and Invalid.
    state.counters["kept_memory_ratio"] = keptRatio;
}
BENCHMARK(BM_LoadLog)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same bytes from memory, line after line on one thread (threads 1) and block by block on
// every core (threads 0): the parsing without the file reading. CPU time counts all threads.
void BM_LoadLogFromMemory(benchmark::State& state) {
    dz::bench::SyntheticLogOptions options;
    const std::string text = dz::bench::MakeSyntheticLog(options);
    dz::LoadOptions load;
    load.Threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto rec = std::make_unique<dz::TRecording>();
        dz::LoadLogFromBuffer(*rec, "/memory/log.txt", text, load);
        if (rec->SampleCount() != options.rows) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(rec.get());
        state.PauseTiming();
        rec.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadLogFromMemory)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A log of five rows, as the batch tool's `info` reads it: what a load costs besides its rows.
void BM_LoadSmallLog(benchmark::State& state) {
    dz::bench::SyntheticLogOptions options;
    options.rows = 5;
    const std::string path = dz::bench::SyntheticLogFile(options);
    for (auto _ : state) {
        dz::TRecording rec;
        dz::LoadLog(rec, path);
        if (rec.SampleCount() != options.rows) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(rec.Times.data());
    }
}
BENCHMARK(BM_LoadSmallLog)->Unit(benchmark::kMicrosecond);

void BM_SaveLog(benchmark::State& state) {
    dz::bench::SyntheticLogOptions options;
    const std::string path = dz::bench::SyntheticLogFile(options);
    dz::TRecording rec;
    dz::LoadLog(rec, path);
    const std::string out = (std::filesystem::temp_directory_path() / "diridez-bench-save.txt").string();
    for (auto _ : state) dz::SaveLog(rec, out);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(out)));
    std::filesystem::remove(out);
}
BENCHMARK(BM_SaveLog)->Unit(benchmark::kMillisecond);

} // namespace
