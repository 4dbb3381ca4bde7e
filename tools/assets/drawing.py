"""The asset maker's drawing library: a PNG writer, a float RGBA canvas with
anti-aliased shapes, the same shapes recorded as SVG, and canvases that draw
at another scale. What the pictures show is in tools/make-assets.py.

Standard library only and fully deterministic: the same calls give the same
bytes, so the pictures can be made again and compared with the shipped ones.
"""

import math
import os
import struct
import zlib


# ---------------------------------------------------------------- PNG writer

def _chunk(tag, data):
    return (struct.pack('>I', len(data)) + tag + data
            + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff))


def _pack_row(values, depth):
    # Palette indices may be packed several per byte to keep tiny files tiny.
    if depth == 8:
        return bytes(values)
    per = 8 // depth
    out = bytearray()
    for i in range(0, len(values), per):
        b = 0
        for j in range(per):
            v = values[i + j] if i + j < len(values) else 0
            b |= v << (8 - depth * (j + 1))
        out.append(b)
    return bytes(out)


def write_png(path, width, height, kind, data, palette=None, trns=None):
    """kind: 'L' (grey), 'RGB', 'RGBA' or 'P' (palette indices).

    data is a flat list of samples (indices for 'P')."""
    if kind == 'P':
        n = len(palette)
        depth = 1 if n <= 2 else 2 if n <= 4 else 4 if n <= 16 else 8
        ctype, chans = 3, 1
    else:
        depth = 8
        ctype, chans = {'L': (0, 1), 'RGB': (2, 3), 'RGBA': (6, 4)}[kind]
    stride = width * chans
    raw = bytearray()
    for y in range(height):
        row = data[y * stride:(y + 1) * stride]
        raw.append(0)
        raw += _pack_row(row, depth) if kind == 'P' else bytes(row)
    png = b'\x89PNG\r\n\x1a\n'
    png += _chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, depth, ctype, 0, 0, 0))
    if kind == 'P':
        png += _chunk(b'PLTE', b''.join(bytes(c[:3]) for c in palette))
        if trns is not None:
            png += _chunk(b'tRNS', bytes(trns))
    png += _chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    png += _chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(png)


# ----------------------------------------------------------- raster drawing

