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
# A runtime folder of the user's own, as a desktop session gives one.
mkdir -m 700 "$state/run"
export XDG_RUNTIME_DIR="$state/run"
trap 'rm -f "$roster" "$full"; rm -rf "$state"' EXIT
lines() { awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "%d %d Character %d\r\n", i % 12 + 1, i % 200 + 1, i }'; }
# In no order, as a roster typed by hand: the start sorts it.
shuffled() { awk 'BEGIN { srand(7) } { print rand() "\t" $0 }' | sort -k1,1 | cut -f2-; }
lines 100 | shuffled > "$roster"
lines 32767 | shuffled > "$full"
probe=$build/bench/startup_probe
# One unmeasured start of each warms the file cache; then every start is
# timed in turn with the others, one of each a round.
"$probe" 1 Orvanel "$build/bench/minimal_window" --and "$build/ui/orvanel" "$roster" \
    --and "$build/ui/orvanel" "$full" >/dev/null
set -- $("$probe" "$runs" Orvanel "$build/bench/minimal_window" --and "$build/bench/minimal_window" --labelled \
    --and "$build/ui/orvanel" "$roster" --and "$build/ui/orvanel" --and "$build/ui/orvanel" "$full")
minimal=$1 labelled=$2 orvanel=$3 empty=$4 fullstart=$5
# Each ratio beside its goal, met or MISSED.
verdict() { awk -v what="$1" -v a="$2" -v b="$3" -v goal="$4" 'BEGIN {
    r = a / b; printf "%s: %.2f  goal <= %s  %s\n", what, r, goal, r <= goal ? "met" : "MISSED" }'; }
echo "to the window's map, medians of $runs, each start in turn with the others:"
echo "minimal Qt window: $minimal ms; with one labelled button: $labelled ms (the floors: no goal of their own)"
echo "orvanel, 100-line roster: $orvanel ms"
verdict "orvanel with 100 lines vs the minimal window" "$orvanel" "$minimal" 1.2
# The bare window draws no text, so it never loads a font; any window with
# a caption does, and so does ours: against the labelled window, the same
# goal with that cost on both sides.
verdict "orvanel with 100 lines vs the minimal window with a caption" "$orvanel" "$labelled" 1.2
echo "orvanel, empty: $empty ms; with a full shuffled roster of 32767 lines: $fullstart ms"
verdict "full shuffled roster vs empty start, to the map" "$fullstart" "$empty" 1.3

# Whole process until the window has painted and first waits for the user,
# an empty start and a full shuffled roster in turn.
set -- $("$build/bench/idle_probe" "$runs" "$build/ui/orvanel" --and "$build/ui/orvanel" "$full")
echo "until the first idle (painted, lists laid out, no timer due): empty start $1 ms, full shuffled roster $3 ms"
verdict "full shuffled roster vs empty start, to the first idle" "$3" "$1" 1.3
echo "peak resident memory: empty start $2 MB, full shuffled roster $4 MB"
