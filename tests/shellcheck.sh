#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every shell script git tracks passes shellcheck: those named *.sh, and
# those without the suffix whose first line starts a shell (.ci/run).
#
#   tests/shellcheck.sh SOURCE_DIR
set -euo pipefail

check_name=shellcheck
# shellcheck source=tests/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# From the top, where the scripts' "shellcheck source=" paths start.
cd "$1"
tracked_sources sh sh bash dash >"$work/scripts"
mapfile -d '' scripts <"$work/scripts"
[ "${#scripts[@]}" -gt 0 ] || fail "no shell scripts found in $1"

echo "checking ${#scripts[@]} scripts: ${scripts[*]}"
if shellcheck --external-sources "${scripts[@]}"; then
    pass "shellcheck finds nothing in the ${#scripts[@]} scripts"
else
    fail "shellcheck's findings above"
fi
