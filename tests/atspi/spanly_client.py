#!/usr/bin/python3
# The program read and driven by the desktop's own AT-SPI2 client library (pyatspi): the whole
# tree (roles, names, states, the two calendars' 7 x 7 tables with their weekday headers, the
# years' range and value, the month lists' items); the events while xdotool types; and the
# client's own actions (a cell selected, a year set, a list opened) with their effect on the
# counts the window shows.
#   spanly_client.py PROGRAM FIXED_TODAY_LIBRARY     (run inside desktop.sh)
import subprocess
import sys

import pyatspi

from client_checks import check, finish, pump, start_program, wait_for


def states(obj):
    return set(obj.getState().getStates())


spanly, app = start_program(sys.argv[1], sys.argv[2], "2024-03-15")
check(app is not None, "the program is on the registry with its window")
frame = app[0]
check(frame.getRole() == pyatspi.ROLE_FRAME and frame.name == "Spanly", "the frame")
check(wait_for(lambda: pyatspi.STATE_ACTIVE in states(frame)), "the frame is active")

# The four labels, then the two date pickers.
labels = [c for c in frame if c.getRole() == pyatspi.ROLE_LABEL]
check([l.name for l in labels] == ["Дней между двумя датами", "0", "Недель", "0"],
      "the labels: %s" % [l.name for l in labels])
days, weeks = labels[1], labels[3]
relation = [r for r in days.getRelationSet() if r.getRelationType() ==
            pyatspi.RELATION_LABELLED_BY]
check(relation and relation[0].getTarget(0) == labels[0], "the day count's caption")
pickers = [c for c in frame if c.getRole() == pyatspi.ROLE_PANEL]
check([p.name for p in pickers] == ["Первая дата", "Вторая дата"], "the date pickers")

for picker in pickers:
    roles = sorted(c.getRole() for c in picker)
    check(roles == sorted([pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON,
                           pyatspi.ROLE_CALENDAR]), "%s: its three controls" % picker.name)
    # The group lies where its three controls are, for a magnifier and a review.
    boxes = [c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
             for c in [picker] + list(picker)]
    left, top = min(b.x for b in boxes[1:]), min(b.y for b in boxes[1:])
    united = (left, top, max(b.x + b.width for b in boxes[1:]) - left,
              max(b.y + b.height for b in boxes[1:]) - top)
    check((boxes[0].x, boxes[0].y, boxes[0].width, boxes[0].height) == united and
          united[2] > 0, "%s: its extents are its controls' %s" % (picker.name, united))
    combo = [c for c in picker if c.getRole() == pyatspi.ROLE_COMBO_BOX][0]
    year = [c for c in picker if c.getRole() == pyatspi.ROLE_SPIN_BUTTON][0]
    calendar = [c for c in picker if c.getRole() == pyatspi.ROLE_CALENDAR][0]
    # Named for what it is; the month is its selected child, so a screen reader says it once.
    check(combo.name == "Месяц" and combo.queryText().getText(0, -1) == "Март" and
          pyatspi.STATE_EXPANDABLE in states(combo) and
          pyatspi.STATE_COLLAPSED in states(combo), "%s: the month list" % picker.name)
    # The closed list's months are its children, the chosen one selected, as a screen reader
    # speaks a choice made with the arrow keys.
    months = [m.name for m in combo]
    check(len(months) == 12 and months[0] == "Январь" and months[11] == "Декабрь" and
          all(m.getRole() == pyatspi.ROLE_LIST_ITEM for m in combo),
          "%s: the closed list's months %s" % (picker.name, months))
    chosen = combo.querySelection()
    check(chosen.nSelectedChildren == 1 and chosen.getSelectedChild(0).name == "Март" and
          chosen.isChildSelected(2), "%s: March is the selected month" % picker.name)
    value = year.queryValue()
    check((value.minimumValue, value.maximumValue, value.currentValue) == (1900, 2500, 2024) and
          year.queryText().getText(0, -1) == "2024", "%s: the year's range and value" %
          picker.name)
    check([b.queryAction().getName(0) for b in year] == ["press", "press"],
          "%s: the step buttons" % picker.name)
    table = calendar.queryTable()
    check((table.nRows, table.nColumns) == (7, 7) and calendar.childCount == 49,
          "%s: a 7 x 7 table" % picker.name)
    headers = [table.getColumnHeader(c).name for c in range(7)]
    check(headers == [table.getAccessibleAt(0, c).name for c in range(7)] and
          all(headers), "%s: the weekday headers %s" % (picker.name, headers))
    # A day's name says its weekday: Orca would speak the header too at each change of column.
    check(table.getAccessibleAt(3, 5).queryTableCell().columnHeaderCells == [],
          "%s: a day lists no header cells" % picker.name)
    days_in_march = [table.getAccessibleAt(r, c).name for r in range(1, 7) for c in range(7)]
    named = [d for d in days_in_march if d]
    check(len(named) == 31 and named[14].endswith("15 марта 2024 г."),
          "%s: the days of March, the 15th %r" % (picker.name, named[14]))
    selected = calendar.querySelection()
    check(selected.nSelectedChildren == 1 and
          selected.getSelectedChild(0).name.endswith("15 марта 2024 г."),
          "%s: today is selected" % picker.name)

