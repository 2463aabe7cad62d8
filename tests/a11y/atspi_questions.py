# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""Every question is heard, once: over the AT-SPI bus, the restore question
after a kill and the unsaved-changes question are alerts whose label is
their text, with no description to say it again, shown before their default
button takes the focus, so that a screen reader reads the question and not
the button alone. The program is
killed and started again ten times in a row, and each time the question is
read.

Run inside tests/a11y/with-atspi.sh: atspi_questions.py ORVANEL
"""

import re
import sys
import time

import pyatspi

from atspi_support import Program, expect, find, focused_in, heard, key, press, pump, top_levels, until, window

program = sys.argv[1]
STARTS = 10


def alert(text_pattern, what):
    """The alert that shows, read as a screen reader reads it: its label,
    once; no description says it again."""
    box = until(what, lambda: next((w for w in top_levels() if w.getRoleName() == "alert"), None))
    shown = [o.name for o in box if o is not None and o.getRoleName() == "label"]
    expect(sum(1 for name in shown if re.fullmatch(text_pattern, name)) == 1, what + " is read: " + repr(shown))
    expect(box.description == "", what + " is not read twice: " + repr(box.description))
    return box


def heard_before_its_button(box, button, what):
    """The alert was shown, and its window active, before its button took
    the focus, and nothing else took it between: what a screen reader needs
    to read the alert first."""
    until(what + ": the focus on " + button.name,
          lambda: button.getState().contains(pyatspi.STATE_FOCUSED) or None)
    pump(0.3)
    events = [(kind, role, name) for kind, role, name, _, _ in heard]
    active = next((i for i, (kind, role, _) in enumerate(events)
                   if kind == "window:activate" and role == "alert"), None)
    focused = [(role, name) for kind, role, name in events[active or 0:] if kind == "object:state-changed:focused"]
    expect(active is not None and focused[-1:] == [("push button", button.name)]
           and all(role == "alert" for role, _ in focused[:-1])
           and ("object:state-changed:focused", "push button", button.name) not in events[:active],
           what + ": the alert is active before " + button.name + " takes the focus: " + repr(events[-6:]))


def main_window():
    """The main window, its title marked or not."""
    return until("the main window", lambda: next(
        (w for w in top_levels() if w.getRoleName() == "frame" and w.name.startswith("Orvanel")), None))


def change_and_kill(orvanel, main, name):
    """Adds a character, waits until the journal has it, and kills."""
    press(find(main, "push button", "Add"))
    add = window("Add Character")
    until("the Name box", lambda: find(add, "text", "Character Name")).queryEditableText().setTextContents(name)
    find(add, "spin button", "Speed").queryValue().currentValue = 12  # so that it acts in phase 12
    press(find(add, "push button", "Add"))
    until(name + " in the order", lambda: name in [c.name for c in find(main, "list", "Order")] or None)
    time.sleep(1.0)  # the journal is written within half a second of a change
    orvanel.kill()


with Program(program) as orvanel:
    main = main_window()
    change_and_kill(orvanel, main, "Ash")

question = r"Restore the unsaved new roster from \d\d:\d\d, turn 1, phase 12\?"
for start in range(1, STARTS + 1):
    heard.clear()
    with Program(program) as orvanel:
        what = "start %d: the restore question" % start
        box = alert(question, what)
        restore = find(box, "push button", "Restore")
        heard_before_its_button(box, restore, what)
        press(restore)
        main = main_window()
        change_and_kill(orvanel, main, "Bo%d" % start)

# Escape keeps the journal: the window comes with nothing restored, and the
# next start asks the same again.
heard.clear()
with Program(program) as orvanel:
    box = alert(question, "the restore question left with Escape")
    heard_before_its_button(box, find(box, "push button", "Restore"), "the restore question left with Escape")
    key("Escape")
    main = main_window()
    pump(0.5)
    expect(find(main, "list", "Order").childCount == 0, "Escape restored nothing")

# The unsaved-changes question, at Exit.
heard.clear()
with Program(program) as orvanel:
    press(find(alert(question, "the last restore question"), "push button", "Restore"))
    main = main_window()
    until("the order restored", lambda: find(main, "list", "Order").childCount > 0 or None)
    # As the user has it before pressing Exit: the window active, a control focused.
    until("the main window active", lambda: main.getState().contains(pyatspi.STATE_ACTIVE) or None)
    until("the focus in the main window", lambda: focused_in(main))
    pump(0.5)
    heard.clear()
    press(find(main, "push button", "Exit"))
    box = alert(r"Save the new roster\?", "the unsaved-changes question")
    heard_before_its_button(box, find(box, "push button", "Save"), "the unsaved-changes question")
    press(find(box, "push button", "Discard"))
    until("the program ended", lambda: orvanel.process.poll() is not None or None)
print("1 passed, 0 failed")
