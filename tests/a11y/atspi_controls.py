# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""The main window's controls as a screen reader reads them over the AT-SPI
bus: the phase caption's name, the sentence a phase step speaks, the label
of the Name box, and where the turn's sentence is kept.

Run inside tests/a11y/with-atspi.sh: atspi_controls.py ORVANEL ROSTER
"""

import sys

import pyatspi

from atspi_support import Program, expect, find, heard, key, pump, until, window

program, roster = sys.argv[1], sys.argv[2]


def told(text):
    return any(kind == "object:state-changed:showing" and role == "notification" and name == text
               for kind, role, name, _, _ in heard)


with Program(program, roster):
    main = window("Orvanel")
    caption = until("phase caption", lambda: find(main, "label", "Current phase: 12"))
    expect(caption.name == "Current phase: 12", "the caption reads 'Current phase: 12'")

    heard.clear()
    key("Return")  # Next Phase has the focus at start
    until("phase 1", lambda: find(main, "label", "Current phase: 1"))
    pump()
    expect(told("Turn 2, phase 1: Bea."), "the phase step speaks 'Turn 2, phase 1: Bea.'")

    # The sentence is where a user looks for the turn: the order list and
    # Next Phase; the other buttons are read with their names alone.
    order = find(main, "list", "Order")
    next_phase = find(main, "push button", "Next Phase")
    expect(next_phase.description == "Turn 2, phase 1: Bea.", "Next Phase describes the turn")
    for _ in range(6):  # Tab through the order list, Load, Save, exit, Edit to Add
        key("Tab")
    add = find(main, "push button", "Add")
    until("the focus on Add", lambda: add.getState().contains(pyatspi.STATE_FOCUSED) or None)
    expect("phase" not in add.description, "Add is read without the turn: " + repr(add.description))
    expect(not any(kind == "object:property-change:accessible-description" and "phase" in description
                   and role == "push button" and name != "Next Phase"
                   for kind, role, name, description, _ in heard),
           "no button but Next Phase took the turn as its description")
    expect(order.description == "Turn 2, phase 1: Bea.", "the order list describes the turn: "
           + repr(order.description))

    key("Return")
    add_dialog = window("Add Character")
    name_box = until("the Name box", lambda: find(add_dialog, "text"))
    labels = [target for relation in name_box.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
    expect([label.name for label in labels] == ["Character Name"],
           "the Name box is labelled 'Character Name': " + repr([label.name for label in labels]))
    expect(name_box.name == "Character Name", "the Name box is named 'Character Name'")
print("1 passed, 0 failed")
