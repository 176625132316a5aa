#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the tests that run themselves several times over, each run in
# sessions of its own (the screen reader first, Orca): runs them, prints
# what each printed, and ends with one verdict. A run that failed is the
# harness's where its own report says so ("HARNESS FAILURE (PART): ..."),
# and the game's otherwise; one failure of the game makes the verdict the
# game's.
#
#   repeat_runs WHAT RUN COUNT PASSED COMMAND...
#       WHAT names the test in the summary, RUN what one run is called
#       ("start", "session"); PASSED says what runs that passed did, for the
#       summary when all did.

repeat_runs() {
    local what=$1 run=$2 count=$3 passed_text=$4
    shift 4
    local log number status part passed=0 game=0 harness=0 parts=""
    log=$(mktemp "${TMPDIR:-/tmp}/repeat-run.XXXXXX")
    for number in $(seq 1 "$count"); do
        echo "--- $run $number of $count"
        status=0
        "$@" >"$log" 2>&1 || status=$?
        cat "$log"
        if [ "$status" -eq 0 ]; then
            passed=$((passed + 1))
        elif part=$(grep -m 1 -o '^HARNESS FAILURE ([^)]*)' "$log"); then
            harness=$((harness + 1))
            part=${part#HARNESS FAILURE (}
            part=${part%)}
            case ", $parts, " in
                *", $part, "*) ;;
                *) parts=${parts:+$parts, }$part ;;
            esac
        else
            game=$((game + 1))
        fi
    done
    rm -f "$log"
    if [ "$passed" -eq "$count" ]; then
        echo "$what: $count of $count ${run}s $passed_text"
        echo "all checks passed"
        exit 0
    fi
    echo "$what: $passed of $count ${run}s passed; $game failed in the game," \
        "$harness in the harness${parts:+ ($parts)}"
    if [ "$game" -gt 0 ]; then
        echo "FAIL: the game failed in $game of $count ${run}s, with the X server and buses up" \
            "(see those ${run}s above)" >&2
    else
        echo "HARNESS FAILURE ($parts): $harness of $count ${run}s failed in the harness," \
            "none in the game" >&2
    fi
    exit 1
}
