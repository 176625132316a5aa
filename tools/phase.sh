#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Times the phases of a long make run, so that its end shows where the time
# went: the wall-clock time, and the processor time (user and system) of all
# that the phase ran, which shows where the processors went. The phases are
# written to $TRUTHORDARE_PHASE_LOG; where it is unset, the command simply runs.
#   tools/phase.sh NAME COMMAND [ARG...]   runs COMMAND, adding its times to NAME
#   tools/phase.sh --seconds NAME N        adds N seconds spent waiting, timed
#                                          elsewhere, to NAME (no processor time)
#   tools/phase.sh --note NAME TEXT        notes TEXT for NAME instead of a time
#   tools/phase.sh --start                 begins a new run
#   tools/phase.sh --report                prints one line per phase
set -eu

log=${TRUTHORDARE_PHASE_LOG:-}

# Processor seconds, user and system, of the children that this shell has
# waited for, from the file that `times` wrote ("1m2.5s 0m3.1s" on its
# second line). `times` itself must run in this shell, not in a subshell of
# a command substitution, which has no children of its own.
seconds_in_times() {
    awk 'NR == 2 {
        total = 0
        for (i = 1; i <= 2; i++) {
            split($i, part, "m")
            sub("s$", "", part[2])
            total += part[1] * 60 + part[2]
        }
        printf "%d\n", total + 0.5
    }' "$1"
}

case "${1:-}" in
    --start)
        [ -n "$log" ] || exit 0
        mkdir -p "$(dirname "$log")"
        printf 'start\t%s\t\n' "$(date +%s)" > "$log"
        ;;
    --seconds)
        [ -n "$log" ] || exit 0
        printf '%s\t%s\t\t0\n' "$2" "$3" >> "$log"
        ;;
    --note)
        [ -n "$log" ] || exit 0
        printf '%s\t\t%s\n' "$2" "$3" >> "$log"
        ;;
    --report)
        [ -n "$log" ] && [ -f "$log" ] || exit 0
        # Phases in the order they first ran; a phase that ran in several
        # steps shows their sum.
        awk -F '\t' -v now="$(date +%s)" '
            $1 == "start" { start = $2; next }
            !($1 in seen) { seen[$1] = 1; order[++n] = $1 }
            $3 != "" { note[$1] = $3; next }
            { seconds[$1] += $2; cpu[$1] += $4; all_cpu += $4; if ($5 > ended[$1]) ended[$1] = $5 }
            END {
                print "Phases of this run, in minutes: wall clock, processor time (user + system),"
                print "and when the phase ended, counted from the start of the run"
                printf "  %-44s %6s %6s %6s\n", "", "wall", "cpu", "ended"
                for (i = 1; i <= n; i++) {
                    name = order[i]
                    if (name in note) printf "  %-44s %s\n", name, note[name]
                    else if (start != "" && ended[name] != "")
                        printf "  %-44s %6.1f %6.1f %6.1f\n", name, seconds[name] / 60, cpu[name] / 60,
                               (ended[name] - start) / 60
                    else printf "  %-44s %6.1f %6.1f\n", name, seconds[name] / 60, cpu[name] / 60
                }
                if (start != "") printf "  %-44s %6.1f %6.1f\n", "in all", (now - start) / 60, all_cpu / 60
            }' "$log"
        ;;
    *)
        name=$1
        shift
        if [ -z "$log" ]; then
            exec "$@"
        fi
        began=$(date +%s)
        status=0
        # A phase holds whatever it runs: nothing inside it is timed apart.
        env -u TRUTHORDARE_PHASE_LOG "$@" || status=$?
        times_file=$(mktemp)
        times > "$times_file"
        ended=$(date +%s)
        printf '%s\t%s\t\t%s\t%s\n' "$name" "$((ended - began))" "$(seconds_in_times "$times_file")" \
            "$ended" >> "$log"
        rm -f "$times_file"
        exit "$status"
        ;;
esac
