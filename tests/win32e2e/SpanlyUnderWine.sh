#!/usr/bin/env bash
# The Windows program under Wine on the X display of the test run, with a window manager for the
# test's time, driven by xdotool:
#   SpanlyUnderWine.sh RUNNER WINE SPANLY WITHOUT_LAYOUT PROBE
# RUNNER WINE runs a Windows program in the session of the tests. "Today" is the machine's: the
# places of the days and the expected counts are worked out from it here. The counts are read
# off the screen by their glyphs: the ink of a count must equal the ink of the same number in a
# day cell of the calendar, drawn in the same font.
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: $0 RUNNER WINE SPANLY WITHOUT_LAYOUT PROBE" >&2; exit 2; }
# The user's locale: SPANLY_WINE_LOCALE, a Russian one unless it names another.
userLocale=${SPANLY_WINE_LOCALE:-ru_RU.UTF-8}
run=(env SPANLY_WINE_LOCALE="$userLocale" "$1" "$2")
spanly=$3
withoutLayout=$4
probe=$5
: "${DISPLAY:?the test needs an X display}"

source "$(dirname "$0")/TestSession.sh"
expect_eq() {  # WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}
# Two inks equal; when not, the screenshot is kept in the working folder for a look.
expect_ink() {  # WHAT EXPECTED ACTUAL SCREENSHOT
    [ "$2" = "$3" ] && return
    cp "$4" "spanly_under_wine-${1// /-}.png"
    fail "$1: the glyphs differ; see spanly_under_wine-${1// /-}.png"
}

# In every locale the window's font is the raster "MS Sans Serif" with its Cyrillic letters,
# whose metrics the layout stores, so the layout keeps its size. The locale is made for the test
# where the machine lacks it.
if ! locale -a 2>/dev/null | grep -qix "${userLocale%%.*}.utf-\?8"; then
    localedef -i "${userLocale%%.*}" -f UTF-8 "$work/$userLocale"
    export LOCPATH=$work
fi

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)

