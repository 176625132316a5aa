#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run once in the guest, as the last step of its image (build-image.sh):
# the 32-bit packages, only unpacked while the image was put together on a
# machine that may run no 32-bit code, are configured here, where the kernel
# runs them; then a 32-bit Wine prefix is set up once, for the tests to copy
# (tests/windows/wine.sh): wineboot --init takes minutes under emulation.
set -euxo pipefail

export DEBIAN_FRONTEND=noninteractive
dpkg --configure -a
audit=$(dpkg --audit)
[ -z "$audit" ] || { echo "$audit"; exit 1; }
/usr/lib/wine/wine --version

# As tests/windows/wine.sh sets up its own prefixes, but for 32-bit Windows.
template=/var/lib/truthordare/wine32-prefix
rm -rf "$template"
mkdir -p "$(dirname "$template")"
# Wine's 32-bit loader, named as the tests name it: the wine command alone
# runs the 64-bit one, which cannot make a 32-bit prefix.
export WINELOADER=/usr/lib/wine/wine
export WINEPREFIX=$template WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# The tests' own X server: guest.py puts tests/'s scripts beside this one.
session_name=first-boot
# shellcheck source=tests/harness/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/tests/harness/session.sh"
start_session
"$WINELOADER" wineboot --init
wineserver --wait
[ -f "$template/system.reg" ] && [ -d "$template/drive_c/windows/system32" ]
grep -qx '#arch=win32' "$template/system.reg"
rm -rf /root/.cache
# Untraced from here, so that the log ends with this line, not the clean-up.
set +x
echo "first boot done"
