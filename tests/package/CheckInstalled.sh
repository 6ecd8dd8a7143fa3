#!/usr/bin/env bash
# Checks an installed Spanly under a prefix: the desktop entry and the software centre's metadata
# pass their validators, the entry's program and icon and the metadata's launchable are there,
# the bitmap icons have their sizes, and the version is the one the build was made with.
#   CheckInstalled.sh PREFIX VERSION [BUILD_DIR]
# With a build directory, PREFIX is emptied and that build installed there first.
set -euo pipefail
prefix=$1
version=$2
if [ -n "${3:-}" ]; then
    rm -rf "$prefix"
    cmake --install "$3" --prefix "$prefix" >/dev/null
fi
id=io.github.spanly.Spanly
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ -x "$prefix/bin/$(entry Exec)" ] || fail "the entry starts '$(entry Exec)', which is not in bin/"
[ "$(entry Icon)" = "$id" ] || fail "the entry's icon is '$(entry Icon)'"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $id.desktop"

icons=$prefix/share/icons/hicolor
[ -s "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256; do
    png=$icons/${size}x${size}/apps/$id.png
    if [ ! -s "$png" ]; then
        fail "no $size px icon"
        continue
    fi
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
    width=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    height=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$width x $height" = "$size x $size" ] || fail "the $size px icon is $width x $height"
done

grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" ||
    fail "the metadata's release is not $version"
man=$prefix/share/man/man1/spanly.1.gz
gzip -t "$man" || fail "$man is not gzip"
zcat "$man" | grep -q "^\.TH SPANLY 1 .*\"Spanly $version\"" ||
    fail "the manual page does not name version $version"

[ "$failures" -eq 0 ] || exit 1
echo "The installation under $prefix is complete."
