#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Plays the game by keyboard alone while Orca runs, and checks after every
# key what Orca spoke, as its debug log has it.
#
#   orcagame.py WINDOW_ID ORCA_DEBUG_LOG
#
# Each step waits until Orca has spoken what it must (Orca takes its time on
# a busy machine); the key echo Orca speaks in between is left aside. What a
# step must not say is looked for in what Orca spoke since the step before.

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
import keyboardgame as game  # noqa: E402

window_id, log_path = sys.argv[1], sys.argv[2]
# The text Orca hands to speech; then, on the same line, maybe a voice and
# the voice's settings.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?(?:\{.*\})?$")
heard = []  # every utterance so far, key echo included
read_up_to = 0  # utterances before this one belong to earlier steps


def show_heard():
    print("Orca spoke, from the start:", file=sys.stderr)
    for line in heard:
        print(f"  {line!r}", file=sys.stderr)


checks = game.Checks(on_fail=show_heard)
fail, ok = checks.fail, checks.ok


def spoken():
    with open(log_path, encoding="utf-8", errors="replace") as log:
        lines = [m.group(1) for line in log for m in [SPOKEN.search(line.rstrip("\n"))] if m]
    heard[:] = lines
    return lines


def is_echo(line):
    """Orca's echo of a key: the key's name and a blank."""
    return line.endswith(" ") and len(line.split()) <= 2


def said(*expected, what):
    """Waits until Orca has spoken the expected utterances, in this order,
    after what earlier steps heard; returns the words (echo left out) that
    this step heard."""
    global read_up_to
    for _ in range(600):
        words = [line for line in spoken()[read_up_to:] if not is_echo(line)]
        position = 0
        for line in words:
            if position < len(expected) and re.fullmatch(expected[position], line):
                position += 1
        if position == len(expected):
            # Everything this step heard; the next step starts after the last.
            last = expected[-1]
            index = max(i for i, line in enumerate(heard) if i >= read_up_to
                        and re.fullmatch(last, line))
            step = [line for line in heard[read_up_to:index + 1] if not is_echo(line)]
            read_up_to = index + 1
            ok(f"{what}: Orca said " + " / ".join(f"\"{line}\"" for line in step))
            return step
        time.sleep(0.1)
    fail(f"{what}: Orca did not say " + " / ".join(expected) + "; since the step before it said "
         + str([line for line in heard[read_up_to:] if not is_echo(line)]))


def said_nothing_of(step, pattern, what):
    for line in step:
        if re.search(pattern, line):
            fail(f"{what}: Orca said \"{line}\"")


def literal(text):
    return re.escape(text)


def sentence(text):
    """A text as Orca speaks it: with a full stop where it has none (a
    prompt at the end brings its own)."""
    return text if text[-1] in ".?!}" else text + "."


def announced(step, player):
    """What Orca says when the focus comes to the step's control: its name
    and role, then its description (the player's name and the prompt in it
    as patterns)."""
    role = "text" if step.kind == "field" else "push button"
    words = [literal(f"{step.focus} {role}.")]
    if step.description:
        parts = re.split(r"(\{player\}|\{prompt\})", sentence(step.description))
        words.append("".join({"{player}": f"({player or game.players_pattern()})",
                              "{prompt}": r"(\S.*)"}.get(part, literal(part)) for part in parts))
    return words


# Orca was there first: it tells the game's window and the field, with what
# to do.
steps = game.game(2)
said(literal(f"{game.TITLE} frame."), *announced(steps[0], None), what="start")

focus, player, pressed = steps[0].focus, None, None
prompts = {}  # the prompts heard, by the button that was pressed for them
for step in steps[1:]:
    game.play(step, window_id)
    if step.focus != focus:
        # The prompt and Truth are for the player whose turn it is; a new
        # choice screen is for whoever comes next.
        expected = announced(step, None if step.screen == game.CHOICE else player)
        heard_now = said(*expected, what=step.what)
        if step.kind == "field" and step.field and step.field not in heard_now:
            fail(f"{step.what}: Orca did not read the text typed before, \"{step.field}\"")
        if "{player}" in step.description:
            player = re.fullmatch(expected[-1], heard_now[-1]).group(1)
        if step.screen == game.PROMPT_SCREEN:
            prompt = re.fullmatch(expected[-1], heard_now[-1]).group(2)
            others = {p for button, seen in prompts.items() if button != focus for p in seen}
            if prompt in others:
                fail(f"{step.what}: the same prompt as one for the other button: \"{prompt}\"")
            prompts.setdefault(focus, set()).add(prompt)
    elif step.roster:
        # Confirmed by the roster, the focus staying where it is.
        heard_now = said(literal(f"notification {sentence(step.roster)}"), what=step.what)
        said_nothing_of(heard_now, r"push button|Name: text", f"{step.what}: the focus moved")
    else:
        heard_now = []
    if step.screen != "-":
        said_nothing_of(heard_now, r"^notification", f"{step.what}: a name was added")
    focus = step.focus

print(f"{checks.passed} checks passed on what Orca spoke")
