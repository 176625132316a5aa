#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Plays the keyboard game under Wine and reads, at each step, what a Windows
# screen reader was handed: the stand-in uiautomationcore.dll's record of UI
# Automation events, each with its sender's type, Name, FullDescription and
# keyboard focus, and of the element tree whenever a reader asks for it.
#
#   winescreenreader.py RECORD READER_COMMAND...
#
# READER_COMMAND runs uiareader.exe, which asks the window for its elements
# as a reader coming to it does. The answer is also a barrier: Wine hands the
# window that message after every key that reached the game before it, so
# what the keys raised is in the record above the tree. Keys go to the window
# with the keyboard focus.

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
import keyboardgame as game  # noqa: E402

record_path, reader = sys.argv[1], sys.argv[2:]
checks = game.Checks()
fail, ok = checks.fail, checks.ok
# A tree line: depth, then an element as the recorder writes a sender.
TREE_LINE = re.compile(r"tree (\d+) (.*)")
ELEMENT = re.compile(r'(\w+) name="((?:[^"\\]|\\.)*)" description="((?:[^"\\]|\\.)*)"( focused)?')


def record():
    with open(record_path, encoding="utf-8", errors="replace") as file:
        return [line.rstrip("\r\n") for line in file]


def quote(text):
    """A record line's form of a text: backslashes, quotes and line breaks
    escaped."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def element(kind, name, description, focused=False):
    """An element as the recorder writes a sender."""
    return (f"{kind} name={quote(name)} description={quote(description)}"
            + (" focused" if focused else ""))


class Step:
    """What a step raised: the record from where it began."""

    def __init__(self):
        self.since = len(record())
        self.events = []
        self.tree = []

    def lines(self):
        return record()[self.since:]

    def has(self, line):
        return line in self.lines()

    def wait_for(self, line, what):
        """Waits until the step's record holds LINE."""
        checks.eventually(lambda: self.has(line),
                          lambda: f"{what}: the reader never got: {line}; what it got:\n"
                                  + "\n".join(self.lines()))

    def read_window(self):
        """Asks the window for its elements; sets `events` (what the step
        raised, up to the tree) and `tree` (depth and element, a pair each)."""
        before = len(record())
        answer = subprocess.run([*reader, game.TITLE], capture_output=True, text=True)
        if answer.returncode != 0:
            fail(f"the reader got no answer from the window: {answer.stderr}")
        lines = checks.eventually(lambda: tree_after(before), "no element tree was recorded")
        begin = lines.index("tree begin", before)
        end = lines.index("tree end", begin)
        self.events = [line for line in lines[self.since:begin] if not line.startswith("tree ")]
        self.tree = [(int(match.group(1)), match.group(2)) for line in lines[begin + 1:end]
                     for match in [TREE_LINE.fullmatch(line)] if match]

    def tree_text(self):
        return "\n".join("  " * depth + text for depth, text in self.tree)

    def in_tree(self, line):
        return any(text == line for _, text in self.tree)

    def focus_moves(self):
        return [line for line in self.events if line.startswith("event focus-changed ")]


def tree_after(before):
    lines = record()
    return lines if "tree end" in lines[before:] else None


def expect_in_tree(step, line, what):
    if not step.in_tree(line):
        fail(f"{what}: the window's tree lacks {line}:\n{step.tree_text()}")


def expect_focus(step, line, what):
    """The step's last focus move was to the element, which had the focus
    then and is in the window's tree."""
    expected = f"event focus-changed {line}"
    step.wait_for(expected, what)
    step.read_window()
    moves = step.focus_moves()
    if not moves or moves[-1] != expected:
        fail(f"{what}: the focus moved on to: {moves[-1] if moves else 'nowhere'}")
    expect_in_tree(step, line, what)


def texts_shown(step):
    """The names of the plain texts at the top of the window's tree, escaped
    as recorded: the player's name, and the prompt when there is one."""
    return [match.group(2) for depth, text in step.tree if depth == 1
            for match in [ELEMENT.fullmatch(text)]
            if match and match.group(1) == "text" and match.group(3) == ""]


def player_in_tree(step, what):
    players = [name for name in texts_shown(step) if name in game.PLAYERS]
    if len(players) != 1:
        fail(f"{what}: no player's name in the window's tree:\n{step.tree_text()}")
    return players[0]


