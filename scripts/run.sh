#!/usr/bin/env bash
# Builds the program (installing its Debian packages when missing) and starts it on the user's
# display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
if [ -z "${DISPLAY:-}" ]; then
    echo "There is no display to show Spanly on (DISPLAY is not set)." >&2
    echo "To run it on a virtual display and get a screenshot, run: scripts/screenshot.sh" >&2
    exit 1
fi
exec build/release/app/spanly
