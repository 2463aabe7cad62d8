# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""What the AT-SPI bus tests share: the program's objects as a screen reader
finds them on the bus, the events it hears, the keys it presses.

Run inside tests/a11y/with-atspi.sh.
"""

import ctypes
import ctypes.util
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
        kind = event.type
        # A state lost is heard as such: "object:state-changed:focused:lost".
        if kind.startswith("object:state-changed:") and not event.detail1:
            kind += ":lost"
        heard.append((kind, source.getRoleName(), source.name, source.description, source))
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


KEYCODES = {"Down": 116, "Return": 36, "Tab": 23, "Control": 37, "Shift": 50, "o": 32, "s": 39, "q": 24,
            "Escape": 9, "d": 40, "t": 28, "p": 33, "l": 46, "z": 52, "k": 45, "n": 57, "c": 54, "Up": 111}


def key(name, ctrl=False, shift=False):
    """Presses and releases a key, as the keyboard does."""
    held = (["Control"] if ctrl else []) + (["Shift"] if shift else [])
    for modifier in held:
        pyatspi.Registry.generateKeyboardEvent(KEYCODES[modifier], None, pyatspi.KEY_PRESS)
    pyatspi.Registry.generateKeyboardEvent(KEYCODES[name], None, pyatspi.KEY_PRESSRELEASE)
    for modifier in reversed(held):
        pyatspi.Registry.generateKeyboardEvent(KEYCODES[modifier], None, pyatspi.KEY_RELEASE)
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
        self.process = subprocess.Popen([os.path.abspath(program), *arguments], cwd=cwd)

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


def mapped_windows(pid):
    """The X windows of this process that are on the screen, as (width,
    height) pairs. Popups (a completion list, a menu) are on no bus: the
    display shows them all."""
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
    x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                     ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class Attributes(ctypes.Structure):  # XWindowAttributes
        _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                    ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                    ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                    ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                    ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                    ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                    ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                    ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                    ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                    ("screen", ctypes.c_void_p)]

    display = x.XOpenDisplay(None)
    found = []
    try:
        pid_atom = x.XInternAtom(display, b"_NET_WM_PID", 0)

        def pid_of(window):
            kind, fmt, count, left = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
            data = ctypes.c_void_p()
            if x.XGetWindowProperty(display, window, pid_atom, 0, 1, 0, 6, ctypes.byref(kind), ctypes.byref(fmt),
                                    ctypes.byref(count), ctypes.byref(left), ctypes.byref(data)) != 0 \
                    or not data.value:
                return None
            value = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if count.value else None
            x.XFree(data)
            return value

        def walk(window, depth):
            root, parent = ctypes.c_ulong(), ctypes.c_ulong()
            children, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
            if not x.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                                ctypes.byref(n)):
                return
            ids = [children[i] for i in range(n.value)]
            if children:
                x.XFree(children)
            for child in ids:
                attributes = Attributes()
                x.XGetWindowAttributes(display, child, ctypes.byref(attributes))
                if attributes.map_state != 2:  # IsViewable
                    continue
                if pid_of(child) == pid:
                    found.append((attributes.width, attributes.height))
                elif depth < 2:  # inside the window manager's frames
                    walk(child, depth + 1)

        walk(x.XDefaultRootWindow(display), 0)
    finally:
        x.XCloseDisplay(display)
    return found
