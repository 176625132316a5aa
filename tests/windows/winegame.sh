#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Plays a whole game of the Windows .exe under Wine on a private Xvfb, with
# real X input, checking every step by what changed on screen, as the Linux
# real-window test does; then the window is closed as a window manager's
# close button closes it, and the program must end with status 0. Then a
# game played with the keyboard alone, and last the first game again with
# Windows set to 125 % and to 150 %. Every text a player reads is read on the
# screens of the mouse games (legible.py); they are kept in
# STATE_DIR/screens/100, 125 and 150, named by screen.
#
#   winegame.sh PROGRAM.exe XWINDOWTOOL STATE_DIR [SCREENSHOT]
#
# Wine maps a top-level window's client area to its X window, so the X
# window's place and size are the client area's. With SCREENSHOT, the first
# prompt screen at 100 % is saved there.
set -euo pipefail

program=$(realpath "$1")
tool=$(realpath "$2")
state=$3
screenshot=${4:-}

session_name=winegame
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/harness/session.sh
source "$here/../harness/session.sh"
# shellcheck source=tests/harness/screens.sh
source "$here/../harness/screens.sh"
# shellcheck source=tests/harness/games.sh
source "$here/../harness/games.sh"
# shellcheck source=tests/windows/wine.sh
source "$here/wine.sh"
use_wine_for "$program"

start_session
prepare_wine "$state"

start_game
# Wine hands the X server the sizes Windows asked for: 16 and 32 pixels.
check_window_icon 16 32
play_game
read_game 100 "$state/screens/100"

# A second game, with the keyboard alone.
start_game
play_game_by_keyboard 4

# Windows set to 125 % (the scale it picks for most 15-inch laptops) and to
# 150 %: the same layout, that much larger, its place too, as on Linux. At
# 125 % the labels at x = 50 begin half a pixel into a screen pixel.
for dpi in 120 144; do
    percent=$((dpi * 100 / 96))
    sign_in "$dpi"
    use_scale "$percent"
    start_game
    play_game
    read_game "$percent" "$state/screens/$percent"
done

if [ -n "$screenshot" ]; then
    cp "$state/screens/100/prompt-truth.png" "$screenshot"
    echo "screenshot written to $screenshot"
fi
echo "all $passed checks passed"
