#!/usr/bin/env bash
# The windows' speed, memory and CPU, each against its goal. The program's own windows (links
# editor, "My Links" menu, reminder editor, add-reminder wizard, notes editor) are shown and
# painted on a private X server with openbox by bench/windows/WinBench.cpp, each answer timed from
# the input event to the picture on the server, against a plain-Qt window doing the same in the
# same run; the idle CPU and the start-up come from bench/idle_cpu.sh and bench/startup.sh.
# Prints one table: each measure, its figure, its floor, its goal and whether it is met.
#
#   bench/windows.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR holds a Release build with tolvane and tolvane_winbench (default build-rel):
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=ON
#   ninja -C build-rel tolvane tolvane_winbench tolvane_benchdata
# RUNS (default 7) is how many times tolvane_winbench starts; each figure is the median over
# the starts of each start's median. Needs Xvfb, openbox, xdotool and python3. Takes about a
# quarter of an hour with 7 runs. Not run by ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/startup/common.sh
build=${1:-build-rel}
runs=${2:-7}
require_program "$build"
[ -x "$build/bench/tolvane_winbench" ] || {
    echo "no tolvane_winbench in $build/bench (ninja -C $build tolvane_winbench)" >&2
    exit 1
}
require_tools windows.sh Xvfb openbox xdotool python3

scratch=$(mktemp -d)
xpid=""
wmpid=""
trap 'clean_up_scratch "$scratch" "" "$wmpid" "$xpid"' EXIT

start_private_x "$scratch"
home="$scratch/home"
mkdir -p "$home/data" "$home/config" "$home/runtime"
chmod 700 "$home/runtime"
HOME="$home" openbox >/dev/null 2>&1 &
wmpid=$!
sleep 1
export TOLVANE_RESOURCES="$PWD/$build/resources"

# One group of windows in a process of its own, so a failing one costs only its own rows.
winbench() {
    local out=$1
    shift
    (in_home "$home" "$build/bench/tolvane_winbench" "$@") >> "$out" ||
        echo "note tolvane_winbench $* failed with status $?" >> "$out"
}

for i in $(seq "$runs"); do
    echo "windows: run $i of $runs" >&2
    : > "$scratch/run.$i"
    for group in links menu editor wizard notes editor100k; do
        winbench "$scratch/run.$i" --only "$group"
    done
done
echo "windows: the menu's CPU with the pointer resting on it" >&2
: > "$scratch/menucpu"
winbench "$scratch/menucpu" --only menucpu --rest 10

# The toolbar's own scripts start their own X servers.
kill "$wmpid" "$xpid" 2>/dev/null || true
wait 2>/dev/null || true
wmpid=""
xpid=""
echo "windows: idle CPU with 10,000 and 100,000 reminders" >&2
bench/idle_cpu.sh "$build" 10000 20 > "$scratch/idle10k" 2>&1 || true
bench/idle_cpu.sh "$build" 100000 20 > "$scratch/idle100k" 2>&1 || true
echo "windows: start-up with 10,000 reminders, 5,011 links and 10,000 notes" >&2
bench/startup.sh "$build" 10000 "$runs" 5011 10000 > "$scratch/startup" 2>&1 || true

python3 bench/windows/report.py "$scratch" "$runs"
