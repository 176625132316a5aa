#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Starts building the guest's image (build-image.sh) in the background, at
# the lowest priority, where it is not built yet, with its log in DIR. make
# test starts it first of all, beside Qt for Windows; nothing waits for it
# but the guest's start in the 32-bit Windows tests (guest.py), which takes
# the finished image or waits for this build's lock, and builds the image
# itself where this build failed.
#   tools/guest/background.sh DIR
set -eu

dir=${1:?usage: $0 DIR}
[ "${TRUTHORDARE_WINE_GUEST:-1}" = 1 ] || exit 0
here=$(dirname "$0")
if sh "$here/build-image.sh" --cached > /dev/null; then
    sh tools/phase.sh --note "Wine guest image" cached
    exit 0
fi
mkdir -p "$dir"
echo "guest: building the Wine guest's image in the background; log: $dir/guest-image.log"
nice -n 19 sh tools/phase.sh "Wine guest image, in the background" \
    sh "$here/build-image.sh" < /dev/null > "$dir/guest-image.log" 2>&1 &
