# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""tools/sizes over planted trees: files over 600 lines and functions over
80, braces in strings and comments not counted, lambdas counted in their
function, tests left out, and the list of those let be."""

import sys

from planted import run_cases

ALLOW = "tools/allow/sizes"


def function(name, body_lines, head=None):
    return (head or f"void {name}()") + "\n{\n" + "    step();\n" * body_lines + "}\n"


BRACES_IN_TEXT = ("void Board::paint()\n{\n" + '    say("}");\n' * 50 + "    // }\n" * 40
                  + "    /* { */\n" + "}\n")
LAMBDAS = ("Model::Model(Session& s)\n    : Base(nullptr)\n    , session_(s)\n{\n"
           + ("    connect([this] {\n" + "        step();\n" * 45 + "    });\n") * 2 + "}\n")
CLASS = ("namespace orvanel {\nclass Window {\n    void open()\n    {\n" + "        step();\n" * 81
         + "    }\n};\n}\n")
CASES = [
    ("within the limits", {"core/A.cpp": function("a", 80) + "\n" * 400, "tests/core/ATest.cpp": "\n" * 900
                           + function("longTest", 300)},
     False, []),
    ("a file of 601 lines", {"session/Store.cpp": "\n" * 601}, True, ["session/Store.cpp: 601 lines, over 600"]),
    ("a function of 81 lines", {"files/Roster.cpp": "\n\n" + function("Roster::read", 81, "int Roster::read(int n) const")},
     True, ["files/Roster.cpp:3: Roster::read is 81 lines, over 80"]),
    ("braces in strings and comments", {"ui/board/Board.cpp": BRACES_IN_TEXT},
     True, ["ui/board/Board.cpp:1: Board::paint is 91 lines, over 80"]),
    ("lambdas count in their constructor", {"ui/board/Model.cpp": LAMBDAS},
     True, ["ui/board/Model.cpp:1: Model::Model is 94 lines, over 80"]),
    ("a member function in its class", {"ui/main/Window.h": CLASS}, True, ["ui/main/Window.h:3: open is 81 lines"]),
    ("let be by the list", {"session/Store.cpp": "\n" * 700 + function("Reader::read", 90),
                            ALLOW: "file session/Store.cpp\nfunction session/Store.cpp Reader::read\n"},
     False, []),
    ("a line of the list that now keeps within the limit",
     {"session/Store.cpp": function("Reader::read", 20), ALLOW: "# shrinking\nfunction session/Store.cpp Reader::read\n"},
     True, [f"{ALLOW}:2: session/Store.cpp Reader::read keeps within the limit now: take the line out"]),
]
sys.exit(run_cases(sys.argv[1], CASES))
