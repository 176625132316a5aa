#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reads the link map of the Windows .exe and tells whether the game's own
# code and Qt were built with the stack protector and _FORTIFY_SOURCE: the
# link then takes GCC's libssp into the program, its stack check
# (__stack_chk_fail) for a reference from one of the game's own objects,
# which the link reads before Qt's, and its checked functions (__memcpy_chk
# and the like) for Qt's. Prints one line for each; exits with status 1,
# naming what is missing on standard error. The game makes no call that
# _FORTIFY_SOURCE checks (its few copies come from inline code of Qt and the
# C++ library, with sizes the compiler does not know), so a probe, compiled
# with the game's own flags, shows that they check such a call.
#
#   hardening.py LINK.map FORTIFY_PROBE.obj

import fnmatch
import re
import subprocess
import sys

# The members of libssp, and who referred to which of their symbols first.
INCLUDED = re.compile(r"(?P<member>\S+)\s*\n?\s+(?P<referrer>\S+) \((?P<symbol>[^)]+)\)")
GAME = ["libtruthordare_core.a(*)", "libtruthordare_setup.a(*)", "objects.a(*.cpp.obj)"]
QT = ["libQt5*.a(*)", "libqtharfbuzz.a(*)", "libqtlibpng.a(*)", "libqtfreetype.a(*)",
      "libqtpcre2.a(*)", "libqwindows*.a(*)", "libqico.a(*)"]


def base(name):
    """ARCHIVE(MEMBER) or OBJECT with its folder left out."""
    archive, member = name.partition("(")[::2]
    return archive.rsplit("/", 1)[-1] + ("(" + member if member else "")


def ssp_references(text):
    """(libssp member, referrer, symbol) for each member the link took in."""
    section = text.split("\n\n", 2)[1] if text.startswith("Archive member included") else ""
    found = []
    for match in INCLUDED.finditer(section):
        member = base(match["member"])
        if member.startswith("libssp.a("):
            found.append((member, base(match["referrer"]), match["symbol"]))
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: hardening.py LINK.map FORTIFY_PROBE.obj")
    with open(sys.argv[1], encoding="utf-8") as file:
        references = ssp_references(file.read())
    faults = []

    def of(patterns, name):
        return any(fnmatch.fnmatchcase(name, pattern) for pattern in patterns)

    stack = [(referrer, symbol) for member, referrer, symbol in references
             if member == "libssp.a(ssp.o)"]
    if not stack:
        faults.append("no stack protector in the link: libssp's ssp.o is not in it")
    elif not of(GAME, stack[0][0]):
        faults.append(f"the stack check is taken in for {stack[0][0]} ({stack[0][1]}), "
                      "not for the game's own code")
    else:
        print(f"stack protector: {stack[0][1].lstrip('_')} for the game's {stack[0][0]}")

    checked = [(member, referrer, symbol) for member, referrer, symbol in references
               if member.endswith("-chk.o)")]
    if not checked:
        faults.append("no checked function of _FORTIFY_SOURCE in the link")
    elif not any(of(QT, referrer) for _, referrer, _ in checked):
        faults.append("no checked function of _FORTIFY_SOURCE for Qt's code")
    else:
        print("_FORTIFY_SOURCE: " + ", ".join(f"{symbol.lstrip('_')} for {referrer}"
                                              for _, referrer, symbol in checked))
    # The build machine's nm reads both kinds of Windows object.
    undefined = subprocess.run(["nm", "-u", sys.argv[2]], capture_output=True, text=True,
                               check=True).stdout.split()
    if not {"__memcpy_chk", "___memcpy_chk"} & set(undefined):
        faults.append("the game's flags do not fortify a copy into a buffer of known size")
    else:
        print("_FORTIFY_SOURCE: the game's flags check a copy into a buffer of known size")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
