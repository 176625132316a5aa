#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A shipped program must carry no trace of the machine that built it: none
# of the given folders (the source and build folders, the Qt it was linked
# with), nor the builder's home or cache folder, may appear in it, in 8-bit
# or in UTF-16 strings.
#
#   build-paths.sh PROGRAM FOLDER...
set -euo pipefail

program=$1
shift
check_name=build-paths
# shellcheck source=tests/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

[ -f "$program" ] || fail "no program $program"
folders=("$@" "$HOME" "${XDG_CACHE_HOME:-$HOME/.cache}")
strings -a -n 4 "$program" >"$work/strings"
strings -a -n 4 -e l "$program" >>"$work/strings"
[ -s "$work/strings" ] || fail "no strings read from $program"

hits=0
for folder in "${folders[@]}"; do
    folder=$(realpath -m "$folder")
    [ "$folder" != / ] || continue
    # The folder itself or a path inside it: its name not followed by more of
    # a file name ("/root" but not "/rootfs").
    pattern=$(printf '%s' "$folder" | sed 's/[][\.*^$+?(){}|]/\\&/g')
    if grep -E -- "$pattern(/|\$|[^[:alnum:]._+-])" "$work/strings" >"$work/hits"; then
        echo "$folder appears in $program:" >&2
        head -n 5 "$work/hits" >&2
        hits=$((hits + 1))
    else
        pass "no $folder in $(basename "$program")"
    fi
done
[ "$hits" -eq 0 ] || fail "$hits of the build machine's folders appear in $program"
