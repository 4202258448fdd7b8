// MPM pictures: one 350 x 350 rendering per layout (target: under 10 ms), the cached repaint,
// and reading a file.
#include "mpm/MPMFile.h"
#include "mpm/MultiPointPaint.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

dz::TMPDataSet MakeSet(int points) {
    dz::TMPDataSet ds;
    // Ten fixed values across several orders of magnitude, one of them zero.
    const double values[10] = {12, 85, 430, 23, 160, 2900, 7, 55, 610, 0};
    for (int k = 0; k < 10; ++k) ds.SetValue(k, values[k]);
    ds.PointCount = points;
    ds.UnitCode = 'B';
    // Thresholds are set for the same unit code as the set.
    dz::SetThresholdsOfUnit(ds, 'B');
    return ds;
}

void BM_RenderPicture(benchmark::State& state) {
    // The point count comes from the argument: 4, 6 or 9.
    dz::TMPDataSet ds = MakeSet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        dz::RenderMPPicture(ds, 350, 350, '.');
        benchmark::DoNotOptimize(ds.Cache.Pixels.data());
    }
}
BENCHMARK(BM_RenderPicture)->Arg(4)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_DrawCached(benchmark::State& state) {
    dz::TMPDataSet ds = MakeSet(9);
    QImage canvas(400, 400, QImage::Format_RGB32);
    QPainter p(&canvas);
    // The first Draw fills the cache, so the loop times only the cached repaint with the same
    // painter.
    dz::Draw(ds, p, QRect(10, 10, 350, 350), '.');
    for (auto _ : state) dz::Draw(ds, p, QRect(10, 10, 350, 350), '.');
}
BENCHMARK(BM_DrawCached)->Unit(benchmark::kMicrosecond);

void BM_ReadMPM(benchmark::State& state) {
    std::string text = "BBEEUUbbPP;x;";
    for (int i = 0; i < 10; ++i) text += "Quantity" + std::to_string(i) + ";";
    text += "\r\n";
    for (int r = 0; r < 9; ++r) {
        text += "0;0";
        // Row r holds r*10+i with ",5", e.g. row 2 gives 20,5 to 29,5, after the two leading zero
        // fields.
        for (int i = 0; i < 10; ++i) text += ";" + std::to_string(r * 10 + i) + ",5";
        text += "\r\n";
    }
    for (auto _ : state) {
        dz::TMPDataSets sets;
        // The text is built once, so each iteration times only ReadMPM on fresh sets.
        dz::ReadMPM(text, "room.9PM", sets);
        benchmark::DoNotOptimize(sets.data());
    }
}
BENCHMARK(BM_ReadMPM)->Unit(benchmark::kMicrosecond);

} // namespace
