#!/usr/bin/python3
# The accessibility contract (tests/platform/accessibility/BridgeCases.txt) run against the AT-SPI2
# bridge: each case in turn, translated into what a client asks through pyatspi and D-Bus, against
# the fixture window and its sample tree.
#   contract_client.py FIXTURE_PROGRAM CASES     (run inside desktop.sh)
import os
import re
import subprocess
import sys

import pyatspi
from gi.repository import Gio, GLib

from client_checks import app_of, check, finish, wait_for

ROLES = {"window": pyatspi.ROLE_FRAME, "grouping": pyatspi.ROLE_PANEL,
         "table": pyatspi.ROLE_CALENDAR, "column-header": pyatspi.ROLE_TABLE_COLUMN_HEADER,
         "table-cell": pyatspi.ROLE_TABLE_CELL, "combo-box": pyatspi.ROLE_COMBO_BOX,
         "spin-button": pyatspi.ROLE_SPIN_BUTTON, "push-button": pyatspi.ROLE_PUSH_BUTTON,
         "label": pyatspi.ROLE_LABEL}
# A model state as the clients read it; enabled is also sensitive to them.
STATES = {"enabled": [pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE],
          "focusable": [pyatspi.STATE_FOCUSABLE], "focused": [pyatspi.STATE_FOCUSED],
          "selectable": [pyatspi.STATE_SELECTABLE], "selected": [pyatspi.STATE_SELECTED],
          "expandable": [pyatspi.STATE_EXPANDABLE], "expanded": [pyatspi.STATE_EXPANDED]}
# A request's verdict in the reply to a call that answers true or false, and to a property's Set.
ERROR = "org.freedesktop.DBus.Error."
SET_REPLIES = {"take": "ok", "bad-argument": ERROR + "InvalidArgs", "refused": ERROR + "Failed"}
A = "org.a11y.atspi."
NOTE = "/org/a11y/atspi/accessible/announcement"


def read_cases(path):
    cases = []
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        if line.strip() and not line.startswith("#"):
            kind, node, argument, expected = [field.strip() for field in line.split("|")]
            cases.append((number, kind, node, argument, expected))
    return cases


fixture = subprocess.Popen([sys.argv[1]], stdout=subprocess.PIPE, text=True)
check(fixture.stdout.readline().strip() == "ready", "the fixture starts")
wait_for(lambda: app_of(fixture.pid) is not None and app_of(fixture.pid).childCount == 1)
app = app_of(fixture.pid)
if app is None:
    fixture.kill()
    check(False, "the fixture's window is on the registry")
    finish()
frame = app[0]
picker, caption, count = frame[0], frame[1], frame[2]
table, month, year = picker[0], picker[1], picker[2]
# The window is shown and active once its calendar has the focus.
check(wait_for(lambda: table.queryTable().getAccessibleAt(1, 1).getState().contains(
    pyatspi.STATE_FOCUSED)), "the fixture's window is active")
NODES = {"window": frame, "picker": picker, "calendar": table, "month": month, "year": year,
         "up": year[0], "down": year[1], "caption": caption, "count": count}

bus = Gio.DBusConnection.new_for_address_sync(
    os.environ["SPANLY_A11Y_BUS"],
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
    Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
name = app.app.bus_name


def node(key):
    cell = re.fullmatch(r"cell (\d+) (\d+)", key)
    if cell:
        return table.queryTable().getAccessibleAt(int(cell.group(1)), int(cell.group(2)))
    return NODES.get(key)


def call(obj, interface, member, signature=None, *args):
    arguments = GLib.Variant("(%s)" % signature, args) if signature else None
    try:
        return bus.call_sync(name, obj if isinstance(obj, str) else obj.path, interface, member,
                             arguments, None, Gio.DBusCallFlags.NONE, 2000, None).unpack()
    except GLib.Error as error:
        return Gio.DBusError.get_remote_error(error)


def focused_under(obj):
    """Every node under obj (itself included) that has the focused state."""
    found = [obj] if obj.getState().contains(pyatspi.STATE_FOCUSED) else []
    for child in obj:
        found += focused_under(child)
    return found


def state_names(obj):
    return sorted(s.value_nick for s in obj.getState().getStates())


def has_states(obj, expected):
    state = obj.getState()
    for word in expected.split():
        present = not word.startswith("!")
        if any(state.contains(s) != present for s in STATES[word.lstrip("!")]):
            return False
    return True


def taken(answer):
    """Whether a reply of true or false says that the request is taken; a client cannot tell
    the verdicts that are not apart, nor an interface that the node lacks."""
    return answer == (True,)


def hit(obj, argument):
    x, y = (int(v) for v in argument.split())
    window = obj.queryComponent().getAccessibleAtPoint(x, y, pyatspi.WINDOW_COORDS)
    origin = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    screen = obj.queryComponent().getAccessibleAtPoint(origin.x + x, origin.y + y,
                                                       pyatspi.DESKTOP_COORDS)
    return window, screen


for number, kind, key, argument, expected in read_cases(sys.argv[2]):
    what = "line %d: %s %s %s" % (number, kind, key, argument)
    obj = node(key)
    if kind == "focus":
        check(wait_for(lambda: focused_under(obj) == [node(expected)]),
              "%s -> %s" % (what, [f.name for f in focused_under(obj)]))
    elif kind == "name":
        check(wait_for(lambda: obj.name == expected), "%s -> %r" % (what, obj.name))
    elif kind == "role":
        check(obj.getRole() == ROLES[expected], "%s -> %s" % (what, obj.getRoleName()))
    elif kind == "states":
        check(wait_for(lambda: has_states(obj, expected)),
              "%s -> %s" % (what, " ".join(state_names(obj))))
    elif kind == "hit":
        # The clients descend until a node has no child there: the node asked answers none then.
        want = None if expected in ("none", key) else node(expected)
        found = hit(obj, argument)
        check(found == (want, want), "%s -> %s" % (what, [f and f.name for f in found]))
    elif kind == "set":
        answer = call(obj, "org.freedesktop.DBus.Properties", "Set",
                      "ssv", A + "Value", "CurrentValue", GLib.Variant("d", float(argument)))
        if expected == "not-offered":  # the node has no Value interface
            check(answer == ERROR + "UnknownProperty", "%s -> %s" % (what, answer))
        else:
            check((answer if isinstance(answer, str) else "ok") == SET_REPLIES[expected],
                  "%s -> %s" % (what, answer))
    elif kind in ("select", "action"):
        interface, member = ("Selection", "SelectChild") if kind == "select" else \
            ("Action", "DoAction")
        answer = call(obj, A + interface, member, "i", int(argument))
        check(taken(answer) == (expected == "take"), "%s -> %s" % (what, answer))
    elif kind == "focus-to":
        answer = call(obj, A + "Component", "GrabFocus")
        check(taken(answer) == (expected == "take"), "%s -> %s" % (what, answer))
    elif kind in ("disable", "enable"):
        # The fixture disables and enables its picker at the Insert key.
        subprocess.run(["xdotool", "key", "Insert"], check=True)
        check(wait_for(lambda: obj.getState().contains(pyatspi.STATE_ENABLED) ==
                       (kind == "enable")), what)
    elif kind == "announce":
        check(wait_for(lambda: call(NOTE, "org.freedesktop.DBus.Properties", "Get", "ss",
                                    A + "Accessible", "Name") == (expected,)),
              "%s -> %s" % (what, call(NOTE, "org.freedesktop.DBus.Properties", "Get", "ss",
                                       A + "Accessible", "Name")))
    else:
        check(False, "%s: no such kind of case" % what)

fixture.terminate()
fixture.wait(5)
finish()
