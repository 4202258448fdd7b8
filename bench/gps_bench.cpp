// The KML export at its largest: 3 channels x 1,000,000 samples every 0.1 s against a
// 20,000-point track, with the 0.1 s step (every sample becomes a line point).
#include "gps/GpsTrack.h"
#include "gps/KmlDocument.h"
#include "gps/KmlExportForm.h"
#include "gps/KmlNumbers.h"
#include "recording/Recording.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace dz {
namespace {

constexpr TDateTime Start = 45000.25;
constexpr int TrackPoints = 20000;
constexpr double TrackStepSeconds = 5;

// Adds 20,000 points 5 s apart (99,995 s in all), with the first two arguments swinging by at most
// 0.01 and 0.015.
void FillTrack(TGpsTrack& pos) {
    for (int i = 0; i < TrackPoints; ++i) {
        double s = i * TrackStepSeconds;
        pos.AddTrackPoint(47.3 + 0.01 * std::sin(s / 900), 8.5 + 0.015 * std::cos(s / 700),
                          Start + s / SecsPerDay);
    }
}

// Built once on the first call and shared by both KML benchmarks, so only the first run pays for
// it.
const TRecording& BigRecording() {
    static std::unique_ptr<TRecording> rec = [] {
        auto r = std::make_unique<TRecording>();
        r->FileName = "/tmp/bench.txt";
        const int n = 1000000;
        r->Times.resize(n);
        for (int k = 0; k < n; ++k)
            r->Times[static_cast<size_t>(k)] = Start + 30 / SecsPerDay + k * 0.1 / SecsPerDay;
        for (int c = 0; c < 3; ++c) {
            auto ch = std::make_unique<TChannel>("K" + std::to_string(c), 'E');
            ch->SetSampleCount(n);
            for (int k = 0; k < n; ++k)
                ch->Values[static_cast<size_t>(k)] =
                    static_cast<float>(10 + c + 5 * std::sin(k * 0.001 * (c + 1)));
            // Puts 0xFF into a different byte for each channel: 0x0000FF, 0x00FF00, 0xFF0000.
            ch->Color = 0x0000FFu << (8 * c);
            r->Channels.push_back(std::move(ch));
        }
        return r;
    }();
    return *rec;
}

KmlExportOptions BenchOptions() {
    KmlExportOptions o;
    o.TimeStep = TimeStepOfIndex(2);
    o.ValueChoice = 1;
    return o;
}

// Building the document and writing the file.
void BM_KmlExport3x1M(benchmark::State& state) {
    const TRecording& rec = BigRecording();
    const std::string out = (std::filesystem::temp_directory_path() / "diridez_bench_export.kml").string();
    // The track is rebuilt in every iteration, so filling it is timed along with the export.
    for (auto _ : state) {
        TGpsTrack pos("bench.txt");
        FillTrack(pos);
        AddRecordingToKml(pos, rec, BenchOptions());
        pos.SaveToFile(out);
    }
    // The output file is removed once timing ends.
    std::remove(out.c_str());
    // Three channels of 1,000,000 samples give 3,000,000 items per iteration.
    state.SetItemsProcessed(state.iterations() * 3000000);
}
BENCHMARK(BM_KmlExport3x1M)->Unit(benchmark::kMillisecond)->MinTime(3);

// Adding the lines only: their points are counted here and made while the file is written.
void BM_KmlBuild3x1M(benchmark::State& state) {
    const TRecording& rec = BigRecording();
    for (auto _ : state) {
        TGpsTrack pos("bench.txt");
        FillTrack(pos);
        AddRecordingToKml(pos, rec, BenchOptions());
        // Keeps the built document alive, so the build is not optimised away without a file being
        // written.
        benchmark::DoNotOptimize(pos.Document.get());
    }
    state.SetItemsProcessed(state.iterations() * 3000000);
}
BENCHMARK(BM_KmlBuild3x1M)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_GetPositionForward(benchmark::State& state) {
    TGpsTrack pos("x");
    FillTrack(pos);
    double t = Start, lat, lon;
    // One pass takes 1,000,000 calls of 0.1 s each before t wraps back to Start.
    const double step = 0.1 / SecsPerDay, end = Start + TrackPoints * TrackStepSeconds / SecsPerDay;
    for (auto _ : state) {
        pos.GetPosition(t, lat, lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
        t += step;
        if (t > end) t = Start;
    }
}
BENCHMARK(BM_GetPositionForward);

void BM_GetPositionRandom(benchmark::State& state) {
    TGpsTrack pos("x");
    FillTrack(pos);
    const double span = TrackPoints * TrackStepSeconds / SecsPerDay;
    uint64_t x = 88172645463325252ull;
    double lat, lon;
    for (auto _ : state) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // xorshift64; the top 53 bits times 2^-53 give a fraction in [0, 1), scaled to the track's
        // span.
        pos.GetPosition(Start + span * static_cast<double>(x >> 11) * 0x1.0p-53, lat, lon);
        benchmark::DoNotOptimize(lat);
    }
}
BENCHMARK(BM_GetPositionRandom);

void BM_FormatKmlNumber(benchmark::State& state) {
    char buf[40];
    double x = 47.123456789, d = 0.000123456789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatKmlNumberTo(x, buf));
        // Growing x changes the digits on every call, so no result repeats.
        x += d;
    }
}
BENCHMARK(BM_FormatKmlNumber);

void BM_LoadGpx20k(benchmark::State& state) {
    std::string gpx =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
        "<trk><trkseg>\n";
    for (int i = 0; i < TrackPoints; ++i) {
        char line[200];
        int sec = i * 5;
        std::snprintf(line, sizeof line,
                      "<trkpt lat=\"%.7f\" "
                      "lon=\"%.7f\"><ele>412.5</ele><time>2023-03-01T%02d:%02d:%02dZ</time></trkpt>\n",
                      47.3 + i * 1e-5, 8.5 - i * 1e-5, sec / 3600 % 24, sec / 60 % 60, sec % 60);
        gpx += line;
    }
    gpx += "</trkseg></trk></gpx>\n";
    // The GPX text is built once before the loop, so only parsing is timed.
    for (auto _ : state) {
        TGpsTrack pos("x");
        pos.LoadGPXData(gpx, "bench.gpx");
        benchmark::DoNotOptimize(pos.TrackPoints.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gpx.size()));
}
BENCHMARK(BM_LoadGpx20k)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dz
