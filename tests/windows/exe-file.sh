#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The .exe as a file: a 32- or 64-bit GUI program, as BITS says, that imports
# only DLLs every Windows from 7 on has, carries the app icon and a version
# resource and an application manifest, and is the program the zip and the
# installer ship, with its read-me and licences. Nothing here runs a Windows
# program.
#
#   exe-file.sh PROGRAM.exe BITS VERSION PACKAGE.zip INSTALLER.exe
set -euo pipefail

exe=$1
bits=$2
version=$3
zip=$4
installer=$5
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check_name="exe-file"
# shellcheck source=tests/checks.sh
source "$root/tests/checks.sh"

case "$bits" in
    32) format=pei-i386 file_type='PE32 executable (GUI) Intel 80386' ;;
    64) format=pei-x86-64 file_type='PE32+ executable (GUI) x86-64' ;;
    *) fail "BITS is $bits, not 32 or 64" ;;
esac

# The build machine's objdump reads both kinds of Windows program.
objdump -p "$exe" >"$work/headers"
grep -q "file format $format\$" "$work/headers" ||
    fail "not a $bits-bit Windows program: $(grep -m 1 'file format' "$work/headers")"
pass "$bits-bit Windows program ($format)"
grep -Eq '^Subsystem[[:space:]]+0*2[[:space:]]' "$work/headers" ||
    fail "not a GUI program: $(grep '^Subsystem' "$work/headers")"
pass "GUI subsystem: no console window"

# The installer is a Windows program of the same kind: a 64-bit one
# installs into the 64-bit Program Files and registry.
installer_type=$(file -b "$installer")
[[ "$installer_type" == "$file_type"* ]] ||
    fail "the installer is no $bits-bit GUI program: $installer_type"
pass "installer: $file_type"

# Windows' own DLLs, present on every Windows from 7 on, 32- and 64-bit.
system_dlls="advapi32 comctl32 comdlg32 dwmapi gdi32 imm32 kernel32 msvcrt netapi32
             ole32 oleaut32 shell32 shlwapi user32 userenv uxtheme version winmm
             ws2_32 wtsapi32"
imports=$(while IFS= read -r line; do
              if [[ "$line" =~ ^[[:space:]]*DLL\ Name:\ (.*)\.[dD][lL][lL]$ ]]; then
                  echo "${BASH_REMATCH[1],,}"
              fi
          done <"$work/headers" | sort -u)
[ -n "$imports" ] || fail "no import table found"
for dll in $imports; do
    grep -qw "$dll" <<<"$system_dlls" || fail "imports $dll.dll, which Windows does not bring"
done
pass "imports only Windows' own DLLs: $(paste -sd ' ' <<<"$imports")"

# The version resource's strings are UTF-16.
strings -el "$exe" >"$work/strings"
for pair in "ProductName:Truth or Dare" "FileVersion:$version" "ProductVersion:$version" \
            "OriginalFilename:truth-or-dare.exe"; do
    name=${pair%%:*}
    value=${pair#*:}
    grep -A1 -x "$name" "$work/strings" | grep -qx "$value" ||
        fail "version resource: no $name \"$value\""
done
pass "version resource: Truth or Dare $version"

# The application manifest, as Windows reads it from the .exe: one, with the
# id that Windows takes for a program (1), and what it says.
manifests=$(wrestool -l --type=24 "$exe")
[ "$(grep -c . <<<"$manifests")" -eq 1 ] ||
    fail "not one application manifest in the .exe: ${manifests:-none}"
grep -q -- '--name=1 ' <<<"$manifests" || fail "the manifest's id is not 1: $manifests"
wrestool -x --raw --type=24 --name=1 -o "$work/manifest.xml" "$exe" ||
    fail "the manifest cannot be read from the .exe"
python3 "$root/tests/windows/manifest.py" "$work/manifest.xml" >"$work/manifest.found" \
        2>"$work/manifest.faults" || fail "the manifest: $(paste -sd ';' "$work/manifest.faults")"
pass "manifest: $(paste -sd ';' "$work/manifest.found" | sed 's/;/; /g')"

# The icon group, rebuilt from the .exe, holds the app icon's images, size
# for size and pixel for pixel.
mkdir "$work/exe-icons" "$work/app-icons"
wrestool -x --type=group_icon -o "$work/exe-icons/icon.ico" "$exe" || fail "no icon in the .exe"
cp "$root/data/icons/truth-or-dare.ico" "$work/app-icons/icon.ico"
for dir in "$work/exe-icons" "$work/app-icons"; do
    icotool -x -o "$dir" "$dir/icon.ico" && rm "$dir/icon.ico"
done
[ -n "$(find "$work/app-icons" -type f)" ] || fail "the app icon holds no images"
diff -r "$work/exe-icons" "$work/app-icons" >/dev/null ||
    fail "the .exe's icon is not the app icon: $(find "$work/exe-icons" -type f -printf '%f ')"
pass "icon: the app icon, $(find "$work/exe-icons" -type f | wc -l) sizes"

unzip -Z1 "$zip" >"$work/zip-list" || fail "no zip $zip"
top=$(basename "$zip" .zip)
for file in truth-or-dare.exe README.txt LICENSE.txt licenses/qt/LICENSE.LGPL3 \
            licenses/qt/LICENSE.GPL3 licenses/THIRD-PARTY-NOTICES.txt; do
    grep -qx "$top/$file" "$work/zip-list" || fail "zip: no $top/$file"
done
unzip -q -d "$work/zip" "$zip"
cmp -s "$work/zip/$top/truth-or-dare.exe" "$exe" || fail "zip: another .exe"
grep -q $'\r$' "$work/zip/$top/README.txt" || fail "zip: the read-me lacks Windows line ends"
pass "zip: the .exe, its read-me and the licences"

# What the installer would put in Program Files, read without running it:
# the very .exe, the read-me and the licences.
7z x -y -o"$work/installer" "$installer" >"$work/7z.log" 2>&1 ||
    fail "the installer cannot be read: $(tail -n 3 "$work/7z.log")"
for file in truth-or-dare.exe README.txt LICENSE.txt licenses/qt/LICENSE.LGPL3 \
            licenses/qt/LICENSE.GPL3 licenses/THIRD-PARTY-NOTICES.txt; do
    [ -f "$work/installer/$file" ] || fail "installer: no $file"
done
cmp -s "$work/installer/truth-or-dare.exe" "$exe" || fail "installer: another .exe"
pass "installer: the .exe, its read-me and the licences"

# The installer runs as administrator, so a game it started would too: its
# finish page offers no "Run", and its script runs the program nowhere (the
# one Exec of it was that page's). Read from its compiled script.
/usr/bin/python3 "$root/tests/windows/nsisheader.py" "$installer" >"$work/nsis-strings" ||
    fail "the installer's script cannot be read"
grep -qx 'Completing ' "$work/nsis-strings" || fail "installer: no finish page in its script"
! grep -qx '&Run ' "$work/nsis-strings" || fail "installer: the finish page offers to run the game"
! grep -q 'truth-or-dare\.exe"$' "$work/nsis-strings" || fail "installer: its script runs the game"
pass "installer: its finish page starts no game as administrator"
