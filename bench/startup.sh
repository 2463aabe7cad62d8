#!/bin/sh

# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

# Start-up time of Orvanel, with a 100-line roster named on the command
# line, against a minimal Qt window, and with a full roster against an empty
# start; each the median of repeated runs under Xvfb. Run by
# `make bench-startup`.
set -eu
build=$1
runs=${2:-25}
roster=$(mktemp --suffix=.orv)
full=$(mktemp --suffix=.orv)
# The runs are killed once timed: their journals go to a folder of their
# own, and no start finds one to offer back.
state=$(mktemp -d)
export XDG_STATE_HOME="$state"
trap 'rm -f "$roster" "$full"; rm -rf "$state"' EXIT
lines() { awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "%d %d Character %d\r\n", i % 12 + 1, i % 200 + 1, i }'; }
lines 100 > "$roster"
# In roster order, as Save writes it.
lines 32767 | LC_ALL=C sort -f > "$full"
probe=$build/bench/startup_probe
# One unmeasured start of each warms the file cache.
"$probe" 1 Orvanel "$build/bench/minimal_window" >/dev/null
"$probe" 1 Orvanel "$build/ui/orvanel" "$roster" >/dev/null
minimal=$("$probe" "$runs" Orvanel "$build/bench/minimal_window")
labelled=$("$probe" "$runs" Orvanel "$build/bench/minimal_window" --labelled)
orvanel=$("$probe" "$runs" Orvanel "$build/ui/orvanel" "$roster")
empty=$("$probe" "$runs" Orvanel "$build/ui/orvanel")
fullstart=$("$probe" "$runs" Orvanel "$build/ui/orvanel" "$full")
echo "minimal Qt window: $minimal ms (median of $runs)"
echo "minimal Qt window with one labelled button: $labelled ms"
echo "orvanel, 100-line roster: $orvanel ms"
awk -v a="$orvanel" -v b="$minimal" 'BEGIN { printf "ratio to the minimal window: %.2f  [goal <= 1.2]\n", a / b }'
awk -v a="$orvanel" -v b="$labelled" 'BEGIN { printf "ratio to the labelled window: %.2f\n", a / b }'
echo "orvanel, empty: $empty ms; with a full roster of 32767 lines: $fullstart ms"
awk -v a="$fullstart" -v b="$empty" 'BEGIN { printf "full roster vs empty start: %.2f  [goal <= 1.3]\n", a / b }'

# Whole process until the window has painted and first waits for the user,
# an empty start and a full shuffled roster in turn.
shuffled=$(mktemp --suffix=.orv)
trap 'rm -f "$roster" "$full" "$shuffled"; rm -rf "$state"' EXIT
lines 32767 | awk 'BEGIN { srand(7) } { print rand() "\t" $0 }' | sort -k1,1 | cut -f2- > "$shuffled"
set -- $("$build/bench/idle_probe" "$runs" "$build/ui/orvanel" --and "$build/ui/orvanel" "$shuffled")
echo "until the first idle (painted, lists laid out): empty start $1 ms, full shuffled roster $3 ms"
awk -v a="$3" -v b="$1" 'BEGIN { r = a / b; printf "full shuffled roster vs empty start, to the first idle: %.2f  [goal <= 1.3] %s\n", r, r <= 1.3 ? "met" : "MISSED" }'
echo "peak resident memory: empty start $2 MB, full shuffled roster $4 MB"
