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
[ "$(ls "$work")" = "$folder" ] || { echo "FAIL: the ZIP holds more than $folder/: $(ls "$work")" >&2; exit 1; }
[ "$(ls "$work/$folder" | tr '\n' ' ')" = "LICENSE.txt README.txt spanly.exe " ] ||
    { echo "FAIL: unexpected files: $(ls "$work/$folder")" >&2; exit 1; }
file -b "$work/$folder/spanly.exe" | grep -q '^PE32+\? executable (GUI)' ||
    { echo "FAIL: spanly.exe is no Windows GUI program: $(file -b "$work/$folder/spanly.exe")" >&2; exit 1; }
for text in README.txt LICENSE.txt; do
    # A line without its CR, or a last line without its line end.
    if grep -nv $'\r$' "$work/$folder/$text" | head -n3 | grep .; then
        echo "FAIL: $text has lines that do not end in CR LF" >&2
        exit 1
    fi
    [ -z "$(tail -c1 "$work/$folder/$text")" ] || { echo "FAIL: $text does not end its last line" >&2; exit 1; }
done
grep -q "^Spanly $version"$'\r$' "$work/$folder/README.txt" ||
    { echo "FAIL: the read-me does not name version $version" >&2; exit 1; }
echo "The ZIP holds $folder/ with spanly.exe, README.txt and LICENSE.txt."
