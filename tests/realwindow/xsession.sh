#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the tests that play the game in a real X window: a private Xvfb,
# the window found by its title, screenshots through xwindowtool, and a whole
# game played with real X input and checked by what changed on screen.
#
# The sourcing script sets `tool` to xwindowtool and defines `launch [DPI]`,
# which starts the program in the background, output to $work/program.log,
# and sets program_pid; it may define `stop_more`, run on the way out.
#
# Xvfb has no window manager: nothing decorates or places the window, so the
# position the program asks for is where the window lands.
#
# A test that needs D-Bus starts it after the X server, from this file:
#   start_session              private runtime folder, no session bus, Xvfb
#   start_session_bus          a private session bus (after start_session)
#   start_accessibility_bus    at-spi-bus-launcher and its bus ($a11y_bus)
#   wait_for_registry          until at-spi2-registryd holds its name there
# A failure of any of these ends the test as a failure of the harness
# (harness_fail), with the logs of the X server and the buses; `fail` is for
# the program's own failures.

# All sizes below are for this layout at 100 %.
home_geometry="10 50 300 200"
title='^Truth or Dare$'

check_name=${session_name:-realwindow}
# shellcheck source=tests/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
xvfb_pid=""
session_bus_pid=""
launcher_pid=""
a11y_bus=""
program_pid=""
window=""
harness_failed=false

# Ends the test as a failure of what it stands on, not of the program:
#   harness_fail PART MESSAGE    (PART: X server, session bus, accessibility
#                                 bus launcher, registry; Wine for wine.sh)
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
    elif [ -n "$a11y_bus" ] && [ "${registry_started:-}" = yes ] && ! registry_up; then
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

