#!/usr/bin/env python3
"""Reads a Windows shortcut (.lnk, the Shell Link binary format) and prints what a player's
Start menu takes from it, one "name=value" line each: target, description, working_dir,
arguments, icon, and advertised (yes for a Windows Installer "Darwin" link, which names a
product's feature instead of a file). Fails with one clear line on a file that is not a shell link."""

import struct
import sys

HEADER_SIZE = 0x4C
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")
HAS_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
# The string fields that may follow, in the order the format stores them.
STRING_FLAGS = [
    (0x04, "description"),
    (0x08, "relative_path"),
    (0x10, "working_dir"),
    (0x20, "arguments"),
    (0x40, "icon"),
]
IS_UNICODE = 0x80
HAS_DARWIN_ID = 0x1000
VOLUME_ID_AND_LOCAL_BASE_PATH = 0x01


def c_string(data, offset, encoding):
    if encoding == "utf-16-le":
        end = offset
        while data[end : end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode(encoding)
    return data[offset : data.index(b"\0", offset)].decode(encoding)


def read(data):
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data)[0] != HEADER_SIZE:
        raise ValueError("no shell link header")
    if data[4:20] != LINK_CLSID:
        raise ValueError("not a shell link's class id")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    fields = {"advertised": "yes" if flags & HAS_DARWIN_ID else "no"}
    at = HEADER_SIZE
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & HAS_LINK_INFO:
        info = at
        size, header_size, info_flags, _, base_path = struct.unpack_from("<5I", data, info)
        if info_flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
            # A long header carries the path in UTF-16 too; the short one only in the ANSI
            # code page, which for the letters of a French folder name is Windows-1252.
            if header_size >= 0x24:
                unicode_path = struct.unpack_from("<I", data, info + 0x1C)[0]
                fields["target"] = c_string(data, info + unicode_path, "utf-16-le")
            else:
                fields["target"] = c_string(data, info + base_path, "cp1252")
        at += size
    encoding = "utf-16-le" if flags & IS_UNICODE else "cp1252"
    unit = 2 if flags & IS_UNICODE else 1
    for flag, name in STRING_FLAGS:
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            at += 2
            # Some writers count the closing NUL in; it is no part of the text.
            fields[name] = data[at : at + count * unit].decode(encoding).rstrip("\0")
            at += count * unit
    return fields


def main():
    if len(sys.argv) != 2:
        print("usage: shell_link.py FILE.lnk", file=sys.stderr)
        return 2
    try:
        with open(sys.argv[1], "rb") as f:
            fields = read(f.read())
    except (OSError, ValueError, struct.error, UnicodeDecodeError) as e:
        print(f"{sys.argv[1]}: not a readable shortcut: {e}", file=sys.stderr)
        return 1
    for name in ("target", "description", "working_dir", "arguments", "icon", "advertised"):
        print(f"{name}={fields.get(name, '')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
