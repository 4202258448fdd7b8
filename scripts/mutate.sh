#!/usr/bin/env bash
# Runs every batch command over mutated inputs, as a careless user or a hostile file would feed
# them: the files of tests/data and of the fuzz corpus with bytes changed, put in, cut out or
# repeated. Each run has a time limit. A run that ends by a signal, runs out of time or exits with
# a status other than 0, 1 or 2 fails the whole; its input and command are kept.
#   scripts/mutate.sh [--runs N] [--seed S] [--timeout SECONDS] [--build DIR] [--keep DIR]
#     --runs      mutated inputs (default 100); each goes through every command of its kind
#     --seed      of the mutations (default: from the clock); printed, so that a run can be repeated
#     --timeout   seconds per command (default 20)
#     --build     the build folder whose diridez-cli runs (default build-release); with build-asan
#                 (./test.sh --asan) a report of the sanitizers fails the run as well
#     --keep      where failing inputs are kept (default: a new folder in /tmp, printed)
#   scripts/mutate.sh --help     this text
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() { sed -n '2,13s/^# \{0,1\}//p' "$0"; }
runs=100 seed=$(( $(date +%s) % 32768 )) limit=20 build="$root/build-release" keep=""
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --timeout) limit=$2; shift 2 ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "mutate.sh: unknown argument $1" >&2; usage >&2; exit 1 ;;
    esac
done
cli="$build/src/cli/diridez-cli"
[ -x "$cli" ] || { echo "mutate.sh: no $cli (build first)" >&2; exit 1; }
[ -n "$keep" ] || keep=$(mktemp -d /tmp/diridez-mutate-kept.XXXXXX)
mkdir -p "$keep"
work=$(mktemp -d /tmp/diridez-mutate.XXXXXX)
trap 'rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 XDG_CONFIG_HOME="$work/config"
# A sanitizer's report ends the run with a status of its own, never 1 or 2. Fontconfig keeps its
# caches to the end of the process: not a leak of ours.
printf 'leak:libfontconfig.so\n' >"$work/leaks.supp"
export ASAN_OPTIONS="exitcode=86:detect_leaks=1" LSAN_OPTIONS="exitcode=86:suppressions=$work/leaks.supp"
export UBSAN_OPTIONS="halt_on_error=1:exitcode=86:print_stacktrace=1"

