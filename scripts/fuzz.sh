#!/usr/bin/env bash
# Fuzzes the readers with libFuzzer (clang, ASan, UBSan).
#   scripts/fuzz.sh [SECONDS] [TARGET...]     each target SECONDS long (default 60), all by default
#   scripts/fuzz.sh --merge [TARGET...]       fold what the runs found into fuzz/corpus/<target>/,
#                                             minimised (only inputs that reach a new edge are kept)
#   scripts/fuzz.sh --help                    this text and the targets
# Runs start from fuzz/corpus/<target>/ and keep what they find in build-fuzz/corpus/<target>/.
# A crash leaves its input as build-fuzz/crash-*; the suite replays fuzz/corpus on every build.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    sed -n '2,8s/^# \{0,1\}//p' "$0"
    echo "Targets: $(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//' | tr '\n' ' ')"
}
for arg in "$@"; do
    case "$arg" in
    -h | --help)
        usage
        exit 0
        ;;
    -*)
        [ "$arg" = --merge ] && continue
        echo "fuzz.sh: unknown option $arg" >&2
        usage >&2
        exit 1
        ;;
    esac
done
for arg in "$@"; do
    case "$arg" in
    --merge | [0-9]*) ;;
    *)
        if [ ! -f "fuzz/$arg.cpp" ]; then
            echo "fuzz.sh: no fuzz target $arg" >&2
            usage >&2
            exit 1
        fi
        ;;
    esac
done
scripts/deps.sh
export CCACHE_BASEDIR="$PWD"

merge=0
if [ "${1:-}" = "--merge" ]; then
    merge=1
    shift
fi
seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIRIDEZ_FUZZ=ON -DDIRIDEZ_TESTS=OFF -DDIRIDEZ_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]}"

for t in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$t" "fuzz/corpus/$t"
    if [ $merge -eq 1 ]; then
        fresh=$(mktemp -d)
        # Kept: the fewest inputs that reach every edge the runs reached (hit counts aside), each
        # cut to 1 kB - the same code, in a corpus of some kB per target.
        "build-fuzz/fuzz/$t" -merge=1 -use_counters=0 -max_len=1024 "$fresh" "fuzz/corpus/$t" "build-fuzz/corpus/$t" 2>&1 | tail -n 1
        rm -rf "fuzz/corpus/$t"
        mv "$fresh" "fuzz/corpus/$t"
        chmod 755 "fuzz/corpus/$t"
        echo "$t: $(ls "fuzz/corpus/$t" | wc -l) inputs, $(du -sh "fuzz/corpus/$t" | cut -f1)"
    else
        echo "== $t, $seconds s"
        (cd build-fuzz && "fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=4096 \
            -timeout=10 "corpus/$t" "../fuzz/corpus/$t" 2>&1 |
            grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec|==[0-9]+==ERROR|SUMMARY)' || true)
    fi
done
