# What the AT-SPI2 client tests share: checks that count their failures, and waiting for the
# bus's events (the client library delivers them from the GLib main loop) until a condition
# holds; and starting the program and finding it on the registry.
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, what):
    print(("ok      " if condition else "FAILED  ") + what, flush=True)
    if not condition:
        failures.append(what)


def pump(seconds):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(predicate, seconds=5.0):
    """True once the predicate holds (an object that went meanwhile counts as not yet)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump(0.05)
        try:
            if predicate():
                return True
        except Exception:
            pass
    return False


def app_of(pid):
    """The application on the registry that the process is, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def start_program(program, fixed_today_library, today):
    """Starts the program with a fixed today ("YYYY-MM-DD") and waits for it on the registry with
    its window: the process and the application, or the process and None."""
    environment = dict(os.environ, SPANLY_TEST_TODAY=today, LD_PRELOAD=fixed_today_library)
    process = subprocess.Popen([program], env=environment)
    found = []

    def on_registry():
        app = app_of(process.pid)
        if app is not None and app.childCount == 1:
            found.append(app)
        return bool(found)

    wait_for(on_registry, 10)
    return process, (found[0] if found else None)


def finish():
    print("%d failed" % len(failures))
    sys.exit(1 if failures else 0)
