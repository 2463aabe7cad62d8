# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""A piece of a combat played by keyboard alone while Orca listens, and
what Orca said at each step: a step's keys go to the window that has the
focus, as a user presses them (xdotool), and the step passes once Orca has
said its words.

By hand, from the source folder, after `make build`:

    ORVANEL_ORCA_KEEP=/tmp/heard sh tests/a11y/with-orca.sh \\
        /usr/bin/python3 tests/a11y/orca_turn.py build/ui/orvanel

prints each step with everything Orca said to it, and leaves the whole
transcript in /tmp/heard/speech.txt (one "SPEECH OUTPUT: '...'" line per
utterance) beside Orca's debug log, orca-debug.log. Under CTest
(orca_speech_test) both are kept in build/tests/orca-heard/.

A further check is one more line in STEPS: a name for the step, the keys
(xdotool key names, separated by spaces; <start> starts the program on
nothing, <start roster> on the roster, <kill> kills it as a crash does,
<type TEXT> types the text), the words Orca must say (a string it says in
one utterance, or a pattern), and what else must hold (see STEPS). No
utterance may come twice for one step unless the step allows it, nor a
sentence of the program's said at the step before.
ORVANEL_ORCA_GO_ON=1 plays on past a failed step.
"""

import os
import re
import signal
import subprocess
import sys
import time

ROSTER = b"12 14 Bea\r\n2 20 Dov\r\n5 10 Ash\r\n7 10 Cy\r\n"
NAME = r"\b(?:Bea|Dov|Ash|Cy)\b"
FOLDER = os.environ["ORVANEL_ORCA_FOLDER"]

# Each step: a name, the keys, the words, and what else holds of what Orca
# says to it: "first", a pattern its first utterance must match (nothing
# said before it); "never", a pattern none may match; "repeats": whether an
# utterance may come twice (by default none does: each is said once).
STEPS = [
    ("the program starts", "<start roster>", "Next Phase push button", {}),
    ("Undo with nothing to undo says so", "ctrl+z", "Nothing to undo.", {}),
    ("who's up from the main window", "ctrl+u",
     re.compile(r"Turn 1, phase 12: Dov is due; then Bea, (Ash and Cy|Cy and Ash)\.$"), {}),
    ("Next Phase", "Return", "Turn 2, phase 1: Bea.", {}),
    ("Next Phase", "Return", "Turn 2, phase 2: Bea, then Cy.", {}),
    ("first due acted", "ctrl+d", "Bea acted; Cy is next.", {}),
    ("the board opens with the turn", "ctrl+t", "Turn 2, phase 2: Cy.", {}),
    ("Set Counters for All says what it is for", "shift+k", re.compile(r"Counters for every character .*:$"),
     {"never": re.compile(r"Out at zero")}),
    ("Add Counter says the new row", "alt+a", "Counter 2 added: its name.", {}),
    ("counters typed", "<type STUN> Tab <type 30> Tab <type 30> Tab <type 5> Return",
     "Counters set for 4 characters.", {"never": re.compile(r"unselected")}),
    ("who's up from the board, with the due one's counters", "ctrl+u",
     re.compile(r"Turn 2, phase 2: Cy is due \W STUN 30 of 30\.$"), {}),
    ("the current row's character", "ctrl+shift+u", "Cy, phase 2: acts; STUN 30 of 30.", {}),
    # From Cy, Shift+Up takes in the row above: a Damage on two.
    ("Shift+Up takes the row above in", "shift+Up", re.compile(NAME + r", phase 2: "), {}),
    ("the Damage dialog asks for both", "d", re.compile(r"Damage to %s and %s" % (NAME, NAME)), {}),
    ("damage to two says each with its values", "<type 8> Return",
     re.compile(r"%s: STUN 22 of 30\. %s: STUN 22 of 30\.$" % (NAME, NAME)),
     {"never": re.compile(r"unselected")}),
    ("an undo of damage says the values put back", "ctrl+z",
     re.compile(r"Undid Damage %s, %s\. %s: STUN 30 of 30\. %s: STUN 30 of 30\.$" % ((NAME,) * 4)), {}),
    ("a redo of damage says them too", "ctrl+y",
     re.compile(r"Redid Damage .*: STUN 22 of 30\.$"), {}),
    # Down goes back to one row: a note on a selection goes to every row.
    ("Down leaves the selection for one row", "Down", re.compile(NAME + r", phase 2: "), {}),
    ("a note asks its text", "n", "Note on ", {}),
    ("then its phases", "<type Entangled> Return", "Phases it lasts", {}),
    ("a note is said back with its length", "<type 2> Return",
     re.compile(r"Entangled on %s for 2 phases\.$" % NAME), {"never": re.compile(r"unselected")}),
    ("a note until taken off", "n <type Flash> Return", "Phases it lasts", {"repeats": True}),
    ("a note until taken off is said so", "Return", re.compile(r"Flash on %s, until taken off\.$" % NAME), {}),
    ("Remove Note lists the notes, the first said", "Delete", "Entangled, 2 phases left", {}),
    ("Down says the next note", "Down", "Flash, until taken off", {}),
    ("the list closed, the board says its cell", "Escape", re.compile(NAME + r", phase 2: "), {}),
    ("the Players' View opens without the focus", "ctrl+shift+p",
     re.compile(r"Players see: Turn 2, phase 2\. "), {"never": re.compile(r"Players' View")}),
    ("the board keeps the keys", "ctrl+shift+u", re.compile(NAME + r", phase 2: "), {}),
    ("the Save Combat As dialog says its folder", "ctrl+shift+s", "Folder %s." % FOLDER, {}),
    ("Save Combat As confirms the file", "<type fight.orvc> Return", "Combat saved to fight.orvc in %s." % FOLDER, {}),
    # Through phase 12: STUN recovers by 5 on the two hit.
    ("recovery names who recovered and to what", " ".join(["ctrl+n"] * 11),
     re.compile(r"Recovery: %s to STUN 27 of 30; %s to STUN 27 of 30\.$" % (NAME, NAME)), {"repeats": True}),
    # Undone back to where it was saved, the combat is its file's again: no
    # question about it before Open Combat.
    ("the steps undone", " ".join(["ctrl+z"] * 11), re.compile(r"Undid Next Phase"), {"repeats": True}),
    ("the Open Combat dialog says its folder", "ctrl+shift+o", "Folder %s." % FOLDER, {}),
    ("Open Combat confirms the file once", "<type fight.orvc> Return",
     "Opened fight.orvc: turn 2, phase 2: Cy.", {"never": re.compile(r"^notification Turn 2, phase 2: Cy\.$")}),
    # The focus is on Cy, due in phase 2: his hold moves no row, and says
    # who is due next.
    ("a hold says who is next", "h", "Cy holds; nobody is due in phase 2.", {}),
    ("an undo says what it took back", "ctrl+z", "Undid Hold Cy.", {}),
    # From Cy to Bea, the first due in phase 3: the phase is said first,
    # and nothing of Cy's row.
    ("a phase step that moves the focused row says the phase first", "ctrl+n",
     "Turn 2, phase 3: Bea, then Ash.", {"first": re.compile(r"^notification Turn 2, phase 3: "),
                                         "never": re.compile(r"\bCy\b")}),
    # Out on one not due next: the focus stays on its row for Back In.
    ("Out says who is next", "Down o", re.compile(NAME + r" is out; \w+ is next\."), {}),
    ("Back In says who is next", "o", re.compile(NAME + r" is back in; \w+ is next\."), {}),
    # Down, then Up: one of them moves, wherever the focus landed.
    ("a cell is read with its character and phase", "Down Up", re.compile(NAME + r", phase \d+: "),
     {"repeats": True}),
    ("Add Copies asks", "c", "Copies of", {}),
    ("a copy added: the roster is unsaved", "Return", re.compile(NAME + r".* added"), {}),
    # The question said once: as the alert's text, not again as its description.
    ("a crash, and a start on nothing", "<kill> <start>",
     re.compile(r"Restore the combat fight\.orvc of the unsaved roster turn\.orv from [-0-9: ]+, turn 2, phase 3\?"),
     {}),
    ("Restore brings the combat back", "Return", "Turn 2, phase 3: ", {}),
]

# Rows moved between as Orca reads tables unless told otherwise, by whole
# rows (with-orca.sh under ORVANEL_ORCA_FULL_ROWS=1): a row is said once,
# briefly, as its character, the deed in the current phase and the
# counters; a move along a row says the one cell. "brief": every utterance
# naming a character must be such a row, or with "cell", that one cell.
BRIEF = re.compile(r"^%s, phase 2: [a-z ]+; STUN \d+ of 30\.?$" % NAME)
NOTES = re.compile(r"(^|header )%s, (no notes\.?|notes: .*)$" % NAME)
ROW_STEPS = [
    ("the program starts", "<start roster>", "Next Phase push button", {}),
    ("Next Phase", "Return", "Turn 2, phase 1: Bea.", {}),
    ("Next Phase", "Return", "Turn 2, phase 2: Bea, then Cy.", {}),
    ("the board opens with the turn", "ctrl+t", "Turn 2, phase 2: ", {}),
    ("counters for all", "shift+k", re.compile(r"Counters for every character .*:$"), {}),
    ("counters typed", "alt+a <type STUN> Tab <type 30> Tab <type 30> Tab <type 5> Return",
     "Counters set for 4 characters.", {}),
    # Down, then Up: both move a row wherever the focus is, one of them
    # twice when it was at an edge.
    ("a row below said briefly", "Down", BRIEF, {"brief": BRIEF}),
    ("a row above said briefly", "Up", BRIEF, {"brief": BRIEF}),
    ("again, a row above", "Up", BRIEF, {"brief": BRIEF}),
    ("again, a row below", "Down", BRIEF, {"brief": BRIEF}),
    ("along the row, the next phase's cell", "Right", re.compile(r"(^|header )%s, phase 3: [a-z ]+\.?$" % NAME),
     {"brief": re.compile(r"(^|header )%s, phase 3: [a-z ]+\.?$" % NAME)}),
    ("along the row, back", "Left", re.compile(r"(^|header )%s, phase 2: [a-z ]+; STUN \d+ of 30\.?$" % NAME),
     {"brief": re.compile(r"(^|header )%s, phase 2: [a-z ]+; STUN \d+ of 30\.?$" % NAME)}),
    ("Where Am I", "KP_Enter", re.compile(r"row \d+ of 4"), {}),
    ("after moving along, a row is said briefly again", "Down Up", BRIEF, {"brief": BRIEF}),
    # A row come to in another column says that cell, and only it.
    ("a row entered in another phase says that cell", "Right Down",
     re.compile(r"^%s, phase 3: [a-z ]+\.?$" % NAME), {"brief": re.compile(r"(^|header )%s, phase 3: [a-z ]+\.?$" % NAME)}),
    # The notes, scrolled into view, then a row come to there: its cell is
    # said, though it was out of view when the row was last left.
    ("along the row to the notes", "End", NOTES, {"brief": NOTES}),
    ("a row entered at its notes says them", "Up", re.compile(r"^%s, (no notes\.?|notes: .*)$" % NAME), {"brief": NOTES}),
    # Moved along, flat review (the keypad's 8) reads the row's cells again,
    # those made to show again too; the keypad's minus leaves it.
    ("along the row, back from the notes", "Left", re.compile(r"%s, phase 12: " % NAME), {}),
    ("flat review reads the row's cells", "KP_8",
     re.compile(r"%s, phase 9: [a-z ]+ %s, phase 10: [a-z ]+ %s, phase 11: " % (NAME, NAME, NAME)), {}),
    ("flat review left", "KP_Subtract", "Leaving flat review.", {}),
]
if sys.argv[2:] == ["rows"]:
    STEPS = ROW_STEPS

# How long Orca may take to say a step's words, and how long it keeps quiet
# before a step counts as said through.
SAY_SECONDS = 15.0
QUIET_SECONDS = 0.4
# A change reaches the journal within half a second.
JOURNAL_SECONDS = 1.0
# Between the keys of a step.
KEY_SECONDS = 0.15

program = os.path.abspath(sys.argv[1])
speech = os.environ["ORVANEL_ORCA_SPEECH"]
debug_log = os.environ["ORVANEL_ORCA_DEBUG"]
folder = os.environ["ORVANEL_ORCA_FOLDER"]
roster = os.path.join(folder, "turn.orv")
with open(roster, "wb") as f:
    f.write(ROSTER)

SAID = re.compile(r"SPEECH OUTPUT: '(.*)'$")


def heard():
    """Every utterance so far, in order."""
    with open(speech, encoding="utf-8", errors="replace") as f:
        return [m.group(1) for m in map(SAID.match, f.read().splitlines()) if m]


TOLD = re.compile(r" - SPEECH OUTPUT: '(.*)'\{")
TAKEN = re.compile(r" - EVENT MANAGER: Dequeued ")
ACTIVATED = re.compile(r" - EVENT MANAGER: Dequeued window:activate \[(?:frame|dialog) \| (.*)\] ")


def orca_log():
    with open(debug_log, encoding="utf-8", errors="replace") as f:
        return f.read().splitlines()


def events_taken():
    """How many events Orca has taken from its queue so far."""
    return sum(1 for line in orca_log() if TAKEN.search(line))


def told_again(utterance):
    """Whether a window's title said twice was told again because the focus
    went to another window and came back: the window manager's doing (it
    hands the focus to a closing dialog's parent), not the program's. Its
    last two tellings in Orca's log must have another window's activation
    between them."""
    if not utterance.endswith(" frame."):
        return False
    title = utterance[: -len(" frame.")]
    tellings = []
    for number, line in enumerate(orca_log()):
        m = TOLD.search(line)
        if m and m.group(1) == utterance:
            tellings.append(number)
    if len(tellings) < 2:
        return False
    between = orca_log()[tellings[-2]:tellings[-1]]
    return any(m and m.group(1) != title for m in map(ACTIVATED.search, between))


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
        # A key at a time, as a user presses them: each reaches the window
        # it was meant for, a dialog opened by the one before among them.
        time.sleep(KEY_SECONDS)
        if key == "<start>":
            start([])
        elif key == "<start roster>":
            start([roster])
        elif key == "<kill>":
            kill()
        elif key.startswith("<type "):
            subprocess.run(["xdotool", "type", "--clearmodifiers", key[6:-1]], check=True)
        else:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)


def settle(count):
    """Waits until Orca has been quiet for a moment, neither speaking nor
    taking events (a loaded machine hands it a window's focus late); the
    utterances then."""
    last = time.monotonic()
    end = last + 5.0
    taken = events_taken()
    while time.monotonic() < end and time.monotonic() - last < QUIET_SECONDS:
        time.sleep(0.05)
        now = heard()
        took = events_taken()
        if len(now) != count or took != taken:
            count = len(now)
            taken = took
            last = time.monotonic()
    return heard()


def play():
    """Plays the steps; whether Orca said each one's words."""
    said = heard()
    failed = 0
    previous = []
    for what, keys, words, also in STEPS:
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
        now = said[before:]
        ok = any(says(words, u) for u in now)
        expected = words if isinstance(words, str) else words.pattern
        print(("ok - %s (%s): Orca said %r" if ok else "FAIL - %s (%s): Orca did not say %r") % (what, keys, expected))
        for utterance in now:
            print("    " + utterance)
        first = also.get("first")
        if ok and first is not None and not (now and says(first, now[0])):
            print("FAIL - %s: Orca said something before %r" % (what, first.pattern))
            ok = False
        never = also.get("never")
        if ok and never is not None and any(says(never, u) for u in now):
            print("FAIL - %s: Orca said %r" % (what, never.pattern))
            ok = False
        brief = also.get("brief")
        named = [u for u in now if re.search(NAME, u)]
        if ok and brief is not None and not all(says(brief, u) for u in named):
            print("FAIL - %s: Orca said more than %r" % (what, brief.pattern))
            ok = False
        twice = sorted({u for u in now if now.count(u) > 1 and not told_again(u)})
        if ok and twice and not also.get("repeats"):
            print("FAIL - %s: Orca said twice: %r" % (what, twice))
            ok = False
        # A sentence come late is said twice all the same: the step before
        # said it already, and this step's keys did not ask for it again.
        again = sorted({u for u in now if u.startswith("notification ") and u in previous and not says(words, u)})
        if ok and again and not also.get("repeats"):
            print("FAIL - %s: Orca said again what it said at the step before: %r" % (what, again))
            ok = False
        previous = now
        if not ok:
            failed += 1
            # By hand, ORVANEL_ORCA_GO_ON=1 plays on past a failure, to see
            # every step that fails at once.
            if not os.environ.get("ORVANEL_ORCA_GO_ON"):
                return False
    if failed:
        print("%d of %d steps failed" % (failed, len(STEPS)))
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
