#!/usr/bin/env bash
# The toolbar's main thread during a delivery and the write of the reminders file that follows it,
# with N reminders of every date rule (default 100000): the longest time it stayed away from its
# event loop. The main thread's state is sampled from /proc/PID/task/PID/stat about every 0.2 ms
# from the start-up's end until 15 s after the delivery: it sleeps (S) while it waits in its event
# loop; a run of samples in any other state (running, or waiting for the disk) is a stay away from
# it, and the longest run is reported, with the runs of 50 ms or more.
#
#   bench/write_stall.sh [BUILD_DIR] [REMINDERS]
#
# BUILD_DIR holds a Release build of the program and of tolvane_benchdata (default build-rel).
# Needs Xvfb and python3. The program runs on a private X server with a temporary home, one
# reminder due about a minute after the start; it is killed at the end. Not run by ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/startup/common.sh
build=${1:-build-rel}
count=${2:-100000}
require_program "$build"
require_tools write_stall.sh Xvfb python3

scratch=$(mktemp -d)
xpid=""
ppid_=""
trap 'clean_up_scratch "$scratch" "$ppid_" "$xpid"' EXIT

start_private_x "$scratch"
home="$scratch/home"
# Due at the start of the minute after next, so the start-up is over by then.
make_home "$home" "$count" 0 0 0 2
file="$home/data/tolvane/User-1/reminders.dat"
before=$(stat -c %Y.%N "$file" 2>/dev/null || true)
in_home "$home" "$build/tolvane" >/dev/null 2>&1 &
ppid_=$!
sleep 8

python3 - "$ppid_" "$file" <<'PY'
import os, sys, time
pid, path = int(sys.argv[1]), sys.argv[2]
stat = f"/proc/{pid}/task/{pid}/stat"
def state():
    with open(stat) as f:
        return f.read().rsplit(")", 1)[1].split()[0]
def mtime():
    try:
        return os.stat(path).st_mtime_ns
    except FileNotFoundError:
        return 0
first = mtime()
written = None
start = time.monotonic()
runs, run_from, longest = [], None, 0.0
deadline = start + 200
while time.monotonic() < deadline:
    now = time.monotonic()
    s = state()
    if s != "S":
        if run_from is None:
            run_from = now
    elif run_from is not None:
        length = now - run_from
        longest = max(longest, length)
        if length >= 0.05:
            runs.append((round(run_from - start, 3), round(length * 1000, 1)))
        run_from = None
    if written is None and mtime() != first:
        written = now
        deadline = now + 15
    time.sleep(0.0002)
print(f"reminders file written after the delivery: {'yes' if written else 'no'}"
      + (f" ({written - start:.1f} s into the sampling)" if written else ""))
print(f"longest stay of the main thread away from its event loop: {longest * 1000:.1f} ms")
for at, ms in runs:
    print(f"  {ms} ms at {at} s")
PY