first_calendar = [c for c in pickers[0] if c.getRole() == pyatspi.ROLE_CALENDAR][0]
current = first_calendar.querySelection().getSelectedChild(0)
check(pyatspi.STATE_FOCUSED in states(current), "the focus is in the first calendar's day")
# A day takes the focus from a client, and its states say so; a weekday header does neither.
header = first_calendar.queryTable().getAccessibleAt(0, 0)
check(pyatspi.STATE_FOCUSABLE in states(current) and
      pyatspi.STATE_FOCUSABLE not in states(header), "a day is focusable, a header is not")
march_15 = current.name

# Events while the user types: a day move on the first calendar.
events = []


def on_event(event):
    events.append((event.type, event.source.getRoleName(), event.source.name, event.detail1))


for kind in ["object:state-changed:selected", "object:state-changed:focused",
             "object:state-changed:focusable",
             "object:active-descendant-changed", "object:selection-changed",
             "object:text-changed", "object:property-change:accessible-name",
             "object:property-change:accessible-value", "object:children-changed", "window:"]:
    pyatspi.Registry.registerEventListener(on_event, kind)
pump(0.2)
subprocess.run(["xdotool", "key", "Right"], check=True)
check(wait_for(lambda: days.name == "1"), "Right: the day count is 1")
kinds = [e[0] for e in events]
for kind in ["object:state-changed:selected", "object:selection-changed",
             "object:active-descendant-changed", "object:state-changed:focused",
             "object:text-changed:insert"]:
    check(kind in kinds, "Right raised %s" % kind)
check(any(e[0] == "object:active-descendant-changed" and e[1] == "calendar" for e in events),
      "the active descendant of the calendar moved")
check(any(e[0] == "object:text-changed:insert" and e[2] == "1" for e in events),
      "the day count's text changed")
focus = [(e[2], e[3]) for e in events if e[0] == "object:state-changed:focused"]
check(focus == [(march_15, 0), (march_15.replace("Fri, 15", "Sat, 16"), 1)],
      "the focus leaves the day and comes to the next once each: %s" % focus)

# A month chosen with Down on the closed list: its item selected, and the selection's event.
first_combo = [c for c in pickers[0] if c.getRole() == pyatspi.ROLE_COMBO_BOX][0]
subprocess.run(["xdotool", "key", "Tab", "Tab"], check=True)
check(wait_for(lambda: pyatspi.STATE_FOCUSED in states(first_combo)), "Tab to the month list")
events.clear()
subprocess.run(["xdotool", "key", "Down"], check=True)
check(wait_for(lambda: first_combo.querySelection().getSelectedChild(0).name == "Апрель"),
      "Down selects April")
check(wait_for(lambda: ("object:selection-changed", "combo box", "Месяц", 0) in events),
      "Down raised selection-changed on the month list: %s" % events)
# April 2024 begins on a Monday, March on a Friday: the blank cells of the first week before
# the Friday become days, which take the focus now, and say so.
check(wait_for(lambda: any(e[0] == "object:state-changed:focusable" and e[1] == "table cell" and
                           e[3] == 1 for e in events)),
      "the new days of the first week became focusable")
subprocess.run(["xdotool", "key", "Up", "shift+Tab", "shift+Tab"], check=True)
check(wait_for(lambda: first_combo.querySelection().getSelectedChild(0).name == "Март" and
               days.name == "1"), "Up: March again")

# The client's own requests, carried out by the program as the user's input would be.
second = [c for c in pickers[1] if c.getRole() == pyatspi.ROLE_CALENDAR][0]
cell = second.queryTable().getAccessibleAt(5, 0)
check(second.querySelection().selectChild(cell.getIndexInParent()), "a cell is selected")
check(wait_for(lambda: second.querySelection().getSelectedChild(0) == cell),
      "the second calendar's day is the cell's")
second_year = [c for c in pickers[1] if c.getRole() == pyatspi.ROLE_SPIN_BUTTON][0]
second_year.queryValue().currentValue = 2025
check(wait_for(lambda: second_year.queryValue().currentValue == 2025), "a year is set")
check(wait_for(lambda: int(days.name) > 300 and weeks.name == str(int(days.name) // 7)),
      "the counts follow: %s days, %s weeks" % (days.name, weeks.name))
events.clear()
second_combo = [c for c in pickers[1] if c.getRole() == pyatspi.ROLE_COMBO_BOX][0]
check(second_combo.queryAction().doAction(0), "the month list's action")
check(wait_for(lambda: second_combo.childCount == 13 and second_combo[12].childCount == 12),
      "the list opens with its twelve months, after the closed list's")
items = [i.name for i in second_combo[12]]
check(items[0] == "Январь" and items[11] == "Декабрь", "the list's items %s" % items)
check(pyatspi.STATE_EXPANDED in states(second_combo), "the box is expanded")
check(any(e[0] == "object:children-changed:add" for e in events), "children-changed:add")
subprocess.run(["xdotool", "key", "Escape"], check=True)
check(wait_for(lambda: second_combo.childCount == 12), "Escape closes the list")

spanly.terminate()
spanly.wait(5)
finish()
