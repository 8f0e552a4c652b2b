#!/usr/bin/env python3
"""Draws the program's pictures and writes them as uncompressed BMP files.

Run from anywhere; the files land beside this script and in ../controls:
  EMBLEM.bmp      123 x 143, 24 bits; bottom-left pixel #FDFDFD is the transparent background
  ABOUTBACK.bmp   200 x 200, 256 colours; light grey marble that tiles seamlessly
  AC_ELLIPSIS.bmp 8 x 8, 16 colours; the side button's ellipsis
"""

import math
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CONTROLS = os.path.join(HERE, '..', 'controls')


# --- BMP writing -----------------------------------------------------------------------------------------

def bmp_bytes(width, height, bits, palette, rows):
    """rows: top row first, each a bytes object of packed pixels (without padding)."""
    stride = (width * bits + 31) // 32 * 4
    pixels = b''.join(row.ljust(stride, b'\0') for row in reversed(rows))
    palette_bytes = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(palette_bytes)
    file_header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    info_header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                              len(palette), 0)
    return file_header + info_header + palette_bytes + pixels


def write(path, data):
    with open(path, 'wb') as f:
        f.write(data)


def rgb_rows(image):
    return [b''.join(bytes((b, g, r)) for r, g, b in row) for row in image]


# --- Emblem ----------------------------------------------------------------------------------------------

EMBLEM_W, EMBLEM_H = 123, 143
BACKGROUND = (0xFD, 0xFD, 0xFD)
TEAL = (0x00, 0x80, 0x80)
DARK_TEAL = (0x00, 0x4D, 0x4D)
LIGHT_TEAL = (0x7F, 0xBF, 0xBF)
WHITE = (0xFF, 0xFF, 0xFF)
PAGE = (0xF4, 0xF1, 0xE4)

CX = 61.5                      # horizontal centre of the picture
SHIELD_HALF = 56.0             # half width of the straight part
SHIELD_TOP, SHIELD_SHOULDER, SHIELD_TIP = 4.0, 98.0, 140.0
CORNER = 12.0


def in_shield(x, y, inset):
    """Whether the point lies inside the shield shrunk by `inset` pixels (roughly)."""
    dx = abs(x - CX)
    top = SHIELD_TOP + inset
    if y < top:
        return False
    if y <= SHIELD_SHOULDER:
        half = SHIELD_HALF - inset
    else:
        t = (y - SHIELD_SHOULDER) / (SHIELD_TIP - SHIELD_SHOULDER)
        if t >= 1:
            return False
        half = SHIELD_HALF * (1 - t * t) - inset * (1 + t)
    if dx > half:
        return False
    corner_x = SHIELD_HALF - inset - CORNER
    if y < top + CORNER and dx > corner_x:
        return math.hypot(dx - corner_x, y - (top + CORNER)) <= CORNER
    return True


def in_letter_p(x, y):
    stem = 37 <= x < 52 and 20 <= y < 96
    serif_top = 30 <= x < 52 and 20 <= y < 26
    serif_foot = 29 <= x < 60 and 90 <= y < 96
    bowl_cx, bowl_cy = 63.0, 44.0
    outer = (37 <= x < bowl_cx and 20 <= y < 68) or (x >= bowl_cx and math.hypot(x - bowl_cx, y - bowl_cy) < 24)
    inner = (52 <= x < bowl_cx and 32 <= y < 56) or (x >= bowl_cx and math.hypot(x - bowl_cx, y - bowl_cy) < 12)
    return stem or serif_top or serif_foot or (outer and not inner)


def book_page_edges(x):
    """Top and bottom of the open book's pages at column x, or None outside the book."""
    half_width = 25.0
    dx = abs(x - CX)
    if dx > half_width:
        return None
    sag = 3.0 * math.sin(math.pi * dx / half_width)   # pages bow upwards away from the spine
    return 106.0 + dx * 0.12 - sag, 122.0 + dx * 0.12 - sag * 0.4


def book_colour(x, y):
    edges = book_page_edges(x)
    if edges is None:
        return None
    top, bottom = edges
    if not (top - 1.5 <= y <= bottom + 1.5):
        return None
    dx = abs(x - CX)
    if y < top or y > bottom or dx > 24.0 or dx < 0.8:
        return DARK_TEAL                               # cover edge and spine
    line = (y - top) / (bottom - top) * 5
    if 3.0 < dx < 21.0 and 0.8 < line < 4.2 and abs(line - round(line)) < 0.13:
        return LIGHT_TEAL                              # lines of print
    return PAGE


