#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What failed in a run of a test on the harness, from the harness's own
report lines: "HARNESS FAILURE (PART): ..." where what the test stands on
failed, else "FAIL: ..." where the program did.

    verdict.py OUTPUT         the output of a failed run
    verdict.py --ctest JUNIT  a CTest run of one test (ctest --output-junit)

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


def ctest_verdict(junit):
    """The outcome of the one test of a CTest JUnit report."""
    cases = ElementTree.parse(junit).getroot().findall("testcase")
    if len(cases) != 1:
        return "no such test" if not cases else f"{len(cases)} tests, not one"
    case = cases[0]
    if case.get("status") == "run":
        return "passed"
    if case.find("skipped") is not None:
        return "skipped"
    return verdict(case.findtext("system-out") or "")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--ctest":
        print(ctest_verdict(sys.argv[2]))
    elif len(sys.argv) == 2:
        with open(sys.argv[1], encoding="utf-8", errors="replace") as output:
            print(verdict(output.read()))
    else:
        sys.exit(__doc__.strip())


if __name__ == "__main__":
    main()
