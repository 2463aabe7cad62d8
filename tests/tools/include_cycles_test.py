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
]


def plant(root, tree):
    for path, includes in tree.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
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
sys.exit(1 if failures else 0)
