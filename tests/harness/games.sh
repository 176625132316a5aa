#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
# session.sh and screens.sh set work, window and the sizes used here.
# shellcheck disable=SC2154
#
# Sourced after session.sh and screens.sh: whole games played with real X
# input, each step checked by what changed on screen.

# From the first name typed to the window closed, with the mouse and the
# keyboard, at the scale use_scale set; the screens are kept in $work as
# two, difficulty, choice, truth and dare.png. The players are Anna and
# Bram, the level Easy.
play_game() {
    local choices
    # Into the field as a player would, then type. A window manager gives
    # the clicked window the keyboard; Xvfb has none, and not every program
    # takes the X input focus itself (Wine's windows wait for a manager). The
    # field has the keyboard focus from the start, and where the window is
    # already active (under Wine) it shows so before the click: what the
    # click must do is keep the focus there, and typing shows it did.
    click_on textInputName
    xdotool windowfocus --sync "$window"
    grab focused || fail "click: no screenshot"
    xdotool type --delay 30 Anna
    eventually differs_from "$text_pixels" focused typed "${area_textInputName[@]}" ||
        fail "typing: no name appeared in the field"
    pass "click and typing: the name shows in the field"

    xdotool key Return
    eventually differs_from "$cursor_pixels" typed one "${area_textAllNames[@]}" ||
        fail "Return: the roster did not change"
    [ "$(changed_pixels focused one "${inside_textInputName[@]}")" -le "$cursor_pixels" ] ||
        fail "Return: the field was not emptied"
    pass "Return: the name moved from the field to the roster"

    xdotool type --delay 30 Bram
    xdotool key Return
    eventually differs_from "$cursor_pixels" one two "${area_textAllNames[@]}" ||
        fail "second name: the roster did not change"
    shows_name_entry two || fail "second name: the name-entry screen is gone"
    pass "second name: the roster changed again"

    click_on buttonSubmitNames
    eventually shows_difficulty difficulty || fail "Submit all Names: no difficulty screen"
    expect_geometry "$home_geometry" "Submit all Names"
    pass "Submit all Names: difficulty screen"

    # Moved and stretched by hand; the next screen brings it home again.
    xdotool windowmove "$window" 400 300 windowsize "$window" 500 400
    expect_geometry "400 300 500 400" "moved by hand"
    click_on buttonEasy # on the moved window
    eventually shows_choice choice || fail "Easy: no choice screen"
    expect_geometry "$home_geometry" "Easy"
    pass "Easy: choice screen"

    click_on buttonTruth
    eventually shows_prompt truth || fail "Truth: no prompt screen"
    expect_geometry "$home_geometry" "Truth"
    [ "$(changed_pixels choice truth "${area_textName[@]}")" -eq 0 ] || fail "Truth: the player's name changed"
    pass "Truth: prompt screen for the same player"

    click_on buttonDone
    eventually shows_choice next || fail "continue: no choice screen"
    expect_geometry "$home_geometry" "continue"
    # Truth lies under the click on Done: it may still be fading out the
    # hover highlight it had until the pointer reached the corner (click).
    read -r -a choices <<<"$(area_around buttonDare buttonTruth)"
    eventually same_as choice next "${choices[@]}" ||
        fail "continue: other buttons than Dare and Truth"
    pass "continue: choice screen"

    click_on buttonDare
    eventually shows_prompt dare || fail "Dare: no prompt screen"
    expect_geometry "$home_geometry" "Dare"
    [ "$(changed_pixels truth dare "${area_textQuestion[@]}")" -ge "$text_pixels" ] ||
        fail "Dare: the truth's prompt is still shown"
    pass "Dare: prompt screen with another prompt"

    close_window "game"
}

