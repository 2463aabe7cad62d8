# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""A whole turn played as a screen-reader user plays it, over the real AT-SPI
bus: read, press by accessible action, fill boxes found by their labels, and
check that every change was told by an event a screen reader presents (the
new name or description of the control that has the focus).

Run inside tests/with-atspi.sh: screen_reader_turn.py ORVANEL ROSTER
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

program, roster = sys.argv[1], sys.argv[2]
heard = []  # (event type, role, name, text) of every change event


def on_event(event):
    try:
        heard.append((event.type, event.source.getRoleName(), event.source.name, str(event.any_data)))
    except Exception:  # the source may be gone already
        pass


for kind in ("object:property-change:accessible-name", "object:property-change:accessible-description",
             "object:state-changed:focused", "window:activate"):
    pyatspi.Registry.registerEventListener(on_event, kind)


def pump(seconds=0.3):
    """Lets the events that are on their way arrive."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def until(what, find, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        pump(0.1)
    sys.exit("FAIL: no " + what)


def find(root, role, name=None):
    """The first control of this role (and name) below root."""
    return pyatspi.findDescendant(
        root, lambda o: o is not None and o.getRoleName() == role and (name is None or o.name == name))


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((a for a in desktop if a is not None and a.name == "Orvanel"), None)


def window(title):
    return until("window " + title,
                 lambda: next((w for w in (app() or []) if w is not None and w.name == title
                               and w.getState().contains(pyatspi.STATE_SHOWING)), None))


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def told(text):
    """Whether a name or description change with this text arrived."""
    return any(kind.startswith("object:property-change") and data == text for kind, _, _, data in heard)


def expect(condition, what):
    if not condition:
        sys.exit("FAIL: " + what + "\nheard: " + "\n".join(map(str, heard[-15:])))
    print("ok -", what)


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
    expect(told("Current phase: 1"), "the caption's new name is told")
    expect(told("Phase 1: 1 act, Bea first."), "the focused control tells the new turn")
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
    expect(told("Phase 1: 2 act, Zed first."), "the Add told the new order")

    # Edit Characters: select, read the displays, edit, delete.
    press(find(main, "push button", "Edit"))
    edit = window("Edit Characters")
    names = until("Characters list", lambda: find(edit, "list", "Characters"))
    entries = [c.name for c in names]
    expect(entries == ["Bea", "Dov", "Zed"], "Edit Characters lists " + ", ".join(entries))
    names.querySelection().selectChild(entries.index("Zed"))
    pump()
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
    expect(told("Zed: Speed 8, Dexterity 30."), "Make Edit told the edited character")

    heard.clear()
    press(find(edit, "push button", "Delete"))
    until("Zed gone", lambda: "Zed" not in [c.name for c in find(edit, "list", "Characters")] or None)
    pump()
    expect(told("Zed deleted; 2 characters left."), "Delete told what it deleted")
    press(find(edit, "push button", "Cancel"))
    until("Edit Characters closed", lambda: None if any(
        w is not None and w.name == "Edit Characters" and w.getState().contains(pyatspi.STATE_SHOWING)
        for w in app()) else True)
    expect([c.name for c in find(main, "list", "Order")] == ["Bea"], "the order is Bea again")
    print("1 passed, 0 failed")
finally:
    orvanel.terminate()
    orvanel.wait()
