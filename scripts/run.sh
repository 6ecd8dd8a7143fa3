#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
echo "Spanly has no window yet: only its day counting is built so far." >&2
exit 1
