#!/usr/bin/env bash
# The Windows program's start under Wine beside the least window program there is
# (bench/windows/MinimalWindow.cpp), in alternation, in one Wine session on a virtual display.
# For each program and run, from bench/windows/StartWatch.cpp inside the session:
#   ttw      time from the process's start to its first visible window, in ms
#   private  its private bytes, in kB, 500 ms after the window came
#   working  its peak working set, in kB
# then the medians. No assistive client asks for the program's objects.
#   bench/windows_start.sh [RUNS [SPANLY]]
# RUNS measured rounds (default 7) after one warm-up round; SPANLY the program file to measure
# (default: the one of build/windows-x64), to compare builds. Builds what it needs there.
set -euo pipefail
# Without a display, on a virtual one of its own.
[ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
runs=${1:-7}
given=${2:+$(realpath "$2")}
cd "$(dirname "$0")/.."
build=build/windows-x64
cmake --preset windows-x64 >/dev/null
cmake --build "$build" -j3 --target spanly minimal_window start_watch >/dev/null
build=$(realpath "$build")
# A prefix of its own, so that no test's session is ended here.
export WINEPREFIX=${WINEPREFIX:-$build/wine-bench}
runner=(tests/platform/win32/RunUnderWine.sh "$(sed -n 's/^SPANLY_WINE:FILEPATH=//p' "$build/CMakeCache.txt")")
work=$(mktemp -d)
trap 'rm -rf "$work"; "${runner[@]}" --end >/dev/null 2>&1 || true' EXIT

measure() {
    "${runner[@]}" "$build/bench/windows/start_watch.exe" "$1" 2>/dev/null | tr -d '\r'
}

"${runner[@]}" --start >/dev/null
# A program's file as Wine's drive Z: names it.
windows_path() {
    local path=${1//\//\\}
    echo "Z:$path"
}
spanly=$(windows_path "${given:-$build/app/spanly.exe}")
minimal=$(windows_path "$build/bench/windows/minimal_window.exe")
measure "$spanly" >/dev/null
measure "$minimal" >/dev/null
for _ in $(seq "$runs"); do
    measure "$spanly" >>"$work/spanly"
    measure "$minimal" >>"$work/minimal"
done
printf '%-8s %10s %12s %12s\n' program ttw_ms private_kB working_kB
for program in spanly minimal; do
    printf '%-8s' "$program"
    for field in ttw private working; do
        sed -n "s/.*$field=\([0-9.]*\).*/\1/p" "$work/$program" | sort -n |
            awk '{ v[NR] = $1 } END { printf " %11s", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
    done
    printf '\n'
done
