#!/usr/bin/env bash
# CPU of the running toolbar with N reminders of every date rule (default 10000) while it is hidden
# in a StatusNotifier notification area, over SECONDS (default 30), with the connections that came
# to the session bus and the questions the area was asked over the same span. The area is a
# stand-in watcher (tolvane_trayarea, which Qt's tray icon takes for a real one) on a private
# session bus; the toolbar is hidden there as a user does it, by a click on its close button with
# Shift held. Figures are % of one core, as bench/idle_cpu.sh gives them.
#
#   bench/tray_idle.sh [BUILD_DIR] [REMINDERS] [SECONDS]
#
# BUILD_DIR holds a Release build of the program (default build-rel). Needs Xvfb, xdotool and
# dbus-daemon. The program runs on a private X server with a temporary home and data folders, is
# never asked to save and is killed at the end, so nothing of the user's is read or written. Not
# run by ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/startup/common.sh
build=${1:-build-rel}
count=${2:-10000}
span=${3:-30}
require_program "$build"
area="$build/bench/tolvane_trayarea"
[ -x "$area" ] || { echo "no $area (ninja -C $build tolvane_trayarea)" >&2; exit 1; }
require_tools tray_idle.sh Xvfb xdotool dbus-daemon

scratch=$(mktemp -d)
xpid=""
ppid_=""
bus=""
areapid=""
trap 'clean_up_scratch "$scratch" "$ppid_" "$areapid" "$bus" "$xpid"' EXIT

start_private_x "$scratch"
dbus-daemon --session --nofork --nopidfile --print-address=1 >"$scratch/bus" 2>/dev/null &
bus=$!
for _ in $(seq 100); do [ -s "$scratch/bus" ] && break; sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$scratch/bus")
export DBUS_SESSION_BUS_ADDRESS
"$area" watch >"$scratch/area" &
areapid=$!
for _ in $(seq 100); do grep -q '^ready' "$scratch/area" 2>/dev/null && break; sleep 0.05; done
grep -q '^ready' "$scratch/area" || { echo "the stand-in notification area did not start" >&2; exit 1; }
home="$scratch/home"
make_home "$home" "$count"

# The area's counts so far: "<questions> <icons>".
area_counts() {
    awk '$1 == "questions" { q = $2; i = $4 } END { print q + 0, i + 0 }' "$scratch/area"
}

in_home "$home" "$build/tolvane" >/dev/null 2>&1 &
ppid_=$!
read -r wx wy ww _ <<<"$(window_of "Tolvane Toolbar")"
# Time for the start-up work to finish, then the close button (16 by 15 pixels, 19 pixels from
# the right edge, 3 from the top) with Shift held.
sleep 3
xdotool mousemove --sync $((wx + ww - 11)) $((wy + 10)) keydown shift click 1 keyup shift mousemove 1900 1060
for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name '^Tolvane Toolbar$' 2>/dev/null || true)" ] &&
        [ "$(area_counts | cut -d' ' -f2)" -ge 1 ] && break
    sleep 0.05
done
[ -z "$(xdotool search --onlyvisible --name '^Tolvane Toolbar$' 2>/dev/null || true)" ] ||
    { echo "the toolbar did not hide in the notification area" >&2; exit 1; }
[ "$(area_counts | cut -d' ' -f2)" -ge 1 ] || { echo "no icon came to the notification area" >&2; exit 1; }
sleep 2

read -r q0 _ <<<"$(area_counts)"
c0=$("$area" connections)
read -r program xserver programs xservers <<<"$(measure "$ppid_")"
c1=$("$area" connections)
read -r q1 _ <<<"$(area_counts)"

printf 'CPU of the toolbar hidden in a StatusNotifier notification area, %d reminders, %d s (%% of one core)\n' \
    "$count" "$span"
printf '%-34s %9s\n' "program" "$program" "X server" "$xserver"
printf '%-34s %9d\n' "new session-bus connections" $((c1 - c0 - 1)) "questions to the area" $((q1 - q0))
printf 'goal: program at most 0.05 %%, no connections, no questions\n'
printf '(from utime+stime alone, 10 ms steps: program %s, X server %s)\n' "$programs" "$xservers"
