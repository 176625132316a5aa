#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The sudo that tests/reproducible.sh puts first on reprotest's PATH, as
# `sudo`. reprotest 0.7.23 names a host (-h localhost) in every call, which
# Debian 12's sudo 1.9 refuses but for listing privileges; and each sudo sets
# PATH to its secure_path, which would undo reprotest's PATH variation. So
# this drops the host, runs each command with the PATH it was given, less
# the folders that this and reprotest's own sudo wrappers (disorderfs, mkdir,
# fusermount) are in, and stands in for the sudo calls nested in the
# command too.
#   sudo [-h HOST] [-E] [-u USER] [-g GROUP] COMMAND [ARG...]
set -eu

self=$(readlink -f "$0")
path=""
IFS=: read -ra folders <<<"$PATH"
for folder in "${folders[@]}"; do
    case "$folder" in
        "$(dirname "$0")" | "${TMPDIR:-/tmp}"/reprotest.*/bin) ;;
        *) path=${path:+$path:}$folder ;;
    esac
done
options=()
while [ $# -gt 0 ]; do
    case "$1" in
        -h) shift 2 ;;
        -E) options+=("$1"); shift ;;
        -u|-g) options+=("$1" "$2"); shift 2 ;;
        *) break ;;
    esac
done
command=()
for word in "$@"; do
    if [ "$word" = sudo ]; then
        command+=("$self")
    else
        command+=("$word")
    fi
done
exec /usr/bin/sudo "${options[@]}" env "PATH=$path" "${command[@]}"
