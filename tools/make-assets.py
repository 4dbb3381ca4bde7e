#!/usr/bin/env python3
"""Generate every picture and sound of Vostal from code.

Run from the repository root:  python3 tools/make-assets.py [--out DATA]
It writes data/pictures/, data/icons/hicolor/ and data/Media/, or the same
folders under DATA. Standard library only and fully deterministic, so
rerunning it gives byte-identical files (a test compares them with the
shipped ones). The drawing and sound libraries are in tools/assets/; this
file says what each picture and sound is.
"""

import argparse
import math
import os
import random
import sys

# Nothing is left in the source tree but the assets: no compiled copies of the libraries.
sys.dont_write_bytecode = True

from assets.drawing import (Canvas, CrtGlow, Scaled, ScaledCanvas, ScaledSvg, SvgCanvas, VGrad, clamp,
                            downsample, hexc, mix, periodic_noise, to_palette, write_png)
from assets.sound import RATE, add, finish, lowpass, silence, tone, write_wav

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
# The output folders; main() points them under --out.
PICTURES = ICONS = MEDIA = None


def set_output(data):
    global PICTURES, ICONS, MEDIA
    PICTURES = os.path.join(data, 'pictures')
    ICONS = os.path.join(data, 'icons', 'hicolor')
    MEDIA = os.path.join(data, 'Media')


# ------------------------------------------------------------------ PC icon

ICON_COLOURS = {
    'ink': hexc('#2a2520'),
    'hi': hexc('#fbf5e2'),
    'beige': hexc('#e0d4b0'),
    'shade': hexc('#b3a680'),
    'dark': hexc('#7d7156'),
    'bezel': hexc('#5c5444'),
    'scr': hexc('#1c3cc0'),
    'scr_dk': hexc('#0e2380'),
    'text': hexc('#9fb8ff'),
    'glint': hexc('#e8f0ff'),
    'led': hexc('#2ee05a'),
    'slot': hexc('#16140f'),
}


def draw_pc(c, size, flat=False, detail=None):
    """The PC design in 32-unit coordinates, rendered at any size.

    At 32 px it is point-sampled so every edge lands on whole pixels and only
    the flat palette is used; other sizes add anti-aliasing, finer lines and
    gentle gradients on the same geometry. Below 32 px the screen's text, the
    grooves and the glint are left out: they would only smudge. An SvgCanvas
    records the large-size design in 32 units. flat=True draws the 32 px design
    at another size, point-sampled in the same flat palette with one-pixel
    lines: the window icon's @2x twin. detail is the size the PC really shows
    at, when a canvas draws it scaled down (on a document)."""
    detail = size if detail is None else detail
    vector = isinstance(c, (SvgCanvas, ScaledSvg))
    k = 1.0 if vector else size / 32.0
    small = (detail == 32 or flat) and not vector
    tiny = detail < 32
    ss = 1 if small else 4
    # stroke width: one pixel up to 64 px (a flat twin's pixel is 1/k unit), half a unit above
    t = (1.0 / k if flat else 1.0) if small else 0.5 if vector else max(0.5, 32.0 / detail)
    C = ICON_COLOURS

    def R(x0, y0, x1, y1, col, r=0.0):
        if callable(col) and not vector:
            f = col
            col = lambda x, y: f(x / k, y / k)
        c.rect(x0 * k, y0 * k, x1 * k, y1 * k, col, ss, r * k)

    def vgrad(top, bottom, y0, y1):
        if small:
            return top
        return VGrad(top, bottom, y0, y1)

    # system unit (flat desktop case)
    R(2 - t, 22 - t, 30 + t, 30 + t, C['ink'], 0 if small else 0.8)
    R(2, 22, 30, 30, C['shade'])
    R(2, 22, 30 - t, 30 - t, vgrad(C['beige'], mix(C['beige'], C['shade'], 0.4), 22, 30))
    R(2, 22, 30 - t, 22 + t, C['hi'])
    R(2, 22, 2 + t, 30 - t, C['hi'])
    # floppy drive bay with slot and busy light
    R(16, 24, 28, 28, C['dark'])
    R(16 + t, 24 + t, 28, 28, C['beige'])
    R(17, 25.5, 27, 25.5 + t, C['slot'])
    R(25, 26.5, 27, 26.5 + t, C['shade'])
    # power button and LED
    R(4, 24, 7, 27, C['dark'])
    R(4, 24, 7 - t, 27 - t, C['hi'])
    R(4 + t, 24 + t, 7 - t, 27 - t, C['shade'])
    R(9, 25, 11, 25 + t * (1 if small else 1.5), C['led'])
    # ventilation grooves
    if not tiny:
        for i in range(3):
            R(4 + i * 3, 28, 6 + i * 3, 28 + t, C['shade'])
        R(13, 28, 14, 28 + t, C['shade'])

    # neck of the monitor
    R(12 - t, 19, 20 + t, 22, C['ink'])
    R(12, 19, 20, 22, C['dark'])
    R(12, 19, 20 - t, 22, C['shade'])
    R(12, 20, 20, 20 + t, C['dark'])

    # monitor case
    r = 0 if small else 1.2
    R(3 - t, 1 - t, 29 + t, 19 + t, C['ink'], r)
    R(3, 1, 29, 19, C['shade'], r * 0.8)
    R(3, 1, 29 - t, 19 - t, vgrad(C['beige'], mix(C['beige'], C['shade'], 0.35), 1, 19), r * 0.8)
    R(3 + (0 if small else 0.6), 1, 29 - t - (0 if small else 0.6), 1 + t, C['hi'])
    R(3, 1 + (0 if small else 0.6), 3 + t, 19 - t - (0 if small else 0.6), C['hi'])
    # recessed screen: dark bezel line on top/left, light on bottom/right
    R(6 - t, 4 - t, 26 + t, 15 + t, C['hi'], 0 if small else 0.6)
    R(6 - t, 4 - t, 26, 15, C['bezel'], 0 if small else 0.6)
    scr = C['scr'] if small else CrtGlow(C['scr'], C['scr_dk'], 16, 9.5, 12.0, 8.0)
    R(6, 4, 26, 15, scr, 0 if small else 0.5)
    if tiny:
        R(8, 6, 10, 6 + t, C['text'])  # just the prompt
        return
    # a DOS-like prompt and some text lines
    R(8, 6, 11, 6 + t, C['text'])
    R(12, 6, 17, 6 + t, C['text'])
    R(8, 8, 13, 8 + t, C['text'])
    R(14, 8, 21, 8 + t, C['text'])
    R(8, 10, 16, 10 + t, C['text'])
    R(8, 12, 10, 12 + t, C['text'])
    R(11, 12, 12, 12 + t * (1 if small else 1.6), C['glint'])  # cursor block
    # glass reflection: a short diagonal streak in the upper right corner
    if small:
        for x, y in ((24, 5), (23, 6), (22, 7)):
            R(x, y, x + 1, y + 1, C['glint'])
    else:
        g = C['glint'] + (0.75,)
        c.polygon([(x * k, y * k) for x, y in
                   ((23.6, 4.9), (25.2, 4.9), (22.6, 7.9), (21.0, 7.9))], g, 4)
    # chin: badge and power LED
    R(6, 16.5, 10, 16.5 + t, C['shade'])
    R(23, 16.5, 25, 16.5 + t * (1 if small else 1.5), C['led'])
    R(26, 16.5, 26.5 if not small else 27, 16.5 + t, C['shade'])


