#!/usr/bin/python3
"""Draws Assets/Textures/boss.png, the sheet of Lady Quillmere, the demon
sorceress who rules the deepest hall (the game shows her at scale 2).

64x64 cells, 9 columns x 8 rows (576x512). Rows and frame counts:
  0 Idle (4): hovering, wings beating slowly
  1 Kiss (6): blows a kiss, a small heart floats off      (not used in play)
  2 Cast (5): raises the staff, a charm heart forms         (not used in play)
  3 Melee (9): staff raised (0-3), slammed down with a shock ring (5-7), recovery (8)
  4 Flare (6): wings flare wide with a burst of aura       (not used in play)
  5 Laugh (7): head thrown back, shoulders shaking         (not used in play)
  6 Hurt (2): flash and flinch
  7 Death (7): wings droop, she sinks and falls, lying still on the last frames
She faces the player (front view), so there are no mirrored rows.
Signature colours: magenta wings, lavender skin, crimson hair, a heart staff.

Run:  /usr/bin/python3 tools/art/make_boss.py [output.png]
"""

import math
import os
import random
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixlib import (Canvas, C, build_sheet, sheet_image, save_png, polar, lerp, ease,  # noqa: E402
                    dilate)

CELL = 64
FRAMES = [4, 6, 5, 9, 6, 7, 2, 7]

INK = C("mg0") if False else C("ink")
INK2 = C("ink2")
WING = [C("mg0"), C("mg1"), C("mg2")]
WING_BONE = [C("ink2"), C("vi0"), C("vi1")]
SKIN = [C("vi1"), C("vi2"), C("mg4")]
HAIR = [C("rd0"), C("rd1"), C("rd2")]
DRESS = [C("ink2"), C("vi0"), C("vi1")]
GOLD = [C("gd0"), C("gd1"), C("gd2")]
HORN = [C("ink2"), C("st1"), C("st3")]
GEM = [C("mg1"), C("mg3"), C("mg4")]

FLASH = {  # hurt flash: every colour jumps to a light one
    "skin": [C("mg4"), C("wh"), C("wh")],
    "wing": [C("mg3"), C("mg4"), C("wh")],
    "hair": [C("rd3"), C("mg4"), C("wh")],
    "dress": [C("vi2"), C("mg4"), C("wh")],
}

CX = 32.0


def base_pose():
    return dict(
        bob=0.0,            # vertical float offset
        wing=0.0,           # wing beat: + = raised
        wing_spread=1.0,    # 1 = normal span, <1 folded
        wing_droop=0.0,     # pulls the wing tips down (death)
        head=0.0,           # head tilt (deg)
        head_dy=0.0,
        lean=0.0,           # body sway (px at shoulders)
        crouch=0.0,         # compresses the body (px)
        arm_r=(60.0, 100.0),   # staff arm (screen right): upper, fore angles
        arm_l=(120.0, 60.0),   # free arm (screen left)
        staff=-80.0,        # staff angle from the right hand
        staff_len=40.0,
        staff_grip=14.0,    # how far up the staff the hand holds it
        hand_r=None,        # when set, the staff arm reaches for this point
        staff_above=None,   # explicit staff length above / below the hand
        staff_below=None,
        gem_glow=0,         # 0..2
        eyes="open",        # open, closed, glow, dead
        mouth="smile",      # smile, open, laugh, none
        hair_sway=0.0,
        skirt_sway=0.0,
        flash=False,
    )


