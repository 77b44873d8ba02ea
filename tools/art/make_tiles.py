#!/usr/bin/python3
"""Draws Assets/Textures/tiles.png, the dungeon tileset: 32x32 tiles,
8 columns x 12 rows (256x384), no margin, no spacing.

Tile numbers (local ids; the map's global id is local + 1):
   0- 7  floor: plain x3, cracked, pebbles, moss, cracked+moss, drain slab
   8-11  floor with the shadow of a wall: above, left, both, corner only
  12-15  the same shadows on the arena floor
  16-19  arena floor (dark red stone): plain x2, cracked, single rune
  20-23  carpet runner (left to right): top edge, middle, bottom edge, middle with pattern
  24-39  wall tops: 24 + mask, mask bits = open floor on the N 1, E 2, S 4, W 8 side
  40-47  wall faces: plain, cracked, mossy, torch, red banner, pink banner, portcullis, skull niche
  48-55  floor decorations on clear tiles: bones, skull, rubble, crack, blood, candles, puddle, brazier
  56-63  more decorations: cobweb NW, cobweb NE, hanging chains, pink rune, bone pile, moss, skulls, petals
  64-91  a 4x4 rune circle for the boss arena (columns 0-3 of rows 8-11)
  68-71  floor extras: plain D, bones in the stone, big slab, grate; 76-79 arena extras
  84-85  deep rock far from any room (84 darkest, 85 the step between it and
         the wall tops), so the level fades into the darkness around it
Every floor tile is built from the same slab routine with a fixed seed per tile,
so the floor tiles with each other without seams.

Run:  /usr/bin/python3 tools/art/make_tiles.py [output.png]
"""

import math
import os
import random
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixlib import Canvas, C, save_png, RGBA, dilate, shift  # noqa: E402
from PIL import Image  # noqa: E402

T = 32
COLS = 8
ROWS = 12
INK = C("ink")
INK2 = C("ink2")

FLOOR = dict(mortar=C("fl0"), dark=C("fl1"), body=C("fl2"), lite=C("fl3"), hi=C("fl4"))
ARENA = dict(mortar=C("ink"), dark=C("rd0"), body=C("rd0"), lite=C("rd1"), hi=C("rd2"), body2=C("fl1"))


# ---------------------------------------------------------------------------
# Floors
# ---------------------------------------------------------------------------
SLAB_LAYOUTS = [
    # each layout: list of rectangles (x0, y0, x1, y1), exclusive ends, inside 32x32
    [(0, 0, 16, 16), (16, 0, 32, 16), (0, 16, 16, 32), (16, 16, 32, 32)],
    [(0, 0, 20, 12), (20, 0, 32, 12), (0, 12, 11, 32), (11, 12, 32, 22), (11, 22, 32, 32)],
    [(0, 0, 32, 10), (0, 10, 14, 32), (14, 10, 32, 21), (14, 21, 32, 32)],
    [(0, 0, 12, 18), (12, 0, 32, 9), (12, 9, 32, 18), (0, 18, 22, 32), (22, 18, 32, 32)],
    [(0, 0, 32, 32)],
]


