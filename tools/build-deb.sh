#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian package with dpkg-buildpackage (debian/), and writes the
# package, its -dbgsym package, its bill of materials (tools/spdx.py) and
# their SHA256SUMS into OUT. dpkg-buildpackage writes into debian/ and the
# folder above the source, so it builds a copy of the tree's files (those
# git tracks or would track, as they are now) in WORK, which is emptied
# first; the tree stays as it was. Every file gets the last commit's time,
# or SOURCE_DATE_EPOCH's where the caller sets it.
#   tools/build-deb.sh WORK OUT [CMAKE_OPTION...]
# CMAKE_OPTIONs go to the package's CMake configure after its own
# (debian/rules): the package tests build the Qt, sanitizers and compiler
# cache of their build.
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 WORK OUT [CMAKE_OPTION...]" >&2
    exit 2
fi
work=$1
out=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct) || {
        echo "$0: no commit time for the package's files: build from a git checkout or set SOURCE_DATE_EPOCH" >&2
        exit 1
    }
    export SOURCE_DATE_EPOCH
fi

# One build at a time in WORK, whichever make or test asks for it.
mkdir -p "$(dirname "$work")"
exec 9>"$work.lock"
flock 9

rm -rf "$work"
source=$work/truth-or-dare
mkdir -p "$source"
# Files deleted but not yet committed are left out (--ignore-failed-read).
git -C "$root" ls-files -z --cached --others --exclude-standard |
    (cd "$root" && tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) |
    tar -xf - -C "$source"
# dpkg-deb brings the times of the files newer than SOURCE_DATE_EPOCH down to
# it; those that the build copies from the tree would keep the time of their
# checkout.
find "$source" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

(
    cd "$source"
    DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" TRUTHORDARE_CMAKE_OPTIONS="$*" \
        dpkg-buildpackage --build=binary --no-sign --build-profiles=nocheck
)

rm -rf "$out"
mkdir -p "$out"
mv "$work"/*.deb "$out"/
for deb in "$out"/truth-or-dare_*.deb; do
    /usr/bin/python3 "$root/tools/spdx.py" deb "$deb" "$out"
done
cd "$out" && sha256sum -- *.deb *.spdx.json > SHA256SUMS && cat SHA256SUMS
