#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The same commit gives the same bytes: the Debian package, and each Windows
# .exe, zip and installer, and the bill of materials of each, built again in a fresh clone under another path a
# few minutes later, must equal this tree's, byte for byte. diffoscope
# explains any difference. Where this tree holds changes not yet committed,
# two fresh clones of the commit are compared instead.
#
#   tests/reproducible.sh   (from the project root, after make package windows)
set -euo pipefail

root=$(pwd)
check_name=reproducible
# shellcheck source=tests/checks.sh
source "$root/tests/checks.sh"

commit=$(git rev-parse HEAD)
files=(build/package/truth-or-dare_*.deb build/package/truth-or-dare_*.spdx.json
       build-windows/truth-or-dare.exe build-windows/package/truth-or-dare-*-win32.zip
       build-windows/package/truth-or-dare-*-win32.exe
       build-windows/package/truth-or-dare-*-win32.spdx.json
       build-windows64/truth-or-dare.exe build-windows64/package/truth-or-dare-*-win64.zip
       build-windows64/package/truth-or-dare-*-win64.exe
       build-windows64/package/truth-or-dare-*-win64.spdx.json)

# A fresh clone of the commit at DIR, built as a user builds a release, from
# nothing: not through the compiler cache that this tree's builds share
# (tools/ccache.sh), so that an object it handed out wrongly shows here.
build_clone() {
    git clone --quiet --no-hardlinks "$root" "$1"
    git -C "$1" checkout --quiet --detach "$commit"
    echo "building $commit in $1"
    # The Debian package and the Windows files build side by side, each on
    # all the processors.
    CCACHE_DISABLE=1 make -C "$1" -j COMPILER_CACHE= package windows >"$1.log" 2>&1 ||
        { tail -n 40 "$1.log" >&2; fail "the build in $1 failed (log: $1.log)"; }
    local cache
    for cache in "$1"/build*/CMakeCache.txt; do
        if grep -q '^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=.' "$cache"; then
            fail "$cache compiles through a launcher: $(grep '^CMAKE_CXX_COMPILER_LAUNCHER' "$cache")"
        fi
    done
}

if [ -n "$(git status --porcelain)" ]; then
    echo "note: this tree has changes not committed; comparing two fresh clones of $commit"
    first=$work/first/truth-or-dare
    mkdir -p "$work/first"
    build_clone "$first"
else
    first=$root
fi
# Another path, another folder name, another minute.
second=$work/elsewhere/another-name
mkdir -p "$work/elsewhere"
build_clone "$second"

differences=0
for pattern in "${files[@]}"; do
    # The pattern names one file in each tree.
    a=$(cd "$first" && { compgen -G "$pattern" || true; })
    b=$(cd "$second" && { compgen -G "$pattern" || true; })
    if [ -z "$a" ] || [ "$(wc -l <<<"$a")" -ne 1 ]; then
        fail "not one file $pattern in $first"
    fi
    [ "$a" = "$b" ] || fail "$pattern: $a here, but $b in the clone"
    sum_a=$(sha256sum <"$first/$a" | cut -d' ' -f1)
    sum_b=$(sha256sum <"$second/$b" | cut -d' ' -f1)
    echo "$sum_a  $a"
    if [ "$sum_a" = "$sum_b" ]; then
        pass "$a: the same bytes from both clones"
    else
        echo "$sum_b  $b (the clone's)"
        echo "FAIL: $a differs between the clones; diffoscope says:" >&2
        timeout 300 diffoscope --text - "$first/$a" "$second/$b" 2>&1 | head -n 80 >&2 || true
        differences=$((differences + 1))
    fi
done
[ "$differences" -eq 0 ] || fail "$differences of ${#files[@]} files differ between two builds of $commit"
echo "all $passed files built reproducibly"
