#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The sourcing script sets session_name and the arguments below; screens.sh
# reads program and tool.
# shellcheck disable=SC2034,SC2154
#
# Sourced by wineplanted.sh and wineplantedinstaller.sh, which plant DLLs
# beside a program in a Downloads folder: a DLL of each name the game or
# the installer may load that is no KnownDLL, read from the files
# themselves (planted.py), forwarding every function to the system's copy
# and recording that it ran. Wine takes a DLL beside the program first for
# those names (n,b), as Windows does. Before the program under test, a
# canary loads each planted DLL by name, so that each is seen to run when
# it is loaded, and a control program that imports only kernel32 and user32
# shows what Wine's own DLLs load by name into every program with a window;
# a planted DLL that runs beyond those fails the test.
#
#   SCRIPT PROGRAM.exe INSTALLER.exe XWINDOWTOOL STATE_DIR
#
# The planted DLLs are built first, with MinGW-w64 on this machine, into
# STATE_DIR.planted.tar; the script then runs again with it as a fifth
# argument, here or in the guest.

program_file=$(realpath "$1")
installer=$(realpath "$2")
tool=$(realpath "$3")
state=$4
planted_tar=${5:-}
here=$(dirname "${BASH_SOURCE[0]}")

if [ -z "$planted_tar" ]; then
    planted_tar=$(realpath -m "$state.planted.tar")
    scratch=$(mktemp -d)
    if ! /usr/bin/python3 "$here/planted.py" build "$scratch" "$program_file" "$installer"; then
        rm -rf "$scratch"
        echo "FAIL: could not build the planted DLLs" >&2
        exit 1
    fi
    tar -C "$scratch" -cf "$planted_tar" .
    rm -rf "$scratch"
    exec bash "${BASH_SOURCE[-1]}" "$@" "$planted_tar"
fi


# shellcheck source=tests/harness/session.sh
source "$here/../harness/session.sh"
# shellcheck source=tests/harness/screens.sh
source "$here/../harness/screens.sh"
# shellcheck source=tests/harness/games.sh
source "$here/../harness/games.sh"
# shellcheck source=tests/windows/wine.sh
source "$here/wine.sh"
use_wine_for "$program_file"

start_session
prepare_wine "$state"

mkdir "$work/planted"
tar -C "$work/planted" -xf "$planted_tar"
mapfile -t names <"$work/planted/names.txt"
[ "${#names[@]}" -gt 0 ] || fail "planted.py found no DLL to plant"
dlls=()
for name in "${names[@]}"; do dlls+=("$work/planted/$name.dll"); done
# Beside a program, the DLLs take the place of the system's copies.
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$(IFS=,; echo "${names[*]}")=n,b"
export WINEDLLOVERRIDES

# The user's own Downloads folder, as a folder of the prefix: Wine may link
# it to this machine's.
user=$(basename "$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public | head -n 1)")
downloads=$(drive_c "users/$user/Downloads")
[ ! -L "$downloads" ] || rm "$downloads"
downloads_path="C:\\users\\$user\\Downloads"
records=$(drive_c planted-ran)

# plant FOLDER FILE: FILE with the planted DLLs beside it in Downloads\FOLDER.
plant() {
    mkdir -p "$downloads/$1"
    cp "$2" "${dlls[@]}" "$downloads/$1/"
}

# The planted DLLs that ran since the records were last cleared, by name,
# one a line, sorted; the records name PROGRAM+DLL.
ran() {
    local record
    [ -d "$records" ] || return 0
    for record in "$records"/*; do
        [ -e "$record" ] || continue
        record=${record##*+}
        echo "${record%.[dD][lL][lL]}" | tr '[:upper:]' '[:lower:]'
    done | sort -u
}

# The records, by program, for a failure's message.
records_listed() {
    find "$records" -mindepth 1 -printf '%f ' 2>/dev/null || true
}

clear_records() {
    wineserver --wait
    rm -rf "$records"
}

# Waits for the program of start_windows_program to end by itself, with
# status 0.
program_ends() {
    local tries=600 status=0
    while kill -0 "$program_pid" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "$1: still running after a minute"
        sleep 0.1
    done
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || fail "$1: ended with status $status"
}

# Fails if a planted DLL ran beyond those the control program had run.
# expect_no_more_than_control WHAT
expect_no_more_than_control() {
    local found
    found=$(beyond_control "$1")
    [ -z "$found" ] || fail "$found"
}

# What expect_no_more_than_control fails with, empty where nothing ran
# beyond the control's; for a test that goes on to measure more first.
beyond_control() {
    local beyond
    beyond=$(comm -23 <(ran) <(printf '%s\n' "${control_ran[@]}" | sed '/^$/d' | sort -u))
    [ -z "$beyond" ] ||
        echo "$1: the planted $(paste -sd ' ' <<<"$beyond") ran from its folder, beyond the control's; all that ran: $(ran | paste -sd ' ') (records: $(records_listed))"
}

# The canary: each planted DLL, loaded by its bare name, runs and records.
plant canary "$work/planted/canary.exe"
clear_records
status=0
wine_run "$downloads_path\\canary\\canary.exe" </dev/null >"$work/canary.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "canary: $status of ${#names[@]} planted DLLs did not load by name"
missing=$(comm -13 <(ran) <(printf '%s\n' "${names[@]}" | sort -u))
[ -z "$missing" ] || fail "canary: $(paste -sd ' ' <<<"$missing") loaded but recorded nothing"
pass "canary: each planted DLL runs and records when loaded by name: ${names[*]}"

# The control: what Wine's own DLLs load by name into a program with a
# window.
plant control "$work/planted/control.exe"
clear_records
start_windows_program "$downloads_path\\control\\control.exe"
program_ends "control"
mapfile -t control_ran < <(ran)
pass "control: Wine's own DLLs load by name, beside a program that imports only kernel32 and user32: ${control_ran[*]:-none}"
