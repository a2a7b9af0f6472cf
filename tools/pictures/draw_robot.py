#!/usr/bin/python3
"""Draws pictures/Robot.png, the picture a player strip shows for a seat the
program plays: a friendly robot's head and shoulders in flat colours with bold
outlines, the size of the court pictures so that it lies in a strip as they
do. Plain Python (zlib for the PNG), no other package; the same bytes on
every run. Run from the top of the repository: python3 tools/pictures/draw_robot.py
"""

import struct
import zlib

WIDTH, HEIGHT = 360, 560
SUPER = 3  # samples a side in each pixel
OUTLINE = 7.0

BACK = (236, 242, 250)
METAL = (150, 170, 196)
METAL_DARK = (96, 116, 146)
FACE = (206, 220, 236)
EYE = (40, 180, 230)
MOUTH = (60, 70, 90)
LIGHT = (230, 70, 60)
PANEL = (250, 200, 60)
INK = (30, 36, 52)


def rounded_box(x, y, left, top, right, bottom, radius):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - radius, (bottom - top) / 2 - radius
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = (max(dx, 0.0) ** 2 + max(dy, 0.0) ** 2) ** 0.5
    return outside + min(max(dx, dy), 0.0) - radius


def circle(x, y, cx, cy, r):
    return ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - r


# Back to front: each shape a distance function and its fill; every shape has
# the ink outline.
SHAPES = [
    (lambda x, y: rounded_box(x, y, 40, 400, 320, 640, 60), METAL),       # shoulders
    (lambda x, y: rounded_box(x, y, 130, 440, 230, 520, 14), PANEL),      # chest panel
    (lambda x, y: circle(x, y, 155, 480, 14), LIGHT),                     # its lights
    (lambda x, y: circle(x, y, 205, 480, 14), EYE),
    (lambda x, y: rounded_box(x, y, 150, 340, 210, 420, 10), METAL_DARK), # neck
    (lambda x, y: rounded_box(x, y, 174, 70, 186, 140, 5), METAL_DARK),   # antenna
    (lambda x, y: circle(x, y, 180, 66, 22), LIGHT),
    (lambda x, y: rounded_box(x, y, 30, 200, 74, 290, 14), METAL_DARK),   # ears
    (lambda x, y: rounded_box(x, y, 286, 200, 330, 290, 14), METAL_DARK),
    (lambda x, y: rounded_box(x, y, 60, 130, 300, 360, 44), METAL),       # head
    (lambda x, y: rounded_box(x, y, 86, 160, 274, 330, 30), FACE),        # face
    (lambda x, y: circle(x, y, 135, 225, 30), EYE),
    (lambda x, y: circle(x, y, 225, 225, 30), EYE),
    (lambda x, y: circle(x, y, 142, 218, 9), INK),
    (lambda x, y: circle(x, y, 232, 218, 9), INK),
    (lambda x, y: rounded_box(x, y, 120, 280, 240, 310, 12), MOUTH),      # mouth
]
# The mouth's grille: thin bars over it, no outline of their own.
BARS = [(lambda x, y, bx=bx: rounded_box(x, y, bx - 2.5, 282, bx + 2.5, 308, 1), FACE)
        for bx in (145, 165, 185, 205, 225)]


def colour_at(x, y):
    colour = BACK
    for shape, fill in SHAPES:
        d = shape(x, y)
        if d <= 0.0:
            colour = INK if d > -OUTLINE else fill
    # The bars lie only inside the mouth's outline.
    if rounded_box(x, y, 120, 280, 240, 310, 12) < -OUTLINE:
        for shape, fill in BARS:
            if shape(x, y) <= 0.0:
                colour = fill
    return colour


def pixel(px, py):
    total = [0, 0, 0]
    for sy in range(SUPER):
        for sx in range(SUPER):
            c = colour_at(px + (sx + 0.5) / SUPER, py + (sy + 0.5) / SUPER)
            for k in range(3):
                total[k] += c[k]
    n = SUPER * SUPER
    return bytes(int(round(t / n)) for t in total)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    rows = [b"".join(pixel(x, y) for x in range(WIDTH)) for y in range(HEIGHT)]
    with open("pictures/Robot.png", "wb") as out:
        out.write(png(WIDTH, HEIGHT, rows))


if __name__ == "__main__":
    main()
