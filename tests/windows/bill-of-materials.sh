#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Windows build's bill of materials (an SPDX 2.3 document beside the zip
# and installer) is valid, uses only licence ids SPDX knows, lists the
# components the link holds, matches the zip, the installer and the files
# they ship byte for byte, and names no folder of the build machine.
#
#   bill-of-materials.sh DOCUMENT.spdx.json LINK.map RULES.toml PACKAGE.zip INSTALLER.exe FOLDER...
set -euo pipefail

document=$1
map=$2
rules=$3
zip=$4
installer=$5
shift 5
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check_name=bill-of-materials
# shellcheck source=tests/checks.sh
source "$root/tests/checks.sh"

[ -f "$document" ] || fail "no bill of materials $document"
linked=$(/usr/bin/python3 "$root/tools/third-party.py" list "$map" "$rules" | paste -sd ,) ||
    fail "could not tell what the link holds"
unzip -q -d "$work/zip" "$zip" || fail "cannot unpack $zip"
7z x -y -o"$work/installer" "$installer" >"$work/7z.log" 2>&1 ||
    fail "the installer cannot be read: $(tail -n 3 "$work/7z.log")"
# NSIS's own: the plugins the installer unpacks for itself while it runs,
# and the uninstaller it writes.
rm -rf "$work/installer/\$PLUGINSDIR" "$work/installer/Uninstall.exe"
python3 "$root/tests/spdx-check.py" "$document" --package "$zip" --package "$installer" \
    --contents "$work/zip/$(basename "$zip" .zip)" --contents "$work/installer" \
    --components "$linked" || fail "the bill of materials does not hold"

for folder in "$@" "$HOME"; do
    ! grep -qF -- "$(realpath -m "$folder")" "$document" ||
        fail "the bill of materials names $folder"
done
pass "no folder of the build machine in the bill of materials"
echo "all checks passed"
