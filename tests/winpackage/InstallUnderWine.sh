#!/usr/bin/env bash
# The installer's round under Wine, in the prefix that WINEPREFIX names, on the display: a silent
# install puts the program and the uninstaller in Program Files, the Start menu shortcut and the
# Add/Remove Programs entry in place; the installed program shows its window and ends when asked
# to close; the silent uninstall takes all of it away again.
#   InstallUnderWine.sh WINE INSTALLER VERSION
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix of the tests}"
wine=$1 installer=$2 version=$3
export WINEPREFIX WINEDEBUG=-all WINELOADER="$wine"
# Wine would copy the shortcut into the Linux desktop's menu, outside the prefix: not here.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The Program Files folder of the installer's kind: a 32-bit installer in a 64-bit prefix has its
# own. The loader runs programs of its kind, so its shell names that folder.
programFiles=$("$wine" cmd /c echo %ProgramFiles% | tr -d '\r')
location="$programFiles\Spanly"
folder=$("$wine" winepath -u "$location" | tr -d '\r')
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Spanly.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Spanly'

# What a failed earlier round left behind would pass for this installer's work.
rm -rf "$folder" "$shortcut"
"$wine" reg delete "$key" /f >/dev/null 2>&1 || true

"$wine" "$installer" /S || fail "the installer ended with exit code $?"
for file in spanly.exe uninstall.exe README.txt LICENSE.txt; do
    [ -f "$folder/$file" ] || fail "no $file in $location"
done
[ -f "$shortcut" ] || fail "no Start menu shortcut"
grep -qa 'spanly.exe' "$shortcut" || fail "the shortcut does not lead to spanly.exe"

entry=$("$wine" reg query "$key" | tr -d '\r') || fail "no Add/Remove Programs entry"
value() { sed -n "s/^ *$1 *REG_SZ *//p" <<<"$entry"; }
[ "$(value DisplayName)" = Spanly ] || fail "DisplayName: '$(value DisplayName)'"
[ "$(value DisplayVersion)" = "$version" ] || fail "DisplayVersion: '$(value DisplayVersion)'"
[ -n "$(value Publisher)" ] || fail "no Publisher"
grep -Eq '^ *EstimatedSize +REG_DWORD +0x[0-9a-f]*[1-9a-f]' <<<"$entry" || fail "no EstimatedSize"
[ "$(value UninstallString)" = "\"$location\\uninstall.exe\"" ] ||
    fail "UninstallString: '$(value UninstallString)'"
[ "$(value DisplayIcon)" = "$location\\spanly.exe,0" ] ||
    fail "DisplayIcon: '$(value DisplayIcon)'"

# The installed program, started from where the shortcut leads.
"$wine" "$location\\spanly.exe" &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
# Wine shows a helper window of the program's too, named "spanly": the main window is the one
# with the form's caption, letter for letter (xdotool's own name match ignores case).
mainWindow() {
    for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
        [ "$(xprop -id "$id" WM_NAME)" = 'WM_NAME(STRING) = "Spanly"' ] && { echo "$id"; return; }
    done
    return 1
}
window=
for _ in $(seq 300); do
    window=$(mainWindow) && break
    sleep 0.1
done
[ -n "$window" ] || fail "the installed program shows no window"
echo "The installed program shows its window ($(xwininfo -id "$window" | grep -E 'Width|Height' |
    tr -s ' ' | tr '\n' ' '))."
# Asked to close as the system asks (WM_CLOSE), it must end by itself with exit code 0.
"$wine" taskkill /im spanly.exe >/dev/null
status=0
timeout 20 tail --pid="$app" -f /dev/null || fail "the program did not end when asked to close"
wait "$app" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"

# The uninstaller copies itself out of the folder it removes and returns at once: wait for the
# copy.
"$wine" "$location\\uninstall.exe" /S || fail "the uninstaller ended with exit code $?"
for _ in $(seq 300); do
    [ -e "$folder" ] || [ -e "$shortcut" ] || break
    sleep 0.1
done
[ ! -e "$folder" ] || fail "the uninstaller left $(ls "$folder" | tr '\n' ' ')in $location"
[ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"
for _ in $(seq 20); do
    "$wine" reg query "$key" >/dev/null 2>&1 || break
    sleep 0.5
done
if "$wine" reg query "$key" >/dev/null 2>&1; then
    fail "the uninstaller left the Add/Remove Programs entry"
fi
echo "Installed, started and uninstalled without a trace."
