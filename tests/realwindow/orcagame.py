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

import re
import subprocess
import sys
import time

window_id, log_path = sys.argv[1], sys.argv[2]
# The text Orca hands to speech; then, on the same line, maybe a voice and
# the voice's settings.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?(?:\{.*\})?$")
PLAYERS = ("Anna", "Bram")
CONTINUE = "klik hier om verder te gaan."
INSTRUCTION = "Type a name and press Return. Tab to Submit all Names when everyone is in."
LEVEL = "Choose a level, one of three."
heard = []  # every utterance so far, key echo included
read_up_to = 0  # utterances before this one belong to earlier steps
passed = 0


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    print("Orca spoke, from the start:", file=sys.stderr)
    for line in heard:
        print(f"  {line!r}", file=sys.stderr)
    sys.exit(1)


def ok(message):
    global passed
    passed += 1
    print(f"PASS: {message}")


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


def key(*names):
    subprocess.run(["xdotool", "key", "--window", window_id, *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def literal(text):
    return re.escape(text)


# Orca was there first: it tells the game's window and the field, with what
# to do.
said(literal("Truth or Dare frame."), literal("Name: text."), literal(INSTRUCTION), what="start")

# Each name is confirmed by the roster, in the field, the focus staying.
type_text("Anna")
key("Return")
step = said(literal("notification Names: Anna."), what="Anna and Return")
said_nothing_of(step, r"push button|Name: text", "Anna and Return: the focus moved")
type_text("Bram")
key("Return")
said(literal("notification Names: Anna, Bram."), what="Bram and Return")

# A third name, taken out again with "Remove last Name", whose description
# is the roster it removes from; the field's text stays there.
type_text("Cas")
key("Return")
said(literal("notification Names: Anna, Bram, Cas."), what="Cas and Return")
type_text("Do")
key("Tab")
said(literal("Submit all Names push button."), what="Tab")
key("Tab")
said(literal("Remove last Name push button."), literal("Names: Anna, Bram, Cas."),
     what="Tab to Remove last Name")
key("Return")
step = said(literal("notification Names: Anna, Bram."), what="Return on Remove last Name")
said_nothing_of(step, r"push button", "Return on Remove last Name: the focus moved")
# Back in the field: what was typed is still there, and the roster with it.
key("Tab")
step = said(literal("Name: text."), literal("Names: Anna, Bram."), what="Tab to the field")
if "Do" not in step:
    fail("Tab to the field: Orca did not read the text typed before, \"Do\"")
key("BackSpace", "BackSpace")
# Return on "Submit all Names" presses it: the level screen, no blank player.
key("Tab")
said(literal("Submit all Names push button."), what="Tab to Submit all Names")
key("Return")
step = said(literal("Easy push button."), literal(LEVEL), what="Return on Submit all Names")
said_nothing_of(step, r"^notification", "Return on Submit all Names: a name was added")

key("Tab")
said(literal("Medium push button."), literal(LEVEL), what="Tab to Medium")
key("Return")

# Whose turn it is, Truth and Dare, the prompt with the player, continue.
turn = r"(%s)'s turn\. Truth or Dare\?" % "|".join(PLAYERS)
step = said(literal("Dare push button."), turn, what="Return on Medium: choice screen")
player = re.fullmatch(turn, step[-1]).group(1)
key("Tab")
said(literal("Truth push button."), literal(f"{player}'s turn. Truth or Dare?"), what="Tab to Truth")
key("Return")
step = said(literal(f"{CONTINUE} push button."), literal(f"{player}: ") + r"\S.*",
            what="Return on Truth: prompt screen")
truth = step[-1]
key("Return")
step = said(literal("Dare push button."), turn, what="Return on continue: choice screen")
player = re.fullmatch(turn, step[-1]).group(1)
key("Return")
step = said(literal(f"{CONTINUE} push button."), literal(f"{player}: ") + r"\S.*",
            what="Return on Dare: prompt screen")
if step[-1] == truth:
    fail("Dare: the same prompt as the truth's")
key("space")
said(literal("Dare push button."), turn, what="Space on continue: choice screen")

print(f"{passed} checks passed on what Orca spoke")
