#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by every test that needs an X server or D-Bus: a private runtime
# folder, a private Xvfb, and on demand a private session bus, the
# accessibility bus and its registry. Set session_name before sourcing (it
# names the test's temporary folder, $work).
#
#   start_session              private runtime folder, no session bus, Xvfb
#   start_session_bus          a private session bus (after start_session)
#   start_accessibility_bus on-display|no-display
#                              at-spi-bus-launcher and its bus ($a11y_bus)
#   start_registry             at-spi2-registryd on that bus, started here
#   wait_for_registry          until at-spi2-registryd holds its name there
#   set_screen_reader_enabled  what a screen reader sets when it starts
#
# A failure of any of these ends the test as a failure of the harness
# (harness_fail): "HARNESS FAILURE (PART): ..." with the logs of the X server
# and the buses. `fail` is for the program's own failures; when a check
# fails, the clean-up still looks whether a part of the harness had gone
# under it (harness_gone) and says which.
#
# The sourcing script may define `stop_more`, run on the way out before the
# buses and the X server are stopped, for what it started itself; it sets
# program_pid for the program under test, which is stopped first.

check_name=${session_name:-session}
# shellcheck source=tests/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
xvfb_pid=""
session_bus_pid=""
launcher_pid=""
registry_pid=""
registry_started=""
a11y_bus=""
program_pid=""
harness_failed=false
interrupted=false

# Ends the test as a failure of what it stands on, not of the program:
#   harness_fail PART MESSAGE    (PART: X server, session bus, accessibility
#                                 bus launcher, registry; Orca, Wine,
#                                 tesseract for the tests that run them)
harness_fail() {
    local part=$1
    shift
    harness_failed=true
    echo "HARNESS FAILURE ($part): $*" >&2
    exit 1
}

# After a failed check: whether the harness had already failed under it.
# Prints a HARNESS FAILURE line for the first part found gone.
harness_gone() {
    if [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "HARNESS FAILURE (X server): Xvfb on $DISPLAY ended during the test" >&2
    elif grep -qs 'could not connect to display\|cannot open display' "$work/program.log"; then
        echo "HARNESS FAILURE (X server): the program could not connect to the X server on $DISPLAY" >&2
    elif [ -n "$session_bus_pid" ] && ! kill -0 "$session_bus_pid" 2>/dev/null; then
        echo "HARNESS FAILURE (session bus): the session bus ended during the test" >&2
    elif [ -n "$a11y_bus" ] && ! accessibility_bus_up; then
        echo "HARNESS FAILURE (accessibility bus launcher): the accessibility bus is gone" >&2
    elif [ -n "$a11y_bus" ] && [ -n "$registry_started" ] && ! registry_up; then
        echo "HARNESS FAILURE (registry): at-spi2-registryd left the accessibility bus" >&2
    else
        return 1
    fi
}

print_log() {
    [ -s "$2" ] || return 0
    echo "--- $1 ($2):" >&2
    tail -n 60 "$2" >&2
}

end_process() {
    [ -z "$1" ] || kill "$1" 2>/dev/null || true
}

cleanup() {
    local status=$?
    # Looked at before anything is stopped. An interrupt reaches the X
    # server too, which is no failure of it.
    if [ "$status" -ne 0 ] && ! $harness_failed && ! $interrupted; then
        harness_gone && harness_failed=true
    fi
    end_process "$program_pid"
    if declare -F stop_more >/dev/null; then stop_more "$status" || true; fi
    end_process "$registry_pid"
    end_process "$launcher_pid"
    end_process "$session_bus_pid"
    end_process "$xvfb_pid"
    wait 2>/dev/null || true
    if [ "$status" -eq 0 ]; then
        rm -rf "$work"
    else
        echo "program output:" >&2
        cat "$work/program.log" >&2 2>/dev/null || true
        print_log "X server" "$work/xvfb.log"
        print_log "session bus" "$work/session-bus.log"
        # The accessibility bus and the registry it starts write here.
        print_log "accessibility bus launcher and registry" "$work/bus-launcher.log"
        print_log "registry" "$work/registry.log"
        if $interrupted; then
            echo "interrupted" >&2
        elif $harness_failed; then
            echo "the harness failed, not the program (see HARNESS FAILURE above)" >&2
        else
            echo "the program failed; X server and buses were up" >&2
        fi
        echo "screens and logs kept in $work" >&2
    fi
}
# Instead of the plain clean-up: a failed run keeps its screens and logs.
trap cleanup EXIT
trap 'interrupted=true; exit 130' INT TERM

# Runs a check until it holds: the program and the buses answer in their own
# time. Nothing here measures time; the limit only ends a hung run.
eventually() {
    local tries=300
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        # No use waiting for anything on a display that is gone.
        [ -z "$xvfb_pid" ] || kill -0 "$xvfb_pid" 2>/dev/null ||
            harness_fail "X server" "Xvfb on $DISPLAY ended during the test"
        sleep 0.1
    done
}

# The one way an X server is started for the tests and the benchmark's cold
# starts (with-xvfb.sh). Xvfb picks a display nobody holds (-displayfd) and
# writes its number once it accepts clients.
#
# -noreset: by default an X server resets whenever its last client leaves,
# and a reset closes every connection still being set up (the reset's
# KillAllClients) and clears the root window's properties. Here clients come
# and go all the time (xdotool, xwininfo, xwindowtool, the accessibility bus
# launcher, which sets AT_SPI_BUS on the root window and leaves again, a
# program timed from its start): a program or at-spi2-registryd connecting
# just as another tool left was thrown out ("could not connect to display",
# "AT-SPI: Cannot open default display") and the bus address on the root
# window lost.
#
# -r: no key repeats by itself. A key xdotool taps is held for as long as
# the machine takes between its press and its release, and where that is
# longer than the repeat delay (a busy machine, a guest under emulation),
# the server repeated it: "AAanna" for "Anna".
start_xvfb() {
    local display
    : >"$work/displayfd"
    Xvfb -nolisten tcp -noreset -r -screen 0 1024x768x24 -dpi 96 \
        -displayfd 3 3>"$work/displayfd" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    while kill -0 "$xvfb_pid" 2>/dev/null && [ ! -s "$work/displayfd" ]; do
        sleep 0.05
    done
    read -r display <"$work/displayfd" || true
    [[ "$display" =~ ^[0-9]+$ ]] ||
        harness_fail "X server" "Xvfb did not start; it said: $(tail -n 3 "$work/xvfb.log")"
    export DISPLAY=":$display"
    echo "Xvfb on $DISPLAY"
}

start_session() {
    # Keep scaling and theming to what the test sets.
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
        QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY QT_FONT_DPI \
        QT_DEVICE_PIXEL_RATIO QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME AT_SPI_BUS_ADDRESS
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # No session bus: without an address Qt's D-Bus code would try to launch one
    # for this display.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-bus"
    start_xvfb
}

# A private session bus, started after the X server: whatever it starts on
# demand (a launcher of its own for the accessibility bus, and the registry
# that one starts) gets this DISPLAY in its environment, as on a desktop.
start_session_bus() {
    [ -n "${DISPLAY:-}" ] || harness_fail "session bus" "start_session_bus before the X server"
    : >"$work/session-bus.address"
    dbus-daemon --session --nofork --nopidfile --print-address=3 \
        3>"$work/session-bus.address" >"$work/session-bus.log" 2>&1 &
    session_bus_pid=$!
    while kill -0 "$session_bus_pid" 2>/dev/null && [ ! -s "$work/session-bus.address" ]; do
        sleep 0.05
    done
    [ -s "$work/session-bus.address" ] || harness_fail "session bus" "dbus-daemon --session did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/session-bus.address")
    export DBUS_SESSION_BUS_ADDRESS
    echo "session bus at $DBUS_SESSION_BUS_ADDRESS"
}