def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def hexc(s):
    return tuple(int(s[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


class Canvas:
    """Float RGBA canvas (0..1, straight alpha) with coverage-based drawing.

    ss=1 samples only pixel centres, which gives crisp pixel art with exact
    colours; larger ss supersamples for anti-aliasing.  wrap=True draws on a
    torus so a tile stays seamless."""

    def __init__(self, w, h, bg=(0, 0, 0, 0), wrap=False):
        self.w, self.h, self.wrap = w, h, wrap
        self.px = [list(bg) for _ in range(w * h)]

    def blend(self, x, y, col, cov):
        if cov <= 0:
            return
        if self.wrap:
            x %= self.w
            y %= self.h
        elif not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[y * self.w + x]
        a = (col[3] if len(col) > 3 else 1.0) * cov
        if a >= 1.0:
            p[0], p[1], p[2], p[3] = col[0], col[1], col[2], 1.0
            return
        na = a + p[3] * (1 - a)
        if na <= 0:
            return
        for i in range(3):
            p[i] = (col[i] * a + p[i] * p[3] * (1 - a)) / na
        p[3] = na

    def _range(self, lo, hi, size):
        lo, hi = int(math.floor(lo)), int(math.ceil(hi))
        if not self.wrap:
            lo, hi = max(lo, 0), min(hi, size)
        return range(lo, hi)

    def fill(self, inside, bbox, col, ss=4):
        """Fill the region where inside(x, y) holds; col may be a colour or
        a function (x, y) -> colour for gradients and shading."""
        x0, y0, x1, y1 = bbox
        offs = [(i + 0.5) / ss for i in range(ss)]
        n = float(ss * ss)
        shaded = callable(col)
        for y in self._range(y0, y1, self.h):
            for x in self._range(x0, x1, self.w):
                hits = 0
                for oy in offs:
                    for ox in offs:
                        if inside(x + ox, y + oy):
                            hits += 1
                if hits:
                    c = col(x + 0.5, y + 0.5) if shaded else col
                    self.blend(x, y, c, hits / n)

    def rect(self, x0, y0, x1, y1, col, ss=4, r=0.0):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            if r <= 0:
                return True
            cx = clamp(x, x0 + r, x1 - r)
            cy = clamp(y, y0 + r, y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.fill(inside, (x0, y0, x1, y1), col, ss)

    def ellipse(self, cx, cy, rx, ry, col, ss=4):
        def inside(x, y):
            return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0
        self.fill(inside, (cx - rx, cy - ry, cx + rx, cy + ry), col, ss)

    def polygon(self, pts, col, ss=4):
        def inside(x, y):
            # even-odd ray casting
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), col, ss)

    def line(self, x0, y0, x1, y1, width, col, aa=True):
        """Round-capped thick line; coverage from the exact distance."""
        hw = width / 2.0
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy or 1e-9
        for y in self._range(min(y0, y1) - hw - 1, max(y0, y1) + hw + 1, self.h):
            for x in self._range(min(x0, x1) - hw - 1, max(x0, x1) + hw + 1, self.w):
                px, py = x + 0.5, y + 0.5
                t = clamp(((px - x0) * dx + (py - y0) * dy) / ll)
                d = math.hypot(px - x0 - t * dx, py - y0 - t * dy)
                cov = clamp(hw - d + 0.5) if aa else (1.0 if d <= hw else 0.0)
                self.blend(x, y, col, cov)

    def disc(self, cx, cy, r, col):
        """Anti-aliased circle from the distance, cheaper than supersampling."""
        for y in self._range(cy - r - 1, cy + r + 1, self.h):
            for x in self._range(cx - r - 1, cx + r + 1, self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, col, clamp(r - d + 0.5))

    def bytes_rgba(self):
        out = []
        for p in self.px:
            out += [int(round(clamp(v) * 255)) for v in p]
        return out

    def bytes_rgb(self):
        out = []
        for p in self.px:
            out += [int(round(clamp(v) * 255)) for v in p[:3]]
        return out

    def bytes_grey(self):
        return [int(round(clamp(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) * 255))
                for p in self.px]


def downsample(canvas, w, h):
    """The canvas averaged down to w x h, each target pixel the exact area mean of
    the source pixels it covers (a box filter, as a smooth downscale does).
    Opaque canvases only: colours are averaged without alpha weighting."""
    sx, sy = canvas.w / float(w), canvas.h / float(h)

    def spans(n, step, size):
        # (source index, weight) pairs covering target cell n along one axis.
        lo, hi = n * step, (n + 1) * step
        out = []
        for i in range(int(math.floor(lo)), min(int(math.ceil(hi)), size)):
            wgt = min(hi, i + 1) - max(lo, i)
            if wgt > 0:
                out.append((i, wgt))
        return out

    xs = [spans(x, sx, canvas.w) for x in range(w)]
    out = Canvas(w, h)
    for y in range(h):
        ys = spans(y, sy, canvas.h)
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            total = 0.0
            for j, wy in ys:
                row = j * canvas.w
                for i, wx in xs[x]:
                    wgt = wx * wy
                    p = canvas.px[row + i]
                    for k in range(4):
                        acc[k] += p[k] * wgt
                    total += wgt
            out.px[y * w + x] = [v / total for v in acc]
    return out


def to_palette(canvas, max_colours):
    """Turn an exact-colour canvas into palette indices; transparent first."""
    palette, index, data = [], {}, []
    for p in canvas.px:
        key = (0, 0, 0, 0) if p[3] < 0.5 else tuple(int(round(clamp(v) * 255)) for v in p[:3]) + (255,)
        if key not in index:
            index[key] = len(palette)
            palette.append(key)
        data.append(index[key])
    assert len(palette) <= max_colours, len(palette)
    # keep the transparent entry first so tRNS can stay one byte long
    order = sorted(range(len(palette)), key=lambda i: (palette[i][3], palette[i]))
    remap = {old: new for new, old in enumerate(order)}
    palette = [palette[i] for i in order]
    data = [remap[i] for i in data]
    trns = [c[3] for c in palette if c[3] < 255] or None
    return palette, data, trns


# ------------------------------------------------------------- SVG drawing

class VGrad:
    """Vertical gradient from top (at y0) to bottom (at y1); a colour function
    for the raster canvas, a linearGradient for SVG."""

    def __init__(self, top, bottom, y0, y1):
        self.top, self.bottom, self.y0, self.y1 = top, bottom, y0, y1

    def __call__(self, x, y):
        return mix(self.top, self.bottom, clamp((y - self.y0) / (self.y1 - self.y0)))

    def svg(self, ident):
        return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">'
                '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
                % (ident, num(self.y0), num(self.y1), svg_colour(self.top), svg_colour(self.bottom)))


class CrtGlow:
    """Screen slightly brighter in the middle like an old CRT: the colour runs
    from bright to dark with the square of the elliptic distance from the centre."""

    def __init__(self, bright, dark, cx, cy, rx, ry):
        self.bright, self.dark, self.cx, self.cy, self.rx, self.ry = bright, dark, cx, cy, rx, ry

    def __call__(self, x, y):
        d = ((x - self.cx) / self.rx) ** 2 + ((y - self.cy) / self.ry) ** 2
        return mix(self.bright, self.dark, clamp(d * 0.9))

    def svg(self, ident):
        # SVG's radial gradients are linear in the distance: stops sample the square.
        stops = ''.join('<stop offset="%s" stop-color="%s"/>'
                        % (num(r), svg_colour(mix(self.bright, self.dark, clamp(r * r * 0.9))))
                        for r in (0, 0.25, 0.5, 0.75, 1.0))
        return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s" '
                'gradientTransform="translate(%s %s) scale(1 %s) translate(%s %s)">%s</radialGradient>'
                % (ident, num(self.cx), num(self.cy), num(self.rx), num(self.cx), num(self.cy),
                   num(self.ry / self.rx), num(-self.cx), num(-self.cy), stops))


