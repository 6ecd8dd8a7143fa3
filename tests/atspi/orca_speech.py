# What the tests with the screen reader share: starting and ending Orca (run_orca.py) and reading
# what it speaks, the "SPEECH OUTPUT:" lines of its debug log, until the lines a step expects are
# there.
import os
import re
import signal
import subprocess
import time

here = os.path.dirname(os.path.abspath(__file__))


def start_orca(log_path):
    if os.path.exists(log_path):
        os.remove(log_path)  # a log of an earlier run would count as spoken
    return subprocess.Popen(["/usr/bin/python3", os.path.join(here, "run_orca.py"), log_path],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop_orca(orca):
    orca.send_signal(signal.SIGTERM)
    try:
        orca.wait(10)
    except subprocess.TimeoutExpired:
        orca.kill()


def spoken(log_path):
    try:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            lines = [line for line in log if "SPEECH OUTPUT:" in line]
    except FileNotFoundError:
        return []
    return [line.split("SPEECH OUTPUT: ", 1)[1].rstrip("\n") for line in lines]


def wait_for_lines(log_path, start, expected, seconds=6.0):
    """Waits until the lines spoken after `start` hold each expected pattern, in order."""
    deadline = time.monotonic() + seconds
    while True:
        said = spoken(log_path)[start:]
        at = 0
        for line in said:
            if at < len(expected) and re.search(expected[at], line):
                at += 1
        if at == len(expected) or time.monotonic() > deadline:
            return at == len(expected), said
        time.sleep(0.05)
