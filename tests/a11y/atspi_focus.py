# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""Where the focus lands after Load and Save, as a screen reader follows it
over the AT-SPI bus: back on the control that had it before the dialog, with
no other window of the program left showing (such as the completion list of
the file name box), so that the next keys reach the main window.

Run inside tests/a11y/with-atspi.sh: atspi_focus.py ORVANEL FOLDER
"""

import os
import shutil
import sys

import pyatspi

from atspi_support import (Program, expect, find, focused_in, key, mapped_windows, pump, top_levels, type_text, until,
                           window)

program, folder = sys.argv[1], sys.argv[2]
shutil.rmtree(folder, ignore_errors=True)
os.makedirs(folder)
first = os.path.join(folder, "first.orv")
second = os.path.join(folder, "second.orv")
with open(first, "wb") as f:
    f.write(b"12 14 Bea\r\n")
with open(second, "wb") as f:
    f.write(b"12 14 Ash\r\n12 9 Ann\r\n")
saved = os.path.join(folder, "saved.orv")


def described(o):
    return "%s %r" % (o.getRoleName(), o.name) if o is not None else "nothing"


def back_in(orvanel, main, control, after):
    """After a dialog: the focus on this control, and the main window alone."""
    until(after + ": only the main window showing",
          lambda: True if [w.name for w in top_levels()] == ["Orvanel"] else None)
    focused = until(after + ": the focus in the main window", lambda: focused_in(main))
    expect(focused.getRoleName() == control.getRoleName() and focused.name == control.name,
           after + ": the focus is back on " + described(control) + " (on " + described(focused) + ")")
    pump(0.5)
    expect([w.name for w in top_levels()] == ["Orvanel"],
           after + ": no other window shows: " + repr([(w.getRoleName(), w.name) for w in top_levels()]))
    # Nor a popup, which the bus does not list.
    windows = mapped_windows(orvanel.process.pid)
    expect(len(windows) == 1, after + ": one window on the screen: " + repr(windows))


with Program(program, first, cwd=folder) as orvanel:
    main = window("Orvanel")
    next_phase = until("Next Phase", lambda: find(main, "push button", "Next Phase"))
    until("the focus on Next Phase", lambda: next_phase.getState().contains(pyatspi.STATE_FOCUSED) or None)

    # Load: Ctrl+O, the path typed letter by letter (the completion list
    # opens), Return.
    key("o", ctrl=True)
    dialog = until("the Load dialog", lambda: next((w for w in top_levels() if w.name != "Orvanel"), None))
    until("the file name box focused", lambda: focused_in(dialog))
    type_text(second)
    expect(len(mapped_windows(orvanel.process.pid)) == 3, "the completion list shows as the path is typed")
    key("Return")
    until("second.orv loaded", lambda: ["Ash", "Ann"] == [c.name for c in find(main, "list", "Order")] or None)
    back_in(orvanel, main, next_phase, "after Load")

    # Save, the same way, to a new name; then Ctrl+Q must reach the window.
    key("s", ctrl=True)
    dialog = until("the Save dialog", lambda: next((w for w in top_levels() if w.name != "Orvanel"), None))
    until("the file name box focused", lambda: focused_in(dialog))
    type_text(saved)
    key("Return")
    until("saved.orv written", lambda: os.path.exists(saved) or None)
    back_in(orvanel, main, next_phase, "after Save")
    key("q", ctrl=True)
    until("the program ended by Ctrl+Q", lambda: orvanel.process.poll() is not None or None)
print("1 passed, 0 failed")
