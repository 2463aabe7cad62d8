# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""tools/tr-sentences over small planted sources: the fragments and the
plurals made by hand it must refuse, and the whole texts it must let pass,
each with the words it names the fault by."""

import os
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]

# name, source of ui/W.cpp, whether refused, words the report holds
CASES = [
    ("whole sentences and labels",
     'a = tr("Add Copies");\n'
     'b = tr("%1 (hidden)").arg(name);\n'
     'c = tr("%n copies of %1 added.", nullptr, n).arg(name);\n'
     'd = QObject::tr("nobody is due");\n'
     'e = QCoreApplication::translate("Failure", "Unable to insert a line");\n'
     'f = tr("Phases it lasts "\n       "(0: until taken off):");\n'
     'g = n == 0 ? tr("No device follows.") : tr("%n devices follow.", nullptr, n);\n'
     '// n == 1 ? tr("1 copy") : tr("copies") in a comment is no code\n'
     'h = count == 1 ? tr("A; B ? C : D") .arg(x) : QString();\n',
     False, []),
    ("a piece that begins with a space",
     'text += tr(" (hidden)");\n', True, ['ui/W.cpp:1: fragment " (hidden)"']),
    ("a piece that begins with punctuation",
     'x = 1;\ntext += QObject::tr(", hidden from the players");\n',
     True, ['ui/W.cpp:2: fragment ", hidden from the players"']),
    ("a piece that ends with a space",
     'text = tr("Turn ") + number;\n', True, ['ui/W.cpp:1: fragment "Turn "']),
    ("a piece joined across lines",
     'text = tr("; then "\n  "%1");\n', True, ['ui/W.cpp:1: fragment "; then %1"']),
    ("a piece of the core's wording",
     'return ORVANEL_WORDING("Failure", ": not read");\n', True, ['ui/W.cpp:1: fragment ": not read"']),
    ("a translated piece",
     'QCoreApplication::translate("X", " and ");\n', True, ['ui/W.cpp:1: fragment " and "']),
    ("a plural chosen by ?:",
     'said = added == 1 ? tr("1 copy of %1 added.").arg(name)\n'
     '                  : tr("%1 copies of %2 added.").arg(added).arg(name);\n',
     True, ["ui/W.cpp:1: plural made by hand"]),
    ("a plural chosen by ?: with a ; in its text",
     'said = left == 1 ? tr("%1 deleted; 1 left.") : Session::tr("%1 deleted; %2 left.");\n',
     True, ["ui/W.cpp:1: plural made by hand"]),
    ("a plural chosen by ?: on a size",
     'hold = holders.size() != 1 ? QObject::tr("hold") : QObject::tr("holds");\n',
     True, ["ui/W.cpp:1: plural made by hand"]),
    ("a plural chosen by if and else",
     'if (notes.size() == 1)\n    text = tr("1 note");\nelse\n    text = tr("%1 notes").arg(n);\n',
     True, ["ui/W.cpp:1: plural made by hand"]),
    ("joinings inside the text, and lists joined without tr()",
     'a = tr("%1; recovers in phase %2").arg(done, phase);\n'
     'b = names.join(QStringLiteral(", "));\n'
     'text += QStringLiteral(", ") + done;\n'
     'c = name + QStringLiteral("; ") + pendingTexts(pending);\n'
     '// QStringLiteral("; ") + tr("recovers") in a comment is no code\n'
     'd = tr("%1, then %2").arg(a, b) + u\' \' + rest;\n',
     False, []),
    ("a separator glued before a tr() text",
     'x = 1;\nsaid = QStringLiteral("; ") + tr("recovers now, in phase %1").arg(phase);\n',
     True, ["ui/W.cpp:2: a sentence glued to a tr() text by hand"]),
    ("a separator glued after a tr() text",
     'text = Words::tr("%1 acted").arg(name) + QLatin1String(", ") + rest;\n',
     True, ["ui/W.cpp:1: a sentence glued to a tr() text by hand"]),
    ("a bare separator glued after a tr() text on the next line",
     'text = QObject::tr("%1 holds").arg(name)\n    + "; " + more;\n',
     True, ["ui/W.cpp:2: a sentence glued to a tr() text by hand"]),
]


failures = 0
for name, source, refused, words in CASES:
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "ui"))
        with open(os.path.join(root, "ui", "W.cpp"), "w", encoding="utf-8") as f:
            f.write(source)
        run = subprocess.run([sys.executable, TOOL, root], capture_output=True, text=True, check=False)
    problems = []
    if (run.returncode != 0) != refused:
        problems.append(f"exit status {run.returncode}")
    problems += [f"no '{w}'" for w in words if w not in run.stdout]
    if not refused and run.stdout:
        problems.append("a report for sound sources")
    if problems:
        failures += 1
        print(f"FAIL {name}: {'; '.join(problems)}\n{run.stdout}{run.stderr}")
    else:
        print(f"ok   {name}")
sys.exit(1 if failures else 0)
