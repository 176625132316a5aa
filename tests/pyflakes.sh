#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every Python file git tracks passes pyflakes: those named *.py, and those
# without the suffix whose first line starts Python.
#
#   tests/pyflakes.sh SOURCE_DIR
set -euo pipefail

check_name=pyflakes
# shellcheck source=tests/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# The pyflakes installed must find a planted unused import first, or its
# silence below would prove nothing.
printf 'import os\n' >"$work/planted.py"
if pyflakes3 "$work/planted.py" >"$work/planted.out" 2>&1 ||
    ! grep -q "'os' imported but unused" "$work/planted.out"; then
    cat "$work/planted.out" >&2
    fail "pyflakes3 does not report an unused import"
fi

cd "$1"
tracked_sources py python3 python >"$work/sources"
mapfile -d '' sources <"$work/sources"
[ "${#sources[@]}" -gt 0 ] || fail "no Python files found in $1"

echo "checking ${#sources[@]} files: ${sources[*]}"
if pyflakes3 "${sources[@]}"; then
    pass "pyflakes finds nothing in the ${#sources[@]} Python files"
else
    fail "pyflakes' findings above"
fi
