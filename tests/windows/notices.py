#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reads a THIRD-PARTY-NOTICES.txt as shipped with the Windows program and
# prints the component each notice is for, one a line. Each notice starts
# with "[COMPONENT] ...", then a header with a "Licence: ..." line and the
# copyright lines (indented by four spaces); after a blank line comes the
# licence's text; a line of dashes ends it. Exits with status 1, naming the
# notices on standard error, where one lacks its licence, its copyright or
# at least two lines of text (a public-domain dedication such as MD4's is
# two: the statement and who made it).
#
#   notices.py NOTICES.txt

import re
import sys

START = re.compile(r"\[([^]]+)\] ")
END = re.compile(r"-{20,}")


def notices(lines):
    """Each notice's component, its header lines and its text lines."""
    notice = None
    for line in lines:
        if START.match(line):
            if notice:
                yield notice
            notice = {"component": START.match(line).group(1), "header": [], "text": [],
                      "in header": True}
        elif END.fullmatch(line):
            if notice:
                yield notice
            notice = None
        elif notice and notice["in header"]:
            if line:
                notice["header"].append(line)
            else:
                notice["in header"] = False
        elif notice and line.strip():
            notice["text"].append(line)
    if notice:
        yield notice


def complete(notice):
    licence = any(re.match(r"Licence: \S", line) for line in notice["header"])
    owners = any(re.match(r" {4}\S", line) for line in notice["header"])
    return licence and owners and len(notice["text"]) >= 2


with open(sys.argv[1], encoding="utf-8", newline="") as file:
    lines = [line.rstrip("\r\n") for line in file]
bad = []
for notice in notices(lines):
    print(notice["component"])
    if not complete(notice):
        bad.append(notice["component"])
if bad:
    print(" ".join(bad), file=sys.stderr)
sys.exit(1 if bad else 0)