# The X window of the visible window named exactly NAME (xdotool matches regardless of case; the
# application's hidden window, 1 by 1 pixel, shares the program's name), waited for.
window_named() {
    local id
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            if [ "$(xdotool getwindowname "$id")" = "$1" ] && [ "$(geometry "$id" | cut -d' ' -f3)" -gt 1 ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}
# The absolute place and size of an X window: "X Y WIDTH HEIGHT".
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
click() {  # WINDOW X Y, in the window's client coordinates
    local x y w h
    read -r x y w h < <(geometry "$1")
    xdotool mousemove $((x + $2)) $((y + $3)) click 1
    sleep 0.3
}
screenshot() {  # WINDOW FILE
    import -window "$1" "$2"
}
# The ink of an area of a picture: its dark pixels as a bitmap, trimmed to their bounds.
ink() {  # FILE X Y WIDTH HEIGHT
    convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold 50% -trim +repage \
        -compress none pbm:- | tr -s ' \n' ' '
}
# The program's visible windows as the probe sees them, sorted and joined by "|": each "TEXT:
# STATE, button" or "..., no button". Asked again for a few seconds until they are as EXPECTED,
# since the program takes its time to show them.
program_windows() {  # EXPECTED
    local shown
    for _ in $(seq 50); do
        shown=$("${run[@]}" "$probe" windows Spanly | tr -d '\r' | LC_ALL=C sort | paste -sd'|')
        [ "$shown" = "$1" ] && break
        sleep 0.1
    done
    echo "$shown"
}
exitCode=
wait_for_exit() {  # PID; sets exitCode, "running" after 10 seconds
    exitCode=running
    for _ in $(seq 100); do
        if ! kill -0 "$1" 2>/dev/null; then
            exitCode=0
            wait "$1" || exitCode=$?
            return
        fi
        sleep 0.1
    done
}

# The calendars' places in the client area and their cells: 7 columns of 45 pixels and 7 rows
# of 19 (the header first), each followed by a grid line; Sunday is the first column.
calendarLeft=8
calendarTop=(48 224)
read -r year month < <(date +'%Y %-m')
firstColumn() {  # YEAR MONTH: the column of the 1st
    date -d "$1-$2-01" +%w
}
# The centre of a day's cell: "X Y".
dayCentre() {  # CALENDAR(0|1) YEAR MONTH DAY
    local i=$(($(firstColumn "$2" "$3") + $4 - 1))
    echo $((calendarLeft + (i % 7) * 46 + 22)) $((calendarTop[$1] + (1 + i / 7) * 20 + 9))
}
# The ink of a day's number in its cell, inside the cell's frame and focus rectangle.
dayInk() {  # FILE CALENDAR YEAR MONTH DAY
    local x y
    read -r x y < <(dayCentre "$2" "$3" "$4" "$5")
    ink "$1" $((x - 19)) $((y - 7)) 38 15
}
clickDay() {  # WINDOW CALENDAR YEAR MONTH DAY
    local x y
    read -r x y < <(dayCentre "$2" "$3" "$4" "$5")
    click "$1" "$x" "$y"
}

"${run[@]}" "$spanly" &
program=$!
pids+=("$program")
main=$(window_named Spanly) || { echo "no main window" >&2; exit 1; }
sleep 0.5

# The window: its caption, client size and place, and no maximise box.
read -r x y w h < <(geometry "$main")
expect_eq "client size" "336 369" "$w $h"
# The outer corner as Windows has it: the window manager draws its own, thinner frame.
expect_eq "window state" "normal/no maximise box/at 238 157" \
    "$("${run[@]}" "$probe" state Spanly | tr -d '\r' | paste -sd/)"
actions=$(xprop -id "$main" _NET_WM_ALLOWED_ACTIONS)
case "$actions" in *MAXIMIZE*) fail "the window manager offers to maximise: $actions" ;; esac
# The program scales its layout once, for the system's pixels per inch, and declares only that
# awareness: a monitor of other pixels per inch is the system's to scale, and a change of them
# for the window's monitor leaves the window's size as it was.
outer=$("${run[@]}" "$probe" dpichange Spanly 192 | tr -d '\r')
expect_eq "outer size after a change to 192 pixels per inch" "${outer%% ->*}" "${outer#*-> }"
read -r x y w h < <(geometry "$main")
expect_eq "client size after a change to 192 pixels per inch" "336 369" "$w $h"

# A click on the 15th after the 1st: 14 days, 2 weeks.
clickDay "$main" 0 "$year" "$month" 1
clickDay "$main" 1 "$year" "$month" 1
clickDay "$main" 1 "$year" "$month" 15
screenshot "$main" "$work/counts.png"
# The counts right-aligned or left-aligned in their labels: each label's area with a margin.
days=$(ink "$work/counts.png" 146 6 112 17)
weeks=$(ink "$work/counts.png" 306 6 28 17)
expect_ink "days" "$(dayInk "$work/counts.png" 0 "$year" "$month" 14)" "$days" "$work/counts.png"
expect_ink "weeks" "$(dayInk "$work/counts.png" 0 "$year" "$month" 2)" "$weeks" "$work/counts.png"
[ "$days" != "$(dayInk "$work/counts.png" 0 "$year" "$month" 13)" ] ||
    fail "the glyphs of 13 and 14 do not differ"

# To the 31st of January of this year in the first calendar, then February: refused with the
# system's box, which holds the main window until OK.
click "$main" 50 34
keys=()
for ((i = 1; i < month; ++i)); do keys+=(Up); done
xdotool key --delay 50 "${keys[@]}" Return
sleep 0.3
clickDay "$main" 0 "$year" 1 31
click "$main" 50 34
xdotool key Down Return
box=$(window_named spanly) || fail "no box titled spanly"
expect_eq "box texts" "Invalid argument to date encode." \
    "$("${run[@]}" "$probe" texts spanly | tr -d '\r' | grep -vx 'OK\|ОК' || true)"
