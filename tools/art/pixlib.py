"""Shared pixel-art toolkit for the QUILLMERE asset generators.

Everything the game shows is drawn from the single palette defined here.
Pictures are painted on palette-index canvases (numpy uint8 arrays, index 0 =
transparent) with a handful of shape masks, shaded by light coming from the
top-left, outlined with a dark colour and written as RGBA PNG files without
any time stamps, so that every run produces the same bytes.

Not meant to be run on its own; imported by the other scripts in tools/art.
"""

import math
import os
import zlib
import struct

import numpy as np
from PIL import Image, ImageDraw

# --------------------------------------------------------------------------
# Palette: a few ramps, dark to light. Index 0 is transparent.
# --------------------------------------------------------------------------
_PAL = [
    ("clear", (0, 0, 0, 0)),
    # neutral darks / outline
    ("ink", (0x14, 0x0c, 0x1c, 255)),
    ("ink2", (0x22, 0x18, 0x2c, 255)),
    # cold stone ramp (walls)
    ("st0", (0x26, 0x24, 0x36, 255)),
    ("st1", (0x3a, 0x38, 0x50, 255)),
    ("st2", (0x55, 0x54, 0x6c, 255)),
    ("st3", (0x78, 0x79, 0x92, 255)),
    ("st4", (0xa4, 0xa8, 0xbc, 255)),
    # warm floor stone ramp
    ("fl0", (0x24, 0x1c, 0x1e, 255)),
    ("fl1", (0x38, 0x2c, 0x2c, 255)),
    ("fl2", (0x4c, 0x3e, 0x3a, 255)),
    ("fl3", (0x66, 0x55, 0x4c, 255)),
    ("fl4", (0x86, 0x72, 0x62, 255)),
    # skin
    ("sk0", (0x7a, 0x40, 0x34, 255)),
    ("sk1", (0xc0, 0x7c, 0x5c, 255)),
    ("sk2", (0xe8, 0xb0, 0x88, 255)),
    # bone
    ("bn0", (0x5a, 0x4e, 0x3e, 255)),
    ("bn1", (0x94, 0x86, 0x68, 255)),
    ("bn2", (0xcc, 0xc0, 0x9a, 255)),
    ("bn3", (0xf2, 0xea, 0xd0, 255)),
    # blood red
    ("rd0", (0x3c, 0x0e, 0x16, 255)),
    ("rd1", (0x76, 0x1a, 0x22, 255)),
    ("rd2", (0xb4, 0x30, 0x2e, 255)),
    ("rd3", (0xe6, 0x5e, 0x48, 255)),
    # rust / fire orange
    ("or0", (0x68, 0x32, 0x16, 255)),
    ("or1", (0xa8, 0x58, 0x20, 255)),
    ("or2", (0xe0, 0x94, 0x38, 255)),
    # gold
    ("gd0", (0x76, 0x50, 0x18, 255)),
    ("gd1", (0xc4, 0x90, 0x20, 255)),
    ("gd2", (0xf4, 0xd0, 0x50, 255)),
    # moss green
    ("gr0", (0x1e, 0x30, 0x22, 255)),
    ("gr1", (0x34, 0x58, 0x30, 255)),
    ("gr2", (0x5c, 0x88, 0x3c, 255)),
    # hero blue
    ("bl0", (0x1a, 0x28, 0x58, 255)),
    ("bl1", (0x2a, 0x4c, 0x94, 255)),
    ("bl2", (0x48, 0x7c, 0xc8, 255)),
    ("bl3", (0x8c, 0xb8, 0xee, 255)),
    # boss magenta / pink
    ("mg0", (0x38, 0x0e, 0x38, 255)),
    ("mg1", (0x6c, 0x18, 0x60, 255)),
    ("mg2", (0xae, 0x28, 0x8c, 255)),
    ("mg3", (0xe4, 0x56, 0xb2, 255)),
    ("mg4", (0xff, 0x9c, 0xd6, 255)),
    # violet
    ("vi0", (0x2a, 0x14, 0x4c, 255)),
    ("vi1", (0x4c, 0x28, 0x86, 255)),
    ("vi2", (0x84, 0x52, 0xc6, 255)),
    # ghost glow (skeleton eyes, magic)
    ("gl0", (0x2c, 0xb0, 0x8c, 255)),
    ("gl1", (0xa0, 0xf4, 0xd0, 255)),
    # whites
    ("wh", (0xff, 0xf6, 0xe4, 255)),
    # brown leather / wood
    ("br0", (0x3a, 0x22, 0x16, 255)),
    ("br1", (0x62, 0x3c, 0x22, 255)),
    ("br2", (0x92, 0x60, 0x34, 255)),
]

NAMES = [n for n, _ in _PAL]
RGBA = np.array([c for _, c in _PAL], dtype=np.uint8)
IDX = {n: i for i, n in enumerate(NAMES)}


def C(name):
    """Palette index of a named colour."""
    return IDX[name]


