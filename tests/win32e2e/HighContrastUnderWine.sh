#!/usr/bin/env bash
# The Windows program under Wine in a high-contrast colour set: white text and light edges on a
# black face, set with SetSysColors before the program starts (Wine shows a running program no
# change of colours, and has no high-contrast setting of its own). Every text of the window, the
# days of the calendars among them, must stand out from its ground at 4.5:1 or more, measured
# from a screenshot; the measured ratios are written to the output.
#   HighContrastUnderWine.sh RUNNER WINE SPANLY PROBE
# RUNNER WINE runs a Windows program in the session of the tests; the colours of the session are
# put back at the end.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 RUNNER WINE SPANLY PROBE" >&2; exit 2; }
run=("$1" "$2")
spanly=$3
probe=$4
here=$(dirname "$0")
: "${DISPLAY:?the test needs an X display}"

source "$here/TestSession.sh"

# The set, by the system's colour indexes: face, text, highlight of buttons, their shadow, the
# dark and light edges, the window and its text, the highlight and its text, grey text.
set=(15 0 0 0 18 255 255 255 20 255 255 255 16 128 128 128 21 255 255 255 22 255 255 255
     5 0 0 0 8 255 255 255 13 0 0 255 14 255 255 255 17 0 255 0)
indexes=()
for ((i = 0; i < ${#set[@]}; i += 4)); do indexes+=("${set[i]}"); done
# shellcheck disable=SC2207
saved=($("${run[@]}" "$probe" colors "${indexes[@]}" | tr -d '\r'))
[ "${#saved[@]}" -eq "${#set[@]}" ] || { echo "the session's colours could not be read" >&2; exit 1; }
trap '"${run[@]}" "$probe" setcolors "${saved[@]}" || true; cleanup' EXIT
"${run[@]}" "$probe" setcolors "${set[@]}" || { echo "SetSysColors failed" >&2; exit 1; }

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
"${run[@]}" "$spanly" &
pids+=($!)

main=
for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name '^Spanly$' 2>/dev/null); do
        [ "$(xwininfo -id "$id" | awk '/Width:/ {print $NF}')" -gt 1 ] && main=$id
    done
    [ -n "$main" ] && break
    sleep 0.1
done
[ -n "$main" ] || { echo "no main window" >&2; exit 1; }
sleep 0.5
import -window "$main" "$work/window.png"
convert "$work/window.png" "$work/window.ppm"

# The areas: the captions and counts, the month list's and the year field's texts, and each
# calendar's weekday names and day cells (7 columns of 45 pixels and 6 weeks of 19 below the
# header, each with its grid line).
areas=(caption-days:8,8,137,13 count-days:146,6,112,17 caption-weeks:264,8,38,13
       count-weeks:306,6,28,17 month-list:11,27,76,15 year-field:275,27,36,16)
for calendar in 0 1; do
    top=$((calendar == 0 ? 48 : 224))
    for ((col = 0; col < 7; ++col)); do
        areas+=("weekday-$calendar-$col:$((8 + col * 46)),$top,45,19")
        for ((row = 1; row < 7; ++row)); do
            areas+=("day-$calendar-$col-$row:$((8 + col * 46)),$((top + row * 20)),45,19")
        done
    done
done
python3 "$here/TextContrast.py" "$work/window.ppm" "${areas[@]}" >"$work/ratios"

# A week cell without a day (outside the month) has no ink; every other area is a text.
least() {  # PATTERN: the least ratio among the areas with ink whose names match
    awk -v p="$1" '$1 ~ p && $2 > 1 {print $2}' "$work/ratios" | sort -g | head -n1
}
for kind in caption count month-list year-field weekday day; do
    ratio=$(least "^$kind")
    echo "$kind: $ratio, at least"
    [ -n "$ratio" ] || { fail "$kind: no text found"; continue; }
    awk -v r="$ratio" 'BEGIN {exit !(r >= 4.5)}' || fail "$kind: $ratio:1 is under 4.5:1"
done
days=$(awk '$1 ~ /^day/ && $2 > 1' "$work/ratios" | wc -l)
[ "$days" -ge 56 ] || fail "only $days day cells show a number"
# The ground of the week cells is the window's black, not the light edge's white.
grounds=$(awk '$1 ~ /^day/ {print $3}' "$work/ratios" | sort | uniq -c | sort -rn | head -n1)
case "$grounds" in *" 0,0,0") ;; *) fail "the week cells' ground is not the window's: $grounds" ;; esac
[ -z "${KEEP_SHOT:-}" ] || cp "$work/window.png" "$KEEP_SHOT"
[ "$failures" -eq 0 ] || { cp "$work/window.png" high_contrast_under_wine.png; cat "$work/ratios"; }
[ "$failures" -eq 0 ]