def slab_floor(pal, layout, seed):
    rnd = random.Random(seed)
    cv = Canvas(T, T)
    cv.a[:, :] = pal["mortar"]
    for (x0, y0, x1, y1) in layout:
        # mortar on the top and left edge of every slab: tiles meet seamlessly
        sx0, sy0 = x0 + 1, y0 + 1
        cv.a[sy0:y1, sx0:x1] = pal.get("body2", pal["body"]) if rnd.random() < 0.25 and "body2" in pal else pal["body"]
        # light on the top-left rims, shade on the bottom-right rims
        cv.a[sy0, sx0:x1] = pal["lite"]
        cv.a[sy0:y1, sx0] = pal["lite"]
        cv.a[y1 - 1, sx0 + 1:x1] = pal["dark"]
        cv.a[sy0 + 1:y1, x1 - 1] = pal["dark"]
        # grainy stone texture
        area = (x1 - sx0) * (y1 - sy0)
        for _ in range(area // 14):
            x = rnd.randint(sx0 + 1, x1 - 2)
            y = rnd.randint(sy0 + 1, y1 - 2)
            cv.a[y, x] = pal["dark"] if rnd.random() < 0.6 else pal["lite"]
        # worn corner chips
        if rnd.random() < 0.5:
            cv.a[sy0, sx0] = pal["mortar"]
        if rnd.random() < 0.3:
            cv.a[y1 - 1, x1 - 1] = pal["mortar"]
    return cv


def add_cracks(cv, seed, col, n=2, lite=None):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.uniform(6, 26), rnd.uniform(6, 26)
        ang = rnd.uniform(0, 2 * math.pi)
        for i in range(rnd.randint(7, 13)):
            ang += rnd.uniform(-0.7, 0.7)
            x += math.cos(ang)
            y += math.sin(ang)
            if 1 <= x < 31 and 1 <= y < 31:
                cv.a[int(y), int(x)] = col
                if lite is not None and 1 <= y + 1 < 31:
                    if cv.a[int(y) + 1, int(x)] != col:
                        cv.a[int(y) + 1, int(x)] = lite
            if rnd.random() < 0.15:
                bx, by = x, y
                ba = ang + rnd.choice((-1.2, 1.2))
                for _ in range(rnd.randint(2, 4)):
                    bx += math.cos(ba)
                    by += math.sin(ba)
                    if 1 <= bx < 31 and 1 <= by < 31:
                        cv.a[int(by), int(bx)] = col


def add_pebbles(cv, seed, n=6):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.randint(3, 28), rnd.randint(3, 28)
        r = rnd.choice((1, 1, 2))
        m = cv.m_circle(x + 0.5, y + 0.5, r + 0.3)
        cv.a[dilate(m) & ~m & shift(m, -1, -1)] = INK2  # shadow to the lower right
        cv.a[m] = C("st2")
        cv.a[y - r + 1 if r > 1 else y, x] = C("st4")


def add_moss(cv, seed, amount=60):
    rnd = random.Random(seed)
    cx, cy = rnd.uniform(8, 24), rnd.uniform(8, 24)
    for _ in range(amount):
        x = int(cx + rnd.gauss(0, 4.5))
        y = int(cy + rnd.gauss(0, 3.5))
        if 0 <= x < 32 and 0 <= y < 32:
            cv.a[y, x] = rnd.choice((C("gr0"), C("gr1"), C("gr1"), C("gr2")))
    # moss creeps along the mortar lines too
    mort = cv.a == C("fl0")
    ys, xs = np.nonzero(mort)
    for i in range(0, len(xs), 5):
        if rnd.random() < 0.35:
            cv.a[ys[i], xs[i]] = C("gr0")


def shadowed(cv, top, left, corner_only=False):
    """Shade a floor tile where a wall stands above and/or to its left."""
    out = Canvas(T, T)
    out.a = cv.a.copy()
    dark_map = {}
    for src, dst in ((C("fl4"), C("fl3")), (C("fl3"), C("fl2")), (C("fl2"), C("fl1")), (C("fl1"), C("fl0")),
                     (C("fl0"), C("ink2")), (C("rd2"), C("rd1")), (C("rd1"), C("rd0")), (C("rd0"), C("ink2")),
                     (C("gr2"), C("gr1")), (C("gr1"), C("gr0")), (C("mg3"), C("mg2")), (C("mg2"), C("mg1")),
                     (C("st2"), C("st1")), (C("st4"), C("st2"))):
        dark_map[src] = dst
    ys, xs = np.mgrid[0:T, 0:T]
    if corner_only:
        mask = (ys < 6) & (xs < 6) & (xs + ys < 8)
    else:
        mask = np.zeros((T, T), bool)
        if top:
            mask |= ys < 7
        if left:
            mask |= xs < 6
    # a softer band at the edge of the shadow: every other pixel (dither)
    edge = np.zeros((T, T), bool)
    if not corner_only:
        if top:
            edge |= (ys >= 7) & (ys < 10) & ((xs + ys) % 2 == 0)
        if left:
            edge |= (xs >= 6) & (xs < 9) & ((xs + ys) % 2 == 0)
    for m in (mask, edge):
        vals = out.a[m]
        out.a[m] = np.array([dark_map.get(v, v) for v in vals], dtype=np.uint8)
    # the darkest band right under the wall
    if top and not corner_only:
        band = ys < 2
        vals = out.a[band]
        out.a[band] = np.array([dark_map.get(v, v) for v in vals], dtype=np.uint8)
    return out


# ---------------------------------------------------------------------------
# Carpet
# ---------------------------------------------------------------------------
def carpet(kind, base):
    cv = Canvas(T, T)
    cv.a = base.a.copy()
    ys, xs = np.mgrid[0:T, 0:T]
    red, dark, lite = C("rd1"), C("rd0"), C("rd2")
    if kind == "top":
        area = ys >= 6
    elif kind == "bottom":
        area = ys < 26
    else:
        area = np.ones((T, T), bool)
    cv.a[area] = red
    # woven texture: a faint diagonal weave
    weave = area & (((xs + ys) % 4) == 0)
    cv.a[weave] = dark
    if kind == "top":
        cv.a[(ys == 6)] = INK2
        cv.a[(ys >= 7) & (ys <= 9)] = C("gd1")
        cv.a[(ys == 8) & (xs % 4 == 0)] = C("gd2")
        cv.a[(ys == 10)] = dark
        # shadow cast by the carpet edge on the floor
    if kind == "bottom":
        cv.a[(ys >= 22) & (ys <= 24)] = C("gd1")
        cv.a[(ys == 23) & (xs % 4 == 2)] = C("gd2")
        cv.a[(ys == 25)] = INK2
        cv.a[(ys == 21)] = dark
    if kind == "pattern":
        # a golden diamond woven into the middle of the runner
        d = np.abs(xs - 15.5) + np.abs(ys - 15.5)
        cv.a[(d <= 9) & (d > 7)] = C("gd1")
        cv.a[(d <= 5) & (d > 3)] = C("gd0")
        cv.a[(d <= 1.5)] = C("gd2")
    # highlight along the lit top rim of the woven threads
    return cv


# ---------------------------------------------------------------------------
# Walls
# ---------------------------------------------------------------------------
def wall_top(mask, seed):
    """The flat top of a wall block seen from above. mask: N1 E2 S4 W8 open."""
    rnd = random.Random(seed)
    cv = Canvas(T, T)
    cv.a[:, :] = C("st0")
    # rough big stones on the top surface; they line up with the tile grid
    # so neighbouring tops join without seams
    for (x0, y0, x1, y1) in ((0, 0, 18, 11), (18, 0, 32, 11), (0, 11, 10, 22), (10, 11, 27, 22),
                             (27, 11, 32, 22), (0, 22, 15, 32), (15, 22, 32, 32)):
        cv.a[y0, x0:x1] = C("ink2")
        cv.a[y0:y1, x0] = C("ink2")
        if y0 + 1 < y1 and x0 + 1 < x1:
            cv.a[y0 + 1, x0 + 1:x1] = C("st1")
    for _ in range(40):
        x, y = rnd.randint(1, 30), rnd.randint(1, 30)
        if cv.a[y, x] == C("st0"):
            cv.a[y, x] = rnd.choice((C("ink2"), C("st1")))
    ys, xs = np.mgrid[0:T, 0:T]
    if mask & 1:   # north rim: lit
        cv.a[ys == 0] = INK
        cv.a[ys == 1] = C("st4")
        cv.a[ys == 2] = C("st3")
        cv.a[ys == 3] = C("st2")
    if mask & 8:   # west rim: lit
        cv.a[(xs == 0)] = INK
        cv.a[(xs == 1) & (ys > (1 if mask & 1 else -1))] = C("st4")
        cv.a[(xs == 2) & (ys > (2 if mask & 1 else -1))] = C("st3")
        cv.a[(xs == 3) & (ys > (3 if mask & 1 else -1))] = C("st2")
    if mask & 2:   # east rim: in shade
        cv.a[(xs == 31)] = INK
        cv.a[(xs == 30) & (ys > (0 if mask & 1 else -1))] = C("st2")
        cv.a[(xs == 29) & (ys > (2 if mask & 1 else -1))] = C("st1")
    if mask & 4:   # south rim (only when the face is not shown)
        cv.a[ys == 31] = INK
        cv.a[(ys == 30) & (xs > 0) & (xs < 31)] = C("st2")
    if (mask & 1) and (mask & 2):
        cv.a[0:2, 30:32] = INK
    if (mask & 1) and (mask & 8):
        cv.a[0:2, 0:2] = INK
        cv.a[1, 1] = C("st4")
    return cv


def deep_rock(seed, level):
    """Rock far from the rooms: level 0 nearly black, level 1 a dithered step
    between that and an ordinary wall top (same stone pattern)."""
    top = wall_top(0, seed)
    cv = Canvas(T, T)
    ys, xs = np.mgrid[0:T, 0:T]
    if level == 0:
        cv.a[:, :] = INK
        cv.a[(top.a == C("ink2")) & ((xs + ys) % 2 == 0)] = INK2
    else:
        cv.a = top.a.copy()
        cv.a[(xs + ys) % 2 == 0] = INK
        cv.a[(top.a == C("ink2"))] = INK
    return cv


def wall_face(seed, variant="plain"):
    rnd = random.Random(seed)
    cv = Canvas(T, T)
    cv.a[:, :] = C("st0")
    ys, xs = np.mgrid[0:T, 0:T]
    # bricks: 4 courses of 7 px under a 4 px lit ledge
    top = 4
    for row in range(4):
        y0 = top + row * 7
        off = 0 if row % 2 == 0 else 8
        for bx in range(-16, 32, 16):
            x0 = bx + off
            x1 = x0 + 16
            sx0, sx1 = max(0, x0 + 1), min(32, x1)
            sy0, sy1 = y0 + 1, min(32, y0 + 7)
            if sx1 <= sx0:
                continue
            body = C("st2") if rnd.random() < 0.8 else C("st1")
            cv.a[sy0:sy1, sx0:sx1] = body
            cv.a[sy0, sx0:sx1] = C("st3")
            if x0 + 1 >= 0:
                cv.a[sy0:sy1, sx0] = C("st3")
            cv.a[sy1 - 1, sx0:sx1] = C("st1")
            for _ in range(4):
                cv.a[rnd.randint(sy0, sy1 - 1), rnd.randint(sx0, sx1 - 1)] = rnd.choice((C("st1"), C("st3")))
    # ledge: the front edge of the wall top, catching the light
    cv.a[0, :] = C("st3")
    cv.a[1, :] = C("st4")
    cv.a[2, :] = C("st3")
    cv.a[3, :] = INK2
    # foot of the wall: dark line where it meets the floor
    cv.a[31, :] = INK
    cv.a[30, :] = np.where(cv.a[30, :] == C("st0"), INK2, C("st1"))
    if variant == "cracked":
        add_cracks(cv, seed + 1, INK2, n=2)
    if variant == "mossy":
        for _ in range(90):
            x = int(rnd.gauss(16, 8))
            y = int(31 - abs(rnd.gauss(0, 8)))
            if 0 <= x < 32 and 4 <= y < 31:
                cv.a[y, x] = rnd.choice((C("gr0"), C("gr1"), C("gr2")))
        for x in range(0, 32, 3):
            for y in range(4, 4 + rnd.randint(1, 6)):
                cv.a[y, x] = C("gr1") if y % 2 else C("gr0")
    return cv


def torch_face(seed):
    cv = wall_face(seed)
    ys, xs = np.mgrid[0:T, 0:T]
    # warm glow on the bricks around the flame
    d = np.sqrt((xs - 15.5) ** 2 + (ys - 10.5) ** 2)
    glow = (d < 12) & (cv.a == C("st2"))
    cv.a[glow & ((xs + ys) % 2 == 0)] = C("or0")
    cv.a[(d < 8) & (cv.a == C("st3"))] = C("or1")
    # iron bracket and wooden torch
    cv.a[19:23, 13:19] = C("st1")
    cv.a[19, 13:19] = C("st3")
    cv.a[22, 13:19] = INK
    cv.a[12:20, 15:17] = C("br1")
    cv.a[12:20, 15] = C("br2")
    # flame
    flame = Canvas(T, T)
    m1 = flame.m_ellipse(16, 8.5, 3.2, 5.0)
    m2 = flame.m_ellipse(16, 9.5, 2.0, 3.2)
    m3 = flame.m_ellipse(16, 10.5, 1.0, 1.6)
    cv.a[dilate(m1) & ~m1] = INK2
    cv.a[m1] = C("or1")
    cv.a[m2] = C("or2")
    cv.a[m3] = C("gd2")
    cv.a[11, 16] = C("wh")
    return cv


def banner_face(seed, pink=False):
    cv = wall_face(seed)
    cloth = [C("mg0"), C("mg1"), C("mg2")] if pink else [C("rd0"), C("rd1"), C("rd2")]
    m = cv.m_poly([(9, 5), (23, 5), (23, 26), (16, 22), (9, 26)])
    cv.a[dilate(m) & ~m] = INK
    cv.a[m] = cloth[1]
    ys, xs = np.mgrid[0:T, 0:T]
    cv.a[m & (xs == 9)] = cloth[2]
    cv.a[m & (xs == 22)] = cloth[0]
    cv.a[m & (xs == 10)] = cloth[2]
    cv.a[m & (ys > 20) & ((xs + ys) % 5 == 0)] = cloth[0]
    # gold trim and rod
    cv.a[m & (ys == 7)] = C("gd1")
    cv.a[4, 7:26] = C("br1")
    cv.a[5, 7:26] = INK
    cv.a[4, 7] = C("gd2")
    cv.a[4, 25] = C("gd2")
    # emblem
    em = Canvas(T, T)
    if pink:
        h = (em.m_circle(14.3, 13, 2.2) | em.m_circle(17.7, 13, 2.2) |
             em.m_poly([(12.0, 13.6), (20.0, 13.6), (16.0, 18.5)]))
        cv.a[h] = C("mg4")
        cv.a[12, 14] = C("wh")
    else:
        # a sword over a shield
        sh = em.m_poly([(12, 11), (20, 11), (20, 15), (16, 19), (12, 15)])
        cv.a[sh] = C("gd1")
        cv.a[sh & ~dilate(~sh)] = C("gd1")
        cv.a[10:20, 16] = C("bn3")
        cv.a[12, 14:19] = C("gd2")
    return cv


def portcullis_face(seed):
    cv = wall_face(seed)
    ys, xs = np.mgrid[0:T, 0:T]
    arch = (xs >= 6) & (xs <= 25) & (ys >= 8) & (ys <= 30)
    arch &= ~((ys < 13) & (((xs - 15.5) ** 2) / 100.0 + ((ys - 13) ** 2) / 25.0 > 1))
    cv.a[dilate(arch) & ~arch & (ys < 31)] = C("st3")
    cv.a[arch] = INK
    bars = arch & ((xs - 6) % 4 == 1)
    cv.a[bars] = C("st1")
    cv.a[arch & ((xs - 6) % 4 == 2) & (ys > 8)] = C("st2")
    cv.a[arch & (ys % 7 == 3)] = C("st1")
    cv.a[arch & (ys == 30)] = C("st2")
    return cv


def niche_face(seed):
    cv = wall_face(seed)
    ys, xs = np.mgrid[0:T, 0:T]
    niche = (xs >= 9) & (xs <= 22) & (ys >= 9) & (ys <= 24)
    niche &= ~((ys < 14) & (((xs - 15.5) ** 2) / 49.0 + ((ys - 14) ** 2) / 25.0 > 1))
    cv.a[dilate(niche) & ~niche] = C("st3")
    cv.a[niche] = INK
    cv.a[niche & (ys == 24)] = C("st1")
    # a skull resting in it, lit by a candle stub
    sk = Canvas(T, T)
    m = sk.m_circle(15.5, 19.5, 3.6) | sk.m_rect(13, 21, 18, 24)
    cv.a[m] = C("bn2")
    cv.a[m & (ys <= 17)] = C("bn3")
    cv.a[19:21, 13:15] = INK
    cv.a[19:21, 16:18] = INK
    cv.a[22, 14:17] = C("bn1")
    cv.a[23, 14] = INK
    cv.a[23, 16] = INK
    cv.a[20:24, 20] = C("bn3")
    cv.a[19, 20] = C("gd2")
    return cv


# ---------------------------------------------------------------------------
# Decorations (transparent tiles)
# ---------------------------------------------------------------------------
def deco(fn, seed=0):
    cv = Canvas(T, T)
    fn(cv, random.Random(seed))
    return cv


def bone(cv, x0, y0, x1, y1):
    cv.part(cv.m_capsule(x0, y0, x1, y1, 1.0), [C("bn1"), C("bn2"), C("bn3")])
    for (x, y) in ((x0, y0), (x1, y1)):
        dx, dy = (y1 - y0), -(x1 - x0)
        ln = math.hypot(dx, dy) or 1
        dx, dy = dx / ln * 1.3, dy / ln * 1.3
        cv.part(cv.m_circle(x + dx, y + dy, 1.4), [C("bn1"), C("bn2"), C("bn3")], lo=False)
        cv.part(cv.m_circle(x - dx, y - dy, 1.4), [C("bn1"), C("bn2"), C("bn3")], lo=False)


def skull(cv, x, y, s=1.0):
    m = cv.m_circle(x, y, 3.6 * s) | cv.m_rect(x - 2.2 * s, y + 1, x + 2.6 * s, y + 4 * s)
    cv.part(m, [C("bn1"), C("bn2"), C("bn3")])
    cv.a[int(y), int(x - 2 * s):int(x - 0.5 * s) + 1] = INK
    cv.a[int(y), int(x + 0.8 * s):int(x + 2 * s) + 1] = INK
    cv.put(x, y + 1.8 * s, INK2)
    for i in range(3):
        cv.put(x - 1.2 * s + i * 1.2 * s, y + 3.2 * s, INK2)


def d_bones(cv, r):
    bone(cv, 8, 20, 22, 13)
    bone(cv, 12, 10, 24, 24)
    cv.outline(INK)


def d_skull(cv, r):
    skull(cv, 15.5, 15.5, 1.3)
    bone(cv, 19, 24, 27, 21)
    cv.outline(INK)


def d_rubble(cv, r):
    for _ in range(9):
        x, y = r.uniform(6, 26), r.uniform(8, 26)
        rr = r.uniform(1.0, 2.6)
        cv.part(cv.m_ellipse(x, y, rr + 0.6, rr), [C("st1"), C("st2"), C("st3")])
    cv.outline(INK)


def d_crack(cv, r):
    add_cracks(cv, 5, C("fl0"), n=3)
    ys, xs = np.nonzero(cv.a == C("fl0"))
    for y, x in zip(ys, xs):
        if y + 1 < 32 and cv.a[y + 1, x] == 0:
            cv.a[y + 1, x] = C("fl3")
    cv.a[cv.a == C("fl0")] = INK2


def d_blood(cv, r):
    m = cv.m_ellipse(15, 17, 7, 4.5, 0.3)
    for _ in range(6):
        m |= cv.m_circle(r.uniform(6, 26), r.uniform(9, 24), r.uniform(0.8, 2.0))
    cv.a[m] = C("rd0")
    inner = m & shift(m, 1, 1) & shift(m, -1, -1)
    cv.a[inner & cv.m_ellipse(14, 16, 5, 3, 0.3)] = C("rd1")
    cv.put(12, 15, C("rd2"))


def d_candles(cv, r):
    for (x, y, h) in ((10, 22, 7), (16, 20, 10), (22, 23, 6)):
        cv.a[y - h:y, x - 1:x + 2] = C("bn2")
        cv.a[y - h:y, x - 1] = C("bn3")
        cv.a[y - 1, x - 1:x + 2] = C("bn1")
        cv.a[y - h - 1, x] = INK
        cv.a[y - h - 3:y - h - 1, x] = C("or2")
        cv.a[y - h - 2, x] = C("gd2")
        cv.a[y - h - 4, x] = C("or1")
    # melted wax pool
    m = cv.m_ellipse(16, 23, 9, 2.0)
    cv.a[m & (cv.a == 0)] = C("bn1")
    cv.outline(INK)
    # warm light on the floor
    for _ in range(20):
        x, y = int(r.gauss(16, 7)), int(r.gauss(18, 6))
        if 0 <= x < 32 and 0 <= y < 32 and cv.a[y, x] == 0 and (x + y) % 2 == 0:
            cv.a[y, x] = C("or0")


def d_puddle(cv, r):
    m = cv.m_ellipse(16, 17, 10, 5, 0.1) | cv.m_ellipse(10, 20, 4, 3)
    cv.a[dilate(m) & ~m] = C("fl1")
    cv.a[m] = C("bl0")
    cv.a[m & cv.m_ellipse(18, 16, 6, 2.5, 0.1)] = C("st1")
    cv.a[14, 14:19] = C("st3")
    cv.a[18, 20:22] = C("bl2")


def d_brazier(cv, r):
    # iron bowl on three legs with a fire in it
    cv.part(cv.m_capsule(11, 28, 14, 20, 0.8), [C("ink2"), C("st1"), C("st2")])
    cv.part(cv.m_capsule(21, 28, 18, 20, 0.8), [C("ink2"), C("st1"), C("st2")])
    cv.part(cv.m_capsule(16, 29, 16, 21, 0.8), [C("ink2"), C("st1"), C("st2")])
    bowl = cv.m_ellipse(16, 18, 8, 3.5) & (cv.py >= 16)
    bowl |= cv.m_ellipse(16, 16, 8, 2.0)
    cv.part(bowl, [C("st0"), C("st1"), C("st3")])
    f = cv.m_ellipse(16, 11, 5, 6.5) & (cv.py < 16.5)
    cv.a[f] = C("or1")
    cv.a[cv.m_ellipse(16, 12, 3.2, 4.5) & (cv.py < 16.5)] = C("or2")
    cv.a[cv.m_ellipse(16, 13.5, 1.5, 2.2)] = C("gd2")
    cv.put(16, 14, C("wh"))
    cv.put(13, 6, C("or1"))
    cv.put(19, 4, C("or2"))
    cv.outline(INK)


def d_cobweb(cv, r, flip=False):
    ys, xs = np.mgrid[0:T, 0:T]
    X = (31 - xs) if flip else xs
    web = np.zeros((T, T), bool)
    for k in range(0, 5):
        a = k * (math.pi / 2) / 4
        for t in range(0, 22):
            x = int(t * math.cos(a))
            y = int(t * math.sin(a))
            if x < 32 and y < 32:
                web[y, (31 - x) if flip else x] = True
    for rad in (6, 11, 16):
        ring = (np.abs(np.sqrt(X ** 2 + ys ** 2) - rad) < 0.5) & (X + ys < rad * 1.45)
        web |= ring
    cv.a[web] = C("st3")
    cv.a[web & ((xs + ys) % 3 == 0)] = C("st4")


def d_chains(cv, r):
    for x0, ln in ((9, 22), (21, 14)):
        for y in range(0, ln, 4):
            m = cv.m_ellipse(x0 + 0.5, y + 2, 1.3, 2.2) & ~cv.m_ellipse(x0 + 0.5, y + 2, 0.4, 1.1)
            cv.a[m] = C("st2")
            cv.put(x0, y + 1, C("st4"))
        cv.part(cv.m_capsule(x0 - 1, ln + 1, x0 + 2, ln + 1, 1.2), [C("st0"), C("st1"), C("st3")])
    cv.outline(INK)


def d_rune(cv, r):
    ring = cv.m_ring(16, 16, 9, 7.8)
    cv.a[ring] = C("mg2")
    for a in range(0, 360, 60):
        x, y = 16 + 5 * math.cos(math.radians(a)), 16 + 5 * math.sin(math.radians(a))
        cv.put(x, y, C("mg3"))
    cv.a[cv.m_capsule(12, 12, 20, 20, 0.5)] = C("mg3")
    cv.a[cv.m_capsule(20, 12, 12, 20, 0.5)] = C("mg3")
    cv.put(16, 16, C("mg4"))


def d_bonepile(cv, r):
    for _ in range(6):
        x, y = r.uniform(8, 24), r.uniform(14, 25)
        a = r.uniform(0, math.pi)
        bone(cv, x - 5 * math.cos(a), y - 3 * math.sin(a), x + 5 * math.cos(a), y + 3 * math.sin(a))
    skull(cv, 14, 13, 1.0)
    skull(cv, 21, 20, 0.9)
    cv.outline(INK)


def d_moss(cv, r):
    for _ in range(140):
        x, y = int(r.gauss(16, 5)), int(r.gauss(17, 4))
        if 0 <= x < 32 and 0 <= y < 32:
            cv.a[y, x] = r.choice((C("gr0"), C("gr1"), C("gr1"), C("gr2")))
    for _ in range(5):
        x, y = r.randint(8, 24), r.randint(10, 24)
        cv.a[y - 2:y + 1, x] = C("gr2")
        cv.put(x, y - 3, C("gd2") if r.random() < 0.5 else C("gr2"))


def d_skulls(cv, r):
    skull(cv, 11, 18, 1.0)
    skull(cv, 20, 20, 1.0)
    skull(cv, 16, 13, 1.0)
    cv.outline(INK)


def d_petals(cv, r):
    for _ in range(9):
        x, y = r.uniform(5, 27), r.uniform(5, 27)
        m = cv.m_circle(x - 0.9, y, 1.1) | cv.m_circle(x + 0.9, y, 1.1) | cv.m_poly([(x - 2, y + 0.4), (x + 2, y + 0.4), (x, y + 2.6)])
        cv.a[m] = r.choice((C("mg2"), C("mg3")))
        cv.put(x - 1, y - 0.5, C("mg4"))


# ---------------------------------------------------------------------------
# The arena's rune circle (4x4 tiles)
# ---------------------------------------------------------------------------
def rune_circle(base_tiles):
    big = Canvas(128, 128)
    for ty in range(4):
        for tx in range(4):
            big.a[ty * 32:(ty + 1) * 32, tx * 32:(tx + 1) * 32] = base_tiles[(tx + 2 * ty) % len(base_tiles)].a
    cx = cy = 64.0
    glow1, glow2, glow3 = C("mg1"), C("mg2"), C("mg3")
    big.a[big.m_ring(cx, cy, 60, 57.5)] = glow2
    big.a[big.m_ring(cx, cy, 57.5, 56.5)] = glow1
    big.a[big.m_ring(cx, cy, 46, 44.5)] = glow2
    big.a[big.m_ring(cx, cy, 20, 18.5)] = glow3
    # a seven-pointed star
    pts = [(cx + 44.5 * math.cos(math.radians(-90 + i * 360 / 7)),
            cy + 44.5 * math.sin(math.radians(-90 + i * 360 / 7))) for i in range(7)]
    for i in range(7):
        a, b = pts[i], pts[(i + 3) % 7]
        big.a[big.m_capsule(a[0], a[1], b[0], b[1], 0.75)] = glow2
    # runes between the outer rings: letters of the game's alphabet turned on
    # their side and mirrored, so they read as an unknown script
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import glyphs
    word = "QWKRZXGAMENSJVPHYF"
    for i, ch in enumerate(word):
        a = math.radians(-90 + i * 360 / len(word))
        gx, gy = cx + 51.5 * math.cos(a), cy + 51.5 * math.sin(a)
        bits = glyphs.glyph_bits(ch)[:7].T[::-1, :]
        if i % 2:
            bits = bits[:, ::-1]
        h, w = bits.shape
        for yy in range(h):
            for xx in range(w):
                if bits[yy, xx]:
                    px, py = int(gx - w / 2 + xx), int(gy - h / 2 + yy)
                    if 0 <= px < 128 and 0 <= py < 128:
                        big.a[py, px] = glow3
    # a heart sigil in the centre
    hm = big.m_circle(cx - 5, cy - 3, 6.5) | big.m_circle(cx + 5, cy - 3, 6.5) | \
        big.m_poly([(cx - 11.3, cy - 1), (cx + 11.3, cy - 1), (cx, cy + 12)])
    big.a[dilate(hm) & ~hm] = glow1
    big.a[hm] = glow2
    big.a[hm & ~dilate(~hm) & ~dilate(dilate(~hm))] = glow3
    big.put(cx - 6, cy - 5, C("mg4"))
    big.put(cx - 5, cy - 6, C("mg4"))
    tiles = []
    for ty in range(4):
        for tx in range(4):
            t = Canvas(T, T)
            t.a = big.a[ty * 32:(ty + 1) * 32, tx * 32:(tx + 1) * 32].copy()
            tiles.append(t)
    return tiles


# ---------------------------------------------------------------------------
def build():
    tiles = {}
    L = SLAB_LAYOUTS
    f0 = slab_floor(FLOOR, L[0], 11)
    f1 = slab_floor(FLOOR, L[1], 12)
    f2 = slab_floor(FLOOR, L[2], 13)
    tiles[0], tiles[1], tiles[2] = f0, f1, f2
    t = slab_floor(FLOOR, L[3], 14)
    add_cracks(t, 15, C("fl0"), n=2, lite=C("fl3"))
    tiles[3] = t
    t = slab_floor(FLOOR, L[0], 16)
    add_pebbles(t, 17, 6)
    tiles[4] = t
    t = slab_floor(FLOOR, L[1], 18)
    add_moss(t, 19, 70)
    tiles[5] = t
    t = slab_floor(FLOOR, L[2], 20)
    add_cracks(t, 21, C("fl0"), n=1, lite=C("fl3"))
    add_moss(t, 22, 35)
    tiles[6] = t
    t = slab_floor(FLOOR, L[4], 23)
    ys, xs = np.mgrid[0:T, 0:T]
    grate = (xs >= 10) & (xs <= 21) & (ys >= 10) & (ys <= 21)
    t.a[dilate(grate) & ~grate] = C("fl3")
    t.a[grate] = INK
    t.a[grate & ((xs - 10) % 3 == 1)] = C("st1")
    t.a[grate & ((xs - 10) % 3 == 1) & (ys == 10)] = C("st3")
    tiles[7] = t
    tiles[8] = shadowed(f0, True, False)
    tiles[9] = shadowed(f1, False, True)
    tiles[10] = shadowed(f2, True, True)
    tiles[11] = shadowed(f0, False, False, corner_only=True)
    a0 = slab_floor(ARENA, L[0], 31)
    a1 = slab_floor(ARENA, L[3], 32)
    tiles[12] = shadowed(a0, True, False)
    tiles[13] = shadowed(a1, False, True)
    tiles[14] = shadowed(a0, True, True)
    tiles[15] = shadowed(a0, False, False, corner_only=True)
    tiles[16] = a0
    tiles[17] = a1
    t = slab_floor(ARENA, L[1], 33)
    add_cracks(t, 34, INK, n=2, lite=C("rd1"))
    tiles[18] = t
    t = slab_floor(ARENA, L[4], 35)
    d_rune(t, None)
    tiles[19] = t
    tiles[20] = carpet("top", a0)
    tiles[21] = carpet("middle", a0)
    tiles[22] = carpet("bottom", a0)
    tiles[23] = carpet("pattern", a0)
    for mask in range(16):
        tiles[24 + mask] = wall_top(mask, 100 + mask)
    tiles[40] = wall_face(201)
    tiles[41] = wall_face(202, "cracked")
    tiles[42] = wall_face(203, "mossy")
    tiles[43] = torch_face(204)
    tiles[44] = banner_face(205)
    tiles[45] = banner_face(206, pink=True)
    tiles[46] = portcullis_face(207)
    tiles[47] = niche_face(208)
    tiles[48] = deco(d_bones, 1)
    tiles[49] = deco(d_skull, 2)
    tiles[50] = deco(d_rubble, 3)
    tiles[51] = deco(d_crack, 4)
    tiles[52] = deco(d_blood, 5)
    tiles[53] = deco(d_candles, 6)
    tiles[54] = deco(d_puddle, 7)
    tiles[55] = deco(d_brazier, 8)
    tiles[56] = deco(d_cobweb, 9)
    tiles[57] = deco(lambda cv, r: d_cobweb(cv, r, flip=True), 10)
    tiles[58] = deco(d_chains, 11)
    tiles[59] = deco(d_rune, 12)
    tiles[60] = deco(d_bonepile, 13)
    tiles[61] = deco(d_moss, 14)
    tiles[62] = deco(d_skulls, 15)
    tiles[63] = deco(d_petals, 16)
    circle = rune_circle([a0, a1])
    for i, ct in enumerate(circle):
        r, c = divmod(i, 4)
        tiles[64 + r * 8 + c] = ct
    # floor extras
    tiles[68] = slab_floor(FLOOR, L[3], 41)
    t = slab_floor(FLOOR, L[4], 42)
    bone(t, 8, 20, 20, 14)
    skull(t, 22, 12, 0.9)
    t.a[(t.a == C("bn3"))] = C("bn2")
    tiles[69] = t
    tiles[70] = slab_floor(FLOOR, L[4], 43)
    t = slab_floor(FLOOR, L[2], 44)
    add_pebbles(t, 45, 3)
    add_cracks(t, 46, C("fl0"), n=1, lite=C("fl3"))
    tiles[71] = t
    tiles[76] = slab_floor(ARENA, L[2], 51)
    t = slab_floor(ARENA, L[0], 52)
    d_petals(t, random.Random(53))
    tiles[77] = t
    t = slab_floor(ARENA, L[3], 54)
    add_pebbles(t, 55, 4)
    tiles[78] = t
    t = slab_floor(ARENA, L[1], 56)
    add_cracks(t, 57, INK, n=1, lite=C("rd1"))
    d_rune(t, None)
    tiles[79] = t

    tiles[84] = deep_rock(61, 0)
    tiles[85] = deep_rock(62, 1)

    sheet = np.zeros((ROWS * T, COLS * T), dtype=np.uint8)
    for i, cv in tiles.items():
        r, c = divmod(i, COLS)
        sheet[r * T:(r + 1) * T, c * T:(c + 1) * T] = cv.a
    return Image.fromarray(RGBA[sheet], "RGBA")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(os.path.join(here, "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "Assets", "Textures", "tiles.png")
    img = build()
    save_png(img, out)
    print("wrote", out, img.size)
