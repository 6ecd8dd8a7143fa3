#!/usr/bin/python3
# The bridge read and driven by the desktop's own AT-SPI2 client library (pyatspi), against the
# small fixture window and its sample tree: the tree with its roles, names, states, relations, the
# table and its headers, the value's range; the events that requests bring; what a hostile client
# gets for calls on gone objects, bad indexes and garbage arguments (an error, and no change); and
# each interface's replies to a client speaking D-Bus directly. What every bridge must answer
# alike (the focus, hit tests, the requests' verdicts, the announcement) is the contract's
# (contract_client.py).
#   fixture_client.py FIXTURE_PROGRAM     (run inside desktop.sh)
import os
import subprocess
import sys

import pyatspi
from gi.repository import Gio, GLib

from client_checks import app_of, check, finish, pump, wait_for


fixture = subprocess.Popen([sys.argv[1]], stdout=subprocess.PIPE, text=True)
check(fixture.stdout.readline().strip() == "ready", "the fixture starts")

events = []


def on_event(event):
    try:
        events.append((event.type, event.source.name, event.detail1, event.any_data))
    except Exception:
        events.append((event.type, None, event.detail1, None))


for kind in ["object:state-changed", "object:active-descendant-changed",
             "object:selection-changed", "object:property-change", "object:text-changed",
             "object:children-changed", "focus:", "window:"]:
    pyatspi.Registry.registerEventListener(on_event, kind)

app = None
wait_for(lambda: app_of(fixture.pid) is not None)
app = app_of(fixture.pid)
check(app is not None, "the application is on the registry's desktop")
if app is None:
    fixture.kill()
    sys.exit(1)
check(app.getRole() == pyatspi.ROLE_APPLICATION, "the application's role")
check(app.get_toolkit_name() == "Spanly", "the toolkit's name")

check(wait_for(lambda: app.childCount == 1), "one window")
frame = app[0]
check(frame.getRole() == pyatspi.ROLE_FRAME and frame.name == "Spanly", "the frame")
check(frame.parent == app and frame.getIndexInParent() == 0, "the frame's parent")
roles = [(c.getRole(), c.name) for c in frame]
check(roles == [(pyatspi.ROLE_PANEL, "Первая дата"), (pyatspi.ROLE_LABEL, "Дней между двумя датами"),
                (pyatspi.ROLE_LABEL, "26")], "the frame's children: %s" % roles)
picker, caption, count = frame[0], frame[1], frame[2]
roles = [(c.getRole(), c.name) for c in picker]
check(roles == [(pyatspi.ROLE_CALENDAR, "Календарь"), (pyatspi.ROLE_COMBO_BOX, "Месяц"),
                (pyatspi.ROLE_SPIN_BUTTON, "Год")], "the picker's children: %s" % roles)
table, months, year = picker[0], picker[1], picker[2]

# Relations: the caption labels the count.
labelled = [r for r in count.getRelationSet()
            if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
check(len(labelled) == 1 and labelled[0].getTarget(0) == caption, "the count is labelled")
check(count.queryText().getText(0, -1) == "26", "the count's text")

# States of the table and its cells.
state = table.getState()
check(state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_ENABLED) and
      state.contains(pyatspi.STATE_SENSITIVE) and state.contains(pyatspi.STATE_SHOWING),
      "the table's states")
check(wait_for(lambda: table.queryTable().getAccessibleAt(1, 1).getState().contains(pyatspi.STATE_FOCUSED)), "the focus in the current cell")

# The table: 3 rows (the header row among them) by 2 columns, headers, cells, selection.
t = table.queryTable()
check((t.nRows, t.nColumns) == (3, 2), "the table's shape %s" % ((t.nRows, t.nColumns),))
check(t.getAccessibleAt(1, 1).name == "2 марта", "a cell by row and column")
check(t.getColumnHeader(1).name == "Пн", "a column's header")
check(t.getColumnHeader(1).getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER, "the header's role")
check(t.getRowAtIndex(4) == 2 and t.getColumnAtIndex(5) == 1, "rows and columns by index")
cell = t.getAccessibleAt(2, 0)
tc = cell.queryTableCell()
check(tuple(tc.position)[1:] == (2, 0) and tc.table == table, "the cell's position and table %s" % (tc.position,))
check([h.name for h in tc.columnHeaderCells] == ["Вс"], "the cell's header cells")
selection = table.querySelection()
check(selection.nSelectedChildren == 1 and selection.getSelectedChild(0).name == "2 марта",
      "the selected cell")
