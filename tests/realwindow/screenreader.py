#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Plays the game by keyboard and reads it through the accessibility bus, as
# a screen reader does: on every screen the object with the focus must be
# on view and offer what a sighted player reads there.
#
#   screenreader.py WINDOW_ID
#
# Keys go to the X window with xdotool; the game runs on $DISPLAY with its
# accessibility bridge on.

import os
import sys

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
import keyboardgame as game  # noqa: E402

window_id = sys.argv[1]
checks = game.Checks()
fail, ok = checks.fail, checks.ok


def catch_up():
    """Takes in what the bus has told since: libatspi keeps the desktop's
    applications and their objects' states up to date from its signals, as
    a screen reader's main loop does."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def eventually(check, what):
    return checks.eventually(check, what, catch_up=catch_up)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == game.TITLE:
            return app
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def states(node):
    return node.getState()


def on_view(node):
    return states(node).contains(pyatspi.STATE_SHOWING)


def focused(app):
    """The object with the keyboard focus, and what it offers."""
    for node in walk(app):
        if states(node).contains(pyatspi.STATE_FOCUSED):
            related = []
            for relation in node.getRelationSet():
                if relation.getRelationType() in (pyatspi.RELATION_LABELLED_BY,
                                                  pyatspi.RELATION_DESCRIBED_BY):
                    for i in range(relation.getNTargets()):
                        related.append(relation.getTarget(i).name)
            return {"node": node, "name": node.name, "role": node.getRoleName(),
                    "description": node.description, "related": related,
                    "on view": on_view(node)}
    return None


def labels_on_view(app):
    return [node.name for node in walk(app)
            if node.getRole() == pyatspi.ROLE_LABEL and on_view(node)]


def notifications_on_view(app):
    return [node.name for node in walk(app)
            if node.getRole() == pyatspi.ROLE_NOTIFICATION and on_view(node)]


def offers(control, text):
    """Whether the control gives a screen reader the text, whole: as its
    name, its description or the label it is related to. A text that only
    holds it (a roster longer by a name left over) is another text."""
    return text in [control["name"], control["description"]] + control["related"]


def expect_focus(app, name, what):
    def check():
        control = focused(app)
        return control if control and control["name"] == name else None
    control = eventually(check, lambda: f"{what}: the focus never came to \"{name}\" "
                                        f"(it is on {focused(app)})")
    if not control["on view"]:
        fail(f"{what}: \"{name}\" has the focus but is not on view")
    ok(f"{what}: the focus is on the {control['role']} \"{name}\", on view")
    return control


def expect_offered(app, text, what):
    """Until the control with the focus offers the text (text() gives it, as
    descriptions follow the game in their own time)."""
    def check():
        control, expected = focused(app), text()
        return (control, expected) if control and offers(control, expected) else None
    control, expected = eventually(check, lambda: f"{what}: the focused control does not offer "
                                                  f"\"{text()}\" ({focused(app)})")
    ok(f"{what}: \"{control['name']}\" offers \"{expected}\"")


def field_text(app):
    for node in walk(app):
        # The field, not the label beside it that names it.
        if node.name == game.FIELD and node.getRole() != pyatspi.ROLE_LABEL and on_view(node):
            return node.queryText().getText(0, -1)
    return None


def player_on_view(app):
    players = [t for t in labels_on_view(app) if t in game.PLAYERS]
    return players[0] if len(players) == 1 else None


def prompt_on_view(app):
    prompts = [t for t in labels_on_view(app) if t not in game.PLAYERS]
    return prompts[0] if len(prompts) == 1 else None


def filled(template, app):
    return template.format(player=player_on_view(app), prompt=prompt_on_view(app))


app = eventually(application, lambda: f"no application \"{game.TITLE}\" on the accessibility bus, "
                                      "only " + str([a.name for a in pyatspi.Registry.getDesktop(0) if a]))
ok(f"the application \"{app.name}\" is on the accessibility bus")
frames = [child.name for child in app if child is not None]
if game.TITLE not in frames:
    fail(f"no window \"{game.TITLE}\" among {frames}")
ok(f"its window is named \"{game.TITLE}\"")

# The keyboard game, each step read as a screen reader reads it.
for step in game.game(4):
    game.play(step, window_id)
    expect_focus(app, step.focus, step.what)
    if step.roster:
        # The roster is a notification, which a screen reader reads out when
        # it shows.
        eventually(lambda: step.roster in notifications_on_view(app),
                   lambda: f"{step.what}: no roster \"{step.roster}\" on view "
                           f"({notifications_on_view(app)})")
        ok(f"{step.what}: the roster notification reads \"{step.roster}\"")
    if step.kind == "field":
        eventually(lambda: field_text(app) == step.field,
                   lambda: f"{step.what}: the field holds \"{field_text(app)}\", "
                           f"not \"{step.field}\"")
        ok(f"{step.what}: the field holds \"{step.field}\"")
    if step.screen in (game.CHOICE, game.PROMPT_SCREEN):
        eventually(lambda: player_on_view(app), lambda: f"{step.what}: no single player's name "
                                                        f"on view ({labels_on_view(app)})")
    if step.screen == game.PROMPT_SCREEN:
        eventually(lambda: prompt_on_view(app), lambda: f"{step.what}: no single prompt on view "
                                                        f"({labels_on_view(app)})")
    if step.description:
        # On the choice and prompt screens: player and prompt in one
        # utterance, as on view.
        expect_offered(app, lambda: filled(step.description, app), step.what)

print(f"{checks.passed} checks passed on the accessibility bus")
