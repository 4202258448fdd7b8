#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ./test.sh            the whole suite, then the reading, statistics and edge tests once more
#                        with the SSE2 paths off
#   ./test.sh --asan     the whole suite under AddressSanitizer and UBSan (separate build folder)
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --test
export CCACHE_BASEDIR="$PWD"

# The same optimised build that ./run.sh starts, so what passes here is what people run.
dir=build-release
flags=(-DCMAKE_BUILD_TYPE=Release -DDIRIDEZ_TESTS=ON -DDIRIDEZ_BENCH=ON)
if [ "${1:-}" = "--asan" ]; then
    dir=build-asan
    flags=(-DCMAKE_BUILD_TYPE=Debug -DDIRIDEZ_SANITIZE=ON -DDIRIDEZ_BENCH=OFF)
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
(cd "$dir" && ctest --output-on-failure -j "$jobs")
if [ "${1:-}" = "--asan" ]; then exit 0; fi

# The scalar code beside every SSE2 block is what other processors run: the reading, statistics
# and edge tests and the replays of the reading's fuzz corpus check it with the same comparisons.
# Where this processor can, that build also targets x86-64-v3, whose fused multiply-add must not
# change a result. It is CMake's default build type (-O2 -g), whose warnings differ from -O3's.
scalar=build-simd-off
scalarFlags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIRIDEZ_TESTS=ON -DDIRIDEZ_BENCH=OFF -DDIRIDEZ_SIMD=OFF)
v3=yes
for feature in avx2 bmi1 bmi2 fma f16c movbe abm xsave; do
    grep -qw "$feature" /proc/cpuinfo 2>/dev/null || v3=no
done
if [ "$v3" = yes ]; then
    scalarFlags+=(-DCMAKE_CXX_FLAGS=-march=x86-64-v3)
else
    scalarFlags+=(-DCMAKE_CXX_FLAGS=)
fi
cmake -S . -B "$scalar" -G Ninja "${scalarFlags[@]}" >/dev/null
cmake --build "$scalar" -j "$jobs" --target test_reading test_statistics replay_fuzz_log_reader replay_fuzz_log_roundtrip
(cd "$scalar" && ctest --output-on-failure -j "$jobs" -R '^(reading|reading_slow|statistics|corpus_log_reader|corpus_log_roundtrip)$')

# clang builds the layers below the widgets and the batch tool too (the oldest clang we meet is 14),
# and runs the reading and statistics tests.
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
    -DDIRIDEZ_TESTS=ON -DDIRIDEZ_BENCH=OFF >/dev/null
cmake --build build-clang -j "$jobs" --target diridez_drawing diridez-cli diridez-cli-drawing test_reading test_statistics
(cd build-clang && ctest --output-on-failure -j "$jobs" -R '^(reading|statistics)$')
