"""The pixels of a PNG image (8-bit RGB or RGBA, as a browser's screenshot is), row by row,
for tests that look at what a page drew."""

import struct
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def png_rows(data: bytes):
    """(width, bytes per pixel, rows of bytes) of a PNG image."""
    pos, packed = 8, b""
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + size]
        pos += 12 + size
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            assert depth == 8 and colour in (2, 6), "not 8-bit RGB or RGBA"
        elif kind == b"IDAT":
            packed += chunk
    raw = zlib.decompress(packed)
    step = {2: 3, 6: 4}[colour]
    stride = width * step
    rows, above, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            corner = above[x - step] if x >= step else 0
            line[x] = (line[x] + (0, left, above[x], (left + above[x]) // 2,
                                  _paeth(left, above[x], corner))[kind]) & 255
        rows.append(line)
        above = line
    return width, step, rows
