#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The sourcing script sets program; session.sh sets work and reads
# program_pid.
# shellcheck disable=SC2154,SC2034
#
# Sourced after tests/harness/session.sh and screens.sh: Wine in a fresh private prefix
# under the test's own directory, as 32- or 64-bit Windows, whichever the
# program under test is (use_wine_for). Its Mono and Gecko installers, which
# would go to the network, are switched off, and so is its menu builder,
# which would put the installer's shortcuts into this user's desktop menus.
# Where this user may make one, Wine runs in a network namespace of its own,
# with no network at all. Nothing of Wine's is left running afterwards.
#
# 32-bit Wine is itself a 32-bit Linux program, and some kernels run none
# (no IA-32 emulation). There a 32-bit test, or a 64-bit one that needs
# 32-bit support beside it (require_wow64), runs itself again, whole, in a
# Debian guest whose kernel does (tools/guest/): the guest that CTest's
# wine_guest_start booted, whose folder it hands over in TRUTHORDARE_GUEST,
# or else one booted for this test alone. With the guest switched off
# (tools/guest/README.md), or where there is no qemu either, it ends as
# skipped (status 77), never as passed. In the guest, the guest's server
# hands over in TRUTHORDARE_WINE_TEMPLATES a folder of prefixes set up once,
# one for each kind of Windows (win32, win64).

skip_status=77
wine_here=$(dirname "${BASH_SOURCE[0]}")
# The test's own command line, to run it again in the guest.
wine_script=${BASH_SOURCE[-1]}
wine_script_args=("$@")

skip() {
    echo "SKIP: $*"
    exit "$skip_status"
}

# 32-bit Wine, which a 32-bit program needs, and which a 64-bit Windows as
# players have it runs beside its own (WoW64). Where it does not start, a
# plain 32-bit program tells whether the kernel runs none at all (the test
# then runs in the guest, or is skipped) or Wine is broken (a failure).
require_wine32() {
    local output
    output=$(/usr/lib/wine/wine --version 2>&1) && return 0
    local plain=/lib/ld-linux.so.2
    [ -e "$plain" ] || harness_fail Wine "32-bit Wine does not start ($output), and no 32-bit libc is installed"
    local plain_output
    plain_output=$("$plain" --version 2>&1 >/dev/null) ||
        run_in_guest "$plain: ${plain_output:+${plain_output##*: }}${plain_output:-killed at its start}"
    harness_fail Wine "32-bit Wine does not start, though 32-bit programs run: $output"
}

# Whether this machine runs the Wine of $wine_arch, found by starting it.
require_wine() {
    local output
    if [ "$wine_arch" = win32 ]; then require_wine32; fi
    output=$("$WINELOADER" --version 2>&1) || harness_fail Wine "Wine ($wine_arch) does not start: $output"
    echo "Wine: $output ($wine_arch)"
}

# For a test whose 64-bit program does what it does differently where
# Windows runs 32-bit programs too, as every 64-bit Windows does: an
# installer's Program Files and registry views. Its prefix then has WoW64,
# here or in the guest.
require_wow64() {
    [ "$wine_arch" = win64 ] || return 0
    require_wine32
    wine_wow64=1
}

# Runs this test again in the guest and ends with its status; its output
# comes as it goes, and its folder ($state), the files it writes for the
# caller ($screenshot) and the screens and logs it keeps come back. The
# programs and tools under test go onto the guest's own disk: run from the
# shared folder, a 32-bit .exe crashed at its first instruction.
run_in_guest() {
    local reason=$1 arg args=()
    [ "${TRUTHORDARE_WINE_GUEST:-1}" = 1 ] ||
        skip "this kernel runs no 32-bit programs ($reason), and the guest that does is switched off (TRUTHORDARE_WINE_GUEST=0)"
    command -v qemu-system-x86_64 >/dev/null ||
        skip "this kernel runs no 32-bit programs ($reason), and there is no qemu-system-x86_64 for a guest that does"
    for arg in "${wine_script_args[@]}"; do
        if [ "$arg" = "$state" ]; then
            args+=("state:$arg")
        elif [ -n "${screenshot:-}" ] && [ "$arg" = "$screenshot" ]; then
            args+=("out:$arg")
        elif [ -f "$arg" ]; then
            args+=("in:$arg")
        else
            harness_fail guest "cannot hand $arg to the guest: it is no file, nor the test's folder"
        fi
    done
    echo "this kernel runs no 32-bit programs ($reason): the test runs in the guest"
    # The test in the guest reports for itself; this run has nothing to clean.
    trap - EXIT
    rm -rf "$work"
    local guest=$wine_here/../../tools/guest/guest.py
    if [ -n "${TRUTHORDARE_GUEST:-}" ]; then
        exec python3 "$guest" run "$TRUTHORDARE_GUEST" bash "test:$wine_script" "${args[@]}"
    fi
    exec python3 "$guest" play bash "test:$wine_script" "${args[@]}"
}

