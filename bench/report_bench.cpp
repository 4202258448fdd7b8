// The measurement report of a night's recording: 1,000,000 rows, three channels shown, a comment
// every 1000 rows (1000 comments in the report's tables).
#include "BenchSupport.h"
#include "analysis/Stats.h"
#include "recording/LogReader.h"
#include "viewer/ReportPaint.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_ReportPdf1M(benchmark::State& state) {
    // Default options: 1,000,000 rows, 3 channels, a comment every 1000 rows.
    const std::string path = dz::bench::SyntheticLogFile({});
    dz::TRecording rec;
    rec.InitDefaultColors(0);
    if (dz::LoadLog(rec, path) != dz::LoadOutcome::Loaded) {
        state.SkipWithError("log not loaded");
        return;
    }
    rec.ApplyChannelTree(rec.BuildChannelTree());
    // Every channel is shown, so each one gets a graph and statistics in the report.
    for (int32_t i = 0; i < rec.ChannelCount(); ++i) rec.ChannelShown[static_cast<size_t>(i)] = true;
    dz::makestats(rec, false, dz::ReportGraphWidth);
    // Statistics are finished before the loop, so the iterations time only the PDF.
    dz::CompleteShownStats(rec);
    dz::ReportOptions options;
    options.Picture.Font = QGuiApplication::font();
    int pages = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = dz::ReportPdf(rec, options, &pages);
        bytes = static_cast<size_t>(pdf.size());
        benchmark::DoNotOptimize(pdf.constData());
    }
    // Pages and bytes come from the last of the three fixed iterations.
    state.counters["pages"] = pages;
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
    state.counters["comments"] = static_cast<double>(rec.Comments.size());
}
BENCHMARK(BM_ReportPdf1M)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
