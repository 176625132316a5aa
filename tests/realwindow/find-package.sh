# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the package tests: finds the Debian package of a configured
# tree, which CTest's package_build test has built into its package-test/
# (tools/build-deb.sh, as `make package` builds it), sets $deb to it, and
# gives the test a temporary $work.

check_name=package-test
# shellcheck source=tests/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

find_deb() {
    local packages=("$1"/package-test/truth-or-dare_*.deb)
    if [ "${#packages[@]}" -ne 1 ] || [ ! -f "${packages[0]}" ]; then
        fail "no single truth-or-dare .deb in $1/package-test (the package_build test makes it)"
    fi
    deb=${packages[0]}
    echo "testing $(basename "$deb")"
}
