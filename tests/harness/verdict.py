#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What failed in a run of a test on the harness, from the harness's own
report lines: "HARNESS FAILURE (PART): ..." where what the test stands on
failed, else "FAIL: ..." where the program did.

    verdict.py OUTPUT         the output of a failed run
    verdict.py --ctest-runs JUNIT OUTPUT SUFFIX WHERE
                              a CTest run of several tests, each repeated
                              until it failed (ctest --repeat
                              until-fail:N), with the fixtures they require
                              (the 32-bit Wine tests' guest): OUTPUT is
                              what ctest printed, JUNIT its report (ctest
                              --output-junit), which holds each test's
                              last run (an interrupted ctest writes none)

Prints one line: "harness (PART)" (each part named once, in the order they
failed, where a run of several sessions saw more than one), "game", or "no
verdict" where the run ended without either line (killed, or timed out).
For a CTest run, one line per test, fixtures too, tab-separated: its name
and SUFFIX, its runs, how many passed and how many were skipped, and what
failed (with CTest's word for a run without a verdict, and "output in
WHERE"), empty where no run did.
"""

import collections
import re
import sys
import xml.etree.ElementTree as ElementTree

HARNESS = re.compile(r"^HARNESS FAILURE \(([^)]+)\): ", re.MULTILINE)
GAME = re.compile(r"^FAIL: ", re.MULTILINE)
# A line of ctest's own for each run of a test: "Test #3: name .....   Passed
# 1.2 sec", or "***Failed", "***Timeout", "***Skipped", "***Not Run", ...
CTEST_RUN = re.compile(r"^\s*(?:\d+/\d+ )?Test\s+#\d+: (\S+) \.*\s*(?:\*\*\*)?(.*?)\s+[\d.]+ sec$",
                       re.MULTILINE)


def verdict(output):
    """The verdict of a failed run from its output."""
    parts = list(dict.fromkeys(HARNESS.findall(output)))
    if parts:
        return "harness (" + ", ".join(parts) + ")"
    if GAME.search(output):
        return "game"
    return "no verdict"


def ctest_runs(junit, output, suffix, where):
    """Each test's runs in a repeated CTest run, as the docstring says."""
    runs = collections.Counter()
    passed = collections.Counter()
    skipped = collections.Counter()
    failed = {}
    for name, status in CTEST_RUN.findall(output):
        runs[name] += 1
        if status == "Passed":
            passed[name] += 1
        elif status.startswith("Skipped"):
            skipped[name] += 1
        else:
            failed[name] = status
    # An interrupted ctest writes no report: its runs still count.
    try:
        cases = {case.get("name"): case
                 for case in ElementTree.parse(junit).getroot().findall("testcase")}
    except FileNotFoundError:
        cases = {}
    lines = []
    for name in runs:
        outcome = ""
        if name in failed:
            case = cases.get(name)
            outcome = verdict("" if case is None else case.findtext("system-out") or "")
            if outcome == "no verdict":
                outcome += f" ({failed[name]})"
            outcome += f" (output in {where})"
        lines.append(f"{name}{suffix}\t{runs[name]}\t{passed[name]}\t{skipped[name]}\t{outcome}")
    return lines


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "--ctest-runs":
        with open(sys.argv[3], encoding="utf-8", errors="replace") as output:
            print("\n".join(ctest_runs(sys.argv[2], output.read(), sys.argv[4], sys.argv[5])))
    elif len(sys.argv) == 2:
        with open(sys.argv[1], encoding="utf-8", errors="replace") as output:
            print(verdict(output.read()))
    else:
        sys.exit(__doc__.strip())


if __name__ == "__main__":
    main()
