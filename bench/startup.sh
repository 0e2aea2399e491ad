#!/usr/bin/env bash
# Start-up to the first picture of the toolbar with N reminders (default 10000), against a bare Qt
# window with the toolbar's flags that links the same Qt modules, started the same way under the
# same X server in the same run. Prints the median of RUNS starts (default 7) of each, their
# ratio, and the resident memory of both at that moment.
#
#   bench/startup.sh [BUILD_DIR] [REMINDERS] [RUNS]
#
# BUILD_DIR holds a Release build of the program (default build-rel). Needs Xvfb. Not run by
# ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-rel}
count=${2:-10000}
runs=${3:-7}
[ -x "$build/tolvane" ] || { echo "no program in $build (build it with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 1; }

scratch=$(mktemp -d)
xpid=""
cleanup() { [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$scratch"; }
trap cleanup EXIT

# The yardstick, built with the same compiler and flags class as a Release build.
g++ -std=c++20 -O2 -fPIC -I. bench/startup/bare_window.cpp -o "$scratch/bare_window" \
    $(pkg-config --cflags --libs Qt6Widgets Qt6Multimedia Qt6Network)

# A private X server.
Xvfb -displayfd 4 -screen 0 1920x1080x24 -nolisten tcp 4>"$scratch/display" 2>/dev/null &
xpid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$scratch/display")"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8

# One start: prints "<microseconds to the first picture> <resident kB>".
start_once() {
    local home="$scratch/home"
    rm -rf "$home"
    mkdir -p "$home/data/tolvane/User-1" "$home/config" "$home/runtime"
    chmod 700 "$home/runtime"
    python3 bench/startup/make_reminders.py "$home/data/tolvane/User-1/reminders.dat" "$count"
    local t0 line
    t0=$(date +%s%N)
    line=$(HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
           XDG_RUNTIME_DIR="$home/runtime" TOLVANE_STARTUP_PROBE=1 TOLVANE_UNATTENDED=1 \
           "$@" 2>&1 >/dev/null | grep '^shown ' | tail -n1)
    [ -n "$line" ] || { echo "no first picture reported by $*" >&2; exit 1; }
    set -- $line
    echo "$(( ($2 - t0) / 1000 )) $4"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

: > "$scratch/bare" ; : > "$scratch/prog"
for _ in $(seq "$runs"); do
    start_once "$scratch/bare_window" >> "$scratch/bare"
    start_once "$build/tolvane" >> "$scratch/prog"
done
bare_us=$(cut -d' ' -f1 "$scratch/bare" | median)
prog_us=$(cut -d' ' -f1 "$scratch/prog" | median)
bare_kb=$(cut -d' ' -f2 "$scratch/bare" | median)
prog_kb=$(cut -d' ' -f2 "$scratch/prog" | median)
awk -v b="$bare_us" -v p="$prog_us" -v bk="$bare_kb" -v pk="$prog_kb" -v n="$count" 'BEGIN {
    printf "start-up to the first picture, %d reminders (median of runs):\n", n
    printf "  bare window %8.1f ms   rss %7d kB\n", b / 1000, bk
    printf "  tolvane     %8.1f ms   rss %7d kB\n", p / 1000, pk
    printf "  ratio       %8.2f x    (goal: at most 1.5 x at 10k, 3 x at 100k)\n", p / b
    printf "  memory      %8.2f x    (goal with no reminders: at most 1.3 x)\n", pk / bk
}'
