#!/usr/bin/python3
"""Draws the court card pictures (pictures/JC.png ... pictures/KS.png) and the
program icon (data/icons/hicolor/...), all of the project's own design.

Each court picture is a double-ended card figure: the top half is drawn, and
the bottom half is the same drawing turned half a turn. Jack, queen and king
differ by headgear (feathered cap, coronet over long hair, tall spiked crown
with a beard) and by what they hold (spear, flower, sceptre); the suit shows
as the symbol on the chest shield, in red or black, and as the robe's accent
colour. Shapes are flat with bold outlines so that they still read when the
card is drawn some 60 pixels wide. Suit symbols are geometric paths drawn
here, not glyphs of a font.

Output is the same on every run: no randomness, no dates, fixed palettes.
Needs python3-cairo and python3-pil; tools/pictures/regenerate.sh installs
them and runs this script from the top of the repository.
"""

import io
import math
import os
import sys

import cairo
from PIL import Image

WIDTH, HEIGHT = 360, 560
HALF = HEIGHT / 2
LINE = 6.0
ICON_SIZES = (48, 64, 128, 256)
PALETTE_COLOURS = 48

INK = (0.10, 0.10, 0.11)
WHITE = (1.0, 1.0, 1.0)
GOLD = (0.95, 0.76, 0.18)
SKIN = (0.96, 0.80, 0.65)
LIPS = (0.72, 0.20, 0.20)
STEEL = (0.80, 0.82, 0.86)
WOOD = (0.55, 0.35, 0.17)
LEAF = (0.20, 0.55, 0.25)
GREY_HAIR = (0.86, 0.86, 0.88)
RED = (0.82, 0.08, 0.08)
BLACK = (0.08, 0.08, 0.09)

SUITS = "CDHS"
RANKS = "JQK"

# Per suit: symbol colour, robe accent, hair colour of the jack and queen.
SUIT_STYLE = {
    "C": (BLACK, (0.18, 0.56, 0.28), (0.55, 0.22, 0.08)),
    "D": (RED, (0.91, 0.51, 0.12), (0.90, 0.72, 0.30)),
    "H": (RED, (0.58, 0.20, 0.50), (0.35, 0.20, 0.10)),
    "S": (BLACK, (0.16, 0.36, 0.72), (0.15, 0.12, 0.10)),
}


def tint(colour, amount):
    """The colour mixed with white; amount 1 is white."""
    return tuple(c + (1.0 - c) * amount for c in colour)


def shade(colour, amount):
    """The colour mixed with black; amount 1 is black."""
    return tuple(c * (1.0 - amount) for c in colour)


def paint(ctx, fill, line=LINE):
    """Fills the current path and outlines it in ink."""
    ctx.set_source_rgb(*fill)
    ctx.fill_preserve()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(line)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def circle(ctx, x, y, r):
    ctx.new_sub_path()
    ctx.arc(x, y, r, 0, 2 * math.pi)


