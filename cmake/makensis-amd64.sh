#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# makensis for the 64-bit installer (packaging.cmake). makensis settles
# what $PROGRAMFILES64 and its kin mean for the target in effect when the
# script first uses one, and CPack's script sets InstallDir before the
# defines, where a Target line would go: a 64-bit installer would then take
# "the other registry view", for a 64-bit program the 32-bit one, and
# install into Program Files (x86) wherever Windows runs 32-bit programs.
# Given on the command line, the target holds from the first line. CPack
# cuts its extra makensis arguments at every space, hence a script.
exec makensis "-XTarget amd64-unicode" "$@"
