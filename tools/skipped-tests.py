#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The tests that CTest runs skipped, each with the reason it gave (its
"SKIP: ..." line), which CTest keeps to itself: printed, and noted for
make test's closing table (tools/phase.sh --note).

  tools/skipped-tests.py BUILD...   the last run in each build folder, from
                                    the report that ctest --output-junit
                                    wrote to BUILD/Testing/Temporary/junit.xml

Ends with status 1 where a build has no report: its tests did not run.
"""

import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

REPORT = Path("Testing/Temporary/junit.xml")


def skipped(report):
    """The skipped tests of REPORT, as (name, reason) pairs."""
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        if case.find("skipped") is None:
            continue
        output = case.findtext("system-out") or ""
        reasons = [line[len("SKIP: "):] for line in output.splitlines()
                   if line.startswith("SKIP: ")]
        yield case.get("name"), "; ".join(reasons) or "it gave no reason"


def main(builds):
    if not builds:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    found = []
    for build in builds:
        report = Path(build) / REPORT
        if not report.is_file():
            print(f"skipped-tests: no {report}: the tests of {build} did not run", file=sys.stderr)
            return 1
        found += [(f"{name} ({Path(build).name})", reason) for name, reason in skipped(report)]
    if found:
        print("Skipped, and why:")
    phase = Path(__file__).resolve().parent / "phase.sh"
    for test, reason in found:
        print(f"  {test}: {reason}")
        subprocess.run(["sh", str(phase), "--note", f"skipped: {test}", reason], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
