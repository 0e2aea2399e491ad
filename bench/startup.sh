#!/usr/bin/env bash
# Start-up to the first picture of the toolbar with N reminders of every date rule (default
# 10000), LINKS entries in the link list and NOTES notes (default 0: no links or notes file, so
# the program starts with its built-in ones), against a bare Qt window with the toolbar's flags
# that links the same Qt modules, started the same way under the same X server in the same run.
# Prints the median of RUNS starts (default 7) of each, their ratio, and the resident memory of
# both at that moment, beside the goals.
#
#   bench/startup.sh [BUILD_DIR] [REMINDERS] [RUNS] [LINKS] [NOTES]
#
# For the start-up with all the data: bench/startup.sh build-rel 10000 7 5011 10000.
# BUILD_DIR holds a Release build of the program (default build-rel). Needs Xvfb. Not run by
# ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/startup/common.sh
build=${1:-build-rel}
count=${2:-10000}
runs=${3:-7}
links=${4:-0}
notes=${5:-0}
require_program "$build"

scratch=$(mktemp -d)
xpid=""
cleanup() { [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$scratch"; }
trap cleanup EXIT

# The yardstick and a private X server.
build_bare_window "$scratch"
start_private_x "$scratch"

# One start: prints "<microseconds to the first picture> <resident kB>".
start_once() {
    local home="$scratch/home" t0 line
    make_home "$home" "$count" "$links" "$notes"
    t0=$(date +%s%N)
    line=$(TOLVANE_STARTUP_PROBE=1 in_home "$home" "$@" 2>&1 >/dev/null | grep '^shown ' | tail -n1)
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
awk -v b="$bare_us" -v p="$prog_us" -v bk="$bare_kb" -v pk="$prog_kb" -v n="$count" \
    -v l="$links" -v o="$notes" -v r="$runs" 'BEGIN {
    printf "start-up to the first picture, %d reminders of every date rule, %d links, %d notes (median of %d runs):\n", n, l, o, r
    printf "  bare window %8.1f ms   rss %7d kB\n", b / 1000, bk
    printf "  tolvane     %8.1f ms   rss %7d kB\n", p / 1000, pk
    printf "  ratio       %8.2f x    (goal: at most 1.4 x at 10k, 2.5 x at 100k)\n", p / b
    items = n + l + o
    printf "  memory      %8.2f x    (goal: at most 1.3 x the bare window + 1 kB an item = %d kB)\n", pk / bk, 1.3 * bk + items
}'
