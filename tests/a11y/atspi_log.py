# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""The board's Log pane as a screen reader finds it on the AT-SPI bus: a
list named "Combat log" whose items read entry by entry, each turn and
phase heading its entries, the newest last; the status line says the
latest entry, and an Undo takes it out of both.

Run inside tests/a11y/with-atspi.sh: atspi_log.py ORVANEL ROSTER
"""

import sys

import pyatspi

from atspi_support import Program, expect, find, key, pump, until, window

program, roster = sys.argv[1], sys.argv[2]


def items(log):
    return [o.name for o in pyatspi.findAllDescendants(log, lambda o: o is not None and o.getRoleName() == "list item")]


with Program(program, roster):
    main = window("Orvanel")
    until("the main window's focus", lambda: find(main, "push button", "Next Phase"))
    key("Return")  # turn 2, phase 1: Bea alone acts
    key("d", ctrl=True)  # Bea acted
    pump()
    key("t", ctrl=True)
    board = window("Turn Chart")
    until("the board's table", lambda: find(board, "table"))
    key("l", ctrl=True)
    log = until("the Log pane's list", lambda: find(board, "list", "Combat log"))
    read = until("the log's entries", lambda: items(log) if "Bea acted." in items(log) else None)
    expect(read[-3:] == ["Turn 2, phase 1", "Turn 2 begins.", "Bea acted."],
           "the list reads by turn and phase, the newest last: %r" % read)
    status = until("the status line", lambda: find(board, "label", "Bea acted."))
    expect(status is not None, "the status line says the latest entry")
    key("z", ctrl=True)  # Undo
    pump()
    read = until("the entry taken out", lambda: items(log) if "Bea acted." not in items(log) else None)
    expect(read[-1] == "Turn 2 begins.", "Undo takes the entry out: %r" % read)
