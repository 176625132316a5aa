# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the package tests: builds the Debian package of a configured and
# built tree as `make package` does, into a temporary $work, and sets $deb.
# CPack builds in the tree first (its preinstall target), so it takes the
# tree's lock that make takes for each build there: one make at a time in a
# folder, whether make's own, make package's CPack or another package test's.

check_name=package-test
# shellcheck source=tests/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

build_package() {
    flock "$1/.make-lock" cpack --config "$1/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
    local packages=("$work"/*.deb)
    if [ "${#packages[@]}" -ne 1 ] || [ ! -f "${packages[0]}" ]; then
        fail "cpack made no single .deb"
    fi
    deb=${packages[0]}
    echo "built $(basename "$deb")"
}