# The saved game's icon: a sheet of paper with its corner folded, two lines of
# writing and the game's PC on it, in 32-unit coordinates.
SAVE_PAGE = ((6, 1), (21, 1), (27, 7), (27, 31), (6, 31))
SAVE_FOLD = ((21, 1), (21, 7), (27, 7))
SAVE_PC_SCALE = 0.62
SAVE_PC_AT = (16 - 16 * SAVE_PC_SCALE, 12.2)


def draw_saved_game(c, size):
    vector = isinstance(c, SvgCanvas)
    k = 1.0 if vector else size / 32.0
    t = 0.5 if vector else max(0.5, 32.0 / size)  # a line: one pixel, half a unit at most
    ink, paper, shade = hexc('#5c5444'), hexc('#fbfaf5'), hexc('#d8d2bf')
    outline = [(x * k, y * k) for x, y in SAVE_PAGE]
    inner = [((x + t * (1 if x < 16 else -1)) * k, (y + t * (1 if y < 16 else -1)) * k)
             for x, y in SAVE_PAGE]
    inner[1] = (inner[1][0] - 0.4 * t * k, inner[1][1])
    inner[2] = (inner[2][0], inner[2][1] + 0.4 * t * k)
    c.polygon(outline, ink)
    c.polygon(inner, paper)
    c.polygon([(x * k, y * k) for x, y in SAVE_FOLD], ink)
    c.polygon([((x + (t if x == 21 else 0)) * k, (y - (t if y == 7 else 0)) * k)
               for x, y in SAVE_FOLD], shade)
    if size >= 22 or vector:
        for y, x1 in ((4.5, 18), (7.5, 22), (10, 22)):
            c.rect(9 * k, y * k, x1 * k, (y + t) * k, shade)
    ox, oy = SAVE_PC_AT
    if vector:
        pc = ScaledSvg(c, SAVE_PC_SCALE, ox, oy)
        draw_pc(pc, 32)
        pc.close()
    else:
        draw_pc(ScaledCanvas(c, SAVE_PC_SCALE, ox * k, oy * k), size,
                detail=max(16, int(round(size * SAVE_PC_SCALE))))


