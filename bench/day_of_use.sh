#!/usr/bin/env bash
# The toolbar's resident memory over a day of use. The program runs on a private X server with
# openbox, in a temporary home with 10,000 reminders of every date rule, 5,011 links, 10,000 notes
# and ten reminders due every minute or two (on the toolbar's line, beside the toolbar and
# centred, in turn), and is used through xdotool as a person would: the reminder editor opened,
# a title committed and closed, a note added, the links menu opened, a link added and saved in
# the links editor, the text box typed in, the setup dialog confirmed, the add-reminder window
# opened and closed, and every message window answered (closed, or "Remind me again in" its
# first time). Each minute it prints the program's resident memory and its heap, beside the
# resident memory of a fresh start on the same data (the files as the program has written them,
# started on a second private X server and measured 20 seconds after its start, every ten
# minutes).
#
#   bench/day_of_use.sh [BUILD_DIR] [MINUTES]
#
# BUILD_DIR holds a Release build with tolvane and tolvane_benchdata (default build-rel); MINUTES
# defaults to 60. DAY_OF_USE_WRAPPER, when set, is a command the used program is started under (for
# instance "heaptrack -o /tmp/day"); its memory is then not what the table shows. Goal: after an hour, resident memory within 10 MB of a fresh start, and growing
# by less than 1 MB an hour after the first ten minutes. Needs Xvfb, openbox and xdotool. Nothing
# of the user's is read or written. Not run by ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/startup/common.sh
build=${1:-build-rel}
minutes=${2:-60}
require_program "$build"
require_tools day_of_use.sh Xvfb openbox xdotool

scratch=$(mktemp -d)
xpid=""
wmpid=""
ppid_=""
fresh_x=""
fresh_pid=""
cleanup() {
    # The used program first, asked to end; under a wrapper the program alone (the wrapper's
    # child of its name), so that a wrapper such as heaptrack ends by itself once it has written
    # its findings. Both are waited for, so that no write of the program's exit meets the removal
    # of its home.
    if [ -n "$ppid_" ]; then
        local program
        program=$(pgrep -P "$ppid_" -x tolvane 2>/dev/null | head -n1 || true)
        kill -TERM "${program:-$ppid_}" 2>/dev/null || true
        for _ in $(seq 300); do
            [ -d "/proc/$ppid_" ] || { [ -n "$program" ] && [ -d "/proc/$program" ]; } || break
            sleep 0.1
        done
        [ -n "$program" ] && kill -KILL "$program" 2>/dev/null || true
    fi
    for p in "$fresh_pid" "$ppid_" "$wmpid" "$fresh_x" "$xpid"; do
        [ -n "$p" ] && kill -KILL "$p" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# Settings of a user past the setup wizard: the toolbar at the top of the screen, 100 pixels from
# its left edge, no autohide.
write_settings() {
    mkdir -p "$1/config/tolvane"
    cat > "$1/config/tolvane/hkcu.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER]

[HKEY_CURRENT_USER\Software]

[HKEY_CURRENT_USER\Software\Tolvane]
"Global_TopForm"=dword:ffffffff
"Global_UseShadows"=dword:00000000
"Global_UseTransparency"=dword:00000000
"Global_Autohide_WaitTime"=dword:00002710
"Global_Autohide_Enabled"=dword:00000000
"Global_Autohide_SelectedHideMode"=dword:00000000
"Global_Config_MainForm_Width"=dword:00001383
"Global_Config_MainForm_Top"=dword:00000000
"Global_Config_MainForm_Left"=dword:000005dc
"First Time"=dword:00000000
"Global_CurID"=dword:00000001
EOF
    chmod 600 "$1/config/tolvane/hkcu.reg"
}

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
heap_kb() {
    awk '/\[heap\]/ {h = 1; next} /^[0-9a-f]+-/ {h = 0} h && /^Rss:/ {s += $2} END {print s + 0}' \
        "/proc/$1/smaps" 2>/dev/null || echo 0
}

# Waits up to five seconds (or $2 tenths of a second) for a visible window titled exactly $1;
# prints its id (nothing when it did not appear).
window_named() {
    local id=""
    for _ in $(seq "${2:-50}"); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}

opens=0
answered=0
missing=0
# Closes window $1 as the window manager's close does (Alt+F4 under openbox).
close_window() {
    xdotool windowactivate --sync "$1" key alt+F4 2>/dev/null || true
    sleep 0.4
}
opened() {
    if [ -n "$1" ]; then
        opens=$((opens + 1))
    else
        missing=$((missing + 1))
    fi
}

# The toolbar's buttons and the links menu, in screen pixels (the toolbar at 100, 0).
click_at() { xdotool mousemove "$1" "$2" click "${3:-1}"; }
links_button() { click_at 156 10; }
program_entry() { # $1: the entry's top in the toolbar's "Tolvane" category of the links menu
    links_button
    sleep 0.8
    xdotool mousemove 160 290
    sleep 1.0
    xdotool mousemove 200 300 mousemove 300 "$1"
    sleep 0.4
    xdotool click 1
}

answer_messages() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Reminder$' 2>/dev/null || true); do
        if [ $((answered % 3)) -eq 2 ]; then
            # Options, "Remind me again in", its first time.
            xdotool mousemove --window "$w" 197 64 click 1
            sleep 0.5
            xdotool key Down Right Return
        else
            xdotool mousemove --window "$w" 239 64 click 1
        fi
        answered=$((answered + 1))
        sleep 0.4
    done
    # The toolbar's line: its answer menu, the first answer.
    click_at 350 10 3
    sleep 0.4
    xdotool key Down Return
    sleep 0.3
}