if unshare --net true 2>/dev/null; then
    offline=(unshare --net --)
else
    offline=()
    echo "note: no network namespace here; Wine runs with its downloaders off" >&2
fi

# Wine for the Windows program FILE: 32- or 64-bit, as the file is. Ends the
# test as skipped where this machine cannot run that Wine.
use_wine_for() {
    case "$(file -b "$1")" in
        PE32+\ *) wine_arch=win64 WINELOADER=/usr/lib/wine/wine64 ;;
        PE32\ *) wine_arch=win32 WINELOADER=/usr/lib/wine/wine ;;
        *) fail "$1 is no Windows program: $(file -b "$1")" ;;
    esac
    export WINELOADER
    require_wine
}

# Wine without network; the X server is still reached through its socket
# file. Debian's Wine has no preloader to hold the addresses Windows needs
# before anything else takes them, and the kernel puts its loader's heap
# anywhere in the gigabyte above the loader: now and then across
# 0x7ffe0000, and that process dies at its start ("failed to map the shared
# user data"). Without address randomization (setarch -R), which every
# process Wine starts inherits, the heap starts right above the loader.
wine_command=("${offline[@]}" setarch -R)
wine_run() {
    "${wine_command[@]}" "$WINELOADER" "$@"
}

# Whether the desktop process shows: each of its first windows makes an X
# window of class explorer.exe, and none can be made before the desktop.
desktop_shown() {
    kill -0 "$desktop_pid" 2>/dev/null ||
        harness_fail Wine "the desktop process (explorer.exe) ended: $(tail -n 3 "$work/desktop.log")"
    [ -n "$(xdotool search --class '^explorer\.exe$' 2>/dev/null)" ]
}

# Starts the Windows program PATH, its output in program.log; sets
# program_pid. A program's first window makes Wine start the desktop process,
# explorer.exe, and wait 10 s at most for it; on a busy machine that is too
# short, and then no window of the program's can be made ("The explorer
# process failed to start."). So the desktop is started here first, after
# whatever Wine ran before has ended, and waited for as long as it takes;
# the program finds it up. It ends a second after the program, as the one
# Wine starts by itself does.
start_windows_program() {
    wineserver --wait
    # By its path: started by name, it runs under start.exe, which keeps it
    # running after the program has ended.
    wine_run "$(drive_c windows/system32/explorer.exe)" /desktop </dev/null \
        >"$work/desktop.log" 2>&1 &
    desktop_pid=$!
    local rounds=10
    until eventually desktop_shown; do
        rounds=$((rounds - 1))
        [ "$rounds" -gt 0 ] || harness_fail Wine "the desktop process (explorer.exe) never showed"
    done
    wine_run "$1" </dev/null >"$work/program.log" 2>&1 &
    program_pid=$!
}

# What screens.sh's start_program runs: $program under Wine. A test that
# starts something else defines its own after sourcing this file.
launch() {
    start_windows_program "$program"
}

