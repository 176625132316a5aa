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
    "$root/data/nl.truthordare.TruthOrDare.desktop" "$build/tests/realwindow/screens" "$root/docs"

# The prompt screen of the Windows build under Wine, once make windows has
# built it: the 32-bit one (in a guest of its own where this machine runs no
# 32-bit programs, a few minutes more), or the 64-bit one where that cannot
# run either (the Wine test then ends with status 77).
for windows_build in build-windows build-windows64; do
    exe=$root/$windows_build/truth-or-dare.exe
    [ -f "$exe" ] || continue
    state=$(mktemp -d "${TMPDIR:-/tmp}/screenshots.XXXXXX")
    status=0
    bash "$root/tests/windows/winegame.sh" "$exe" "$build/tests/realwindow/xwindowtool" \
        "$state/wine" "$root/docs/screen-windows-prompt.png" || status=$?
    rm -rf "$state"
    [ "$status" -eq 77 ] || exit "$status"
done
if [ "${status:-0}" -eq 77 ]; then
    echo "note: no Wine here runs the Windows build; docs/screen-windows-prompt.png is as it was"
fi
