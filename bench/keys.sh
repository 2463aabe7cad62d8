#!/bin/sh

# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

# The built program timed from outside, under the Xvfb that xvfb-run gave,
# against the key floor on a second Xvfb of its own, so that each keeps the
# keyboard's focus, each with a window manager: keys sent with xdotool, the journal on, two shuffled
# full rosters. Run by `make bench`.
set -eu
build=$1
runs=${2:-25}
work=$(mktemp -d)
floorx=""
wms=""
trap 'kill $wms $floorx 2>/dev/null; rm -rf "$work"' EXIT
export XDG_STATE_HOME="$work/state"
mkdir -p "$XDG_STATE_HOME"
# A runtime folder of the user's own, as a desktop session gives one.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
shuffled() {
    awk -v n=32767 -v s="$1" 'BEGIN { srand(s); for (i = 0; i < n; i++)
        printf "%d %d Character %d-%d\r\n", int(rand() * 12) + 1, int(rand() * 255) + 1, s, i }' |
        awk -v s="$1" 'BEGIN { srand(s + 1) } { print rand() "\t" $0 }' | sort -k1,1 | cut -f2- > "$2"
}
shuffled 11 "$work/a.orv"
shuffled 12 "$work/b.orv"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
floorx=$!
while [ ! -s "$work/display" ]; do sleep 0.05; done
# A window manager on each, as on a desktop: windows get activated and the
# focus comes back to the window a dialog closes over.
openbox >/dev/null 2>&1 &
wms=$!
DISPLAY=":$(cat "$work/display")" openbox >/dev/null 2>&1 &
wms="$wms $!"
sleep 0.5
"$build/bench/key_probe" "$runs" "$DISPLAY" ":$(cat "$work/display")" "$build/ui/orvanel" \
    "$build/bench/key_floor" "$work/a.orv" "$work/b.orv"
