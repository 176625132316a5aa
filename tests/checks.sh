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
