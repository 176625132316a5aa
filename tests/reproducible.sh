#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The same commit gives the same bytes, however it is built: the Debian
# package, and each Windows .exe, zip and installer, and the bill of
# materials of each, with the SHA256SUMS beside them. reprotest builds a
# fresh clone of the commit again as a user builds a release (make package
# windows), from nothing: not through the compiler cache that this tree's
# builds share (tools/ccache.sh), so that an object it handed out wrongly
# shows here. It varies all that it knows a build may wrongly depend on: the
# time, the locale, the time zone, the umask, the user and group, the build
# path, HOME, the order of the files in each folder, the kernel that uname
# names, the number of processors, PATH, the environment, the host and
# domain names, and the address layout (ASLR). Every file must equal this
# tree's, byte for byte; diffoscope explains any difference. Where this
# tree holds changes not yet committed, a first fresh clone of the commit is
# built plainly and stands in for it.
#
# reprotest changes the user through sudo, and the host name in a namespace
# of its own, so this runs as root (through sudo where it is not). The build
# user, truthordare-build, is made where it does not exist yet. Qt for
# Windows is read from its cache (tools/build-qt-windows.sh), mounted where
# that user can read it, and under another path: so that no path of the
# cache reaches the files either.
#
#   tests/reproducible.sh   (from the project root, after make package windows)
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env bash "$0" "$@"
fi

root=$(pwd)
check_name=reproducible
# shellcheck source=tests/checks.sh
source "$root/tests/checks.sh"

commit=$(git -c safe.directory="$root" rev-parse HEAD)
# Each pattern names one file; each package folder's SHA256SUMS names the
# rest of what it ships.
files=(build/package/truth-or-dare_*.deb build/package/truth-or-dare_*.spdx.json
       build-windows/truth-or-dare.exe build-windows/package/truth-or-dare-*-win32.zip
       build-windows/package/truth-or-dare-*-win32.exe
       build-windows/package/truth-or-dare-*-win32.spdx.json
       build-windows64/truth-or-dare.exe build-windows64/package/truth-or-dare-*-win64.zip
       build-windows64/package/truth-or-dare-*-win64.exe
       build-windows64/package/truth-or-dare-*-win64.spdx.json)
package_folders=(build/package build-windows/package build-windows64/package)
build_user=truthordare-build
# The release, as a user builds it, and then a look that nothing compiled
# through a launcher.
build_command='make -j COMPILER_CACHE= package windows &&
    ! grep -H "^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=." build*/CMakeCache.txt'

# A build knows nothing of the make that runs this check: its job slots, its
# phase log (tools/phase.sh), its compiler cache.
unset MAKEFLAGS MFLAGS MAKELEVEL TRUTHORDARE_PHASE_LOG
export CCACHE_DISABLE=1

# A fresh clone of the commit at DIR. reprotest copies the source for each
# build it makes, so it gets this, not the tree with its build folders.
clone() {
    git -c safe.directory="$root" clone --quiet --no-hardlinks "$root" "$1"
    git -C "$1" checkout --quiet --detach "$commit"
}

if [ -n "$(git -c safe.directory="$root" status --porcelain)" ]; then
    echo "note: this tree has changes not committed; comparing with a fresh clone of $commit"
    first=$work/first/truth-or-dare
    mkdir -p "$work/first"
    clone "$first"
    echo "building $commit in $first"
    (cd "$first" && sh -ec "$build_command") >"$first.log" 2>&1 ||
        { tail -n 40 "$first.log" >&2; fail "the build in $first failed (log: $first.log)"; }
else
    first=$root
fi

# What is compared: each pattern's one file, and every file that a package
# folder's SHA256SUMS names, with the SHA256SUMS itself.
cd "$first"
compared=()
for pattern in "${files[@]}"; do
    found=$(compgen -G "$pattern" || true)
    if [ -z "$found" ] || [ "$(wc -l <<<"$found")" -ne 1 ]; then
        fail "not one file $pattern in $first"
    fi
    compared+=("$found")
done
for folder in "${package_folders[@]}"; do
    [ -f "$folder/SHA256SUMS" ] || fail "no $folder/SHA256SUMS in $first"
    (cd "$folder" && sha256sum --check --quiet SHA256SUMS) ||
        fail "$folder/SHA256SUMS does not match its files in $first"
    compared+=("$folder/SHA256SUMS")
    while read -r _ name; do
        compared+=("$folder/$name")
    done <"$folder/SHA256SUMS"
