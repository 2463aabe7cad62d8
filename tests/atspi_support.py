# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""What the AT-SPI bus tests share: the program's objects as a screen reader
finds them on the bus, the events it hears, the keys it presses.

Run inside tests/with-atspi.sh.
"""

import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

heard = []  # (event type, role, name, description, the object) of every event


def on_event(event):
    try:
        source = event.source
        heard.append((event.type, source.getRoleName(), source.name, source.description, source))
    except Exception:  # the source may be gone already
        pass


for _kind in ("object:property-change:accessible-name", "object:property-change:accessible-description",
              "object:state-changed:focused", "object:state-changed:showing", "window:activate",
              "window:create"):
    pyatspi.Registry.registerEventListener(on_event, _kind)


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
        try:
            found = find()
        except Exception:  # an object gone while it was read
            found = None
        if found is not None:
            return found
        pump(0.1)
    fail("no " + what)


def fail(what):
    sys.exit("FAIL: " + what + "\nheard: " + "\n".join(str(h[:4]) for h in heard[-15:]))


def expect(condition, what):
    if not condition:
        fail(what)
    print("ok -", what)


def find(root, role, name=None):
    """The first control of this role (and name) below root."""
    return pyatspi.findDescendant(
        root, lambda o: o is not None and o.getRoleName() == role and (name is None or o.name == name))


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((a for a in desktop if a is not None and a.name == "Orvanel"), None)


def showing(o):
    return o is not None and o.getState().contains(pyatspi.STATE_SHOWING)


def top_levels():
    """The program's windows that show."""
    return [w for w in (app() or []) if showing(w)]


def window(title, role=None):
    return until("window " + title, lambda: next(
        (w for w in top_levels() if w.name == title and (role is None or w.getRoleName() == role)), None))


def focused_in(root):
    return pyatspi.findDescendant(root, lambda o: o is not None and o.getState().contains(pyatspi.STATE_FOCUSED))


def text_of(o):
    t = o.queryText()
    return t.getText(0, t.characterCount)


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


KEYCODES = {"Down": 116, "Return": 36, "Tab": 23, "Control": 37, "o": 32, "s": 39, "Escape": 9}


def key(name, ctrl=False):
    """Presses and releases a key, as the keyboard does."""
    if ctrl:
        pyatspi.Registry.generateKeyboardEvent(KEYCODES["Control"], None, pyatspi.KEY_PRESS)
    pyatspi.Registry.generateKeyboardEvent(KEYCODES[name], None, pyatspi.KEY_PRESSRELEASE)
    if ctrl:
        pyatspi.Registry.generateKeyboardEvent(KEYCODES["Control"], None, pyatspi.KEY_RELEASE)
    pump(0.3)


def type_text(text):
    """Types a text, key by key."""
    for c in text:
        pyatspi.Registry.generateKeyboardEvent(0, c, pyatspi.KEY_STRING)
        pump(0.02)
    pump(0.3)


class Program:
    """The program, started with these arguments; ended when done."""

    def __init__(self, program, *arguments, cwd=None):
        self.process = subprocess.Popen([program, *arguments], cwd=cwd)

    def kill(self):
        """As a crash ends it: nothing of it runs after."""
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()
        until("the program gone from the bus", lambda: None if app() else True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        # Gone from the bus too, before the next program is looked for there.
        until("the program gone from the bus", lambda: None if app() else True)


def state_folder():
    return os.environ["XDG_STATE_HOME"]