def rounded_rect(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def polygon(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


# Suit symbols in a unit box centred on the origin (y down); each returns a
# list of pieces that are filled one by one, so overlapping pieces unite.
def heart_pieces(ctx):
    def body():
        ctx.move_to(0, 0.5)
        ctx.curve_to(-0.2, 0.3, -0.5, 0.1, -0.5, -0.2)
        ctx.arc(-0.25, -0.2, 0.25, math.pi, 2 * math.pi)
        ctx.arc(0.25, -0.2, 0.25, math.pi, 2 * math.pi)
        ctx.curve_to(0.5, 0.1, 0.2, 0.3, 0, 0.5)
        ctx.close_path()
    return [body]


def diamond_pieces(ctx):
    def body():
        ctx.move_to(0, -0.5)
        ctx.curve_to(0.12, -0.3, 0.26, -0.14, 0.4, 0)
        ctx.curve_to(0.26, 0.14, 0.12, 0.3, 0, 0.5)
        ctx.curve_to(-0.12, 0.3, -0.26, 0.14, -0.4, 0)
        ctx.curve_to(-0.26, -0.14, -0.12, -0.3, 0, -0.5)
        ctx.close_path()
    return [body]


def stem(ctx):
    ctx.move_to(0, 0.02)
    ctx.curve_to(0.03, 0.28, 0.1, 0.44, 0.22, 0.5)
    ctx.line_to(-0.22, 0.5)
    ctx.curve_to(-0.1, 0.44, -0.03, 0.28, 0, 0.02)
    ctx.close_path()


def spade_pieces(ctx):
    def body():
        ctx.move_to(0, -0.5)
        ctx.curve_to(0.2, -0.3, 0.5, -0.14, 0.5, 0.08)
        ctx.arc(0.25, 0.08, 0.25, 0, math.pi)
        ctx.arc(-0.25, 0.08, 0.25, 0, math.pi)
        ctx.curve_to(-0.5, -0.14, -0.2, -0.3, 0, -0.5)
        ctx.close_path()
    return [body, lambda: stem(ctx)]


def club_pieces(ctx):
    return [
        lambda: circle(ctx, 0, -0.26, 0.235),
        lambda: circle(ctx, -0.265, 0.1, 0.235),
        lambda: circle(ctx, 0.265, 0.1, 0.235),
        lambda: circle(ctx, 0, 0.05, 0.14),
        lambda: stem(ctx),
    ]


PIECES = {"C": club_pieces, "D": diamond_pieces, "H": heart_pieces, "S": spade_pieces}


def suit_symbol(ctx, suit, x, y, size, colour, halo=0.0):
    """A suit symbol `size` high centred at (x, y); `halo` draws a white
    border of that width around it first."""
    passes = ([(WHITE, halo)] if halo > 0.0 else []) + [(colour, 0.0)]
    for fill, border in passes:
        for piece in PIECES[suit](ctx):
            ctx.save()
            ctx.translate(x, y)
            ctx.scale(size, size)
            piece()
            ctx.restore()
            ctx.set_source_rgb(*fill)
            if border > 0.0:
                ctx.set_line_width(2 * border)
                ctx.set_line_join(cairo.LINE_JOIN_ROUND)
                ctx.stroke_preserve()
            ctx.fill()


def draw_robe(ctx, accent):
    ctx.move_to(64, HALF + 4)
    ctx.line_to(64, 236)
    ctx.curve_to(64, 186, 96, 160, 140, 154)
    ctx.line_to(220, 154)
    ctx.curve_to(264, 160, 296, 186, 296, 236)
    ctx.line_to(296, HALF + 4)
    ctx.close_path()
    paint(ctx, accent)
    # Gold front band under the shield.
    ctx.rectangle(162, 160, 36, HALF - 156)
    paint(ctx, GOLD)
    # Dark hem along the shoulders.
    ctx.move_to(82, 196)
    ctx.curve_to(100, 172, 120, 164, 140, 162)
    ctx.move_to(278, 196)
    ctx.curve_to(260, 172, 240, 164, 220, 162)
    ctx.set_source_rgb(*shade(accent, 0.45))
    ctx.set_line_width(10)
    ctx.stroke()


def draw_shield(ctx, suit, colour):
    ctx.move_to(138, 192)
    ctx.line_to(222, 192)
    ctx.line_to(222, 230)
    ctx.curve_to(222, 258, 200, 270, 180, 278)
    ctx.curve_to(160, 270, 138, 258, 138, 230)
    ctx.close_path()
    paint(ctx, WHITE)
    suit_symbol(ctx, suit, 180, 230, 56, colour)


def draw_collar(ctx, rank):
    if rank == "Q":
        # A round neckline edged with pearls.
        ctx.move_to(136, 156)
        ctx.curve_to(150, 186, 210, 186, 224, 156)
        ctx.set_source_rgb(*WHITE)
        ctx.set_line_width(14)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(3)
        ctx.stroke()
        return
    # A ruff of five lobes.
    for i in range(5):
        circle(ctx, 140 + 20 * i, 158 + (4 if i in (0, 4) else 0), 14)
        paint(ctx, WHITE, 4)


def draw_head(ctx):
    ctx.rectangle(166, 128, 28, 30)
    paint(ctx, SKIN)
    circle(ctx, 180, 108, 40)
    paint(ctx, SKIN)


def draw_face(ctx, rank):
    ctx.set_source_rgb(*INK)
    for x in (165, 195):
        circle(ctx, x, 104, 5)
        ctx.fill()
    ctx.set_line_width(4)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(181, 106)
    ctx.line_to(176, 120)
    ctx.line_to(183, 121)
    ctx.stroke()
    if rank == "Q":
        ctx.set_source_rgb(*tint(LIPS, 0.55))
        circle(ctx, 158, 119, 6)
        circle(ctx, 202, 119, 6)
        ctx.fill()
    if rank != "K":
        ctx.set_source_rgb(*LIPS)
        ctx.set_line_width(5)
        ctx.move_to(170, 131)
        ctx.curve_to(175, 136, 185, 136, 190, 131)
        ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)


def draw_king(ctx, suit, colour, accent):
    # White hair at the sides, then the beard and moustache.
    for side in (-1, 1):
        ctx.move_to(180 + side * 36, 84)
        ctx.curve_to(180 + side * 52, 100, 180 + side * 50, 124, 180 + side * 40, 134)
        ctx.line_to(180 + side * 30, 110)
        ctx.close_path()
        paint(ctx, GREY_HAIR)
    ctx.move_to(142, 116)
    ctx.curve_to(146, 150, 166, 170, 180, 186)
    ctx.curve_to(194, 170, 214, 150, 218, 116)
    ctx.curve_to(206, 132, 196, 126, 180, 126)
    ctx.curve_to(164, 126, 154, 132, 142, 116)
    ctx.close_path()
    paint(ctx, GREY_HAIR)
    ctx.move_to(180, 124)
    ctx.curve_to(170, 118, 156, 122, 152, 132)
    ctx.curve_to(164, 128, 172, 130, 180, 130)
    ctx.curve_to(188, 130, 196, 128, 208, 132)
    ctx.curve_to(204, 122, 190, 118, 180, 124)
    ctx.close_path()
    paint(ctx, GREY_HAIR, 3)
    # A tall crown of five spikes.
    polygon(ctx, [(136, 80), (134, 30), (158, 54), (180, 16), (202, 54), (226, 30), (224, 80)])
    paint(ctx, GOLD)
    for x, y in ((134, 26), (180, 12), (226, 26)):
        circle(ctx, x, y, 8)
        paint(ctx, GOLD, 4)
    ctx.rectangle(134, 64, 92, 18)
    paint(ctx, shade(GOLD, 0.15))
    suit_symbol(ctx, suit, 180, 72, 14, colour)
    # Sceptre topped by the suit symbol.
    ctx.rectangle(274, 60, 12, HALF - 56)
    paint(ctx, GOLD)
    circle(ctx, 280, 62, 12)
    paint(ctx, GOLD)
    suit_symbol(ctx, suit, 280, 30, 40, colour, halo=5)


def draw_queen(ctx, suit, colour, accent, hair):
    # Long hair falling to the shoulders, behind the head.
    ctx.move_to(180, 60)
    ctx.curve_to(120, 60, 124, 120, 118, 190)
    ctx.curve_to(150, 196, 210, 196, 242, 190)
    ctx.curve_to(236, 120, 240, 60, 180, 60)
    ctx.close_path()
    paint(ctx, hair)


def draw_queen_front(ctx, suit, colour, accent, hair):
    # Fringe over the forehead.
    ctx.move_to(142, 104)
    ctx.curve_to(144, 74, 160, 66, 180, 66)
    ctx.curve_to(200, 66, 216, 74, 218, 104)
    ctx.curve_to(204, 84, 190, 82, 180, 90)
    ctx.curve_to(170, 82, 156, 84, 142, 104)
    ctx.close_path()
    paint(ctx, hair)
    # A low coronet of three rounded lobes.
    for x, y, r in ((154, 58, 11), (206, 58, 11), (180, 48, 15)):
        circle(ctx, x, y, r)
        paint(ctx, GOLD, 4)
    ctx.rectangle(144, 58, 72, 14)
    paint(ctx, GOLD)
    suit_symbol(ctx, suit, 180, 48, 16, colour)
    # A flower on a long stem.
    ctx.move_to(268, 224)
    ctx.curve_to(276, 180, 282, 150, 284, 110)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(12)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*LEAF)
    ctx.set_line_width(6)
    ctx.stroke()
    ctx.move_to(280, 168)
    ctx.curve_to(296, 150, 312, 152, 318, 160)
    ctx.curve_to(306, 172, 292, 174, 280, 168)
    ctx.close_path()
    paint(ctx, LEAF, 4)
    for i in range(6):
        a = i * math.pi / 3
        circle(ctx, 284 + 16 * math.cos(a), 96 + 16 * math.sin(a), 12)
        paint(ctx, tint(accent, 0.55), 4)
    circle(ctx, 284, 96, 10)
    paint(ctx, GOLD, 4)


