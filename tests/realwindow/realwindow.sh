#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Plays a whole game of the built program in a real X window on a private
# Xvfb server, with real X input, and checks every step by what changed on
# screen, and reads every text a player reads (at 100 %, 125 % and 150 %).
# Then measures the window at four screen scales.
#
#   realwindow.sh PROGRAM XWINDOWTOOL DESKTOP_ENTRY SCREENS [SCREENSHOT_DIR]
#
# The screens of the games read are kept in SCREENS/100, SCREENS/125 and
# SCREENS/150, named by screen. With SCREENSHOT_DIR, the README's screenshots are saved
# there as well.
set -euo pipefail

program=$(realpath "$1")
tool=$(realpath "$2")
desktop_entry=$(realpath "$3")
screens=$4
screenshots=${5:-}

session_name=realwindow
harness=$(dirname "${BASH_SOURCE[0]}")/../harness
# shellcheck source=tests/harness/session.sh
source "$harness/session.sh"
# shellcheck source=tests/harness/screens.sh
source "$harness/screens.sh"
# shellcheck source=tests/harness/games.sh
source "$harness/games.sh"

# Settings for the desktop's font and the screen's scale, when set.
desktop_font=()
scale=()
launch() {
    env QT_QPA_PLATFORM=xcb ${1:+QT_FONT_DPI=$1} "${desktop_font[@]}" "${scale[@]}" "$program" \
        </dev/null >"$work/program.log" 2>&1 &
    program_pid=$!
}

rm -rf "$screens"
start_session

# --- A whole game -----------------------------------------------------------

start_game
check_window_icon 16 32 48
# The desktop matches the window to its menu entry by StartupWMClass.
startup_wm_class=$(grep -m 1 '^StartupWMClass=' "$desktop_entry") ||
    fail "the desktop entry has no StartupWMClass"
startup_wm_class=${startup_wm_class#StartupWMClass=}
wm_class=$(xprop -id "$window" -notype WM_CLASS)
[[ "$wm_class" == "WM_CLASS = \"$startup_wm_class\", "* ]] ||
    fail "WM_CLASS is $wm_class, the desktop entry's StartupWMClass $startup_wm_class"
pass "WM_CLASS instance $startup_wm_class, as the desktop entry's StartupWMClass"

play_game
read_game 100 "$screens/100"

# --- A second game, by keyboard alone ---------------------------------------

start_game
play_game_by_keyboard 4

# --- Large text ---------------------------------------------------------------

# A desktop font of 16 pt, as KDE's settings give it: Qt's own KDE support
# reads it from kdeglobals.
mkdir -p "$work/config"
printf '[General]\nfont=DejaVu Sans,16,-1,5,50,0,0,0,0,0\n' >"$work/config/kdeglobals"
desktop_font=(XDG_CONFIG_HOME="$work/config" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5)
start_game
cp "$work/keys-start.png" "$work/default-font.png"
read -r -a captions <<<"$(area_around buttonSubmitNames buttonRemoveLastName)"
[ "$(changed_pixels default-font start "${captions[@]}")" -gt "$text_pixels" ] ||
    fail "16 pt desktop font: the captions look as at the default font"
pass "16 pt desktop font: the captions are drawn larger"
play_game_by_keyboard 2
desktop_font=()

if [ -n "$screenshots" ]; then
    mkdir -p "$screenshots"
    cp "$work/keys-prompt-1.png" "$screenshots/screen-large-text.png"
    cp "$screens/100/names.png" "$screenshots/screen-names.png"
    cp "$screens/100/level.png" "$screenshots/screen-difficulty.png"
    cp "$screens/100/choice.png" "$screenshots/screen-choice.png"
    cp "$screens/100/prompt-truth.png" "$screenshots/screen-prompt.png"
    echo "screenshots written to $screenshots"
fi

# --- At 125 % and 150 % -------------------------------------------------------

# The mouse game again on a screen scaled to 125 % and to 150 %, every step
# checked in that screen's pixels, and read. At 125 % the labels at x = 50
# begin half a pixel into a screen pixel, where a glyph may lose a column.
for percent in 125 150; do
    scale=(QT_SCALE_FACTOR="$(printf '%d.%02d' $((percent / 100)) $((percent % 100)))")
    use_scale "$percent"
    start_game
    play_game
    read_game "$percent" "$screens/$percent"
done
scale=()
use_scale 100

# --- Scaled screens ---------------------------------------------------------

# A fixed layout in device-independent pixels: the window grows with the
# screen's DPI, its place too.
for dpi in 96 120 144 192; do
    start_program "$dpi"
    expect_geometry "$(home_at "$dpi")" "QT_FONT_DPI=$dpi"
    eventually settled "dpi$dpi" || fail "QT_FONT_DPI=$dpi: the window never settled"
    close_window "QT_FONT_DPI=$dpi"
done

# At 200 % every pixel of the 100 % screen becomes two by two; compared at
# half the 100 % size, where font hinting no longer shows but any moved or
# missing widget does.
resembles() {
    local output mad
    # A failed comparison fails the check: no figure is no resemblance.
    output=$("$tool" diff-at 150 100 "$work/$1.png" "$work/$2.png") ||
        fail "xwindowtool diff-at $1 $2 failed"
    mad=${output#mad=}
    mad=${mad%% *}
    [[ "$mad" =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "xwindowtool diff-at $1 $2 gave no figure: $output"
    echo "$1 vs $2 at 150 x 100: $output"
    # At most 1.0.
    [[ "$mad" =~ ^(0(\.[0-9]+)?|1(\.0+)?)$ ]]
}

resembles dpi96 dpi192 || fail "QT_FONT_DPI=192: not the 100 % screen at twice the size"
pass "QT_FONT_DPI=192: the 100 % screen at twice the size"
# The comparison tells screens apart: another screen at 100 % is no match.
! resembles difficulty dpi192 || fail "the comparison does not tell screens apart"
pass "the comparison rejects the difficulty screen against the 200 % name-entry screen"

echo "all $passed checks passed"
