#!/usr/bin/python3
# A client's requests to the main window while the program's error box is open, as a client
# speaking D-Bus directly sends them: each is refused in its reply (DoAction, SelectChild and
# GrabFocus answer false, a new year is an error), and none is carried out once the box is closed.
#   requests_behind_box.py PROGRAM FIXED_TODAY_LIBRARY     (run inside desktop.sh)
import os
import sys

import pyatspi
from gi.repository import Gio, GLib

from client_checks import check, finish, start_program, wait_for

# 29 February 2024: the year 2023 has no such day, so the program refuses it with its box.
spanly, app = start_program(sys.argv[1], sys.argv[2], "2024-02-29")
check(app is not None, "the program is on the registry with its window")
frame = app[0]
pickers = [c for c in frame if c.getRole() == pyatspi.ROLE_PANEL]
first, second = pickers


def control(picker, role):
    return [c for c in picker if c.getRole() == role][0]


calendar = control(second, pyatspi.ROLE_CALENDAR)
year = control(second, pyatspi.ROLE_SPIN_BUTTON)
months = control(second, pyatspi.ROLE_COMBO_BOX)
day = calendar.queryTable().getAccessibleAt(3, 1)  # 11 February 2024
counts = [c for c in frame if c.getRole() == pyatspi.ROLE_LABEL]

bus = Gio.DBusConnection.new_for_address_sync(
    os.environ["SPANLY_A11Y_BUS"], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
    Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
name = app.app.bus_name


def call(obj, interface, member, signature=None, *args):
    try:
        result = bus.call_sync(name, obj.path, "org.a11y.atspi." + interface, member,
                               GLib.Variant("(%s)" % signature, args) if signature else None,
                               None, Gio.DBusCallFlags.NONE, 2000, None)
        return result.unpack()
    except GLib.Error as error:
        return Gio.DBusError.get_remote_error(error)


def set_year(obj, value):
    try:
        bus.call_sync(name, obj.path, "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.atspi.Value", "CurrentValue",
                                             GLib.Variant("d", value))),
                      None, Gio.DBusCallFlags.NONE, 2000, None)
        return "ok"
    except GLib.Error as error:
        return Gio.DBusError.get_remote_error(error)


def alert():
    return next((c for c in app if c.getRole() == pyatspi.ROLE_ALERT), None)


check(set_year(control(first, pyatspi.ROLE_SPIN_BUTTON), 2023) == "ok", "a year is taken")
check(wait_for(lambda: alert() is not None, 10), "the error box opens")
before = [c.name for c in counts], day.name, year.queryValue().currentValue
FAILED = "org.freedesktop.DBus.Error.Failed"
check(call(calendar, "Selection", "SelectChild", "i", 22) == (False,),
      "a day selected behind the box is refused")
check(call(day, "Action", "DoAction", "i", 0) == (False,), "a day clicked behind the box is refused")
check(call(months, "Action", "DoAction", "i", 0) == (False,),
      "the month list opened behind the box is refused")
check(call(year, "Component", "GrabFocus") == (False,), "the focus taken behind the box is refused")
check(set_year(year, 2030) == FAILED, "a year set behind the box is an error")
# The box's own button still takes its press, and closes it.
ok = [c for c in alert() if c.getRole() == pyatspi.ROLE_PUSH_BUTTON][0]
check(call(ok, "Action", "DoAction", "i", 0) == (True,), "the box's OK takes its press")
check(wait_for(lambda: alert() is None, 10), "the box closes")
wait_for(lambda: False, 0.5)
check(([c.name for c in counts], day.name, year.queryValue().currentValue) == before and
      months.childCount == 12, "nothing refused was carried out after the box closed")
check(calendar.querySelection().getSelectedChild(0).name != day.name,
      "the day behind the box was not selected")
check(set_year(year, 2030) == "ok", "with the box gone, a year is taken again")
spanly.terminate()
spanly.wait()
finish()
