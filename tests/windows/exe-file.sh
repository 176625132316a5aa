#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The .exe as a file: a 32-bit GUI program that imports only DLLs every
# Windows from 7 on has, carries the app icon and a version resource, and is
# the program the zip ships, with its read-me and licences.
#
#   exe-file.sh PROGRAM.exe VERSION PACKAGE.zip
set -euo pipefail

exe=$1
version=$2
zip=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check_name=exe-file
# shellcheck source=tests/checks.sh
source "$root/tests/checks.sh"

i686-w64-mingw32-objdump -p "$exe" >"$work/headers"
grep -q 'file format pei-i386' "$work/headers" || fail "not a 32-bit Windows program"
pass "32-bit Windows program (pei-i386)"
grep -Eq '^Subsystem[[:space:]]+0*2[[:space:]]' "$work/headers" ||
    fail "not a GUI program: $(grep '^Subsystem' "$work/headers")"
pass "GUI subsystem: no console window"

# Windows' own DLLs, present on every Windows from 7 on, 32- and 64-bit.
system_dlls="advapi32 comctl32 comdlg32 dwmapi gdi32 imm32 kernel32 msvcrt netapi32
             ole32 oleaut32 shell32 shlwapi user32 userenv uxtheme version winmm
             ws2_32 wtsapi32"
imports=$(sed -n 's/^[[:space:]]*DLL Name: \(.*\)\.[dD][lL][lL]$/\1/p' "$work/headers" |
          tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || fail "no import table found"
for dll in $imports; do
    grep -qw "$dll" <<<"$system_dlls" || fail "imports $dll.dll, which Windows does not bring"
done
pass "imports only Windows' own DLLs: $(echo $imports)"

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

# The icon group, rebuilt from the .exe, holds the app icon's images, size
# for size and pixel for pixel.
mkdir "$work/exe-icons" "$work/app-icons"
wrestool -x --type=group_icon -o "$work/exe-icons/icon.ico" "$exe" || fail "no icon in the .exe"
cp "$root/data/icons/truth-or-dare.ico" "$work/app-icons/icon.ico"
for dir in "$work/exe-icons" "$work/app-icons"; do
    icotool -x -o "$dir" "$dir/icon.ico" && rm "$dir/icon.ico"
done
[ -n "$(ls "$work/app-icons")" ] || fail "the app icon holds no images"
diff -r "$work/exe-icons" "$work/app-icons" >/dev/null ||
    fail "the .exe's icon is not the app icon: $(ls "$work/exe-icons" | tr '\n' ' ')"
pass "icon: the app icon, $(ls "$work/exe-icons" | wc -l) sizes"

unzip -Z1 "$zip" >"$work/zip-list" || fail "no zip $zip"
top=$(basename "$zip" .zip)
for file in truth-or-dare.exe README.txt LICENSE.txt licenses/qt/LICENSE.LGPL3 \
            licenses/qt/LICENSE.GPL3; do
    grep -qx "$top/$file" "$work/zip-list" || fail "zip: no $top/$file"
done
unzip -q -d "$work/zip" "$zip"
cmp -s "$work/zip/$top/truth-or-dare.exe" "$exe" || fail "zip: another .exe"
grep -q $'\r$' "$work/zip/$top/README.txt" || fail "zip: the read-me lacks Windows line ends"
pass "zip: the .exe, its read-me and the licences"
