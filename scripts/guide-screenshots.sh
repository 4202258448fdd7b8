#!/usr/bin/env bash
# Photographs the program for the user guide: starts the built program on a virtual screen of
# 1366x768 (Xvfb) with the sample measurements of tests/data/guide, drives it with xdotool and
# writes the pictures to docs/guide/images/en and docs/guide/images/de. Run it again whenever a
# window changes, look at every picture, and commit them.
#   scripts/guide-screenshots.sh [--build DIR] [--lang en|de] [--keep]
#     --build DIR   the build folder holding the programs (default build-release)
#     --lang L      only that language (default both)
#     --keep        keep the raw screen pictures and the work folder (printed at the end)
# The user's own settings are never touched: the program runs with a configuration folder of its
# own, on copies of the samples, in a folder that is removed at the end.
set -euo pipefail
usage() { sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; }

root=$(cd "$(dirname "$0")/.." && pwd)
build=build-release
langs=(en de)
keep=no
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --lang) langs=("$2"); shift 2 ;;
        --keep) keep=yes; shift ;;
        -h|--help) usage; exit 0 ;;
        *) echo "scripts/guide-screenshots.sh: unknown argument '$1'" >&2; usage >&2; exit 1 ;;
    esac
done
case "$build" in /*) ;; *) build="$root/$build" ;; esac
program="$build/src/app/diridez"
cli="$build/src/cli/diridez-cli"
for p in "$program" "$cli"; do
    [ -x "$p" ] || { echo "No $p: build first (./run.sh or cmake --build $build)" >&2; exit 1; }
done
"$root/scripts/deps.sh" --gui
for tool in Xvfb xdotool xwininfo import convert pdftoppm; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.sh --gui installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/diridez-guide-XXXXXX")
appPid=""
xvfbPid=""
cleanup() {
    stop
    if [ "$keep" = yes ]; then echo "Work folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

mkdir -p "$work/config" "$work/raw"
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# --- helpers ------------------------------------------------------------------------------------

# Waits until a visible window whose title matches the pattern exists; prints its id.
wait_window() {
    local pattern=$1 id
    for _ in $(seq 1 60); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | tail -1 || true)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.25
    done
    no_window "\"$pattern\""
}

# Says what the screen showed when an awaited window did not come, and fails.
no_window() {
    echo "No window $1 appeared. The program's output:" >&2
    tail -5 "$work/program.log" >&2
    echo "The windows:" >&2
    xwininfo -root -children | grep -F '"' >&2 || true
    local picture="${TMPDIR:-/tmp}/diridez-guide-failure.png"
    timeout 20 import -window root "$picture" && echo "The screen: $picture" >&2
    return 1
}

# The visible top-level windows, one id a line.
windows() { xdotool search --onlyvisible --name '.' 2>/dev/null | sort || true; }

# Waits for a window that is not among `before` (a list of ids), up to $2 quarter seconds; prints
# its id. When several came (a dialog and a passing list), the largest that is still there.
wait_new_window() {
    local before=$1 tries=${2:-60} ids
    for _ in $(seq 1 "$tries"); do
        if [ -n "$(comm -13 <(echo "$before") <(windows))" ]; then
            sleep 0.5 # let it settle and paint
            ids=$(comm -13 <(echo "$before") <(windows))
            for id in $ids; do
                xwininfo -id "$id" 2>/dev/null | awk -v id="$id" '/Width:/ {w=$2} /Height:/ {h=$2} END {if (w) print w * h, id}'
            done | sort -n | tail -1 | cut -d' ' -f2 | grep . && return 0
        fi
        sleep 0.25
    done
    no_window "after the keys"
}

# Starts the program in language $1 with the arguments that follow, after ending the last one.
start() {
    local lang=$1
    shift
    stop
    # Every program gets a fresh screen: nothing an earlier one left on the server (focus, the
    # properties of its windows) changes what this one shows. Keys do not repeat: a key that opens
    # a dialog is let go only once the dialog is there, and would repeat into it.
    exec {xvfbOut}<> <(:)
    Xvfb -displayfd "$xvfbOut" -screen 0 1366x768x24 -nolisten tcp -noreset -ardelay 10000 >>"$work/xvfb.log" 2>&1 &
    xvfbPid=$!
    local display
    read -r -t 20 display <&"$xvfbOut" || { echo "Xvfb did not start (see $work/xvfb.log)" >&2; exit 1; }
    exec {xvfbOut}<&-
    export DISPLAY=":$display"
    local locale=en_GB.UTF-8
    [ "$lang" = de ] && locale=de_DE.UTF-8
    # The formats (dates, decimal mark) follow LANG; the character set stays UTF-8 whatever
    # locales the machine has generated.
    LANG=$locale LC_ALL= LC_CTYPE=C.UTF-8 "$program" SL "$lang" "$@" >>"$work/program.log" 2>&1 &
    appPid=$!
}
stop() {
    if [ -n "$appPid" ]; then
        kill "$appPid" 2>/dev/null || true
        wait "$appPid" 2>/dev/null || true
        appPid=""
    fi
    if [ -n "$xvfbPid" ]; then
        kill "$xvfbPid" 2>/dev/null || true
        wait "$xvfbPid" 2>/dev/null || true
        xvfbPid=""
    fi
}

# Sends keys to a window, one at a time, as a person would type them.
keys() {
    local win=$1
    shift
    for k in "$@"; do
        # A key that closes its window leaves xdotool nowhere to send the release: not an error.
        xdotool key --window "$win" "$k" 2>/dev/null || true
        sleep 0.4
    done
}

# Runs a menu command by keys (Alt+letter, arrows, Return) until the window it opens appears;
# prints that window's id. A program that has just started may miss the first keys.
menu_command() {
    local win=$1 before id
    shift
    for _ in 1 2 3; do
        before=$(windows)
        keys "$win" "$@"
        if id=$(wait_new_window "$before" 16 2>/dev/null); then
            echo "$id"
            return 0
        fi
        keys "$win" Escape Escape
    done
    no_window "after the keys $*"
}

# Makes a viewer the active window the way a person does, by a click: without a window manager
# nobody else does, and Qt takes the menus' keys only in the active window. The click lands on
# the title of the channel list, where it does nothing.
activate() {
    local x y
    read -r x y < <(origin "$1")
    click $((x + 60)) $((y + 30))
}

click() { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.5; }

# Writes the picture of window $1 (raised first) as $lang/$2.png; an optional $3 crops it
# (WxH+X+Y, in the window's pixels).
shot() {
    local win=$1 name=$2 crop=${3:-}
    xdotool windowraise "$win" 2>/dev/null || true
    sleep 0.6
    local raw="$work/raw/$lang-$name.png"
    timeout 20 import -window "$win" "$raw"
    finish "$raw" "$name" "$crop"
}

# Crops, strips and reduces the colours: screenshots of controls need few colours, and the
# pictures stay small in the repository and the package.
finish() {
    local raw=$1 name=$2 crop=$3 out="$root/docs/guide/images/$lang/$2.png"
    mkdir -p "$(dirname "$out")"
    local args=()
    [ -n "$crop" ] && args+=(-crop "$crop" +repage)
    convert "$raw" "${args[@]}" -strip +dither -colors 128 -define png:compression-level=9 \
        -define png:exclude-chunks=date,time "PNG8:$out"
    echo "  $out ($(du -k "$out" | cut -f1) kB)"
}

# The top-left corner of a window on the screen, as "X Y".
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'; }

# --- the pictures -------------------------------------------------------------------------------

photograph() {
    lang=$1
    local s w d before x y list
    # The samples are copied: exports write beside the log, and nothing may land in the sources.
    # The folder's name shows in the pictures.
    s="$work/measurements"
    [ "$lang" = de ] && s="$work/Messungen"
    mkdir -p "$s"
    cp "$root"/tests/data/guide/*.txt "$root"/tests/data/guide/*.6PM "$s/"
    cp "$root/tests/data/gpx/run_gpxtpx.gpx" "$s/walk.gpx"
    # The samples' comments in the pictures' language.
    if [ "$lang" = de ]; then
        sed -i -e 's/;CBedside lamp off/;CNachttischlampe aus/' -e 's/;CHeater clicks on/;CHeizung schaltet ein/' \
            -e 's/;CAlarm clock, lamp on/;CWecker, Licht an/' -e 's/;CUnder the overhead line/;CUnter der Freileitung/' \
            "$s/bedroom-night.txt" "$s/walk.txt"
    fi
    # Menu titles open with Alt and their underlined letter.
    local viewMenu=v extrasMenu=x openButton=o
    [ "$lang" = de ] && { viewMenu=a; extrasMenu=e; openButton=odiaeresis; }

    echo "Pictures in $lang:"
    start "$lang"
    w=$(wait_window '^DIRidez$')
    shot "$w" start

    # The night in the bedroom, as it opens.
    start "$lang" "$s/bedroom-night.txt"
    w=$(wait_window '^ZEM: ')
    sleep 1.5
    shot "$w" viewer
    shot "$w" statistics 250x300+0+20

    # The magnetic field instead: collapse E-Feld, expand B-Feld (the tree's arrows).
    click 24 57
    click 24 77
    xdotool mousemove 800 400
    sleep 1
    shot "$w" bands

    # Edges: View -> the first item, the edge display.
    keys "$w" "alt+$viewMenu" Return
    xdotool mousemove 760 300
    sleep 1
    shot "$w" edges

    # A comment: K at the mouse position opens the comment dialog.
    before=$(windows)
    keys "$w" k
    d=$(wait_new_window "$before")
    if [ "$lang" = de ]; then
        xdotool type --window "$d" --delay 40 "Fenster offen" # a typed k goes astray here
    else
        xdotool type --window "$d" --delay 40 "Window tilted open"
    fi
    shot "$d" comment
    keys "$d" Escape

    # The floor plan of six places.
    start "$lang" "$s/bedroom.6PM"
    w=$(wait_window 'MPM')
    shot "$w" floorplan

    # KML: Extras -> create KML (second from the bottom) asks for the track first.
    start "$lang" "$s/walk.txt"
    w=$(wait_window '^ZEM: ')
    sleep 1.5
    activate "$w"
    d=$(menu_command "$w" "alt+$extrasMenu" Up Up Return)
    before=$(windows)
    xdotool type --window "$d" --delay 30 "$s/walk.gpx"
    # The name completion's list, when it comes, takes the first key: Escape closes it alone.
    if list=$(wait_new_window "$before" 8 2>/dev/null); then keys "$list" Escape; fi
    # The open button by its letter: Return there would reach the next dialog as well.
    before=$(windows)
    keys "$d" "alt+$openButton"
    d=$(wait_new_window "$before")
    sleep 1
    shot "$d" kml
    keys "$d" Escape

    # The configurator, on both of its pages.
    start "$lang" -t
    w=$(wait_window '^VADidi$')
    sleep 1
    shot "$w" configurator-settings
    read -r x y < <(origin "$w")
    click $((x + 30)) $((y + 12))
    shot "$w" configurator-timer
    stop

    # The first page of the report, as the batch tool writes it with the viewer's drawing.
    local decimal=.
    [ "$lang" = de ] && decimal=,
    LANG=en_GB.UTF-8 LC_CTYPE=C.UTF-8 QT_QPA_PLATFORM=offscreen "$cli" report "$s/bedroom-night.txt" \
        -o "$work/report.pdf" --lang "$lang" --decimal "$decimal" --shown all >/dev/null
    pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work/report.pdf" "$work/raw/$lang-report"
    finish "$work/raw/$lang-report.png" report ""
}

for l in "${langs[@]}"; do photograph "$l"; done