check(t.getAccessibleAt(1, 1).getState().contains(pyatspi.STATE_SELECTED), "its state")

# Component: extents in screen coordinates follow the window's place.
ext = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
win = cell.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
frame_ext = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check((win.x, win.y, win.width, win.height) == (8, 120, 50, 36), "window coordinates")
check((ext.x - frame_ext.x, ext.y - frame_ext.y) == (8, 120) and frame_ext.x > 0,
      "screen coordinates %s %s" % (ext, frame_ext))

# Value: the year's range and value, and setting it.
value = year.queryValue()
check((value.minimumValue, value.maximumValue, value.currentValue) == (1900, 2500, 2026),
      "the year's range and value")
check(year.queryText().getText(0, -1) == "2026", "the year's text")
events.clear()
value.currentValue = 2024
check(wait_for(lambda: year.queryValue().currentValue == 2024), "a value set")
check(wait_for(lambda: any(e[0] == "object:property-change:accessible-value" for e in events)),
      "the value's event")
check(wait_for(lambda: any(e[0].startswith("object:text-changed:insert") and e[1] == "24"
                           for e in events)), "the count's text event")
# A value out of range is refused with an error, which the client library cannot take from a
# property's Set (it aborts): the raw D-Bus calls below send those.

# Action: a step button.
up = year[0]
action = up.queryAction()
check(action.nActions == 1 and action.getName(0) == "press", "the step button's action")
check(action.getDescription(0) == "Следующий год", "its description")
action.doAction(0)
check(wait_for(lambda: year.queryValue().currentValue == 2025), "a press steps the year")

# Selection by the client: another cell, with its events.
events.clear()
check(selection.selectChild(5), "a cell selected")
check(wait_for(lambda: selection.getSelectedChild(0).name == "9 марта"), "the selection moves")
kinds = [e[0] for e in events]
check("object:selection-changed" in kinds and "object:active-descendant-changed" in kinds,
      "the selection's events %s" % kinds)

# The list: opened by its action, a child of the drop-down box, its items, closed again.
events.clear()
months.queryAction().doAction(0)
check(wait_for(lambda: months.childCount == 1), "the list opens")
lst = months[0]
check(lst.getRole() == pyatspi.ROLE_LIST and [i.name for i in lst] ==
      ["Январь", "Февраль", "Март"], "the list's items")
check(months.getState().contains(pyatspi.STATE_EXPANDED), "the box is expanded")
check(any(e[0] == "object:children-changed:add" for e in events), "children-changed on opening")
gone = lst[1]
months.queryAction().doAction(0)
check(wait_for(lambda: months.childCount == 0), "the list closes")

# A hostile client, speaking D-Bus directly.
address = os.environ["SPANLY_A11Y_BUS"]
bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
    Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
name = app.app.bus_name


def call(path, interface, member, args, signature=None):
    try:
        result = bus.call_sync(name, path, interface, member, args, None,
                               Gio.DBusCallFlags.NONE, 2000, None)
        return ("ok", result.unpack())
    except GLib.Error as error:
        return ("error", Gio.DBusError.get_remote_error(error))


gone_path = gone.path
for what, path, interface, member, args in [
        ("a gone item", gone_path, "org.a11y.atspi.Accessible", "GetRole", None),
        ("a path of no node", "/org/a11y/atspi/accessible/999999", "org.a11y.atspi.Accessible",
         "GetChildren", None),
        ("a malformed path", "/org/a11y/atspi/accessible/007", "org.a11y.atspi.Accessible",
         "GetRole", None),
        ("garbage arguments", table.path, "org.a11y.atspi.Table", "GetAccessibleAt",
         GLib.Variant("(s)", ("x",))),
        ("no arguments", table.path, "org.a11y.atspi.Selection", "SelectChild", None),
        ("an interface the node lacks", caption.path, "org.a11y.atspi.Table", "GetRowHeader",
         GLib.Variant("(i)", (0,))),
        ("a bad coordinate type", cell.path, "org.a11y.atspi.Component", "GetExtents",
         GLib.Variant("(u)", (7,))),
        ("an action out of range", up.path, "org.a11y.atspi.Action", "GetName",
         GLib.Variant("(i)", (5,))),
]:
    check(call(path, interface, member, args)[0] == "error", "an error for %s" % what)
