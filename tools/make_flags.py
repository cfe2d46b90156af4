#!/usr/bin/python3
"""Draws the flag pictures of the Languages menu (data/languages/<code>.png).

Run by hand from the repository root: /usr/bin/python3 tools/make_flags.py
The pictures are committed; the program only reads them.
"""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 48, 32


def write_png(path, pixels):
    """pixels: rows of (r, g, b) tuples; written as 8-bit RGB without filtering."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def german():
    stripes = [(0, 0, 0), (221, 0, 0), (255, 206, 0)]
    return [[stripes[min(2, y * 3 // HEIGHT)] for _ in range(WIDTH)] for y in range(HEIGHT)]


def english():
    """A simplified Union flag: diagonal saltires and a centred cross on blue."""
    blue, white, red = (1, 33, 105), (255, 255, 255), (200, 16, 46)
    rows = []
    for py in range(HEIGHT):
        row = []
        for px in range(WIDTH):
            # Work in a 60 x 30 field so that the proportions match the real flag.
            x = (px + 0.5) * 60.0 / WIDTH
            y = (py + 0.5) * 30.0 / HEIGHT
            norm = math.hypot(30.0, 60.0)
            d1 = abs(30.0 * x - 60.0 * y) / norm
            d2 = abs(30.0 * x + 60.0 * y - 1800.0) / norm
            colour = blue
            if min(d1, d2) < 3.0:
                colour = white
            if min(d1, d2) < 1.2:
                colour = red
            if abs(x - 30.0) < 5.0 or abs(y - 15.0) < 5.0:
                colour = white
            if abs(x - 30.0) < 3.0 or abs(y - 15.0) < 3.0:
                colour = red
            row.append(colour)
        rows.append(row)
    return rows


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "languages")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "de.png"), german())
    write_png(os.path.join(out, "en.png"), english())


if __name__ == "__main__":
    main()
