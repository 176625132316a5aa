#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Has Debian's hardening-check look at the program that the Debian package of
# a configured tree ships (find-package.sh finds it): every check must pass,
# as for a program built with dpkg-buildflags' hardening=+all.
#
#   package-hardening.sh BUILD_DIR FORTIFY_PROBE.o
set -euo pipefail

probe=$2
# shellcheck source=tests/realwindow/find-package.sh
source "$(dirname "$0")/find-package.sh"
find_deb "$(realpath "$1")"

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/games/truth-or-dare
[ -f "$program" ] || fail "the package holds no /usr/games/truth-or-dare"

options=()
# Control flow protection (IBT and shadow stacks) is marked on a program only
# where every object linked into it carries the mark, the C library's start
# files among them. A Debian whose dpkg-buildflags has no such feature
# ("branch") builds none of its programs with it, and its start files lack
# the mark: there that one check cannot pass, and only there is it left out.
if ! DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --query-features hardening |
        grep -qx 'Feature: branch'; then
    options+=(--nocfprotection)
    echo "dpkg-buildflags has no control flow protection (branch): not checked"
fi
# _FORTIFY_SOURCE shows in a program only as calls of the checked functions,
# made where the compiler knows a buffer's size but not the length copied
# into it. The game makes no such call: its few memcpy and memmove calls come
# from Qt's and the C++ library's inline code, with sizes known to neither, so
# hardening-check finds "only unprotected functions" however it was built. The
# probe, compiled with the game's own flags, shows that they check such calls.
fortify=$(hardening-check "$program" | grep '^ Fortify Source functions: ' || true)
if [ "$fortify" = " Fortify Source functions: no, only unprotected functions found!" ]; then
    nm -u "$probe" | grep -qw __memcpy_chk ||
        fail "the game's flags do not fortify a copy into a buffer of known size: no __memcpy_chk in $(basename "$probe")"
    pass "the game's flags fortify a copy into a buffer of known size (__memcpy_chk)"
    options+=(--nofortify)
fi

status=0
hardening-check "${options[@]}" "$program" >"$work/report" 2>&1 || status=$?
sed "s|$work/root||" "$work/report"
[ "$status" -eq 0 ] || fail "hardening-check: the packaged program lacks some of it"
for check in 'Position Independent Executable' 'Stack protected' 'Read-only relocations' \
             'Immediate binding'; do
    grep -q "^ $check: yes" "$work/report" || fail "hardening-check: $check is not a plain yes"
done
pass "hardening-check: PIE, stack protector, RELRO and BIND_NOW"
