#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the Debian packages a task needs: the Build-Depends of
# debian/control, with the build profiles of the task, which say there what
# each package is for. apt-get build-dep installs them; dpkg-checkbuilddeps
# first finds whether any is missing, so a run with all installed costs a
# moment and needs no root.
#   tools/install-deps.sh run    to build and play the game
#   tools/install-deps.sh test   to build and run every test
#   tools/install-deps.sh package  to build the Debian package
#   tools/install-deps.sh bench    to build and run the benchmark
#   tools/install-deps.sh windows  to cross-build for Windows and test under Wine
#   tools/install-deps.sh qt-windows  only to build Qt for Windows
#   tools/install-deps.sh guest    only to build and start the Wine guest
# Several tasks at once install what they need in one go. Plain sh, dpkg and
# apt: this runs before anything else is installed.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
control=$root/debian/control

# The build profiles of a task (debian/control says what each means). Every
# task but test leaves the tests' packages out (nocheck); Qt for Windows and
# the guest leave the game's build out too, so that each starts as soon as
# its own packages are in.
profiles_of() {
    case "$1" in
        run | package) echo nocheck ;;
        test) echo "" ;;
        bench) echo nocheck,pkg.truth-or-dare.bench ;;
        windows) echo nocheck,pkg.truth-or-dare.windows,pkg.truth-or-dare.qt-windows ;;
        qt-windows) echo nocheck,pkg.truth-or-dare.nogame,pkg.truth-or-dare.qt-windows ;;
        guest) echo nocheck,pkg.truth-or-dare.nogame,pkg.truth-or-dare.guest ;;
        *) return 1 ;;
    esac
}

# Whether the packages of the tasks in $tasks are all installed, and
# build-essential, which Build-Depends take as given; without dpkg-dev (a
# machine that has built nothing yet) there is no telling.
all_installed() {
    [ "$(dpkg-query -W -f='${Status}' build-essential 2>/dev/null)" = "install ok installed" ] ||
        return 1
    command -v dpkg-checkbuilddeps >/dev/null || return 1
    for task in $tasks; do
        dpkg-checkbuilddeps -P"$(profiles_of "$task")" "$control" 2>/dev/null || return 1
    done
}

[ $# -gt 0 ] || set -- run
tasks=""
for task in "$@"; do
    if ! profiles_of "$task" >/dev/null; then
        echo "usage: $0 run|test|package|bench|windows|qt-windows|guest..." >&2
        exit 2
    fi
    case " $tasks " in *" $task "*) ;; *) tasks="$tasks $task" ;; esac
done

all_installed && exit 0

# One install at a time on this machine, whichever make (make -j, another
# clone) asks for it: two apt-gets at once stop at each other's lock. The lock
# file is opened for reading only, so any user can take it, whoever made it.
lock=/tmp/truth-or-dare-install-deps.lock
[ -e "$lock" ] || : > "$lock"
exec 9< "$lock"
flock 9
# What another install did meanwhile need not be done again.
all_installed && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# 32-bit Wine comes from the i386 architecture; it installs on any machine,
# though only a kernel that runs 32-bit programs can start it (the tests
# skip what it would run elsewhere).
case " $tasks " in
    *" windows "*) dpkg --print-foreign-architectures | grep -qx i386 ||
                       $sudo dpkg --add-architecture i386 ;;
esac
$sudo apt-get update
for task in $tasks; do
    echo "Installing the packages of $task (build profiles: $(profiles_of "$task"))"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y --no-install-recommends \
        -P "$(profiles_of "$task")" "$root"
done