def make_saved_game_icons():
    name = 'application-x-vostal-saved-game'
    for size in (16, 22, 24, 32, 48, 64, 128, 256):
        c = Canvas(size, size)
        draw_saved_game(c, size)
        folder = os.path.join(ICONS, '%dx%d' % (size, size), 'mimetypes')
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, name + '.png'), size, size, 'RGBA', c.bytes_rgba())
    svg = SvgCanvas(32, 32)
    draw_saved_game(svg, 32)
    os.makedirs(os.path.join(ICONS, 'scalable', 'mimetypes'), exist_ok=True)
    with open(os.path.join(ICONS, 'scalable', 'mimetypes', name + '.svg'), 'w', encoding='utf-8', newline='\n') as f:
        f.write(svg.text())


def make_icons():
    # 32 px: exact palette image (at most 16 colours) used as the window icon
    c = Canvas(32, 32)
    draw_pc(c, 32)
    palette, data, trns = to_palette(c, 16)
    write_png(os.path.join(PICTURES, 'icon.png'), 32, 32, 'P', data, palette, trns)
    c2 = Canvas(64, 64)
    draw_pc(c2, 64, flat=True)
    palette, data, trns = to_palette(c2, 16)
    write_png(os.path.join(PICTURES, 'icon@2x.png'), 64, 64, 'P', data, palette, trns)
    write_png(os.path.join(ICONS, '32x32', 'apps', 'vostal.png'), 32, 32, 'RGBA', c.bytes_rgba())
    for size in (16, 22, 24, 48, 64, 128, 256):
        c = Canvas(size, size)
        draw_pc(c, size)
        write_png(os.path.join(ICONS, '%dx%d' % (size, size), 'apps', 'vostal.png'),
                  size, size, 'RGBA', c.bytes_rgba())
    svg = SvgCanvas(32, 32)
    draw_pc(svg, 32)
    os.makedirs(os.path.join(ICONS, 'scalable', 'apps'), exist_ok=True)
    with open(os.path.join(ICONS, 'scalable', 'apps', 'vostal.svg'), 'w', encoding='utf-8', newline='\n') as f:
        f.write(svg.text())


# ----------------------------------------------------------------- leisure