# The seeds by kind. The multi-point target's inputs start with a byte of its own.
shopt -s nullglob
corpus="$root/fuzz/corpus"
logs=("$corpus"/fuzz_log_reader/* "$corpus"/fuzz_log_roundtrip/* "$root/tests/analysis/stats_log.txt")
gpxs=("$root"/tests/data/gpx/*.gpx "$corpus"/fuzz_gpx/* "$corpus"/fuzz_gpx_kml/*)
mpms=("$corpus"/fuzz_mpm/*)
presets=("$corpus"/fuzz_presets/*)
zems=("$corpus"/fuzz_configzem/*)
wavs=("$corpus"/fuzz_wav/*)
kinds=(log log log log gpx mpm presets zem wav)

# R := a number below $1; P := one of the arguments. (Not in $(...): a subshell's numbers would not
# advance the sequence, and the same seed must give the same run.)
RANDOM=$seed
rand() { R=$(( (RANDOM << 15 | RANDOM) % $1 )); }
pick() { rand $#; local a=("$@"); P=${a[$R]}; }

tokens=(';' ',' '"' '\r\n' '\n' '\r' ' ' '\t' '\0' '\xff' '#C0 ' '#T' '#R0 ' 'C' 'c' 'A' '=' '-' '.' '0'
    '99999999999999999999' '1e39' '-0' 'nan' '<' '>' '&' ']]>' '<?xml' '<trkpt lat="1" lon="2">'
    '\xef\xbf\xbe' '\xe2\x80\xae' '\xc3' '31.12.1899 23:59:59,999;' '01.02.2010 12:00:00,0;')

# One change of the file $1 (at most 4 MB are kept).
mutate_once() {
    local f=$1 g=$1.new size off len byte token times how
    size=$(stat -c %s "$f")
    rand $((size + 1)); off=$R
    rand 64; len=$((R + 1))
    rand 256; byte=$(printf %02x "$R")
    pick "${tokens[@]}"; token=$P
    rand 8; times=$((R + 1))
    rand 6; how=$R
    case $how in
    0) { head -c "$off" "$f"; printf "\\x$byte"; tail -c +$((off + 2)) "$f"; } >"$g" ;;
    1) { head -c "$off" "$f"; printf '%b' "$token"; tail -c +$((off + 1)) "$f"; } >"$g" ;;
    2) { head -c "$off" "$f"; tail -c +$((off + len + 1)) "$f"; } >"$g" ;;
    3) { head -c $((off + len)) "$f"
         for _ in $(seq "$times"); do tail -c +$((off + 1)) "$f" | head -c "$len"; done
         tail -c +$((off + len + 1)) "$f"; } >"$g" ;;
    4) head -c "$off" "$f" >"$g" ;;
    5) { head -c "$off" "$f"; head -c "$len" /dev/urandom; tail -c +$((off + 1)) "$f"; } >"$g" ;;
    esac
    head -c $((4 << 20)) "$g" >"$f"
    rm -f "$g"
}

# $1 from $2, changed one to four times.
make_input() {
    cp "$2" "$1"
    rand 4
    for _ in $(seq $((R + 1))); do mutate_once "$1"; done
}

count=0 failed=0
# Runs diridez-cli with the arguments; an outcome other than 0, 1 or 2 keeps the case.
run() {
    local status=0
    count=$((count + 1))
    timeout -k 5 "$limit" "$cli" "$@" </dev/null >/dev/null 2>stderr || status=$?
    [ "$status" -le 2 ] && return 0
    failed=$((failed + 1))
    # The case as it ran: from its folder (with an empty out/), the command in `command` runs again.
    local case="$keep/case$failed"
    mkdir -p "$case/out"
    cp -r in good.txt stderr "$case/"
    local what="exit status $status"
    [ "$status" -eq 124 ] && what="no end within $limit s"
    [ "$status" -gt 128 ] && [ "$status" -ne 124 ] && what="signal $((status - 128))"
    printf '%s: diridez-cli %s\n' "$what" "$*" | tee "$case/command" >&2
}

# Everything runs in the work folder: the mutated inputs in in/, what the commands write in out/.
cd "$work"
# A valid log and track, beside which the mutated files of the other kinds are read.
good_log=good.txt
printf 'EB Date;Feld;Fluss;User\r\n' >"$good_log"
for s in 0 1 2 3 4 5 6 7 8 9; do
    printf '01.02.2010 12:00:0%s,0;%s,5;%s;%s\r\n' "$s" "$s" "$((s * 10))" "$([ "$s" = 5 ] && echo Anote.wav || echo "CPunkt $s")"
done >>"$good_log"
good_gpx="$root/tests/data/gpx/osm.gpx"

echo "mutate.sh: $runs inputs, seed $seed, $cli"
for _ in $(seq "$runs"); do
    rm -rf in out
    mkdir in out
    in=in out=out
    pick "${kinds[@]}"
    case $P in
    log)
        pick "${logs[@]}"; make_input "$in/log.txt" "$P"
        run info "$in/log.txt"
        run values "$in/log.txt"
        run stats "$in/log.txt" --width 300
        run histogram "$in/log.txt" --shown all
        run valuetable "$in/log.txt" --shown all
        run save "$in/log.txt" -o "$out/saved.txt"
        pick png svg pdf; run render "$in/log.txt" -o "$out/graph.$P" --size 500x300
        pick all histograms; run render "$in/log.txt" -o "$out/all.svg" --picture "$P" --shown all --edges
        run report "$in/log.txt" -o "$out/report.pdf" --shown all
        run kml "$in/log.txt" "$good_gpx" -o "$out/track.kml" --shift auto --channels all
        ;;
    gpx)
        pick "${gpxs[@]}"; make_input "$in/track.gpx" "$P"
        run gpx "$in/track.gpx" --at 40210.5 --at "2010-02-01 12:00:05"
        run kml "$good_log" "$in/track.gpx" -o "$out/track.kml" --shift auto
        ;;
    mpm)
        pick "${mpms[@]}"; tail -c +2 "$P" >seed
        pick 4PM 6PM 9PM 5pm; make_input "$in/points.$P" seed
        for f in "$in"/points.*; do
            pick abs avg max min; run mpm "$f" --mode "$P"
            pick png svg pdf; run mpm "$f" -o "$out/points.$P" --mg
        done
        ;;
    presets)
        pick "${presets[@]}"; make_input "$in/DIRidez.ini" "$P"
        run presets --dir "$in"
        run config -o "$out/CONFIG.ZEM" --dir "$in" --time "2020-01-01 10:00:00"
        ;;
    zem)
        # The foreign records of the file written over are kept: the mutated file is the target.
        pick "${zems[@]}"; make_input "$in/CONFIG.ZEM" "$P"
        cp "$in/CONFIG.ZEM" "$out/CONFIG.ZEM"
        run config -o "$out/CONFIG.ZEM" --time "2020-01-01 10:00:00"
        ;;
    wav)
        pick "${wavs[@]}"; make_input "$in/note.wav" "$P"
        cp "$good_log" "$in/log.txt"
        run info "$in/log.txt"
        run render "$in/log.txt" -o "$out/graph.svg"
        run report "$in/log.txt" -o "$out/report.pdf"
        ;;
    esac
done

echo "mutate.sh: $count runs, $failed failed (seed $seed)"
if [ "$failed" -gt 0 ]; then
    echo "mutate.sh: the failing inputs are in $keep" >&2
    exit 1
fi
rmdir "$keep" 2>/dev/null || true
