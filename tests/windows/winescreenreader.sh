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
# reads what a reader got (winescreenreader.py): the focus moves with the
# names and descriptions they bring, and the notifications for what changes
# where the focus stays.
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
# shellcheck source=tests/harness/session.sh
source "$here/../harness/session.sh"
# shellcheck source=tests/harness/screens.sh
source "$here/../harness/screens.sh"
# shellcheck source=tests/windows/wine.sh
source "$here/wine.sh"
use_wine_for "$program"

start_session
prepare_wine "$state"
# Qt loads uiautomationcore.dll from the system folder only; there the
# stand-in takes the place of Wine's own, for this prefix alone.
cp "$recorder" "$(drive_c windows/system32/uiautomationcore.dll)"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n"
record=$(drive_c uia-record.txt)
export TRUTHORDARE_UIA_RECORD='C:\uia-record.txt'
: >"$record"

start_game
xdotool windowfocus --sync "$window"
# The keyboard game, each step read as a reader gets it; the reader runs
# under this test's Wine, without network.
/usr/bin/python3 "$here/winescreenreader.py" "$record" "${wine_command[@]}" "$WINELOADER" "$reader" ||
    fail "what a reader was handed"

close_window "game"
echo "all $passed checks passed"
