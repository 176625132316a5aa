#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the Debian/Ubuntu packages a task needs, and only when one is
# missing, so a second run costs a few dpkg queries.
#   tools/install-deps.sh run    to build and play the game
#   tools/install-deps.sh test   to build and run every test
#   tools/install-deps.sh package  to build the Debian package
#   tools/install-deps.sh bench    to build and run the benchmark
#   tools/install-deps.sh windows  to cross-build for Windows and test under Wine
#   tools/install-deps.sh qt-windows  only to build Qt for Windows
# Several tasks at once install what they need in one go.
set -eu

# The game on Linux is built with Qt 6 (qt6-base-dev brings its X11 platform
# plugin too). Qt 5 is what the Windows builds link: its suites run on Linux
# as well, the benchmark compares the two, and the Qt for Windows build takes
# its version from Debian's Qt 5 package. The build writes the window icon's
# pixels, the notices and the bills of materials with Python.
base="g++ make cmake qt6-base-dev libx11-dev fonts-dejavu-core python3"
# Qt for Windows takes longest of all that make test builds, so make test
# installs what it needs first and starts it, and the rest goes in beside it.
qt_windows="g++ make qtbase5-dev qtbase5-dev-tools qt5-qmake dpkg-dev
            g++-mingw-w64-i686-posix binutils-mingw-w64-i686
            g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64"
packages=""
[ $# -gt 0 ] || set -- run
for task in "$@"; do
    case "$task" in
        run) packages="$packages $base" ;;
        test) packages="$packages $base qtbase5-dev xvfb xauth xdotool x11-utils desktop-file-utils appstream dpkg-dev file lintian man-db reuse git
                        dbus-daemon dbus-bin at-spi2-core python3-pyatspi diffoscope-minimal
                        orca util-linux" ;;
        package) packages="$packages $base dpkg-dev file" ;;
        bench) packages="$packages $base qtbase5-dev xvfb valgrind" ;;
        qt-windows) packages="$packages $qt_windows" ;;
        # Wine for 32-bit programs (wine32) comes from the i386 architecture. It
        # installs on any machine, though only a kernel that runs 32-bit programs
        # can start it; the tests skip what it would run elsewhere.
        windows) packages="$packages $base $qt_windows git
                           nsis wine wine32:i386 wine64 fonts-wine xvfb xauth xdotool x11-utils
                           file icoutils unzip p7zip-full" ;;
        *) echo "usage: $0 run|test|package|bench|windows|qt-windows..." >&2; exit 2 ;;
    esac
done

missing=""
for package in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing="$missing $package"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
case "$missing" in
    *:i386*) dpkg --print-foreign-architectures | grep -qx i386 ||
                 $sudo dpkg --add-architecture i386 ;;
esac
$sudo apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
