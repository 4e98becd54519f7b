#!/usr/bin/env python3
"""Draws the launcher's default application icon and writes it as an .ico.

    python3 make_icon.py OUT.ico [--tile RRGGBB]

A plain design of our own: a rounded blue tile with a white "start" triangle
over an orange base line, at 32x32 and 16x16. Both images are 16-colour
bitmaps with a transparency mask, the smallest form every Windows version and
Wine show; the whole file stays near 1 KB because the launcher's image is kept
small. --tile changes the tile colour (the tests use a second icon that must
not be mistaken for this one). The checked-in launcher.ico is this script's
output with no options.
"""
import struct
import sys

TRANSPARENT, TILE, EDGE, WHITE, ORANGE = range(5)


def palette(tile):
    edge = tuple(c * 2 // 3 for c in tile)
    colours = [(0, 0, 0), tile, edge, (255, 255, 255), (237, 125, 49)]
    colours += [(0, 0, 0)] * (16 - len(colours))
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)


def inside_rounded_square(x, y, size, radius):
    cx = min(max(x, radius), size - radius)
    cy = min(max(y, radius), size - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def pixel(x, y, size):
    """Colour index of pixel (x, y), y counted from the top."""
    radius = size // 5
    if not inside_rounded_square(x + 0.5, y + 0.5, size, radius):
        return TRANSPARENT
    # The outermost ring of the tile: a pixel with a neighbour outside it.
    if any(not inside_rounded_square(x + 0.5 + dx, y + 0.5 + dy, size, radius)
           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
        return EDGE
    # A right-pointing triangle in the upper two thirds.
    left, top, bottom = size * 0.34, size * 0.18, size * 0.66
    right = size * 0.74
    middle = (top + bottom) / 2
    u, v = x + 0.5, y + 0.5
    if left <= u <= right and top <= v <= bottom:
        half_height = (bottom - top) / 2 * (right - u) / (right - left)
        if abs(v - middle) <= half_height:
            return WHITE
    if size * 0.25 <= u <= size * 0.75 and size * 0.75 <= v <= size * 0.75 + max(2, size // 10):
        return ORANGE
    return TILE


def image(size, tile):
    xor_row = (size * 4 + 31) // 32 * 4
    and_row = (size + 31) // 32 * 4
    xor, mask = bytearray(), bytearray()
    for y in reversed(range(size)):  # bitmaps are stored bottom-up
        indices = [pixel(x, y, size) for x in range(size)]
        row = bytearray(xor_row)
        bits = bytearray(and_row)
        for x, index in enumerate(indices):
            row[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if index == TRANSPARENT:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += row
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + palette(tile) + bytes(xor) + bytes(mask)


def icon(tile):
    images = [(size, image(size, tile)) for size in (32, 16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--tile"):
        sys.exit("usage: make_icon.py OUT.ico [--tile RRGGBB]")
    tile = (0x2E, 0x75, 0xB6)
    if len(argv) == 4:
        tile = tuple(int(argv[3][i:i + 2], 16) for i in (0, 2, 4))
    with open(argv[1], "wb") as out:
        out.write(icon(tile))


if __name__ == "__main__":
    main(sys.argv)
