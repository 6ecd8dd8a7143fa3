#!/usr/bin/env bash
# The Windows program under Wine as a screen reader meets it: an assistive client inside the
# Wine session reads its window through MSAA and UI Automation, records the WinEvents while
# xdotool types, and asks for actions, which the program carries out as the user's input.
#   AccessibilityUnderWine.sh RUNNER WINE SPANLY PROBE
# RUNNER WINE runs a Windows program in the session of the tests. "Today" is the machine's.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 RUNNER WINE SPANLY PROBE" >&2; exit 2; }
run=("$1" "$2")
spanly=$3
probe=$4
: "${DISPLAY:?the test needs an X display}"

source "$(dirname "$0")/TestSession.sh"
# The probe's output, without Wine's line ends.
ask() {
    "${run[@]}" "$probe" "$@" | tr -d '\r'
}
# Each line of EXPECTED (an extended regular expression) must match a line of the file.
expect_lines() {  # WHAT FILE EXPECTED...
    local what=$1 file=$2
    shift 2
    for pattern in "$@"; do
        grep -Eq -- "$pattern" "$file" || fail "$what: no line matches '$pattern' in: $(cat "$file")"
    done
}
expect_count() {  # WHAT FILE PATTERN COUNT
    local found
    found=$(grep -Ec -- "$3" "$2" || true)
    [ "$found" = "$4" ] || fail "$1: $found lines match '$3', expected $4"
}

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
"${run[@]}" "$spanly" &
pids+=($!)

read -r year day <<<"$(date +'%Y %-d')"
# The day the Right arrow moves to: tomorrow.
nextDay=$(date -d tomorrow +%-d)

# The whole tree through MSAA: the window, the captions and counts, each date picker with its
# month list, its year field and its step buttons, and its calendar of 7 weekday headers and
# 42 cells, today's selected and with the focus. The month list is named for what it is, its month
# its value; a day says it takes the focus, as it does.
ask tree Spanly >"$work/tree"
expect_lines "the MSAA tree" "$work/tree" \
    '^client "Spanly"' \
    '^  text "Дней между двумя датами"' '^  text "Недель"' '^  text "0"' \
    '^  grouping "Первая дата"' '^  grouping "Вторая дата"' \
    "^    combo box \"Месяц\" value=[^ ]+ states=collapsed,focusable,has popup action=" \
    "^    spin button \"Год\" value=$year states=focusable" \
    '^      push button "Увеличить" action=' '^      push button "Уменьшить" action=' \
    "^      cell \"[^\"]*, $day [^\"]* $year г\\.\" states=selected,focused,read-only,focusable,selectable"
expect_count "weekday headers" "$work/tree" '^      column header ' 14
expect_count "cells" "$work/tree" '^      cell ' 84
expect_lines "the focus" <(ask focus Spanly) "^cell \"[^\"]*, $day [^\"]* $year г\\.\" states=selected,focused"

# The same tree through UI Automation's node functions.
ask uia Spanly >"$work/uia"
expect_lines "the UI Automation tree" "$work/uia" \
    '^Window "Spanly"' '^  Text "Дней между двумя датами"' '^  Text "0" live=1' \
    '^  Group "Первая дата"' '^  Group "Вторая дата"' \
    '^    ComboBox "Месяц" focusable=true' "^    Spinner \"Год\" focusable=true" \
    '^      Button "Увеличить"' '^    Calendar ' \
    "^      DataItem \"[^\"]*, $day [^\"]* $year г\\.\" focused=true"
expect_count "UI Automation's weekday headers" "$work/uia" '^      HeaderItem ' 14
expect_count "UI Automation's cells" "$work/uia" '^      DataItem ' 84

# Records the WinEvents for MS milliseconds while the commands after it run, into FILE.
watch() {  # FILE MS COMMAND...
    local file=$1 ms=$2 watcher
    shift 2
    # Straight to the file, which is read while the probe runs.
    "${run[@]}" "$probe" watch Spanly "$ms" >"$file.raw" &
    watcher=$!
    pids+=("$watcher")
    for _ in $(seq 50); do
        grep -q '^ready' "$file.raw" 2>/dev/null && break
        sleep 0.1
    done
    "$@"
    wait "$watcher" || true
    tr -d '\r' <"$file.raw" >"$file"
}

# The events while the user moves the day and tabs on: the new day takes the focus, the day
# count is announced where it stands, the next control takes the focus.
main=$(xdotool search --onlyvisible --name '^Spanly$' | tail -1)
keys() {
    xdotool windowactivate --sync "$main"
    sleep 0.3
    xdotool key Right
    sleep 0.5
    xdotool key Tab
}
watch "$work/events" 5000 keys
expect_lines "the events of a day move and a Tab" "$work/events" \
    "^focus client: cell \"[^\"]*, $nextDay [^\"]*\" states=selected,focused" \
    '^name client: text "1"' '^live region client: text "1"' \
    '^focus client: (combo box|spin button|cell) '