screenshot "$main" "$work/held.png"
clickDay "$main" 1 "$year" "$month" 3
screenshot "$main" "$work/clicked.png"
changed=$(compare -metric AE "$work/held.png" "$work/clicked.png" null: 2>&1 || true)
expect_eq "pixels a click on the held window changed" 0 "$changed"
xdotool windowactivate --sync "$box" key Return
sleep 0.5

# Alt+F4 ends the program with exit code 0.
xdotool windowactivate --sync "$main" key alt+F4
wait_for_exit "$program"
expect_eq "exit code after Alt+F4" 0 "$exitCode"

# Started by a starter with a show state. The taskbar button is the application window's alone,
# there from the start; restoring the program from it shows the main window, normal after a
# minimised start. 7 starts the program as a minimised button only; the others are minimised
# from the main window first, as a user would, and the main window comes back as it was.
# Each case: the show state; the program's visible windows at the start; after the restore.
for show in "7;spanly: minimised, button;Spanly: normal, no button|spanly: normal, button" \
    "3;Spanly: maximised, no button|spanly: normal, button;Spanly: maximised, no button|spanly: normal, button" \
    "2;Spanly: normal, no button|spanly: normal, button;Spanly: normal, no button|spanly: normal, button" \
    "10;Spanly: normal, no button|spanly: normal, button;Spanly: normal, no button|spanly: normal, button"; do
    IFS=';' read -r state atStart restored <<<"$show"
    "${run[@]}" "$probe" start "$state" "Z:${spanly//\//\\}" &
    starter=$!
    pids+=("$starter")
    shown=$(program_windows "$atStart")
    expect_eq "windows at the start with show state $state" "$atStart" "$shown"
    if [ "$state" != 7 ]; then
        "${run[@]}" "$probe" minimise Spanly || fail "no window titled Spanly to minimise"
        shown=$(program_windows "spanly: minimised, button")
        expect_eq "windows minimised after the start with show state $state" \
            "spanly: minimised, button" "$shown"
    fi
    "${run[@]}" "$probe" restore spanly || fail "no window titled spanly to restore"
    shown=$(program_windows "$restored")
    expect_eq "windows restored after the start with show state $state" "$restored" "$shown"
    "${run[@]}" "$probe" close Spanly || fail "no window titled Spanly to close"
    wait_for_exit "$starter"
    expect_eq "exit code of the start with show state $state" 0 "$exitCode"
done

# Under folders of Cyrillic letters, some 175 characters of the path and more than 255 bytes before
# the program file's name, the taskbar button still carries the program's name.
folder="$work/$(printf 'д%.0s' $(seq 70))/$(printf 'Д%.0s' $(seq 70))"
mkdir -p "$folder"
cp "$spanly" "$folder/spanly.exe"
"${run[@]}" "$folder/spanly.exe" &
program=$!
pids+=("$program")
shown=$(program_windows "Spanly: normal, no button|spanly: normal, button")
expect_eq "windows of the program under Cyrillic folders" \
    "Spanly: normal, no button|spanly: normal, button" "$shown"
"${run[@]}" "$probe" close Spanly || fail "no window titled Spanly to close"
wait_for_exit "$program"
expect_eq "exit code of the program under Cyrillic folders" 0 "$exitCode"

# Without its layout the program stops at start with the fatal box.
"${run[@]}" "$withoutLayout" &
program=$!
pids+=("$program")
box=$(window_named "Application Error") || fail "no box titled Application Error"
fatal=$("${run[@]}" "$probe" texts "Application Error" | tr -d '\r' | grep -vx 'OK\|ОК' | paste -sd'|')
case "$fatal" in
    "Exception EResNotFound in module spanly_without_layout.exe at "*".|Resource TForm1 not found.") ;;
    *) fail "the fatal box says '$fatal'" ;;
esac
[ -z "${box:-}" ] || xdotool windowactivate --sync "$box" key Return
wait_for_exit "$program"
expect_eq "exit code after the fatal box" 1 "$exitCode"

[ "$failures" -eq 0 ]
