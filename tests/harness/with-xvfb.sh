#!/bin/bash
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs a command that is no test of its own on the tests' private Xvfb,
# started by session.sh as for every test: the benchmark's cold starts run
# there (make bench). The command gets the session's DISPLAY and environment;
# the X server goes when the command ends.
#
#   tests/harness/with-xvfb.sh COMMAND [ARG...]
#
# Ends with the command's status. An X server that would not start or went
# away is reported as the harness's failure ("HARNESS FAILURE (X server)"),
# a failed command with "FAIL:".
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }

session_name=with-xvfb
# shellcheck source=tests/harness/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

start_session
# In the foreground, so that an interrupt reaches the command, which ends
# what it started itself; the clean-up then stops the X server.
status=0
"$@" || status=$?
case "$status" in
    0) ;;
    130 | 143) interrupted=true; exit "$status" ;;
    *) echo "FAIL: $1 ended with status $status" >&2; exit "$status" ;;
esac
