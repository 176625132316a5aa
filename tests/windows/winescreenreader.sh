#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What a Windows screen reader is handed while a blind player plays a whole
# game by keyboard, under Wine: the .exe's own Qt accessibility bridge talks
# to a stand-in uiautomationcore.dll (uiarecorder.cpp) that only this test's
# Wine prefix holds, and that records every UI Automation event with the
# Name, FullDescription and keyboard focus of its sender, and the element
# tree whenever a reader asks for it (uiareader.cpp). At each step the test
# reads what a reader got: the focus moves with the names and descriptions
# they bring, and the notifications for what changes where the focus stays.
#
#   winescreenreader.sh PROGRAM.exe XWINDOWTOOL STATE_DIR RECORDER.dll READER.exe
#
# This shows what the game hands over; it tests neither Windows' own UI
# Automation core nor what a particular screen reader says.
set -euo pipefail

program=$(realpath "$1")
tool=$(realpath "$2")
state=$3
recorder=$(realpath "$4")
reader=$(realpath "$5")

session_name=winescreenreader
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/realwindow/xsession.sh
source "$here/../realwindow/xsession.sh"
# shellcheck source=tests/windows/wine.sh
source "$here/wine.sh"
use_wine_for "$program"

# The texts a reader gets.
instruction='Type a name and press Return. Tab to Submit all Names when everyone is in.'
too_long='At most 20 characters.'
level='Choose a level, one of three.'
continue_caption='klik hier om verder te gaan.'

start_session
prepare_wine "$state"
# Qt loads uiautomationcore.dll from the system folder only; there the
# stand-in takes the place of Wine's own, for this prefix alone.
cp "$recorder" "$(drive_c windows/system32/uiautomationcore.dll)"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n"
record=$(drive_c uia-record.txt)
export TRUTHORDARE_UIA_RECORD='C:\uia-record.txt'
: >"$record"

# --- Reading the record ---------------------------------------------------

lines() { wc -l <"$record"; }

# A step's record begins after the lines so far.
begin_step() {
    since=$(lines)
}

# The record since the step began.
step_record() {
    tail -n +$((since + 1)) "$record"
}