cleanup() {
    local status=$?
    # Looked at before anything is stopped.
    if [ "$status" -ne 0 ] && ! $harness_failed; then
        harness_gone && harness_failed=true
    fi
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    # What the sourcing script started besides the program (Wine's server).
    if declare -F stop_more >/dev/null; then stop_more || true; fi
    [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null || true
    [ -n "$session_bus_pid" ] && kill "$session_bus_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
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
        if $harness_failed; then
            echo "the harness failed, not the program (see HARNESS FAILURE above)" >&2
        else
            echo "the program failed; X server and buses were up" >&2
        fi
        echo "screens and logs kept in $work" >&2
    fi
}
# Instead of the plain clean-up: a failed run keeps its screens.
trap cleanup EXIT
trap 'exit 130' INT TERM

# Runs a check until it holds: the program draws and moves its window in its
# own time. Nothing here measures time; the limit only ends a hung run.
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

# The first display number nobody holds, above the ones commonly hard-wired
# (:99 and below); Xvfb itself refuses one taken in the meantime, and then
# the next is tried.
#
# -noreset: by default an X server resets whenever its last client leaves,
# and a reset closes every connection still being set up (the reset's
# KillAllClients) and clears the root window's properties. Here clients come
# and go all the time (xdotool, xwininfo, xwindowtool, the accessibility bus
# launcher, which sets AT_SPI_BUS on the root window and leaves again): a
# program or at-spi2-registryd connecting just as another tool left was
# thrown out ("could not connect to display", "AT-SPI: Cannot open default
# display") and the bus address on the root window lost.
start_xvfb() {
    local display
    for display in $(seq 140 400); do
        [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ] && continue
        : >"$work/displayfd"
        Xvfb ":$display" -nolisten tcp -noreset -screen 0 1024x768x24 -dpi 96 \
            -displayfd 3 3>"$work/displayfd" 2>"$work/xvfb.log" &
        xvfb_pid=$!
        # Xvfb writes the display number once it accepts clients.
        while kill -0 "$xvfb_pid" 2>/dev/null && [ ! -s "$work/displayfd" ]; do
            sleep 0.05
        done
        if [ -s "$work/displayfd" ]; then
            export DISPLAY=":$display"
            echo "Xvfb on $DISPLAY"
            return 0
        fi
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    done
    harness_fail "X server" "no free X display from :140 to :400; last Xvfb said: $(tail -n 3 "$work/xvfb.log")"
}

find_window() {
    window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

# Starts the program with the given font DPI (empty: the server's 96).
start_program() {
    launch "$@"
    eventually find_window || fail "no window titled \"Truth or Dare\" came up"
}

# "X Y WIDTH HEIGHT" of the window, in device pixels, as the X server has it.
geometry() {
    xwininfo -id "$window" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF }
        /Height:/ { h = $NF }
        END { print x, y, w, h }'
}

has_geometry() {
    [ "$(geometry)" = "$1" ]
}

expect_geometry() {
    eventually has_geometry "$1" || fail "$2: window at $(geometry), expected $1"
    pass "$2: window at $1"
}

# Clicks at a point of the window (in window pixels), then takes the pointer
# off it so that no hover highlight ends up in the next screenshot.
click() {
    local x y w h
    read -r x y w h <<<"$(geometry)"
    xdotool mousemove --sync $((x + $1)) $((y + $2)) click 1
    xdotool mousemove --sync 1000 760
}

grab_once() {
    "$tool" grab "$window" "$work/$1.png"
}

# A shot of the window once two in a row agree: styles fade focus frames and
# hover highlights in and out for a moment after each change (the Windows
# styles above all).
grab() {
    local tries=50
    grab_once "$1" || return 1
    until grab_once "$1.next" &&
        [ "$("$tool" diff "$work/$1.png" "$work/$1.next.png")" = "mad=0.000 changed=0" ]; do
        mv "$work/$1.next.png" "$work/$1.png"
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.05
    done
}

# Pixels in an area of a screenshot that differ from the area's main colour.
marks() {
    "$tool" blank "$work/$1.png" "$2" "$3" "$4" "$5"
}

is_blank() { [ "$(marks "$@")" -eq 0 ]; }

# Enough marks for at least a button frame or a few letters.
is_drawn() { [ "$(marks "$@")" -ge 20 ]; }

changed_pixels() {
    local output
    output=$("$tool" diff "$work/$1.png" "$work/$2.png" "$3" "$4" "$5" "$6")
    echo "${output##*changed=}"
}

# The areas each screen fills and leaves empty; every other screen differs
# from it in at least one of them.
shows_name_entry() {
    grab "$1" &&
        is_drawn "$1" 40 20 40 30 &&   # caption "Name:"
        is_drawn "$1" 80 20 170 30 &&  # entry field
        is_drawn "$1" 75 60 150 60 &&  # Submit all Names, Remove last Name
        is_drawn "$1" 40 130 250 70    # roster
}

shows_difficulty() {
    grab "$1" &&
        is_blank "$1" 0 0 300 38 &&    # no caption, field or player name
        is_drawn "$1" 75 40 150 110 && # Easy, Medium, Extreme
        is_blank "$1" 0 38 72 162 &&   # no roster
        is_blank "$1" 0 152 300 48
}

shows_choice() {
    grab "$1" &&
        is_drawn "$1" 50 10 250 20 &&  # player name
        is_blank "$1" 0 32 300 66 &&   # no prompt
        is_drawn "$1" 50 100 200 30 && # Dare, Truth
        is_blank "$1" 0 132 300 68
}

shows_prompt() {
    grab "$1" &&
        is_drawn "$1" 50 10 250 20 &&  # player name
        is_drawn "$1" 50 32 250 48 &&  # prompt
        is_drawn "$1" 50 100 200 30 && # klik hier om verder te gaan.
        is_blank "$1" 0 132 300 68
}

# Drawn, and the same in two shots in a row (grab waits for that).
settled() {
    local x y width height
    read -r x y width height <<<"$(geometry)"
    grab "$1" && is_drawn "$1" 0 0 "$width" "$height"
}

# Grabs AFTER and compares an area with BEFORE's: at least MINIMUM pixels
# must have changed.
differs_from() {
    local minimum=$1
    shift
    grab "$2" && [ "$(changed_pixels "$@")" -ge "$minimum" ]
}

# Grabs AFTER until an area looks as in BEFORE.
same_as() {
    grab "$2" && [ "$(changed_pixels "$1" "$2" "$3" "$4" "$5" "$6")" -eq 0 ]
}

# Asks the window to close as a window manager's close button does; the
# program must end on its own, successfully.
close_window() {
    "$tool" close "$window" || fail "$1: could not send WM_DELETE_WINDOW"
    local tries=300
    while kill -0 "$program_pid" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "$1: the program is still running after WM_DELETE_WINDOW"
        sleep 0.1
    done
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || fail "$1: the program ended with status $status"
    pass "$1: closed by WM_DELETE_WINDOW, exit status 0"
}

start_session() {
    # Keep scaling and theming to what the test sets.
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
        QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY QT_FONT_DPI \
        QT_DEVICE_PIXEL_RATIO QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME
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
# in $a11y_bus.
start_accessibility_bus() {
    [ -n "$session_bus_pid" ] ||
        harness_fail "session bus" "start_accessibility_bus without start_session_bus"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus-launcher.log" 2>&1 &
    launcher_pid=$!
    # Asked only once the launcher holds its name: asking earlier would have
    # the session bus start a launcher of its own.
    eventually launcher_up ||
        harness_fail "accessibility bus launcher" "at-spi-bus-launcher never came on the session bus"
    local owner
    owner=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus | awk '{ print $NF }')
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

registry_up() {
    dbus-send --bus="$a11y_bus" --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.atspi.Registry 2>/dev/null | grep -q true
}

# Until at-spi2-registryd holds its name on the accessibility bus (however
# it was started); its messages are in bus-launcher.log when the bus started
# it, in registry.log when the test did.
wait_for_registry() {
    eventually registry_up ||
        harness_fail "registry" "at-spi2-registryd never came on the accessibility bus"
    registry_started=yes
}

# The game's first screen, at home.
start_game() {
    start_program ""
    expect_geometry "$home_geometry" "start"
    eventually shows_name_entry start || fail "start: the name-entry screen is not on view"
    pass "start: name-entry screen"
}

# The title bar and task bar show the program's own icon: _NET_WM_ICON holds
# WIDTH, HEIGHT and WIDTH x HEIGHT ARGB pixels per size.
#   check_window_icon [SIZE...]    (default: 16 32 48)
check_window_icon() {
    local sizes=("$@")
    [ "${#sizes[@]}" -gt 0 ] || sizes=(16 32 48)
    icon_sizes=$(xprop -id "$window" -notype 32c _NET_WM_ICON | awk -F' = ' '
        NF == 2 {
            n = split($2, v, ", ")
            for (i = 1; i + 1 <= n; i += 2 + v[i] * v[i + 1]) {
                opaque = 0
                for (j = i + 2; j < i + 2 + v[i] * v[i + 1]; j++)
                    opaque += v[j] >= 4278190080 # alpha 255
                printf "%s%dx%d:%d", (i > 1 ? " " : ""), v[i], v[i + 1], opaque
            }
        }')
    for size in "${sizes[@]}"; do
        opaque=$(tr ' ' '\n' <<<"$icon_sizes" | awk -F: -v size="${size}x$size" '$1 == size { print $2 }')
        # The bubble covers about half of the square.
        [ "${opaque:-0}" -gt $((size * size / 3)) ] ||
            fail "window icon: no drawn ${size}x$size icon in _NET_WM_ICON (${icon_sizes:-none})"
    done
    pass "window icon: _NET_WM_ICON holds $icon_sizes (size:opaque pixels)"
}

# From the first name typed to the window closed; the screens are kept in
# $work as two, difficulty, choice, truth and dare.png.
play_game() {
    # In the field, a blinking text cursor changes about 15 pixels; a focus
    # frame or a typed name several times that.
    cursor_pixels=20
    text_pixels=60

    # Into the field as a player would, then type. A window manager gives
    # the clicked window the keyboard; Xvfb has none, and not every program
    # takes the X input focus itself (Wine's windows wait for a manager). The
    # field has the keyboard focus from the start, and where the window is
    # already active (under Wine) it shows so before the click: what the
    # click must do is keep the focus there, and typing shows it did.
    click 150 35
    xdotool windowfocus --sync "$window"
    grab focused || fail "click: no screenshot"
    xdotool type --delay 30 Anna
    eventually differs_from "$text_pixels" focused typed 80 20 170 30 ||
        fail "typing: no name appeared in the field"
    pass "click and typing: the name shows in the field"

    xdotool key Return
    eventually differs_from "$cursor_pixels" typed one 40 130 250 70 ||
        fail "Return: the roster did not change"
    [ "$(changed_pixels focused one 80 20 170 30)" -le "$cursor_pixels" ] ||
        fail "Return: the field was not emptied"
    pass "Return: the name moved from the field to the roster"

    xdotool type --delay 30 Bram
    xdotool key Return
    eventually differs_from "$cursor_pixels" one two 40 130 250 70 ||
        fail "second name: the roster did not change"
    shows_name_entry two || fail "second name: the name-entry screen is gone"
    pass "second name: the roster changed again"

    click 150 75 # Submit all Names
    eventually shows_difficulty difficulty || fail "Submit all Names: no difficulty screen"
    expect_geometry "$home_geometry" "Submit all Names"
    pass "Submit all Names: difficulty screen"

    # Moved and stretched by hand; the next screen brings it home again.
    xdotool windowmove "$window" 400 300 windowsize "$window" 500 400
    expect_geometry "400 300 500 400" "moved by hand"
    click 150 55 # Easy, on the moved window
    eventually shows_choice choice || fail "Easy: no choice screen"
    expect_geometry "$home_geometry" "Easy"
    pass "Easy: choice screen"

    click 200 115 # Truth
    eventually shows_prompt truth || fail "Truth: no prompt screen"
    expect_geometry "$home_geometry" "Truth"
    [ "$(changed_pixels choice truth 50 10 250 20)" -eq 0 ] || fail "Truth: the player's name changed"
    pass "Truth: prompt screen for the same player"

    click 150 115 # klik hier om verder te gaan.
    eventually shows_choice next || fail "continue: no choice screen"
    expect_geometry "$home_geometry" "continue"
    # The button shown where the pointer last was may still be fading out
    # its hover highlight.
    eventually same_as choice next 50 100 200 30 ||
        fail "continue: other buttons than Dare and Truth"
    pass "continue: choice screen"

    click 100 115 # Dare
    eventually shows_prompt dare || fail "Dare: no prompt screen"
    expect_geometry "$home_geometry" "Dare"
    [ "$(changed_pixels truth dare 50 32 250 48)" -ge "$text_pixels" ] ||
        fail "Dare: the truth's prompt is still shown"
    pass "Dare: prompt screen with another prompt"

    close_window "game"
}

# A game played with the keyboard alone, as a player without a mouse plays
# it: the names typed straight after start, then Tab, Space and Return
# through every screen for several turns; the pointer is never used. Starts
# on the name-entry screen of a game just started (start_game) and ends with
# the window closed; the screens are kept in $work as keys-*.png.
#   play_game_by_keyboard [TURNS]    (default 4)
play_game_by_keyboard() {
    local turns=${1:-4} turn choice prompt
    cursor_pixels=20
    text_pixels=60

    # The keyboard to the window, as a window manager gives it to a new one.
    xdotool windowfocus --sync "$window"
    grab keys-start || fail "keys: no screenshot"
    xdotool type --delay 30 Anna
    eventually differs_from "$text_pixels" keys-start keys-typed 80 20 170 30 ||
        fail "keys: a name typed straight after start did not appear in the field"
    pass "keys: typed straight after start, the name shows in the field"
    xdotool key Return
    eventually differs_from "$cursor_pixels" keys-typed keys-one 40 130 250 70 ||
        fail "keys: Return did not add the name to the roster"
    xdotool type --delay 30 Bram
    xdotool key Return
    eventually differs_from "$cursor_pixels" keys-one keys-two 40 130 250 70 ||
        fail "keys: Return did not add the second name"
    pass "keys: Return added both names to the roster"

    # From the field Tab wraps round to "Submit all Names", Space presses it.
    xdotool key Tab
    eventually differs_from "$cursor_pixels" keys-two keys-submit 75 60 150 30 ||
        fail "keys: Tab did not bring the focus to Submit all Names"
    xdotool key space
    eventually shows_difficulty keys-difficulty || fail "keys: Space on Submit all Names: no difficulty screen"
    pass "keys: Tab and Space on Submit all Names: difficulty screen"

    # The focus starts on "Easy"; Tab moves it to "Medium", Return presses that.
    xdotool key Tab
    eventually differs_from "$cursor_pixels" keys-difficulty keys-medium 75 80 150 30 ||
        fail "keys: Tab did not move the focus to Medium"
    xdotool key Return
    eventually shows_choice keys-choice-0 || fail "keys: Return on Medium: no choice screen"
    pass "keys: Tab and Return on Medium: choice screen"

    for turn in $(seq 1 "$turns"); do
        choice=keys-choice-$((turn - 1))
        prompt=keys-prompt-$turn
        # "Dare" has the focus; on even turns Tab moves it to "Truth".
        if [ $((turn % 2)) -eq 0 ]; then
            xdotool key Tab
            eventually differs_from "$cursor_pixels" "$choice" "$choice-tab" 150 100 100 30 ||
                fail "keys: turn $turn: Tab did not move the focus to Truth"
        fi
        # Return and Space take turns at pressing the choice and continuing.
        xdotool key "$([ $((turn % 4)) -lt 2 ] && echo Return || echo space)"
        eventually shows_prompt "$prompt" || fail "keys: turn $turn: no prompt screen"
        [ "$(changed_pixels "$choice" "$prompt" 50 10 250 20)" -eq 0 ] ||
            fail "keys: turn $turn: the player's name changed"
        # The key after the prompt must reach the continue button on view:
        # never the hidden button that was pressed.
        xdotool key "$([ $((turn % 2)) -eq 1 ] && echo space || echo Return)"
        eventually shows_choice "keys-choice-$turn" || fail "keys: turn $turn: the continue key gave no choice screen"
        expect_geometry "$home_geometry" "keys: turn $turn"
        pass "keys: turn $turn: choice, prompt and choice again by keyboard"
    done

    close_window "keyboard game"
}
