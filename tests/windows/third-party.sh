#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every piece of others' code that the link put into the .exe has its notice
# in licenses/THIRD-PARTY-NOTICES.txt, in the zip and in what the installer
# installs, and no notice names code the link no longer contains. What the
# link holds is read from its map again here, by the rules of
# data/windows/third-party.toml.
#
#   third-party.sh LINK.map RULES.toml PACKAGE.zip INSTALLER.exe
set -euo pipefail

map=$1
rules=$2
zip=$3
installer=$4
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check_name=third-party
# shellcheck source=tests/checks.sh
source "$root/tests/checks.sh"

/usr/bin/python3 "$root/tools/third-party.py" list "$map" "$rules" >"$work/linked" ||
    fail "could not tell what the link holds"
sort -o "$work/linked" "$work/linked"
[ -s "$work/linked" ] || fail "no third-party component found in the link"
pass "the link holds $(wc -l <"$work/linked") components: $(paste -sd ' ' "$work/linked")"

unzip -q -d "$work/zip" "$zip" || fail "cannot unpack $zip"
7z x -y -o"$work/installer" "$installer" >"$work/7z.log" 2>&1 ||
    fail "the installer cannot be read: $(tail -n 3 "$work/7z.log")"
top=$(basename "$zip" .zip)

for place in "zip:$work/zip/$top" "installer:$work/installer"; do
    label=${place%%:*}
    notices=${place#*:}/licenses/THIRD-PARTY-NOTICES.txt
    [ -f "$notices" ] || fail "$label: no licenses/THIRD-PARTY-NOTICES.txt"
    grep -q $'\r$' "$notices" || fail "$label: the notices lack Windows line ends"
    tr -d '\r' <"$notices" >"$work/notices.txt"
    complete=true
    python3 "$root/tests/windows/notices.py" "$work/notices.txt" >"$work/components" 2>"$work/bad" ||
        complete=false
    sort "$work/components" >"$work/noticed"
    missing=$(comm -23 "$work/linked" "$work/noticed" | paste -sd ' ')
    [ -z "$missing" ] || fail "$label: no notice for $missing, which the link put into the program"
    extra=$(comm -13 "$work/linked" "$work/noticed" | paste -sd ' ')
    [ -z "$extra" ] || fail "$label: notices for $extra, which the link no longer contains"
    # Each notice: a header with its licence and copyright lines, then, after
    # a blank line, the licence's text.
    $complete || fail "$label: notices without licence, copyright or text: $(cat "$work/bad")"
    pass "$label: a notice, with copyright and licence text, for each of the $(wc -l <"$work/noticed") components"
done
cmp -s "$work/zip/$top/licenses/THIRD-PARTY-NOTICES.txt" \
       "$work/installer/licenses/THIRD-PARTY-NOTICES.txt" ||
    fail "the zip and the installer carry different notices"
pass "the zip and the installer carry the same notices"
echo "all $passed checks passed"