def emblem_pixel(x, y):
    px, py = x + 0.5, y + 0.5
    if not in_shield(px, py, 0):
        return BACKGROUND
    if not in_shield(px, py, 3):
        return DARK_TEAL
    if not in_shield(px, py, 5):
        return TEAL
    if not in_shield(px, py, 6):
        return LIGHT_TEAL
    book = book_colour(px, py)
    if book is not None:
        return book
    if in_letter_p(px, py):
        return WHITE
    if in_letter_p(px - 2, py - 2):
        return DARK_TEAL                               # the letter's shadow
    return TEAL


def emblem():
    image = [[emblem_pixel(x, y) for x in range(EMBLEM_W)] for y in range(EMBLEM_H)]
    return bmp_bytes(EMBLEM_W, EMBLEM_H, 24, [], rgb_rows(image))


# --- About window background -------------------------------------------------------------------------------

BACK_SIZE = 200
GREY_LOW, GREY_HIGH = 0xC8, 0xF0


class PeriodicValueNoise:
    """Value noise on a lattice of cells x cells that wraps around the picture, so the texture tiles."""

    def __init__(self, cells, rng):
        self.cells = cells
        self.values = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(self, x, y):
        fx = x / BACK_SIZE * self.cells
        fy = y / BACK_SIZE * self.cells
        ix, iy = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - ix, fy - iy
        sx, sy = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        n = self.cells
        v = self.values
        a = v[iy % n][ix % n] + (v[iy % n][(ix + 1) % n] - v[iy % n][ix % n]) * sx
        b = v[(iy + 1) % n][ix % n] + (v[(iy + 1) % n][(ix + 1) % n] - v[(iy + 1) % n][ix % n]) * sx
        return a + (b - a) * sy


def about_back():
    rng = random.Random(1251)
    octaves = [(PeriodicValueNoise(cells, rng), weight) for cells, weight in ((4, 1.0), (8, 0.5), (20, 0.25), (40, 0.125))]
    total_weight = sum(weight for _, weight in octaves)
    palette = [(g, g, g) for g in (GREY_LOW + round(i * (GREY_HIGH - GREY_LOW) / 255) for i in range(256))]
    rows = []
    for y in range(BACK_SIZE):
        row = bytearray()
        for x in range(BACK_SIZE):
            turbulence = sum(noise.at(x, y) * weight for noise, weight in octaves) / total_weight
            # Diagonal veins: whole periods across the picture in both directions keep the tiling seamless.
            phase = 2 * math.pi * (2 * x + y) / BACK_SIZE + 7.0 * turbulence
            vein = abs(math.sin(phase)) ** 0.35
            cloud = 0.55 + 0.45 * turbulence
            level = 0.15 + 0.85 * vein * cloud
            row.append(max(0, min(255, round(level * 255))))
        rows.append(bytes(row))
    return bmp_bytes(BACK_SIZE, BACK_SIZE, 8, palette, rows)


# --- Side button ellipsis ------------------------------------------------------------------------------------

VGA_PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0x80, 0x80, 0x80),
    (0xC0, 0xC0, 0xC0), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK_INDEX, WHITE_INDEX = 0, 15


def ellipsis():
    dot_rows, dot_columns = (5, 6), (0, 1, 3, 4, 6, 7)
    rows = []
    for y in range(8):
        indices = [BLACK_INDEX if y in dot_rows and x in dot_columns else WHITE_INDEX for x in range(8)]
        rows.append(bytes((indices[i] << 4) | indices[i + 1] for i in range(0, 8, 2)))
    return bmp_bytes(8, 8, 4, VGA_PALETTE, rows)


if __name__ == '__main__':
    write(os.path.join(HERE, 'EMBLEM.bmp'), emblem())
    write(os.path.join(HERE, 'ABOUTBACK.bmp'), about_back())
    os.makedirs(CONTROLS, exist_ok=True)
    write(os.path.join(CONTROLS, 'AC_ELLIPSIS.bmp'), ellipsis())