done
mapfile -t compared < <(printf '%s\n' "${compared[@]}" | sort -u)
cd "$root"

# The control: these files, laid out as reprotest lays out a build's.
control=$work/control
mkdir -p "$control/source-root"
(cd "$first" && cp --parents -a -t "$control/source-root" "${compared[@]}")

# The build user; another check running beside this one may make it first.
if ! getent passwd "$build_user" >/dev/null; then
    useradd --system --user-group --home-dir /nonexistent --no-create-home \
        --shell /usr/sbin/nologin "$build_user" 2>/dev/null ||
        getent passwd "$build_user" >/dev/null ||
        fail "could not make the build user $build_user"
fi

source_root=$work/source/truth-or-dare
mkdir -p "$work/source"
clone "$source_root"
# Qt for Windows and its source (tools/build-qt-windows.sh), built before
# this check by this tree's make: read-only, where the build user reaches it.
qt_cache=${XDG_CACHE_HOME:-$HOME/.cache}/truth-or-dare/qt-windows
[ -d "$qt_cache" ] || fail "no Qt for Windows in $qt_cache: run make windows first"
mounted_cache=$work/cache
mkdir -p "$mounted_cache/truth-or-dare/qt-windows" "$work/tmp" "$work/store" "$work/bin"
chmod 755 "$work" "$work/cache" "$work/cache/truth-or-dare" "$work/bin"
# reprotest's folders, and the build user's temporary files, as in /tmp.
chmod 1777 "$work/tmp"
# reprotest's sudo calls, through tests/reprotest-sudo.sh.
ln -s "$(dirname "$(readlink -f "$0")")/reprotest-sudo.sh" "$work/bin/sudo"
# disorderfs, which shuffles the order of each folder's files, mounts FUSE as
# the build user once that variation runs; /dev/fuse is open to all users
# where udev sets it up as Debian's fuse package asks, but a container may
# leave it root's. In the namespace of this check, a node of its own stands
# in for it.
mknod -m 666 "$work/fuse" c 10 229

echo "reprotest: building $commit again in $work/tmp, varying all it can"
status=0
# shellcheck disable=SC2016
PATH=$work/bin:$PATH XDG_CACHE_HOME=$mounted_cache TMPDIR=$work/tmp \
    unshare --mount --propagation private sh -ec '
        mount --bind "$1" "$2"
        mount -o remount,bind,ro "$2"
        mount --bind "$3" /dev/fuse
        shift 3
        exec "$@"' sh "$qt_cache" "$mounted_cache/truth-or-dare/qt-windows" "$work/fuse" \
    reprotest --verbosity 1 --min-cpus 1 \
        --variations "+all,user_group.available+=$build_user:$build_user,domain_host.use_sudo=1" \
        --store-dir "$work/store/result" --control-build "$control" \
        --build-command "$build_command" "$source_root" \
        "$(printf '"%s" ' "${compared[@]}")" -- null \
        >"$work/reprotest.log" 2>&1 || status=$?

diffoscope_output=$(compgen -G "$work/store/result/*.diffoscope.out" || true)
if [ "$status" -eq 0 ]; then
    grep -q '^Reproduction successful' "$work/reprotest.log" ||
        { cat "$work/reprotest.log" >&2; fail "reprotest said nothing of its result"; }
    grep 'INFO:reprotest.*variation' "$work/reprotest.log" || true
    for file in "${compared[@]}"; do
        echo "$(sha256sum <"$first/$file" | cut -d' ' -f1)  $file"
        pass "$file: the same bytes from a build that varied all"
    done
    echo "all $passed files built reproducibly"
elif [ -n "$diffoscope_output" ] && [ -s "$diffoscope_output" ]; then
    grep 'INFO:reprotest.*variation' "$work/reprotest.log" >&2 || true
    echo "FAIL: the files differ between $first and the varied build of $commit; diffoscope says:" >&2
    head -n 200 "$diffoscope_output" >&2
    fail "reprotest found the build of $commit not reproducible"
else
    # The build's output, less the script reprotest ran it with: where it
    # first failed, and its end.
    grep -v '^    ' "$work/reprotest.log" >"$work/build.log" || true
    grep -n -m 10 -B 10 -E '\*\*\*|Error|Traceback' "$work/build.log" | head -n 80 >&2 || true
    echo "..." >&2
    tail -n 30 "$work/build.log" >&2
    fail "reprotest could not build $commit (exit status $status)"
fi
