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
git ls-files -z >"$work/files" || fail "git lists no files in $1: run from a git checkout"

scripts=()
while IFS= read -r -d '' file; do
    case "$file" in
        *.sh) scripts+=("$file") ;;
        *)
            [ -f "$file" ] || continue
            first=""
            IFS= read -r first <"$file" 2>/dev/null || true
            case "$first" in
                '#!'*/sh | '#!'*/bash | '#!'*/dash | '#!'*'env sh' | '#!'*'env bash')
                    scripts+=("$file") ;;
            esac
            ;;
    esac
done <"$work/files"
[ "${#scripts[@]}" -gt 0 ] || fail "no shell scripts found in $1"

echo "checking ${#scripts[@]} scripts: ${scripts[*]}"
if shellcheck --external-sources "${scripts[@]}"; then
    pass "shellcheck finds nothing in the ${#scripts[@]} scripts"
else
    fail "shellcheck's findings above"
fi
