#!/bin/sh

# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

# Runs a command on a desktop where Orca, the screen reader, listens: the
# display, window manager and buses of with-atspi.sh, a home of its own
# (Orca's settings, the program's settings and journal never touch the
# user's), and Orca started and heard to speak before the command runs.
#   with-orca.sh COMMAND [ARGS...]
# The command finds every utterance of Orca, one "SPEECH OUTPUT: '...'" line
# each as Orca speaks it, in the file $ORVANEL_ORCA_SPEECH, and a folder of
# its own in $ORVANEL_ORCA_FOLDER, Orca's debug log (the events it took)
# in $ORVANEL_ORCA_DEBUG. Nothing is played: no sound card needed.
# With ORVANEL_ORCA_KEEP=DIR, that transcript (speech.txt) and Orca's debug
# log (orca-debug.log) are kept in DIR.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${ORVANEL_ORCA_WORK:-}" ]; then
    # Everything of the run in one folder, the desktop's sockets too.
    work=$(mktemp -d)
    desktop=""
    # What the clean-up's commands have to say goes to the run's folder too.
    finish() {
        # The desktop is a process group of its own: every process of the
        # run ends with it, however the run ended.
        [ -z "$desktop" ] || kill -s TERM -- "-$desktop" 2>>"$work/quiet.log" || true
        if [ -n "${ORVANEL_ORCA_KEEP:-}" ]; then
            mkdir -p "$ORVANEL_ORCA_KEEP"
            rm -f "$ORVANEL_ORCA_KEEP/speech.txt" "$ORVANEL_ORCA_KEEP/orca-debug.log"
            cp "$work/speech.txt" "$work/orca-debug.log" "$ORVANEL_ORCA_KEEP/" 2>>"$work/quiet.log" || true
        fi
        rm -rf "$work"
    }
    trap finish EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    export ORVANEL_ORCA_WORK="$work" HOME="$work/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
    export XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" GSETTINGS_BACKEND=memory
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TMPDIR" "$work/orca" "$work/folder"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    setsid sh "$here/with-atspi.sh" sh "$0" "$@" &
    desktop=$!
    status=0
    wait "$desktop" || status=$?
    exit $status
fi

work=$ORVANEL_ORCA_WORK
speech=$work/speech.txt
orca=""
# Orca takes its time over a polite end, or none at all.
stop_orca() {
    if [ -n "$orca" ]; then
        kill "$orca" 2>>"$work/quiet.log" || true
        i=0
        while kill -0 "$orca" 2>>"$work/quiet.log" && [ $i -lt 30 ]; do
            i=$((i + 1))
            sleep 0.1
        done
        kill -9 "$orca" 2>>"$work/quiet.log" || true
        wait "$orca" 2>>"$work/quiet.log" || true
        orca=""
    fi
}
trap stop_orca EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# The program's session journal in the run's folder.
export XDG_STATE_HOME="$work/state"
mkdir -p "$XDG_STATE_HOME"

# Orca's settings as a user's who has set it up once (so no first-start
# questions): speech on, spoken to no synthesizer, since only its words
# count here; no braille display, no sounds, no echo of each key pressed;
# tables read by cell, not by whole rows, as the manual asks of the board;
# with ORVANEL_ORCA_FULL_ROWS=1, by whole rows, as Orca does unless told.
full_rows=false
[ "${ORVANEL_ORCA_FULL_ROWS:-}" != 1 ] || full_rows=true
cat >"$work/orca/user-settings.conf" <<EOF
{
    "general": {
        "firstStart": false,
        "enableSpeech": true,
        "speechServerFactory": "",
        "enableBraille": false,
        "enableSound": false,
        "enableKeyEcho": false,
        "readFullRowInGUITable": $full_rows
    },
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {}
}
EOF

# Orca is ready once it says so. It can take seconds; a start that does not
# get there is ended and tried again. It speaks English whatever the
# desktop's language, as the checks of its words are written.
attempt=1
while :; do
    : >"$speech"
    LC_ALL=C.UTF-8 LANGUAGE="" /usr/bin/python3 "$here/orca_launch.py" "$work/orca" "$speech" "$work/orca-debug.log" >"$work/orca.out" 2>&1 &
    orca=$!
    i=0
    until grep -q "^SPEECH OUTPUT: 'Screen reader on.'" "$speech"; do
        i=$((i + 1))
        kill -0 "$orca" 2>>"$work/quiet.log" && [ $i -lt 200 ] || break
        sleep 0.1
    done
    grep -q "^SPEECH OUTPUT: 'Screen reader on.'" "$speech" && break
    stop_orca
    if [ $attempt -ge 3 ]; then
        echo "Orca did not start; its output:" >&2
        cat "$work/orca.out" >&2
        exit 1
    fi
    attempt=$((attempt + 1))
done

export ORVANEL_ORCA_SPEECH="$speech" ORVANEL_ORCA_FOLDER="$work/folder" ORVANEL_ORCA_DEBUG="$work/orca-debug.log"
"$@"
