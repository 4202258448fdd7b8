/*
 * Builds the text of a synthetic device log and caches it as a file in the temporary folder. Each
 * row holds a time stamp stepping by secondsPerRow from 08:00, one comma-decimal value per channel
 * and, every commentEvery rows, a comment. The noise generator starts from a fixed seed, so equal
 * options always give byte-identical text. SyntheticLogFile names the file after the options and
 * writes it only when it is absent.
 */
#include "BenchSupport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace dz::bench {

namespace {

// "12,345" style with three decimals, as the devices write.
void AppendValue(std::string& out, double v) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%.3f", v);
    // Only the decimal point is swapped; sign and digits pass through, so 12.3456 becomes
    // "12,346".
    for (int i = 0; i < n; ++i) out.push_back(buf[i] == '.' ? ',' : buf[i]);
}

} // namespace

std::string MakeSyntheticLog(const SyntheticLogOptions& o) {
    static const char kCodes[] = "EBBUPDmbuf";
    std::string out;
    out.reserve(static_cast<size_t>(o.rows) * (28 + 8 * o.channels) + 256);
    // One code letter per channel, repeating after ten channels, written straight before "r
    // Date;".
    for (int c = 0; c < o.channels; ++c) out.push_back(kCodes[c % 10]);
    out += "r Date;";
    for (int c = 0; c < o.channels; ++c) out += "\"Kanal " + std::to_string(c + 1) + "\";";
    out += "User\r\n";
    // 1 March 2012 08:00:00.0, stepping by secondsPerRow.
    uint32_t rng = 12345;
    for (int64_t r = 0; r < o.rows; ++r) {
        double secs = 8 * 3600.0 + static_cast<double>(r) * o.secondsPerRow;
        // Works in tenths of a second, 864000 to a day; e.g. step 0.1 at row 12345 gives 30034.5
        // s, 300345 tenths, 08:20:34,5.
        int64_t tenths = static_cast<int64_t>(std::llround(secs * 10));
        int64_t dayOffset = tenths / 864000;
        tenths %= 864000;
        int h = static_cast<int>(tenths / 36000), m = static_cast<int>(tenths / 600 % 60),
            s = static_cast<int>(tenths / 10 % 60), t = static_cast<int>(tenths % 10);
        char buf[64];
        // The day wraps to 01 after 28 days, while month and year stay fixed.
        std::snprintf(buf, sizeof buf, "%02d.03.2012 %02d:%02d:%02d,%d00;", static_cast<int>(1 + dayOffset % 28), h,
                      m, s, t);
        out += buf;
        for (int c = 0; c < o.channels; ++c) {
            rng = rng * 1664525u + 1013904223u;
            double noise = static_cast<double>(rng >> 8) / 16777216.0;
            // 1.2 plus the sine stays within 0.2 to 2.2, so channel 0 lies between 2 and 23.
            double v = (c + 1) * 10.0 * (1.2 + std::sin(static_cast<double>(r) / (500.0 + 100 * c))) + noise;
            AppendValue(out, v);
            out.push_back(';');
        }
        // The comment ends the last row of each block: with 1000, rows 999 and 1999 get numbers 1
        // and 2.
        if (o.commentEvery > 0 && r % o.commentEvery == o.commentEvery - 1)
            out += "CMesspunkt " + std::to_string(r / o.commentEvery + 1);
        out += "\r\n";
    }
    return out;
}

std::string SyntheticLogFile(const SyntheticLogOptions& o) {
    namespace fs = std::filesystem;
    // secondsPerRow enters the name in truncated milliseconds, so 0.1 gives "-100".
    fs::path p = fs::temp_directory_path() / ("diridez-bench-" + std::to_string(o.rows) + "x" +
                                              std::to_string(o.channels) + "-c" + std::to_string(o.commentEvery) +
                                              "-" + std::to_string(static_cast<int>(o.secondsPerRow * 1000)) + ".txt");
    if (!fs::exists(p)) {
        std::string text = MakeSyntheticLog(o);
        fs::path tmp = p;
        // The final name appears only after the whole text is written, and closing the inner scope
        // flushes the stream before the rename.
        tmp += ".part";
        {
            std::ofstream f(tmp, std::ios::binary);
            f.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        fs::rename(tmp, p);
    }
    return p.string();
}

} // namespace dz::bench
