#!/usr/bin/env bash
# Runs the Windows build's programs with the Wine loader WINE, in the prefix WINEPREFIX names.
#   RunUnderWine.sh WINE PROGRAM [ARGUMENT...]   runs the program; the exit code is the program's
#   RunUnderWine.sh WINE --start                 makes the prefix (once), starts the Wine session
#   RunUnderWine.sh WINE --end                   ends the session
# The session is started once, with its output sent to a log: Wine's background processes keep
# the output of the process that started them, and a test runner would wait for them. The prefix
# is made under a lock that no Wine process inherits, since Wine's server outlives the script.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix of the tests}"
[ $# -ge 2 ] || { echo "usage: $0 WINE PROGRAM [ARGUMENT...] | WINE --start | WINE --end" >&2; exit 2; }
wine="$1"
shift
# Wine says nothing of itself unless WINEDEBUG asks for its channels.
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINELOADER="$wine"
# The user's locale, from which Wine takes its code page: a Russian user's system unless
# SPANLY_WINE_LOCALE names another, as the layout's texts were measured under it.
export LC_ALL="${SPANLY_WINE_LOCALE:-ru_RU.UTF-8}"
# No .NET or HTML engine is asked for when the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
log="$WINEPREFIX.log"

start() {
    mkdir -p "$WINEPREFIX"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    # A persistent server, so the session lasts from one test to the next.
    wineserver -p </dev/null >>"$log" 2>&1 9>&- || true  # fails when one runs already
    if [ ! -e "$WINEPREFIX/.complete" ]; then
        "$wine" wineboot --init </dev/null >>"$log" 2>&1 9>&-
        # Wine's own fonts, "MS Sans Serif" among them, are not copied into a new prefix.
        fonts="$WINEPREFIX/drive_c/windows/Fonts"
        mkdir -p "$fonts"
        for font in /usr/share/fonts/wine/* /usr/share/wine/fonts/*; do
            [ -e "$font" ] && ln -sf "$font" "$fonts/"
        done
        touch "$WINEPREFIX/.complete"
    fi
    # The first window of the session starts the desktop process: let that happen here too.
    "$wine" cmd /c exit </dev/null >>"$log" 2>&1 9>&-
    exec 9>&-
}

case "$1" in
    --start) start ;;
    --end) wineserver -k 2>/dev/null || true ;;
    *) exec "$wine" "$@" ;;
esac
