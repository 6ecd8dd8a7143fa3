#!/usr/bin/python3
# The bridge's life cycle with the desktop's accessibility switched while the program runs:
# off at the start (the program holds only its display and the session bus, and is not on the
# registry), switched on (it embeds itself), off (it leaves), on again (it comes back). On a
# desktop without a session bus it holds its display's connection and nothing else.
#   life_cycle.py PROGRAM     (run inside desktop.sh --accessibility off, or none)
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


program = subprocess.Popen([sys.argv[1]])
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
set_accessibility(False)
check(wait_for(lambda: not on_registry(program.pid)), "switched off: gone from the registry")
check(wait_for(lambda: sockets(program.pid) == 2), "off: the accessibility bus closed")
set_accessibility(True)
check(wait_for(lambda: on_registry(program.pid)), "on again: back on the registry")
check(program.poll() is None, "the program still runs")
program.terminate()
program.wait(5)
finish()
