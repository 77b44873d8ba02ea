#!/usr/bin/python3
"""Paints the three full-screen pictures of QUILLMERE (1920x1080 each):

  Assets/Textures/TitleScreenBackgroundTitle.png  night: a pink moon with the
      demon's silhouette, the castle of Quillmere, the hero on a rock, skeletons
      crawling from their graves, and the QUILLMERE logo. The band where the menu
      puts its hint text and buttons (y 540..720, x 585..1335) is kept dark and plain.
  Assets/Textures/winScreen.png   dawn over the ruined castle, the hero with
      the sword raised, "VICTORY". Calm band y 600..800.
  Assets/Textures/levelWon.png    the same dawn after a level of the campaign: "ONWARD",
      the way on open, and no broken heart (the demon still waits below).
  Assets/Textures/overScreen.png  the demon towering over a graveyard, the
      hero's sword on a grave, "GAME OVER". Calm band y 600..800.

Each scene is painted at 480x270 with the game palette and enlarged 4x, so a
picture pixel is a crisp 4x4 block; the characters are the game's own sprite
frames (read from the sheets made by the other scripts, so run those first).

Run:  /usr/bin/python3 tools/art/make_screens.py [output-dir]
"""

import math
import os
import random
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixlib import Canvas, C, RGBA, save_png, dilate, index_scale, polar  # noqa: E402
from textart import put_text, text_size  # noqa: E402

W, H = 480, 270
K = 4
INK = C("ink")
INK2 = C("ink2")
HERE = os.path.dirname(os.path.abspath(__file__))
TEX = os.path.abspath(os.path.join(HERE, "..", "..", "Assets", "Textures"))

_LOOKUP = {tuple(int(v) for v in RGBA[i]): i for i in range(1, len(RGBA))}


def sheet_cell(name, cell, row, col):
    """A cell of a sprite sheet as palette indices."""
    im = np.asarray(Image.open(os.path.join(TEX, name)).convert("RGBA"))
    a = im[row * cell:(row + 1) * cell, col * cell:(col + 1) * cell]
    out = np.zeros(a.shape[:2], np.uint8)
    for y in range(a.shape[0]):
        for x in range(a.shape[1]):
            px = tuple(int(v) for v in a[y, x])
            if px[3]:
                out[y, x] = _LOOKUP[px]
    return out


def blit(cv, spr, x, y, k=1, recolor=None):
    spr = index_scale(spr, k) if k > 1 else spr
    h, w = spr.shape
    for yy in range(h):
        ty = y + yy
        if not 0 <= ty < cv.h:
            continue
        row = spr[yy]
        for xx in range(w):
            v = row[xx]
            tx = x + xx
            if v and 0 <= tx < cv.w:
                cv.a[ty, tx] = recolor if recolor is not None else v


def sky(cv, bands, y0=0, y1=H):
    """Vertical gradient in palette steps with dithered seams.
    bands: list of (colour, height share)."""
    total = sum(s for _, s in bands)
    ys = np.arange(y0, y1)
    edges = []
    acc = y0
    for col, share in bands:
        edges.append((acc, col))
        acc += (y1 - y0) * share / total
    for y in range(y0, y1):
        col = edges[0][1]
        for e, c in edges:
            if y >= e:
                col = c
        cv.a[y, :] = col
    # below the horizon the last colour carries on (hills are painted over it)
    cv.a[y1:, :] = bands[-1][0]
    # dither 3 rows on each seam
    for i in range(1, len(edges)):
        e = int(edges[i][0])
        up, dn = edges[i - 1][1], edges[i][1]
        for d, step in ((-3, 4), (-2, 2), (-1, 2), (0, 2), (1, 4)):
            y = e + d
            if y0 <= y < y1:
                for x in range(0, W):
                    if (x + y) % step == 0:
                        cv.a[y, x] = dn if d < 0 else up
    del ys


