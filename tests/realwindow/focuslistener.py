#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What a screen reader does first when it starts: it asks the accessibility
# registry for every focus change on the desktop (which has the bus start
# the registry, if it is not running yet), then waits. Prints "listening"
# once registered, then a line per focus gained:
#   focus: APPLICATION | ROLE | NAME

import sys

import pyatspi


def on_focus(event):
    if not event.detail1:
        return
    try:
        source = event.source
        application = source.getApplication().name
        print(f"focus: {application} | {source.getRoleName()} | {source.name}", flush=True)
    except Exception:  # an object gone before it was read
        pass


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
print("listening", flush=True)
try:
    pyatspi.Registry.start()
except KeyboardInterrupt:
    sys.exit(0)
