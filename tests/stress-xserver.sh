#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Starts every test that starts an X server many times, under load, and
# counts the failures by what failed: a test that fails by chance once in a
# few dozen starts passes a single CTest run but not this.
#
#   tests/stress-xserver.sh [OPTION...]
#     --build DIR          the Linux build (default: build)
#     --windows-build DIR  a Windows build whose Wine tests to run as well
#                          (repeatable; skipped where it has no .exe)
#     --screenreader N     screen-reader starts, both orders taking turns
#                          (default 20)
#     --runs N             runs of each other test (default 3); an Orca run
#                          is one session on each kind of desktop
#     --only LIST          comma-separated: screenreader, realwindow, orca,
#                          wine, bench (default: all)
#     --load KIND          what else keeps the cores busy meanwhile:
#                          compile (two compile loops, the default), busy
#                          (two busy loops) or none
#     --churn              a client that connects to each of the tests' X
#                          servers and leaves again, over and over, as
#                          xdotool and the other tools do a few times a second
#     --keep DIR           where the output of failed runs goes (default: a
#                          new folder under /tmp)
#
# A failure is put down to the harness (X server, session bus, accessibility
# bus launcher, registry, Orca, Wine, guest) where the test said so ("HARNESS FAILURE (WHAT)")
# or its output carries that part's signature; anything else is the game's.
# Ends with status 1 if any run failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
windows_builds=()
screenreader_starts=20
runs=3
only=screenreader,realwindow,orca,wine,bench
load=compile
churn=false
keep=""
# The comment above, from its second paragraph on.
usage() {
    local line
    while IFS= read -r line; do
        case "$line" in
            set\ -e*) break ;;
            \#!* | *SPDX-*) ;;
            *) line=${line#\#}; echo "${line# }" ;;
        esac
    done <"${BASH_SOURCE[0]}" >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$(realpath "$2"); shift 2 ;;
        --windows-build) windows_builds+=("$(realpath "$2")"); shift 2 ;;
        --screenreader) screenreader_starts=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --only) only=$2; shift 2 ;;
        --load) load=$2; shift 2 ;;
        --churn) churn=true; shift ;;
        --keep) keep=$2; shift 2 ;;
        *) usage ;;
    esac
done
[ -n "$keep" ] || keep=$(mktemp -d "${TMPDIR:-/tmp}/stress-xserver.XXXXXX")
mkdir -p "$keep"
wants() { [[ ",$only," == *",$1,"* ]]; }

program=$build/truth-or-dare
tool=$build/tests/realwindow/xwindowtool
if [ ! -x "$program" ] || [ ! -x "$tool" ]; then
    echo "build $build first (truth-or-dare and xwindowtool)" >&2
    exit 2
fi

helpers=()
stop_helpers() {
    local pid
    for pid in "${helpers[@]}"; do
        kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap stop_helpers EXIT
trap 'exit 130' INT TERM

# Each helper in a process group of its own, so that it goes with what it
# started.
start_helper() {
    setsid "$@" </dev/null >/dev/null 2>&1 &
    helpers+=("$!")
}

case "$load" in
    compile)
        # The program's largest sources, compiled over and over as a build
        # next door compiles: processes started and ended all the time,
        # memory taken and given back.
        # With the flags the build compiles them with.
        flags=""
        while IFS= read -r line; do
            case "$line" in
                CXX_DEFINES\ =* | CXX_INCLUDES\ =* | CXX_FLAGS\ =*) flags+="${line#* = } " ;;
            esac
        done <"$build/src/CMakeFiles/truthordare_core.dir/flags.make"
        for _ in 1 2; do
            start_helper bash -c "while :; do for f in '$root'/src/*.cpp; do
                c++ -std=c++17 $flags -c \"\$f\" -o /dev/null 2>/dev/null || true; done; done"
        done ;;
    busy)
        for _ in 1 2; do start_helper bash -c 'while :; do :; done'; done ;;
    none) ;;
    *) echo "--load compile, busy or none" >&2; exit 2 ;;
esac

# Connects to and leaves every X server of these tests (told apart from
# others' by their working folder, which is this run's) many times a second.
if $churn; then
    start_helper python3 "$root/tests/harness/churn.py" "$keep/cwd"
fi
mkdir -p "$keep/cwd"
cd "$keep/cwd"