# at-spi-bus-launcher, started here (not on demand) and waited for: it holds
# org.a11y.Bus on the session bus and tells the accessibility bus's address,
# in $a11y_bus. On the display it also puts the address on the X root
# window; with no display it knows none, as on a desktop that finds the bus
# on the session bus only.
start_accessibility_bus() {
    [ -n "$session_bus_pid" ] ||
        harness_fail "session bus" "start_accessibility_bus without start_session_bus"
    local unset_display=()
    case "$1" in
        on-display) ;;
        no-display) unset_display=(-u DISPLAY) ;;
        *) harness_fail "accessibility bus launcher" "start_accessibility_bus $1: on-display or no-display" ;;
    esac
    env "${unset_display[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately \
        >"$work/bus-launcher.log" 2>&1 &
    launcher_pid=$!
    # Asked only once the launcher holds its name: asking earlier would have
    # the session bus start a launcher of its own.
    eventually launcher_up ||
        harness_fail "accessibility bus launcher" "at-spi-bus-launcher never came on the session bus"
    local owner
    owner=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus)
    owner=${owner##* }
    [ "$owner" = "$launcher_pid" ] ||
        harness_fail "accessibility bus launcher" "org.a11y.Bus is held by process $owner, not by the launcher started here ($launcher_pid)"
    eventually accessibility_bus_address ||
        harness_fail "accessibility bus launcher" "at-spi-bus-launcher tells no accessibility bus"
    pass "at-spi-bus-launcher: accessibility bus at $a11y_bus"
}

launcher_up() {
    kill -0 "$launcher_pid" 2>/dev/null || harness_fail "accessibility bus launcher" "at-spi-bus-launcher ended"
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
}

accessibility_bus_address() {
    a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ')
    [ -n "$a11y_bus" ]
}

accessibility_bus_up() {
    dbus-send --bus="$a11y_bus" --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.GetId >/dev/null 2>&1
}

# Whether the accessibility bus's address is on the X root window, where a
# launcher on the display puts it.
address_on_root_window() {
    xprop -root AT_SPI_BUS 2>/dev/null | grep -qF "\"$a11y_bus\""
}

# What a screen reader sets when it starts (and a desktop when the screen
# reader is turned on), and what programs look at.
set_screen_reader_enabled() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
        string:ScreenReaderEnabled variant:boolean:true >/dev/null ||
        harness_fail "accessibility bus launcher" "could not set ScreenReaderEnabled"
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Get string:org.a11y.Status \
        string:ScreenReaderEnabled | grep -q true ||
        harness_fail "accessibility bus launcher" "ScreenReaderEnabled is not on"
    pass "ScreenReaderEnabled is on"
}

registry_up() {
    dbus-send --bus="$a11y_bus" --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.atspi.Registry 2>/dev/null | grep -q true
}

# at-spi2-registryd started by the test, as a desktop starts it, with this
# display; otherwise the accessibility bus starts it on demand.
start_registry() {
    [ -n "$a11y_bus" ] || harness_fail "registry" "start_registry without an accessibility bus"
    AT_SPI_BUS_ADDRESS=$a11y_bus /usr/libexec/at-spi2-registryd >"$work/registry.log" 2>&1 &
    registry_pid=$!
}

# Until at-spi2-registryd holds its name on the accessibility bus (however
# it was started); its messages are in bus-launcher.log when the bus started
# it, in registry.log when the test did.
wait_for_registry() {
    eventually registry_up ||
        harness_fail "registry" "at-spi2-registryd never came on the accessibility bus"
    registry_started=yes
}
