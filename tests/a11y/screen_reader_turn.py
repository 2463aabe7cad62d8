# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""A whole turn played as a screen-reader user plays it, over the real AT-SPI
bus: read, press by accessible action, fill boxes found by their labels, and
check that every change was told by an event a screen reader presents (the
new name or description of the control that has the focus).

Run inside tests/a11y/with-atspi.sh: screen_reader_turn.py ORVANEL ROSTER
"""

import subprocess
import sys

import pyatspi

from atspi_support import app, expect, find, heard, key, press, pump, until, window

program, roster = sys.argv[1], sys.argv[2]


def told(text):
    """Whether a notification with this text showed: what a screen reader
    speaks without the focus moving."""
    return any(kind == "object:state-changed:showing" and role == "notification" and name == text
               for kind, role, name, _, _ in heard)


def renamed(role, name):
    """Whether a control of this role told that its name changed to this."""
    return any(kind == "object:property-change:accessible-name" and r == role and n == name
               for kind, r, n, _, _ in heard)


orvanel = subprocess.Popen([program, roster])
try:
    main = window("Orvanel")
    caption = until("phase caption", lambda: find(main, "label", "Current phase: 12"))
    expect(caption.name == "Current phase: 12", "the caption reads 'Current phase: 12'")

    # Next Phase through its accessible action.
    heard.clear()
    press(find(main, "push button", "Next Phase"))
    until("phase 1", lambda: find(main, "label", "Current phase: 1"))
    pump()
    expect(renamed("label", "Current phase: 1"), "the caption's new name is told")
    expect(told("Turn 2, phase 1: Bea."), "a notification tells the new turn")
    expect(find(main, "push button", "Next Phase").description == "Turn 2, phase 1: Bea.",
           "the focused button describes the turn")
    order = find(main, "list", "Order")
    expect([c.name for c in order] == ["Bea"], "the order reads Bea")

    # Add Character, its boxes found by their labels.
    press(find(main, "push button", "Add"))
    add = window("Add Character")
    name_box = until("Character Name box", lambda: find(add, "text", "Character Name"))
    name_box.queryEditableText().setTextContents("Zed")
    find(add, "spin button", "Speed").queryValue().currentValue = 12
    find(add, "spin button", "Dexterity").queryValue().currentValue = 30
    heard.clear()
    press(find(add, "push button", "Add"))
    until("Zed in the order", lambda: ["Zed", "Bea"] == [c.name for c in find(main, "list", "Order")] or None)
    pump()
    # The focus comes back to the main window, and a screen reader speaks
    # the focused control with its description: the new turn.
    focused = until("the focus back in the main window",
                    lambda: pyatspi.findDescendant(main, lambda o: o is not None
                                                   and o.getState().contains(pyatspi.STATE_FOCUSED)))
    expect(focused.description == "Turn 2, phase 1: Zed, then Bea.",
           "the focused " + focused.name + " describes the new turn")

    # Edit Characters: select, read the displays, edit, delete.
    press(find(main, "push button", "Edit"))
    edit = window("Edit Characters")
    names = until("Characters list", lambda: find(edit, "list", "Characters"))
    entries = [c.name for c in names]
    expect(entries == ["Bea", "Zed", "Dov"], "Edit Characters lists " + ", ".join(entries))
    # As a user picks: the list takes the focus, then Down to the entry.
    names.queryComponent().grabFocus()
    pump()
    for _ in range(entries.index("Zed") + 1):
        key("Down")
    speed = find(edit, "text", "Speed")
    dexterity = find(edit, "text", "Dexterity")
    read = lambda box: box.queryText().getText(0, -1)
    expect((read(speed), read(dexterity)) == ("12", "30"), "the displays read Speed 12, Dexterity 30")

    press(find(edit, "push button", "Edit"))
    editor = window("Editing Character Zed")
    find(editor, "spin button", "Speed").queryValue().currentValue = 8
    heard.clear()
    press(find(editor, "push button", "Make Edit"))
    until("Speed 8", lambda: read(find(edit, "text", "Speed")) == "8" or None)
    pump()
    expect(told("Zed: Speed 8, Dexterity 30."), "a notification tells the edited character")

    heard.clear()
    press(find(edit, "push button", "Delete"))
    until("Zed gone", lambda: "Zed" not in [c.name for c in find(edit, "list", "Characters")] or None)
    pump()
    expect(told("Zed deleted; 2 characters left."), "a notification tells what Delete deleted")
    press(find(edit, "push button", "Cancel"))
    until("Edit Characters closed", lambda: None if any(
        w is not None and w.name == "Edit Characters" and w.getState().contains(pyatspi.STATE_SHOWING)
        for w in app()) else True)
    expect([c.name for c in find(main, "list", "Order")] == ["Bea"], "the order is Bea again")
    print("1 passed, 0 failed")
finally:
    orvanel.terminate()
    orvanel.wait()
