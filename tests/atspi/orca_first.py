#!/usr/bin/python3
# The screen reader running before the program, as most users have it: Orca starts first, then
# the program is started ten times in a row, and each start must speak the window and the
# focused day, once and without a key pressed (read from the "SPEECH OUTPUT:" lines of Orca's
# debug log).
#   orca_first.py PROGRAM FIXED_TODAY_LIBRARY LOG     (run inside desktop.sh)
import os
import subprocess
import sys

from client_checks import app_of, wait_for
from orca_speech import spoken, start_orca, stop_orca, wait_for_lines

program, today_library, log_path = sys.argv[1:4]
STARTS = 10
environment = dict(os.environ, SPANLY_TEST_TODAY="2500-01-31", LD_PRELOAD=today_library)
expected = [r"^'Spanly frame\.'", r"^'Sun, 31 января 2500 г\.'"]
failed = 0
orca = start_orca(log_path)
try:
    # The screen reader takes a few seconds to start, more on a busy machine.
    ready, _ = wait_for_lines(log_path, 0, [r"^'Screen reader on\.'"], 30.0)
    if not ready:
        print("FAILED: Orca did not start", flush=True)
        sys.exit(1)
    for run in range(1, STARTS + 1):
        start = len(spoken(log_path))
        spanly = subprocess.Popen([program], env=environment)
        try:
            ok, _ = wait_for_lines(log_path, start, expected, 5.0)
        finally:
            spanly.terminate()
            spanly.wait(5)
        # Gone from the registry before the next start, so that each start is a new program.
        wait_for(lambda: app_of(spanly.pid) is None)
        # Heard once: an announcement after the embed does not repeat one heard before it.
        said = spoken(log_path)[start:]
        ok = ok and sum(line.startswith("'Spanly frame.'") for line in said) == 1
        print("start %2d: %s %s" % (run, "ok    " if ok else "FAILED", " | ".join(said)),
              flush=True)
        if not ok:
            failed += 1
finally:
    stop_orca(orca)

print("%d of %d starts failed" % (failed, STARTS))
sys.exit(1 if failed else 0)
