#!/usr/bin/python3
# The screen reader itself (Orca, as users run it) against the program, while xdotool types a
# fixed walk: the start, day moves (one that moves nothing), Tab through all six controls, a
# month chosen on the closed list and from the open one, a month the program refuses (its error
# box), a year step, the year's bound and a review command. The test reads what Orca speaks from
# the "SPEECH OUTPUT:" lines of its debug log and checks each step's lines, in order; a step that
# changes nothing must speak nothing new beyond the key's own echo.
#   orca_walk.py PROGRAM FIXED_TODAY_LIBRARY LOG     (run inside desktop.sh)
import os
import re
import subprocess
import sys
import time

from client_checks import app_of
from orca_speech import spoken, start_orca, stop_orca, wait_for_lines

program, today_library, log_path = sys.argv[1:4]
failures = []

# The keys Orca echoes itself: not something the program said.
KEY_ECHO = re.compile(r"^'(tab|return|left alt|left control|left shift) '")


def step(keys, expected, what, seconds=6.0, once=()):
    """`once`: patterns that must each be in exactly one of the step's lines."""
    start = len(spoken(log_path))
    if keys:
        subprocess.run(["xdotool", "key", "--delay", "150"] + keys.split(), check=True)
    if expected:
        ok, said = wait_for_lines(log_path, start, expected, seconds)
    else:
        time.sleep(1.2)
        said = [line for line in spoken(log_path)[start:] if not KEY_ECHO.match(line)]
        ok = not said
    if expected and ok and once:
        time.sleep(0.5)  # a line said twice would come just after the first
        said = spoken(log_path)[start:]
        ok = all(len([line for line in said if re.search(p, line)]) == 1 for p in once)
    print("%-28s %s" % (what, " | ".join(said)), flush=True)
    if not ok:
        failures.append(what)
        print("FAILED: %s: expected %s" % (what, expected), flush=True)


environment = dict(os.environ, SPANLY_TEST_TODAY="2500-01-31", LD_PRELOAD=today_library)
spanly = subprocess.Popen([program], env=environment)
# The program is on the registry before the screen reader starts, as at a user's desktop.
deadline = time.monotonic() + 10
while time.monotonic() < deadline and app_of(spanly.pid) is None:
    time.sleep(0.1)
orca = start_orca(log_path)
try:
    date1 = r"^'Sun, 31 января 2500 г\.'"
    counts = r"^'notification Дней между двумя датами \d+, Недель \d+\.'"
    # The screen reader takes a few seconds to start, more on a busy machine.
    step(None, [r"^'Spanly frame\.'", r"^'Первая дата panel\.'", date1], "start", 30.0)
    step("Left", None, "Left moves nothing")
    step("Up", [r"^'Sun, 24 января 2500 г\.'",
                r"^'notification Дней между двумя датами 7, Недель 1\.'"], "Up: a week back")
    step("Right", [r"^'Mon, 25 января 2500 г\.'",
                   r"^'notification Дней между двумя датами 6, Недель 1\.'"], "Right: a day on")
    # Page Down and Page Up in the last week and the first: Orca echoes the keys, nothing moves.
    step("Next", [r"^'page down '"], "Page Down: its echo")
    step("Prior", [r"^'page up '"], "Page Up: its echo")
    step("Tab", [r"^'Вторая дата panel\.'", date1], "Tab: the second calendar")
    # A month list says what it is, then its month, once.
    month_list = [r"^'Месяц combo box\.'", r"^'Январь\.'"]
    step("Tab", [r"^'Первая дата panel\.'"] + month_list, "Tab: the first month", once=["Январь"])
    step("Tab", [r"^'Вторая дата panel\.'"] + month_list, "Tab: the second month",
         once=["Январь"])
    step("Tab", [r"^'Первая дата panel\.'", r"^'Год 2500 spin button\.'"], "Tab: the first year")
    step("Tab", [r"^'Вторая дата panel\.'", r"^'Год 2500 spin button\.'"], "Tab: the second year")
    step("Tab", [r"^'Первая дата panel\.'", r"^'Mon, 25 января 2500 г\.'"], "Tab: round again")
    step("Tab Tab", [r"^'Первая дата panel\.'"] + month_list, "Tab to the month",
         once=["Месяц", "Январь"])
    # A month chosen with the arrow keys on the closed list is spoken, then the counts.
    step("Down", [r"^'Февраль\.'", r"^'notification Дней между двумя датами 25, Недель 4\.'"],
         "Down on the closed list")
    step("Up", [r"^'Январь\.'", r"^'notification Дней между двумя датами 6, Недель 1\.'"],
         "Up on the closed list")
    step("alt+Down", [r"^'Месяц combo box expanded'"], "Alt+Down opens the list")
    step("Down", [r"^'List with 12 items\.'", r"^'Февраль\.'"], "Down: the next month")
    step("Return", [r"^'Месяц combo box collapsed'", r"^'Февраль\.'",
                    r"^'notification Дней между двумя датами 25, Недель 4\.'"],
         "Return chooses it")
    step("Tab alt+Down Down", [r"^'Вторая дата panel\.'"] + month_list + [r"^'Февраль\.'"],
         "the second list")
    step("Return", [r"^'alert spanly\.'", r"^'Invalid argument to date encode\.'",
                    r"^'OK push button\.'"], "a refused month: the box")
    step("Return", [r"^'Spanly frame\.'", r"^'Вторая дата panel\.'"], "the box closed")
    step("Tab", [r"^'Первая дата panel\.'", r"^'Год 2500 spin button\.'"], "Tab to the first year")
    step("Down", [r"^'2499'", counts], "Down: a year back")
    step("Up", [r"^'2500'", r"^'notification Дней между двумя датами 25, Недель 4\.'"],
         "Up: a year on")
    step("Up", None, "Up at the bound says nothing")
    # The review commands (the keypad's current, previous and next line) are the screen
    # reader's own: they read the window's texts line by line, and the program never sees the
    # keys.
    step("KP_Up", [r"^'Февраль 2500 Увеличить Уменьшить'"], "review: the focus's line")
    step("KP_Home", [r"^'Дней между двумя датами 25 Недель 4'"], "review: the counts' line")
    step("KP_Prior KP_Prior", [r"^'Февраль 2500", r"^'Sun .*Mon .*Tue .*Wed .*Thu .*Fri .*Sat"],
         "review: the weekday headers")
    step("KP_Prior", [r"^'Mon, 1 февраля 2500 г\. Tue, 2 февраля 2500 г\."],
         "review: the first week's days")
finally:
    stop_orca(orca)
    spanly.terminate()
    spanly.wait(5)

print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
