#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Whether this machine's kernel runs 32-bit x86 programs (status 0), which
# decides whether the 32-bit Wine tests need the guest. It starts the
# smallest such program, one that only exits, so that it needs none of the
# i386 packages and answers before they are installed; a kernel without
# IA-32 emulation refuses to start it ("Exec format error"), or kills it at
# its first system call.
#   tools/guest/runs-32bit.sh
set -u
probe=$(mktemp "${TMPDIR:-/tmp}/runs-32bit.XXXXXX") || exit 2
trap 'rm -f "$probe"' EXIT
# An ELF header (32-bit, little-endian, executable, i386, entry 0x08048054),
# one loadable segment of the file's 91 bytes at 0x08048000, and the code:
# xor ebx,ebx; xor eax,eax; inc eax; int 0x80 (exit with status 0).
{
    printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000'
    printf '\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000'
    printf '\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000'
    printf '\000\000\000\000'
    printf '\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010'
    printf '\133\000\000\000\133\000\000\000\005\000\000\000\000\020\000\000'
    printf '\061\333\061\300\100\315\200'
} >"$probe"
chmod +x "$probe"
"$probe" 2>/dev/null
