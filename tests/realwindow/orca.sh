#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The game played by keyboard with Orca, the screen reader itself, running:
# what Orca speaks is read from its debug log, step by step.
#
#   orca.sh PROGRAM XWINDOWTOOL DESKTOP [SESSIONS]
#
# DESKTOP is the kind of desktop the accessibility bus is found on:
#   root-window   the bus launcher runs on the display and puts the bus's
#                 address on the X root window (and on the session bus)
#   session-bus   the launcher knows no display: the address is on the
#                 session bus only, and the registry is started beside it
# SESSIONS fresh sessions (5 by default), each with its own session bus, X
# server, accessibility bus, Orca and game; every one must pass.
#
# Orca speaks into its debug log whether or not a speech server answers;
# speech-dispatcher is kept from starting, so nothing needs a sound device.
set -euo pipefail

desktop=${3:-}
sessions=${4:-5}
case "$desktop" in
    root-window | session-bus) ;;
    *) echo "usage: $0 PROGRAM XWINDOWTOOL root-window|session-bus [SESSIONS]" >&2; exit 2 ;;
esac

if [ -z "${ORCA_SESSION:-}" ]; then
    # Orca will not start while another Orca of the same user runs (it asks
    # pgrep): each session gets a process namespace of its own where one can,
    # and where none can, the sessions of every build's Orca tests (make test
    # runs the builds' suites side by side) take turns.
    isolate=(flock /tmp/truth-or-dare-orca.lock)
    unshare --pid --fork --mount-proc true 2>/dev/null && isolate=(unshare --pid --fork --mount-proc)
    # shellcheck source=tests/harness/repeat.sh
    source "$(dirname "${BASH_SOURCE[0]}")/../harness/repeat.sh"
    repeat_runs "Orca, $desktop" session "$sessions" passed \
        "${isolate[@]}" env ORCA_SESSION=1 bash "${BASH_SOURCE[0]}" "$1" "$2" "$desktop"
fi

program=$(realpath "$1")
tool=$(realpath "$2")
here=$(dirname "${BASH_SOURCE[0]}")

session_name=orca
# shellcheck source=tests/harness/session.sh
source "$here/../harness/session.sh"
# shellcheck source=tests/harness/screens.sh
source "$here/../harness/screens.sh"

launch() {
    # As any program starts on a desktop: nothing tells Qt to turn its
    # accessibility on but the desktop.
    env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u AT_SPI_BUS_ADDRESS QT_QPA_PLATFORM=xcb "$program" \
        </dev/null >"$work/program.log" 2>&1 &
    program_pid=$!
}

orca_pid=""
stop_more() {
    [ -n "$orca_pid" ] && kill "$orca_pid" 2>/dev/null
    if [ -s "$work/orca.log" ] && [ -n "${ORCA_KEEP_LOG:-}" ]; then
        cp "$work/orca.log" "$ORCA_KEEP_LOG"
    fi
    return 0
}

# The session's own home: Orca's and the buses' settings stay in it.
export HOME="$work/home"
mkdir "$HOME"
start_session
start_session_bus
if [ "$desktop" = root-window ]; then
    start_accessibility_bus on-display
    eventually address_on_root_window ||
        harness_fail "accessibility bus launcher" "the bus address is not on the X root window"
    pass "accessibility bus at $a11y_bus, on the X root window and the session bus"
else
    start_accessibility_bus no-display
    ! address_on_root_window ||
        harness_fail "accessibility bus launcher" "the bus address is on the X root window"
    # Without a display the launcher's bus would start a registry that has
    # none either; the desktop starts it with one.
    start_registry
    wait_for_registry
    pass "accessibility bus at $a11y_bus, on the session bus only, with the registry"
fi
# What the desktop sets when the screen reader is turned on.
set_screen_reader_enabled

# Orca, before the game. Its settings live in the session's own folder.
# speech-dispatcher is asked at an address where none listens, and the
# command that would start one fails: Orca speaks to its log alone.
mkdir "$work/orca-prefs"
SPEECHD_ADDRESS="unix_socket:$work/no-speech-dispatcher" SPEECHD_CMD=/bin/false \
    /usr/bin/python3 "$here/orcarun.py" --user-prefs="$work/orca-prefs" --debug --debug-file="$work/orca.log" \
    >"$work/orca.out" 2>&1 &
orca_pid=$!
orca_ready() { grep -qF "ORCA: Starting ATSPI registry." "$work/orca.log" 2>/dev/null; }
eventually orca_ready || harness_fail Orca "Orca did not start: $(cat "$work/orca.out")"
# Orca's listeners have the bus start the registry where none runs yet.
wait_for_registry
pass "Orca runs, speaking into its debug log; the registry is on the accessibility bus"

start_game
xdotool windowfocus --sync "$window"
/usr/bin/python3 "$here/orcagame.py" "$window" "$work/orca.log" || fail "what Orca spoke"
kill -0 "$orca_pid" 2>/dev/null || fail "Orca ended during the game"

close_window "Orca game"
echo "all checks passed"
