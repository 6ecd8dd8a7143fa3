#!/usr/bin/env bash
# A private desktop for the accessibility and appearance tests, and the command run on it:
#   tests/atspi/desktop.sh [--accessibility on|off|none] [--portal] COMMAND [ARG...]
# It brings up a virtual display (Xvfb) with the openbox window manager, a session bus of its
# own, and (unless "none") the desktop's accessibility bus and registry, with accessibility and
# the screen reader switched on (unless "off"), as a desktop does when the user turns them on.
# With --portal the desktop's settings are kept by dconf, as GNOME keeps them, and its desktop
# portal (xdg-desktop-portal with the GTK back end) is there for the bus to start when a program
# first asks it; gsettings changes them as the desktop's settings panel would.
# COMMAND runs with DISPLAY and DBUS_SESSION_BUS_ADDRESS naming them (and SPANLY_A11Y_BUS the
# accessibility bus); the script exits with its status. On the way out it ends, by process id,
# everything it started, and the services that the buses started for it: those end up with no
# parent of ours, so every process of the desktop carries SPANLY_DESKTOP in its environment and
# what carries this desktop's value is ended.
set -euo pipefail
accessibility=on
portal=0
if [ "${1:-}" = --accessibility ]; then
    accessibility=$2
    shift 2
fi
if [ "${1:-}" = --portal ]; then
    portal=1
    shift
fi
[ $# -gt 0 ] || {
    echo "usage: desktop.sh [--accessibility on|off|none] [--portal] COMMAND..." >&2
    exit 2
}

work=$(mktemp -d "${TMPDIR:-/tmp}/spanly-desktop-XXXXXX")
export SPANLY_DESKTOP=$work
started=()

tagged() {  # the processes that carry this desktop's tag, but not this script
    local file pid
    for file in $(grep -lzxF "SPANLY_DESKTOP=$work" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${file#/proc/}
        pid=${pid%/environ}
        [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ] || echo "$pid"
    done
}
alive() {  # pid: running, not ended (an ended child of ours stays a zombie until waited for)
    local state
    state=$( { awk '{ print $3 }' "/proc/$1/stat"; } 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}
cleanup() {
    local pid left _
    local pids=($(tagged) "${started[@]}")
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for _ in $(seq 40); do
        left=()
        for pid in "${pids[@]}"; do alive "$pid" && left+=("$pid"); done
        [ ${#left[@]} -eq 0 ] && break
        sleep 0.05
    done
    for pid in "${left[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

wait_for() {  # file, what: waits up to 10 s for the file to be there and not empty
    for _ in $(seq 200); do [ -s "$1" ] && return 0; sleep 0.05; done
    echo "desktop.sh: $2 did not start" >&2
    exit 1
}

# Nothing of the user's own desktop reaches in.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY XMODIFIERS
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/runtime
if [ "$portal" = 1 ]; then
    # The portal's GTK back end serves the desktop that names itself GNOME; both it and gsettings
    # reach the settings through the dconf service, which the bus starts.
    export XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=dconf
else
    # Settings in memory: no settings service is started.
    export GSETTINGS_BACKEND=memory
fi
# A speech client finds no speech server and may not start one (it would outlive the desktop).
export SPEECHD_ADDRESS=unix_socket:$work/no-speech-server SPEECHD_CMD=/bin/false

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
wait_for "$work/display" Xvfb
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable --startup "touch '$work/openbox-ready'" >"$work/openbox.log" 2>&1 &
started+=($!)
for _ in $(seq 200); do [ -e "$work/openbox-ready" ] && break; sleep 0.05; done
[ -e "$work/openbox-ready" ] || { echo "desktop.sh: openbox did not start" >&2; exit 1; }

if [ "$accessibility" != none ]; then
    # The bus starts only the services this desktop has: the accessibility bus's launcher, and
    # with --portal the portal, its GTK back end, the store of its permissions and dconf. A bus
    # that could start any service of the machine would start the portal and its document
    # store (a FUSE mount in the runtime folder) on desktops meant to have none.
    mkdir "$work/services"
    services=(org.a11y.Bus)
    [ "$portal" = 1 ] && services+=(org.freedesktop.portal.Desktop
        org.freedesktop.impl.portal.desktop.gtk org.freedesktop.impl.portal.PermissionStore
        ca.desrt.dconf)
    for service in "${services[@]}"; do
        ln -s "/usr/share/dbus-1/services/$service.service" "$work/services/"
    done
    cat >"$work/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:path=$work/session-bus</listen>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    dbus-daemon --config-file="$work/session.conf" --nofork --print-address=3 \
        3>"$work/session-address" 2>"$work/session-bus.log" &
    started+=($!)
    wait_for "$work/session-address" "the session bus"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/session-address")
    call() { dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus "$@"; }
    # Asking for the accessibility bus starts it, as a desktop's session does at log-in.
    SPANLY_A11Y_BUS=$(call org.a11y.Bus.GetAddress | tr -d ' ')
    export SPANLY_A11Y_BUS
    value=false
    [ "$accessibility" = on ] && value=true
    for property in IsEnabled ScreenReaderEnabled; do
        call org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:$property \
            variant:boolean:$value >/dev/null
    done
    # The registry, which the applications embed themselves in.
    dbus-send --bus="$SPANLY_A11Y_BUS" --print-reply --dest=org.a11y.atspi.Registry \
        /org/a11y/atspi/accessible/root org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
fi

set +e
"$@"
status=$?
set -e
exit "$status"
