#!/usr/bin/env bash
# Runs a command on a virtual X display of its own under the openbox window manager, and stops
# both afterwards. The display number is the first free one, as Xvfb picks it.
#   RunOnXvfb.sh COMMAND [ARGS...]
set -euo pipefail

work=$(mktemp -d)
xvfb=""
wm=""
stop() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    stop "$wm"
    stop "$xvfb"
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.05
done
[ -s "$work/display" ] || { echo "RunOnXvfb: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# Its own home, so that only the system-wide configuration applies. Openbox names itself on the
# root window before it has finished starting, and a window mapped in that time may never be
# managed: the command it runs once started tells when it is ready.
HOME="$work" XDG_CONFIG_HOME="$work" openbox --sm-disable --startup "touch '$work/ready'" \
    >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 200); do
    [ -e "$work/ready" ] && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.05
done
[ -e "$work/ready" ] ||
    { echo "RunOnXvfb: openbox did not start" >&2; cat "$work/openbox.log" >&2; exit 1; }

status=0
"$@" || status=$?
exit "$status"