def stars(cv, rnd, n, ymax, cols):
    for _ in range(n):
        x, y = rnd.randint(0, W - 1), rnd.randint(0, ymax)
        cv.a[y, x] = rnd.choice(cols)
    for _ in range(n // 12):
        x, y = rnd.randint(2, W - 3), rnd.randint(2, ymax)
        cv.a[y, x] = C("wh")
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            cv.a[y + dy, x + dx] = cols[0]


def ridge(cv, rnd, base, amp, col, step=6, jag=0.5, top_col=None):
    """A jagged mountain line; everything below it is filled."""
    pts = []
    y = base - amp * 0.5
    for x in range(-step, W + 2 * step, step):
        y += rnd.uniform(-amp * jag, amp * jag)
        y = min(base, max(base - amp, y))
        pts.append((x, y))
    poly = pts + [(W + step, H), (-step, H)]
    m = cv.m_poly(poly)
    cv.a[m] = col
    if top_col is not None:
        edge = m & ~np.roll(m, 1, axis=0)
        cv.a[edge] = top_col


def moon(cv, x, y, r, body, lite, dark, halo):
    ys, xs = np.mgrid[0:H, 0:W]
    d = np.sqrt((xs - x) ** 2 + (ys - y) ** 2)
    for rr, step in ((r + 14, 4), (r + 8, 2)):
        m = (d < rr) & (d >= r) & ((xs + ys) % step == 0)
        cv.a[m] = halo
    cv.a[d < r] = body
    cv.a[(d < r) & (np.sqrt((xs - x + r * 0.35) ** 2 + (ys - y + r * 0.35) ** 2) < r * 0.62)] = lite
    rnd = random.Random(9)
    for _ in range(7):
        a = rnd.uniform(0, 2 * math.pi)
        rd = rnd.uniform(0, r * 0.7)
        cx, cy = x + rd * math.cos(a), y + rd * math.sin(a)
        cr = rnd.uniform(2, r * 0.2)
        cm = (np.sqrt((xs - cx) ** 2 + (ys - cy) ** 2) < cr) & (d < r - 1)
        cv.a[cm] = dark
    rim = (d < r) & (d >= r - 1.2) & (xs - x + ys - y > 0)
    cv.a[rim] = dark


def sun(cv, x, y, r):
    ys, xs = np.mgrid[0:H, 0:W]
    d = np.sqrt((xs - x) ** 2 + (ys - y) ** 2)
    for rr, step in ((r + 12, 4), (r + 6, 2)):
        cv.a[(d < rr) & (d >= r) & ((xs + ys) % step == 0)] = C("or2")
    cv.a[d < r] = C("gd2")
    cv.a[d < r * 0.72] = C("wh")
    cv.a[(d < r) & (d >= r - 1.5) & (xs - x + ys - y > 0)] = C("gd1")


def castle(cv, x, base, col, win, rnd, broken=False):
    """Silhouette of the keep of Quillmere: towers with pointed roofs."""
    parts = [(-46, 34, 10, 14), (-30, 56, 12, 18), (-8, 78, 16, 22), (16, 60, 12, 18), (34, 40, 10, 14)]
    for (dx, h, w, roof) in parts:
        if broken and dx == 16:
            h -= 18
            roof = 0
        x0, x1 = x + dx - w // 2, x + dx + w // 2
        cv.a[base - h:base, x0:x1] = col
        # battlements
        for bx in range(x0, x1, 3):
            cv.a[base - h - 2:base - h, bx:bx + 2] = col
        if roof:
            m = cv.m_poly([(x0 - 2, base - h), (x1 + 2, base - h), ((x0 + x1) / 2, base - h - roof)])
            cv.a[m] = col
            cv.a[int(base - h - roof) - 3:int(base - h - roof), int((x0 + x1) / 2)] = col
        # lit windows
        for _ in range(max(1, h // 18)):
            wy = rnd.randint(base - h + 4, base - 8)
            wx = rnd.randint(x0 + 2, x1 - 3)
            cv.a[wy:wy + 3, wx] = win
            cv.a[wy, wx] = C("gd2")
    # curtain wall and gate
    cv.a[base - 22:base, x - 52:x + 42] = col
    for bx in range(x - 52, x + 42, 4):
        cv.a[base - 24:base - 22, bx:bx + 2] = col
    gate = cv.m_poly([(x - 6, base), (x + 6, base), (x + 6, base - 10), (x, base - 15), (x - 6, base - 10)])
    cv.a[gate] = C("or0") if not broken else INK
    if broken:
        # a heap of fallen stones against the wall
        rb = cv.m_poly([(x + 22, base - 10), (x + 34, base - 10), (x + 36, base), (x + 20, base)])
        cv.a[rb] = col


def vignette(cv, strength=2):
    ys, xs = np.mgrid[0:H, 0:W]
    nx = (xs - W / 2) / (W / 2)
    ny = (ys - H / 2) / (H / 2)
    d = nx * nx * 0.8 + ny * ny
    for lvl, (thr, step) in enumerate(((1.15, 4), (1.35, 2), (1.6, 1))[:strength + 1]):
        m = (d > thr) & (((xs + ys) % step) == 0) if step > 1 else (d > thr)
        cv.a[m] = INK


def logo(cv, text, k, y, rows, outline, shadow, bevel):
    w, h = text_size(text, k)
    x = (W - w) // 2
    put_text(cv, text, x, y, k, rows=rows, outline=outline, shadow=shadow, bevel=bevel)
    return x, w, h


def tomb(cv, x, y, col, lite):
    m = cv.m_rect(x, y, x + 9, y + 14) | cv.m_circle(x + 4.5, y, 4.5)
    cv.a[dilate(m) & ~m] = INK
    cv.a[m] = col
    cv.a[m & (cv.px < x + 2)] = lite
    cv.a[y + 2:y + 8, x + 4] = INK2
    cv.a[y + 4, x + 2:x + 7] = INK2




# ---------------------------------------------------------------------------
def title():
    rnd = random.Random(101)
    cv = Canvas(W, H)
    sky(cv, [(INK, 2), (C("vi0"), 2.2), (C("mg0"), 1.6), (C("rd0"), 1.2)], 0, 150)
    stars(cv, rnd, 160, 120, [C("st3"), C("st2"), C("vi2")])
    moon(cv, 372, 78, 34, C("mg3"), C("mg4"), C("mg2"), C("mg1"))
    # the demon, a silhouette against the moon
    boss = sheet_cell("boss.png", 64, 0, 0)
    blit(cv, boss, 372 - 32, 78 - 34, 1, recolor=C("mg0"))
    cv.put(372 - 2, 78 - 34 + 15, C("gd2"))
    cv.put(372 + 1, 78 - 34 + 15, C("gd2"))
    ridge(cv, rnd, 150, 42, C("vi0"), step=8, jag=0.45, top_col=C("vi1"))
    castle(cv, 196, 132, INK2, C("or2"), rnd)
    ridge(cv, rnd, 160, 26, INK2, step=7, jag=0.4)
    # ground and a path winding up to the gate
    cv.a[150:, :] = np.where(cv.a[150:, :] == INK2, INK2, cv.a[150:, :])
    path = cv.m_poly([(190, 134), (202, 134), (230, 175), (300, 230), (330, 270), (250, 270), (215, 215), (200, 170)])
    cv.a[path & (cv.py > 140)] = C("fl0")
    cv.a[path & (cv.py > 200) & ((cv.px.astype(int) + cv.py.astype(int)) % 3 == 0)] = C("fl1")
    # fog over the valley (dithered)
    fog = (cv.py > 128) & (cv.py < 146) & ((cv.px.astype(int) + cv.py.astype(int)) % 4 == 0)
    cv.a[fog] = C("vi1")
    # left foreground: a crag with the hero, a brazier beside him
    crag = cv.m_poly([(0, 200), (30, 192), (70, 196), (110, 206), (140, 230), (150, 270), (0, 270)])
    cv.a[crag] = C("st0")
    cv.a[crag & ~np.roll(crag, 1, axis=0)] = C("st2")
    cv.a[crag & ~np.roll(crag, 2, axis=0) & np.roll(crag, 1, axis=0)] = C("st1")
    hero = sheet_cell("player.png", 48, 0, 0)
    blit(cv, hero, 34, 196 - 92, 2)
    br = sheet_cell("tiles.png", 32, 6, 7)  # brazier tile
    blit(cv, br, 104, 176, 1)
    # firelight on the crag
    for _ in range(120):
        x, y = int(rnd.gauss(120, 14)), int(rnd.gauss(206, 6))
        if 0 <= x < W and 0 <= y < H and cv.a[y, x] in (C("st0"), C("st1")) and (x + y) % 2 == 0:
            cv.a[y, x] = C("or0")
    # right foreground: graves and skeletons crawling out
    yard = cv.m_poly([(330, 215), (380, 205), (440, 208), (480, 214), (480, 270), (318, 270)])
    cv.a[yard] = INK2
    cv.a[yard & ~np.roll(yard, 1, axis=0)] = C("st1")
    for (x, y) in ((350, 200), (452, 196)):
        tomb(cv, x, y, C("st1"), C("st2"))
    sk1 = sheet_cell("skeleton.png", 48, 12, 10)[:, ::-1]
    sk2 = sheet_cell("skeleton.png", 48, 1, 0)
    blit(cv, sk1, 366, 212 - 90, 2)
    blit(cv, sk2, 404, 210 - 90, 2)
    vignette(cv, 2)
    # logo with a crimson shadow and gold bevel
    k = 6
    rows = [C("gd2"), C("gd2"), C("gd1"), C("gd1"), C("gd1"), C("gd0"), C("gd0")]
    lx, lw, lh = logo(cv, "QUILLMERE", k, 14, rows, INK, (3, 3, C("rd1")), (C("wh"), C("or1")))
    sub = "INTO THE CRYPT OF HEARTS"
    sw, sh = text_size(sub, 1)
    put_text(cv, sub, (W - sw) // 2, 14 + lh + 8, 1, col=C("mg4"), shadow=(1, 1, INK))
    return cv


def victory(word="VICTORY", sub="THE CRYPT OF HEARTS IS FREE", heart=True):
    rnd = random.Random(202)
    cv = Canvas(W, H)
    sky(cv, [(C("bl0"), 1.5), (C("vi1"), 1.4), (C("mg2"), 1.0), (C("or1"), 0.9), (C("gd1"), 0.8)], 0, 162)
    stars(cv, rnd, 40, 50, [C("bl2"), C("bl3")])
    # the rising sun with rays
    sx, sy, sr = 372, 112, 24
    ys, xs = np.mgrid[0:H, 0:W]
    ang = np.degrees(np.arctan2(ys - sy, xs - sx))
    d = np.sqrt((xs - sx) ** 2 + (ys - sy) ** 2)
    rays = ((ang.astype(int) // 12) % 2 == 0) & (d > sr + 4) & (d < 150) & ((xs + ys) % 3 == 0) & (ys < 162)
    cv.a[rays] = C("gd2")
    sun(cv, sx, sy, sr)
    ridge(cv, rnd, 166, 40, C("vi1"), step=9, jag=0.45, top_col=C("mg2"))
    castle(cv, 150, 148, C("vi0"), C("gd2"), rnd, broken=True)
    ridge(cv, rnd, 176, 20, C("vi0"), step=7, jag=0.4, top_col=C("vi1"))
    # meadow in the foreground catching the dawn light
    cv.a[176:, :] = np.where(cv.a[176:, :] == C("vi0"), C("gr0"), cv.a[176:, :])
    hill = cv.m_poly([(0, 212), (60, 200), (120, 204), (160, 224), (180, 270), (0, 270)])
    cv.a[hill] = C("gr1")
    cv.a[hill & ~np.roll(hill, 1, axis=0)] = C("gr2")
    for _ in range(160):
        x, y = rnd.randint(0, W - 1), rnd.randint(182, H - 1)
        if cv.a[y, x] in (C("gr0"), C("gr1")):
            cv.a[y, x] = rnd.choice((C("gr2"), C("gr0"), C("gd1")))
    import make_player
    make_player.CELL = 64   # a taller canvas, so the raised sword fits
    pose = dict(hip=(24.0, 46.0), lean=-4.0, head=-12.0, lb=(104.0, 98.0), lf=(78.0, 90.0),
                ab=(125.0, 105.0), af=(-28.0, -72.0), weapon=-84.0)
    hero = make_player.draw_hero(pose, cape=140.0, sword_len=16.0).a
    make_player.CELL = 48
    blit(cv, hero, 40, 206 - 124, 2)
    # defeated skeletons and the demon's broken staff on the right
    pile = sheet_cell("skeleton.png", 48, 10, 14)
    blit(cv, pile, 360, 236 - 92, 2)
    blit(cv, sheet_cell("skeleton.png", 48, 11, 14), 400, 250 - 92, 2)
    # the demon's heart jewel, cracked and dark
    gem = Canvas(24, 20)
    hm = (gem.m_circle(8.5, 8, 5) | gem.m_circle(15.5, 8, 5) | gem.m_poly([(3.5, 10), (20.5, 10), (12, 19)]))
    gem.part(hm, [C("mg0"), C("mg1"), C("mg2")])
    gem.a[gem.m_capsule(12, 4, 10, 10, 0.5) | gem.m_capsule(10, 10, 13, 16, 0.5)] = INK
    gem.put(7, 6, C("mg3"))
    gem.outline(INK)
    if heart:
        blit(cv, gem.a, 318, 236, 1)
    # golden motes in the air
    for _ in range(50):
        x, y = rnd.randint(0, W - 1), rnd.randint(70, 150)
        if not (146 <= x < 334 and y >= 148):
            cv.a[y, x] = rnd.choice((C("gd2"), C("wh"), C("or2")))
    vignette(cv, 1)
    rows = [C("wh"), C("gd2"), C("gd2"), C("gd1"), C("gd1"), C("gd0"), C("gd0")]
    logo(cv, word, 7, 20, rows, INK, (3, 3, C("or0")), (C("wh"), C("or1")))
    sw, sh = text_size(sub, 1)
    put_text(cv, sub, (W - sw) // 2, 20 + 49 + 10, 1, col=C("bn3"), shadow=(1, 1, INK))
    return cv


def defeat():
    rnd = random.Random(303)
    cv = Canvas(W, H)
    sky(cv, [(INK, 2.0), (C("rd0"), 1.6), (C("mg0"), 1.3), (C("rd1"), 0.6)], 0, 165)
    stars(cv, rnd, 60, 90, [C("rd1"), C("mg1")])
    moon(cv, 400, 112, 58, C("rd2"), C("rd3"), C("rd1"), C("rd1"))
    # the demon towers over the graveyard, lit from behind by the blood moon
    boss = sheet_cell("boss.png", 64, 5, 3)       # laughing
    darker = {C("mg4"): C("mg3"), C("mg3"): C("mg2"), C("mg2"): C("mg1"), C("mg1"): C("mg0"),
              C("vi2"): C("vi1"), C("vi1"): C("vi0"), C("vi0"): C("ink2"), C("rd2"): C("rd1"),
              C("rd1"): C("rd0"), C("st3"): C("st2"), C("st1"): C("st0"), C("gd1"): C("gd0"),
              C("gd2"): C("gd2")}
    dark = boss.copy()
    for k, v in darker.items():
        dark[boss == k] = v
    bx, by = 400 - 64, 54
    big = index_scale(dark, 2)
    sil = np.zeros((H, W), bool)
    sil[by:by + 128, bx:bx + 128] = big[:, :128] != 0
    cv.a[dilate(sil, True) & ~sil] = C("rd3")
    blit(cv, dark, bx, by, 2)
    ridge(cv, rnd, 172, 24, C("ink2"), step=7, jag=0.4, top_col=C("rd0"))
    # creeping pink fog
    fog = (cv.py > 150) & (cv.py < 178) & ((cv.px.astype(int) + 2 * cv.py.astype(int)) % 5 == 0)
    cv.a[fog] = C("mg1")
    # floating charm hearts
    for _ in range(16):
        x, y = rnd.randint(10, W - 10), rnd.randint(20, 140)
        if 146 <= x < 334 and y > 140:
            continue
        r = rnd.choice((2.2, 3.0, 3.8))
        m = (cv.m_circle(x - r * 0.5, y, r * 0.6) | cv.m_circle(x + r * 0.5, y, r * 0.6) |
             cv.m_poly([(x - r * 1.08, y + r * 0.2), (x + r * 1.08, y + r * 0.2), (x, y + r * 1.3)]))
        cv.a[dilate(m) & ~m] = C("mg0")
        cv.a[m] = rnd.choice((C("mg2"), C("mg3")))
        cv.put(x - r * 0.6, y - r * 0.3, C("mg4"))
    # graveyard foreground: the hero's sword planted on a grave
    ground = cv.m_poly([(0, 222), (90, 210), (200, 214), (300, 212), (400, 208), (480, 216), (480, 270), (0, 270)])
    cv.a[ground] = INK2
    cv.a[ground & ~np.roll(ground, 1, axis=0)] = C("rd0")
    mound = cv.m_ellipse(112, 226, 30, 8)
    cv.a[mound] = C("fl0")
    cv.a[mound & ~np.roll(mound, 1, axis=0)] = C("fl1")
    # sword: blade into the earth, hilt up
    sw = Canvas(24, 70)
    sw.a[17:61, 10:13] = C("st3")
    sw.a[17:61, 10] = C("wh")
    sw.a[61:65, 11] = C("st2")
    sw.a[13:17, 4:19] = C("gd1")
    sw.a[13, 4:19] = C("gd2")
    sw.a[3:13, 10:13] = C("br1")
    sw.a[0:3, 9:14] = C("gd1")
    # the red cape caught on the hilt
    cape = sw.m_poly([(13, 7), (19, 9), (23, 27), (21, 33), (17, 23), (14, 17)])
    sw.a[cape] = C("rd1")
    sw.a[cape & ~np.roll(cape, 1, axis=1)] = C("rd2")
    sw.outline(INK)
    blit(cv, sw.a, 101, 162)
    for (x, y) in ((60, 204), (150, 200), (440, 198)):
        tomb(cv, x, y, C("st1"), C("st2"))
    # bones strewn over the graves
    for (tile_col, x, y) in ((0, 190, 228), (1, 300, 232), (4, 40, 238), (0, 420, 236)):
        blit(cv, sheet_cell("tiles.png", 32, 6, tile_col), x, y)
    # skeletons keeping watch
    sk = sheet_cell("skeleton.png", 48, 0, 2)
    blit(cv, sk, 4, 224 - 92, 2)
    sk = sheet_cell("skeleton.png", 48, 7, 1)
    blit(cv, sk, 384, 222 - 92, 2)
    vignette(cv, 2)
    rows = [C("rd3"), C("rd3"), C("rd2"), C("rd2"), C("rd2"), C("rd1"), C("rd1")]
    logo(cv, "GAME OVER", 7, 18, rows, INK, (3, 3, C("mg1")), (C("mg4"), C("rd0")))
    sub = "CHARMED TO THE BONE"
    sw, sh = text_size(sub, 1)
    put_text(cv, sub, (W - sw) // 2, 18 + 49 + 10, 1, col=C("mg4"), shadow=(1, 1, INK))
    return cv


def save(cv, path):
    big = index_scale(cv.a, K)
    save_png(Image.fromarray(RGBA[big], "RGBA"), path)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else TEX
    save(title(), os.path.join(out, "TitleScreenBackgroundTitle.png"))
    save(victory(), os.path.join(out, "winScreen.png"))
    save(victory("ONWARD", "THE WAY DOWN STANDS OPEN", heart=False), os.path.join(out, "levelWon.png"))
    save(defeat(), os.path.join(out, "overScreen.png"))
    print("wrote the title, victory and defeat screens to", out)
