#!/bin/sh

# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

# Runs the two-screen tests as a user with a second monitor lives them: on an
# X display (Xvfb) split into two monitors, HDMI-1 (1920 x 1080) on the left
# and DP-1 (1280 x 720) on the right, with a window manager; the program
# started, started again, then started once more with DP-1 unplugged. Each
# run is a fresh process over the same settings.
#   with-screens.sh TEST-PROGRAM
set -eu
if [ -z "${ORVANEL_INSIDE_SCREENS:-}" ]; then
    # -noreset: the monitors live as long as the display, not as long as
    # the client that set them.
    ORVANEL_INSIDE_SCREENS=1 exec xvfb-run -a -s "-noreset -screen 0 3200x1080x24" sh "$0" "$@"
fi
test=$1
# Under AddressSanitizer: the X keyboard library hands strndup names without
# a terminating NUL, which strict string checks take for an overflow of ours.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=xcb
# HDMI-1 takes the display's one output, so no monitor spans both.
xrandr --setmonitor HDMI-1 1920/508x1080/286+0+0 screen
xrandr --setmonitor DP-1 1280/338x720/190+1920+0 none
# The window manager reads the monitors when it starts.
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; rm -rf "$home"' EXIT
sleep 0.5
"$test" theViewGoesFullScreenOnTheChosenScreen eachWindowKeepsItsContrast
"$test" theViewComesBackToItsScreen
xrandr --delmonitor DP-1
# Unplugged: the window manager learns it as it would from the system.
kill $wm
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
"$test" aScreenThatIsGoneGivesWayToThePrimary
