#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# No DLL from the folder the installer or the uninstaller starts from: with
# DLLs planted beside the installer in a Downloads folder (planted.sh), it
# installs silently from there; then the uninstaller, with the same DLLs
# beside it in the program's folder, uninstalls. No planted DLL may run
# beyond those that Wine's own DLLs load into the control program, or into
# a second one that imports the common controls as the installer does.
#
#   wineplantedinstaller.sh PROGRAM.exe INSTALLER.exe XWINDOWTOOL STATE_DIR
set -euo pipefail

session_name=wineplantedinstaller
# shellcheck source=tests/windows/planted.sh
source "$(dirname "${BASH_SOURCE[0]}")/planted.sh"

# The installer's stub imports the common controls, which its manifest
# takes from Windows' side-by-side folder: what Wine's own DLLs load into
# such a program is measured with a control that imports them too, with the
# installer's manifest.
plant installer-control "$work/planted/installer-control.exe"
clear_records
start_windows_program "$downloads_path\\installer-control\\installer-control.exe"
program_ends "installer's control"
mapfile -t installer_control_ran < <(ran)
pass "installer's control: Wine's own DLLs load by name, beside a program that imports what the installer's stub imports: ${installer_control_ran[*]:-none}"
control_ran+=("${installer_control_ran[@]}")

# The installer, started from Downloads, silently; then the uninstaller,
# with the DLLs planted beside it in the program's folder.
plant installer "$installer"
clear_records
wine_run "$downloads_path\\installer\\$(basename "$installer")" /S </dev/null \
    >"$work/installer.log" 2>&1 || fail "the installer failed"
wineserver --wait
installed=$(find "$WINEPREFIX/drive_c" -path '*/Truth or Dare/Uninstall.exe' -print -quit)
[ -n "$installed" ] || fail "installer: no Uninstall.exe installed"
# The uninstaller is measured whatever the installer showed.
installer_found=$(beyond_control "installer")
[ -n "$installer_found" ] ||
    pass "installer: installed from Downloads, no planted DLL ran beyond the control's"

cp "${dlls[@]}" "$(dirname "$installed")/"
uninstaller=${installed#"$WINEPREFIX/drive_c/"}
clear_records
wine_run "C:\\${uninstaller//\//\\}" /S </dev/null \
    >"$work/uninstaller.log" 2>&1 || fail "the uninstaller failed"
wineserver --wait
[ ! -e "$(dirname "$installed")/truth-or-dare.exe" ] || fail "uninstaller: the program is still installed"
expect_no_more_than_control "uninstaller"
pass "uninstaller: uninstalled with the DLLs beside it, no planted DLL ran beyond the control's"
[ -z "$installer_found" ] || fail "$installer_found"

echo "all $passed checks passed"
