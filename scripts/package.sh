#!/usr/bin/env bash
# Builds the Debian package of the optimised program (installing the Debian packages that this
# needs when missing) and prints where it is.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build package
cmake --workflow --preset package >/dev/null
ls build/release/spanly_*.deb
