#!/usr/bin/env bash
# Installs what the tests need, builds, and runs the whole suite twice: in the optimised build
# and under AddressSanitizer with UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build test
for preset in default asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
