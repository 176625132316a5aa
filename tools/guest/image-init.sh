#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The guest's first process (/sbin/init in the image, which debvm-create
# builds without an init system): no service manager, only what the tests
# stand on. It mounts the kernel's file systems and the shared folder
# that the machine running the guest offers (tag "share"), runs the boot.sh
# it finds there (tools/guest/guest.py puts it there), and powers off when
# that ends, whatever it did.
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH
# The initial RAM disk hands some of these over already mounted.
mountpoint -q /proc || mount -t proc proc /proc
mountpoint -q /sys || mount -t sysfs sysfs /sys
mountpoint -q /dev || mount -t devtmpfs devtmpfs /dev
mkdir -p /dev/pts /dev/shm
mount -t devpts -o gid=5,mode=620 devpts /dev/pts
mount -t tmpfs -o mode=1777 tmpfs /dev/shm
mount -t tmpfs -o mode=755 tmpfs /run
mount -t tmpfs -o mode=1777 tmpfs /tmp
mount -o remount,rw /
hostname -F /etc/hostname
modprobe 9pnet_virtio
modprobe 9p
mkdir -p /mnt/share
if mount -t 9p -o trans=virtio,version=9p2000.L,msize=1048576 share /mnt/share; then
    bash /mnt/share/boot.sh > /mnt/share/boot.log 2>&1
    echo "$?" > /mnt/share/boot.status
    umount /mnt/share
else
    echo "guest: no shared folder" >&2
fi
sync
mount -o remount,ro /
echo o > /proc/sysrq-trigger
sleep 60
