#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs every test that starts an X server many times, under load, and
# counts the failures by what failed: a test that fails by chance once in a
# few dozen starts passes a single CTest run but not this. CTest runs them,
# each as it runs it in make test (with the arguments, environment, timeout
# and fixtures it has in that build), side by side as ctest -j runs them,
# and repeats each until it fails (ctest --repeat until-fail:N). The builds'
# CTest runs go side by side too, as in make test.
#
#   tests/stress-xserver.sh [OPTION...]
#     --build DIR          the Linux build (default: build)
#     --windows-build DIR  a Windows build whose Wine tests to run as well
#                          (repeatable; skipped where it has no .exe)
#     --runs N             runs of each test (default 3); a run of
#                          screenreader_first is the starts CTest gives it
#                          (ten in a plain build), an Orca run the sessions
#                          CTest gives it on its desktop
#     --parallel N         tests at once in each build's CTest run (default:
#                          the machine's processors, as make test runs them;
#                          1 runs them one after another)
#     --only LIST          comma-separated: screenreader, realwindow, orca,
#                          wine, bench (default: all); bench is the
#                          benchmark, briefly, on the harness's Xvfb, over
#                          and over beside the tests
#     --load KIND          what else keeps the cores busy meanwhile:
#                          compile (a compile loop per processor, the
#                          default), busy (a busy loop per processor) or none
#     --churn              a client that connects to each of the tests' X
#                          servers and leaves again, over and over, as
#                          xdotool and the other tools do a few times a second
#     --keep DIR           where the CTest output of each build goes, and
#                          that of failed benchmark runs (default: a new
#                          folder under /tmp)
#
# What failed is the harness's own verdict (tests/harness/README.md): its
# part (X server, session bus, accessibility bus launcher, registry, Orca,
# Wine, guest) where a run's output holds "HARNESS FAILURE (PART): ...", else the
# game where it holds "FAIL: ...", else "no verdict" (a run killed at its
# timeout says neither). A test stops at its first failure. Ends with status
# 1 if any run failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
windows_builds=()
runs=3
parallel=$(nproc)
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
        --runs) runs=$2; shift 2 ;;
        --parallel) parallel=$2; shift 2 ;;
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
        for _ in $(seq 1 "$(nproc)"); do
            start_helper bash -c "while :; do for f in '$root'/src/*.cpp; do
                c++ -std=c++17 $flags -c \"\$f\" -o /dev/null 2>/dev/null || true; done; done"
        done ;;
    busy)
        for _ in $(seq 1 "$(nproc)"); do start_helper bash -c 'while :; do :; done'; done ;;
    none) ;;
    *) echo "--load compile, busy or none" >&2; exit 2 ;;
esac

# Connects to and leaves every X server this run's tests start, many times
# a second.
if $churn; then
    start_helper python3 "$root/tests/harness/churn.py" "$$"
fi

verdict=$root/tests/harness/verdict.py
# Each runner below writes its lines of the closing table into a file of its
# own, read in the order they were started.
summaries=()

# ctest_runs DIR SUFFIX TEST...: the tests of one build as CTest runs them,
# side by side and each repeated until it fails; one line per test
# (tests/harness/verdict.py --ctest-runs), named with SUFFIX.
ctest_runs() {
    local dir=$1 suffix=$2 log junit
    shift 2
    local IFS='|'
    log=$keep/ctest$suffix.log
    junit=$keep/ctest$suffix.junit.xml
    ctest --test-dir "$dir" -R "^($*)\$" --parallel "$parallel" --repeat "until-fail:$runs" \
        --output-on-failure --test-output-size-failed 0 --output-junit "$junit" >"$log" 2>&1 || true
    python3 "$verdict" --ctest-runs "$junit" "$log" "$suffix" "$log" | grep . ||
        printf '%s\t0\t0\t0\tctest ran none (output in %s)\n' "$*$suffix" "$log"
}

# bench_runs: the benchmark as make bench runs it, on the harness's Xvfb, but
# briefly, over and over; its own limit only ends a hung run.
bench_runs() {
    local log run status tried=0 passed=0 failed=""
    for run in $(seq 1 "$runs"); do
        log=$keep/bench.$run.log
        status=0
        tried=$run
        timeout 900 bash "$root/tests/harness/with-xvfb.sh" "$build/bench/truthordare-bench" \
            --runs 2 --counts 1 --turns 1000 >"$log" 2>&1 || status=$?
        case "$status" in
            0) passed=$((passed + 1)); rm -f "$log"; continue ;;
            124) failed="timed out" ;;
            *) failed=$(python3 "$verdict" "$log") ;;
        esac
        failed="$failed (output in $log)"
        break
    done
    printf 'bench\t%s\t%s\t0\t%s\n' "$tried" "$passed" "$failed"
}

linux_tests=()
if wants screenreader; then linux_tests+=(screenreader_first screenreader_turned_on); fi
if wants realwindow; then linux_tests+=(realwindow); fi
if wants orca; then linux_tests+=(orca_root-window orca_session-bus); fi

echo "stress: $runs runs of each test, $parallel at once in each build," \
    "load $load$($churn && echo ', churning X clients'); CTest's output kept in $keep"
runners=()
# run_beside NAME COMMAND...: COMMAND in the background, its table lines
# into NAME's file.
run_beside() {
    local name=$1
    shift
    summaries+=("$keep/$name.summary")
    "$@" >"$keep/$name.summary" &
    runners+=("$!")
}
if [ "${#linux_tests[@]}" -gt 0 ]; then
    run_beside linux ctest_runs "$build" "" "${linux_tests[@]}"
fi
if wants wine; then
    for windows in "${windows_builds[@]}"; do
        [ -f "$windows/truth-or-dare.exe" ] || continue
        run_beside "$(basename "$windows")" ctest_runs "$windows" "($(basename "$windows"))" \
            wine_game wine_installer wine_plugins wine_screenreader wine_planted_dlls \
            wine_planted_installer
    done
fi
if wants bench && [ -x "$build/bench/truthordare-bench" ]; then
    run_beside bench bench_runs
fi
for runner in "${runners[@]}"; do
    wait "$runner"
done

echo
printf '%-34s %6s %6s %7s  %s\n' test runs passed skipped "failed (by what failed)"
total_failed=0
while IFS=$'\t' read -r test tried passed skipped failed; do
    printf '%-34s %6d %6d %7d  %s\n' "$test" "$tried" "$passed" "$skipped" "${failed:-none}"
    [ -z "$failed" ] || total_failed=$((total_failed + 1))
done < <(cat /dev/null "${summaries[@]}")
[ "$total_failed" -eq 0 ] || exit 1
