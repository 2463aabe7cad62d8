# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

"""tools/suite-links over planted build trees: a suite linking a layer
above its own, directly or through a helper library, refused by name."""

import os
import sys

from planted import run_cases


def program(folder, name, inputs, libraries):
    return (f"build tests/{folder}/{name}: CXX_EXECUTABLE_LINKER__{name}_RelWithDebInfo "
            f"tests/{folder}/CMakeFiles/{name}.dir/A.cpp.o | {inputs}\n"
            f"  FLAGS = -O2\n  LINK_LIBRARIES = {libraries}\n  TARGET_FILE = tests/{folder}/{name}\n\n")


SOUND = (program("core", "core_tests", "core/liborvanel_core.a", "core/liborvanel_core.a -lgtest")
         + program("files", "files_tests", "files/liborvanel_files.a core/liborvanel_core.a",
                   "files/liborvanel_files.a core/liborvanel_core.a")
         + program("a11y", "ui_accessible_interface_tests", "ui/liborvanel_ui.a", "ui/liborvanel_ui.a")
         + "build core/liborvanel_core.a: CXX_STATIC_LIBRARY_LINKER__orvanel_core x.o\n")
CASES = [
    ("each suite on its layer and below", {"build/build.ninja": SOUND}, False, []),
    ("files linking the session", {"build/build.ninja": SOUND + program(
        "files", "files_more_tests", "session/liborvanel_session.a", "session/liborvanel_session.a "
        "files/liborvanel_files.a")},
     True, ["tests/files/files_more_tests: a files suite links orvanel_session, a layer above its own"]),
    ("the session through a helper that links the windows", {"build/build.ninja": SOUND + program(
        "session", "session_journal_tests", "tests/support/liborvanel_ui_test_support.a",
        "tests/support/liborvanel_ui_test_support.a  ui/liborvanel_ui.a  session/liborvanel_session.a")},
     True, ["tests/session/session_journal_tests: a session suite links orvanel_ui, a layer above its own"]),
    ("core linking files", {"build/build.ninja": program("core", "core_tests", "files/liborvanel_files.a",
                                                         "files/liborvanel_files.a")},
     True, ["tests/core/core_tests: a core suite links orvanel_files"]),
    ("let be by the list", {"build/build.ninja": program("session", "session_kill_tests", "ui/liborvanel_ui.a",
                                                         "ui/liborvanel_ui.a"),
                            "tools/allow/suite-links": "session_kill_tests ui\n"},
     False, []),
    ("a line of the list no longer needed", {"build/build.ninja": SOUND,
                                             "tools/allow/suite-links": "# soon\nsession_kill_tests ui\n"},
     True, ["tools/allow/suite-links:2: session_kill_tests no longer links orvanel_ui: take the line out"]),
]
sys.exit(run_cases(sys.argv[1], CASES, lambda root: [os.path.join(root, "build"), root]))
