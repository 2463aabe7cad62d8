#!/bin/sh

# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

# Runs a command as on a desktop with a screen reader's bus: an X display
# (Xvfb) with a window manager, a private D-Bus session and the AT-SPI bus
# on it. For the tests of
# what assistive technology reads and hears.
#   with-atspi.sh COMMAND [ARGS...]
set -eu
if [ -z "${ORVANEL_INSIDE_SESSION:-}" ]; then
    ORVANEL_INSIDE_SESSION=1 exec xvfb-run -a -s "-screen 0 1024x768x24" \
        dbus-run-session -- sh "$0" "$@"
fi
# The program's session journal goes to a folder of the test's own.
state=$(mktemp -d)
export XDG_STATE_HOME="$state"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill $launcher 2>/dev/null || true; rm -rf "$state"' EXIT
# The bus is there once its service answers on the session bus.
i=0
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -lt 100 ] || { echo "the AT-SPI bus did not start" >&2; exit 1; }
    sleep 0.1
done
# A window manager, as on a desktop: windows get activated and the focus
# comes back to the window a dialog closes over.
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $launcher $wm 2>/dev/null || true; rm -rf "$state"' EXIT
sleep 0.5
# Under AddressSanitizer: the X keyboard library hands strndup names without
# a terminating NUL, which strict string checks take for an overflow of ours.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
"$@"
