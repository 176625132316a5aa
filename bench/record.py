#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the benchmark and keeps its table in a Markdown file.

    record.py RESULTS.md COMMAND [ARG...]

COMMAND's output goes to the terminal as it comes. Once COMMAND has ended
with status 0, RESULTS.md is written anew: a header with the date, the
processors this run could use (as nproc counts them) and the load average
at its start and at its end, then the output as it was printed. A failed or
interrupted run leaves RESULTS.md as it was. Ends with COMMAND's status.
"""

import os
import subprocess
import sys
import time

# REUSE-IgnoreStart
HEADER = """<!--
SPDX-FileCopyrightText: {year} Truth or Dare developers
SPDX-License-Identifier: GPL-3.0-or-later
-->

# Benchmark results

Written by `make bench` (`bench/record.py`); the next run replaces it. What
each line measures, and how to read it: [README.md](README.md).

A run on {date}, {cores} cores (`nproc`), load average {load} at its start
and {end_load} at its end.

"""
# REUSE-IgnoreEnd


def results(year, date, cores, load, end_load, output):
    """The file's text: the header, then the output in a code block."""
    if not output.endswith("\n"):
        output += "\n"
    return (HEADER.format(year=year, date=date, cores=cores, load=load, end_load=end_load)
            + "```\n" + output + "```\n")


def load_average():
    """The load average of the last minute, as the header gives it."""
    return "%.2f" % os.getloadavg()[0]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip())
    path = sys.argv[1]
    command = sys.argv[2:]

    # How busy the machine was as the run began and ended: the load moves
    # the milliseconds, not the instruction counts.
    now = time.gmtime()
    date = time.strftime("%a %b %d %H:%M UTC %Y", now)
    cores = len(os.sched_getaffinity(0))
    load = load_average()

    # Bytes, passed on as they are: the table holds "µ" whatever the locale.
    lines = []
    try:
        child = subprocess.Popen(command, stdout=subprocess.PIPE)
    except OSError as error:
        print(f"{command[0]}: {error.strerror}", file=sys.stderr)
        return 127
    with child:
        try:
            for line in child.stdout:
                sys.stdout.buffer.write(line)
                sys.stdout.buffer.flush()
                lines.append(line)
        except KeyboardInterrupt:
            # The benchmark got the same interrupt and ends by itself.
            child.wait()
            print(f"{path} left as it was: the run was interrupted", file=sys.stderr)
            return 130
    status = child.returncode
    if status != 0:
        print(f"{path} left as it was: the benchmark failed", file=sys.stderr)
        return status if status > 0 else 128 - status

    output = b"".join(lines).decode("utf-8", errors="replace")
    text = results(now.tm_year, date, cores, load, load_average(), output)
    temporary = path + ".new"
    with open(temporary, "w", encoding="utf-8") as file:
        file.write(text)
    os.replace(temporary, path)
    print(f"Written to {path}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
