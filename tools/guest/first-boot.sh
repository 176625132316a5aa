#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run once in the guest, as the last step of its image (build-image.sh):
# the 32-bit packages, only unpacked while the image was put together on a
# machine that may run no 32-bit code, are configured here, where the kernel
# runs them; then a 32-bit Wine prefix and a 64-bit one beside which 32-bit
# programs run (WoW64) are set up once, for the tests to copy
# (tests/windows/wine.sh): wineboot --init takes minutes under emulation.
set -euxo pipefail

export DEBIAN_FRONTEND=noninteractive
dpkg --configure -a
audit=$(dpkg --audit)
[ -z "$audit" ] || { echo "$audit"; exit 1; }
/usr/lib/wine/wine --version

# As tests/windows/wine.sh sets up its own prefixes, one per kind of Windows,
# named as serve.sh hands them over.
templates=/var/lib/truthordare/wine-prefixes
rm -rf "$templates"
mkdir -p "$templates"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# The tests' own X server: guest.py puts tests/'s scripts beside this one.
session_name=first-boot
# shellcheck source=tests/harness/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/tests/harness/session.sh"
start_session
# Each with Wine's loader of its kind, as the tests name them: the wine
# command alone runs the 64-bit one, which cannot make a 32-bit prefix.
for arch in win32 win64; do
    case "$arch" in
        win32) WINELOADER=/usr/lib/wine/wine ;;
        win64) WINELOADER=/usr/lib/wine/wine64 ;;
    esac
    export WINELOADER WINEPREFIX=$templates/$arch WINEARCH=$arch
    "$WINELOADER" wineboot --init
    wineserver --wait
    [ -f "$WINEPREFIX/system.reg" ] && [ -d "$WINEPREFIX/drive_c/windows/system32" ]
    grep -qx "#arch=$arch" "$WINEPREFIX/system.reg"
done
[ -d "$templates/win64/drive_c/windows/syswow64" ]
rm -rf /root/.cache
# Untraced from here, so that the log ends with this line, not the clean-up.
set +x
echo "first boot done"
