#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the Debian/Ubuntu packages a task needs, as tools/packages.txt
# lists them, and only when one is missing, so a second run costs a few dpkg
# queries.
#   tools/install-deps.sh run    to build and play the game
#   tools/install-deps.sh test   to build and run every test
#   tools/install-deps.sh package  to build the Debian package
#   tools/install-deps.sh bench    to build and run the benchmark
#   tools/install-deps.sh windows  to cross-build for Windows and test under Wine
#   tools/install-deps.sh qt-windows  only to build Qt for Windows
#   tools/install-deps.sh guest    only to build and start the Wine guest
#   tools/install-deps.sh --list TASK  prints TASK's packages, one a line,
#                                  and installs nothing
# Several tasks at once install what they need in one go. Plain sh and dpkg
# only: this runs before anything else is installed.
set -eu

list=$(dirname "$0")/packages.txt

# The packages of TASK, one a line, those of the tasks it takes in first. A
# subshell, so that the tasks taken in have variables of their own.
packages_of() (
    task=$1
    in_task=no
    found=no
    while read -r word _; do
        case "$word" in
            '' | '#'*) ;;
            "[$task]") in_task=yes found=yes ;;
            '['*']') in_task=no ;;
            @*) [ "$in_task" = no ] || packages_of "${word#@}" || exit 1 ;;
            *) [ "$in_task" = no ] || echo "$word" ;;
        esac
    done < "$list"
    [ "$found" = yes ] || { echo "$0: no task '$task' in $list" >&2; exit 1; }
)

# Those of $packages that dpkg does not have installed, each once.
missing_packages() {
    checked=" "
    for package in $packages; do
        case "$checked" in *" $package "*) continue ;; esac
        checked="$checked$package "
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || printf ' %s' "$package"
    done
}

if [ "${1:-}" = --list ]; then
    [ $# -eq 2 ] || { echo "usage: $0 --list TASK" >&2; exit 2; }
    packages_of "$2"
    exit
fi

packages=""
[ $# -gt 0 ] || set -- run
for task in "$@"; do
    if ! task_packages=$(packages_of "$task"); then
        echo "usage: $0 run|test|package|bench|windows|qt-windows|guest..." >&2
        exit 2
    fi
    packages="$packages $task_packages"
done

missing=$(missing_packages)
[ -z "$missing" ] && exit 0

# One install at a time on this machine, whichever make (make -j, another
# clone) asks for it: two apt-gets at once stop at each other's lock. The lock
# file is opened for reading only, so any user can take it, whoever made it.
lock=/tmp/truth-or-dare-install-deps.lock
[ -e "$lock" ] || : > "$lock"
exec 9< "$lock"
flock 9
# What another install did meanwhile need not be done again.
missing=$(missing_packages)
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
