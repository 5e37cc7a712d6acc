#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes out the uninstaller that Uninstall.exe carries after its own sections (see
packaging/windows/uninstall_launcher.cpp): up to the end of the carried program's signature,
or up to Uninstall.exe's own signature or end when the carried one is unsigned.

    carried_uninstaller.py UNINSTALL.exe OUT.exe
"""
import struct
import sys

SECURITY_DIRECTORY = 4


def pe_extent(data, start):
    """Where the sections of the PE file at start end, and its signature's offset and size."""
    if data[start:start + 2] != b"MZ":
        sys.exit(f"no program at offset {start}")
    nt = start + struct.unpack_from("<I", data, start + 0x3C)[0]
    if data[nt:nt + 4] != b"PE\0\0":
        sys.exit(f"no PE header at offset {nt}")
    sections, optional_size = struct.unpack_from("<H12xH", data, nt + 6)
    optional = nt + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x20B:
        sys.exit("not a 64-bit program")
    directory = optional + 112 + 8 * SECURITY_DIRECTORY
    signature_offset, signature_size = struct.unpack_from("<II", data, directory)
    end = 0
    table = optional + optional_size
    for i in range(sections):
        raw_size, raw_pointer = struct.unpack_from("<II", data, table + 40 * i + 16)
        end = max(end, raw_pointer + raw_size)
    return start + end, signature_offset, signature_size


def main():
    with open(sys.argv[1], "rb") as file:
        data = file.read()
    begin, own_offset, _ = pe_extent(data, 0)
    end = own_offset if own_offset else len(data)
    _, carried_offset, carried_size = pe_extent(data, begin)
    if carried_offset:
        end = begin + carried_offset + carried_size
    with open(sys.argv[2], "wb") as file:
        file.write(data[begin:end])


if __name__ == "__main__":
    main()
