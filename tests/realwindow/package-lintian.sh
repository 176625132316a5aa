#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Has Debian's package checker look at the Debian package of a configured
# tree (find-package.sh finds it): any error or warning fails.
#
#   package-lintian.sh BUILD_DIR
set -euo pipefail

# shellcheck source=tests/realwindow/find-package.sh
source "$(dirname "$0")/find-package.sh"
find_deb "$(realpath "$1")"

# lintian's own exit status depends on its --fail-on default; the tags are
# what count. Its complaint about running as root is not about the package.
status=0
lintian --fail-on none "$deb" >"$work/lintian.log" 2>&1 || status=$?
cat "$work/lintian.log"
[ "$status" -eq 0 ] || fail "lintian could not check the package (status $status)"
if grep -E '^[EW]: ' "$work/lintian.log" >/dev/null; then
    fail "lintian reports errors or warnings"
fi
pass "lintian: no error and no warning on $(basename "$deb")"
