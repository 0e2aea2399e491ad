#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test headless, in parallel. Arguments go to ctest (./test.sh -R ExitWrites runs
# those tests alone, with the X servers of the desktop tests).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON -DTOLVANE_WERROR=ON >/dev/null
cmake --build build-test -j"$jobs"

# Every source file is formatted as .clang-format says.
find . \( -path './build*' -o -path './.git' \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror

# Headless, fixed time zone and language; the tests never touch the real home folder.
scratch=$(mktemp -d)
xpids=()
cleanup() {
    for p in "${xpids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen TZ=UTC LANG=C.UTF-8 LC_ALL=C.UTF-8
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The desktop tests need real X servers with window managers: Xvfb with openbox for all of them,
# and Xvfb with xfwm4, with metacity and with icewm for those that meet what differs between
# window managers, each on a display number of its own so that the four run side by side. Without
# them the run fails here instead of skipping those tests.
for tool in Xvfb openbox xfwm4 metacity icewm dbus-run-session; do
    if ! command -v "$tool" >/dev/null; then
        echo "test.sh: the desktop tests need $tool (scripts/deps.sh installs it)" >&2
        exit 1
    fi
done
# Starts an X server of the screen size the desktop tests expect; its display is then in
# $started_display.
start_xserver() {
    local name=$1
    Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$scratch/$name.display" >"$scratch/$name.xvfb.log" 2>&1 &
    xpids+=($!)
    for _ in $(seq 100); do [[ -s "$scratch/$name.display" ]] && break; sleep 0.1; done
    if [[ ! -s "$scratch/$name.display" ]]; then
        echo "test.sh: no X server could be started for the desktop tests:" >&2
        cat "$scratch/$name.xvfb.log" >&2
        exit 1
    fi
    started_display=":$(tr -d '[:space:]' <"$scratch/$name.display")"
}
# Waits until a window manager has taken the display (it names itself on the root window); on a
# loaded machine that can take several seconds.
wait_for_wm() {
    local display=$1 name=$2
    for _ in $(seq 300); do
        DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "test.sh: $name did not start on $display within 30 s:" >&2
    pgrep -a -x "$name" >&2 || echo "test.sh: no $name process runs" >&2
    cat "$scratch/$name.log" >&2
    exit 1
}
start_xserver openbox
openbox_display=$started_display
start_xserver xfwm4
xfwm4_display=$started_display
start_xserver metacity
metacity_display=$started_display
start_xserver icewm
icewm_display=$started_display
DISPLAY=$openbox_display HOME="$scratch/home" openbox >"$scratch/openbox.log" 2>&1 &
xpids+=($!)
openbox_pid=$!
# xfwm4 reads its settings through a session bus of its own, and keeps no compositor. It ends
# with its X server, and its bus with it (not killed here: the bus would outlive it).
# Its own process writes its number down, for the tests that hold the window manager back.
DISPLAY=$xfwm4_display HOME="$scratch/home" NO_AT_BRIDGE=1 \
    dbus-run-session -- sh -c 'echo $$ >"$0"; exec xfwm4 --compositor=off' "$scratch/xfwm4.pid" \
    >"$scratch/xfwm4.log" 2>&1 &
DISPLAY=$metacity_display HOME="$scratch/home" metacity --replace --sm-disable >"$scratch/metacity.log" 2>&1 &
xpids+=($!)
metacity_pid=$!
# icewm as it comes, with its taskbar, but for the taskbar's clock, which would redraw it every
# second for nothing the tests look at. Its settings folder is its own.
mkdir -p "$scratch/icewm"
echo 'TaskBarShowClock=0' >"$scratch/icewm/preferences"
DISPLAY=$icewm_display HOME="$scratch/home" ICEWM_PRIVCFG="$scratch/icewm" icewm >"$scratch/icewm.log" 2>&1 &
xpids+=($!)
icewm_pid=$!
wait_for_wm "$openbox_display" openbox
wait_for_wm "$xfwm4_display" xfwm4
wait_for_wm "$metacity_display" metacity
wait_for_wm "$icewm_display" icewm
export DISPLAY=$openbox_display
export TOLVANE_TEST_DISPLAY_openbox=$openbox_display TOLVANE_TEST_DISPLAY_xfwm4=$xfwm4_display \
       TOLVANE_TEST_DISPLAY_metacity=$metacity_display TOLVANE_TEST_DISPLAY_icewm=$icewm_display
export TOLVANE_TEST_WM_PID_openbox=$openbox_pid TOLVANE_TEST_WM_PID_xfwm4=$(cat "$scratch/xfwm4.pid") \
       TOLVANE_TEST_WM_PID_metacity=$metacity_pid TOLVANE_TEST_WM_PID_icewm=$icewm_pid

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test -j"$jobs" --output-on-failure --timeout 300 "$@"
