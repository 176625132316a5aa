# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the shell tests: a temporary $work, removed on the way out, and
# their PASS and FAIL lines, with the passes counted in $passed.
# shellcheck shell=bash

work=$(mktemp -d "${TMPDIR:-/tmp}/${check_name:-check}.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pass() {
    echo "PASS: $*"
    passed=$((passed + 1))
}

# The files of one language that git tracks under the current folder, each
# followed by a NUL: those named *.SUFFIX, and those without the suffix
# whose first line starts one of the INTERPRETERs (.ci/run).
#   tracked_sources SUFFIX INTERPRETER...
tracked_sources() {
    local suffix=$1 file first_line interpreter
    shift
    git ls-files -z >"$work/files" || fail "git lists no files in $(pwd): run from a git checkout"
    while IFS= read -r -d '' file; do
        case "$file" in
            *."$suffix") printf '%s\0' "$file" ;;
            *)
                [ -f "$file" ] || continue
                first_line=""
                IFS= read -r first_line <"$file" 2>/dev/null || true
                for interpreter in "$@"; do
                    case "$first_line" in
                        '#!'*/"$interpreter" | '#!'*"env $interpreter")
                            printf '%s\0' "$file"
                            break ;;
                    esac
                done
                ;;
        esac
    done <"$work/files"
}
