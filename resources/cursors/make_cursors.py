#!/usr/bin/env python3
"""Draws the program's 41 pointer images and writes them as cursor files beside this script.

Each is 32 x 32 with a transparency mask, in 2 colours (black and white) or in the 16 standard colours,
named after its identifier in upper case (CRZOOMIN.cur), with its hot spot in the file. Every shape is
made of filled areas with a black edge; the hot spot always lies on a drawn pixel.
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 32

PALETTE_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (128, 128, 128), (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
    (0, 255, 255), (255, 255, 255)]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, GREY, SILVER, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = \
    range(16)
PALETTE_2 = [(0, 0, 0), (255, 255, 255)]


# --- Shapes: sets of pixels --------------------------------------------------------------------------------

def _segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def poly(points):
    """Pixels whose centre lies inside the polygon or within half a pixel of its edge (vertices at centres)."""
    edges = list(zip(points, points[1:] + points[:1]))
    result = set()
    for y in range(SIZE):
        for x in range(SIZE):
            inside = False
            for (ax, ay), (bx, by) in edges:
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    inside = not inside
            if inside or any(_segment_distance(x, y, ax, ay, bx, by) <= 0.5 for (ax, ay), (bx, by) in edges):
                result.add((x, y))
    return result


def seg(ax, ay, bx, by, width=1.0):
    return {(x, y) for y in range(SIZE) for x in range(SIZE)
            if _segment_distance(x, y, ax, ay, bx, by) <= width / 2 + 0.01}


def disc(cx, cy, r):
    return {(x, y) for y in range(SIZE) for x in range(SIZE) if math.hypot(x - cx, y - cy) <= r + 0.3}


def ring(cx, cy, r, width):
    return {(x, y) for y in range(SIZE) for x in range(SIZE)
            if r - width + 0.3 < math.hypot(x - cx, y - cy) <= r + 0.3}


def rect(x0, y0, x1, y1):
    return {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)}


def shifted(shape, dx, dy):
    return {(x + dx, y + dy) for x, y in shape if 0 <= x + dx < SIZE and 0 <= y + dy < SIZE}


def mirrored(shape, mirror_x=None, mirror_y=None):
    return {(mirror_x - x if mirror_x is not None else x, mirror_y - y if mirror_y is not None else y)
            for x, y in shape}


def glyph(rows, x0, y0):
    return {(x0 + x, y0 + y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == '#'}


def double_arrow(a, b, head=4, shaft=3):
    """A shaft from a to b with an arrow head at each end."""
    (ax, ay), (bx, by) = a, b
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    nx, ny = -uy, ux
    shape = seg(ax + ux * head, ay + uy * head, bx - ux * head, by - uy * head, shaft)
    for (px, py), (dx, dy) in (((ax, ay), (ux, uy)), ((bx, by), (-ux, -uy))):
        base_x, base_y = px + dx * head, py + dy * head
        shape |= poly([(px, py), (base_x + nx * head, base_y + ny * head), (base_x - nx * head, base_y - ny * head)])
    return shape


def four_way(cx, cy, reach, head=4):
    return double_arrow((cx, cy - reach), (cx, cy + reach), head) | double_arrow((cx - reach, cy), (cx + reach, cy), head)


# The standard pointer: tip at (0, 0), 11 pixels wide and 19 high, so mirrored copies keep the box.
ARROW = poly([(0, 0), (0, 16), (4, 12), (7, 18), (9, 17), (6, 11), (10, 11)])
ARROW_W, ARROW_H = 10, 18

QUESTION = [" ### ", "#   #", "    #", "   # ", "  #  ", "  #  ", "     ", "  #  "]
EXCLAMATION = ["#", "#", "#", "#", " ", "#"]


# --- Images ------------------------------------------------------------------------------------------------

class Image:
    """A 32 x 32 image of palette indices; None is transparent."""

    def __init__(self, colours):
        self.colours = colours
        self.white = 1 if colours == 2 else WHITE
        self.pixels = {}

    def area(self, shape, fill=None, shade=None):
        """A filled area with a black edge; in 16 colours an inner shadow on its lower right."""
        fill = self.white if fill is None else fill
        for x, y in shape:
            edge = any((x + dx, y + dy) not in shape for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            colour = BLACK if edge else fill
            if not edge and shade is not None and any((x + dx, y + dy) not in shape for dx, dy in ((2, 0), (0, 2))):
                colour = shade
            self.pixels[(x, y)] = colour
        return self

    def ink(self, shape, colour=BLACK):
        for p in shape:
            self.pixels[p] = colour
        return self

    def dotted_frame(self, x0, y0, x1, y1):
        frame = rect(x0, y0, x1, y1) - rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1)
        return self.ink({(x, y) for x, y in frame if (x + y) % 2 == 0})


def mono():
    return Image(2)


def colour():
    return Image(16)


def shade_of(image):
    return None if image.colours == 2 else SILVER


def arrow(image, fill=None):
    return image.area(ARROW, fill, shade_of(image))


def zoom(sign_plus):
    image = mono().area(seg(11, 11, 17, 17, 4)).area(disc(6, 6, 6))
    image.ink(seg(3, 6, 9, 6))
    if sign_plus:
        image.ink(seg(6, 3, 6, 9))
    return image


def tool(image, handle=None):
    image.area(seg(0, 0, 9, 9, 2.2), SILVER if image.colours == 16 else None)
    return image.area(seg(10, 10, 17, 17, 5), handle, shade_of(image))


def pen(image, dx=0, dy=0, body=None):
    shape = shifted(seg(3, 13, 13, 3, 5) | poly([(0, 16), (1, 12), (4, 15)]), dx, dy)
    image.area(shape, body, shade_of(image))
    return image.ink(shifted(seg(0, 16, 2, 14), dx, dy))


def page(image, x0, y0):
    shape = shifted(poly([(0, 0), (7, 0), (11, 4), (11, 18), (0, 18)]), x0, y0)
    image.area(shape, None, shade_of(image))
    image.ink(shifted(seg(7, 0, 7, 4) | seg(7, 4, 11, 4), x0, y0))
    return image.ink({(x0 + x, y0 + y) for y in (8, 11, 14) for x in range(3, 9)})


def selection(image, plus):
    arrow(image)
    image.dotted_frame(8, 17, 24, 28)
    if plus:
        image.area(rect(23, 11, 31, 19), None)
        image.ink(seg(25, 15, 29, 15) | seg(27, 13, 27, 17))
    return image


def with_badge(image, shape, fill=None):
    """The pointer with a small sign below its right side."""
    arrow(image)
    return image.area(shape, fill, shade_of(image))


def hourglass(image, x0, y0):
    frame = shifted(rect(0, 0, 12, 2) | rect(0, 18, 12, 20), x0, y0)
    glass = shifted(poly([(1, 3), (11, 3), (7, 10), (11, 17), (1, 17), (5, 10)]), x0, y0)
    image.area(glass, WHITE)
    image.ink(shifted(poly([(3, 14), (9, 14), (10, 16), (2, 16)]) | seg(6, 9, 6, 13), x0, y0), YELLOW)
    image.ink(shifted(poly([(3, 5), (9, 5), (6, 8)]), x0, y0), YELLOW)
    return image.area(frame, MAROON)


def ibeam(image, slant):
    if slant:
        return image.area(seg(6, 1, 2, 13, 2) | seg(4, 0, 9, 0, 2) | seg(0, 14, 5, 14, 2))
    return image.area(seg(4, 0, 4, 16, 2) | seg(1, 0, 7, 0, 2) | seg(1, 16, 7, 16, 2), shade=shade_of(image))


def hand():
    image = mono()
    for x, top in ((4, 2), (7, 0), (10, 0), (13, 2)):
        image.area(seg(x, top, x, 8, 2.4))  # each finger with its own edge
    return image.area(rect(3, 7, 15, 16) | seg(3, 12, 0, 8, 3))


def no_sign():
    image = colour()
    image.area(ring(10, 9, 9, 4), RED)
    return image.area(seg(4, 3, 16, 15, 3.5), RED)


def warning():
    image = colour()
    arrow(image)
    image.area(poly([(21, 13), (30, 29), (12, 29)]), YELLOW)
    return image.ink(glyph(EXCLAMATION, 21, 19))


def help_pointer():
    image = colour()
    arrow(image)
    image.area(disc(20, 18, 7), WHITE, SILVER)
    return image.ink(glyph(QUESTION, 18, 14), BLUE)


CURSORS = [
    # name, colours, hot spot, image
    ('crZoomOut', 2, (6, 6), lambda: zoom(False)),
    ('crZoomIn', 2, (6, 6), lambda: zoom(True)),
    ('crTool', 2, (0, 0), lambda: tool(mono())),
    ('crPen', 2, (0, 16), lambda: pen(mono())),
    ('crItBeam', 2, (4, 7), lambda: ibeam(mono(), True)),
    ('crHand', 2, (8, 7), hand),
    ('crDragSelectionPlus', 2, (0, 0), lambda: selection(mono(), True)),
    ('crDragSelection', 2, (0, 0), lambda: selection(mono(), False)),
    ('crDragFiles', 2, (9, 9), lambda: page(page(page(mono(), 0, 0), 3, 3), 6, 6)),
    ('crDragFile', 2, (5, 9), lambda: page(mono(), 0, 0)),
    ('crArrowSW', 2, (0, 18), lambda: mono().area(mirrored(ARROW, mirror_y=ARROW_H))),
    ('crArrowResize', 2, (0, 0), lambda: with_badge(mono(), double_arrow((13, 13), (27, 27)))),
    ('crArrowSize', 2, (0, 0), lambda: with_badge(mono(), four_way(21, 21, 9))),
    ('crArrowSE', 2, (10, 18), lambda: mono().area(mirrored(ARROW, mirror_x=ARROW_W, mirror_y=ARROW_H))),
    ('crArrowScrollVert', 2, (0, 0), lambda: with_badge(mono(), double_arrow((20, 11), (20, 30)))),
    ('crArrowScrollHorz', 2, (0, 0), lambda: with_badge(mono(), double_arrow((11, 22), (30, 22)))),
    ('crArrowNW', 2, (0, 0), lambda: arrow(mono())),
    ('crArrowNE', 2, (10, 0), lambda: mono().area(mirrored(ARROW, mirror_x=ARROW_W))),
    ('cr3dUpArrow', 16, (4, 1), lambda: colour().area(poly([(4, 0), (0, 6), (3, 6), (3, 18), (5, 18), (5, 6), (8, 6)]),
                                                        WHITE, SILVER)),
    ('cr3dTool', 16, (0, 0), lambda: tool(colour(), RED)),
    ('cr3dSizeWE', 16, (10, 4), lambda: colour().area(double_arrow((0, 4), (20, 4)), WHITE, SILVER)),
    ('cr3dSizeNWSE', 16, (6, 7), lambda: colour().area(double_arrow((0, 1), (12, 13)), WHITE, SILVER)),
    ('cr3dSizeNS', 16, (4, 10), lambda: colour().area(double_arrow((4, 0), (4, 20)), WHITE, SILVER)),
    ('cr3dSizeNESW', 16, (6, 6), lambda: colour().area(double_arrow((12, 0), (0, 12)), WHITE, SILVER)),
    ('cr3dSize', 16, (11, 11), lambda: colour().area(four_way(11, 11, 11, 5), WHITE, SILVER)),
    ('cr3dNo', 16, (10, 9), no_sign),
    ('cr3dIBeam', 16, (4, 8), lambda: ibeam(colour(), False)),
    ('cr3dHourGlass', 16, (6, 10), lambda: hourglass(colour(), 0, 0)),
    ('cr3dHelp', 16, (0, 0), help_pointer),
    ('cr3dHandwriting', 16, (0, 0), lambda: pen(arrow(colour()), 13, 12, AQUA)),
    ('cr3dDragSelectionPlus', 16, (0, 0), lambda: selection(colour(), True)),
    ('cr3dDragSelection', 16, (0, 0), lambda: selection(colour(), False)),
    ('cr3dCross', 16, (8, 8), lambda: colour().area(seg(8, 0, 8, 16, 3) | seg(0, 8, 16, 8, 3), WHITE, SILVER)),
    ('cr3dArrowWarning', 16, (0, 0), warning),
    ('cr3dArrowResize', 16, (0, 0), lambda: with_badge(colour(), double_arrow((13, 13), (27, 27)), WHITE)),
    ('cr3dArrowSize', 16, (0, 0), lambda: with_badge(colour(), four_way(21, 21, 9), WHITE)),
    ('cr3dArrowScrollVert', 16, (0, 0), lambda: with_badge(colour(), double_arrow((20, 11), (20, 30)), WHITE)),
    ('cr3dArrowScrollHorz', 16, (0, 0), lambda: with_badge(colour(), double_arrow((11, 22), (30, 22)), WHITE)),
    ('cr3dArrowNE', 16, (10, 0), lambda: colour().area(mirrored(ARROW, mirror_x=ARROW_W), WHITE, SILVER)),
    ('cr3dArrow', 16, (0, 0), lambda: arrow(colour())),
    ('cr3dAppStart', 16, (0, 0), lambda: hourglass(arrow(colour()), 14, 10)),
]


# --- Cursor files ------------------------------------------------------------------------------------------

def cursor_bytes(image, hot_spot):
    bits = 1 if image.colours == 2 else 4
    palette = PALETTE_2 if image.colours == 2 else PALETTE_16
    colour_stride = (SIZE * bits + 31) // 32 * 4
    mask_stride = (SIZE + 31) // 32 * 4
    colour_rows, mask_rows = [], []
    for y in reversed(range(SIZE)):  # bottom-up
        row = bytearray(colour_stride)
        mask = bytearray(mask_stride)
        for x in range(SIZE):
            index = image.pixels.get((x, y))
            if index is None:
                mask[x // 8] |= 0x80 >> (x % 8)
                continue
            if bits == 1:
                row[x // 8] |= index << (7 - x % 8)
            else:
                row[x // 2] |= index << (4 if x % 2 == 0 else 0)
        colour_rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    palette_bytes = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    body = b''.join(colour_rows) + b''.join(mask_rows)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, bits, 0, len(body), 0, 0, 0, 0)
    image_bytes = info + palette_bytes + body
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, image.colours if image.colours < 256 else 0, 0, hot_spot[0],
                        hot_spot[1], len(image_bytes), 6 + 16)
    return directory + entry + image_bytes


def main():
    for name, colours, hot_spot, draw in CURSORS:
        image = draw()
        assert image.colours == colours, name
        assert all(index < colours for index in image.pixels.values()), name
        assert hot_spot in image.pixels, f'{name}: the hot spot lies on no drawn pixel'
        assert all(0 <= x < SIZE and 0 <= y < SIZE for x, y in image.pixels), name
        with open(os.path.join(HERE, name.upper() + '.cur'), 'wb') as f:
            f.write(cursor_bytes(image, hot_spot))


if __name__ == '__main__':
    main()
