#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the guest that runs the 32-bit Wine tests where this machine's
# kernel runs no 32-bit programs, and prints the folder it is in: a Debian 12
# image made by debvm-create (with mmdebstrap) from Debian's packages alone,
# through this machine's own apt sources, a disk.img that debvm-run boots.
# It is built once per machine and kept under
# ${XDG_CACHE_HOME:-$HOME/.cache}/truth-or-dare/guest, keyed by the release,
# the guest's package list (packages.txt beside this script), debvm's
# version and the scripts that make it (the first boot's X server is the
# tests' own, tests/harness/session.sh); it counts only once it carries the
# stamp written after its first boot.
#   tools/guest/build-image.sh            builds if needed, prints the folder
#   tools/guest/build-image.sh --cached   prints the folder of a finished
#                                         image, or fails: no build
set -eu

cached_only=false
if [ "${1:-}" = --cached ]; then
    cached_only=true
    shift
fi
say() { echo "build-image: $*" >&2; }

here=$(cd "$(dirname "$0")" && pwd)
release=bookworm
packages=$(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$here/packages.txt")
tests=$(dirname "$(dirname "$here")")/tests
key=$( { echo "$release"; echo "$packages"
         dpkg-query -W -f='${Version}\n' debvm 2>/dev/null || echo none
         cat "$here/build-image.sh" "$here/image-init.sh" "$here/first-boot.sh" \
             "$tests/checks.sh" "$tests/harness/session.sh"; } |
       sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/truth-or-dare/guest
image=$cache/$key

if [ -f "$image/.complete" ]; then
    echo "$image"
    exit 0
fi
if $cached_only; then
    exit 1
fi

# One build of each image at a time: a second caller waits, then takes it.
mkdir -p "$cache"
exec 9>"$cache/$key.lock"
if ! flock -n 9; then
    say "another build of this guest is running; waiting for it"
    flock 9
fi
if [ -f "$image/.complete" ]; then
    echo "$image"
    exit 0
fi
say "no guest in $cache yet; building it once for this machine (README.md says how long it takes)"
scratch=$cache/$key.partial
rm -rf "$scratch" "$image"
mkdir -p "$scratch"

# This machine's Debian archives, as its apt sources name them; the guest
# keeps none of them.
python3 "$here/debian-sources.py" > "$scratch/debian.sources"
[ -s "$scratch/debian.sources" ] || { say "no Debian archive among this machine's apt sources"; exit 1; }

# The 64-bit packages are installed as usual. Those of the i386 architecture
# are only unpacked here: their maintainer scripts may run 32-bit programs,
# which this machine may not run; the guest's first boot configures them.
amd64_packages=""
i386_packages=""
for package in $packages; do
    case "$package" in
        *:i386) i386_packages="$i386_packages $package" ;;
        *) amd64_packages="$amd64_packages,$package" ;;
    esac
done
say "step 1/2: the image, with debvm-create"
# No init system: image-init.sh is the guest's first process. No package
# lists: the image keeps nothing that names an archive. Past "--", for
# mmdebstrap: the initial RAM disk holds only what finds the guest's disk
# (it is unpacked at every boot, under emulation); the kernel gets no driver
# for the network card that debvm-run always gives the guest, which has no
# network.
export TRUTHORDARE_GUEST_INIT="$here/image-init.sh"
# shellcheck disable=SC2016
debvm-create --release="$release" --output="$scratch/disk.img" --size=8G \
    --hostname=guest --initsystem=none --skip=packagelists -- \
    --architectures=amd64,i386 --include="${amd64_packages#,}" \
    --essential-hook='mkdir -p "$1"/etc/initramfs-tools/conf.d "$1"/usr/share/initramfs-tools/modules.d' \
    --essential-hook='echo MODULES=list > "$1"/etc/initramfs-tools/conf.d/guest' \
    --essential-hook='printf "%s\n" virtio_pci virtio_blk ext4 > "$1"/usr/share/initramfs-tools/modules.d/guest' \
    --essential-hook='mkdir -p "$1"/etc/modprobe.d && echo "install virtio_net /bin/false" > "$1"/etc/modprobe.d/no-network.conf' \
    --customize-hook='install -m 755 "$TRUTHORDARE_GUEST_INIT" "$1"/sbin/init' \
    --customize-hook='rm -f "$1"/var/cache/apt/archives/*.deb' \
    --customize-hook="chroot \"\$1\" apt-get install -y -q --no-install-recommends --download-only$i386_packages" \
    --customize-hook='chroot "$1" sh -c "dpkg --unpack --force-depends /var/cache/apt/archives/*.deb"' \
    --customize-hook='rm -f "$1"/var/cache/apt/archives/*.deb' \
    --customize-hook='rm -f "$1"/etc/apt/sources.list "$1"/etc/apt/sources.list.d/*' \
    "$scratch/debian.sources" >&2

# Nothing in the guest names the archives it came from.
python3 "$here/debian-sources.py" --hosts > "$scratch/hosts"
for folder in etc var/lib/apt var/cache/apt; do
    mkdir -p "$scratch/check/$(dirname "$folder")"
    debugfs -R "rdump /$folder \"$scratch/check/$(dirname "$folder")\"" "$scratch/disk.img" 2>/dev/null
    [ -d "$scratch/check/$folder" ] || { say "could not read /$folder out of the image"; exit 1; }
done
if grep -rlsF -f "$scratch/hosts" "$scratch/check" > "$scratch/named"; then
    say "the image still names an archive, in: $(head -n 5 "$scratch/named" | tr '\n' ' ')"
    exit 1
fi
rm -rf "$scratch/check" "$scratch/hosts" "$scratch/named" "$scratch/debian.sources"

say "step 2/2: the first boot (the 32-bit packages, the Wine prefixes)"
python3 "$here/guest.py" first-boot "$scratch" "$here/first-boot.sh" >&2

touch "$scratch/.complete"
mv "$scratch" "$image"
say "done; the guest is in $image"
echo "$image"
