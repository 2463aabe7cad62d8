# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""What the tests of the project's tools share: a tree planted in a
temporary folder, the tool run over it, and its report held to the words
it must say."""

import os
import subprocess
import sys
import tempfile


def plant(root, tree):
    for path, text in tree.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)) or root, exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(text)


def run_cases(tool, cases, arguments=lambda root: [root]):
    """Each case is (name, tree, whether refused, words the report holds);
    a tree let pass must have no report at all. Returns the exit status."""
    failures = 0
    for name, tree, refused, words in cases:
        with tempfile.TemporaryDirectory() as root:
            plant(root, tree)
            run = subprocess.run([sys.executable, os.path.abspath(tool), *arguments(root)], capture_output=True, text=True,
                                 check=False)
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
    return 1 if failures else 0
