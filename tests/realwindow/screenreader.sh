#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reads the game through the real accessibility bus, as a screen reader
# does: a private D-Bus session with at-spi2-core's bus launcher and
# registry, the program in a real X window with its accessibility bridge on,
# and screenreader.py, which plays it by keyboard and reads every screen.
#
#   screenreader.sh PROGRAM XWINDOWTOOL
set -euo pipefail

# Everything below runs on a session bus of its own, gone with the test.
if [ -z "${SCREENREADER_SESSION_BUS:-}" ]; then
    exec dbus-run-session -- env SCREENREADER_SESSION_BUS=1 bash "${BASH_SOURCE[0]}" "$@"
fi

program=$(realpath "$1")
tool=$(realpath "$2")
here=$(dirname "${BASH_SOURCE[0]}")
at_spi=/usr/libexec

session_name=screenreader
# shellcheck source=tests/realwindow/xsession.sh
source "$here/xsession.sh"

launch() {
    # Qt turns its bridge on only when a screen reader runs; here none does,
    # the test reads in its place.
    env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" \
        </dev/null >"$work/program.log" 2>&1 &
    program_pid=$!
}

launcher_pid=""
registry_pid=""
stop_more() {
    [ -n "$registry_pid" ] && kill "$registry_pid" 2>/dev/null
    [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null
    return 0
}

session_bus=$DBUS_SESSION_BUS_ADDRESS
start_session
# start_session shuts the session bus out, for the other tests.
export DBUS_SESSION_BUS_ADDRESS=$session_bus

# The game first, then the screen reader's buses, as when a player turns the
# screen reader on while the game runs. Qt 5.15 asks for the accessibility
# bus's address as soon as the launcher appears; when it is there before the
# program, the answer at times comes after Qt's bridge has started, which then
# never registers with the registry.
start_game

# The launcher starts the accessibility bus and tells its address on the
# session bus.
"$at_spi/at-spi-bus-launcher" --launch-immediately >"$work/bus-launcher.log" 2>&1 &
launcher_pid=$!
# Asked only once the launcher holds its name: asking earlier would have the
# session bus start a launcher of its own.
launcher_up() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
}
eventually launcher_up || fail "at-spi-bus-launcher: never came on the session bus"
bus_address() {
    a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ')
    [ -n "$a11y_bus" ]
}
eventually bus_address || fail "at-spi-bus-launcher: no accessibility bus"
pass "at-spi-bus-launcher: accessibility bus at $a11y_bus"

# The registry is started by the accessibility bus when the game registers;
# started here too, one of the two holds the name and the other ends.
AT_SPI_BUS_ADDRESS=$a11y_bus "$at_spi/at-spi2-registryd" >"$work/registry.log" 2>&1 &
registry_pid=$!
registry_up() {
    dbus-send --bus="$a11y_bus" --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.atspi.Registry 2>/dev/null | grep -q true
}
eventually registry_up || fail "at-spi2-registryd: the registry never came on the bus"
pass "at-spi2-registryd: the registry is on the accessibility bus"

# The keyboard goes to the window, as a window manager gives it; the pointer
# is never used.
xdotool windowfocus --sync "$window"
/usr/bin/python3 "$here/screenreader.py" "$window" || fail "read through the accessibility bus"

close_window "screen reader game"
echo "all checks passed"
