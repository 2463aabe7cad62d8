# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""Orca, the screen reader as Debian installs it, with every utterance it
speaks written to a file, one "SPEECH OUTPUT: '...'" line each: the lines
Orca's own regression tests read, written as Orca speaks them.

    orca_launch.py PREFS_DIR TRANSCRIPT DEBUG_LOG

PREFS_DIR holds its user-settings.conf; DEBUG_LOG receives Orca's debug
output (its informational lines: focus, events taken, speech). Run by
tests/a11y/with-orca.sh, on a desktop of its own.

Orca refuses to start while another Orca of the same user runs anywhere on
the machine, and a second one would find this one the same way. This Orca
runs on a display and buses of its own, so it neither looks for others nor
takes Orca's process name.
"""

import importlib.machinery
import importlib.util
import logging
import sys

prefs, transcript, debug_log = sys.argv[1:4]

loader = importlib.machinery.SourceFileLoader("orca_command", "/usr/bin/orca")
command = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(command)
command.otherOrcas = lambda: []
command.setProcessName = lambda name: False

from orca import debug  # noqa: E402 (the command's own search path first)

debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(debug_log, "w", encoding="utf-8", buffering=1)

heard = logging.FileHandler(transcript, encoding="utf-8")
heard.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(heard)

sys.argv = ["orca", "--user-prefs", prefs]
sys.exit(command.main())
