# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""A piece of a combat played by keyboard alone while Orca listens, and
what Orca said at each step: a step's keys go to the window that has the
focus, as a user presses them (xdotool), and the step passes once Orca has
said its words.

By hand, from the source folder, after `make build`:

    ORVANEL_ORCA_KEEP=/tmp/heard sh tests/with-orca.sh \\
        /usr/bin/python3 tests/orca_turn.py build/ui/orvanel

prints each step with everything Orca said to it, and leaves the whole
transcript in /tmp/heard/speech.txt (one "SPEECH OUTPUT: '...'" line per
utterance) beside Orca's debug log, orca-debug.log. Under CTest
(orca_speech_test) both are kept in build/tests/orca-heard/.

A further check is one more line in STEPS: a name for the step, the keys
(xdotool key names, separated by spaces; <start> starts the program on
nothing, <start roster> on the roster, <kill> kills it as a crash does), and
the words Orca must say (a string it says in one utterance, or a pattern),
and ONCE after them where Orca must say them no more than once.
"""

import os
import re
import signal
import subprocess
import sys
import time

ROSTER = b"12 14 Bea\r\n2 20 Dov\r\n5 10 Ash\r\n7 10 Cy\r\n"
NAME = r"\b(?:Bea|Dov|Ash|Cy)\b"

# A step's words that must be said in one utterance only, not repeated.
ONCE = "once"

STEPS = [
    ("the program starts", "<start roster>", "Next Phase push button"),
    ("Next Phase", "Return", "Turn 2, phase 1: Bea."),
    ("Next Phase", "Return", "Turn 2, phase 2: Bea, then Cy."),
    ("first due acted", "ctrl+d", "Bea acted; Cy is next."),
    ("the board opens with the turn", "ctrl+t", "Turn 2, phase 2: Cy."),
    # The focus is on Cy, due in phase 2: his hold moves no row, and says
    # who is due next.
    ("a hold says who is next", "h", "Cy holds; nobody is due in phase 2."),
    ("an undo says what it took back", "ctrl+z", "Undid Hold Cy."),
    # Down, then Up: one of them moves, wherever the focus landed.
    ("a cell is read with its character and phase", "Down Up", re.compile(NAME + r", phase \d+: ")),
    ("Add Copies asks", "c", "Copies of"),
    ("a copy added: the roster is unsaved", "Return", re.compile(NAME + r".* added")),
    # The question said once: as the alert's text, not again as its description.
    ("a crash, and a start on nothing", "<kill> <start>",
     re.compile(r"Restore the unsaved roster turn\.orv from [-0-9: ]+, turn 2, phase 2\?"), ONCE),
    ("Restore brings the combat back", "Return", "Turn 2, phase 2: "),
]

# How long Orca may take to say a step's words, and how long it keeps quiet
# before a step counts as said through.
SAY_SECONDS = 15.0
QUIET_SECONDS = 0.5
# A change reaches the journal within half a second.
JOURNAL_SECONDS = 1.0

program = os.path.abspath(sys.argv[1])
speech = os.environ["ORVANEL_ORCA_SPEECH"]
folder = os.environ["ORVANEL_ORCA_FOLDER"]
roster = os.path.join(folder, "turn.orv")
with open(roster, "wb") as f:
    f.write(ROSTER)

SAID = re.compile(r"^SPEECH OUTPUT: '(.*)'$")


def heard():
    """Every utterance so far, in order."""
    with open(speech, encoding="utf-8", errors="replace") as f:
        return [m.group(1) for m in map(SAID.match, f.read().splitlines()) if m]


def says(words, utterance):
    if isinstance(words, str):
        return words in utterance
    return words.search(utterance) is not None


running = None


def start(args):
    global running
    running = subprocess.Popen([program] + args, cwd=folder)


def kill():
    global running
    if running is not None:
        time.sleep(JOURNAL_SECONDS)
        running.send_signal(signal.SIGKILL)
        running.wait()
        running = None


def press(keys):
    for key in re.findall(r"<[^>]*>|\S+", keys):
        if key == "<start>":
            start([])
        elif key == "<start roster>":
            start([roster])
        elif key == "<kill>":
            kill()
        else:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)


def settle(count):
    """Waits until Orca has been quiet for a moment; the utterances then."""
    last = time.monotonic()
    end = last + 5.0
    while time.monotonic() < end and time.monotonic() - last < QUIET_SECONDS:
        time.sleep(0.05)
        now = heard()
        if len(now) != count:
            count = len(now)
            last = time.monotonic()
    return heard()


def play():
    """Plays the steps; whether Orca said each one's words."""
    said = heard()
    for what, keys, words, *once in STEPS:
        before = len(said)
        press(keys)
        end = time.monotonic() + SAY_SECONDS
        while time.monotonic() < end and not any(says(words, u) for u in said[before:]):
            if running is not None and running.poll() is not None:
                print("the program ended, status %d" % running.returncode)
                break
            time.sleep(0.05)
            said = heard()
        said = settle(len(said))
        times = sum(1 for u in said[before:] if says(words, u))
        ok = times == 1 if once else times > 0
        expected = words if isinstance(words, str) else words.pattern
        print(("ok - %s (%s): Orca said %r" if ok else "FAIL - %s (%s): Orca said %r %d times") % (
            (what, keys, expected) if ok else (what, keys, expected, times)))
        for utterance in said[before:]:
            print("    " + utterance)
        if not ok:
            return False
    print("%d steps, each said" % len(STEPS))
    return True


# Ended from outside, it still takes the program with it.
signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(128 + signum))
try:
    passed = play()
finally:
    if running is not None:
        running.kill()
        running.wait()
sys.exit(0 if passed else 1)
