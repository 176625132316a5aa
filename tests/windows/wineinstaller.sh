#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the Windows installer silently under Wine, as an administrator's
# deployment would (/S): the program, its uninstaller, the Start-menu
# shortcut and the entry in Windows' list of installed programs must be in
# place, and the installed program must start and show its window. Then the
# silent uninstaller must leave none of them behind. A 64-bit installer must
# use the 64-bit Program Files and the 64-bit view of the registry, on a
# Windows that has the 32-bit ones beside them.
#
#   wineinstaller.sh INSTALLER.exe XWINDOWTOOL STATE_DIR
set -euo pipefail

installer=$(realpath "$1")
tool=$(realpath "$2")
state=$3

session_name=wineinstaller
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/harness/session.sh
source "$here/../harness/session.sh"
# shellcheck source=tests/harness/screens.sh
source "$here/../harness/screens.sh"
# shellcheck source=tests/windows/wine.sh
source "$here/wine.sh"

use_wine_for "$installer"
require_wow64
install_dir='C:\Program Files\Truth or Dare'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Truth or Dare'
# The registry view a program of the installer's own kind sees.
if [ "$wine_arch" = win64 ]; then view=64; else view=32; fi

launch() {
    start_windows_program "$install_dir\\truth-or-dare.exe"
}

# The Start-menu shortcuts anywhere in the prefix (all users' or this
# user's menu, whichever the installer chose); fails if it cannot look.
shortcuts() {
    find "$WINEPREFIX/drive_c" -path '*Start Menu*' -iname '*Truth or Dare*' -print
}

# The uninstall entry's display name in registry VIEW (32 or 64), empty when
# there is no entry; fails when it cannot look (so call it in an assignment,
# where set -e sees its status).
display_name() {
    local status=0
    wine_run reg query "$uninstall_key" /v DisplayName "/reg:$1" >"$work/reg.log" 2>&1 ||
        status=$?
    tr -d '\r' <"$work/reg.log" >"$work/reg.txt"
    if [ "$status" -ne 0 ]; then
        grep -qi 'unable to find' "$work/reg.txt" ||
            fail "could not read the registry: $(cat "$work/reg.txt")"
        return 0
    fi
    local line
    while IFS= read -r line; do
        [[ "$line" =~ ^[[:space:]]*DisplayName[[:space:]]+REG_SZ[[:space:]]+(.*)$ ]] &&
            echo "${BASH_REMATCH[1]}"
    done <"$work/reg.txt"
    return 0
}

start_session
prepare_wine "$state"
files_dir=$(drive_c "Program Files/Truth or Dare")

wine_run "$installer" /S >"$work/installer.log" 2>&1 || fail "the installer failed"
wineserver --wait
for file in truth-or-dare.exe Uninstall.exe README.txt LICENSE.txt licenses/qt/LICENSE.LGPL3 \
            licenses/qt/LICENSE.GPL3 licenses/THIRD-PARTY-NOTICES.txt; do
    [ -f "$files_dir/$file" ] || fail "install: no $file in $files_dir"
done
pass "install: program, uninstaller, read-me, licences and third-party notices in Program Files"
installed=$(shortcuts) || fail "install: could not look for shortcuts"
grep -q '\.lnk$' <<<"$installed" || fail "install: no Start-menu shortcut"
shortcut=$(grep -m 1 '\.lnk$' <<<"$installed")
pass "install: Start-menu shortcut ${shortcut#"$WINEPREFIX"/}"
name=$(display_name "$view")
[ "$name" = 'Truth or Dare' ] ||
    fail "install: the $view-bit registry lists \"$name\", not Truth or Dare ($(cat "$work/reg.txt"))"
pass "install: registered as Truth or Dare among the installed programs ($view-bit view)"
if [ "$wine_arch" = win64 ]; then
    name=$(display_name 32)
    [ -z "$name" ] || fail "install: registered in the 32-bit view of the registry too"
    [ ! -e "$(drive_c "Program Files (x86)/Truth or Dare")" ] ||
        fail "install: files in the 32-bit Program Files"
    pass "install: nothing in the 32-bit Program Files or registry view"
fi

start_game
close_window "installed program"

# The uninstaller copies itself to a temporary folder and works from there,
# so the first process ends at once; wineserver --wait outlasts the copy.
wine_run "$install_dir\\Uninstall.exe" /S >"$work/uninstaller.log" 2>&1 || fail "the uninstaller failed"
wineserver --wait
[ ! -e "$files_dir" ] || fail "uninstall: left $(find "$files_dir" | tr '\n' ' ')"
pass "uninstall: the program's folder is gone"
left=$(shortcuts) || fail "uninstall: could not look for shortcuts"
[ -z "$left" ] || fail "uninstall: left $(tr '\n' ' ' <<<"$left")"
pass "uninstall: no shortcut left"
name=$(display_name "$view")
[ -z "$name" ] || fail "uninstall: still in the list of installed programs as \"$name\""
pass "uninstall: no longer among the installed programs"

echo "all $passed checks passed"
