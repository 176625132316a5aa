#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The texts of an NSIS installer's script, read without running it.

  nsisheader.py INSTALLER.exe

Prints each UTF-16 string of the installer's compiled script (its header:
the pages, their texts and the instructions' arguments), one a line. Only
what CPack builds is read: a Unicode installer compressed with /SOLID lzma,
whose data block is one raw LZMA stream that starts with the header.
"""

import lzma
import re
import struct
import sys

MAGIC = b"\xef\xbe\xad\xdeNullsoftInst"
STRING = re.compile(rb"(?:[\x20-\x7e][\x00]){2,}")


def header(path):
    with open(path, "rb") as stream:
        data = stream.read()
    start = data.find(MAGIC)
    if start < 4:
        raise SystemExit(f"nsisheader: {path} is no NSIS installer")
    header_size = struct.unpack("<I", data[start + 16:start + 20])[0]
    block = data[start + 24:]
    # The LZMA properties: lc, lp and pb in one byte, then the dictionary.
    properties, dictionary = block[0], struct.unpack("<I", block[1:5])[0]
    decompressor = lzma.LZMADecompressor(format=lzma.FORMAT_RAW, filters=[{
        "id": lzma.FILTER_LZMA1, "dict_size": dictionary, "lc": properties % 9,
        "lp": properties % 45 // 9, "pb": properties // 45}])
    out = decompressor.decompress(block[5:], max_length=header_size + 4)
    length = struct.unpack("<I", out[:4])[0]
    if length != header_size or len(out) < length + 4:
        raise SystemExit(f"nsisheader: {path}: no solid LZMA header of {header_size} bytes")
    return out[4:4 + length]


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for match in STRING.finditer(header(argv[1])):
        print(match.group().decode("utf-16-le"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
