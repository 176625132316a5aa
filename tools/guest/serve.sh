#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs in the guest (its first process runs it from the shared folder): the
# tests that tools/guest/guest.py hands over there, each from the guest's
# own disk, until it is told to stop. They run side by side, a Wine test to
# every two of the guest's processors, and one after another where it has
# two or fewer: under emulation each keeps about two busy. A job is a folder in
# jobs/ holding in/ (the files, copied as they are), args (the command, NUL
# separated, with the guest's own paths) and, once complete, ready. The
# command's output goes to output as it comes; state/, out/ and tmp/ (the
# test's folder, the files it wrote for the caller, and what it kept of its
# temporary folders) go back in back/, and last the status.
set -u

share=/mnt/share
jobs=/var/tmp/jobs
# The Wine prefixes that the image's first boot set up, one per kind of
# Windows.
templates=/var/lib/truthordare/wine-prefixes

slots=$(($(nproc) / 2))
[ "$slots" -ge 1 ] || slots=1

# Every process of job ID: what a test left running outlives its process
# group where it left it (wineserver starts a session of its own), and
# would slow every later test under emulation. Each job's processes carry
# its id in their environment, which they hand down. Kernel threads have no
# program to kill.
leftovers() {
    local proc pid
    for proc in /proc/[0-9]*; do
        pid=${proc#/proc/}
        [ -e "$proc/exe" ] || continue
        tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qxF "TRUTHORDARE_GUEST_JOB=$1" || continue
        echo "$pid $(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null)"
    done
}

run_job() {
    local job=$1 id here status=0 pid left
    id=$(basename "$job")
    here=$jobs/$id
    rm -rf "$here"
    mkdir -p "$here/tmp" "$here/state" "$here/out" "$job/back/state" "$job/back/out" "$job/back/tmp"
    cp -a "$job/in" "$here/in"
    mapfile -d '' args <"$job/args"
    cd "$here" || return
    setsid env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TMPDIR="$here/tmp" \
        TRUTHORDARE_WINE_TEMPLATES=$templates TRUTHORDARE_GUEST_JOB="$id" "${args[@]}" \
        </dev/null >"$job/output" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        if [ -e "$job/cancel" ]; then
            # What was still running, for the report of a test that hung.
            { echo "guest: cancelled; still running:"; leftovers "$id"; } >>"$job/output"
            kill -TERM -- "-$pid" 2>/dev/null
            sleep 5
            kill -KILL -- "-$pid" 2>/dev/null
        fi
        sleep 0.2
    done
    wait "$pid" || status=$?
    # Whatever the test left running.
    mapfile -t left < <(leftovers "$id")
    for left in "${left[@]}"; do kill -KILL "${left%% *}" 2>/dev/null; done
    # The Wine prefix stays behind: it is large, and the same in every run.
    tar -C "$here/state" --exclude=./prefix -cf - . | tar -C "$job/back/state" -xf -
    cp -a "$here/out/." "$job/back/out/"
    cp -a "$here/tmp/." "$job/back/tmp/"
    sync
    echo "$status" >"$job/status.new"
    mv "$job/status.new" "$job/status"
    cd / && rm -rf "$here"
}

read -r up _ </proc/uptime
echo "$up" >"$share/ready.new"
mv "$share/ready.new" "$share/ready"
while [ ! -e "$share/stop" ]; do
    for job in "$share"/jobs/*; do
        if [ ! -e "$job/ready" ] || [ -e "$job/taken" ]; then
            continue
        fi
        [ "$(jobs -rp | wc -l)" -lt "$slots" ] || break
        : >"$job/taken"
        run_job "$job" &
    done
    sleep 0.2
done
wait
echo "stopped after $(cut -d ' ' -f 1 /proc/uptime) s"
