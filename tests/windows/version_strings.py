#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the string table of a Windows version resource (VS_VERSIONINFO), as wrestool
--raw --type=version gives it: one "TABLE<tab>NAME<tab>VALUE" line for each string, TABLE
being the language and code page in hex (040204B0 is Bulgarian, UTF-16).

    version_strings.py VERSION.bin
"""
import struct
import sys


def node(data, offset):
    """One block: its key, its value's bytes or text, its children, and where it ends."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_start = offset + 6
    key_end = key_start
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_start:key_end].decode("utf-16-le")
    position = (key_end + 2 + 3) & ~3
    if value_type == 1:
        # A text's length is in UTF-16 units, its terminator included.
        raw = data[position:position + 2 * value_length]
        value = raw.decode("utf-16-le").split("\0", 1)[0]
        position += 2 * value_length
    else:
        value = data[position:position + value_length]
        position += value_length
    children = []
    position = (position + 3) & ~3
    while position < end:
        child = node(data, position)
        children.append(child)
        position = (child[3] + 3) & ~3
    return key, value, children, end


def main():
    with open(sys.argv[1], "rb") as file:
        data = file.read()
    if len(data) < 6:
        sys.exit("no version resource")
    key, _, children, _ = node(data, 0)
    if key != "VS_VERSION_INFO":
        sys.exit("not a version resource")
    for child in children:
        if child[0] != "StringFileInfo":
            continue
        for table in child[2]:
            for string in table[2]:
                print(f"{table[0]}\t{string[0]}\t{string[1]}")


if __name__ == "__main__":
    main()
