#!/usr/bin/env bash
# Builds the Debian package of a configured build, checks its control fields and passes it
# through lintian (no errors allowed), then unpacks it into a scratch root and checks what it
# installs.
#   BuildPackage.sh CPACK_CONFIG WORK VERSION
# The unpacked package is left in WORK/root for the tests that run it.
set -euo pipefail
config=$1
work=$2
version=$3
here=$(dirname "$0")

rm -rf "$work"
mkdir -p "$work"
cpack --config "$config" -B "$work" >"$work/cpack.log" || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(find "$work" -maxdepth 1 -name 'spanly_*.deb')
[ -n "$deb" ] || { echo "FAIL: cpack made no package" >&2; exit 1; }

failures=0
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = spanly ] || { echo "FAIL: package $(field Package)" >&2; failures=1; }
[ "$(field Version)" = "$version" ] || { echo "FAIL: version $(field Version)" >&2; failures=1; }
[ -n "$(field Maintainer)" ] && [ -n "$(field Section)" ] ||
    { echo "FAIL: no maintainer or section" >&2; failures=1; }
# The libraries found in the program file by dpkg-shlibdeps.
for library in libc6 libx11-6 libcairo2; do
    field Depends | grep -q "\b$library\b" ||
        { echo "FAIL: Depends lacks $library: $(field Depends)" >&2; failures=1; }
done

lintian --fail-on error "$deb" || { echo "FAIL: lintian reports errors" >&2; failures=1; }

dpkg-deb --extract "$deb" "$work/root"
"$here/CheckInstalled.sh" "$work/root/usr" "$version" || failures=1
[ "$failures" -eq 0 ]
