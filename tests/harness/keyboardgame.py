#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The game as a player without a mouse plays it: the text typed and the keys
# pressed at each step, the screen and the control with the focus after it,
# and what a screen reader is told there. The real-window, AT-SPI, Orca and
# Wine checks all play this one game, each checking what it can see.
#
#   keyboardgame.py pixels TURNS
#       The steps for the pixel checks (games.sh), a line each, fields
#       separated by tabs: WHAT, TEXT typed, KEYS, the SCREEN after where it
#       changes, the AREA (X Y W H, at 100 %) that must change otherwise, the
#       least change there ("text" or "cursor"), and "emptied" where the field
#       must look as before the first name; "-" for none.

import os
import re
import subprocess
import sys
import time
from dataclasses import astuple, dataclass

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import layout  # noqa: E402

TITLE = "Truth or Dare"
PLAYERS = ("Anna", "Bram")
INSTRUCTION = "Type a name and press Return. Tab to Submit all Names when everyone is in."
TOO_LONG = "At most 20 characters."
LEVEL = "Choose a level, one of three."
CONTINUE = "klik hier om verder te gaan."
FIELD = "Name:"
# What the choice buttons and the continue button are described by.
TURN = "{player}'s turn. Truth or Dare?"
PROMPT = "{player}: {prompt}"
# One character more than the field takes.
LONG_NAME = "Maximiliaan-Alexander"
LONG_NAME_KEPT = LONG_NAME[:20]

NAMES, DIFFICULTY, CHOICE, PROMPT_SCREEN = "name_entry", "difficulty", "choice", "prompt"

# Where each control is on view, at 100 % (tests/layout.txt), by the name a
# screen reader gives it: what changes when the focus comes or goes.
_LAYOUT = layout.load()
AREAS = {(w.caption or FIELD): astuple(_LAYOUT.on_view(w)) for w in _LAYOUT.widgets
         if w.class_name in ("QPushButton", "QLineEdit")}
ROSTER_AREA = astuple(_LAYOUT.on_view(_LAYOUT.widget("textAllNames")))


def roster(*names):
    return "Names: " + ", ".join(names)


@dataclass(frozen=True)
class Step:
    what: str
    text: str  # typed first
    keys: tuple  # then pressed, as xdotool names them
    screen: str  # on view after the step
    focus: str  # the name of the control with the focus after it
    description: str  # that control's description; {player}, {prompt} filled in
    roster: str = ""  # the roster the step changed to, of which a reader is told
    field: str = ""  # what the field holds after the step

    @property
    def kind(self):
        """"button" or "field": the kind of control with the focus."""
        return "field" if self.focus == FIELD else "button"


def turn_steps(turn):
    """A turn: on odd turns Tab first moves the focus from Dare to Truth;
    Return (turns 1 and 2) or Space (3 and 4) presses the choice; the
    continue key is Return on odd turns, Space on even ones. The key after
    the prompt must reach the continue button on view, never the hidden
    button that was pressed."""
    steps = []
    choice = "Dare"
    if turn % 2:
        choice = "Truth"
        steps.append(Step(f"turn {turn}: Tab to Truth", "", ("Tab",), "-", "Truth", TURN))
    key = "Return" if (turn - 1) % 4 < 2 else "space"
    steps.append(Step(f"turn {turn}: {key} on {choice}", "", (key,), PROMPT_SCREEN,
                      CONTINUE, PROMPT))
    key = "Return" if turn % 2 else "space"
    steps.append(Step(f"turn {turn}: {key} on continue", "", (key,), CHOICE, "Dare", TURN))
    return steps