def num(v):
    """A coordinate as SVG text: at most three decimals, no trailing zeros."""
    text = ('%.3f' % v).rstrip('0').rstrip('.')
    return '0' if text in ('', '-0') else text


def svg_colour(col):
    return '#%02x%02x%02x' % tuple(int(round(clamp(v) * 255)) for v in col[:3])


class SvgCanvas:
    """Records the same rectangles and polygons as Canvas, as SVG elements."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.shapes = [], []

    def _paint(self, col):
        if isinstance(col, (VGrad, CrtGlow)):
            ident = 'g%d' % len(self.defs)
            self.defs.append(col.svg(ident))
            return 'fill="url(#%s)"' % ident
        paint = 'fill="%s"' % svg_colour(col)
        if len(col) > 3 and col[3] < 1.0:
            paint += ' fill-opacity="%s"' % num(col[3])
        return paint

    def rect(self, x0, y0, x1, y1, col, ss=4, r=0.0):
        corner = ' rx="%s"' % num(r) if r > 0 else ''
        self.shapes.append('<rect x="%s" y="%s" width="%s" height="%s"%s %s/>'
                           % (num(x0), num(y0), num(x1 - x0), num(y1 - y0), corner, self._paint(col)))

    def polygon(self, pts, col, ss=4):
        points = ' '.join('%s,%s' % (num(x), num(y)) for x, y in pts)
        self.shapes.append('<polygon points="%s" %s/>' % (points, self._paint(col)))

    def text(self):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                 % (self.w, self.h, self.w, self.h)]
        if self.defs:
            lines += ['<defs>'] + ['  ' + d for d in self.defs] + ['</defs>']
        lines += self.shapes + ['</svg>', '']
        return '\n'.join(lines)


# ----------------------------------------------------- drawing at another scale

class Scaled:
    """A canvas drawn on in the coordinates of a picture `scale` times smaller:
    the same drawing at twice the size gives the @2x picture Qt picks on a
    high-density screen."""

    def __init__(self, canvas, scale):
        self.canvas, self.s = canvas, scale

    def rect(self, x0, y0, x1, y1, col, ss=4, r=0.0):
        s = self.s
        self.canvas.rect(x0 * s, y0 * s, x1 * s, y1 * s, col, ss, r * s)

    def disc(self, cx, cy, r, col):
        s = self.s
        self.canvas.disc(cx * s, cy * s, r * s, col)

    def line(self, x0, y0, x1, y1, width, col, aa=True):
        s = self.s
        self.canvas.line(x0 * s, y0 * s, x1 * s, y1 * s, width * s, col, aa)

    def polygon(self, pts, col, ss=4):
        s = self.s
        self.canvas.polygon([(x * s, y * s) for x, y in pts], col, ss)

    def ellipse(self, cx, cy, rx, ry, col, ss=4):
        s = self.s
        self.canvas.ellipse(cx * s, cy * s, rx * s, ry * s, col, ss)


class ScaledCanvas:
    """Draws on a Canvas scaled by s about the origin, then moved by (ox, oy)
    pixels: a picture drawn for the whole canvas lands on part of it."""

    def __init__(self, canvas, s, ox, oy):
        self.c, self.s, self.ox, self.oy = canvas, s, ox, oy

    def _colour(self, col):
        if not callable(col):
            return col
        return lambda x, y: col((x - self.ox) / self.s, (y - self.oy) / self.s)

    def rect(self, x0, y0, x1, y1, col, ss=4, r=0.0):
        s = self.s
        self.c.rect(self.ox + x0 * s, self.oy + y0 * s, self.ox + x1 * s, self.oy + y1 * s,
                    self._colour(col), ss, r * s)

    def polygon(self, pts, col, ss=4):
        self.c.polygon([(self.ox + x * self.s, self.oy + y * self.s) for x, y in pts], self._colour(col), ss)


class ScaledSvg:
    """The same for an SvgCanvas: what is drawn goes into a transformed group."""

    def __init__(self, svg, s, ox, oy):
        self.svg, self.s, self.ox, self.oy = svg, s, ox, oy
        self.first = len(svg.shapes)

    def rect(self, *args, **kwargs):
        self.svg.rect(*args, **kwargs)

    def polygon(self, *args, **kwargs):
        self.svg.polygon(*args, **kwargs)

    def close(self):
        shapes = self.svg.shapes[self.first:]
        del self.svg.shapes[self.first:]
        self.svg.shapes.append('<g transform="translate(%s %s) scale(%s)">' % (num(self.ox), num(self.oy), num(self.s)))
        self.svg.shapes += ['  ' + shape for shape in shapes]
        self.svg.shapes.append('</g>')


# ------------------------------------------------------------------ textures

def periodic_noise(size, cells, rng):
    """Smooth value noise whose lattice wraps, so the tile stays seamless."""
    lat = [[rng.random() for _ in range(cells)] for _ in range(cells)]
    step = size / float(cells)
    out = []
    for y in range(size):
        gy = y / step
        iy = int(gy)
        fy = gy - iy
        fy = fy * fy * (3 - 2 * fy)
        for x in range(size):
            gx = x / step
            ix = int(gx)
            fx = gx - ix
            fx = fx * fx * (3 - 2 * fx)
            a = lat[iy % cells][ix % cells]
            b = lat[iy % cells][(ix + 1) % cells]
            cc = lat[(iy + 1) % cells][ix % cells]
            d = lat[(iy + 1) % cells][(ix + 1) % cells]
            out.append((a + (b - a) * fx) * (1 - fy) + (cc + (d - cc) * fx) * fy)
    return out