def make_leisure():
    W, H = 250, 380
    c = Canvas(W, H, (0, 0, 0, 1))
    g = lambda v: (v, v, v)

    # soft backdrop: light at the top, a darker desk plane at the bottom
    for y in range(H):
        for x in range(W):
            if y < 300:
                v = 0.86 - 0.22 * (y / 300.0)
            else:
                v = 0.52 - 0.12 * ((y - 300) / 80.0)
            vx = (x - W / 2.0) / (W / 2.0)
            v -= 0.06 * vx * vx
            c.px[y * W + x] = [v, v, v, 1.0]
    c.rect(0, 299, W, 301, g(0.44), 2)

    # cable snaking from the back of the base up to the top right corner
    pts = []
    for i in range(60):
        u = i / 59.0
        x = 168 + 70 * u + 16 * math.sin(u * 5.0)
        y = 218 - 210 * u + 10 * math.sin(u * 9.0)
        pts.append((x, y))
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        c.line(xa, ya, xb, yb, 7, g(0.18))
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        c.line(xa - 1.2, ya - 0.6, xb - 1.2, yb - 0.6, 2, g(0.42))

    # shadow of the base on the desk
    c.ellipse(128, 318, 112, 16, (0, 0, 0, 0.35), 3)

    # base: top face (perspective) and front face
    front = [(22, 262), (228, 262), (224, 310), (26, 310)]
    c.polygon(front, lambda x, y: g(0.30 - 0.10 * (y - 262) / 48.0), 4)
    c.rect(26, 300, 224, 316, g(0.16), 4, r=8)
    top = [(52, 214), (198, 214), (228, 262), (22, 262)]
    c.polygon(top, lambda x, y: g(0.60 - 0.14 * (y - 214) / 48.0 + 0.05 * (125 - x) / 100.0), 4)
    c.line(52, 214, 198, 214, 2.5, g(0.78))
    c.line(22, 262, 228, 262, 2.5, g(0.22))
    # grooves on the front face
    for i in range(4):
        y = 274 + i * 8
        c.line(150, y, 210, y, 2, g(0.17))
        c.line(150, y + 2, 210, y + 2, 1, g(0.40))

    # fire buttons: short cylinders on the top face
    def button(cx, cy, rx):
        ry = rx * 0.42
        c.ellipse(cx, cy + 6, rx, ry, g(0.10), 4)
        c.rect(cx - rx, cy, cx + rx, cy + 6, lambda x, y: g(0.14 + 0.12 * (1 - abs(x - cx) / rx)), 4)
        c.ellipse(cx, cy, rx, ry, lambda x, y: g(0.34 + 0.30 * clamp(1 - math.hypot((x - cx + rx * 0.35) / rx, (y - cy + ry * 0.3) / ry))), 4)
    button(60, 232, 17)
    button(96, 247, 11)

    # rubber boot around the stick
    cx = 138
    c.ellipse(cx, 238, 30, 11, g(0.12), 4)
    c.polygon([(cx - 26, 236), (cx + 26, 236), (cx + 11, 206), (cx - 11, 206)],
              lambda x, y: g(0.12 + 0.22 * clamp(1 - abs(x - cx + 6) / 24.0)), 4)
    for i in range(3):
        y = 214 + i * 8
        c.line(cx - 13 - i * 4, y, cx + 13 + i * 4, y, 1.5, g(0.08))
    # chrome shaft: banded cylinder shading reads as metal
    def shaft(x, y):
        u = (x - (cx - 9)) / 18.0
        v = 0.35 + 0.5 * math.sin(clamp(u) * math.pi) ** 3 - 0.25 * clamp((u - 0.7) / 0.3)
        if 0.2 < u < 0.32:
            v += 0.25
        return g(clamp(v))
    c.rect(cx - 9, 110, cx + 9, 210, shaft, 4)
    # ball grip: a shiny dark sphere lit from the upper left
    bx, by, br = cx, 92, 44
    lx, ly, lz = -0.45, -0.6, 0.66
    ln = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / ln, ly / ln, lz / ln

    def ball(x, y):
        nx, ny = (x - bx) / br, (y - by) / br
        nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
        d = max(0.0, nx * lx + ny * ly + nz * lz)
        rz = 2 * d * nz - lz  # reflection toward the viewer
        gloss = clamp(rz) ** 30
        rim = clamp((nx * 0.6 + ny * 0.8 - 0.55) * 2.0) * 0.16  # bounce light
        return g(clamp(0.07 + 0.30 * d + 0.75 * gloss + rim))
    c.ellipse(bx, by, br, br, ball, 4)

    # cartridge standing on the desk in front, at the lower left
    x0, y0, cw, ch = 14, 322, 54, 46
    c.rect(x0 + 4, y0 + ch - 4, x0 + cw + 5, y0 + ch + 3, (0, 0, 0, 0.3), 3, r=3)
    c.rect(x0, y0, x0 + cw, y0 + ch, g(0.20), 4, r=4)
    c.rect(x0 + 2, y0 + 2, x0 + cw - 2, y0 + ch - 2, g(0.34), 4, r=3)
    c.rect(x0 + 2, y0 + 2, x0 + cw - 2, y0 + 4, g(0.48), 4)
    c.rect(x0 + 7, y0 + 7, x0 + cw - 7, y0 + 32, g(0.84), 4, r=2)   # label
    c.rect(x0 + 10, y0 + 10, x0 + cw - 10, y0 + 14, g(0.30), 4)
    c.polygon([(x0 + 11, y0 + 29), (x0 + 21, y0 + 18), (x0 + 28, y0 + 25),
               (x0 + 34, y0 + 20), (x0 + cw - 11, y0 + 29)], g(0.48), 4)
    for i in range(5):
        c.rect(x0 + 9 + i * 8, y0 + 36, x0 + 14 + i * 8, y0 + ch - 3, g(0.18), 4)

    # Drawn at 250 x 380 and shipped at the 57 x 68 pixels the main window shows it
    # at (855 x 1020 twips), so the game never scales it down at start.
    SW, SH = 57, 68
    write_png(os.path.join(PICTURES, 'leisure.png'), SW, SH, 'L', downsample(c, SW, SH).bytes_grey())
    write_png(os.path.join(PICTURES, 'leisure@2x.png'), 2 * SW, 2 * SH, 'L',
              downsample(c, 2 * SW, 2 * SH).bytes_grey())


# -------------------------------------------------------------------- tile

def make_tile():
    draw_tile(1, 'tile.png')
    draw_tile(2, 'tile@2x.png')


