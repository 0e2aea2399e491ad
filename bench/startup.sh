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
#
# STARTUP_BESIDE="DIR..." (Release builds of other revisions, separated by spaces) starts each of
# them too in every run, beside BUILD_DIR's program and in turn with it, on the same data: each
# gets a line of its own. On a machine others use, run it under nice -n -19, with enough runs; beside the ratio
# of the medians each line gives the median of the ratios of each run to the bare window started
# just before it, which holds better when the machine's load changes during the run.
#
# STARTUP_WARM_MB=256 touches that much memory on huge pages just before each start (bare window
# and program alike; bench/startup/warm_memory.cpp says why): on a virtual machine whose host takes
# back free memory it shows what the start-up costs where memory is not handed back.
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
trap 'clean_up_scratch "$scratch" "" "$xpid"' EXIT

# The yardstick and a private X server.
build_bare_window "$scratch"
[ -z "${STARTUP_WARM_MB:-}" ] || g++ -std=c++20 -O2 bench/startup/warm_memory.cpp -o "$scratch/warm_memory"
start_private_x "$scratch"

# One start: prints "<microseconds to the first picture> <resident kB>".
start_once() {
    local home="$scratch/home" t0 line
    make_home "$home" "$count" "$links" "$notes"
    [ -z "${STARTUP_WARM_MB:-}" ] || "$scratch/warm_memory" "$STARTUP_WARM_MB"
    t0=$(date +%s%N)
    line=$(TOLVANE_STARTUP_PROBE=1 in_home "$home" "$@" 2>&1 >/dev/null | grep '^shown ' | tail -n1)
    [ -n "$line" ] || { echo "no first picture reported by $*" >&2; exit 1; }
    set -- $line
    echo "$(( ($2 - t0) / 1000 )) $4"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

: > "$scratch/bare"
read -r -a beside <<< "${STARTUP_BESIDE:-}"
for b in "${beside[@]}"; do
    [ -x "$b/tolvane" ] || { echo "no program in $b (STARTUP_BESIDE)" >&2; exit 1; }
done
programs=("$build" "${beside[@]}")
for k in "${!programs[@]}"; do : > "$scratch/prog$k"; done
# The first start after the bare window's tends to be the slowest of a run, whichever build it is
# (one build in three places at 100,000 reminders: 255 ms first, 234 and 238 ms after it): each
# run begins with the next build in turn.
for run in $(seq "$runs"); do
    start_once "$scratch/bare_window" >> "$scratch/bare"
    for i in "${!programs[@]}"; do
        k=$(( (i + run) % ${#programs[@]} ))
        start_once "${programs[$k]}/tolvane" >> "$scratch/prog$k"
    done
done
bare_us=$(cut -d' ' -f1 "$scratch/bare" | median)
bare_kb=$(cut -d' ' -f2 "$scratch/bare" | median)
printf 'start-up to the first picture, %d reminders of every date rule, %d links, %d notes (median of %d runs%s):\n' \
    "$count" "$links" "$notes" "$runs" "${STARTUP_WARM_MB:+, $STARTUP_WARM_MB MB warmed before each start}"
printf '  bare window %8.1f ms   rss %7d kB\n' "$(awk -v b="$bare_us" 'BEGIN {print b / 1000}')" "$bare_kb"
for k in "${!programs[@]}"; do
    prog_us=$(cut -d' ' -f1 "$scratch/prog$k" | median)
    prog_kb=$(cut -d' ' -f2 "$scratch/prog$k" | median)
    # Each run's ratio to the bare window of the same run.
    run_ratio=$(paste -d' ' "$scratch/bare" "$scratch/prog$k" | awk '{printf "%.4f\n", $3 / $1}' | median)
    awk -v b="$bare_us" -v p="$prog_us" -v bk="$bare_kb" -v pk="$prog_kb" -v n="$count" \
        -v l="$links" -v o="$notes" -v rr="$run_ratio" -v name="${programs[$k]}" 'BEGIN {
        printf "  tolvane     %8.1f ms   rss %7d kB   (%s)\n", p / 1000, pk, name
        printf "  ratio       %8.2f x    median of the runs %.2f x (goal: at most 1.4 x at 10k, 2.5 x at 100k)\n", p / b, rr
        items = n + l + o
        printf "  memory      %8.2f x    (goal: at most 1.3 x the bare window + 1 kB an item = %d kB)\n", pk / bk, 1.3 * bk + items
    }'
done
