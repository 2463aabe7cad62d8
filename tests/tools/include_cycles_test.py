# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""tools/include-cycles over small planted trees: what it must refuse, and
what it must let pass, each with the words it names the fault by."""

import os
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]

# name, {file: [files it includes]}, whether refused, words the report holds
CASES = [
    ("layers in order",
     {"core/A.h": [], "core/A.cpp": ["core/A.h", "core/B.h"], "core/B.h": [],
      "files/F.cpp": ["core/A.h"], "session/S.h": ["files/F.h"], "files/F.h": [],
      "ui/W.cpp": ["session/S.h", "core/B.h"]},
     False, []),
    ("circle through a header and back through a source",
     {"core/Failure.h": [], "core/Failure.cpp": ["core/Failure.h", "core/RosterLine.h"],
      "core/RosterLine.h": [], "core/RosterLine.cpp": ["core/RosterLine.h", "core/Failure.h"]},
     True, ["include circle: core/Failure -> core/RosterLine -> core/Failure",
            "core/Failure.cpp:2 includes core/RosterLine.h", "core/RosterLine.cpp:2 includes core/Failure.h"]),
    ("circle of three headers",
     {"session/A.h": ["session/B.h"], "session/B.h": ["session/C.h"], "session/C.h": ["session/A.h"],
      "session/D.h": ["session/A.h"]},
     True, ["include circle: session/A -> session/B -> session/C -> session/A"]),
    ("circle through a name beside the file",
     {"session/Journal.cpp": ["Session.h"], "session/Session.h": [],
      "session/Session.cpp": ["session/Journal.h"], "session/Journal.h": []},
     True, ["include circle: session/Journal -> session/Session -> session/Journal"]),
    ("a layer including one above it",
     {"core/Tracker.cpp": ["core/Tracker.h", "session/Session.h"], "core/Tracker.h": [],
      "session/Session.h": []},
     True, ["core/Tracker.cpp:2: includes session/Session.h: core is below session"]),
    ("files including the windows",
     {"files/Settings.h": ["ui/MainWindow.h"], "ui/MainWindow.h": []},
     True, ["files/Settings.h:1: includes ui/MainWindow.h: files is below ui"]),
    ("folders one way",
     {"ui/main/Main.cpp": ["ui/board/Board.h", "ui/controls/Box.h"], "ui/board/Board.h": ["ui/controls/Box.h"],
      "ui/controls/Box.h": ["session/S.h"], "session/S.h": []},
     False, []),
    ("a circle between folders through units that make none",
     {"ui/board/Board.cpp": ["ui/board/Board.h", "ui/controls/Box.h"], "ui/board/Board.h": [],
      "ui/board/Deeds.h": [], "ui/controls/Box.h": [], "ui/controls/Names.cpp": ["ui/board/Deeds.h"]},
     True, ["folder circle: ui/board -> ui/controls -> ui/board",
            "ui/board/Board.cpp:2 includes ui/controls/Box.h", "ui/controls/Names.cpp:1 includes ui/board/Deeds.h"]),
    ("a circle between folders let be by the list",
     {"ui/board/Board.cpp": ["ui/controls/Box.h"], "ui/board/Deeds.h": [], "ui/controls/Box.h": [],
      "ui/controls/Names.cpp": ["ui/board/Deeds.h"],
      "tools/allow/include-folders": "# taken out soon\nui/controls -> ui/board\n"},
     False, []),
    ("a line of the list whose includes are gone",
     {"ui/board/Board.cpp": ["ui/controls/Box.h"], "ui/controls/Box.h": [],
      "tools/allow/include-folders": "ui/controls -> ui/board\n"},
     True, ["tools/allow/include-folders:1: ui/controls no longer includes ui/board: take the line out"]),
]


def plant(root, tree):
    for path, includes in tree.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        if isinstance(includes, str):
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(includes)
            continue
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write("".join(f'#include "{target}"\n' for target in includes))
            f.write("#include <vector>\n")


failures = 0
for name, tree, refused, words in CASES:
    with tempfile.TemporaryDirectory() as root:
        plant(root, tree)
        run = subprocess.run([sys.executable, TOOL, root], capture_output=True, text=True, check=False)
    problems = []
    if (run.returncode != 0) != refused:
        problems.append(f"exit status {run.returncode}")
    problems += [f"no '{w}'" for w in words if w not in run.stdout]
    if not refused and run.stdout:
        problems.append("a report for a sound tree")
    if problems:
        failures += 1
        print(f"FAIL {name}: {'; '.join(problems)}\n{run.stdout}{run.stderr}")
    else:
        print(f"ok   {name}")

# The drawing: each folder with the folders it includes and how many
# includes lead there, the highest first; and the same as a dot graph.
DRAWN = {"ui/main/Main.cpp": ["ui/board/Board.h", "ui/controls/Box.h", "session/S.h"],
         "ui/board/Board.h": ["ui/controls/Box.h"], "ui/board/Board.cpp": ["ui/controls/Box.h", "session/S.h"],
         "ui/controls/Box.h": ["session/S.h"], "session/S.h": ["core/C.h"], "core/C.h": []}
WANTED = {
    "--draw": ["ui/main      -> ui/board (1), ui/controls (1), session (1)",
               "ui/board     -> ui/controls (2), session (1)",
               "ui/controls  -> session (1)",
               "session      -> core (1)",
               "core         -> -"],
    "--dot": ['"ui/board" -> "ui/controls" [label="2"];', '"session" -> "core" [label="1"];'],
}
for option, wanted in WANTED.items():
    with tempfile.TemporaryDirectory() as root:
        plant(root, DRAWN)
        arguments = ["--draw"] + ([option] if option != "--draw" else [])
        run = subprocess.run([sys.executable, TOOL, *arguments, root], capture_output=True, text=True, check=False)
    drawn = run.stdout.splitlines()
    if option == "--draw":
        missing = [] if drawn == wanted else [f"drawn as {drawn}"]
    else:
        missing = [f"no '{w}'" for w in wanted if f"    {w}" not in drawn]
    if run.returncode != 0 or missing:
        failures += 1
        print(f"FAIL drawing {option}: {'; '.join(missing)} status {run.returncode}\n{run.stderr}")
    else:
        print(f"ok   drawing {option}")
# An include let be is drawn as such, and the folders are ordered as if it
# were gone: the board above the controls that still include it.
LET_BE = {"ui/board/Board.cpp": ["ui/controls/Box.h"], "ui/board/Deeds.h": [], "ui/controls/Box.h": [],
          "ui/controls/Names.cpp": ["ui/board/Deeds.h"],
          "tools/allow/include-folders": "ui/controls -> ui/board\n"}
with tempfile.TemporaryDirectory() as root:
    plant(root, LET_BE)
    run = subprocess.run([sys.executable, TOOL, "--draw", root], capture_output=True, text=True, check=False)
wanted = ["ui/board     -> ui/controls (1)", "ui/controls  -> ui/board (1, let be)"]
if run.stdout.splitlines() != wanted:
    failures += 1
    print(f"FAIL drawing an include let be: drawn as {run.stdout.splitlines()}")
else:
    print("ok   drawing an include let be")
sys.exit(1 if failures else 0)
