#!/usr/bin/env bash
# Installs what the tests need, builds the Debian package of the optimised program, then builds
# and runs the whole suite twice: in the optimised build and under AddressSanitizer with UBSan;
# then fuzzes the layout loader and the session status reader for a fixed number of inputs each;
# then cross-builds the Windows program with its ZIP and installer, and runs its tests under Wine,
# the installer's among them.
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

# The Windows program and its packages, cross-built, and their tests under Wine on a virtual
# display. Where Wine can run no 32-bit program (a machine without 32-bit user space), the same
# code runs its tests as a 64-bit build.
echo "== windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows
windowsTests=windows
if ! wine --version >/dev/null 2>&1; then
    echo "== windows-x64 build (this machine's Wine runs no 32-bit programs)"
    windowsTests=windows-x64
    cmake --preset windows-x64 >/dev/null
    cmake --build --preset windows-x64
fi
# Under Wine 8 a test program is now and then killed at its very end, after every case has passed
# (CTest says "Subprocess killed"; seen once in eight runs of the suite): a test that fails is run
# once more, and one that fails twice fails the run.
xvfb-run -a -s "-screen 0 1024x768x24" ctest --preset "$windowsTests" --repeat until-pass:2