def draw_wing(cv, side, p, bb):
    """One bat wing; side = -1 (screen left) or +1 (screen right)."""
    ax, ay = CX + side * 4.0, 25.0 + bb
    sp = p["wing_spread"]
    up = p["wing"]
    dr = p["wing_droop"]
    # main joints of the wing: wrist and three finger tips
    wrist = (ax + side * 15.0 * sp, ay - 14.0 - up * 6.0 + dr * 10.0)
    tip = (ax + side * 28.0 * sp, ay - 8.0 - up * 8.0 + dr * 22.0)
    f1 = (ax + side * 26.0 * sp, ay + 8.0 - up * 4.0 + dr * 20.0)
    f2 = (ax + side * 19.0 * sp, ay + 12.0 - up * 2.0 + dr * 16.0)
    root_low = (ax + side * 2.0, ay + 12.0)
    # membrane with a scalloped trailing edge
    pts = [(ax, ay - 2), wrist, tip]
    for a, b in ((tip, f1), (f1, f2), (f2, root_low)):
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        # pull each edge midpoint in towards the wrist to make the scallop
        mx = lerp(mx, wrist[0], 0.28)
        my = lerp(my, wrist[1], 0.28)
        pts += [(mx, my), b]
    memb = cv.m_poly(pts)
    cv.part(memb, FLASH["wing"] if p["flash"] else WING, light=(-side if side < 0 else -1, -1))
    # veins: a slightly lighter line from the wrist to each finger
    for f in (tip, f1, f2):
        vm = cv.m_capsule(wrist[0], wrist[1], f[0], f[1], 0.45) & memb
        cv.a[vm] = C("mg2") if not p["flash"] else C("wh")
    # arm bone of the wing with a claw at the wrist
    cv.part(cv.m_capsule(ax, ay - 1, wrist[0], wrist[1], 1.2), WING_BONE)
    cv.part(cv.m_capsule(wrist[0], wrist[1], tip[0], tip[1], 0.8, 0.5), WING_BONE, hi=False)
    cl = (wrist[0] + side * 1.5, wrist[1] - 2.5)
    cv.part(cv.m_capsule(wrist[0], wrist[1], cl[0], cl[1], 0.9, 0.3), HORN, hi=False)


