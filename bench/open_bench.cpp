// Opening a log as the viewer does - LoadLog, the statistics of every channel at the graph's
// width, the channel tree and the first paint of a 1432×776 graph - and, on a long log, one zoom
// step with its repaint (the statistics of the shown channels over the new view, then the paint).
#include "BenchSupport.h"
#include "analysis/Stats.h"
#include "recording/LogReader.h"
#include "viewer/GraphPaint.h"
#include "viewer/ViewRange.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kGraphWidth = 1432;
constexpr int kGraphHeight = 776;

// Resident memory of the process in bytes.
size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

size_t ArrayBytes(const dz::TRecording& rec) {
    size_t bytes = rec.Times.size() * sizeof(dz::TDateTime);
    for (const auto& c : rec.Channels) bytes += c->Values.size() * sizeof(float) + c->Invalid.size();
    return bytes;
}

dz::GraphResult Repaint(dz::TRecording& rec, QImage& image, bool all) {
    dz::makestats(rec, all, kGraphWidth);
    QPainter p(&image);
    dz::GraphState s;
    s.Rec = &rec;
    s.Screen = true;
    return dz::PaintGraph(p, image.rect(), s);
}

// What the viewer does from the open command to the first picture.
std::unique_ptr<dz::TRecording> Open(const std::string& path, QImage& image) {
    auto rec = std::make_unique<dz::TRecording>();
    rec->InitDefaultColors(0);
    dz::LoadLog(*rec, path);
    dz::makestats(*rec, true, kGraphWidth);
    rec->ApplyChannelTree(rec->BuildChannelTree());
    Repaint(*rec, image, false);
    return rec;
}

void BM_OpenLog(benchmark::State& state) {
    dz::bench::SyntheticLogOptions options;
    options.rows = state.range(0);
    const std::string path = dz::bench::SyntheticLogFile(options);
    QImage image(kGraphWidth, kGraphHeight, QImage::Format_RGB32);
    double residentRatio = 0;
    for (auto _ : state) {
        const size_t before = ResidentBytes();
        auto rec = Open(path, image);
        if (rec->SampleCount() != options.rows) state.SkipWithError("rows missing");
        // Memory the open keeps, over the bytes of the arrays it must keep.
        residentRatio = static_cast<double>(ResidentBytes() - before) / static_cast<double>(ArrayBytes(*rec));
        state.PauseTiming();
        rec.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(options.rows);
    state.counters["resident_ratio"] = residentRatio;
}
BENCHMARK(BM_OpenLog)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One keyboard zoom step after the open, and one back, as the viewer does it: the view arithmetic,
// the smallest and largest samples of the shown channels over the new view, and the repaint. The
// rest of the statistics, which the viewer computes once the picture is on the screen, is timed
// apart ("stats_after_ms").
void BM_OpenLogZoomStep(benchmark::State& state) {
    dz::bench::SyntheticLogOptions options;
    options.rows = state.range(0);
    QImage image(kGraphWidth, kGraphHeight, QImage::Format_RGB32);
    auto rec = Open(dz::bench::SyntheticLogFile(options), image);
    bool in = true;
    double statsSeconds = 0;
    for (auto _ : state) {
        dz::ViewRange v{rec->ViewStart, rec->ViewEnd};
        if (!dz::RelZoom(v, rec->SampleCount(), in ? dz::ZoomInFactor : dz::ZoomOutFactor)) state.SkipWithError("no zoom");
        in = !in;
        rec->ViewStart = v.Start;
        rec->ViewEnd = v.End;
        if (dz::UpdateViewExtremes(*rec, false, kGraphWidth, dz::StatsAfterPictureSamples) <
            dz::StatsAfterPictureSamples)
            dz::makestats(*rec, false, kGraphWidth);
        {
            QPainter p(&image);
            dz::GraphState s;
            s.Rec = rec.get();
            s.Screen = true;
            benchmark::DoNotOptimize(dz::PaintGraph(p, image.rect(), s));
        }
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        dz::makestats(*rec, false, kGraphWidth);
        statsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["stats_after_ms"] =
        benchmark::Counter(statsSeconds * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OpenLogZoomStep)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
