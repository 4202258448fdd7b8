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
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dz {
namespace {

constexpr TDateTime Start = 45000.25;
constexpr int TrackPoints = 20000;
constexpr double TrackStepSeconds = 5;

void FillTrack(TGpsTrack& pos) {
    for (int i = 0; i < TrackPoints; ++i) {
        double s = i * TrackStepSeconds;
        pos.AddTrackPoint(47.3 + 0.01 * std::sin(s / 900), 8.5 + 0.015 * std::cos(s / 700),
                          Start + s / SecsPerDay);
    }
}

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
    for (auto _ : state) {
        TGpsTrack pos("bench.txt");
        FillTrack(pos);
        AddRecordingToKml(pos, rec, BenchOptions());
        pos.SaveToFile(out);
    }
    std::remove(out.c_str());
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
        benchmark::DoNotOptimize(pos.Document.get());
    }
    state.SetItemsProcessed(state.iterations() * 3000000);
}
BENCHMARK(BM_KmlBuild3x1M)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_GetPositionForward(benchmark::State& state) {
    TGpsTrack pos("x");
    FillTrack(pos);
    double t = Start, lat, lon;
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
    for (auto _ : state) {
        TGpsTrack pos("x");
        pos.LoadGPXData(gpx, "bench.gpx");
        benchmark::DoNotOptimize(pos.TrackPoints.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gpx.size()));
}
BENCHMARK(BM_LoadGpx20k)->Unit(benchmark::kMillisecond);

// A track of 243 MB (2.43 million points, one a line as receivers write them) in the temporary
// folder, written once and kept for later runs.
std::string BigGpxFile() {
    namespace fs = std::filesystem;
    const fs::path p = fs::temp_directory_path() / "diridez-bench-243MB.gpx";
    if (!fs::exists(p)) {
        fs::path part = p;
        part += ".part";
        {
            std::ofstream f(part, std::ios::binary);
            f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                 " <trk><name>bench</name><trkseg>\n";
            char line[200];
            for (int i = 0; i < 2430000; ++i) {
                const int sec = i;
                const int n = std::snprintf(line, sizeof line,
                                            "  <trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele>"
                                            "<time>2023-03-%02dT%02d:%02d:%02dZ</time></trkpt>\n",
                                            47.3 + 0.01 * std::sin(i / 900.0),
                                            8.5 + 0.015 * std::cos(i / 700.0), 400 + (i % 977) / 10.0,
                                            1 + sec / 86400, sec / 3600 % 24, sec / 60 % 60, sec % 60);
                f.write(line, n);
            }
            f << " </trkseg></trk>\n</gpx>\n";
        }
        fs::rename(part, p);
    }
    return p.string();
}

// The peak resident memory that `load` adds, in MB (10^6 bytes): run in a child process, whose peak starts at
// what it holds when forked, so that earlier benchmarks of this process do not hide the figure.
template <class F> double PeakGrowthMB(F load) {
    std::fflush(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        load();
        getrusage(RUSAGE_SELF, &after);
        const long grown = after.ru_maxrss - before.ru_maxrss; // KiB
        (void)!write(fds[1], &grown, sizeof grown);
        _exit(0);
    }
    close(fds[1]);
    long grown = 0;
    const bool got = read(fds[0], &grown, sizeof grown) == sizeof grown;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    if (!got) return -1;
    return static_cast<double>(grown) * 1024 / 1e6;
}

// LoadGPX of the 243 MB track: the time of a whole load (wall clock, as reading may use several
// threads) and the peak memory it adds (file_MB for comparison).
void BM_LoadGpx243MB(benchmark::State& state) {
    const std::string path = BigGpxFile();
    size_t points = 0;
    for (auto _ : state) {
        TGpsTrack pos("x");
        pos.LoadGPX(path);
        points = pos.TrackPoints.size();
        benchmark::DoNotOptimize(pos.TrackPoints.data());
    }
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["points"] = static_cast<double>(points);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_MB"] = PeakGrowthMB([&] {
        TGpsTrack pos("x");
        pos.LoadGPX(path);
    });
}
BENCHMARK(BM_LoadGpx243MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
} // namespace dz
