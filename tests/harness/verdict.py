#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What failed in a run of a test on the harness, from the harness's own
report lines: "HARNESS FAILURE (PART): ..." where what the test stands on
failed, else "FAIL: ..." where the program did.

    verdict.py OUTPUT         the output of a failed run
    verdict.py --ctest JUNIT NAME
                              a CTest run of the test NAME (ctest
                              --output-junit), with the fixtures it
                              requires (the 32-bit Wine tests' guest)

Prints one line: "harness (PART)" (each part named once, in the order they
failed, where a run of several sessions saw more than one), "game", or "no
verdict" where the run ended without either line (killed, or timed out). For
a CTest run, "passed", "skipped" or "no such test" where it did not fail.
"""

import re
import sys
import xml.etree.ElementTree as ElementTree

HARNESS = re.compile(r"^HARNESS FAILURE \(([^)]+)\): ", re.MULTILINE)
GAME = re.compile(r"^FAIL: ", re.MULTILINE)


def verdict(output):
    """The verdict of a failed run from its output."""
    parts = list(dict.fromkeys(HARNESS.findall(output)))
    if parts:
        return "harness (" + ", ".join(parts) + ")"
    if GAME.search(output):
        return "game"
    return "no verdict"


def failed(case):
    return case.get("status") != "run" and case.find("skipped") is None


def ctest_verdict(junit, name):
    """The outcome of test NAME in a CTest JUnit report. A fixture that
    failed to set up or clean up (a guest that did not boot or stop) is what
    failed, whatever became of the test."""
    cases = ElementTree.parse(junit).getroot().findall("testcase")
    named = [case for case in cases if case.get("name") == name]
    if not named:
        return "no such test"
    for case in cases:
        if case is not named[0] and failed(case):
            return verdict(case.findtext("system-out") or "")
    case = named[0]
    if case.get("status") == "run":
        return "passed"
    if case.find("skipped") is not None:
        return "skipped"
    return verdict(case.findtext("system-out") or "")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--ctest":
        print(ctest_verdict(sys.argv[2], sys.argv[3]))
    elif len(sys.argv) == 2:
        with open(sys.argv[1], encoding="utf-8", errors="replace") as output:
            print(verdict(output.read()))
    else:
        sys.exit(__doc__.strip())


if __name__ == "__main__":
    main()