def draw_jack(ctx, suit, colour, accent, hair):
    # Short hair at the sides below the cap.
    for side in (-1, 1):
        ctx.move_to(180 + side * 30, 76)
        ctx.curve_to(180 + side * 50, 86, 180 + side * 46, 110, 180 + side * 40, 124)
        ctx.line_to(180 + side * 36, 96)
        ctx.close_path()
        paint(ctx, hair)
    # A feather sweeping up behind the cap.
    ctx.move_to(204, 62)
    ctx.curve_to(218, 34, 240, 22, 258, 20)
    ctx.curve_to(254, 40, 236, 60, 212, 70)
    ctx.close_path()
    paint(ctx, WHITE)
    ctx.move_to(208, 66)
    ctx.curve_to(226, 46, 240, 32, 256, 22)
    ctx.set_line_width(3)
    ctx.set_source_rgb(*INK)
    ctx.stroke()
    # A flat cap tilted over one ear, with a band.
    ctx.save()
    ctx.translate(176, 66)
    ctx.rotate(-0.14)
    ctx.scale(62, 24)
    circle(ctx, 0, 0, 1)
    ctx.restore()
    paint(ctx, shade(accent, 0.2))
    ctx.move_to(134, 80)
    ctx.curve_to(160, 90, 200, 86, 222, 72)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(14)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*GOLD)
    ctx.set_line_width(8)
    ctx.stroke()
    suit_symbol(ctx, suit, 148, 62, 18, colour, halo=3)
    # A spear held upright.
    ctx.rectangle(275, 62, 10, HALF - 58)
    paint(ctx, WOOD)
    polygon(ctx, [(280, 20), (296, 52), (280, 66), (264, 52)])
    paint(ctx, STEEL)
    ctx.rectangle(268, 64, 24, 10)
    paint(ctx, accent, 4)


