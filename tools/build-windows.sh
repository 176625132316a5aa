#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Windows program for one target into BUILD_DIR: the .exe, and in
# BUILD_DIR/package its zip, its installer, their bill of materials (an SPDX
# document) and their SHA256SUMS. Qt for
# Windows comes from tools/build-qt-windows.sh; a different Qt starts the
# build folder afresh. With the xwindowtool of a Linux build (make windows
# gives it), the build's tests include those that play the game under Wine.
#   tools/build-windows.sh i686|x86_64 BUILD_DIR [XWINDOWTOOL]
set -eu

arch=$1
build=$2
xwindowtool=${3:-}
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
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DTRUTHORDARE_QT_SOURCE_DIR="$qt_source" -DTRUTHORDARE_QT_DEBIAN_VERSION="$qt_version" \
    -DTRUTHORDARE_XWINDOWTOOL="$xwindowtool"
cmake --build "$build" --parallel "$jobs"
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package"
# CPack's own work folder is no download.
rm -rf "$build/package/_CPack_Packages"
python3 tools/spdx.py windows "$build"
(cd "$build/package" && sha256sum -- *.zip *.exe *.spdx.json > SHA256SUMS && cat SHA256SUMS)
