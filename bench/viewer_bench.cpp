// Drawing the graph of a long recording in full view: one min/max pair per pixel column keeps the
// cost at one pass over the samples, whatever the width.
#include "base/DateTime.h"
#include "recording/Recording.h"
#include "viewer/GraphPaint.h"
#include "viewer/ViewRange.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

std::unique_ptr<dz::TRecording> MakeLongRecording(int32_t rows, int channels, bool withComments) {
    auto rec = std::make_unique<dz::TRecording>();
    rec->InitDefaultColors(1);
    rec->Times.resize(static_cast<size_t>(rows));
    for (int32_t i = 0; i < rows; ++i)
        rec->Times[static_cast<size_t>(i)] = 40969.0 + 8.0 / 24 + i * 0.1 * dz::OneSecond;
    uint32_t rng = 12345;
    for (int c = 0; c < channels; ++c) {
        auto k = std::make_unique<dz::TChannel>("Kanal " + std::to_string(c + 1), "EBU"[c % 3]);
        k->SetSampleCount(rows);
        for (int32_t i = 0; i < rows; ++i) {
            rng = rng * 1664525u + 1013904223u;
            k->Values[static_cast<size_t>(i)] = static_cast<float>(
                (c + 1) * 10.0 * (1.2 + std::sin(i / (500.0 + 100 * c))) + (rng >> 8) / 16777216.0);
        }
        k->Color = rec->DefaultColors[static_cast<size_t>(c)];
        k->Stats.Max = (c + 1) * 23.0;
        rec->Channels.push_back(std::move(k));
        rec->ChannelShown[static_cast<size_t>(c)] = true;
    }
    rec->ViewStart = 0;
    rec->ViewEnd = rows - 1;
    rec->SelectedChannel = 0;
    // A comment every 1000 rows, as the devices write them at marked points.
    if (withComments)
        for (int32_t i = 999; i < rows; i += 1000) rec->Comments.push_back({"CMesspunkt", dz::TRect{}, i});
    return rec;
}

void BM_PaintGraphFullView(benchmark::State& state) {
    const int32_t rows = static_cast<int32_t>(state.range(0));
    auto rec = MakeLongRecording(rows, 3, state.range(1) != 0);
    QImage img(1432, 776, QImage::Format_RGB32);
    dz::GraphState s;
    s.Rec = rec.get();
    s.Screen = true;
    for (auto _ : state) {
        QPainter p(&img);
        dz::PaintGraph(p, img.rect(), s);
    }
    state.SetItemsProcessed(state.iterations() * rows * 3);
}
BENCHMARK(BM_PaintGraphFullView)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);

// One keyboard zoom step on the same recording: the view arithmetic and one repaint.
void BM_ZoomStepAndRepaint(benchmark::State& state) {
    auto rec = MakeLongRecording(1000000, 3, false);
    QImage img(1432, 776, QImage::Format_RGB32);
    dz::GraphState s;
    s.Rec = rec.get();
    s.Screen = true;
    bool in = true;
    for (auto _ : state) {
        dz::ViewRange v{rec->ViewStart, rec->ViewEnd};
        if (!dz::RelZoom(v, rec->SampleCount(), in ? dz::ZoomInFactor : dz::ZoomOutFactor)) in = !in;
        rec->ViewStart = v.Start;
        rec->ViewEnd = v.End;
        QPainter p(&img);
        dz::PaintGraph(p, img.rect(), s);
    }
}
BENCHMARK(BM_ZoomStepAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace
