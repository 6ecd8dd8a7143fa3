#!/usr/bin/env bash
# Runs Spanly on a virtual display (Xvfb, with the openbox window manager) and writes a
# screenshot of the screen to the file given (spanly.png by default); with --window, of the
# window alone with its frame.
#   screenshot.sh [--window] [FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
what=(-window root)
if [ "${1:-}" = --window ]; then
    what=()
    shift
fi
out=$(realpath -m "${1:-spanly.png}")

scripts/deps.sh build screenshot
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null

exec 3< <(Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r number <&3
export DISPLAY=":$number"
# The program starts once the window manager has: a window mapped before would come up
# without the focus, and one mapped while openbox starts may never be managed.
ready=$(mktemp -u)
openbox --sm-disable --startup "touch '$ready'" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
    [ -e "$ready" ] && break
    sleep 0.05
done
rm -f "$ready"
build/release/app/spanly &
app=$!
# The program first, so that it ends by its close rather than by a lost display.
trap 'kill $app 2>/dev/null; wait $app 2>/dev/null; kill $wm $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Spanly"' && break
    sleep 0.1
done
sleep 0.5
if [ ${#what[@]} -eq 0 ]; then
    what=(-frame -window "$(xdotool search --onlyvisible --pid $app | head -n1)")
fi
import "${what[@]}" "$out"
echo "Screenshot written to $out"
