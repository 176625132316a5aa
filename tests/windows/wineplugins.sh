#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The .exe loads no code from outside itself: with Qt's plugin diagnostics
# on, the program, started under Wine, searches no folder for plugin DLLs
# and still starts and plays; and the Qt it was linked with has QLibrary
# switched off altogether, so nothing in it can load a DLL by name (as
# QT_LOAD_TESTABILITY would). A static Qt 5.15 declines plugin DLLs by itself
# ("ignoring ... since plugins are disabled in static builds"); the first
# check guards against a Qt that would search, a shared one say.
#
#   wineplugins.sh PROGRAM.exe XWINDOWTOOL STATE_DIR QTCORE_CONFIG_H
#
# QTCORE_CONFIG_H is qtcore-config.h of the Qt the program is linked with.
set -euo pipefail

program=$(realpath "$1")
tool=$(realpath "$2")
state=$3
config=$4

session_name=wineplugins
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/harness/session.sh
source "$here/../harness/session.sh"
# shellcheck source=tests/harness/screens.sh
source "$here/../harness/screens.sh"
# shellcheck source=tests/harness/games.sh
source "$here/../harness/games.sh"
# shellcheck source=tests/windows/wine.sh
source "$here/wine.sh"

use_wine_for "$program"

# Qt's diagnostics, set in the prefix's user environment: this Wine does not
# hand the program the shell's QT_ variables. They go to standard error, as
# this Wine does not show what Qt sends to the debugger (OutputDebugStringW).
# The platform plugin's own messages show that they come through at all.
start_session
prepare_wine "$state"
for setting in QT_DEBUG_PLUGINS=1 QT_FORCE_STDERR_LOGGING=1 'QT_LOGGING_RULES=qt.qpa.*=true'; do
    wine_run reg add 'HKCU\Environment' /v "${setting%%=*}" /d "${setting#*=}" /f \
        >"$work/reg.log" 2>&1 || fail "could not set ${setting%%=*}: $(cat "$work/reg.log")"
done
start_game
play_game

grep -q 'qt\.qpa' "$work/program.log" ||
    fail "no diagnostics of Qt's came through; the log holds: $(head -c 2000 "$work/program.log")"
pass "Qt's diagnostics come through ($(grep -c 'qt\.qpa' "$work/program.log") platform lines)"
if grep -E 'checking directory path|looking at "' "$work/program.log" >"$work/searched"; then
    echo "folders searched for plugins:" >&2
    grep -o 'checking directory path "[^"]*' "$work/searched" | sort -u |
        while IFS= read -r line; do echo "  ${line##*\"}"; done >&2
    fail "the program searches folders for plugin DLLs"
fi
pass "no folder is searched for plugin DLLs"

feature=$(grep -E '^#define QT_FEATURE_library ' "$config") ||
    fail "no QT_FEATURE_library in $config"
[ "$feature" = '#define QT_FEATURE_library -1' ] ||
    fail "the Qt this program is linked with loads plugin DLLs ($feature)"
pass "the Qt this program is linked with has plugin loading switched off"
echo "all $passed checks passed"
