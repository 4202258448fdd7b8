#!/usr/bin/env bash
# Runs a fixed set of batch commands and keeps every output, so that two builds can be compared
# byte for byte:
#   scripts/batch-outputs.sh BUILD_DIR OUT_DIR
#   diff -r OUT_A OUT_B
# BUILD_DIR is a build folder holding src/cli/diridez-cli and bench/gen_log. Inputs are made here
# (gen_log) or taken from tests/data and the fuzz corpora, so the set is the same for every build.
# PDF reports are kept as their text (pdftotext), since a PDF carries the time it was made.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
out=$2
cli="$build/src/cli/diridez-cli"
gen="$build/bench/gen_log"
mkdir -p "$out/in"
out=$(cd "$out" && pwd)
in="$out/in"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=UTC

"$gen" "$in/night.txt" 20000 3 997 >/dev/null
"$gen" "$in/short.txt" 300 2 0 >/dev/null
"$gen" "$in/wide.txt" 2000 9 101 >/dev/null

n=0
# run NAME ARGS...: standard output, standard error and the exit status of one command.
run() {
    local name=$1
    shift
    n=$((n + 1))
    (cd "$in" && "$cli" "$@" >"$out/$name.out" 2>"$out/$name.err")
    echo $? >"$out/$name.status"
}

for log in night short wide; do
    run "info-$log" info "$log.txt"
    run "values-$log" values "$log.txt" --from 0 --to 199
    run "stats-$log" stats "$log.txt"
    run "stats300-$log" stats "$log.txt" --width 300
    run "histogram-$log" histogram "$log.txt"
    run "save-$log" save "$log.txt" -o "$out/save-$log.txt"
    run "render-$log" render "$log.txt" -o "$out/render-$log.png"
    run "valuetable-$log" valuetable "$log.txt"
done
run stats-krit stats night.txt --krit 3:12.5 --from 100 --to 5000
run stats-de stats night.txt --lang de --decimal ,
run render-svg render night.txt -o "$out/render-night.svg" --size 900x500 --shown all --edges
run render-all render night.txt -o "$out/render-all.png" --picture all
run render-histograms render night.txt -o "$out/render-histograms.png" --picture histograms
run render-white render wide.txt -o "$out/render-white.png" --white --selected 2 --from 10 --to 900
run report report night.txt -o "$out/report.pdf" --shown all
run report-de report night.txt -o "$out/report-de.pdf" --lang de
run valuetable-avg valuetable night.txt --value avg --separator semicolon --shown all
run valuetable-min valuetable wide.txt --value min --delay 1 --duration 2 --separator comma
run valuetable-current valuetable night.txt --value current --separator tab
for g in "$here"/tests/data/gpx/*.gpx; do
    b=$(basename "$g" .gpx)
    run "gpx-$b" gpx "$g" --at "2012-03-01 08:00:00"
done
run kml kml night.txt "$here/tests/data/gpx/osm.gpx" -o "$out/night.kml" --channels all --step 1s
run kml-auto kml night.txt "$here/tests/data/gpx/blue_hills.gpx" -o "$out/night-auto.kml" --shift auto
run presets presets
run config config -o "$out/CONFIG.ZEM" --time "2012-03-01 08:00:00"
run config-timer config -o "$out/CONFIG-timer.ZEM" --time "2012-03-01 08:00:00" \
    --switch-on "2012-03-02 20:00:00" --switch-off 36h --set eAPO=off
k=0
for m in $(ls "$here"/fuzz/corpus/fuzz_mpm | head -n 40); do
    k=$((k + 1))
    cp "$here/fuzz/corpus/fuzz_mpm/$m" "$in/room$k.6PM"
    run "mpm-$k" mpm "room$k.6PM"
done
run mpm-picture mpm room1.6PM -o "$out/mpm.png" --mode avg
run mpm-mg mpm room2.6PM --mg --mode max
run mpm-hf mpm room3.6PM --hf 20,2
# Every saved input of the log reader's fuzzer, through the reader and the statistics.
k=0
for f in "$here"/fuzz/corpus/fuzz_log_reader/*; do
    k=$((k + 1))
    run "corpus-info-$k" info "$f"
    run "corpus-values-$k" values "$f" --from 0 --to 20
done

for p in "$out"/*.pdf; do
    [ -e "$p" ] || continue
    # The report names the time it was made: that line is left out.
    if command -v pdftotext >/dev/null; then
        pdftotext -layout "$p" - | grep -v -E 'Created on|Erstellt am' >"$p.txt"
    fi
    rm -f "$p"
done
echo "$n commands, outputs in $out"
