#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""This machine's Debian archives, read from its apt sources.

Prints them as deb822 stanzas for mmdebstrap; with --hosts, the host names
they are reached at, one a line, so that the guest can be checked to keep
none of them. Other archives (signed by keys of their own) are left out.
"""

import glob
import re
import sys
from urllib.parse import urlsplit


def debian_signed(signed_by):
    return not signed_by or "debian-archive-keyring" in signed_by


def stanzas():
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        with open(path, encoding="utf-8") as file:
            text = file.read()
        for block in re.split(r"\n\s*\n", text):
            fields = {}
            for line in block.splitlines():
                if line.startswith("#") or not line.strip():
                    continue
                if line[0].isspace() and fields:
                    continue
                name, _, value = line.partition(":")
                fields[name.strip().lower()] = value.strip()
            if "deb" not in fields.get("types", "").split():
                continue
            if fields.get("enabled", "yes").lower() == "no":
                continue
            if not debian_signed(fields.get("signed-by", "")):
                continue
            yield fields["uris"].split(), fields["suites"].split(), \
                fields.get("components", "main").split(), fields.get("signed-by", "")
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            with open(path, encoding="utf-8") as file:
                lines = file.read().splitlines()
        except FileNotFoundError:
            continue
        for line in lines:
            match = re.match(r"\s*deb\s+(\[[^]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)", line)
            if not match:
                continue
            options = match.group(1) or ""
            signed = re.search(r"signed-by=(\S+?)\]?(\s|$)", options)
            signed_by = signed.group(1) if signed else ""
            if not debian_signed(signed_by) or "/debian" not in match.group(2):
                continue
            yield [match.group(2)], [match.group(3)], match.group(4).split(), signed_by


def main():
    found = list(stanzas())
    if sys.argv[1:] == ["--hosts"]:
        for host in sorted({urlsplit(uri).hostname for uris, *_ in found for uri in uris}):
            print(host)
        return
    for uris, suites, components, signed_by in found:
        print("Types: deb")
        print("URIs: " + " ".join(uris))
        print("Suites: " + " ".join(suites))
        print("Components: " + " ".join(components))
        if signed_by:
            print("Signed-By: " + signed_by)
        print()


if __name__ == "__main__":
    main()