def draw_boss(p, fx=None):
    cv = Canvas(CELL, CELL)
    fl = p["flash"]
    bb = p["bob"] + p["crouch"]
    skin = FLASH["skin"] if fl else SKIN
    hair = FLASH["hair"] if fl else HAIR
    dress = FLASH["dress"] if fl else DRESS
    lean = p["lean"]

    head = (CX + lean * 1.2, 15.0 + bb + p["head_dy"])
    sh_y = 24.0 + bb
    shl = (CX - 6.0 + lean, sh_y)
    shr = (CX + 6.0 + lean, sh_y)
    waist_y = 34.0 + bb - p["crouch"] * 0.3

    if fx is not None and "behind" in fx:
        fx["behind"](cv)

    # ---- wings --------------------------------------------------------------
    draw_wing(cv, -1, p, bb)
    draw_wing(cv, +1, p, bb)

    # ---- hair, back part: long locks down behind the shoulders ----------------
    hs = p["hair_sway"]
    back_hair = cv.m_poly([
        (head[0] - 6.0, head[1] - 3.0), (head[0] + 6.0, head[1] - 3.0),
        (head[0] + 8.5 + hs, head[1] + 12.0), (head[0] + 9.5 + hs * 1.5, head[1] + 22.0),
        (head[0] + 5.0 + hs, head[1] + 19.0), (head[0], head[1] + 8.0),
        (head[0] - 5.0 + hs, head[1] + 19.0), (head[0] - 9.5 + hs * 1.5, head[1] + 22.0),
        (head[0] - 8.5 + hs, head[1] + 12.0)])
    cv.part(back_hair, hair)

    # ---- skirt: a long gown that frays into smoke at the hem ------------------
    ss = p["skirt_sway"]
    hem_y = 61.0 + min(0.0, bb) * 0.0 + (bb if bb > 0 else 0) * 0.3
    hem_y = min(63.0, 60.0 + bb * 0.4)
    hem = []
    n = 9
    for i in range(n + 1):
        t = i / n
        x = lerp(CX - 13.0 + ss, CX + 13.0 + ss, t)
        y = hem_y - (2.5 if i % 2 else 0.0) - 1.5 * math.sin(t * math.pi * 2 + ss)
        hem.append((x, y))
    skirt = cv.m_poly([(CX - 4.5 + lean * 0.5, waist_y), (CX + 4.5 + lean * 0.5, waist_y)] + hem[::-1])
    cv.part(skirt, dress)
    # folds: dark lines down the gown, gold trim at the hem
    for fxo in (-6.0, 0.5, 6.5):
        fm = cv.m_capsule(CX + fxo * 0.35 + lean * 0.5, waist_y + 3, CX + fxo + ss, hem_y - 3, 0.45) & skirt
        cv.a[fm] = C("ink2") if not fl else C("mg4")
    trim = skirt & ~np.roll(skirt, -1, axis=0)
    cv.a[trim] = C("gd1") if not fl else C("wh")

    # ---- torso: bodice ------------------------------------------------------------
    torso = cv.m_poly([shl, shr, (CX + 5.5 + lean * 0.8, sh_y + 4), (CX + 4.5 + lean * 0.5, waist_y),
                       (CX - 4.5 + lean * 0.5, waist_y), (CX - 5.5 + lean * 0.8, sh_y + 4)])
    cv.part(torso, skin)
    bod = cv.m_poly([(CX - 5.3 + lean * 0.8, sh_y + 4.5), (CX - 1.0 + lean * 0.7, sh_y + 6.5),
                     (CX + lean * 0.7, sh_y + 5.5), (CX + 1.0 + lean * 0.7, sh_y + 6.5),
                     (CX + 5.3 + lean * 0.8, sh_y + 4.5), (CX + 4.8 + lean * 0.5, waist_y + 1),
                     (CX - 4.8 + lean * 0.5, waist_y + 1)])
    cv.part(bod, dress, hi=False)
    # gold belt with a heart gem
    belt = cv.m_rect(int(CX - 5 + lean * 0.5), int(waist_y - 1), int(CX + 6 + lean * 0.5), int(waist_y + 1))
    cv.a[belt & (cv.a != 0)] = C("gd1")
    gx, gy = CX + lean * 0.5, waist_y - 0.5
    draw_heart(cv, gx, gy, 1.6, GEM)
    # collar necklace
    cv.put(CX + lean * 0.9, sh_y + 1, C("gd2"))
    cv.put(CX - 1 + lean * 0.9, sh_y, C("gd1"))
    cv.put(CX + 1 + lean * 0.9, sh_y, C("gd1"))

    # ---- arms ---------------------------------------------------------------------
    def arm(sh, ang, col_out=None):
        u, f = ang
        el = polar(sh[0], sh[1], 8.0, u)
        hd = polar(el[0], el[1], 8.0, f)
        cv.part(cv.m_capsule(sh[0], sh[1], el[0], el[1], 1.7, 1.4), skin, outline=INK2)
        cv.part(cv.m_capsule(el[0], el[1], hd[0], hd[1], 1.4, 1.2), skin, outline=INK2)
        # gold bracelet
        br = polar(el[0], el[1], 5.5, f)
        cv.part(cv.m_circle(br[0], br[1], 1.5), GOLD, hi=False)
        cv.part(cv.m_circle(hd[0], hd[1], 1.7), skin)
        return hd

    # neck
    cv.part(cv.m_capsule(head[0], head[1] + 3, CX + lean, sh_y + 1, 2.0), skin)

    # staff goes behind the staff hand
    if p.get("hand_r") is not None:
        p["arm_r"] = ik(shr, p["hand_r"], 8.0, 8.0, +1)
    hand_r_pos = polar(polar(shr[0], shr[1], 8.0, p["arm_r"][0])[0],
                       polar(shr[0], shr[1], 8.0, p["arm_r"][0])[1], 8.0, p["arm_r"][1])
    staff_pts = None
    if p["staff"] is not None:
        sa = p["staff"]
        top = polar(hand_r_pos[0], hand_r_pos[1], p["staff_len"] - p["staff_grip"], sa)
        bot = polar(hand_r_pos[0], hand_r_pos[1], -p["staff_grip"], sa)
        if p.get("staff_above") is not None:
            top = polar(hand_r_pos[0], hand_r_pos[1], p["staff_above"], sa)
            bot = polar(hand_r_pos[0], hand_r_pos[1], -p["staff_below"], sa)
        staff_pts = (top, bot)
        if fx is not None and "smear" in fx:
            fx["smear"](cv)
        cv.part(cv.m_capsule(bot[0], bot[1], top[0], top[1], 1.1), GOLD, outline=INK2)

    hand_l = arm(shl, p["arm_l"])
    # ---- head -------------------------------------------------------------------------
    hx, hy = head
    face = cv.m_ellipse(hx, hy + 0.3, 4.8, 5.4)
    chin = cv.m_poly([(hx - 4.0, hy + 2.0), (hx + 4.0, hy + 2.0), (hx, hy + 6.8)])
    cv.part(face | chin, skin, outline=INK2)
    # horns: curve up and outwards from the temples
    for side in (-1, 1):
        base = (hx + side * 3.5, hy - 3.5)
        mid = (hx + side * 8.5, hy - 7.5)
        tipp = (hx + side * 8.0, hy - 13.5)
        cv.part(cv.m_capsule(base[0], base[1], mid[0], mid[1], 1.8, 1.3), HORN, outline=INK2)
        cv.part(cv.m_capsule(mid[0], mid[1], tipp[0], tipp[1], 1.3, 0.4), HORN)
    # fringe and front locks
    fringe = cv.m_poly([(hx - 5.5, hy - 1.0), (hx - 5.0, hy - 5.0), (hx, hy - 6.5), (hx + 5.0, hy - 5.0),
                        (hx + 5.5, hy - 1.0), (hx + 3.0, hy - 3.5), (hx + 0.5, hy - 2.0), (hx - 2.5, hy - 3.8)])
    locks = (cv.m_poly([(hx - 5.8, hy - 2.0), (hx - 4.0, hy - 1.0), (hx - 4.5 + hs, hy + 9.0),
                        (hx - 6.5 + hs, hy + 10.0)]) |
             cv.m_poly([(hx + 5.8, hy - 2.0), (hx + 4.0, hy - 1.0), (hx + 4.5 + hs, hy + 9.0),
                        (hx + 6.5 + hs, hy + 10.0)]))
    cv.part(fringe | locks, hair, outline=INK2)
    shine = cv.m_capsule(hx - 3.0, hy - 4.5, hx - 1.0, hy - 5.5, 0.5) & fringe
    cv.a[shine] = C("rd3") if not fl else C("wh")
    # face
    e = p["eyes"]
    for side in (-1, 1):
        ex, ey = int(round(hx + side * 2.0 - 0.5)), int(round(hy + 0.5))
        if e == "open":
            cv.put(ex, ey, C("gd2"))
            cv.put(ex + (1 if side > 0 else -1) * 0, ey - 1, INK)
            cv.put(ex - side, ey, INK)
        elif e == "glow":
            cv.put(ex, ey, C("wh"))
            cv.put(ex - side, ey, C("gd2"))
            cv.put(ex, ey - 1, C("gd2"))
        elif e == "closed":
            cv.put(ex, ey, INK2)
            cv.put(ex - side, ey, INK2)
        elif e == "dead":
            cv.put(ex, ey, INK2)
            cv.put(ex - side, ey - 1, INK2)
            cv.put(ex - side, ey + 1, INK2)
            cv.put(ex + 0, ey, INK2)
    m = p["mouth"]
    mx, my = int(round(hx - 0.5)), int(round(hy + 3.5))
    if m == "smile":
        cv.put(mx - 1, my - 1, C("rd1"))
        cv.put(mx, my, C("rd2"))
        cv.put(mx + 1, my - 1, C("rd1"))
    elif m in ("open", "laugh"):
        cv.put(mx, my, INK)
        cv.put(mx, my + 1, C("rd1"))
        cv.put(mx - 1, my, C("rd2"))
        cv.put(mx + 1, my, C("rd2"))
        if m == "laugh":
            cv.put(mx, my - 1, C("wh"))
    elif m == "kiss":
        cv.put(mx, my, C("rd2"))
        cv.put(mx, my - 1, C("rd3"))

    # ---- staff arm, over the head when raised ----------------------------------------
    hand_r = arm(shr, p["arm_r"])
    if staff_pts is not None:
        top, bot = staff_pts
        # the heart jewel crowning the staff, in a gold crescent
        sa = p["staff"]
        crest = polar(top[0], top[1], 3.0, sa)
        cr = cv.m_ring(crest[0], crest[1], 5.0, 3.2) & ~cv.m_circle(*polar(crest[0], crest[1], 3.5, sa), 3.4)
        cv.part(cr, GOLD, outline=INK2)
        draw_heart(cv, crest[0], crest[1] + 0.5, 3.0, GEM, outline=INK2)
        g = p["gem_glow"]
        if g:
            ring = dilate(cv.m_circle(crest[0], crest[1], 4.8 + g), True) & (cv.a == 0)
            if g >= 2:
                cv.a[ring] = C("mg4")
            for k in range(6 + 2 * g):
                a = k * (360.0 / (6 + 2 * g)) + 15 * g
                q = polar(crest[0], crest[1], 7.0 + 1.5 * g, a)
                cv.put(q[0], q[1], C("mg4") if k % 2 else C("wh"))
        # fingers over the shaft
        cv.part(cv.m_circle(hand_r[0], hand_r[1], 1.7), skin)

    if fx is not None and "front" in fx:
        fx["front"](cv)
    cv.outline(INK)
    if fx is not None and "after" in fx:
        fx["after"](cv)
    return cv


