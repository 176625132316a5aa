#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Starts Orca as /usr/bin/orca does, with the same arguments, but with its
# debug log written line by line: Orca writes it through an ordinary buffered
# file, so what it spoke last could otherwise stay unwritten for as long as
# it speaks nothing more.

import functools
import runpy
import sys

ORCA = "/usr/bin/orca"

sys.argv[0] = ORCA
# Only the opens of Orca's starter itself, among them the debug log's.
runpy.run_path(ORCA, init_globals={"open": functools.partial(open, buffering=1)},
               run_name="__main__")