def game(turns=4):
    """The whole game, from the name-entry screen of a game just started to
    the choice screen after the last turn."""
    anna, cas = roster("Anna", "Bram"), roster("Anna", "Bram", "Cas")
    long_roster = roster("Anna", "Bram", "Cas", LONG_NAME_KEPT)
    steps = [
        Step("start", "", (), NAMES, FIELD, INSTRUCTION),
        # Typed straight after start, without a click into the field.
        Step("Anna typed", "Anna", (), "-", FIELD, INSTRUCTION, field="Anna"),
        # Return in the field adds the name; the focus stays there.
        Step("Return", "", ("Return",), "-", FIELD, roster("Anna"), roster("Anna")),
        Step("Bram and Return", "Bram", ("Return",), "-", FIELD, anna, anna),
        Step("Cas and Return", "Cas", ("Return",), "-", FIELD, cas, cas),
        # The key past twenty characters is refused, and the reader told so.
        Step("long name typed", LONG_NAME, (), "-", FIELD, TOO_LONG, field=LONG_NAME_KEPT),
        Step("long name and Return", "", ("Return",), "-", FIELD, long_roster, long_roster),
        # Text left in the field while the names are put right.
        Step("Do typed", "Do", (), "-", FIELD, long_roster, field="Do"),
        Step("Shift+Tab to Remove last Name", "", ("shift+Tab",), "-", "Remove last Name",
             long_roster, field="Do"),
        Step("Return on Remove last Name", "", ("Return",), "-", "Remove last Name", cas, cas,
             field="Do"),
        Step("Space on Remove last Name", "", ("space",), "-", "Remove last Name", anna, anna,
             field="Do"),
        Step("Tab to the field", "", ("Tab",), "-", FIELD, anna, field="Do"),
        Step("BackSpace", "", ("BackSpace", "BackSpace"), "-", FIELD, anna),
        Step("Tab to Submit all Names", "", ("Tab",), "-", "Submit all Names", ""),
        # Return presses the button: the level screen, no blank player added.
        Step("Return on Submit all Names", "", ("Return",), DIFFICULTY, "Easy", LEVEL),
        Step("Tab to Medium", "", ("Tab",), "-", "Medium", LEVEL),
        Step("Return on Medium", "", ("Return",), CHOICE, "Dare", TURN),
    ]
    for turn in range(1, turns + 1):
        steps += turn_steps(turn)
    return steps


def pixel_plan(turns):
    """What the pixel checks look at, step by step after the start."""
    steps = game(turns)
    for before, step in zip(steps, steps[1:]):
        area, least, emptied = None, "-", "-"
        if step.screen != "-":
            pass  # told by what the screen fills and leaves empty (screens.sh)
        elif step.roster:
            area, least = ROSTER_AREA, "cursor"
            if step.kind == "field":
                emptied = "emptied"
        elif step.focus != before.focus:
            # Both controls, the one the focus leaves and the one it comes to.
            (x1, y1, w1, h1), (x2, y2, w2, h2) = AREAS[before.focus], AREAS[step.focus]
            left, top = min(x1, x2), min(y1, y2)
            area = (left, top, max(x1 + w1, x2 + w2) - left, max(y1 + h1, y2 + h2) - top)
            least = "cursor"
        else:
            # The field's text typed or taken away: a name's letters, or two.
            area = AREAS[FIELD]
            least = "text" if len(step.text) >= 4 else "cursor"
        print("\t".join([step.what, step.text or "-", " ".join(step.keys) or "-", step.screen,
                         " ".join(map(str, area)) if area else "-", least, emptied]))


# --- What the reader checks share ---------------------------------------------

class Checks:
    """PASS and FAIL lines, the passes counted; `on_fail` adds what was seen."""

    def __init__(self, on_fail=None):
        self.passed = 0
        self.on_fail = on_fail

    def fail(self, message):
        print(f"FAIL: {message}", file=sys.stderr)
        if self.on_fail:
            self.on_fail()
        sys.exit(1)

    def ok(self, message):
        self.passed += 1
        print(f"PASS: {message}")

    def eventually(self, check, what, tries=300, catch_up=None):
        """Polls until check() gives a value; the program answers in its own
        time. Nothing here measures time: the limit only ends a hung run."""
        for _ in range(tries):
            if catch_up:
                catch_up()
            try:
                value = check()
            except Exception:  # an object went away while it was read
                value = None
            if value:
                return value
            time.sleep(0.1)
        self.fail(what() if callable(what) else what)


def press(keys, window_id=None):
    """Keys to the window with the keyboard focus, or to WINDOW_ID."""
    if keys:
        target = ["--window", window_id] if window_id else []
        subprocess.run(["xdotool", "key", *target, *keys], check=True)


def type_text(text):
    if text:
        subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def play(step, window_id=None):
    type_text(step.text)
    press(step.keys, window_id)


def players_pattern():
    return "|".join(re.escape(player) for player in PLAYERS)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "pixels":
        pixel_plan(int(sys.argv[2]))
    else:
        sys.exit("usage: keyboardgame.py pixels TURNS")