def draw_hand(ctx):
    circle(ctx, 280, 214, 14)
    paint(ctx, SKIN)


def draw_half(ctx, rank, suit):
    colour, accent, hair = SUIT_STYLE[suit]
    if rank == "Q":
        draw_queen(ctx, suit, colour, accent, hair)
    draw_robe(ctx, accent)
    draw_collar(ctx, rank)
    draw_head(ctx)
    draw_face(ctx, rank)
    if rank == "K":
        draw_king(ctx, suit, colour, accent)
    elif rank == "Q":
        draw_queen_front(ctx, suit, colour, accent, hair)
    else:
        draw_jack(ctx, suit, colour, accent, hair)
    draw_shield(ctx, suit, colour)
    draw_hand(ctx)


def draw_court(rank, suit):
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, WIDTH, HEIGHT)
    ctx = cairo.Context(surface)
    _, accent, _ = SUIT_STYLE[suit]
    ctx.set_source_rgb(*WHITE)
    ctx.paint()
    rounded_rect(ctx, 8, 8, WIDTH - 16, HEIGHT - 16, 22)
    ctx.set_source_rgb(*tint(accent, 0.85))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    for turn in (0, 1):
        ctx.save()
        if turn:
            ctx.translate(WIDTH, HEIGHT)
            ctx.rotate(math.pi)
        ctx.rectangle(0, 0, WIDTH, HALF)
        ctx.clip()
        draw_half(ctx, rank, suit)
        ctx.restore()
    ctx.restore()
    # The band where the two halves meet.
    ctx.rectangle(8, HALF - 9, WIDTH - 16, 18)
    paint(ctx, GOLD)
    rounded_rect(ctx, 8, 8, WIDTH - 16, HEIGHT - 16, 22)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(LINE)
    ctx.stroke()
    return surface


def draw_icon(ctx, size):
    """The icon in a 256 unit square: two cards fanned on green baize."""
    ctx.scale(size / 256.0, size / 256.0)
    rounded_rect(ctx, 12, 12, 232, 232, 40)
    paint(ctx, (0.12, 0.48, 0.26), 8)
    # The back card's spade sits towards its free corner.
    for angle, x, suit, colour, dx in ((-0.26, 98, "S", BLACK, -14), (0.2, 158, "H", RED, 0)):
        ctx.save()
        ctx.translate(x, 132)
        ctx.rotate(angle)
        rounded_rect(ctx, -56, -82, 112, 164, 14)
        paint(ctx, WHITE, 8)
        suit_symbol(ctx, suit, dx, -22 if dx else 0, 70 if dx else 78, colour)
        ctx.restore()


def save_png(surface, path):
    """Writes the surface as a palette PNG, the same bytes on every run."""
    buffer = io.BytesIO()
    surface.write_to_png(buffer)
    buffer.seek(0)
    image = Image.open(buffer)
    image = image.convert("RGBA" if image.mode == "RGBA" else "RGB")
    if image.mode == "RGBA":
        image = image.quantize(colors=PALETTE_COLOURS, method=Image.Quantize.FASTOCTREE,
                               dither=Image.Dither.NONE)
    else:
        image = image.quantize(colors=PALETTE_COLOURS, method=Image.Quantize.MEDIANCUT,
                               dither=Image.Dither.NONE)
    image.save(path, optimize=True)


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    pictures = os.path.join(top, "pictures")
    os.makedirs(pictures, exist_ok=True)
    for rank in RANKS:
        for suit in SUITS:
            save_png(draw_court(rank, suit), os.path.join(pictures, rank + suit + ".png"))

    hicolor = os.path.join(top, "data", "icons", "hicolor")
    for size in ICON_SIZES:
        folder = os.path.join(hicolor, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
        draw_icon(cairo.Context(surface), size)
        save_png(surface, os.path.join(folder, "vellimor-bridge.png"))
    folder = os.path.join(hicolor, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    svg = cairo.SVGSurface(os.path.join(folder, "vellimor-bridge.svg"), 256, 256)
    draw_icon(cairo.Context(svg), 256)
    svg.finish()
    return 0


if __name__ == "__main__":
    sys.exit(main())