prepare_wine() {
    local state=$1
    # A run that was killed left its prefix's server behind.
    if [ -d "$state/prefix" ]; then WINEPREFIX=$state/prefix end_wineserver || true; fi
    rm -rf "$state"
    mkdir -p "$state/home"
    # Wine's errors only: they name what went wrong under a failed test.
    export WINEPREFIX="$state/prefix" WINEARCH=$wine_arch WINEDEBUG=-all,err+all
    export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe=d"
    # Whatever Wine writes outside its prefix stays inside the test's folder.
    export XDG_DATA_HOME="$state/home/data" XDG_CONFIG_HOME="$state/home/config" \
        XDG_CACHE_HOME="$state/home/cache"
    # In the guest, a copy of the prefix its image set up once, where
    # wineboot takes minutes: wineboot --init then finds it up to date.
    if [ -n "${TRUTHORDARE_WINE_TEMPLATES:-}" ]; then
        cp -a "$TRUTHORDARE_WINE_TEMPLATES/$wine_arch" "$WINEPREFIX" ||
            harness_fail Wine "could not copy the Wine prefix $TRUTHORDARE_WINE_TEMPLATES/$wine_arch"
    fi
    wine_run wineboot --init >"$work/wineboot.log" 2>&1 ||
        harness_fail Wine "wineboot could not set up $WINEPREFIX: $(tail -n 3 "$work/wineboot.log")"
    wineserver --wait
    if [ -n "${wine_wow64:-}" ] && [ ! -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
        harness_fail Wine "the 64-bit prefix $WINEPREFIX has no 32-bit support (WoW64)"
    fi
    # Windows' own dialog font, Tahoma, comes with Debian's fonts-wine, but
    # this Wine does not look for it there; without it Qt falls back to a
    # serif face that no Windows shows.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" ||
        harness_fail Wine "no Wine fonts in /usr/share/wine/fonts (package fonts-wine)"
    sign_in 96
    pass "Wine prefix $WINEPREFIX set up, as Windows at 100 %"
}

# The settings of Windows' that change what a player sees, where Wine's own
# differ or may: Windows has them when its user signs in, and a program
# reads them as it starts, so they are set while no program of the prefix
# runs, with the screen's scale, DPI (96 is 100 %, 144 is 150 %).
#   - ClearType, Windows' font smoothing since Vista: FontSmoothing "2" with
#     FontSmoothingType 2, the default contrast (FontSmoothingGamma 0) and
#     stripes in RGB order (FontSmoothingOrientation 1). Wine's own type is 1,
#     grey smoothing, in which the Qt of the .exe draws captions at 144 dpi
#     with strokes missing ("Suomit all Names").
#   - The dialog font: Qt's widgets ask for "MS Shell Dlg 2", which Windows
#     maps to Tahoma (copied into the prefix above).
#   - LogPixels, the screen's scale: Windows takes a new one at the next
#     sign-in, never in a running session.
#   sign_in DPI
sign_in() {
    local defaults
    defaults=$(drive_c defaults.reg)
    wineserver --wait
    cat >"$defaults" <<EOF
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"FontSmoothing"="2"
"FontSmoothingType"=dword:00000002
"FontSmoothingGamma"=dword:00000000
"FontSmoothingOrientation"=dword:00000001
"LogPixels"=dword:$(printf %08x "$1")

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]
"MS Shell Dlg 2"="Tahoma"
EOF
    wine_run reg import 'C:\defaults.reg' >"$work/defaults.log" 2>&1 ||
        harness_fail Wine "could not set Windows' defaults at $1 dpi: $(tail -n 3 "$work/defaults.log")"
    rm "$defaults"
    wineserver --wait
}

# A passing run leaves no prefix behind: each is over a gigabyte, and the
# next run makes a fresh one anyway. A failed run keeps it to look into, and
# so does a run whose server has not gone yet: its prefix's inode, freed,
# could go to another test's new prefix, which that server would then serve
# (end_wineserver says why).
#   stop_more STATUS
stop_more() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    end_wineserver || return 0
    [ "$1" -ne 0 ] || rm -rf "$WINEPREFIX"
}

# Ends the Wine server of $WINEPREFIX and its programs, and waits until it
# has gone. Wine finds a prefix's server by the inode of the prefix's
# folder, and a prefix made in place of a removed one often gets the same
# inode: a server still on its way out would serve the new prefix, and take
# the new prefix's programs with it as it ends.
#   end_wineserver   fails where the server has not gone within a minute
end_wineserver() {
    wineserver --kill 2>/dev/null || true
    timeout 60 wineserver --wait 2>/dev/null
}

# The Unix path of a path inside the prefix's C: drive.
drive_c() {
    echo "$WINEPREFIX/drive_c/$1"
}
