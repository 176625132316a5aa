#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# No DLL from the game's own folder: with DLLs planted beside a copy of the
# .exe in a Downloads folder (planted.sh), the game starts there and plays a
# whole game, and no planted DLL runs beyond those that Wine's own DLLs load
# into the control program.
#
#   wineplanted.sh PROGRAM.exe INSTALLER.exe XWINDOWTOOL STATE_DIR
set -euo pipefail

session_name=wineplanted
# shellcheck source=tests/windows/planted.sh
source "$(dirname "${BASH_SOURCE[0]}")/planted.sh"

# The game, started from Downloads and played.
plant truth-or-dare "$program_file"
program="$downloads_path\\truth-or-dare\\$(basename "$program_file")"
clear_records
start_game
play_game
expect_no_more_than_control "game"
pass "game: played from Downloads, no planted DLL ran beyond the control's"

echo "all $passed checks passed"
