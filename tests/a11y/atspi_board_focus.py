# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""Where a screen reader finds the focus on the board, over the AT-SPI bus:
on opening it, after each of its dialogs closes, after Out and Back In move
a row, and after a phase step, the focus is told on a cell of the current
row (the one selected) in the current phase's column.

Run inside tests/a11y/with-atspi.sh: atspi_board_focus.py ORVANEL ROSTER
"""

import re
import sys

import pyatspi

from atspi_support import Program, expect, find, heard, key, pump, type_text, until, window

program, roster = sys.argv[1], sys.argv[2]


def told_cell(table, phase, after):
    """The cell last told focused: the current row's, in this phase."""
    def last_told():
        focused = [h for h in heard if h[0] == "object:state-changed:focused"]
        return focused[-1] if focused and focused[-1][1] == "table cell" else None
    told = until(after + ": a cell told focused", last_told)
    cell = told[4]
    rows = table.queryTable().getSelectedRows()
    row = table.queryTable().getRowAtIndex(cell.getIndexInParent())
    header = table.queryTable().getRowHeader(row)
    expect(header is not None, after + ": the cell told is in a row of the board (%r)" % told[2])
    expect(re.match(r"^%s, phase %d: " % (re.escape(header.name.split(",")[0]), phase), told[2]) is not None,
           after + ": the cell told is of its row and phase %d (%r)" % (phase, told[2]))
    expect(row in rows, after + ": the cell told is on the current row (row %d of %r)" % (row, list(rows)))
    return told[2]


with Program(program, roster):
    main = window("Orvanel")
    until("the main window's focus", lambda: find(main, "push button", "Next Phase"))
    key("Return")  # turn 2, phase 1: Bea alone acts
    pump()
    key("t", ctrl=True)
    board = window("Turn Chart")
    table = until("the board's table", lambda: find(board, "table"))
    told_cell(table, 1, "the board opened")

    # Each of the board's dialogs, opened by its key and closed by Esc;
    # Counters is given STUN and taken with Return, so that Damage has a
    # counter to ask for.
    for name, opening, shift, typed, closing in [
            ("Counters", "k", False, "STUN", "Return"), ("Note", "n", False, None, "Escape"),
            ("Add Copies", "c", False, None, "Escape"), ("Set Counters for All", "k", True, None, "Escape"),
            ("Damage", "d", False, None, "Escape")]:
        key(opening, shift=shift)
        dialog = window(name)
        if typed:
            type_text(typed)
        del heard[:]
        key(closing)
        until(name + " closed", lambda: None if dialog.getState().contains(pyatspi.STATE_SHOWING) else True)
        told_cell(table, 1, "after " + name)

    # Out takes Dov, at the top, to the foot of the board, Back In brings
    # him back: the focus goes with him each time.
    key("Up")
    for what in ("Out", "Back In"):
        del heard[:]
        key("o")
        said = told_cell(table, 1, "after " + what)
        expect(said.startswith("Dov, phase 1: "), what + ": the focus stays with Dov (%r)" % said)

    # A phase step: on the one due next, in the new phase's column, told
    # only after the phase's sentence shows.
    del heard[:]
    key("n", ctrl=True)
    told_cell(table, 2, "after Next Phase")
    kinds = [(h[0], h[1]) for h in heard]
    sentence = kinds.index(("object:state-changed:showing", "notification")) if (
        "object:state-changed:showing", "notification") in kinds else len(kinds)
    cell = kinds.index(("object:state-changed:focused", "table cell"))
    expect(sentence < cell, "at a phase step the sentence shows before any cell is told focused: %r" % heard[:8])
