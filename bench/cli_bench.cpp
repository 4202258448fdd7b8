// The batch tool as people run it: `diridez-cli info` on a log of 1,000,000 rows, the whole process,
// against `wc -l` of the same file - the least a program can do with the file. The time is that of
// `info`; "vs_wc" is info's time over wc's. DIRIDEZ_BENCH_CLI names another diridez-cli to time (an
// older build, for before and after).
#include "BenchSupport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Runs the program with its arguments (no shell), its output to /dev/null; the wall time in
// seconds, or a negative number when it could not run or failed.
double RunSeconds(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CliInfo(benchmark::State& state) {
    dz::bench::SyntheticLogOptions options;
    options.rows = state.range(0);
    const std::string path = dz::bench::SyntheticLogFile(options);
    const char* other = std::getenv("DIRIDEZ_BENCH_CLI");
    const std::string cli = other && *other ? other : DIRIDEZ_CLI;
    double info = 0, wc = 0;
    for (auto _ : state) {
        const double i = RunSeconds({cli, "info", path});
        const double w = RunSeconds({"wc", "-l", path});
        if (i < 0 || w < 0) {
            state.SkipWithError("diridez-cli info or wc -l failed");
            break;
        }
        state.SetIterationTime(i);
        info += i;
        wc += w;
    }
    state.counters["vs_wc"] = wc > 0 ? info / wc : 0;
    state.counters["wc_ms"] = benchmark::Counter(wc * 1e3 / static_cast<double>(std::max<int64_t>(state.iterations(), 1)));
}
BENCHMARK(BM_CliInfo)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace
