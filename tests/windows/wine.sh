#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced after tests/realwindow/xsession.sh: Wine in a fresh private prefix
# under the test's own directory, as 32-bit Windows. Its Mono and Gecko
# installers, which would go to the network, are switched off, and so is its
# menu builder, which would put the installer's shortcuts into this user's
# desktop menus. Where this user may make one, Wine runs in a network
# namespace of its own, with no network at all. Nothing of Wine's is left
# running afterwards.

if unshare --net true 2>/dev/null; then
    offline=(unshare --net --)
else
    offline=()
    echo "note: no network namespace here; Wine runs with its downloaders off" >&2
fi

# Wine without network; the X server is still reached through its socket
# file.
wine_run() {
    "${offline[@]}" wine "$@"
}

prepare_wine() {
    local state=$1
    rm -rf "$state"
    mkdir -p "$state/home"
    export WINEPREFIX="$state/prefix" WINEARCH=win32 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
    # Whatever Wine writes outside its prefix stays inside the test's folder.
    export XDG_DATA_HOME="$state/home/data" XDG_CONFIG_HOME="$state/home/config" \
        XDG_CACHE_HOME="$state/home/cache"
    "${offline[@]}" wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot could not set up $WINEPREFIX"
    wineserver --wait
    # Windows' own dialog font, Tahoma, comes with Debian's fonts-wine, but
    # this Wine does not look for it there; without it Qt falls back to a
    # serif face that no Windows shows.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" ||
        fail "no Wine fonts in /usr/share/wine/fonts (package fonts-wine)"
    pass "Wine prefix $WINEPREFIX set up"
}

stop_more() {
    [ -n "${WINEPREFIX:-}" ] && wineserver --kill 2>/dev/null
    return 0
}

# The Unix path of a path inside the prefix's C: drive.
drive_c() {
    echo "$WINEPREFIX/drive_c/$1"
}
