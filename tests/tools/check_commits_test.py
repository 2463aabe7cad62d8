# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""tools/check-commits over planted repositories: a branch's commits held
to the commit rule, main's own left out, each fault named."""

import os
import subprocess
import sys
import tempfile

TOOL = os.path.abspath(sys.argv[1])
GOOD = "Keep the journal when the restore question is closed\n\nClosing it lost the session.\n"
CASES = [
    ("a sound branch", [GOOD, "Board: take the marks from the session\n\nOne account of them.\n"], False, []),
    ("a subject of 73 characters", ["Keep " + "x" * 68 + "\n\nWhy.\n"], True, ["the subject is 73 characters"]),
    ("a full stop", ["Keep the journal.\n\nWhy.\n"], True, ["ends with a full stop"]),
    ("no body", ["Keep the journal\n"], True, ["no body saying why"]),
    ("no blank line", ["Keep the journal\nbecause it was lost\n"], True, ["no blank line after the subject"]),
    ("a past tense", ["Fixed the journal\n\nWhy.\n"], True, ["not start with a verb in the imperative ('Fixed')"]),
    ("a third person", ["Tests: keeps the journal\n\nWhy.\n"], True, ["('keeps')"]),
    ("a noun phrase", ["The journal kept at Exit\n\nWhy.\n"], True, ["('The')"]),
]


def git(root, *args):
    subprocess.run(["git", "-C", root, "-c", "user.name=t", "-c", "user.email=t@localhost", *args],
                   check=True, capture_output=True)


failures = 0
for name, messages, refused, words in CASES:
    with tempfile.TemporaryDirectory() as root:
        git(root, "init", "-q", "-b", "main")
        # main's own history is not the branch's to answer for.
        git(root, "commit", "-q", "--allow-empty", "-m", "old style subject that main already holds.")
        git(root, "checkout", "-q", "-b", "topic")
        for message in messages:
            git(root, "commit", "-q", "--allow-empty", "-m", message)
        run = subprocess.run([sys.executable, TOOL], capture_output=True, text=True, check=False, cwd=root)
    problems = []
    if (run.returncode != 0) != refused:
        problems.append(f"exit status {run.returncode}")
    problems += [f"no '{w}'" for w in words if w not in run.stdout]
    if not refused and run.stdout:
        problems.append("a report for a sound branch")
    if problems:
        failures += 1
        print(f"FAIL {name}: {'; '.join(problems)}\n{run.stdout}{run.stderr}")
    else:
        print(f"ok   {name}")
sys.exit(1 if failures else 0)
