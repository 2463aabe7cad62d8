# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""The board and the Players' View as a screen reader finds them on the
AT-SPI bus: the board's cells read with their character, phase and deed,
the names heading the rows, and the view a window whose lines read in
order with a word for each mark.

Run inside tests/a11y/with-atspi.sh: atspi_board.py ORVANEL ROSTER
"""

import sys

import pyatspi

from atspi_support import Program, expect, find, key, pump, showing, until, window

program, roster = sys.argv[1], sys.argv[2]

with Program(program, roster):
    main = window("Orvanel")
    until("the main window's focus", lambda: find(main, "push button", "Next Phase"))
    key("Return")  # turn 2, phase 1: Bea alone acts
    key("d", ctrl=True)  # Bea acted
    pump()
    key("t", ctrl=True)
    board = window("Turn Chart")
    table = until("the board's table", lambda: find(board, "table"))
    cells = pyatspi.findAllDescendants(table, lambda o: o is not None and o.getRoleName() == "table cell")
    names = [cell.name for cell in cells]
    expect("Bea, phase 1: acted" in names, "Bea's cell of phase 1 reads 'Bea, phase 1: acted': %r" % names[:20])
    expect("Dov, phase 6: acts" in names, "Dov's cell of phase 6 reads 'Dov, phase 6: acts'")
    headers = [table.queryTable().getRowHeader(row) for row in range(table.queryTable().nRows)]
    expect([h.name for h in headers if h is not None][:2] == ["Dov", "Bea"],
           "the rows are headed by the names: %r" % [h.name for h in headers if h is not None])

    # The view, opened by the board's View menu's key.
    key("p", ctrl=True, shift=True)
    view = window("Players' View")
    expect(view.getRoleName() == "frame", "the view is a window (frame), read as " + view.getRoleName())
    lines = [o.name for o in pyatspi.findAllDescendants(view, lambda o: o is not None and showing(o)
                                                        and o.getRoleName() == "label")]
    expect(lines == ["Turn 2 \u00B7 Phase 1", "Bea, done", "Next: phase 2, Bea"],
           "the view reads in order, marks as words: %r" % lines)