def ik(sh, target, l1, l2, bend):
    """Two-bone arm reaching for target: returns (upper, fore) angles."""
    dx, dy = target[0] - sh[0], target[1] - sh[1]
    d = max(0.5, min(l1 + l2 - 0.05, math.hypot(dx, dy)))
    base = math.degrees(math.atan2(dy, dx))
    cos_a = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    a = math.degrees(math.acos(max(-1.0, min(1.0, cos_a))))
    upper = base - bend * a
    el = polar(sh[0], sh[1], l1, upper)
    fore = math.degrees(math.atan2(target[1] - el[1], target[0] - el[0]))
    return (upper, fore)


def draw_heart(cv, x, y, r, rmp, outline=None):
    """A heart of 'radius' r centred near (x, y)."""
    m = (cv.m_circle(x - r * 0.5, y - r * 0.25, r * 0.62) | cv.m_circle(x + r * 0.5, y - r * 0.25, r * 0.62) |
         cv.m_poly([(x - r * 1.1, y - r * 0.05), (x + r * 1.1, y - r * 0.05), (x, y + r * 1.05)]))
    cv.part(m, rmp, outline=outline)
    cv.put(x - r * 0.55, y - r * 0.45, C("wh"))
    return m


# ---------------------------------------------------------------------------
# Effects
# ---------------------------------------------------------------------------
def shock_ring(cx, cy, r, thick, cols):
    def fn(cv):
        for i, col in enumerate(cols):
            m = cv.m_ellipse(cx, cy, r - i * thick, (r - i * thick) * 0.35) & \
                ~cv.m_ellipse(cx, cy, r - (i + 1) * thick, (r - (i + 1) * thick) * 0.35)
            cv.a[m] = col
    return fn


