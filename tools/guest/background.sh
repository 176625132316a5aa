#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Where this machine runs no 32-bit programs, installs what builds the
# guest's image and starts building it (build-image.sh) in the background,
# at the lowest priority, where it is not built yet, with its log in DIR. make
# test starts it first of all, beside Qt for Windows; nothing waits for it
# but the guest's start in the 32-bit Windows tests (guest.py), which takes
# the finished image or waits for this build's lock, and builds the image
# itself where this build failed.
#   tools/guest/background.sh DIR
set -eu

dir=${1:?usage: $0 DIR}
[ "${TRUTHORDARE_WINE_GUEST:-1}" = 1 ] || exit 0
here=$(dirname "$0")
# Where this kernel runs 32-bit programs, the tests need no guest, nor the
# packages that build and start one.
if sh "$here/runs-32bit.sh"; then
    sh tools/phase.sh --note "Wine guest image" "not needed"
    exit 0
fi
sh tools/phase.sh packages sh tools/install-deps.sh guest
if sh "$here/build-image.sh" --cached > /dev/null; then
    sh tools/phase.sh --note "Wine guest image" cached
    exit 0
fi
mkdir -p "$dir"
echo "guest: building the Wine guest's image in the background; log: $dir/guest-image.log"
nice -n 19 sh tools/phase.sh "Wine guest image, in the background" \
    sh "$here/build-image.sh" < /dev/null > "$dir/guest-image.log" 2>&1 &
