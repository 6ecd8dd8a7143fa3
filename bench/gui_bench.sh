#!/usr/bin/env bash
# Spanly beside the calendar dialogs a user could open instead (zenity --calendar, gsimplecal)
# and the least X client there is (xlogo), in alternation on one virtual display (Xvfb) under
# the openbox window manager. For each program and run:
#   ttw    time from the program's start to its window being viewable, in ms, from the X
#          server's events (bench/WindowWatch.cpp, built here)
#   hwm    peak resident memory (VmHWM), in kB, read after the idle
#   sc     system calls during 3 s of idle, 1 s after the window came (perf, else strace)
#   csw    wake-ups in the same 3 s: context switches of all its threads, from /proc
# then the medians and Spanly's ratios to the others. Installs the Debian packages it needs.
#   bench/gui_bench.sh [RUNS [SPANLY]]
# RUNS measured rounds (default 5) after one warm-up round; SPANLY the program file to measure
# (default: the release build, built here), to compare builds. BENCH_LOCALE names the locale Spanly
# runs under (default C.UTF-8); LOCPATH, when set, is passed on to find it. BENCH_SESSION_BUS=keep
# leaves the session bus of the environment to the programs (to measure them on a desktop whose
# accessibility is off, as tests/atspi/desktop.sh --accessibility off makes one); by default they
# run without one.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
idle=3
settle=1

scripts/deps.sh build bench
if [ -n "${2:-}" ]; then
    spanly=$(realpath "$2")
else
    cmake --preset release >/dev/null
    cmake --build --preset release >/dev/null
    spanly=$PWD/build/release/app/spanly
fi

work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
    [ -n "$wm" ] && { kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; }
    [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT
c++ -O2 -std=c++20 -o "$work/WindowWatch" bench/WindowWatch.cpp -lX11
watch=$work/WindowWatch

# The display and the window manager; the programs start once openbox has finished starting.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
mkdir "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home" \
    openbox --sm-disable --startup "touch '$work/ready'" >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 200); do [ -e "$work/ready" ] && break; sleep 0.05; done
[ -e "$work/ready" ] || { echo "gui_bench: openbox did not start" >&2; exit 1; }

# As on a plain X session: no session bus, no Wayland.
[ "${BENCH_SESSION_BUS:-}" = keep ] || unset DBUS_SESSION_BUS_ADDRESS
unset SESSION_MANAGER WAYLAND_DISPLAY XMODIFIERS
# Spanly runs under the locale asked for; the others (found by their English titles) and the
# script's own tools under C.
export LC_ALL=C.UTF-8 GDK_BACKEND=x11
locale=${BENCH_LOCALE:-C.UTF-8}

if command -v perf >/dev/null &&
    perf stat -x, -e raw_syscalls:sys_enter -o /dev/null true 2>/dev/null; then
    counter=perf
else
    counter=strace
fi

. bench/switches.sh
status_kb() {  # pid field
    awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"
}

# One run: label, window title, command. Appends "label ttw hwm sc csw" to the results.
run_one() {
    local label=$1 title=$2 round=$3
    shift 3
    rm -f "$work/result"
    mkfifo "$work/result"
    local lc=C.UTF-8
    [ "$label" = spanly ] && lc=$locale
    LC_ALL=$lc "$watch" launch "$title" 20000 "$work/$label.log" "$@" 3>"$work/result" &
    local watcher=$!
    local ttw window pid
    read -r -t 30 ttw window pid <"$work/result" || true
    if ! [[ $ttw =~ ^[0-9]+$ ]]; then
        echo "$label: no window ($ttw $window); its output:" >&2
        cat "$work/$label.log" >&2
        wait "$watcher" || true
        return 1
    fi
    sleep "$settle"
    local before sc after
    before=$(switches "$pid")
    if [ "$counter" = perf ]; then
        perf stat -x, -e raw_syscalls:sys_enter -o "$work/perf" -p "$pid" -- sleep "$idle" \
            >/dev/null 2>&1
        after=$(switches "$pid")
        # A thread that never ran in the time is "not counted": it made no calls.
        sc=$(awk -F, '$3 == "raw_syscalls:sys_enter" { print ($1 ~ /^[0-9]+$/) ? $1 : 0 }' \
            "$work/perf")
    else
        # Tracing itself wakes the program: the switches are counted first, without it.
        sleep "$idle"
        after=$(switches "$pid")
        timeout -s INT "$idle" strace -c -f -p "$pid" -o "$work/strace" >/dev/null 2>&1 || true
        sc=$(awk '$NF == "total" { print $4 }' "$work/strace")
    fi
    local hwm
    hwm=$(status_kb "$pid" VmHWM)
    "$watch" close "$window"
    local ended=0
    for _ in $(seq 100); do
        kill -0 "$watcher" 2>/dev/null || { ended=1; break; }
        sleep 0.05
    done
    [ "$ended" = 1 ] || kill -9 "$pid" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    printf '%-10s %-6s ttw %7.1f ms  hwm %7s kB  idle: %s syscalls, %s switches\n' \
        "$label" "$round" "$(echo "$ttw" | awk '{ print $1 / 1000 }')" "$hwm" "${sc:-0}" \
        "$((after - before))"
    [ "$round" = warm-up ] ||
        echo "$label $(echo "$ttw" | awk '{ print $1 / 1000 }') $hwm ${sc:-0} $((after - before))" \
            >>"$work/results"
}

round() {
    run_one spanly Spanly "$1" "$spanly"
    run_one zenity "Calendar selection" "$1" zenity --calendar
    run_one gsimplecal gsimplecal "$1" gsimplecal
    run_one xlogo xlogo "$1" xlogo
}

echo "# display $DISPLAY under openbox, locale $locale; syscalls by $counter; $runs rounds after a warm-up"
round warm-up
for r in $(seq "$runs"); do round "$r"; done

awk '
function median(list, n,   i, j, t, a) {
    split(list, a, " ")
    for (i = 2; i <= n; i++) { t = a[i] + 0; for (j = i - 1; j >= 1 && a[j] + 0 > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ n[$1]++; for (m = 2; m <= 5; m++) v[$1, m] = v[$1, m] " " $m }
END {
    split("spanly zenity gsimplecal xlogo", order, " ")
    print "\n== medians"
    printf "%-10s %10s %10s %12s %12s\n", "program", "ttw ms", "hwm kB", "idle calls", "idle wakes"
    for (i = 1; i <= 4; i++) {
        p = order[i]
        for (m = 2; m <= 5; m++) med[p, m] = median(substr(v[p, m], 2), n[p])
        printf "%-10s %10.1f %10d %12d %12d\n", p, med[p, 2], med[p, 3], med[p, 4], med[p, 5]
    }
    print "\n== Spanly against each (Spanly / other)"
    printf "%-10s %10s %10s\n", "other", "ttw", "hwm"
    for (i = 2; i <= 4; i++) {
        p = order[i]
        printf "%-10s %10.2f %10.2f\n", p, med["spanly", 2] / med[p, 2], med["spanly", 3] / med[p, 3]
    }
    t = med["spanly", 2] / med["xlogo", 2]; h = med["spanly", 3] / med["xlogo", 3]
    print "\n== targets"
    printf "time to window at most 1.5 x xlogo: %.2f x  %s\n", t, t <= 1.5 ? "met" : "MISSED"
    printf "peak memory at most 2 x xlogo:      %.2f x  %s\n", h, h <= 2 ? "met" : "MISSED"
    printf "no system calls while idle:         %d     %s\n", med["spanly", 4], med["spanly", 4] == 0 ? "met" : "MISSED"
}' "$work/results"