def sparks(seed, cx, cy, n, spread, cols):
    def fn(cv):
        rnd = random.Random(seed)
        for _ in range(n):
            a = rnd.uniform(-180, 0)
            d = rnd.uniform(spread * 0.4, spread)
            q = polar(cx, cy, d, a)
            cv.put(q[0], q[1], cols[rnd.randint(0, len(cols) - 1)])
    return fn


def arc_smear(cx, cy, r_out, r_in, a0, a1):
    def fn(cv):
        a = np.degrees(np.arctan2(cv.py - cy, cv.px - cx))
        span = a1 - a0
        t = ((a - a0) % 360.0) / span if span > 0 else ((a0 - a) % 360.0) / -span
        d = np.sqrt((cv.px - cx) ** 2 + (cv.py - cy) ** 2)
        inside = (d <= r_out) & (t >= 0) & (t <= 1)
        thick = 1.5 + (r_out - r_in - 1.5) * t ** 1.5
        band = inside & (d >= r_out - thick)
        cv.a[band & (t < 0.4)] = C("mg2")
        cv.a[band & (t >= 0.4) & (t < 0.8)] = C("mg3")
        cv.a[band & (t >= 0.8)] = C("mg4")
        rim = inside & (d >= r_out - 1.0) & (t > 0.3)
        cv.a[rim] = C("wh")
    return fn


def combine(*fns):
    def fn(cv):
        for f in fns:
            f(cv)
    return fn


# ---------------------------------------------------------------------------
# Rows
# ---------------------------------------------------------------------------
def P(**kw):
    p = base_pose()
    p.update(kw)
    return p


def idle(n):
    out = []
    for f in range(n):
        t = f / n
        s = math.sin(2 * math.pi * t)
        c = math.cos(2 * math.pi * t)
        p = P(bob=-1.0 * s, wing=0.5 * c, hair_sway=0.8 * s, skirt_sway=1.0 * c,
              arm_l=(120 + 3 * s, 70 + 4 * s), arm_r=(62 - 2 * s, 98), staff=-84 + s)
        out.append(draw_boss(p))
    return out


def kiss(n):
    out = []
    for f in range(n):
        k = [0.0, 0.5, 1.0, 1.0, 0.6, 0.2][f]
        # free hand goes to the lips, then the kiss is blown towards the player
        arm_l = (lerp(120, 70, k), lerp(70, -100, k)) if f < 3 else (lerp(120, 150, 1 - k), lerp(70, 160, 1 - k))
        p = P(bob=-0.5 * math.sin(f), arm_l=arm_l, mouth="kiss" if 1 <= f <= 3 else "smile",
              eyes="closed" if f in (2, 3) else "open", head=-5 * k)
        fx = None
        if f >= 3:
            hx, hy = 16.0 - (f - 3) * 3.0, 20.0 - (f - 3) * 4.0
            r = 2.0 + (f - 3) * 0.5

            def front(cv, hx=hx, hy=hy, r=r):
                draw_heart(cv, hx, hy, r, GEM)
            fx = {"front": front}
        out.append(draw_boss(p, fx))
    return out


