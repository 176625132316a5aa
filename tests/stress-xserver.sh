#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs every test that starts an X server many times, under load, and
# counts the failures by what failed: a test that fails by chance once in a
# few dozen starts passes a single CTest run but not this. Each run is the
# test as CTest runs it (ctest -R '^NAME$'), with the arguments, environment
# and timeout it has in that build.
#
#   tests/stress-xserver.sh [OPTION...]
#     --build DIR          the Linux build (default: build)
#     --windows-build DIR  a Windows build whose Wine tests to run as well
#                          (repeatable; skipped where it has no .exe)
#     --screenreader N     screen-reader runs, screenreader_first and
#                          screenreader_turned_on taking turns (default 4);
#                          a run of screenreader_first is the starts CTest
#                          gives it (ten in a plain build)
#     --runs N             runs of each other test (default 3); an Orca run
#                          is the sessions CTest gives it on its desktop
#     --only LIST          comma-separated: screenreader, realwindow, orca,
#                          wine, bench (default: all); bench is the
#                          benchmark, briefly, on the harness's Xvfb
#     --load KIND          what else keeps the cores busy meanwhile:
#                          compile (two compile loops, the default), busy
#                          (two busy loops) or none
#     --churn              a client that connects to each of the tests' X
#                          servers and leaves again, over and over, as
#                          xdotool and the other tools do a few times a second
#     --keep DIR           where the output of failed runs goes (default: a
#                          new folder under /tmp)
#
# What failed is the harness's own verdict (tests/harness/README.md): its
# part (X server, session bus, accessibility bus launcher, registry, Orca,
# Wine, guest) where a run's output holds "HARNESS FAILURE (PART): ...", else the
# game where it holds "FAIL: ...", else "no verdict" (a run killed at its
# timeout says neither). Ends with status 1 if any run failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
windows_builds=()
screenreader_runs=4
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
        --screenreader) screenreader_runs=$2; shift 2 ;;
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
# CTest writes its reports there from the build folder.
keep=$(realpath "$keep")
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

# Connects to and leaves every X server this run's tests start, many times
# a second.
if $churn; then
    start_helper python3 "$root/tests/harness/churn.py" "$$"
fi

declare -A tried passed skipped failures
tests=()
# record TEST OUTCOME LOG: OUTCOME is passed, skipped, or what failed.
record() {
    local test=$1 outcome=$2 log=$3
    [[ " ${tests[*]} " == *" $test "* ]] || tests+=("$test")
    tried[$test]=$((${tried[$test]:-0} + 1))
    case "$outcome" in
        passed) passed[$test]=$((${passed[$test]:-0} + 1)); rm -f "$log"* ;;
        # A Windows build without the test (the 32-bit one has no screen
        # reader test) skips it.
        skipped | "no such test") skipped[$test]=$((${skipped[$test]:-0} + 1)); rm -f "$log"* ;;
        *)
            failures[$test/$outcome]=$((${failures[$test/$outcome]:-0} + 1))
            echo "FAILED: $test, run ${tried[$test]}: $outcome (output in $log)" ;;
    esac
}

log_of() {
    echo "$keep/$1.$((${tried[$1]:-0} + 1)).log"
}

# ctest_run DIR NAME [LABEL]: the test as CTest runs it, with the arguments,
# environment and timeout it has there. The outcome is read from CTest's
# report of it, and what failed from the harness's own report lines in the
# test's output (tests/harness/verdict.py).
ctest_run() {
    local dir=$1 name=$2 label=${3:-$2} log junit
    log=$(log_of "$label")
    junit=$log.junit.xml
    ctest --test-dir "$dir" -R "^$name\$" --output-on-failure \
        --test-output-size-failed 0 --output-junit "$junit" >"$log" 2>&1 || true
    if [ -s "$junit" ]; then
        record "$label" "$(python3 "$verdict" --ctest "$junit" "$name")" "$log"
    else
        record "$label" "no report from ctest" "$log"
    fi
}

# bench_run: the benchmark as make bench runs it, on the harness's Xvfb, but
# briefly; its own limit only ends a hung run.
bench_run() {
    local log status=0
    log=$(log_of bench)
    timeout 900 bash "$root/tests/harness/with-xvfb.sh" "$build/bench/truthordare-bench" \
        --runs 2 --counts 1 --turns 1000 >"$log" 2>&1 || status=$?
    case "$status" in
        0) record bench passed "$log" ;;
        124) record bench "timed out" "$log" ;;
        *) record bench "$(python3 "$verdict" "$log")" "$log" ;;
    esac
}

verdict=$root/tests/harness/verdict.py
echo "stress: load $load$($churn && echo ', churning X clients'); failed runs kept in $keep"
if wants screenreader; then
    for start in $(seq 1 "$screenreader_runs"); do
        if [ $((start % 2)) -eq 1 ]; then
            ctest_run "$build" screenreader_first
        else
            ctest_run "$build" screenreader_turned_on
        fi
    done
fi
for _ in $(seq 1 "$runs"); do
    if wants realwindow; then
        ctest_run "$build" realwindow
    fi
    if wants orca; then
        for desktop in root-window session-bus; do
            ctest_run "$build" "orca_$desktop"
        done
    fi
    if wants wine; then
        for windows in "${windows_builds[@]}"; do
            [ -f "$windows/truth-or-dare.exe" ] || continue
            for test in wine_game wine_installer wine_plugins wine_screenreader; do
                ctest_run "$windows" "$test" "$test($(basename "$windows"))"
            done
        done
    fi
    if wants bench && [ -x "$build/bench/truthordare-bench" ]; then
        bench_run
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
