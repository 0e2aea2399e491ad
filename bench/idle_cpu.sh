#!/usr/bin/env bash
# CPU of the running toolbar with N reminders of every date rule (default 10000) while it sits idle, while the
# pointer rests on a toolbar button and while it rests on the grip (the right edge), each over
# SECONDS (default 20), together with the X server's CPU over the same span. The bare window of
# bench/startup.sh (the toolbar's flags, the same Qt modules) is measured the same way in the
# same run. Figures are % of one core: the CPU time of all the process's threads (utime + stime
# from /proc/PID/stat, and the finer /proc/PID/task/*/schedstat where the kernel has it).
#
#   bench/idle_cpu.sh [BUILD_DIR] [REMINDERS] [SECONDS]
#
# BUILD_DIR holds a Release build of the program (default build-rel). Needs Xvfb, xdotool,
# pkg-config and g++ (the bare window is built in the run).
# The program runs on a private X server with a temporary home and data folders, is never asked
# to save and is killed at the end, so nothing of the user's is read or written. Not run by
# ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/startup/common.sh
build=${1:-build-rel}
count=${2:-10000}
span=${3:-20}
require_program "$build"
require_tools idle_cpu.sh Xvfb xdotool pkg-config g++

scratch=$(mktemp -d)
xpid=""
ppid_=""
trap 'clean_up_scratch "$scratch" "$ppid_" "$xpid"' EXIT

build_bare_window "$scratch"
start_private_x "$scratch"
home="$scratch/home"
make_home "$home" "$count"

# Runs one program and measures it idle, on a button and on the grip. $1: label, $2: title of
# its window, $3 $4: where its button is inside the window; the rest: the command.
run_one() {
    local label=$1 title=$2 bx=$3 by=$4 wx wy ww wh
    shift 4
    in_home "$home" "$@" >/dev/null 2>&1 &
    ppid_=$!
    read -r wx wy ww wh <<<"$(window_of "$title")"
    # Away from every window first; then time for the start-up work to finish.
    xdotool mousemove --sync 1900 1060
    sleep 3
    echo "$label idle $(measure "$ppid_")" >> "$scratch/results"
    xdotool mousemove --sync $((wx + bx)) $((wy + by))
    sleep 2
    echo "$label button $(measure "$ppid_")" >> "$scratch/results"
    xdotool mousemove --sync $((wx + ww - 2)) $((wy + wh / 2))
    sleep 2
    echo "$label grip $(measure "$ppid_")" >> "$scratch/results"
    xdotool mousemove --sync 1900 1060
    kill -KILL "$ppid_" 2>/dev/null
    wait "$ppid_" 2>/dev/null || true
    ppid_=""
}

: > "$scratch/results"
# The toolbar's "My Links" button lies at 8, 3 and is 97 by 15 pixels.
run_one tolvane "Tolvane Toolbar" 56 10 "$build/tolvane"
run_one bare "Bare Window" 56 10 "$scratch/bare_window" --stay

awk -v n="$count" -v s="$span" '
    { p[$1 " " $2] = $3; x[$1 " " $2] = $4; ps[$1 " " $2] = $5; xs[$1 " " $2] = $6 }
    END {
        printf "CPU of the running toolbar, %d reminders, %d s per span (%% of one core)\n", n, s
        printf "%-20s %9s %9s %9s %9s   %s\n", "", "program", "X server", "together", "bare", "goal"
        split("idle button grip", what, " ")
        split("idle|pointer on a button|pointer on the grip", names, "|")
        for (i = 1; i <= 3; i++) {
            k = "tolvane " what[i]; b = "bare " what[i]
            goal = i == 1 ? (n > 10000 ? "program at most 0.3 % (100k)" : "program at most 0.05 %") : "together at most 0.1 %"
            printf "%-20s %9.4f %9.4f %9.4f %9.4f   %s\n", names[i], p[k], x[k], p[k] + x[k],
                   p[b] + x[b], goal
        }
        printf "(from utime+stime alone, 10 ms steps: idle %.4f, button %.4f, grip %.4f; X server %.4f, %.4f, %.4f)\n",
               ps["tolvane idle"], ps["tolvane button"], ps["tolvane grip"],
               xs["tolvane idle"], xs["tolvane button"], xs["tolvane grip"]
        printf "(\"bare\" is the bare window and the X server together over the same spans)\n"
    }' "$scratch/results"
