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
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = spanly ] || fail "the package is named $(field Package)"
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version)"
for name in Maintainer Section Priority Homepage; do
    [ -n "$(field $name)" ] || fail "the package has no $name"
done
# A synopsis and a long description below it.
[ "$(field Description | wc -l)" -gt 2 ] || fail "the description is $(field Description)"
# The libraries found in the program file by dpkg-shlibdeps.
for library in libc6 libx11-6 libcairo2; do
    field Depends | grep -q "\b$library\b" || fail "Depends lacks $library: $(field Depends)"
done

lintian --fail-on error "$deb" || fail "lintian reports errors"

dpkg-deb --extract "$deb" "$work/root"
"$here/CheckInstalled.sh" "$work/root/usr" "$version" || fail "the unpacked package is incomplete"
[ "$failures" -eq 0 ]
