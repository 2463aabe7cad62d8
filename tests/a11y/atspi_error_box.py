# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""The error box as a screen reader gets it over the AT-SPI bus: an alert,
its whole message as its label, read once (no description says it again),
and what it shows the same as what is read, also for a message holding a
NUL byte.

Run inside tests/a11y/with-atspi.sh: atspi_error_box.py ORVANEL FOLDER
"""

import os
import sys

import pyatspi

from atspi_support import Program, expect, find, top_levels, until

program, folder = sys.argv[1], sys.argv[2]

# A roster line whose number does not read, and the message its load gives.
cases = [
    ("no digit", b"x 14 Bea\r\n", "'' is not a valid integer value."),
    ("nul", b"12 1\x00 Bea\r\n", "'1\u2400' is not a valid integer value."),
    ("nul first", b"12 \x007 Bea\r\n", "'\u24007' is not a valid integer value."),
]

for case, line, message in cases:
    roster = os.path.join(folder, case.replace(" ", "_") + ".orv")
    with open(roster, "wb") as f:
        f.write(line)
    with Program(program, roster):
        box = until("the error box", lambda: next((w for w in top_levels() if w.name.startswith("Orvanel")
                                                   and w.getRoleName() == "alert"), None))
        expect(box.getRoleName() == "alert", case + ": the error box is an alert")
        shown = [o.name for o in box if o is not None and o.getRoleName() == "label"]
        expect(message in shown, case + ": its label, read, is the whole message: " + repr(shown))
        expect(box.description == "", case + ": no description reads it twice: " + repr(box.description))
        ok = find(box, "push button", "OK")
        until("the focus on OK", lambda: ok.getState().contains(pyatspi.STATE_FOCUSED) or None)
print("1 passed, 0 failed")
