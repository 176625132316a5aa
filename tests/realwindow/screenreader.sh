#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reads the game through the real accessibility bus, as a screen reader
# does: a private D-Bus session with at-spi2-core's bus launcher and
# registry, the program in a real X window, and screenreader.py, which plays
# it by keyboard and reads every screen. In one of two orders:
#
#   screenreader.sh PROGRAM XWINDOWTOOL first [STARTS]
#       The screen reader first, as a blind player's desktop starts it: the
#       accessibility bus, the registry and a client listening for focus
#       changes are up, with ScreenReaderEnabled on, before the game starts;
#       the game turns its accessibility on by itself. STARTS times (10 by
#       default), each on a session bus of its own; every start must reach
#       the registry and be read.
#   screenreader.sh PROGRAM XWINDOWTOOL turned-on
#       The game first, then the accessibility bus and the registry, as when
#       a player turns the screen reader on while the game runs; with no
#       screen reader to set ScreenReaderEnabled, the game is told by
#       QT_LINUX_ACCESSIBILITY_ALWAYS_ON to keep its accessibility on.
set -euo pipefail

order=${3:-}
starts=${4:-10}
case "$order" in
    first | turned-on) ;;
    *) echo "usage: $0 PROGRAM XWINDOWTOOL first [STARTS] | turned-on" >&2; exit 2 ;;
esac

# Each start runs in a process of its own, with its own X server and buses.
if [ "$order" = first ] && [ -z "${SCREENREADER_ONE_START:-}" ]; then
    # shellcheck source=tests/harness/repeat.sh
    source "$(dirname "${BASH_SOURCE[0]}")/../harness/repeat.sh"
    repeat_runs "screen reader first" start "$starts" "reached the registry and were read" \
        env SCREENREADER_ONE_START=1 bash "${BASH_SOURCE[0]}" "$1" "$2" first
fi

program=$(realpath "$1")
tool=$(realpath "$2")
here=$(dirname "${BASH_SOURCE[0]}")

session_name=screenreader
# shellcheck source=tests/harness/session.sh
source "$here/../harness/session.sh"
# shellcheck source=tests/harness/screens.sh
source "$here/../harness/screens.sh"

launch() {
    if [ "$order" = first ]; then
        # As any program starts on a desktop: nothing tells Qt to turn its
        # accessibility on but the screen reader's status on the session bus.
        env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_QPA_PLATFORM=xcb "$program" \
            </dev/null >"$work/program.log" 2>&1 &
    else
        env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" \
            </dev/null >"$work/program.log" 2>&1 &
    fi
    program_pid=$!
}

listener_pid=""
stop_more() {
    [ -n "$listener_pid" ] && kill "$listener_pid" 2>/dev/null
    return 0
}

# The X server first, then the session bus, so that anything the bus starts
# can reach the display.
start_session
start_session_bus

if [ "$order" = first ]; then
    start_accessibility_bus on-display
    set_screen_reader_enabled
    # Registering for focus changes brings the registry up.
    : >"$work/focus.log"
    /usr/bin/python3 -u "$here/focuslistener.py" >"$work/focus.log" 2>&1 &
    listener_pid=$!
    listening() { grep -qx listening "$work/focus.log"; }
    eventually listening ||
        harness_fail "registry" "the focus listener did not register: $(cat "$work/focus.log")"
    wait_for_registry
    pass "a client listens for focus changes; the registry is on the accessibility bus"

    start_game
else
    # The game first, then the screen reader's buses.
    start_game
    start_accessibility_bus on-display
    # The registry is started by the accessibility bus when the game
    # registers; started here too, one of the two holds the name and the
    # other ends.
    start_registry
    wait_for_registry
    pass "at-spi2-registryd: the registry is on the accessibility bus"
fi

# The keyboard goes to the window, as a window manager gives it; the pointer
# is never used.
xdotool windowfocus --sync "$window"
/usr/bin/python3 "$here/screenreader.py" "$window" || fail "read through the accessibility bus"

if [ "$order" = first ]; then
    # The screen reader that was there first heard the focus move, as it
    # would speak it: to the continue button, the last screen read.
    heard() { grep -qxF "focus: Truth or Dare | push button | klik hier om verder te gaan." "$work/focus.log"; }
    eventually heard || fail "the focus listener heard no focus change of the game: $(cat "$work/focus.log")"
    pass "the focus listener heard the game's focus changes ($(grep -c '^focus: Truth or Dare' "$work/focus.log") of them)"
fi

close_window "screen reader game"
echo "all checks passed"
