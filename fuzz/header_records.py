#!/usr/bin/env python3
"""header_records.py ARCHIVE OUT: writes the headers of ARCHIVE (either
format, no self-extracting module in front) as the record input of the
header fuzz targets (fuzz/inputs/header_frames.h): checksums and sizes
dropped, each header's data area after it. Prints 50 or 15, the format."""
import struct
import sys


def varint(data, pos):
    value, shift = 0, 0
    while True:
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, pos


def records50(data):
    out, pos = bytearray(), 8
    while pos + 5 < len(data):
        size, body_start = varint(data, pos + 4)
        body = data[body_start:body_start + size]
        _, p = varint(body, 0)
        flags, p = varint(body, p)
        if flags & 1:
            _, p = varint(body, p)
        length = varint(body, p)[0] if flags & 2 else 0
        pos = body_start + size
        out += struct.pack('<HH', len(body), min(length, 0xFFFF)) + body + data[pos:pos + length]
        pos += length
    return out


def records15(data):
    out, pos = bytearray(), 7
    while pos + 7 <= len(data):
        kind, flags, size = struct.unpack_from('<BHH', data, pos + 2)
        if size < 7:
            break
        rest = data[pos + 7:pos + size]
        # File and service blocks always carry their packed size first.
        sized = flags & 0x8000 or kind in (0x74, 0x7A)
        length = struct.unpack_from('<I', rest)[0] if sized and len(rest) >= 4 else 0
        pos += size
        out += struct.pack('<BHHH', kind, flags, len(rest), min(length, 0xFFFF)) + rest
        out += data[pos:pos + length]
        pos += length
    return out


def main():
    data = open(sys.argv[1], 'rb').read()
    modern = data[6] == 1
    with open(sys.argv[2], 'wb') as out:
        out.write(records50(data) if modern else records15(data))
    print(50 if modern else 15)


main()
