#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the Windows installer silently under Wine, as an administrator's
# deployment would (/S): the program, its uninstaller, the Start-menu
# shortcut and the entry in Windows' list of installed programs must be in
# place, and the installed program must start and show its window. Then the
# silent uninstaller must leave none of them behind.
#
#   wineinstaller.sh INSTALLER.exe XWINDOWTOOL STATE_DIR
set -euo pipefail

installer=$(realpath "$1")
tool=$(realpath "$2")
state=$3

session_name=wineinstaller
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/realwindow/xsession.sh
source "$here/../realwindow/xsession.sh"
# shellcheck source=tests/windows/wine.sh
source "$here/wine.sh"

install_dir='C:\Program Files\Truth or Dare'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Truth or Dare'

launch() {
    wine_run "$install_dir\\truth-or-dare.exe" </dev/null >"$work/program.log" 2>&1 &
    program_pid=$!
}

# The Start-menu shortcuts anywhere in the prefix (all users' or this
# user's menu, whichever the installer chose).
shortcuts() {
    find "$WINEPREFIX/drive_c" -path '*Start Menu*' -iname '*Truth or Dare*' -print
}

registered() {
    wine_run reg query "$uninstall_key" /v DisplayName >"$work/reg.log" 2>&1
}

start_session
prepare_wine "$state"
files_dir=$(drive_c "Program Files/Truth or Dare")

wine_run "$installer" /S >"$work/installer.log" 2>&1 || fail "the installer failed"
wineserver --wait
for file in truth-or-dare.exe Uninstall.exe README.txt LICENSE.txt; do
    [ -f "$files_dir/$file" ] || fail "install: no $file in $files_dir"
done
pass "install: program, uninstaller, read-me and licence in Program Files"
grep -q '\.lnk$' <<<"$(shortcuts)" || fail "install: no Start-menu shortcut"
pass "install: Start-menu shortcut $(shortcuts | grep -m 1 '\.lnk$' | sed "s|^$WINEPREFIX/||")"
registered || fail "install: not in the list of installed programs ($(cat "$work/reg.log"))"
grep -q 'Truth or Dare' "$work/reg.log" || fail "install: registered under another name"
pass "install: registered as Truth or Dare among the installed programs"

start_game
close_window "installed program"

# The uninstaller copies itself to a temporary folder and works from there,
# so the first process ends at once; wineserver --wait outlasts the copy.
wine_run "$install_dir\\Uninstall.exe" /S >"$work/uninstaller.log" 2>&1 || fail "the uninstaller failed"
wineserver --wait
[ ! -e "$files_dir" ] || fail "uninstall: left $(find "$files_dir" | tr '\n' ' ')"
pass "uninstall: the program's folder is gone"
[ -z "$(shortcuts)" ] || fail "uninstall: left $(shortcuts | tr '\n' ' ')"
pass "uninstall: no shortcut left"
! registered || fail "uninstall: still in the list of installed programs"
pass "uninstall: no longer among the installed programs"

echo "all $passed checks passed"
