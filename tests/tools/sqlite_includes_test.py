# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""tools/sqlite-includes over planted trees: SQLite's header only under
files/, the list of those let be, and tests left out."""

import sys

from planted import run_cases

ALLOW = "tools/allow/sqlite-includes"
CASES = [
    ("the wrapper alone", {"files/Database.cpp": "#include <sqlite3.h>\n", "session/Store.cpp": "#include <vector>\n",
                           "tests/session/StoreTest.cpp": "#include <sqlite3.h>\n"},
     False, []),
    ("the session past the wrapper", {"files/Database.cpp": "#include <sqlite3.h>\n",
                                      "session/Store.cpp": "#include <vector>\n#  include <sqlite3.h>\n"},
     True, ["session/Store.cpp:2: includes SQLite's header outside files/"]),
    ("a window, in quotes", {"ui/board/Board.h": '#include "sqlite3.h"\n'},
     True, ["ui/board/Board.h:1: includes SQLite's header outside files/"]),
    ("the extension header in core", {"core/Tracker.cpp": "#include <sqlite3ext.h>\n"},
     True, ["core/Tracker.cpp:1: includes SQLite's header outside files/"]),
    ("one let be by the list", {"session/Store.cpp": "#include <sqlite3.h>\n", ALLOW: "# soon\nsession/Store.cpp\n"},
     False, []),
    ("a line of the list no longer needed", {"session/Store.cpp": "#include <vector>\n",
                                             ALLOW: "session/Store.cpp\n"},
     True, [f"{ALLOW}:1: session/Store.cpp no longer includes it: take the line out"]),
    ("a mention in a comment is no include", {"session/Store.cpp": "// unlike <sqlite3.h>, this\n"}, False, []),
]
sys.exit(run_cases(sys.argv[1], CASES))