def cast(n):
    """Staff lifted, the heart jewel charges and a charm heart forms in her
    free hand."""
    out = []
    for f in range(n):
        k = ease(f / (n - 1))
        p = P(bob=-1.0 * k, wing=0.8 * k, hand_r=(lerp(42, 47, k), lerp(38, 24, k) - k),
              staff=lerp(-80, -92, k), staff_above=lerp(24, 11, k), staff_below=lerp(10, 20, k),
              gem_glow=min(2, f // 2), eyes="glow" if f >= 3 else "open",
              arm_l=(lerp(120, 200, k), lerp(70, 250, k)))
        fx = None
        if f >= 2:
            r = 1.5 + 0.8 * (f - 2)

            def front(cv, r=r, k=k):
                J = polar(26.0, 24.0 - k, 8.0, lerp(120, 200, k))
                hx, hy = polar(J[0], J[1], 8.0, lerp(70, 250, k))
                draw_heart(cv, hx, hy - 3.5, r, GEM)
            fx = {"front": front}
        out.append(draw_boss(p, fx))
    return out


# melee: raise the staff (0-3), bring it down (4), impact (5-7), recover (8).
# The slam comes towards the player, so the staff is foreshortened at impact.
MELEE = [
    # hand_r, staff angle, above, below, bob, wing, crouch, eyes, mouth, glow
    ((42.0, 38.0), -80, 24, 10, 1.0, -0.3, 1.0, "open", "smile", 0),
    ((47.0, 27.0), -75, 18, 14, -0.5, 0.4, 0.0, "open", "open", 0),
    ((49.0, 22.0), -95, 10, 20, -1.5, 0.9, 0.0, "glow", "open", 1),
    ((48.0, 22.0), -105, 9, 21, -2.0, 1.0, 0.0, "glow", "open", 2),
    ((45.0, 27.0), -20, 14, 12, -1.0, 0.3, 0.0, "glow", "open", 2),
    ((40.0, 40.0), 78, 13, 8, 1.0, -0.6, 2.5, "glow", "laugh", 0),
    ((40.0, 41.0), 80, 13, 8, 1.5, -0.7, 3.0, "glow", "laugh", 0),
    ((41.0, 39.0), 60, 15, 10, 1.0, -0.4, 2.0, "open", "open", 0),
    ((42.0, 38.0), -70, 22, 12, 0.0, 0.0, 0.5, "open", "smile", 0),
]


def melee(n):
    out = []
    for f in range(n):
        hand, sa, above, below, bob, wing, cr, eyes, mouth, glow = MELEE[f]
        p = P(bob=bob, wing=wing, crouch=cr, hand_r=(hand[0], hand[1] + bob + cr), staff=sa,
              staff_above=above, staff_below=below, eyes=eyes, mouth=mouth, gem_glow=glow,
              arm_l=(130 + 10 * wing, 80 + 20 * wing), lean=(2.0 if f in (5, 6) else 0.0))
        fx = {}
        if f == 4:
            fx["smear"] = arc_smear(hand[0], hand[1] + bob, 21.0, 12.0, -115, -20)
        if f == 5:
            fx["smear"] = arc_smear(hand[0], hand[1] + bob + cr, 21.0, 12.0, -40, 78)
            fx["after"] = combine(aura(C("mg4")), shock_ring(40.0, 59.0, 16.0, 1.6, [C("wh"), C("mg4"), C("mg3")]),
                                  flash_burst(44.0, 55.0, 7.0),
                                  sparks(5, 44.0, 57.0, 16, 14.0, [C("wh"), C("mg4"), C("gd2")]))
        if f == 6:
            fx["after"] = combine(aura(C("mg2")), shock_ring(38.0, 59.0, 22.0, 1.6, [C("mg4"), C("mg3"), C("mg2")]),
                                  sparks(6, 42.0, 58.0, 20, 20.0, [C("mg4"), C("gd2"), C("fl3")]))
        if f == 7:
            fx["after"] = combine(shock_ring(36.0, 59.5, 27.0, 1.4, [C("mg2"), C("mg1")]),
                                  sparks(7, 40.0, 59.0, 12, 25.0, [C("mg2"), C("fl3")]))
        out.append(draw_boss(p, fx or None))
    return out


def aura(col):
    """A glowing rim just outside the silhouette (the impact flash)."""
    def fn(cv):
        body = cv.a != 0
        ring = dilate(body, True) & ~body
        cv.a[ring] = col
    return fn


def flash_burst(cx, cy, r):
    """A bright star burst where the staff strikes the floor."""
    def fn(cv):
        for a in range(0, 360, 45):
            ln = r if a % 90 == 0 else r * 0.6
            for i in range(int(ln)):
                q = polar(cx, cy, i, a)
                cv.put(q[0], q[1], C("wh") if i < ln * 0.6 else C("mg4"))
    return fn


def flare(n):
    out = []
    for f in range(n):
        k = [0.0, 0.4, 1.0, 1.0, 0.6, 0.2][f]
        p = P(wing=1.2 * k - 0.2, wing_spread=1.0 + 0.08 * k, bob=-2 * k, eyes="glow" if k > 0.5 else "open",
              mouth="open" if k > 0.5 else "smile", arm_l=(lerp(120, 170, k), lerp(70, 190, k)),
              hand_r=(lerp(42, 49, k), lerp(38, 26, k) - 2 * k), staff=lerp(-80, -88, k),
              staff_above=lerp(24, 13, k), staff_below=lerp(10, 18, k), gem_glow=int(2 * k))
        fx = None
        if k > 0.5:
            rr = 26 + 4 * (f - 2)

            def behind(cv, rr=rr):
                m = cv.m_ring(32, 30, rr, rr - 1.5)
                cv.a[m] = C("mg2")
                rnd = random.Random(rr)
                for _ in range(20):
                    a = rnd.uniform(0, 360)
                    q = polar(32, 30, rnd.uniform(rr - 8, rr), a)
                    cv.put(q[0], q[1], C("mg4"))
            fx = {"behind": behind}
        out.append(draw_boss(p, fx))
    return out


def laugh(n):
    out = []
    for f in range(n):
        shake = 1.0 if f % 2 else -1.0
        k = min(1.0, f / 2.0) if f < 5 else (n - 1 - f) / 2.0
        p = P(head=-8 * k, head_dy=-1.0 * k + (0.5 * shake if 1 <= f <= 5 else 0), bob=-1 + 0.7 * shake * k,
              mouth="laugh" if 1 <= f <= 5 else "smile", eyes="closed" if 1 <= f <= 5 else "open",
              arm_l=(lerp(120, 80, k), lerp(70, -60, k)), wing=0.3 * shake * k, hair_sway=shake * k)
        out.append(draw_boss(p))
    return out


def hurt(n):
    out = []
    out.append(draw_boss(P(flash=True, crouch=1.0, lean=-2.0, eyes="closed", mouth="open",
                           arm_l=(150, 120), arm_r=(40, 70), wing=-0.4, hair_sway=-1.5)))
    out.append(draw_boss(P(crouch=1.5, lean=-3.0, eyes="closed", mouth="open", arm_l=(140, 110),
                           arm_r=(45, 80), wing=-0.6, hair_sway=-2.0, skirt_sway=-1.0)))
    return out[:n]


def rotate_canvas(cv, deg, pivot=None):
    """Rotate a finished cell (nearest neighbour; used only for the fast fall)."""
    img = Image.fromarray(cv.a, "L")
    img = img.rotate(deg, resample=Image.NEAREST, center=pivot)
    out = Canvas(cv.w, cv.h)
    out.a = np.array(img, dtype=np.uint8)
    return out


def death(n):
    out = []
    # 0: struck, 1: wings droop, 2: sinks to her knees, 3: tips over,
    # 4: hits the ground, 5-6: lying still
    out.append(draw_boss(P(flash=True, crouch=1.0, lean=-2, eyes="closed", mouth="open", wing=-0.5,
                           arm_l=(160, 150), arm_r=(30, 60), staff=-60)))
    out.append(draw_boss(P(crouch=3.0, wing=-0.8, wing_droop=0.5, eyes="closed", mouth="open",
                           head=10, arm_l=(110, 100), arm_r=(70, 100), staff=-40, hair_sway=1.0)))
    out.append(draw_boss(P(crouch=7.0, wing=-1.0, wing_droop=1.0, wing_spread=0.8, eyes="dead",
                           mouth="none", head=18, head_dy=2.0, arm_l=(100, 95), arm_r=(80, 85),
                           staff=20, hair_sway=2.0)))
    fallen = P(crouch=8.0, wing=-1.0, wing_droop=1.3, wing_spread=0.42, eyes="dead", mouth="none",
               head=20, head_dy=2.5, arm_l=(95, 90), arm_r=(85, 90), staff=None, hair_sway=2.0)
    out.append(rotate_canvas(draw_boss(fallen), -40, (32, 60)))
    still = draw_lying()
    bounce = Canvas(CELL, CELL)
    bounce.a = np.roll(still.a, -2, axis=0)
    out.append(bounce)
    out.append(still)
    out.append(still)
    return out


def draw_lying():
    """Lady Quillmere fallen: on her back, wings crumpled, staff broken."""
    cv = Canvas(CELL, CELL)
    g = 61.0  # floor line
    # the far wing lies flat on the floor behind her
    cv.part(cv.m_poly([(20, g - 6), (8, g - 12), (3, g - 3), (10, g - 4), (14, g), (22, g)]), WING)
    # hair spread on the floor around the head
    cv.part(cv.m_poly([(6, g - 10), (14, g - 13), (19, g - 9), (18, g), (4, g), (2, g - 4)]), HAIR)
    # gown: a long heap to the right with a frayed gold hem
    gown = cv.m_poly([(26, g - 9), (34, g - 10), (46, g - 9), (55, g - 7), (60, g - 4), (61, g),
                      (24, g), (22, g - 5)])
    cv.part(gown, DRESS)
    for x0 in (34, 43, 51):
        fm = cv.m_capsule(x0, g - 8, x0 + 3, g - 1, 0.45) & gown
        cv.a[fm] = INK2
    hem = gown & ~np.roll(gown, 1, axis=1)
    cv.a[hem & (cv.px > 50)] = C("gd1")
    # bodice and torso
    cv.part(cv.m_ellipse(22, g - 6, 6.0, 4.2), SKIN, outline=INK2)
    cv.part(cv.m_poly([(20, g - 9), (28, g - 9.5), (29, g - 2), (20, g - 2)]), DRESS, hi=False)
    cv.a[cv.m_rect(27, g - 9, 29, g - 1) & (cv.a != 0)] = C("gd1")
    draw_heart(cv, 28.0, g - 5.5, 1.5, [C("mg0"), C("mg1"), C("mg2")])
    # head, face up, horns pointing to the left
    hx, hy = 12.5, g - 6.0
    cv.part(cv.m_ellipse(hx, hy, 4.6, 4.2), SKIN, outline=INK2)
    cv.part(cv.m_capsule(hx - 3, hy - 3, hx - 8, hy - 7, 1.6, 1.0), HORN, outline=INK2)
    cv.part(cv.m_capsule(hx - 8, hy - 7, hx - 12, hy - 6, 1.0, 0.4), HORN)
    cv.part(cv.m_capsule(hx - 4, hy + 1, hx - 9, hy + 2, 1.6, 1.0), HORN, outline=INK2)
    cv.part(cv.m_poly([(hx - 4.5, hy - 4), (hx + 1, hy - 5), (hx - 1, hy - 1), (hx - 4.5, hy + 1)]), HAIR)
    for (x, y) in ((hx + 1, hy - 2), (hx + 2, hy - 2), (hx + 1, hy + 1), (hx + 2, hy + 1)):
        cv.put(x, y, INK2)
    cv.put(hx + 3.5, hy - 0.5, C("rd1"))
    # the near wing crumpled over her, tips limp on the floor
    wing = cv.m_poly([(24, g - 9), (30, g - 20), (38, g - 24), (44, g - 17), (41, g - 15),
                      (46, g - 9), (39, g - 10), (37, g - 5), (31, g - 8)])
    cv.part(wing, WING, outline=INK2)
    for tip in ((44, g - 17), (46, g - 9), (37, g - 5)):
        vm = cv.m_capsule(38, g - 24, tip[0], tip[1], 0.45) & wing
        cv.a[vm] = C("mg2")
    cv.part(cv.m_capsule(24, g - 9, 38, g - 24, 1.1), WING_BONE)
    # the arm flung out on the floor, hand open
    cv.part(cv.m_capsule(19, g - 3, 10, g - 0.5, 1.4, 1.2), SKIN, outline=INK2)
    cv.put(9, g - 1, C("gd1"))
    # the broken staff
    cv.part(cv.m_capsule(36, g + 1.5, 50, g + 0.5, 1.0), GOLD, outline=INK2)
    cv.part(cv.m_capsule(52, g - 2.5, 60, g - 1.5, 1.0), GOLD)
    draw_heart(cv, 60.5, g - 5.0, 2.4, [C("mg0"), C("mg1"), C("mg2")])
    cv.outline(INK)
    return cv


def render_row(row, n):
    return {0: idle, 1: kiss, 2: cast, 3: melee, 4: flare, 5: laugh, 6: hurt, 7: death}[row](n)


def build():
    sheet = build_sheet(CELL, FRAMES, render_row, {})
    return sheet_image(sheet)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(os.path.join(here, "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "Assets", "Textures", "boss.png")
    img = build()
    save_png(img, out)
    print("wrote", out, img.size)
