#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints every place a Windows shortcut (.lnk) names its target, one "field<TAB>value" a
line: the target's item list (idlist), the link information's path record (linkinfo), and the
relative path, working folder and icon location when present. The item list is the one a
shell that walks items follows, the path record the one Wine follows; both must name the real
program.

    lnk_fields.py SHORTCUT.lnk
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
MY_COMPUTER = bytes.fromhex("e04fd020ea3a6910a2d808002b30309d")


def c_string(data, offset, wide):
    if wide:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    end = data.index(b"\0", offset)
    return data[offset:end].decode("latin-1")


def long_name(item):
    """The long name from a file entry's 0xBEEF0004 extension block, if it has one."""
    at = item.find(b"\x04\x00\xef\xbe")
    if at < 4:
        return None
    block = item[at - 4:]
    version = struct.unpack_from("<H", block, 2)[0]
    offset = {3: 20, 7: 38, 8: 42}.get(version, 46 if version >= 9 else None)
    if offset is None:
        return None
    return c_string(block, offset, True)


def id_list_path(data, offset):
    size = struct.unpack_from("<H", data, offset)[0]
    end = offset + 2 + size
    at = offset + 2
    parts = []
    while at < end:
        item_size = struct.unpack_from("<H", data, at)[0]
        if item_size == 0:
            break
        item = data[at + 2:at + item_size]
        kind = item[0]
        if kind == 0x1F:
            if item[2:18] != MY_COMPUTER:
                parts.append("{%s}" % item[2:18].hex())
        elif kind & 0x70 == 0x20:
            parts.append(item[1:].split(b"\0")[0].decode("latin-1").rstrip("\\"))
        elif kind & 0x70 == 0x30:
            wide = bool(kind & 0x04)
            name = long_name(item) or c_string(item, 12, wide)
            parts.append(name)
        else:
            parts.append("<item type 0x%02x>" % kind)
        at += item_size
    return "\\".join(parts), end


def main():
    data = open(sys.argv[1], "rb").read()
    if struct.unpack_from("<I", data, 0)[0] != 0x4C:
        sys.exit("not a shortcut")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & HAS_ID_LIST:
        path, at = id_list_path(data, at)
        print("idlist\t" + path)
    if flags & HAS_LINK_INFO:
        size, header_size, info_flags = struct.unpack_from("<III", data, at)
        base, _, suffix = struct.unpack_from("<III", data, at + 16)
        if info_flags & 1:
            if header_size >= 0x24:
                base_w, suffix_w = struct.unpack_from("<II", data, at + 28)
                path = c_string(data, at + base_w, True) + c_string(data, at + suffix_w, True)
            else:
                path = c_string(data, at + base, False) + c_string(data, at + suffix, False)
            print("linkinfo\t" + path)
        at += size
    wide = bool(flags & IS_UNICODE)
    for flag, field in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative"),
                        (HAS_WORKING_DIR, "workdir"), (HAS_ARGUMENTS, "arguments"),
                        (HAS_ICON_LOCATION, "icon")):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            width = 2 if wide else 1
            raw = data[at + 2:at + 2 + count * width]
            print(field + "\t" + raw.decode("utf-16-le" if wide else "latin-1").rstrip("\0"))
            at += 2 + count * width


main()
