#!/usr/bin/env bash
# Spanly's idle while a screen reader listens: on a private desktop with accessibility on
# (tests/atspi/desktop.sh), the program and then Orca; once Orca has spoken the program's window,
# and a second after that, the program's wake-ups (context switches of all its threads, from
# /proc) and system calls (strace) during 3 s of idle.
#   bench/atspi_idle.sh [SPANLY]
# SPANLY: the program file to measure (default: the release build, built here).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${1:-}" ]; then
    spanly=$(realpath "$1")
else
    cmake --preset release >/dev/null
    cmake --build --preset release --target spanly >/dev/null
    spanly=$PWD/build/release/app/spanly
fi
export SPANLY=$spanly ORCA_LAUNCHER=$PWD/tests/atspi/run_orca.py
exec tests/atspi/desktop.sh bash -c '
set -euo pipefail
. bench/switches.sh
log=$SPANLY_DESKTOP/orca.log
"$SPANLY" & pid=$!
sleep 1
/usr/bin/python3 "$ORCA_LAUNCHER" "$log" >/dev/null 2>&1 & orca=$!
for _ in $(seq 300); do grep -q "SPEECH OUTPUT: .Spanly frame" "$log" 2>/dev/null && break; sleep 0.1; done
grep -q "SPEECH OUTPUT: .Spanly frame" "$log" || { echo "atspi_idle: Orca did not speak" >&2; exit 1; }
sleep 1
before=$(switches "$pid"); sleep 3; after=$(switches "$pid")
timeout -s INT 3 strace -c -f -p "$pid" -o "$SPANLY_DESKTOP/strace" >/dev/null 2>&1 || true
calls=$(awk "\$NF == \"total\" { print \$4 }" "$SPANLY_DESKTOP/strace")
echo "with Orca listening: idle 3 s: ${calls:-0} system calls, $((after - before)) switches"
kill "$orca" "$pid"
wait "$pid" 2>/dev/null || true
'