def ramp(prefix, n):
    return [IDX["%s%d" % (prefix, i)] for i in range(n)]


# Ramps used for shading: (dark, mid, light) triples and longer ones.
R_STONE = ramp("st", 5)
R_FLOOR = ramp("fl", 5)
R_SKIN = ramp("sk", 3)
R_BONE = ramp("bn", 4)
R_RED = ramp("rd", 4)
R_ORANGE = ramp("or", 3)
R_GOLD = ramp("gd", 3)
R_GREEN = ramp("gr", 3)
R_BLUE = ramp("bl", 4)
R_MAG = ramp("mg", 5)
R_VIO = ramp("vi", 3)
R_GLOW = ramp("gl", 2)
R_BROWN = ramp("br", 3)


def rgb(name):
    return tuple(int(v) for v in RGBA[IDX[name]][:3])


# --------------------------------------------------------------------------
# Canvas
# --------------------------------------------------------------------------
class Canvas:
    """A palette-index picture. a[y, x] holds palette indices, 0 = clear."""

    def __init__(self, w, h, fill=0):
        self.w, self.h = w, h
        self.a = np.full((h, w), fill, dtype=np.uint8)
        ys, xs = np.mgrid[0:h, 0:w]
        self.px = xs + 0.5  # pixel centres
        self.py = ys + 0.5

    # ---- masks -----------------------------------------------------------
    def m_capsule(self, x0, y0, x1, y1, r0, r1=None):
        """Thick segment with round caps; radius may taper from r0 to r1."""
        if r1 is None:
            r1 = r0
        dx, dy = x1 - x0, y1 - y0
        L2 = dx * dx + dy * dy
        if L2 < 1e-9:
            t = np.zeros_like(self.px)
        else:
            t = ((self.px - x0) * dx + (self.py - y0) * dy) / L2
            t = np.clip(t, 0.0, 1.0)
        qx = x0 + t * dx
        qy = y0 + t * dy
        r = r0 + (r1 - r0) * t
        return (self.px - qx) ** 2 + (self.py - qy) ** 2 <= r * r

    def m_ellipse(self, cx, cy, rx, ry, ang=0.0):
        ca, sa = math.cos(ang), math.sin(ang)
        X = self.px - cx
        Y = self.py - cy
        u = X * ca + Y * sa
        v = -X * sa + Y * ca
        return (u / max(rx, 1e-6)) ** 2 + (v / max(ry, 1e-6)) ** 2 <= 1.0

    def m_circle(self, cx, cy, r):
        return (self.px - cx) ** 2 + (self.py - cy) ** 2 <= r * r

    def m_poly(self, pts):
        img = Image.new("L", (self.w, self.h), 0)
        ImageDraw.Draw(img).polygon([(float(x), float(y)) for x, y in pts], fill=255)
        return np.asarray(img) > 127

    def m_rect(self, x0, y0, x1, y1):
        """Inclusive-exclusive integer rectangle."""
        m = np.zeros((self.h, self.w), bool)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(x1)), min(self.h, int(y1))
        if x1 > x0 and y1 > y0:
            m[y0:y1, x0:x1] = True
        return m

    def m_ring(self, cx, cy, r_out, r_in):
        d2 = (self.px - cx) ** 2 + (self.py - cy) ** 2
        return (d2 <= r_out * r_out) & (d2 > r_in * r_in)

    def m_arc(self, cx, cy, r_out, r_in, a0, a1):
        """Ring sector between angles a0..a1 (radians, screen coords, y down)."""
        ring = self.m_ring(cx, cy, r_out, r_in)
        ang = np.arctan2(self.py - cy, self.px - cx)
        lo, hi = min(a0, a1), max(a0, a1)
        # bring angles into [lo, lo + 2pi)
        rel = np.mod(ang - lo, 2 * math.pi)
        return ring & (rel <= (hi - lo))

    # ---- painting --------------------------------------------------------
    def fill(self, mask, col):
        self.a[mask] = col

    def put(self, x, y, col):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            self.a[y, x] = col

    def part(self, mask, rmp, outline=None, light=(-1, -1), hi=True, lo=True):
        """Paint a shaded part. rmp = [dark, mid, light] (or longer ramps:
        first = shadow, middle = body, last = highlight). The edge facing the
        light gets the highlight, the edge away from it the shadow. When
        outline is a colour index, a 1 px ring of it is laid first over the
        already-painted pixels, to separate this part from those behind."""
        if not mask.any():
            return
        if outline is not None:
            ring = dilate(mask) & ~mask & (self.a != 0)
            self.a[ring] = outline
        dark, mid, lite = rmp[0], rmp[len(rmp) // 2], rmp[-1]
        self.a[mask] = mid
        lx, ly = light
        if hi:
            toward = shift(mask, lx, 0) & shift(mask, 0, ly)  # neighbour toward the light is inside
            edge_l = mask & ~toward
            self.a[edge_l] = lite
        if lo:
            away = shift(mask, -lx, 0) & shift(mask, 0, -ly)
            edge_d = mask & ~away
            self.a[edge_d] = dark

    def paste(self, other, ox, oy, only_opaque=True):
        h, w = other.a.shape
        for yy in range(h):
            ty = oy + yy
            if not (0 <= ty < self.h):
                continue
            for xx in range(w):
                tx = ox + xx
                if 0 <= tx < self.w:
                    v = other.a[yy, xx]
                    if v or not only_opaque:
                        self.a[ty, tx] = v

    def outline(self, col, diag=False):
        """Surround every opaque region with a 1 px ring of col."""
        m = self.a != 0
        ring = dilate(m, diag) & ~m
        self.a[ring] = col

    def to_image(self):
        return Image.fromarray(RGBA[self.a], "RGBA")


def shift(mask, dx, dy):
    """out[y, x] = mask[y + dy, x + dx] (False outside)."""
    h, w = mask.shape
    out = np.zeros_like(mask)
    ys0, ys1 = max(0, -dy), min(h, h - dy)
    xs0, xs1 = max(0, -dx), min(w, w - dx)
    if ys1 > ys0 and xs1 > xs0:
        out[ys0:ys1, xs0:xs1] = mask[ys0 + dy:ys1 + dy, xs0 + dx:xs1 + dx]
    return out


def dilate(mask, diag=False):
    out = mask | shift(mask, 1, 0) | shift(mask, -1, 0) | shift(mask, 0, 1) | shift(mask, 0, -1)
    if diag:
        out |= shift(mask, 1, 1) | shift(mask, -1, -1) | shift(mask, 1, -1) | shift(mask, -1, 1)
    return out


def erode(mask):
    return mask & shift(mask, 1, 0) & shift(mask, -1, 0) & shift(mask, 0, 1) & shift(mask, 0, -1)


# --------------------------------------------------------------------------
# Deterministic PNG writer (no time stamps, no text chunks)
# --------------------------------------------------------------------------
def _chunk(tag, data):
    c = struct.pack(">I", len(data)) + tag + data
    return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def save_png(img, path):
    """Write an RGBA image as a plain PNG: IHDR, one IDAT, IEND."""
    if isinstance(img, Canvas):
        img = img.to_image()
    img = img.convert("RGBA")
    arr = np.asarray(img, dtype=np.uint8)
    h, w = arr.shape[:2]
    raw = b"".join(b"\x00" + arr[y].tobytes() for y in range(h))
    data = b"\x89PNG\r\n\x1a\n"
    data += _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += _chunk(b"IDAT", zlib.compress(raw, 9))
    data += _chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def scale_nearest(img, k):
    """Whole-number nearest-neighbour enlargement."""
    return img.resize((img.width * k, img.height * k), Image.NEAREST)


def index_scale(a, k):
    return np.repeat(np.repeat(a, k, axis=0), k, axis=1)


# --------------------------------------------------------------------------
# Sheets
# --------------------------------------------------------------------------
def build_sheet(cell, frame_counts, render_row, mirror_pairs):
    """Assemble a sprite sheet.

    render_row(row, n) -> list of n Canvas cells for the rows that are drawn.
    mirror_pairs: dict {left_row: right_row}; such rows are made by mirroring
    every cell of the right-facing row.
    """
    cols = max(frame_counts)
    rows = len(frame_counts)
    sheet = np.zeros((rows * cell, cols * cell), dtype=np.uint8)
    cells = {}
    for r, n in enumerate(frame_counts):
        if r in mirror_pairs:
            continue
        cells[r] = render_row(r, n)
    for r, src in mirror_pairs.items():
        cells[r] = [mirror(c) for c in cells[src]]
    for r, lst in cells.items():
        assert len(lst) == frame_counts[r], (r, len(lst))
        for i, cv in enumerate(lst):
            sheet[r * cell:(r + 1) * cell, i * cell:(i + 1) * cell] = cv.a
    return sheet


def mirror(cv):
    out = Canvas(cv.w, cv.h)
    out.a = cv.a[:, ::-1].copy()
    return out


def sheet_image(sheet):
    return Image.fromarray(RGBA[sheet], "RGBA")


# --------------------------------------------------------------------------
# Small geometry helpers for rigs
# --------------------------------------------------------------------------
def polar(x, y, length, ang_deg):
    """Point at `length` from (x, y) in direction ang (degrees; 0 = right,
    90 = down, screen coordinates)."""
    a = math.radians(ang_deg)
    return x + length * math.cos(a), y + length * math.sin(a)


def limb(x, y, l1, a1, l2, a2):
    """Two-bone limb from (x, y): returns (joint, end)."""
    jx, jy = polar(x, y, l1, a1)
    ex, ey = polar(jx, jy, l2, a2)
    return (jx, jy), (ex, ey)


def lerp(a, b, t):
    return a + (b - a) * t


def ease(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)
