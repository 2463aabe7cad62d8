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
trap 'rm -f "$roster" "$full"' EXIT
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