check(call(up.path, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (-3,))) ==
      ("ok", (False,)), "a refused action")
check(call(table.path, "org.a11y.atspi.Table", "GetAccessibleAt", GLib.Variant("(ii)", (9, -1)))
      [1][0][1] == "/org/a11y/atspi/null", "no cell outside the table")
check(call(year.path, "org.freedesktop.DBus.Properties", "Set",
           GLib.Variant("(ssv)", ("org.a11y.atspi.Value", "CurrentValue",
                                  GLib.Variant("s", "x"))))[0] == "error", "a value of a wrong type")
# Every interface's replies as a client reads them, one case for each kind of request: (object,
# interface, member, arguments, the reply or the error's name). The count reads "9 March" now;
# the selected cell is that day, at row 2, column 1.
A = "org.a11y.atspi."
PROPERTIES = "org.freedesktop.DBus.Properties"
ROOT = "/org/a11y/atspi/accessible/root"
NOTE = "/org/a11y/atspi/accessible/announcement"
UNKNOWN_METHOD = "org.freedesktop.DBus.Error.UnknownMethod"
INVALID_ARGS = "org.freedesktop.DBus.Error.InvalidArgs"
UNKNOWN_PROPERTY = "org.freedesktop.DBus.Error.UnknownProperty"
UNKNOWN_INTERFACE = "org.freedesktop.DBus.Error.UnknownInterface"


def ref(obj):
    return (name, obj if isinstance(obj, str) else obj.path)


def get(interface, prop):
    return GLib.Variant("(ss)", (A + interface, prop))


def get_all(interface):
    return GLib.Variant("(s)", (interface if "." in interface else A + interface,))


def typed(signature, *values):
    return GLib.Variant("(%s)" % signature, values)