# Waits for the window titled $1 that the step before opens and counts it; sets w to it, false
# when it did not appear.
await() {
    w=$(window_named "$1")
    opened "$w"
    [ -n "$w" ]
}
# Clicks at $1, $2 inside the window w.
click_in() { xdotool mousemove --window "$w" "$1" "$2" click 1; }

round=0
w=""
editor() {
    click_at 238 10
    await Reminders || return 0
    sleep 0.8
    click_in 150 40 # the first card
    sleep 0.5
    click_in 517 13 # Message
    sleep 0.3
    click_in 470 74 # Title
    xdotool key ctrl+a type "Reminder of round $round"
    # Another card commits the title.
    click_in 150 220
    sleep 0.5
    close_window "$w"
}

notes() {
    click_at 260 10
    await Notes || return 0
    sleep 0.8
    click_in 254 450 # Add new note
    sleep 0.4
    xdotool type "A note of round $round"
    xdotool key Return
    sleep 0.3
    close_window "$w"
}

links_menu() {
    links_button
    sleep 0.8
    xdotool mousemove 160 98
    sleep 1.0
    xdotool key Escape
    sleep 0.2
    xdotool key Escape
    opens=$((opens + 1))
}

links_editor() {
    program_entry 458
    await "'My Links' menu setup" || return 0
    sleep 0.8
    click_in 130 155 # a link
    sleep 0.3
    click_in 45 15 # Add Link
    sleep 0.4
    click_in 447 68 # Title
    xdotool key ctrl+a type "Link of round $round"
    xdotool key Tab
    sleep 0.2
    click_in 520 15 # Save
    sleep 0.4
    close_window "$w"
}

textbox() {
    click_at 282 10
    await Textbox || return 0
    xdotool type "text of round $round "
    close_window "$w"
}

setup_dialog() {
    program_entry 506
    await Setup || return 0
    sleep 0.5
    click_in 209 325 # Ok
    sleep 0.4
}

add_reminder() {
    click_at 217 10
    await "Add new reminder" || return 0
    sleep 0.5
    close_window "$w"
}

# A fresh start on the data as it is now, on a second private X server; prints its resident kB
# 20 seconds after its start.
fresh_rss() {
    local home="$scratch/fresh" kb display
    rm -rf "$home"
    mkdir -p "$home/runtime"
    chmod 700 "$home/runtime"
    cp -a "$main_home/data" "$main_home/config" "$home/"
    : > "$scratch/fresh_display"
    Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$scratch/fresh_display" 2>/dev/null &
    fresh_x=$!
    for _ in $(seq 100); do [ -s "$scratch/fresh_display" ] && break; sleep 0.05; done
    display=":$(head -n1 "$scratch/fresh_display")"
    (DISPLAY="$display" in_home "$home" "$build/tolvane" >/dev/null 2>&1) &
    fresh_pid=$!
    sleep 20
    kb=$(rss_kb "$fresh_pid")
    kill -KILL "$fresh_pid" "$fresh_x" 2>/dev/null || true
    wait "$fresh_pid" "$fresh_x" 2>/dev/null || true
    fresh_pid=""
    fresh_x=""
    echo "$kb"
}

start_private_x "$scratch"
main_home="$scratch/home"
make_home "$main_home" 10000 5011 10000 10
write_settings "$main_home"
echo "day_of_use: on display $DISPLAY, home $main_home" >&2
HOME="$main_home" openbox >/dev/null 2>&1 &
wmpid=$!
sleep 1
(in_home "$main_home" ${DAY_OF_USE_WRAPPER:-} "$build/tolvane" >/dev/null 2>&1) &
ppid_=$!
[ -n "$(window_named 'Tolvane Toolbar' 600)" ] || { echo "the toolbar did not appear" >&2; exit 1; }
sleep 3

fresh=$(fresh_rss)
start=$(date +%s)
end=$((start + minutes * 60))
next=$start
first=""
echo "minute  rss MB  heap MB  fresh MB  rss-fresh MB  window opens  messages answered"
sample() {
    local m kb heap
    m=$(( ($(date +%s) - start) / 60 ))
    kb=$(rss_kb "$ppid_")
    heap=$(heap_kb "$ppid_")
    [ -n "$first" ] || first=$kb
    awk -v m="$m" -v r="$kb" -v h="$heap" -v f="$fresh" -v o="$opens" -v a="$answered" 'BEGIN {
        printf "%6d  %6.1f  %7.1f  %8.1f  %12.1f  %12d  %17d\n", m, r / 1024, h / 1024, f / 1024, (r - f) / 1024, o, a }'
}
sample
next=$((next + 60))
while [ "$(date +%s)" -lt "$end" ]; do
    [ -d "/proc/$ppid_" ] || { echo "the program ended" >&2; exit 1; }
    round=$((round + 1))
    for step in answer_messages editor notes links_menu textbox answer_messages links_editor \
        setup_dialog add_reminder; do
        # The links editor and the setup dialog every other round: the list grows by one link.
        case $step in links_editor | setup_dialog) [ $((round % 2)) -eq 0 ] || continue ;; esac
        "$step"
        if [ "$(date +%s)" -ge "$next" ]; then
            m=$(( ($(date +%s) - start) / 60 ))
            if [ $((m % 10)) -eq 0 ] && [ "$m" -gt 0 ]; then
                fresh=$(fresh_rss)
            fi
            sample
            next=$((next + 60))
        fi
        [ "$(date +%s)" -lt "$end" ] || break
    done
done
sample
echo "windows that did not appear: $missing"
