// gen_log OUT.txt [rows] [channels] [comment-every]: writes a synthetic device log.
#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_log OUT.txt [rows=1000000] [channels=3] [comment-every=1000]\n");
        return 1;
    }
    dz::bench::SyntheticLogOptions o;
    // Missing arguments keep the defaults; text that is not a number reads as 0, and secondsPerRow
    // always stays 0.1.
    if (argc > 2) o.rows = std::atoll(argv[2]);
    if (argc > 3) o.channels = std::atoi(argv[3]);
    if (argc > 4) o.commentEvery = std::atoi(argv[4]);
    std::string text = dz::bench::MakeSyntheticLog(o);
    std::ofstream f(argv[1], std::ios::binary);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Exits with 1 when opening or writing the stream failed.
    return f ? 0 : 1;
}
