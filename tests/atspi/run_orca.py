#!/usr/bin/python3
# Starts the screen reader as its own starter does, for the tests:
#   run_orca.py DEBUG_LOG
# with its debug log, which holds what it speaks as "SPEECH OUTPUT:" lines, written line by line,
# and two differences that a test needs: it does not end other instances first (the starter's
# replace step ends every process of that name on the machine), and a short timer keeps its loop
# waking, so that SIGTERM, which Python handles only between the loop's calls, ends it at once.
import sys

from gi.repository import GLib
from orca import debug

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
sys.argv[1:] = []

from orca import orca  # noqa: E402  (imported after the log is set up, as the starter does)

manager = orca.getSettingsManager()
manager.activate(None, {})
GLib.timeout_add(100, lambda: True)
sys.exit(orca.main())