def prompt_in_tree(step, player, what):
    prompts = [name for name in texts_shown(step) if name != player]
    if len(prompts) != 1:
        fail(f"{what}: no single prompt in the window's tree:\n{step.tree_text()}")
    return prompts[0]


def focus_on(kind, name):
    return lambda line: line.startswith(f"event focus-changed {kind} name={quote(name)} ")


steps = game.game(2)
kinds = {"field": "edit", "button": "button"}

# A reader comes to the window: until one asks, Qt's bridge raises nothing.
start = steps[0]
step = Step()
step.read_window()
if not step.tree:
    fail("start: the stand-in recorded no tree; is it loaded?")
if not step.tree[0][1].startswith(f"window name={quote(game.TITLE)} description=\"\""):
    fail(f"start: the top element is not the window \"{game.TITLE}\":\n{step.tree_text()}")
expect_in_tree(step, element("edit", start.focus, start.description, True), "start")
ok(f"start: the field has the focus, named \"{start.focus}\", described by the instruction")

previous = start
player = None
for this in steps[1:]:
    kind = kinds[this.kind]
    step = Step()
    game.play(this)
    if this.focus != previous.focus:
        if "{" not in this.description:
            expect_focus(step, element(kind, this.focus, this.description, True), this.what)
            ok(f"{this.what}: \"{this.focus}\" has the focus, described as \"{this.description}\"")
        else:
            # The player is drawn at random, the prompt too: the texts on
            # view tell which, and the description must hold them, escaped
            # as the recorder writes them.
            moved = focus_on(kind, this.focus)
            checks.eventually(lambda: any(moved(line) for line in step.lines()),
                              lambda: f"{this.what}: the focus never came to {this.focus}:\n"
                                      + "\n".join(step.lines()))
            step.read_window()
            if this.screen != "-" or player is None:
                player = player_in_tree(step, this.what)
            prompt = (prompt_in_tree(step, player, this.what)
                      if this.screen == game.PROMPT_SCREEN else "")
            description = this.description.format(player=player, prompt="\0")
            line = (f"{kind} name={quote(this.focus)} description="
                    + quote(description).replace("\0", prompt) + " focused")
            expect_focus(step, line, this.what)
            ok(f"{this.what}: \"{this.focus}\" has the focus, described as "
               f"{quote(description).replace(chr(0), prompt)}")
        if this.screen == game.DIFFICULTY:
            for level in ("Medium", "Extreme"):
                expect_in_tree(step, element("button", level, game.LEVEL), this.what)
            if any(text.startswith("edit ") for _, text in step.tree):
                fail(f"{this.what}: the field is still in the tree:\n{step.tree_text()}")
            ok(f"{this.what}: Medium and Extreme beside it, no field left")
        if this.screen == game.CHOICE or this.focus == "Truth":
            other = "Truth" if this.focus == "Dare" else "Dare"
            expect_in_tree(step, element("button", other, this.description.format(player=player)),
                           this.what)
    elif this.description != previous.description:
        # What changes where the focus stays comes as a notification from the
        # focused element, with the text to be spoken.
        sender = element(kind, this.focus, this.description, True)
        step.wait_for(f"notification {sender} text={quote(this.description)}", this.what)
        if this.roster:
            step.read_window()
            if step.focus_moves():
                fail(f"{this.what}: the focus moved: {step.focus_moves()}")
            expect_in_tree(step, sender, this.what)
            # The roster label, whatever its type, by its name: what a reader
            # reviewing the window finds there.
            roster = f"name={quote(this.roster)} description=\"\""
            if not any(text.split(" ", 1)[-1] == roster for _, text in step.tree):
                fail(f"{this.what}: the window's tree lacks the roster {roster}:\n"
                     + step.tree_text())
            ok(f"{this.what}: the reader is told \"{this.roster}\"; the focus stays on "
               f"\"{this.focus}\"")
        else:
            ok(f"{this.what}: the reader is told \"{this.description}\"")
    previous = this

print("the stand-in's record of the game, its events (trees and text events left out):")
for line in record():
    if not line.startswith("tree ") and not line.startswith("event text-"):
        print(line)
print(f"{checks.passed} checks passed on what a reader was handed")
