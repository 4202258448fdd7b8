#pragma once
// Synthetic device logs for benchmarks.
#include <cstdint>
#include <string>

namespace dz::bench {

struct SyntheticLogOptions {
    int64_t rows = 1000000;
    int channels = 3;
    int commentEvery = 1000; // 0 = no comments
    double secondsPerRow = 0.1;
};

// The text of a device log (header, rows, no description lines), CR LF line ends.
std::string MakeSyntheticLog(const SyntheticLogOptions& options);
// Writes it to a file in the temporary folder (once per process and options) and returns the path.
std::string SyntheticLogFile(const SyntheticLogOptions& options);

} // namespace dz::bench