def draw_tile(scale, name):
    """The circuit-board tile, 200 x 200, drawn at `scale` times the pixels.
    The random draws are the same at every scale (the fine noise is drawn per
    pixel of the 200-pixel tile and spread over the larger one), so the @2x
    tile shows the same board."""
    S, CELL = 200, 10
    N = S // CELL
    rng = random.Random(1998)
    board = hexc('#173334')
    trace = hexc('#255052')
    trace_hi = hexc('#2d5d5c')
    pad = hexc('#426357')
    hole = hexc('#0d2122')
    chip_col = hexc('#142122')
    silk = hexc('#2f5556')

    canvas = Canvas(S * scale, S * scale, board + (1.0,), wrap=True)
    low = periodic_noise(S, 8, rng)
    noise = [(low[i] - 0.5) * 0.03 + (rng.random() - 0.5) * 0.018 for i in range(S * S)]
    for i, p in enumerate(canvas.px):
        y, x = divmod(i, S * scale)
        v = noise[(y // scale) * S + x // scale]
        p[0], p[1], p[2] = p[0] + v, p[1] + v, p[2] + v
    c = Scaled(canvas, scale)

    used = set()      # occupied grid nodes
    crossed = set()   # grid squares already crossed diagonally

    def node(x, y):
        return (x % N, y % N)

    def centre(x, y):
        return (x * CELL + CELL / 2.0, y * CELL + CELL / 2.0)

    # chips: the footprint occupies nodes; their pins are where traces start
    chips = [(3, 4, 6, 4), (12, 12, 5, 2), (13, 2, 2, 3)]
    starts = []
    for (x0, y0, w, h) in chips:
        for yy in range(y0 - 1, y0 + h + 1):
            for xx in range(x0 - 1, x0 + w + 1):
                used.add(node(xx, yy))
        for xx in range(x0, x0 + w):
            starts.append(((xx, y0 - 1), (0, -1)))
            starts.append(((xx, y0 + h), (0, 1)))
        if h > 2:
            for yy in range(y0, y0 + h):
                starts.append(((x0 - 1, yy), (-1, 0)))
                starts.append(((x0 + w, yy), (1, 0)))
    rng.shuffle(starts)

    dirs = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]
    paths = []

    def walk(start, d, length):
        path = [start]
        x, y = start
        di = dirs.index(d)
        for _ in range(length):
            r = rng.random()
            turns = [0, 1, -1] if r < 0.72 else ([1, 0, -1] if r < 0.86 else [-1, 0, 1])
            moved = False
            for tt in turns:
                nd = (di + tt) % 8
                dx, dy = dirs[nd]
                nx, ny = x + dx, y + dy
                if node(nx, ny) in used:
                    continue
                sq = None
                if dx and dy:
                    sq = node(min(x, nx), min(y, ny))
                    if sq in crossed:
                        continue
                    crossed.add(sq)
                used.add(node(nx, ny))
                x, y, di = nx, ny, nd
                path.append((x, y))
                moved = True
                break
            if not moved:
                break
        return path

    for (p, d) in starts:
        if rng.random() < 0.75:
            used.add(node(*p))
            paths.append((walk(p, d, rng.randint(3, 12)), True))
    for _ in range(40):
        p = (rng.randrange(N), rng.randrange(N))
        if node(*p) in used:
            continue
        used.add(node(*p))
        paths.append((walk(p, rng.choice(dirs), rng.randint(2, 9)), False))

    # copper traces
    for path, _ in paths:
        for a, b in zip(path, path[1:]):
            c.line(*centre(*a), *centre(*b), 3.0, trace)
    for path, _ in paths:
        for a, b in zip(path, path[1:]):
            (xa, ya), (xb, yb) = centre(*a), centre(*b)
            c.line(xa - 0.5, ya - 0.5, xb - 0.5, yb - 0.5, 1.0, trace_hi + (0.45,))
    # pads and vias at the loose ends
    for path, from_chip in paths:
        if len(path) < 2:
            if from_chip:
                continue        # a pin that found no room stays bare
            ends = [path[0]]
        else:
            ends = [path[-1]] if from_chip else [path[0], path[-1]]
        for e in ends:
            x, y = centre(*e)
            if rng.random() < 0.35:
                c.rect(x - 3.5, y - 3.5, x + 3.5, y + 3.5, pad, 3)
            else:
                c.disc(x, y, 3.6, pad)
            c.disc(x, y, 1.5, hole)

    # chip bodies with pins and a faint silkscreen outline
    for (x0, y0, w, h) in chips:
        px0, py0 = x0 * CELL, y0 * CELL
        pw, ph = w * CELL, h * CELL
        c.rect(px0 - 3, py0 - 3, px0 + pw + 3, py0 + ph + 3, silk, 2)
        c.rect(px0 - 2, py0 - 2, px0 + pw + 2, py0 + ph + 2, board, 2)
        for xx in range(w):
            cx = px0 + xx * CELL + CELL / 2.0
            c.rect(cx - 1.5, py0 - 7, cx + 1.5, py0 + 1, pad, 2)
            c.rect(cx - 1.5, py0 + ph - 1, cx + 1.5, py0 + ph + 7, pad, 2)
        if h > 2:
            for yy in range(h):
                cy = py0 + yy * CELL + CELL / 2.0
                c.rect(px0 - 7, cy - 1.5, px0 + 1, cy + 1.5, pad, 2)
                c.rect(px0 + pw - 1, cy - 1.5, px0 + pw + 7, cy + 1.5, pad, 2)
        c.rect(px0 + 1, py0 + 1, px0 + pw - 1, py0 + ph - 1, chip_col, 2, r=1.5)
        c.rect(px0 + 2, py0 + 2, px0 + pw - 2, py0 + 3, hexc('#1d2829'), 2)
        c.disc(px0 + 5, py0 + 6, 1.6, hexc('#1f2a2b'))

    write_png(os.path.join(PICTURES, name), S * scale, S * scale, 'RGB', canvas.bytes_rgb())


# ------------------------------------------------------------------- clock

# Hand-placed pixels: at 32 x 16 with two colours, smooth arcs need care.
CLOCK_ART = [
    '................................',
    '.............#........#.........',
    '............##.........#........',
    '...........###.....#....#.......',
    '..........####......#....#......',
    '......########..#....#...#......',
    '......########...#...#...#......',
    '......########...#...#...#......',
    '......########...#...#...#......',
    '......########...#...#...#......',
    '......########..#....#...#......',
    '..........####......#....#......',
    '...........###.....#....#.......',
    '............##.........#........',
    '.............#........#.........',
    '................................',
]


def make_clock():
    # a loudspeaker with sound waves; light background matches the dial
    W, H = 32, 16
    data = [1 if ch == '#' else 0 for row in CLOCK_ART for ch in row]
    assert len(data) == W * H
    palette = [(0xa0, 0xa0, 0xa0), (0x10, 0x10, 0x10)]
    write_png(os.path.join(PICTURES, 'clock.png'), W, H, 'P', data, palette)
    write_png(os.path.join(PICTURES, 'clock@2x.png'), 2 * W, 2 * H, 'P', draw_loudspeaker(2), palette)


def draw_loudspeaker(scale):
    """The loudspeaker of CLOCK_ART in its 32 x 16 coordinates, point-sampled at
    `scale` times the pixels: the same body and cone, and the three sound waves
    as true arcs, one (scaled) pixel wide. Returns palette indices."""
    ink = (0, 0, 0, 1.0)
    canvas = Canvas(32 * scale, 16 * scale, (1, 1, 1, 1.0))
    c = Scaled(canvas, scale)
    c.rect(6, 5, 14, 11, ink, 1)
    c.polygon([(10, 5), (13, 1.5), (14, 1), (14, 15), (13, 14.5), (10, 11)], ink, 1)
    for radius, reach in ((4.5, 0.62), (9.5, 0.55), (13.5, 0.56)):
        steps = 24
        points = [(12 + radius * math.cos(reach * (2 * i / steps - 1)),
                   8 + radius * math.sin(reach * (2 * i / steps - 1)) * 1.1) for i in range(steps + 1)]
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            c.line(xa, ya, xb, yb, 1.0, ink, aa=False)
    return [1 if p[0] < 0.5 else 0 for p in canvas.px]


# --------------------------------------------------------------------- pen

def make_pen():
    draw_pen(1, 'pen.png')
    draw_pen(2, 'pen@2x.png')


def draw_pen(scale, name):
    """Ballpoint pen at 45 degrees, tip on the hot spot (1, 29).

    Works in diagonal pixel coordinates: u runs along the pen from the tip,
    s across it, so every edge is a clean 1-bit staircase. At a larger scale
    the same pen is sampled at the centres of the finer pixels, with the
    outline one fine pixel wide."""
    L = 52
    S = 32 * scale

    def halfwidth(u):
        if u <= 4:
            return (u + 1) * 0.5                 # ink point
        if u <= 12:
            return 2.5 + (u - 5) * 1.5 / 7.0     # grip cone
        return min(4.0, (L - u) + 1.5)           # barrel with rounded end

    def diagonal(x, y):
        # u and s of a fine pixel's centre, in the pixels of the 32-pixel pen
        px, py = (x + 0.5) / scale - 0.5, (y + 0.5) / scale - 0.5
        return px - py + 28, px + py - 30

    mask = [[0] * S for _ in range(S)]
    for y in range(S):
        for x in range(S):
            u, s = diagonal(x, y)
            if (0 <= u <= L and abs(s) <= halfwidth(u)):
                mask[y][x] = 1
    out = [[0] * S for _ in range(S)]    # 0 transparent, 1 white, 2 black
    for y in range(S):
        for x in range(S):
            if not mask[y][x]:
                continue
            u, s = diagonal(x, y)
            edge = any(not (0 <= x + dx < S and 0 <= y + dy < S and mask[y + dy][x + dx])
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            black = (edge or u <= 4                              # outline and ink point
                     or 11.5 <= u < 13.5 or 33.5 <= u < 35.5      # grip ring, cap joint
                     or (abs(s + 2) < 0.5 and 38 <= u <= L - 4))  # pocket clip
            out[y][x] = 2 if black else 1
    assert out[29 * scale][2 * scale - 1] == 2
    data = [out[y][x] for y in range(S) for x in range(S)]
    palette = [(0, 0, 0), (255, 255, 255), (0, 0, 0)]
    write_png(os.path.join(PICTURES, name), S, S, 'P', data, palette, [0, 255, 255])


# ------------------------------------------------------------------ sounds

BELL = [(1.0, 1.0, 3.0), (2.0, 0.45, 4.5), (2.76, 0.28, 6.0), (4.07, 0.14, 8.0), (5.4, 0.07, 11.0)]


def make_sounds():
    # chimes: three descending bell strikes
    buf = silence(1.45)
    for k, f in enumerate((1318.5, 1046.5, 784.0)):
        add(buf, tone(f, 1.45 - k * 0.2, BELL, 0.002), k * 0.2)
    write_wav(os.path.join(MEDIA, 'chimes.wav'), finish(buf[:int(1.45 * RATE)], fade_out=0.12))

    # ding: one soft, clear bell
    buf = tone(1568.0, 0.9, [(1.0, 1.0, 4.5), (2.0, 0.25, 7.0), (3.0, 0.08, 10.0), (4.2, 0.04, 14.0)], 0.002)
    write_wav(os.path.join(MEDIA, 'ding.wav'), finish(buf, fade_out=0.08))

    # click: press and release of a small switch, a noisy tick with a ring
    rng = random.Random(7)
    buf = silence(0.2)
    for at, amp in ((0.004, 1.0), (0.062, 0.55)):
        n = int(0.018 * RATE)
        tick = []
        for i in range(n):
            t = i / float(RATE)
            env = math.exp(-t * 420)
            ring = 0.6 * math.exp(-t * 260) * math.sin(2 * math.pi * 2300 * t)
            tail = min(1.0, (n - i) / 60.0)
            tick.append(tail * amp * (env * (rng.random() * 2 - 1) * 0.7 + ring))
        add(buf, lowpass(tick, 5000), at)
    write_wav(os.path.join(MEDIA, 'click.wav'), finish(buf, fade_in=0.002, fade_out=0.02))

    # beep: PC speaker square wave, band-limited and low-passed to soften it
    f = 880.0
    harm = [(h, 1.0 / h, 0.0) for h in range(1, 12, 2) if f * h < 5000]
    buf = lowpass(tone(f, 0.32, harm, 0.01), 2500)
    write_wav(os.path.join(MEDIA, 'beep.wav'), finish(buf, fade_in=0.008, fade_out=0.04))

    # tada: rising C major arpeggio that lands on a held chord
    pluck = [(1.0, 1.0, 2.2), (2.0, 0.35, 3.5), (3.0, 0.15, 5.0), (4.0, 0.06, 7.0)]
    buf = silence(1.3)
    notes = (523.25, 659.25, 783.99, 1046.5)
    for k, fr in enumerate(notes):
        add(buf, tone(fr, 1.3 - k * 0.09, pluck, 0.006), k * 0.09)
    for fr in notes[1:]:
        add(buf, [v * 0.35 for v in tone(fr, 1.3 - 0.36, pluck, 0.01)], 0.36)
    write_wav(os.path.join(MEDIA, 'tada.wav'), finish(buf[:int(1.3 * RATE)], fade_out=0.2))

    # notify: two gentle tones, a fifth apart and rising
    soft = [(1.0, 1.0, 5.0), (2.0, 0.2, 8.0), (3.0, 0.05, 12.0)]
    buf = silence(0.6)
    add(buf, tone(880.0, 0.4, soft, 0.006), 0.0)
    add(buf, tone(1318.5, 0.45, soft, 0.006), 0.15)
    write_wav(os.path.join(MEDIA, 'notify.wav'), finish(buf[:int(0.6 * RATE)], fade_out=0.1))


# ------------------------------------------------------------ SCSI card

def make_scsi():
    draw_scsi(1, 'scsi.png')
    draw_scsi(2, 'scsi@2x.png')


def draw_scsi(scale, name):
    """A PCI SCSI controller card seen from its component side, 90 x 96,
    standing upright: metal bracket on the left, gold fingers at the bottom,
    the wide SCSI connector at the top, the controller chip in the middle.
    Drawn on the shop's grey so it needs no transparency."""
    W, H = 90, 96
    grey = hexc('#c0c0c0') + (1.0,)
    canvas = Canvas(W * scale, H * scale, bg=grey)
    c = Scaled(canvas, scale)
    pcb = hexc('#1f6b3a') + (1.0,)
    pcb_dark = hexc('#174f2b') + (1.0,)
    gold = hexc('#d9a93b') + (1.0,)
    metal = hexc('#9aa0a6') + (1.0,)
    metal_dark = hexc('#6b7075') + (1.0,)
    black = hexc('#1b1b1b') + (1.0,)
    chip = hexc('#2b2b2e') + (1.0,)
    silver = hexc('#d8d8d8') + (1.0,)
    white = (1.0, 1.0, 1.0, 1.0)
    # the bracket, with its screw tab at the top
    c.rect(4, 2, 12, 92, metal, 1)
    c.rect(4, 2, 5, 92, silver, 1)
    c.rect(11, 2, 12, 92, metal_dark, 1)
    c.rect(2, 2, 14, 7, metal, 1)
    c.disc(8, 4.5, 1.6, metal_dark)
    # the board, its lower edge cut for the PCI slot
    c.rect(12, 10, 86, 80, pcb, 1)
    c.rect(12, 79, 86, 80, pcb_dark, 1)
    c.rect(20, 80, 78, 86, pcb, 1)
    for x in range(21, 77, 3):
        c.rect(x, 81, x + 2, 86, gold, 1)
    c.rect(45, 80, 47, 86, grey, 1)  # the key notch
    # the 68-pin connector along the top, and the internal 50-pin header
    c.rect(20, 12, 80, 20, black, 1)
    c.rect(22, 14, 78, 18, hexc('#3c3c3c') + (1.0,), 1)
    for x in range(23, 78, 2):
        c.rect(x, 15, x + 1, 17, gold, 1)
    c.rect(64, 26, 82, 44, black, 1)
    for y in range(28, 43, 2):
        for x in (67, 70, 73, 76, 79):
            c.rect(x, y, x + 1, y + 1, gold, 1)
    # the controller chip with its pins and a white marking
    c.rect(24, 30, 54, 60, chip, 1)
    for i in range(26, 53, 3):
        c.rect(i, 28, i + 1, 30, silver, 1)
        c.rect(i, 60, i + 1, 62, silver, 1)
        c.rect(22, i + 4, 24, i + 5, silver, 1)
        c.rect(54, i + 4, 56, i + 5, silver, 1)
    c.disc(28, 34, 1.2, hexc('#55555a') + (1.0,))
    c.rect(30, 43, 48, 45, white, 1)
    c.rect(33, 47, 45, 48, hexc('#a0a0a0') + (1.0,), 1)
    # cache memory and a few small parts
    c.rect(60, 52, 80, 60, chip, 1)
    c.rect(60, 64, 80, 72, chip, 1)
    for x, y in ((18, 66), (18, 70), (30, 68), (36, 68), (42, 68)):
        c.rect(x, y, x + 4, y + 2, hexc('#b07a3a') + (1.0,), 1)
    c.disc(50, 70, 2.5, hexc('#27408b') + (1.0,))
    # copper traces
    for y in (24, 64, 75):
        c.rect(16, y, 60, y + 1, pcb_dark, 1)
    write_png(os.path.join(PICTURES, name), W * scale, H * scale, 'RGB', canvas.bytes_rgb())


# ---------------------------------------------------------- message icons

def make_message_icons():
    for scale, suffix in ((1, ''), (2, '@2x')):
        for kind in ('information', 'question', 'critical'):
            draw_message_icon(kind, scale, '%s%s.png' % (kind, suffix))


def draw_message_icon(kind, scale, name):
    """The message boxes' 32 x 32 icons, drawn in their 32-unit coordinates at
    `scale` times the pixels: a round badge lit from the upper left, blue with
    a white "i" or "?", red with a white cross."""
    canvas = Canvas(32 * scale, 32 * scale)
    c = Scaled(canvas, scale)
    base = hexc('#c62a22') if kind == 'critical' else hexc('#2458b8')
    rim = mix(base, (0, 0, 0), 0.45)
    light = mix(base, (1, 1, 1), 0.35)
    white = (1.0, 1.0, 1.0, 1.0)
    c.ellipse(16.6, 17.2, 14.6, 14.6, (0, 0, 0, 0.22))              # soft shadow
    c.disc(16, 16, 14.6, rim + (1.0,))
    c.ellipse(16, 16, 13.4, 13.4, lambda x, y: mix(light, base, clamp(
        math.hypot(x / scale - 12.5, y / scale - 11.5) / 16.0)) + (1.0,))
    if kind == 'information':
        c.disc(16, 9, 2.3, white)
        c.rect(14.2, 13, 17.8, 23, white, 4, r=0.6)
        c.rect(12.2, 21.6, 19.8, 24.2, white, 4, r=0.6)
    elif kind == 'question':
        points = []
        for i in range(17):
            a = math.radians(200 - 250 * i / 16.0)       # over the top and down the right
            points.append((16 + 5.0 * math.cos(a), 11.5 - 4.6 * math.sin(a)))
        points += [(16.2, 17.6), (16, 19.5)]
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            c.line(xa, ya, xb, yb, 3.2, white)
        c.disc(16, 23.8, 2.0, white)
    else:
        c.line(11, 11, 21, 21, 3.6, white)
        c.line(21, 11, 11, 21, 3.6, white)
    write_png(os.path.join(PICTURES, name), 32 * scale, 32 * scale, 'RGBA', canvas.bytes_rgba())


def main():
    parser = argparse.ArgumentParser(description='Make the pictures and sounds of Vostal.')
    parser.add_argument('--out', default=os.path.join(ROOT, 'data'),
                        help='the data folder to write into (default: the repository\'s data/)')
    set_output(parser.parse_args().out)
    make_message_icons()
    make_icons()
    make_saved_game_icons()
    make_leisure()
    make_tile()
    make_clock()
    make_pen()
    make_scsi()
    make_sounds()


if __name__ == '__main__':
    main()
