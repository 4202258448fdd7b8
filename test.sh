#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ./test.sh            the whole suite
#   ./test.sh --asan     the whole suite under AddressSanitizer and UBSan (separate build folder)
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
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
cd "$dir"
ctest --output-on-failure -j "$jobs"
