#!/usr/bin/env bash
# Unpacks the Windows ZIP into WORK and checks what it holds: one folder named after the version,
# with the program file, and a read-me and the licence whose every line ends in CR LF.
#   CheckZip.sh ZIP VERSION WORK
set -euo pipefail
zip=$1 version=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cmake -E tar xf "$zip")

folder=$(basename "$zip" .zip)
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(ls "$work")" = "$folder" ] || fail "the ZIP holds more than $folder/: $(ls "$work")"
[ "$(ls "$work/$folder" | tr '\n' ' ')" = "LICENSE.txt README.txt spanly.exe " ] ||
    fail "unexpected files: $(ls "$work/$folder")"
kind=$(file -b "$work/$folder/spanly.exe")
grep -q '^PE32+\? executable (GUI)' <<<"$kind" || fail "spanly.exe is no Windows GUI program: $kind"
for text in README.txt LICENSE.txt; do
    bare=$(grep -cv $'\r$' "$work/$folder/$text" || true)
    [ "$bare" -eq 0 ] || fail "$text has $bare lines that do not end in CR LF"
    [ -z "$(tail -c1 "$work/$folder/$text")" ] || fail "$text does not end its last line"
done
grep -q "^Spanly $version"$'\r$' "$work/$folder/README.txt" ||
    fail "the read-me does not name version $version"
echo "The ZIP holds $folder/ with spanly.exe, README.txt and LICENSE.txt."