# The keyboard game of keyboardgame.py, played as a player without a mouse
# plays it: the names typed straight after start, then Tab, Space and Return
# through every screen for several turns; the pointer is never used. Starts
# on the name-entry screen of a game just started (start_game) and ends with
# the window closed; the screens are kept in $work as keys-*.png, the prompt
# screens as keys-prompt-TURN.png.
#   play_game_by_keyboard TURNS
play_game_by_keyboard() {
    local turns=$1 what text keys screen area least emptied
    local step=0 prompts=0 shot previous=keys-start choice="" key_list x y w h least_pixels

    # The keyboard to the window, as a window manager gives it to a new one.
    xdotool windowfocus --sync "$window"
    grab keys-start || fail "keys: no screenshot"
    python3 "$(dirname "${BASH_SOURCE[0]}")/keyboardgame.py" pixels "$turns" >"$work/keys.plan" ||
        fail "keys: keyboardgame.py gave no steps"
    while IFS=$'\t' read -r -u 3 what text keys screen area least emptied; do
        step=$((step + 1))
        shot=keys-$step
        if [ "$screen" = prompt ]; then
            prompts=$((prompts + 1))
            shot=keys-prompt-$prompts
        fi
        [ "$text" = - ] || xdotool type --delay 30 "$text"
        read -r -a key_list <<<"$keys"
        [ "$keys" = - ] || xdotool key "${key_list[@]}"
        if [ "$screen" != - ]; then
            eventually "shows_$screen" "$shot" || fail "keys: $what: no $screen screen"
            expect_geometry "$home_geometry" "keys: $what"
            if [ "$screen" = prompt ]; then
                [ "$(changed_pixels "$choice" "$shot" "${area_textName[@]}")" -eq 0 ] ||
                    fail "keys: $what: the player's name changed"
            elif [ "$screen" = choice ]; then
                choice=$shot
            fi
            pass "keys: $what: $screen screen"
        else
            read -r x y w h <<<"$area"
            least_pixels=$cursor_pixels
            [ "$least" != text ] || least_pixels=$text_pixels
            eventually differs_from "$least_pixels" "$previous" "$shot" "$x" "$y" "$w" "$h" ||
                fail "keys: $what: nothing changed at $area"
            # Emptied but for the blinking cursor, which may be on in one
            # shot and off in the other: a 16 pt one changes about 25 pixels.
            if [ "$emptied" = emptied ]; then
                [ "$(changed_pixels keys-start "$shot" "${inside_textInputName[@]}")" -le $((2 * cursor_pixels)) ] ||
                    fail "keys: $what: the field was not emptied"
            fi
            pass "keys: $what: the window changed at $area$([ "$emptied" = - ] || echo ", the field emptied")"
        fi
        previous=$shot
    done 3<"$work/keys.plan"
    [ "$step" -gt 0 ] || fail "keys: keyboardgame.py gave no steps"

    close_window "keyboard game"
}

# The screens of the game that start_game and play_game played, kept in
# FOLDER by what they show, and read there as a player reads them
# (legible.py): every caption, the roster, the drawn player and the prompt,
# against the pool it was drawn from. Tesseract that cannot read at all is
# the harness's failure.
#   read_game PERCENT FOLDER
read_game() {
    local percent=$1 folder=$2 view status=0
    mkdir -p "$folder"
    for view in start:start names:two level:difficulty choice:choice prompt-truth:truth \
                prompt-dare:dare; do
        cp "$work/${view#*:}.png" "$folder/${view%%:*}.png"
    done
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/legible.py" "$folder" "$percent" easy Anna Bram \
        >"$work/legible-$percent.log" 2>&1 || status=$?
    cat "$work/legible-$percent.log"
    case $status in
        0) pass "$percent %: every text a player reads is legible (screens in $folder)" ;;
        1) fail "$percent %: illegible text on screen (see ILLEGIBLE above; screens in $folder)" ;;
        *) harness_fail tesseract "legible.py could not read the screens: $(tail -n 3 "$work/legible-$percent.log")" ;;
    esac
}
