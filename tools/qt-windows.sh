#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Qt for Windows for both targets (tools/build-qt-windows.sh), built side by
# side, so that the parts of one build that run on a single processor
# (configure, qmake) overlap with the other's compiling. make test starts
# them first of all, in the background and at the lowest priority: they take
# only what the Linux builds and suites leave of the processors, which is
# much while the suites run one test at a time.
#   tools/qt-windows.sh start DIR   starts the builds not yet cached, in the
#                                   background, with their logs in DIR
#   tools/qt-windows.sh wait DIR    waits for the builds started in DIR, or
#                                   builds the missing ones now; fails if one
#                                   of them failed
set -eu

command=${1:-}
dir=${2:-}
case "$command" in
    start|wait) [ -n "$dir" ] || { echo "usage: $0 start|wait DIR" >&2; exit 2; } ;;
    *) echo "usage: $0 start|wait DIR" >&2; exit 2 ;;
esac
targets="i686 x86_64"
# A Qt build is a make of its own: it must not take this make's job slots.
unset MAKEFLAGS MFLAGS MAKELEVEL

cached() { sh tools/build-qt-windows.sh --cached "$1" > /dev/null; }
# Whether PID is still the background build this script started, and not
# another program that got its number after a reboot.
running() {
    { tr '\0' ' ' < "/proc/$1/cmdline"; } 2>/dev/null | grep -q 'tools/qt-windows.sh start'
}

if [ "$command" = start ]; then
    mkdir -p "$dir"
    for arch in $targets; do
        rm -f "$dir/qt-windows-$arch".*
        if cached "$arch"; then
            sh tools/phase.sh --note "Qt for Windows ($arch)" cached
            continue
        fi
        echo "qt-windows: building Qt for Windows ($arch) in the background; log: $dir/qt-windows-$arch.log"
        (
            status=0
            nice -n 19 sh tools/phase.sh "Qt for Windows ($arch), in the background" \
                sh tools/build-qt-windows.sh "$arch" || status=$?
            echo "$status" > "$dir/qt-windows-$arch.status"
        ) < /dev/null > "$dir/qt-windows-$arch.log" 2>&1 &
        echo $! > "$dir/qt-windows-$arch.pid"
    done
    exit 0
fi

# wait: first the builds started in the background.
failed=""
for arch in $targets; do
    [ -f "$dir/qt-windows-$arch.pid" ] || continue
    pid=$(cat "$dir/qt-windows-$arch.pid")
    began=$(date +%s)
    while [ ! -f "$dir/qt-windows-$arch.status" ]; do
        if ! running "$pid"; then
            sleep 1
            [ -f "$dir/qt-windows-$arch.status" ] && break
            # An interrupted make leaves its files behind; what the build
            # finished is kept, and the rest is built below.
            echo "qt-windows: the background build of Qt for Windows ($arch) did not finish; building it now" >&2
            echo 0 > "$dir/qt-windows-$arch.status"
            break
        fi
        sleep 10
    done
    sh tools/phase.sh --seconds "waiting for Qt for Windows" $(($(date +%s) - began))
    if [ "$(cat "$dir/qt-windows-$arch.status")" != 0 ]; then
        echo "qt-windows: building Qt for Windows ($arch) failed; the end of $dir/qt-windows-$arch.log:" >&2
        tail -n 40 "$dir/qt-windows-$arch.log" >&2
        failed="$failed $arch"
    fi
    rm -f "$dir/qt-windows-$arch.pid" "$dir/qt-windows-$arch.status"
done
[ -z "$failed" ] || exit 1

# Then whatever is still missing, built now, side by side.
pids=""
for arch in $targets; do
    cached "$arch" && continue
    sh tools/phase.sh "Qt for Windows ($arch)" sh tools/build-qt-windows.sh "$arch" > /dev/null &
    pids="$pids $!"
done
for pid in $pids; do
    wait "$pid" || failed=yes
done
[ -z "$failed" ]
