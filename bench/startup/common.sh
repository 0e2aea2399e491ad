# Shared by the scripts under bench/ (sourced, from the top of the source tree): the bare window,
# a private X server, a temporary home with the data files, the clean-up of a scratch folder, a
# window found by its title, the CPU of a process over a span and the check for the tools a script
# needs.

# Ends the script unless $1 holds a build of the program and of its bench data writer; sets
# benchdata to the writer.
require_program() {
    [ -x "$1/tolvane" ] || { echo "no program in $1 (build it with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 1; }
    benchdata="$1/bench/tolvane_benchdata"
    [ -x "$benchdata" ] || { echo "no $benchdata (ninja -C $1 tolvane_benchdata)" >&2; exit 1; }
}

# Ends the script unless every command named after the script's name ($1) is installed.
require_tools() {
    local script=$1 tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$script needs $tool, which is not installed" >&2; exit 1; }
    done
}

# Builds the bare window into "$1/bare_window", with the same compiler and flags class as a
# Release build.
build_bare_window() {
    g++ -std=c++20 -O2 -fPIC -I. bench/startup/bare_window.cpp -o "$1/bare_window" \
        $(pkg-config --cflags --libs Qt6Widgets Qt6Multimedia Qt6Network)
}

# Starts a private X server; sets xpid and DISPLAY. $1: a scratch folder.
start_private_x() {
    Xvfb -displayfd 4 -screen 0 1920x1080x24 -nolisten tcp 4>"$1/display" 2>/dev/null &
    xpid=$!
    for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -n1 "$1/display")"
    export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
}

# A fresh home folder $1 with the data, settings and runtime folders, a reminders file of $2
# reminders of every date rule, and a links file of $3 entries and a notes file of $4 notes
# (0 or none: no such file). Written by tolvane_benchdata (see bench/benchdata/main.cpp): no
# reminder is due or missed while the scripts measure, but for $5 more reminders (default none)
# that are due every minute or two, and the first reminder due once $6 minutes after the write
# (default never). The settings are those of a user past the first-run setup wizard, which
# therefore does not open; the rest keep the program's defaults.
make_home() {
    rm -rf "$1"
    mkdir -p "$1/data/tolvane/User-1" "$1/config/tolvane" "$1/runtime"
    chmod 700 "$1/runtime" "$1/config/tolvane"
    printf '%s\n' REGEDIT4 '' '[HKEY_CURRENT_USER]' '' '[HKEY_CURRENT_USER\Software]' '' \
        '[HKEY_CURRENT_USER\Software\Tolvane]' '"First Time"=dword:00000000' \
        '"Global_CurID"=dword:00000001' > "$1/config/tolvane/hkcu.reg"
    chmod 600 "$1/config/tolvane/hkcu.reg"
    "$benchdata" "$1/data/tolvane/User-1" "$2" "${3:-0}" "${4:-0}" "${5:-0}" ${6:+"$6"}
}

# For a trap on EXIT: kills process $2 outright (a measured program, ended without its exit), asks
# the processes $3... to end (window managers, X servers), waits for them and removes the scratch
# folder $1. A blank id or a process already gone is passed over: under set -e a failed kill would
# otherwise end the clean-up before the folder is removed.
clean_up_scratch() {
    local folder=$1 killed=$2
    shift 2
    [ -z "$killed" ] || kill -KILL "$killed" 2>/dev/null || true
    for p in "$@"; do
        [ -z "$p" ] || kill "$p" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$folder"
}

# Becomes the command, with the home folder $1 and every XDG folder inside it (so its process id
# is the one measured). Call it in a subshell, a pipeline or the background.
in_home() {
    local home=$1
    shift
    HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        XDG_RUNTIME_DIR="$home/runtime" TOLVANE_UNATTENDED=1 exec "$@"
}

# CPU nanoseconds of a process so far: "<utime+stime in ns> <schedstat ns or ->".
cpu_of() {
    local pid=$1 tick stat sched=0 f a
    tick=$(getconf CLK_TCK)
    stat=$(awk -v t="$tick" '{ sub(/^.*\) /, ""); printf "%.0f", ($12 + $13) * 1e9 / t }' "/proc/$pid/stat")
    for f in /proc/"$pid"/task/*/schedstat; do
        [ -r "$f" ] || { sched=-; break; }
        read -r a _ < "$f"
        sched=$((sched + a))
    done
    echo "$stat $sched"
}

# Measures one span of $span seconds of process $1 and of the X server $xpid: prints
# "<program %> <X server %> <program % from stat> <X % from stat>".
measure() {
    local pid=$1 p0 x0 p1 x1 t0 t1
    read -r p0s p0 <<<"$(cpu_of "$pid")"
    read -r x0s x0 <<<"$(cpu_of "$xpid")"
    t0=$(date +%s%N)
    sleep "$span"
    read -r p1s p1 <<<"$(cpu_of "$pid")"
    read -r x1s x1 <<<"$(cpu_of "$xpid")"
    t1=$(date +%s%N)
    awk -v p0="$p0" -v p1="$p1" -v x0="$x0" -v x1="$x1" -v p0s="$p0s" -v p1s="$p1s" \
        -v x0s="$x0s" -v x1s="$x1s" -v dt=$((t1 - t0)) 'BEGIN {
        if (p0 == "-") { p0 = p0s; p1 = p1s; x0 = x0s; x1 = x1s }
        printf "%.4f %.4f %.4f %.4f\n", (p1 - p0) * 100 / dt, (x1 - x0) * 100 / dt,
               (p1s - p0s) * 100 / dt, (x1s - x0s) * 100 / dt }'
}

# The window of a process by its title; prints "X Y WIDTH HEIGHT".
window_of() {
    local name=$1 id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && break
        sleep 0.05
    done
    [ -n "$id" ] || { echo "no window titled \"$name\" appeared" >&2; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y $WIDTH $HEIGHT"
}
