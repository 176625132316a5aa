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

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Truth or Dare"
CONTINUE = "klik hier om verder te gaan."
window_id = sys.argv[1]
passed = 0


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def ok(message):
    global passed
    passed += 1
    print(f"PASS: {message}")


def catch_up():
    """Takes in what the bus has told since: libatspi keeps the desktop's
    applications and their objects' states up to date from its signals, as
    a screen reader's main loop does."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def eventually(check, what):
    """Polls until check() gives a value; the program answers in its own time."""
    for _ in range(300):
        catch_up()
        try:
            value = check()
        except Exception:  # an object went away while it was read
            value = None
        if value:
            return value
        time.sleep(0.1)
    fail(what)


def key(*names):
    subprocess.run(["xdotool", "key", "--window", window_id, *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == TITLE:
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
    """Whether the control gives a screen reader the text: in its name, its
    description or the label it is related to."""
    return any(text in said for said in [control["name"], control["description"]]
               + control["related"])


def expect_focus(app, name, what):
    def check():
        control = focused(app)
        return control if control and control["name"] == name else None
    control = eventually(check, f"{what}: the focus never came to \"{name}\" "
                                f"(it is on {focused(app)})")
    if not control["on view"]:
        fail(f"{what}: \"{name}\" has the focus but is not on view")
    ok(f"{what}: the focus is on the {control['role']} \"{name}\", on view")
    return control


def expect_offered(app, control, texts, what):
    for text in texts:
        if not offers(control, text):
            fail(f"{what}: \"{control['name']}\" does not offer \"{text}\" "
                 f"(description \"{control['description']}\", related {control['related']})")
    ok(f"{what}: \"{control['name']}\" offers " + ", ".join(f"\"{t}\"" for t in texts))


app = eventually(application, f"no application \"{TITLE}\" on the accessibility bus, only "
                              + str([a.name for a in pyatspi.Registry.getDesktop(0) if a]))
ok(f"the application \"{app.name}\" is on the accessibility bus")
frames = [child.name for child in app if child is not None]
if TITLE not in frames:
    fail(f"no window \"{TITLE}\" among {frames}")
ok(f"its window is named \"{TITLE}\"")

# Typed straight after start, without a click into the field.
field = expect_focus(app, "Name:", "start")
type_text("Anna")
key("Return")
type_text("Bram")
key("Return")
# The roster is a notification, which a screen reader reads out when it shows.
eventually(lambda: "Names: Anna, Bram" in notifications_on_view(app),
           f"names: no roster \"Names: Anna, Bram\" on view ({notifications_on_view(app)})")
ok("names: the roster notification reads \"Names: Anna, Bram\"")

# Tab from the field wraps round to "Submit all Names".
key("Tab")
expect_focus(app, "Submit all Names", "Tab")
key("space")
expect_focus(app, "Easy", "Submit all Names")
key("Tab")
expect_focus(app, "Medium", "Tab")
key("Return")

for turn in range(4):
    choice = expect_focus(app, "Dare", f"turn {turn + 1}, choice")
    player = eventually(lambda: [t for t in labels_on_view(app) if t in ("Anna", "Bram")],
                        f"turn {turn + 1}: no player's name on view ({labels_on_view(app)})")[0]
    expect_offered(app, choice, [f"{player}'s turn. Truth or Dare?"], f"turn {turn + 1}, choice")
    if turn % 2:
        key("Tab")
        choice = expect_focus(app, "Truth", f"turn {turn + 1}, Tab")
        expect_offered(app, choice, [f"{player}'s turn. Truth or Dare?"], f"turn {turn + 1}, Truth")
    key("Return" if turn < 2 else "space")

    prompt_screen = expect_focus(app, CONTINUE, f"turn {turn + 1}, prompt")
    prompt = eventually(lambda: [t for t in labels_on_view(app) if t not in ("Anna", "Bram")],
                        f"turn {turn + 1}: no prompt on view ({labels_on_view(app)})")[0]
    # Player and prompt in one utterance, a colon between them.
    expect_offered(app, prompt_screen, [f"{player}: {prompt}"], f"turn {turn + 1}, prompt")
    key("space" if turn % 2 else "Return")

print(f"{passed} checks passed on the accessibility bus")
