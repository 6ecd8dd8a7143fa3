#!/usr/bin/env bash
# Installs what the tests need, builds the Debian package of the optimised program, then builds
# and runs the whole suite twice: in the optimised build and under AddressSanitizer with UBSan;
# then fuzzes the layout loader for a fixed number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build test
echo "== package"
scripts/package.sh
for preset in default asan fuzz; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
