#!/usr/bin/env bash
# Where a program's resident memory lies: each program file given is started RUNS times in turn on
# a virtual display (Xvfb) without a session bus, and 2 s after its start its peak (VmHWM) and its
# resident memory of the program file itself, of its heap and of its other anonymous memory are
# read from /proc, in kB. Two builds side by side show which part of a difference is code (the
# program file's pages, shared and clean) and which is the process's own data.
#   bench/resident_by_mapping.sh RUNS PROGRAM...
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:?runs}
shift
[ $# -gt 0 ] || { echo "resident_by_mapping: name at least one program" >&2; exit 2; }

scripts/deps.sh build bench
work=$(mktemp -d)
xvfb=""
program=""
cleanup() {
    [ -n "$program" ] && { kill "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true; }
    [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

printf '%-60s %8s %8s %8s %8s\n' program hwm file heap anon
for _ in $(seq "$runs"); do
    for file in "$@"; do
        path=$(realpath "$file")
        "$path" >/dev/null 2>&1 &
        program=$!
        sleep 2
        hwm=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$program/status")
        read -r own heap anon < <(awk -v exe="$path" '
            /^[0-9a-f]+-[0-9a-f]+ / { name = $6 }
            $1 == "Rss:" {
                if (name == exe) own += $2
                else if (name == "[heap]") heap += $2
                else if (name == "") anon += $2
            }
            END { print own + 0, heap + 0, anon + 0 }' "/proc/$program/smaps")
        kill "$program"
        wait "$program" 2>/dev/null || true
        program=""
        printf '%-60s %8s %8s %8s %8s\n' "$file" "$hwm" "$own" "$heap" "$anon"
    done
done
