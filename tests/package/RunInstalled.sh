#!/usr/bin/env bash
# Starts the program of an unpacked package on the display, waits for its window, by the window
# class that its desktop entry names, and closes it as a user would; the program must end with
# exit code 0.
#   RunInstalled.sh ROOT
set -euo pipefail
root=$1
desktop=$root/usr/share/applications/io.github.spanly.Spanly.desktop
class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
program=$root/usr/bin/$(sed -n 's/^Exec=//p' "$desktop")

"$program" &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1) ||
    { echo "FAIL: the program shows no window" >&2; exit 1; }
xwininfo -id "$window" | grep -q 'Map State: IsViewable' ||
    { echo "FAIL: the window is not viewable" >&2; exit 1; }
# Desktops match the window to its entry by the class, letter for letter.
classes=$(xprop -id "$window" WM_CLASS)
grep -qF ", \"$class\"" <<<"$classes" ||
    { echo "FAIL: the entry's class '$class' is not the window's: $classes" >&2; exit 1; }
echo "The installed program shows its window ($(xwininfo -id "$window" | grep -E 'Width|Height' |
    tr -s ' ' | tr '\n' ' '))."

xdotool windowactivate --sync "$window" key alt+F4
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
status=0
kill -0 "$app" 2>/dev/null && { echo "FAIL: the program did not end after Alt+F4" >&2; exit 1; }
wait "$app" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status" >&2; exit 1; }
