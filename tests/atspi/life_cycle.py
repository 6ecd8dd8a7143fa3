#!/usr/bin/python3
# The bridge's life cycle with the desktop's accessibility switched while the program runs:
# off at the start (the program holds only its display and the session bus, and is not on the
# registry), switched on (it embeds itself), off (it leaves), on again (it comes back). Only the
# bus launcher switches it: another client of the session bus that emits the launcher's signal,
# to everyone or to the program alone, moves it neither off nor on. On a desktop without a
# session bus it holds its display's connection and nothing else.
#   life_cycle.py [--sd-bus] PROGRAM   (run inside desktop.sh --accessibility off, or none)
# With --sd-bus the program reaches the session bus through a pipe to systemd-stdio-bridge, an
# address that only sd-bus reads: the bridge then follows the status with sd-bus.
import os
import subprocess
import sys

import pyatspi
from gi.repository import Gio, GLib

from client_checks import app_of, check, finish, pump, wait_for


def set_accessibility(on):
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for name in ["IsEnabled", "ScreenReaderEnabled"]:
        session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                          "Set", GLib.Variant("(ssv)", ("org.a11y.Status", name,
                                                        GLib.Variant("b", on))),
                          None, Gio.DBusCallFlags.NONE, 2000, None)


# A client that is not the launcher: it says the launcher's name is its own, as the bus would, then
# that the status changed, each both to everyone and to the program's connection alone.
def forge_status(pid, on):
    forger = Gio.DBusConnection.new_for_address_sync(
        os.environ["DBUS_SESSION_BUS_ADDRESS"],
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    me = forger.get_unique_name()
    status = {name: GLib.Variant("b", on) for name in ["IsEnabled", "ScreenReaderEnabled"]}
    for destination in [None, session_name_of(pid)]:
        forger.emit_signal(destination, "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameOwnerChanged", GLib.Variant("(sss)", ("org.a11y.Bus", "", me)))
        forger.emit_signal(destination, "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                           "PropertiesChanged",
                           GLib.Variant("(sa{sv}as)", ("org.a11y.Status", status, [])))
    forger.flush_sync(None)
    forger.close_sync(None)


# The program's unique name on the session bus: its own connection's, or its pipe's to the bridge.
def session_name_of(pid):
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus = Gio.DBusProxy.new_sync(session, Gio.DBusProxyFlags.NONE, None, "org.freedesktop.DBus",
                                 "/org/freedesktop/DBus", "org.freedesktop.DBus", None)
    for name in bus.ListNames():
        if not name.startswith(":"):
            continue
        owner = bus.GetConnectionUnixProcessID("(s)", name)
        with open("/proc/%d/stat" % owner) as stat:
            parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        if pid in (owner, parent):
            return name
    return None


def on_registry(pid):
    return app_of(pid) is not None


# The first calendar of the program's window, as a client finds it.
def first_calendar(pid):
    app = app_of(pid)
    if app is None:
        return None
    tables = pyatspi.findAllDescendants(app, lambda o: o.getRole() == pyatspi.ROLE_CALENDAR)
    return tables[0] if tables else None


def sockets(pid):
    count = 0
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            count += os.readlink("/proc/%d/fd/%s" % (pid, fd)).startswith("socket:")
        except OSError:
            pass
    return count


environment = dict(os.environ)
if sys.argv[1] == "--sd-bus":
    del sys.argv[1]
    socket_path = environment["DBUS_SESSION_BUS_ADDRESS"].split("path=", 1)[1].split(",")[0]
    environment["DBUS_SESSION_BUS_ADDRESS"] = (
        "unixexec:path=/usr/bin/systemd-stdio-bridge,argv1=--bus-path%3dunix:path%3d" +
        socket_path)
program = subprocess.Popen([sys.argv[1]], env=environment)
pump(1.5)
if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
    check(sockets(program.pid) == 1, "no session bus: the display only (%d sockets)" %
          sockets(program.pid))
    program.terminate()
    program.wait(5)
    finish()
check(not on_registry(program.pid), "off: not on the registry")
check(sockets(program.pid) == 2, "off: the display and the session bus only (%d sockets)" %
      sockets(program.pid))
set_accessibility(True)
check(wait_for(lambda: on_registry(program.pid)), "switched on: on the registry")
check(sockets(program.pid) == 3, "on: the accessibility bus too")
# The calendars kept no cells while accessibility was off; switched on, they have them all.
calendar = first_calendar(program.pid)
check(calendar is not None and calendar.childCount == 49,
      "on: the calendar's header row and six weeks of cells (%s)" %
      (calendar.childCount if calendar is not None else "no calendar"))
if calendar is not None:
    day = calendar.querySelection().getSelectedChild(0)
    check(day is not None and day.name.endswith(" г."), "on: today's cell named by its date (%s)" %
          (day.name if day is not None else None))
forge_status(program.pid, False)
pump(1.0)
check(on_registry(program.pid) and sockets(program.pid) == 3,
      "off from another client: still on the registry")
set_accessibility(False)
check(wait_for(lambda: not on_registry(program.pid)), "switched off: gone from the registry")
check(wait_for(lambda: sockets(program.pid) == 2), "off: the accessibility bus closed")
forge_status(program.pid, True)
pump(1.0)
check(not on_registry(program.pid) and sockets(program.pid) == 2,
      "on from another client: still off")
set_accessibility(True)
check(wait_for(lambda: on_registry(program.pid)), "on again: back on the registry")
check(program.poll() is None, "the program still runs")
program.terminate()
program.wait(5)
finish()
