#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Windows program for one target into BUILD_DIR: the .exe, and in
# BUILD_DIR/package its zip, its installer, their bill of materials (an SPDX
# document) and their SHA256SUMS. Qt for
# Windows comes from tools/build-qt-windows.sh; a different Qt starts the
# build folder afresh. A release builds nothing else (BUILD_TESTING off).
#   tools/build-windows.sh [OPTION...] i686|x86_64 BUILD_DIR
#     --tests[=XWINDOWTOOL]  the build's tests as well, and the programs only
#                            they use; with the xwindowtool of a Linux build
#                            (make test gives it), those that play the game
#                            under Wine among them. The released files are
#                            the same bytes either way.
#     --launcher=PROGRAM     runs each compile through PROGRAM: the compiler
#                            cache of the Makefile's builds (tools/ccache.sh)
set -eu

tests=OFF
xwindowtool=""
launcher=""
while [ $# -gt 0 ]; do
    case "$1" in
        --tests) tests=ON ;;
        --tests=*) tests=ON xwindowtool=${1#--tests=} ;;
        --launcher=*) launcher=${1#--launcher=} ;;
        -*) echo "usage: $0 [--tests[=XWINDOWTOOL]] [--launcher=PROGRAM] i686|x86_64 BUILD_DIR" >&2
            exit 2 ;;
        *) break ;;
    esac
    shift
done
arch=$1
build=$2
jobs=$(nproc)

# make builds both Qts first (tools/qt-windows.sh); this is for a call alone.
if ! qt=$(sh tools/build-qt-windows.sh --cached "$arch"); then
    qt=$(sh tools/phase.sh "Qt for Windows ($arch)" sh tools/build-qt-windows.sh "$arch")
fi
# Debian's qtbase source that Qt was built from, which build-qt-windows.sh
# keeps beside it: its qt_attribution.json files and copyright file describe
# the code Qt brings into the program.
qt_version=$(dpkg-query -W -f='${Version}' qtbase5-dev)
qt_source=$(dirname "$qt")/source-$qt_version/qtbase
if [ ! -f "$qt_source/debian/copyright" ]; then
    echo "build-windows: no Qt source in $qt_source" >&2
    exit 1
fi
if ! grep -qx "CMAKE_PREFIX_PATH:UNINITIALIZED=$qt" "$build/CMakeCache.txt" 2>/dev/null; then
    rm -rf "$build"
fi
# Each setting given every time, so that a release after a build with tests
# (or the other way round) in the same folder changes what it must.
# TRUTHORDARE_XWINDOWTOOL belongs to the tests, and exists only with them.
set -- -DBUILD_TESTING="$tests"
[ "$tests" = OFF ] || set -- "$@" -DTRUTHORDARE_XWINDOWTOOL="$xwindowtool"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DTRUTHORDARE_QT_SOURCE_DIR="$qt_source" -DTRUTHORDARE_QT_DEBIAN_VERSION="$qt_version" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" "$@"
cmake --build "$build" --parallel "$jobs"
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package"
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