# What failed, from a failed run's output (its passed checks left out):
# what the test said, or else the signature of the part that failed.
classify() {
    local log=$1 what
    what=$(grep -m 1 -o 'HARNESS FAILURE ([^)]*)' "$log") || true
    if [ -n "$what" ]; then
        what=${what#HARNESS FAILURE (}
        echo "${what%)}"
        return
    fi
    grep -v '^PASS: ' "$log" >"$log.failed"
    # The harness's clean-up says so when it found everything up.
    if grep -q 'the program failed; X server and buses were up' "$log.failed"; then
        echo "game"
    elif grep -q 'could not connect to display\|no free X display\|Cannot open display\|No connection to Xvfb\|No Xvfb' "$log.failed"; then
        echo "X server"
    elif grep -q 'at-spi2-registryd\|registry never\|Cannot open default display' "$log.failed"; then
        echo "registry"
    elif grep -q 'at-spi-bus-launcher\|accessibility bus' "$log.failed"; then
        echo "accessibility bus launcher"
    elif grep -q 'dbus-daemon\|session bus' "$log.failed"; then
        echo "session bus"
    else
        echo "game"
    fi
    rm -f "$log.failed"
}

declare -A tried passed skipped failures
tests=()
count() {
    local test=$1 status=$2 log=$3
    [[ " ${tests[*]} " == *" $test "* ]] || tests+=("$test")
    tried[$test]=$((${tried[$test]:-0} + 1))
    if [ "$status" -eq 0 ]; then
        passed[$test]=$((${passed[$test]:-0} + 1))
        rm -f "$log"
    elif [ "$status" -eq 77 ]; then
        skipped[$test]=$((${skipped[$test]:-0} + 1))
        rm -f "$log"
    else
        local what
        what=$(classify "$log")
        failures[$test/$what]=$((${failures[$test/$what]:-0} + 1))
        echo "FAILED: $test, run ${tried[$test]}: $what (output in $log)"
    fi
}

run() {
    local test=$1 status=0
    shift
    local log="$keep/$test.$((${tried[$test]:-0} + 1)).log"
    if declare -F "$1" >/dev/null; then
        "$@" >"$log" 2>&1 || status=$?
    else
        timeout 900 "$@" >"$log" 2>&1 || status=$?
    fi
    count "$test" "$status" "$log"
}

here=$root/tests

ctest_run() {
    local output status=0
    output=$(ctest --test-dir "$1" -R "^$2\$" --output-on-failure 2>&1) || status=$?
    echo "$output"
    # A build without the test (the 32-bit one has no screen-reader test)
    # counts as skipped, not as passed.
    if [ "$status" -eq 0 ] && grep -q 'Not Run\|\*\*\*Skipped\|No tests were found' <<<"$output"; then
        return 77
    fi
    return "$status"
}
echo "stress: load $load$($churn && echo ', churning X clients'); failed runs kept in $keep"
if wants screenreader; then
    for start in $(seq 1 "$screenreader_starts"); do
        if [ $((start % 2)) -eq 1 ]; then
            run screenreader_first bash "$here/realwindow/screenreader.sh" "$program" "$tool" first 1
        else
            run screenreader_turned_on bash "$here/realwindow/screenreader.sh" "$program" "$tool" turned-on
        fi
    done
fi
for _ in $(seq 1 "$runs"); do
    if wants realwindow; then
        run realwindow bash "$here/realwindow/realwindow.sh" "$program" "$tool" \
            "$root/data/nl.truthordare.TruthOrDare.desktop"
    fi
    if wants orca; then
        for desktop in root-window session-bus; do
            run "orca_$desktop" bash "$here/realwindow/orca.sh" "$program" "$tool" "$desktop" 1
        done
    fi
    if wants wine; then
        for windows in "${windows_builds[@]}"; do
            exe=$windows/truth-or-dare.exe
            [ -f "$exe" ] || continue
            # Through CTest, which knows each test's arguments; it reports a
            # skipped test (no Wine for that build) as passed.
            for test in wine_game wine_installer wine_plugins wine_screenreader; do
                run "$test($(basename "$windows"))" ctest_run "$windows" "$test"
            done
        done
    fi
    if wants bench && [ -x "$build/bench/truthordare-bench" ]; then
        run bench "$build/bench/truthordare-bench" --runs 2 --turns 20
    fi
done

echo
printf '%-28s %6s %6s %7s  %s\n' test runs passed skipped "failed (by what failed)"
total_failed=0
for test in "${tests[@]}"; do
    what=""
    for key in "${!failures[@]}"; do
        [ "${key%%/*}" = "$test" ] || continue
        what+="${what:+, }${key#*/}: ${failures[$key]}"
        total_failed=$((total_failed + failures[$key]))
    done
    printf '%-28s %6d %6d %7d  %s\n' "$test" "${tried[$test]}" "${passed[$test]:-0}" \
        "${skipped[$test]:-0}" "${what:-none}"
done
[ "$total_failed" -eq 0 ] || exit 1
