#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Times the phases of a long make run, so that its end shows where the time
# went. The phases are written to $TRUTHORDARE_PHASE_LOG; where it is unset,
# the command simply runs.
#   tools/phase.sh NAME COMMAND [ARG...]   runs COMMAND, adding its time to NAME
#   tools/phase.sh --seconds NAME N        adds N seconds, timed elsewhere, to NAME
#   tools/phase.sh --note NAME TEXT        notes TEXT for NAME instead of a time
#   tools/phase.sh --start                 begins a new run
#   tools/phase.sh --report                prints one line per phase
set -eu

log=${TRUTHORDARE_PHASE_LOG:-}

case "${1:-}" in
    --start)
        [ -n "$log" ] || exit 0
        mkdir -p "$(dirname "$log")"
        printf 'start\t%s\t\n' "$(date +%s)" > "$log"
        ;;
    --seconds)
        [ -n "$log" ] || exit 0
        printf '%s\t%s\t\n' "$2" "$3" >> "$log"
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
            { seconds[$1] += $2 }
            END {
                print "Phases of this run, in wall-clock minutes:"
                for (i = 1; i <= n; i++) {
                    name = order[i]
                    if (name in note) printf "  %-44s %s\n", name, note[name]
                    else printf "  %-44s %6.1f\n", name, seconds[name] / 60
                }
                if (start != "") printf "  %-44s %6.1f\n", "in all", (now - start) / 60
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
        printf '%s\t%s\t\n' "$name" "$(($(date +%s) - began))" >> "$log"
        exit "$status"
        ;;
esac