# The first month list opened and closed by its default action: its open list, a window of its
# own, gives the focus to the chosen month; once closed, the list is gone for the clients (they
# get no object for it) and the focus is back on the month list.
openAndClose() {
    ask do Spanly 5.1 >/dev/null
    sleep 1
    ask do Spanly 5.1 >/dev/null
    sleep 1
}
watch "$work/list-events" 6000 openAndClose
expect_lines "the events of the month list" "$work/list-events" \
    '^focus client: list item "[^"]+" states=selected,focused' \
    '^state client: combo box "Месяц" value=[^ ]+ states=focused,expanded' \
    '^focus client: combo box "Месяц" value=[^ ]+ states=focused,collapsed' '^hide client: \? ""$'

# The default action of the first year field's upper step button: answered at once, carried
# out from the program's queue as a click would be; the new year and the counts are told.
step() {
    expect_lines "the step's answer" <(ask do Spanly 5.2.1) '^done$'
}
watch "$work/step-events" 3000 step
expect_lines "the events of the step" "$work/step-events" \
    "^value client: spin button \"Год\" value=$((year + 1)) " '^live region client: text "36[5-7]"'
ask tree Spanly >"$work/stepped"
expect_lines "the year after the step" "$work/stepped" \
    "^    spin button \"Год\" value=$((year + 1)) "

# A day of the second calendar selected by the client: the calendar selects it as a click
# would. Its cell is the calendar's child after the 7 weekday headers and the blank cells
# before the 1st.
firstColumn=$(date -d "$(date +%Y-%m-01)" +%w)
selectDay() {
    expect_lines "the selection's answer" <(ask select Spanly "6.3.$((7 + firstColumn + 10))") '^done$'
}
watch "$work/select-events" 3000 selectDay
expect_lines "the events of the selection" "$work/select-events" \
    '^selection client: cell "[^"]*, 10 [^"]*" states=selected' '^live region client: text '

# Bad child numbers and arguments are refused.
ask hostile Spanly >"$work/hostile"
expect_count "hostile calls accepted" "$work/hostile" 'accepted' 0
expect_count "hostile calls refused" "$work/hostile" ': refused$' 9

# A year with a NUL and more after it is refused whole, and the year stays.
expect_lines "a value with a NUL inside" <(ask value Spanly 5.2 '2001|7') '^refused 0x80070057$'
expect_lines "the year after the refused value" <(ask tree Spanly) \
    "^    spin button \"Год\" value=$((year + 1)) "

# The client's requests while the error box holds the main window are refused with E_FAIL, and
# none is carried out once the box is closed. The box comes as the user meets it: the second
# date moved to 29 February 2024, then its year to 2023, which has no such day.
month=$(date +%-m)
expect_lines "the year 2024" <(ask value Spanly 6.2 2024) '^done$'
sleep 0.5
ask do Spanly 6.1 >/dev/null
sleep 1
toFebruary=()
if [ "$month" -eq 1 ]; then toFebruary=(Down); fi
for ((i = 2; i < month; ++i)); do toFebruary+=(Up); done
xdotool key --delay 50 "${toFebruary[@]}" Return
sleep 0.5
# 1 February 2024 is a Thursday: the 29th is the 29th child after the 7 headers and 4 blanks.
expect_lines "29 February 2024" <(ask select Spanly 6.3.40) '^done$'
sleep 0.5
ask value Spanly 6.2 2023 >/dev/null
box=
for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --name '^spanly$' 2>/dev/null); do
        # The application's own window has the same title, and is one pixel wide.
        [ "$(xdotool getwindowname "$id")" = spanly ] &&
            [ "$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')" -gt 1 ] && box=$id
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no error box after the year 2023"
# The tree without the focus, which leaves the main window for the box and comes back.
unfocused_tree() { ask tree Spanly | sed 's/focused,//'; }
unfocused_tree >"$work/before-box"
for request in "do Spanly 6.2.1" "select Spanly 6.3.20" "value Spanly 6.2 2030" "do Spanly 6.1"; do
    expect_lines "$request behind the box" <(ask $request) '^refused 0x80004005$'
done
xdotool windowactivate --sync "$box" key Return
sleep 1
unfocused_tree >"$work/after-box"
diff -q "$work/before-box" "$work/after-box" >/dev/null ||
    fail "requests behind the box were carried out: $(diff "$work/before-box" "$work/after-box")"

# A year field emptied by the user (Tab to it, Delete its four digits) has no value, as it
# shows none.
xdotool windowactivate --sync "$main"
for _ in $(seq 8); do
    ask focus Spanly | grep -q '^spin button ' && break
    xdotool key Tab
    sleep 0.3
done
xdotool key Home Delete Delete Delete Delete
sleep 0.5
ask focus Spanly >"$work/emptied"
expect_lines "the emptied year field" "$work/emptied" '^spin button "Год" states=focused,'

[ "$failures" -eq 0 ]
