#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Remakes docs/screen-*.png, the README's screenshots, from a real-window
# game (the same run as the realwindow test), and the Windows one from the
# Wine test's game.
#
#   tests/realwindow/screenshots.sh [BUILD_DIR]    (default: build)
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target truth-or-dare xwindowtool
bash "$root/tests/realwindow/realwindow.sh" \
    "$build/truth-or-dare" "$build/tests/realwindow/xwindowtool" \
    "$root/data/nl.truthordare.TruthOrDare.desktop" "$root/docs"

# The prompt screen of the Windows build under Wine, once make windows has
# built it.
exe=$root/build-windows/truth-or-dare.exe
if [ -f "$exe" ]; then
    state=$(mktemp -d "${TMPDIR:-/tmp}/screenshots.XXXXXX")
    bash "$root/tests/windows/winegame.sh" "$exe" "$build/tests/realwindow/xwindowtool" \
        "$state/wine" "$root/docs/screen-windows-prompt.png"
    rm -rf "$state"
fi
