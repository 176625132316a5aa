#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Connects to every X server that process PID started, however far down,
# and leaves again, over and over, as xdotool and the other tools of the
# tests do a few times a second. The servers pick their own displays
# (-displayfd): each one's display is found by the listening socket it holds.
#
#   churn.py PID

import os
import re
import subprocess
import sys
import time

ancestor = sys.argv[1]
SOCKET = re.compile(r"@?/tmp/\.X11-unix/X(\d+)$")


def descends(pid):
    """Whether the process was started by the ancestor, however far down."""
    while pid not in ("0", "1"):
        if pid == ancestor:
            return True
        with open(f"/proc/{pid}/stat") as stat:
            # The parent follows the command's name, which may hold spaces.
            pid = stat.read().rsplit(")", 1)[1].split()[1]
    return False


def x_servers():
    """The display of each Xvfb the ancestor started."""
    displays = {}  # listening socket inode: display number
    with open("/proc/net/unix") as sockets:
        next(sockets)
        for line in sockets:
            fields = line.split()
            match = SOCKET.match(fields[-1]) if len(fields) >= 8 else None
            if match:
                displays[fields[6]] = match.group(1)
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm") as comm:
                if comm.read().strip() != "Xvfb":
                    continue
            if not descends(pid):
                continue
            for fd in os.listdir(f"/proc/{pid}/fd"):
                target = os.readlink(f"/proc/{pid}/fd/{fd}")
                inode = target[len("socket:["):-1] if target.startswith("socket:[") else None
                if inode in displays:
                    yield displays[inode]
                    break
        except OSError:  # a process gone meanwhile
            continue


while True:
    for display in set(x_servers()):
        subprocess.run(["xprop", "-display", f":{display}", "-root", "_NET_SUPPORTED"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.02)