# A reader asks the window for its elements, as on coming to it. The answer
# is also a barrier: Wine hands the window this message after every key
# that reached the game before it, so what the keys raised is in the record
# above the tree. Sets `events` (what the step raised, up to the tree) and
# `tree` (the elements, one per line, indented by depth).
read_window() {
    local before
    before=$(lines)
    wine_run "$reader" 'Truth or Dare' 2>"$work/reader.log" ||
        fail "the reader got no answer from the window: $(cat "$work/reader.log")"
    eventually tree_recorded "$before" || fail "no element tree was recorded"
    events=$(awk -v from="$since" -v to="$before" \
        'NR > from && !/^tree / { print } NR > to && /^tree begin$/ { exit }' "$record")
    tree=$(awk -v to="$before" '
        NR > to && /^tree end$/ { exit }
        NR > to && /^tree [0-9]/ {
            depth = $2; sub(/^tree [0-9]+ /, "")
            printf "%*s%s\n", 2 * depth, "", $0
        }' "$record")
}

tree_recorded() {
    tail -n +$(($1 + 1)) "$record" | grep -qx 'tree end'
}

# A record line's form of a text: backslashes, quotes and line breaks escaped.
quote() {
    local text=${1//\\/\\\\}
    text=${text//\"/\\\"}
    echo "\"${text//$'\n'/\\n}\""
}

# "TYPE name=... description=... [focused]" as the recorder writes a sender.
element() {
    echo "$1 name=$(quote "$2") description=$(quote "$3")${4:+ focused}"
}

step_has() {
    step_record | grep -qxF -- "$1"
}

# Waits until the step's record holds LINE.
await() {
    eventually step_has "$1" ||
        fail "$2: the reader never got: $1; what it got:"$'\n'"$(step_record)"
}

last_focus() {
    grep '^event focus-changed ' <<<"$events" | tail -n 1
}

# The step's last focus move was to the element, and it had the focus then.
expect_focus() {
    local what=$1 expected
    shift
    expected="event focus-changed $(element "$@" focused)"
    await "$expected" "$what"
    read_window
    [ "$(last_focus)" = "$expected" ] ||
        fail "$what: the focus moved on to: $(last_focus)"
    sed 's/^ *//' <<<"$tree" | grep -qxF -- "$(element "$@" focused)" ||
        fail "$what: the focused element is not in the window's tree:"$'\n'"$tree"
}

# The step raised no focus move.
expect_no_focus_move() {
    ! grep -q '^event focus-changed ' <<<"$events" ||
        fail "$1: the focus moved: $(grep '^event focus-changed ' <<<"$events")"
}

# A notification from the focused element, with the text to be spoken.
expect_notification() {
    local what=$1 text=$2
    shift 2
    await "notification $(element "$@" focused) text=$(quote "$text")" "$what"
}

# The window's tree holds the element (at any depth).
expect_in_tree() {
    local line
    line=$(element "$@")
    sed 's/^ *//' <<<"$tree" | grep -qxF -- "$line" ||
        fail "the window's tree lacks $line:"$'\n'"$tree"
}

# The roster label, whatever its type, by its name: what a reader reviewing
# the window finds there.
expect_roster_in_tree() {
    local line
    line="name=$(quote "$1") description=\"\""
    sed 's/^ *[a-z]* //' <<<"$tree" | grep -qxF -- "$line" ||
        fail "the window's tree lacks the roster $line:"$'\n'"$tree"
}

press() {
    xdotool key "$@"
}

type_text() {
    xdotool type --delay 30 "$1"
}

# --- The game --------------------------------------------------------------

start_game
xdotool windowfocus --sync "$window"

# A reader comes to the window: until one asks, Qt's bridge raises nothing.
begin_step
read_window
[ -n "$tree" ] || fail "start: the stand-in recorded no tree; is it loaded?"
grep -qx 'window name="Truth or Dare" description="".*' <<<"$tree" ||
    fail "start: the top element is not the window \"Truth or Dare\":"$'\n'"$tree"
expect_in_tree edit 'Name:' "$instruction" focused
pass "start: the field has the focus, named \"Name:\", described by the instruction"

# Return in the field adds the name: the reader is told the roster, and
# the focus stays in the field.
add_name() {
    local name=$1 roster=$2 what="name $1 added"
    begin_step
    type_text "$name"
    press Return
    expect_notification "$what" "$roster" edit 'Name:' "$roster"
    read_window
    expect_no_focus_move "$what"
    expect_in_tree edit 'Name:' "$roster" focused
    expect_roster_in_tree "$roster"
    pass "$what: the reader is told \"$roster\"; the focus stays in the field"
}

add_name Anouk 'Names: Anouk'
add_name Bram 'Names: Anouk, Bram'

# A name too long: the key past the limit is refused, and the reader told so.
long_name=Maximiliaan-Alexander
begin_step
type_text "$long_name"
expect_notification "long name" "$too_long" edit 'Name:' "$too_long"
pass "long name: the reader is told \"$too_long\""
press Return
long_roster="Names: Anouk, Bram, ${long_name:0:20}"
expect_notification "long name added" "$long_roster" edit 'Name:' "$long_roster"
pass "long name added: the reader is told \"$long_roster\""

# Shift+Tab from the field to "Remove last Name", which Return presses.
begin_step
press shift+Tab
expect_focus "Shift+Tab" button 'Remove last Name' "$long_roster"
pass "Shift+Tab: \"Remove last Name\" has the focus, described by the roster"
begin_step
press Return
expect_notification "Remove last Name" 'Names: Anouk, Bram' button 'Remove last Name' 'Names: Anouk, Bram'
read_window
expect_no_focus_move "Remove last Name"
expect_roster_in_tree 'Names: Anouk, Bram'
pass "Return on Remove last Name: the reader is told \"Names: Anouk, Bram\"; the focus stays"

# On to "Submit all Names", which Return presses: the level screen.
begin_step
press shift+Tab
expect_focus "Shift+Tab" button 'Submit all Names' ''
begin_step
press Return
expect_focus "Submit all Names" button Easy "$level"
expect_in_tree button Medium "$level"
expect_in_tree button Extreme "$level"
! grep -q '^ *edit ' <<<"$tree" || fail "Submit all Names: the field is still in the tree"
pass "Return on Submit all Names: Easy has the focus, described as \"$level\""

begin_step
press Tab
expect_focus "Tab" button Medium "$level"
pass "Tab: Medium has the focus, described as \"$level\""

# The choice screen: whose turn it is, and the question. The player is drawn
# at random; the label on screen tells which one.
shown_player() {
    player=$(sed -n 's/^  text name="\(Anouk\|Bram\)" description=""$/\1/p' <<<"$tree")
    [ -n "$player" ] || fail "$1: no player's name in the window's tree:"$'\n'"$tree"
}

choice_screen() {
    local what=$1
    eventually step_has_focus_on_dare || fail "$what: the focus never came to Dare:"$'\n'"$(step_record)"
    read_window
    shown_player "$what"
    expect_focus "$what" button Dare "$player's turn. Truth or Dare?"
    expect_in_tree button Truth "$player's turn. Truth or Dare?"
    pass "$what: Dare has the focus, described as \"$player's turn. Truth or Dare?\""
}

step_has_focus_on_dare() {
    step_record | grep -q '^event focus-changed button name="Dare" '
}

# The prompt screen: the player and the prompt as one description.
prompt_screen() {
    local what=$1 prompt
    eventually step_has_focus_on_continue || fail "$what: the focus never came to the continue button:"$'\n'"$(step_record)"
    read_window
    prompt=$(grep -v '^  text name="'"$player"'" description=""$' <<<"$tree" |
        sed -n 's/^  text name="\(.*\)" description=""$/\1/p')
    if [ -z "$prompt" ] || [ "$(wc -l <<<"$prompt")" -ne 1 ]; then
        fail "$what: no single prompt in the window's tree:"$'\n'"$tree"
    fi
    # The prompt is taken as the recorder wrote it (escaped); the description
    # must hold it the same way.
    grep -qxF -- "event focus-changed button name=\"$continue_caption\" description=\"$player: $prompt\" focused" <<<"$(last_focus)" ||
        fail "$what: the continue button is not described as \"$player: $prompt\": $(last_focus)"
    pass "$what: the continue button has the focus, described as \"$player: $prompt\""
}

step_has_focus_on_continue() {
    step_record | grep -qF "event focus-changed button name=\"$continue_caption\" "
}

begin_step
press Return
choice_screen "Return on Medium"

begin_step
press Tab
expect_focus "Tab" button Truth "$player's turn. Truth or Dare?"
pass "Tab: Truth has the focus, described as \"$player's turn. Truth or Dare?\""

begin_step
press Return
prompt_screen "Return on Truth"

begin_step
press Return
choice_screen "Return on continue"

begin_step
press Return
prompt_screen "Return on Dare"

close_window "game"
echo "the stand-in's record of the game, its events (trees and text events left out):"
grep -v -e '^tree ' -e '^event text-' "$record"
echo "all $passed checks passed"
