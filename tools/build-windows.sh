#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Windows release for one target with its presets
# (CMakePresets.json: windows for i686 into build-windows/, windows64 for
# x86_64 into build-windows64/): the .exe, and in the build's package/ its
# zip, its installer, their bill of materials (an SPDX document) and their
# SHA256SUMS. Qt for Windows comes from tools/build-qt-windows.sh; a
# different Qt starts the build folder afresh. The programs that only the
# tests use are no part of the release: make builds them apart, into the
# same folder (the build preset windows-tests), and the released files are
# the same bytes either way.
#   tools/build-windows.sh [--launcher=PROGRAM] i686|x86_64
#     --launcher=PROGRAM  runs each compile through PROGRAM, or through none
#                         where it is empty: the presets' compiler cache
#                         (tools/ccache.sh) by default
set -eu

launcher=${PWD}/tools/ccache.sh
case "${1:-}" in
    --launcher=*) launcher=${1#--launcher=}; shift ;;
esac
case "${1:-}" in
    i686) preset=windows ;;
    x86_64) preset=windows64 ;;
    *) echo "usage: $0 [--launcher=PROGRAM] i686|x86_64" >&2; exit 2 ;;
esac
arch=$1
build=build-$preset

# make builds both Qts first (tools/qt-windows.sh); this is for a call alone.
if ! qt=$(sh tools/build-qt-windows.sh --cached "$arch"); then
    qt=$(sh tools/phase.sh "Qt for Windows ($arch)" sh tools/build-qt-windows.sh "$arch")
fi
# The toolchain file finds the same Qt (cmake/mingw-w64.cmake).
if ! grep -qx "Qt5_DIR:PATH=$qt/lib/cmake/Qt5" "$build/CMakeCache.txt" 2>/dev/null; then
    rm -rf "$build"
fi
# Configured every time, so that the folder follows the preset and the
# launcher given.
cmake --preset "$preset" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"
cmake --build --preset "$preset" --parallel "$(nproc)"
rm -rf "$build/package"
cpack --preset "$preset"
# CPack's zip holds its files in the order the folder lists them, with the
# builder's time zone, umask, user and group: strip-nondeterminism, as
# debhelper runs it on Debian's own packages, sorts them and gives each the
# commit's time in UTC, Debian's usual mode and no user or group.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
strip-nondeterminism --type zip --timestamp "$epoch" "$build"/package/*.zip
# CPack's own work folder is no download.
rm -rf "$build/package/_CPack_Packages"
python3 tools/spdx.py windows "$build"
(cd "$build/package" && sha256sum -- *.zip *.exe *.spdx.json > SHA256SUMS && cat SHA256SUMS)