NULL = ref("/org/a11y/atspi/null")
day = t.getAccessibleAt(2, 1)
down = year[1]
app_id = call(ROOT, PROPERTIES, "Get", get("Application", "Id"))[1][0]
for path, interface, member, arguments, expected in [
        # The application.
        (ROOT, "Accessible", "GetRoleName", None, ("application",)),
        (ROOT, "Accessible", "GetInterfaces", None, ([A + "Accessible", A + "Application"],)),
        (ROOT, "Accessible", "GetChildren", None, ([ref(frame)],)),
        (ROOT, "Accessible", "GetChildAtIndex", typed("i", 1), (NULL,)),
        (ROOT, "Accessible", "GetIndexInParent", None, (-1,)),
        (ROOT, "Application", "GetLocale", typed("u", 0), ("",)),
        (ROOT, "Application", "GetApplicationBusAddress", None, ("",)),
        (ROOT, PROPERTIES, "Set", typed("ssv", A + "Application", "Id",
                                       GLib.Variant("i", app_id + 1)), ()),
        (ROOT, PROPERTIES, "GetAll", get_all("Application"),
         ({"ToolkitName": "Spanly", "Version": "1", "AtspiVersion": "2.1", "Id": app_id + 1},)),
        (ROOT, PROPERTIES, "Set", typed("ssv", A + "Application", "Id",
                                       GLib.Variant("i", app_id)), ()),
        (ROOT, PROPERTIES, "Get", get("Accessible", "ChildCount"), (1,)),
        (ROOT, "Component", "GetLayer", None, UNKNOWN_METHOD),
        # Accessible, on the nodes.
        (caption, "Accessible", "GetLocalizedRoleName", None, ("label",)),
        (year, "Accessible", "GetInterfaces", None,
         ([A + "Accessible", A + "Component", A + "Text", A + "Value"],)),
        (table, "Accessible", "GetInterfaces", None,
         ([A + "Accessible", A + "Component", A + "Selection", A + "Table"],)),
        (day, "Accessible", "GetInterfaces", None,
         ([A + "Accessible", A + "Component", A + "TableCell"],)),
        (up, "Accessible", "GetInterfaces", None,
         ([A + "Accessible", A + "Component", A + "Action"],)),
        (frame, "Accessible", "GetApplication", None, (ref(ROOT),)),
        (day, "Accessible", "GetIndexInParent", None, (5,)),
        (year, "Accessible", "GetChildren", None, ([ref(up), ref(down)],)),
        (frame, "Accessible", "GetChildAtIndex", typed("i", 9), (NULL,)),
        (count, "Accessible", "GetAttributes", None,
         ({"live": "polite", "container-live": "polite"},)),
        (caption, "Accessible", "GetRelationSet", None,
         ([(int(pyatspi.RELATION_LABEL_FOR), [ref(count)])],)),
        (caption, PROPERTIES, "GetAll", get_all("Accessible"),
         ({"Name": "Дней между двумя датами", "Description": "", "Parent": ref(frame), "ChildCount": 0,
           "Locale": "", "AccessibleId": ""},)),
        (caption, PROPERTIES, "Get", get("Accessible", "Nothing"), UNKNOWN_PROPERTY),
        (caption, PROPERTIES, "Get", get("Application", "Version"), UNKNOWN_PROPERTY),
        (caption, PROPERTIES, "GetAll", get_all("Component"), ({},)),
        (caption, PROPERTIES, "GetAll", get_all("org.example.Nothing"), UNKNOWN_INTERFACE),
        (day, PROPERTIES, "GetAll", get_all("Text"), UNKNOWN_INTERFACE),
        # Component, in window (1) and parent (2) coordinates.
        (day, "Component", "GetPosition", typed("u", 1), (58, 120)),
        (day, "Component", "GetExtents", typed("u", 2), ((50, 72, 50, 36),)),
        (day, "Component", "GetSize", None, (50, 36)),
        (day, "Component", "Contains", typed("iiu", 70, 125, 1), (True,)),
        (day, "Component", "Contains", typed("iiu", 0, 0, 1), (False,)),
        (frame, "Component", "GetLayer", None, (7,)),
        (day, "Component", "GetLayer", None, (3,)),
        (day, "Component", "GetMDIZOrder", None, (0,)),
        (day, "Component", "GetAlpha", None, (1.0,)),
        (table, "Component", "GrabFocus", None, (True,)),
        (day, "Component", "SetSize", typed("ii", 1, 1), (False,)),
        (day, "Component", "Nothing", None, UNKNOWN_METHOD),
        # Text.
        (count, "Text", "GetText", typed("ii", 2, -1), ("марта",)),
        (count, "Text", "GetTextAtOffset", typed("iu", 2, 1), ("марта", 2, 7)),
        (count, "Text", "GetTextBeforeOffset", typed("iu", 2, 1), ("9 ", 0, 2)),
        (count, "Text", "GetTextAfterOffset", typed("iu", 0, 1), ("марта", 2, 7)),
        (count, "Text", "GetStringAtOffset", typed("iu", 3, 0), ("а", 3, 4)),
        (count, "Text", "GetCharacterAtOffset", typed("i", 2), (ord("м"),)),
        (count, "Text", "GetCharacterExtents", typed("iu", 0, 1), (160, 280, 40, 16)),
        (count, "Text", "GetRangeExtents", typed("iiu", 0, 3, 1), (160, 280, 40, 16)),
        (count, "Text", "GetRangeExtents", typed("iiu", 0, 3, 7), INVALID_ARGS),
        (count, "Text", "GetOffsetAtPoint", typed("iiu", 75, 15, 1), (-1,)),
        (count, "Text", "GetNSelections", None, (0,)),
        (count, "Text", "GetSelection", typed("i", 0), (0, 0)),
        (count, "Text", "GetAttributeRun", typed("ib", 0, True), ({}, 0, 7)),
        (count, "Text", "GetDefaultAttributeSet", None, ({},)),
        (count, "Text", "GetAttributeValue", typed("is", 0, "x"), ("",)),
        (count, "Text", "SetCaretOffset", typed("i", 1), (False,)),
        (count, PROPERTIES, "GetAll", get_all("Text"),
         ({"CharacterCount": 7, "CaretOffset": -1},)),
        (day, "Text", "GetText", typed("ii", 0, -1), UNKNOWN_METHOD),
        # Value.
        (year, PROPERTIES, "GetAll", get_all("Value"),
         ({"MinimumValue": 1900.0, "MaximumValue": 2500.0, "MinimumIncrement": 1.0,
           "CurrentValue": 2025.0, "Text": "2025"},)),
    ] + [
        # A value that is no number, not finite, not whole or outside the range is refused.
        (year, PROPERTIES, "Set", typed("ssv", A + "Value", "CurrentValue", GLib.Variant("d", v)),
         INVALID_ARGS)
        for v in (float("nan"), float("inf"), float("-inf"), -1e308, 0.0, 1899.5, 2024.5, 2501.0,
                  1e18)
    ] + [
        (year, PROPERTIES, "Get", get("Value", "CurrentValue"), (2025.0,)),
        (year, PROPERTIES, "Set", typed("ssv", A + "Value", "CurrentValue",
                                       GLib.Variant("d", 2025.0)), ()),
        (caption, PROPERTIES, "Set", typed("ssv", A + "Value", "CurrentValue",
                                          GLib.Variant("d", 1.0)), UNKNOWN_PROPERTY),
        # Selection.
        (table, "Selection", "IsChildSelected", typed("i", 5), (True,)),
        (table, "Selection", "IsChildSelected", typed("i", 4), (False,)),
        (table, "Selection", "ClearSelection", None, (False,)),
        (table, "Selection", "DeselectChild", typed("i", 5), (False,)),
        (table, PROPERTIES, "GetAll", get_all("Selection"), ({"NSelectedChildren": 1},)),
        # Table.
        (table, "Table", "GetIndexAt", typed("ii", 2, 1), (5,)),
        (table, "Table", "GetIndexAt", typed("ii", 5, 5), (-1,)),
        (table, "Table", "GetRowExtentAt", typed("ii", 1, 1), (1,)),
        (table, "Table", "IsSelected", typed("ii", 2, 1), (True,)),
        (table, "Table", "GetRowColumnExtentsAtIndex", typed("i", 5), (True, 2, 1, 1, 1, True)),
        (table, "Table", "GetRowColumnExtentsAtIndex", typed("i", 9),
         (False, -1, -1, 1, 1, False)),
        (table, "Table", "GetColumnDescription", typed("i", 1), ("Пн",)),
        (table, "Table", "GetRowDescription", typed("i", 1), ("",)),
        (table, "Table", "IsRowSelected", typed("i", 1), (False,)),
        (table, "Table", "GetSelectedRows", None, ([],)),
        (table, PROPERTIES, "GetAll", get_all("Table"),
         ({"NRows": 3, "NColumns": 2, "Caption": NULL, "Summary": NULL, "NSelectedRows": 0,
           "NSelectedColumns": 0},)),
        # TableCell.
        (day, "TableCell", "GetRowColumnSpan", None, (2, 1, 1, 1)),
        (day, "TableCell", "GetRowHeaderCells", None, ([],)),
        (t.getColumnHeader(1), "TableCell", "GetColumnHeaderCells", None, ([],)),
        (day, PROPERTIES, "GetAll", get_all("TableCell"),
         ({"ColumnSpan": 1, "Position": (2, 1), "RowSpan": 1, "Table": ref(table)},)),
        # Action.
        (months, "Action", "GetActions", None,
         ([("press", "Открыть или закрыть список", "Alt+Down")],)),
        (months, "Action", "GetLocalizedName", typed("i", 0), ("press",)),
        (months, "Action", "GetKeyBinding", typed("i", 0), ("Alt+Down",)),
        (months, PROPERTIES, "GetAll", get_all("Action"), ({"NActions": 1},)),
        # The announcement, and the objects' cache.
        (NOTE, "Accessible", "GetRoleName", None, ("notification",)),
        (NOTE, "Accessible", "GetInterfaces", None, ([A + "Accessible"],)),
        (NOTE, "Accessible", "GetApplication", None, (ref(ROOT),)),
        (NOTE, "Accessible", "GetChildren", None, ([],)),
        (NOTE, "Accessible", "GetRelationSet", None, ([],)),
        (NOTE, PROPERTIES, "Get", get("Accessible", "ChildCount"), (0,)),
        (NOTE, PROPERTIES, "Get", get("Accessible", "Parent"), (ref(frame),)),
        (NOTE, PROPERTIES, "Get", get("Accessible", "Description"), ("",)),
        (NOTE, PROPERTIES, "Get", get("Component", "Layer"), UNKNOWN_PROPERTY),
        # It says the count that the year set above (2025) made.
        (NOTE, PROPERTIES, "GetAll", get_all("Accessible"),
         ({"Name": "Дней между двумя датами 25", "Description": "", "Parent": ref(frame),
           "ChildCount": 0, "Locale": "", "AccessibleId": ""},)),
        (NOTE, "Component", "GetLayer", None, UNKNOWN_METHOD),
        ("/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "GetItems", None, ([],)),
        (day, "org.example.Nothing", "Nothing", None, UNKNOWN_METHOD),
]:
    path = path if isinstance(path, str) else path.path
    interface = interface if "." in interface else A + interface
    reply = call(path, interface, member, arguments)[1]
    check(reply == expected, "%s.%s%r on %s: %r" % (interface.split(".")[-1], member,
                                                     arguments.unpack() if arguments else (),
                                                     path, reply))

# Calls whose arguments are not the method's own (one too many, of a wrong type, one missing):
# each refused with InvalidArgs, and none acted on, though most would act with the right ones.
for path, interface, member, arguments in [
        (table, "Selection", "SelectChild", typed("is", 4, "junk")),
        (table, "Selection", "SelectChild", typed("u", 4)),
        (up, "Action", "DoAction", typed("is", 0, "junk")),
        (months, "Action", "DoAction", typed("ii", 0, 0)),
        (down, "Action", "DoAction", None),
        (year, "Component", "GrabFocus", typed("s", "junk")),
        (caption, "Accessible", "GetRole", typed("s", "junk")),
        (ROOT, "Accessible", "GetChildAtIndex", typed("x", 0)),
        (ROOT, "Application", "GetLocale", typed("us", 0, "junk")),
        (table, "Table", "GetAccessibleAt", typed("i", 1)),
        (count, "Text", "GetText", typed("iis", 0, -1, "junk")),
        (year, PROPERTIES, "Set", typed("ssvs", A + "Value", "CurrentValue",
                                        GLib.Variant("d", 2030.0), "junk")),
        (year, PROPERTIES, "Set", typed("ssv", A + "Value", "CurrentValue",
                                       GLib.Variant("i", 2030))),
        (ROOT, PROPERTIES, "Set", typed("ssvs", A + "Application", "Id",
                                       GLib.Variant("i", app_id + 5), "junk")),
        (year, PROPERTIES, "Get", typed("sss", A + "Value", "CurrentValue", "junk")),
        (year, PROPERTIES, "Get", typed("s", A + "Value")),
        (year, PROPERTIES, "GetAll", typed("ss", A + "Value", "junk")),
        (NOTE, "Accessible", "GetRole", typed("s", "junk")),
        ("/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "GetItems", typed("s", "junk")),
        (day, "org.freedesktop.DBus.Introspectable", "Introspect", typed("s", "junk")),
        (day, "org.freedesktop.DBus.Peer", "Ping", typed("s", "junk")),
]:
    path = path if isinstance(path, str) else path.path
    interface = interface if "." in interface else A + interface
    reply = call(path, interface, member, arguments)
    check(reply == ("error", INVALID_ARGS), "%s.%s%r on %s refused: %r" % (
        interface.split(".")[-1], member, arguments.unpack() if arguments else (), path, reply))
pump(0.5)
check(call(year.path, PROPERTIES, "Get", get("Value", "CurrentValue")) == ("ok", (2025.0,)) and
      call(ROOT, PROPERTIES, "Get", get("Application", "Id")) == ("ok", (app_id,)) and
      call(table.path, A + "Selection", "IsChildSelected", typed("i", 5)) == ("ok", (True,)) and
      call(months.path, PROPERTIES, "Get", get("Accessible", "ChildCount")) == ("ok", (0,)),
      "none of them changed the year, the id, the selection or the list")
state = call(year.path, A + "Accessible", "GetState", None)[1][0]
check(not state[0] & (1 << pyatspi.STATE_FOCUSED), "nor the focus")
introspection = call(day.path, "org.freedesktop.DBus.Introspectable", "Introspect", None)
check(call(day.path, "org.freedesktop.DBus.Peer", "Ping", None) == ("ok", ()) and
      introspection[0] == "ok", "the standard interfaces with their own arguments")
check('"%sTableCell"' % A in introspection[1][0] and '"%sText"' % A not in introspection[1][0],
      "the introspection tells the cell's interfaces")

# A flood of requests: each answered, the program still whole and its state what they asked.
for i in range(500):
    bus.call(name, up.path, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (0,)),
             None, Gio.DBusCallFlags.NONE, 5000, None, None)
check(wait_for(lambda: year.queryValue().currentValue == 2500, 10), "a flood of presses")
check(fixture.poll() is None, "the fixture still runs")
check(year.queryValue().currentValue == 2500 and selection.getSelectedChild(0).name == "9 марта",
      "nothing else changed")

fixture.terminate()
fixture.wait(5)
finish()
