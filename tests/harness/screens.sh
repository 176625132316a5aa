#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
# session.sh sets work and the sourcing script tool; games.sh and the tests
# read the sizes set here.
# shellcheck disable=SC2154,SC2034
#
# Sourced after session.sh by the tests that look at the game's X window: the
# window found by its title, screenshots through xwindowtool, and what each
# screen of the game fills and leaves empty, counted in pixels.
#
# The sourcing script sets `tool` to xwindowtool and defines `launch [DPI]`,
# which starts the program in the background, output to $work/program.log,
# and sets program_pid.
#
# Xvfb has no window manager: nothing decorates or places the window, so the
# position the program asks for is where the window lands.

# The window's expected layout, at 100 %, from the one file the tests keep
# it in: home_geometry, the area_WIDGET and centre_WIDGET of each widget, and
# the drawn_SCREEN and blank_SCREEN areas of each screen (tests/layout.py
# says more).
# Then use_scale PERCENT gives them for a screen at that scale.
use_scale() {
    layout=$(python3 "$(dirname "${BASH_SOURCE[0]}")/../layout.py" shell "$1") ||
        fail "tests/layout.py could not read the expected layout"
    eval "$layout"
    # In the field, a blinking text cursor changes about 15 pixels at 100 %,
    # one pixel wide; at a larger scale it is taller and, rounded up, wider
    # (2 by 21 pixels at 150 %). A focus frame or a typed name changes
    # several times that.
    cursor_pixels=$((20 * $1 * (($1 + 99) / 100) / 100))
    text_pixels=$((60 * $1 / 100))
    # Inside the field's frame, where its text is: the Windows styles fade
    # the frame's colour in and out as the pointer and the focus come and
    # go, slowly enough under load that two shots in a row may agree midway.
    local x y w h frame=$(((3 * $1 + 99) / 100))
    read -r x y w h <<<"${area_textInputName[*]}"
    inside_textInputName=($((x + frame)) $((y + frame)) $((w - 2 * frame)) $((h - 2 * frame)))
}
use_scale 100
title='^Truth or Dare$'
window=""

find_window() {
    window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

# Whether the program's window is up; a program that has ended without one
# fails the test at once, not when the search gives up.
window_came_up() {
    find_window && return 0
    kill -0 "$program_pid" 2>/dev/null && return 1
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    fail "the program ended, with status $status, before its window came up"
}

# Starts the program with the given font DPI (empty: the server's 96).
start_program() {
    launch "$@"
    eventually window_came_up || fail "no window titled \"Truth or Dare\" came up"
}

# "X Y WIDTH HEIGHT" of the window, in device pixels, as the X server has it.
geometry() {
    "$tool" geometry "$window"
}

has_geometry() {
    [ "$(geometry)" = "$1" ]
}

expect_geometry() {
    eventually has_geometry "$1" || fail "$2: window at $(geometry), expected $1"
    pass "$2: window at $1"
}

# Clicks at a point of the window (in window pixels), then rests the pointer
# on the window's top left corner, where no screen has a widget, so that no
# hover highlight ends up in the next screenshot. It stays over the window: a
# click that changes the screen may put a button of the next one under the
# pointer, and a program that takes the pointer's moves after the click in
# its own time (Wine's, on busy cores) then sees it move from that button to
# the corner, which takes the highlight off. Taken off the window instead,
# the pointer could leave before the program had taken the click; Wine
# notices a pointer gone by polling, not by a move, and Qt takes a move into
# a window it holds the pointer to have left for an entry, which takes no
# button's hover mark off: the button the click's screen put under the
# pointer stayed marked as hovered, whatever crossed the window afterwards.
# Where the program moves its window after a click, the pointer stays where
# it was, on no widget of the window's home either.
click() {
    local x y
    read -r x y _ _ <<<"$(geometry)"
    xdotool mousemove --sync $((x + $1)) $((y + $2)) click 1
    xdotool mousemove --sync $((x + 2)) $((y + 2))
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

# Whether the window shows SCREEN: each of its widgets drawn where it is on
# view, and the bands it leaves empty blank; every other screen differs from
# it in at least one of them.
#   shows_screen SCREEN SHOT
shows_screen() {
    local -n drawn_areas="drawn_$1" blank_areas="blank_$1"
    local area x y w h
    grab "$2" || return 1
    for area in "${drawn_areas[@]}"; do
        read -r x y w h <<<"$area"
        is_drawn "$2" "$x" "$y" "$w" "$h" || return 1
    done
    for area in "${blank_areas[@]}"; do
        read -r x y w h <<<"$area"
        is_blank "$2" "$x" "$y" "$w" "$h" || return 1
    done
}

shows_name_entry() { shows_screen name_entry "$1"; }
shows_difficulty() { shows_screen difficulty "$1"; }
shows_choice() { shows_screen choice "$1"; }
shows_prompt() { shows_screen prompt "$1"; }

# "X Y W H" of the smallest area that holds the widgets' areas on view.
#   area_around WIDGET...
area_around() {
    local name left=100000 top=100000 right=0 bottom=0
    for name in "$@"; do
        local -n area="area_$name"
        if ((area[0] < left)); then left=${area[0]}; fi
        if ((area[1] < top)); then top=${area[1]}; fi
        if ((area[0] + area[2] > right)); then right=$((area[0] + area[2])); fi
        if ((area[1] + area[3] > bottom)); then bottom=$((area[1] + area[3])); fi
    done
    echo "$left $top $((right - left)) $((bottom - top))"
}

# The window's home geometry on a screen of DPI dots per inch, in device
# pixels: each figure scaled from 96 dpi and rounded as Qt rounds it.
home_at() {
    local figure scaled=()
    for figure in $home_geometry; do
        scaled+=($(((2 * figure * $1 + 96) / 192)))
    done
    echo "${scaled[*]}"
}

# Clicks at the centre of a widget.
click_on() {
    local -n centre="centre_$1"
    click "${centre[@]}"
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

# The game's first screen, at home.
start_game() {
    start_program ""
    expect_geometry "$home_geometry" "start"
    eventually shows_name_entry start || fail "start: the name-entry screen is not on view"
    pass "start: name-entry screen"
}

# The title bar and task bar show the program's own icon: _NET_WM_ICON holds
# WIDTH, HEIGHT and WIDTH x HEIGHT ARGB pixels per size.
#   check_window_icon SIZE...
check_window_icon() {
    local size entry opaque
    icon_sizes=$("$tool" icons "$window") || fail "window icon: could not read _NET_WM_ICON"
    for size in "$@"; do
        opaque=0
        for entry in $icon_sizes; do
            [ "${entry%%:*}" != "${size}x$size" ] || opaque=${entry#*:}
        done
        # The bubble covers about half of the square.
        [ "$opaque" -gt $((size * size / 3)) ] ||
            fail "window icon: no drawn ${size}x$size icon in _NET_WM_ICON (${icon_sizes:-none})"
    done
    pass "window icon: _NET_WM_ICON holds $icon_sizes (size:opaque pixels)"
}
