#!/usr/bin/python3
"""Draws Assets/Textures/archer.png, the skeleton archer's sprite sheet.

48x48 cells, 10 columns x 14 rows (480x672). Rows and frame counts:
  0/1 Idle (6)         2/3 Walk sideways (8)   4/5 Draw the bow (8)
  6 Walk down (8)      7 Walk up (8)           8/9 Hurt (5)
  10/11 Death (10)     12/13 Loose (4)
Rows 1, 3, 5, 9, 11 and 13 face left and are the cell-by-cell mirror images
of the row above them; the walks down and up face the camera and away.

The warrior skeleton's bones (tools/art/make_skeleton.py draws them; this
script poses them and dresses them) under a ragged violet hood and mantle,
with a quiver on its back and a long recurved bow of dark wood: the hood and
the bow make its outline unlike the sword skeleton's at game size. The draw
pulls the string back to the jaw over its first five frames and trembles at
full draw over the rest, so the row can be stretched over any draw time; the
loose snaps the string and throws the hand back.

Run:  /usr/bin/python3 tools/art/make_archer.py [output.png]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixlib import (Canvas, C, build_sheet, sheet_image, save_png, polar, lerp)  # noqa: E402
import make_skeleton as sk  # noqa: E402

CELL = 48
FRAMES = [6, 6, 8, 8, 8, 8, 8, 8, 5, 5, 10, 10, 4, 4]

INK = C("ink")
INK2 = C("ink2")
HOOD = [C("vi0"), C("vi1"), C("vi2")]
WOOD = [C("br0"), C("br1"), C("br2")]
LEATHER = [C("br0"), C("or0"), C("or1")]
STRING = C("bn3")
FLETCH = [C("rd1"), C("rd2"), C("rd3")]
TIP = [C("st2"), C("st3"), C("st4")]
BOW_R = 10.0


# ---------------------------------------------------------------------------
# Gear
# ---------------------------------------------------------------------------
def draw_bow(cv, hand, aim_deg, pull=None, arrow=False):
    """A recurved bow gripped at `hand`, its belly towards aim_deg; the string
    runs from tip to tip through `pull` (or straight when None)."""
    a = math.radians(aim_deg)
    cx, cy = hand[0] - BOW_R * math.cos(a), hand[1] - BOW_R * math.sin(a)
    span = math.radians(62)
    limb = cv.m_arc(cx, cy, BOW_R + 0.9, BOW_R - 0.9, a - span, a + span)
    tips = [(cx + BOW_R * math.cos(a + s * span), cy + BOW_R * math.sin(a + s * span)) for s in (-1, 1)]
    # the string first, under the limbs
    nock = pull if pull is not None else ((tips[0][0] + tips[1][0]) / 2, (tips[0][1] + tips[1][1]) / 2)
    for t in tips:
        cv.fill(cv.m_capsule(t[0], t[1], nock[0], nock[1], 0.45), STRING)
    if arrow:
        head = polar(hand[0], hand[1], 4.0, aim_deg)
        cv.part(cv.m_capsule(nock[0], nock[1], head[0], head[1], 0.55), WOOD, hi=False)
        cv.part(cv.m_circle(head[0], head[1], 1.2), TIP)
        back = polar(nock[0], nock[1], 1.5, aim_deg)
        cv.part(cv.m_capsule(nock[0], nock[1], back[0], back[1], 1.0), FLETCH)
    cv.part(limb, WOOD, outline=INK2)
    # recurved tips and the leather grip
    for s, t in zip((-1, 1), tips):
        r = polar(t[0], t[1], 2.0, aim_deg + 180 + 40 * s)
        cv.part(cv.m_capsule(t[0], t[1], r[0], r[1], 0.8), WOOD)
    cv.part(cv.m_circle(hand[0], hand[1], 1.6), LEATHER)


def draw_quiver(cv, shoulder, t_ang):
    """A leather quiver slung across the back, three fletchings showing."""
    base = polar(shoulder[0], shoulder[1], 9.0, t_ang + 180 - 25)
    top = polar(shoulder[0], shoulder[1], 3.0, t_ang - 35)
    cv.part(cv.m_capsule(base[0], base[1], top[0], top[1], 2.2), LEATHER, outline=INK2)
    for i, d in enumerate((-1.6, 0.0, 1.6)):
        f = polar(top[0] + d * 0.5, top[1], 3.0, t_ang - 40 + 18 * d)
        cv.part(cv.m_capsule(top[0] + d * 0.6, top[1], f[0], f[1], 0.9), FLETCH)


def draw_hood(cv, S, t_ang, flutter=0.0):
    """A ragged hood over the skull and a short mantle over the shoulders."""
    cx, cy = S["skull"][0], S["skull"][1]
    ang = S["skull"][2]
    back = polar(cx, cy, 5.5, ang + 180 + 20)
    hood = cv.m_circle(cx - 1.2, cy - 1.6, 5.4) | cv.m_capsule(cx - 1.5, cy - 2, back[0], back[1] + 3, 3.2)
    # the face stays open
    face = cv.m_ellipse(cx + 2.6, cy + 0.8, 3.2, 3.6, math.radians(ang))
    sh = sk.ends(S["ribs"])[1]
    hip = sk.ends(S["ribs"])[0]
    mantle = cv.m_poly([
        (sh[0] - 6.0, sh[1] - 1.0), (sh[0] + 4.0, sh[1] - 1.0),
        (lerp(sh[0], hip[0], 0.55) + 4.5, lerp(sh[1], hip[1], 0.55)),
        (lerp(sh[0], hip[0], 0.6) - 1.0, lerp(sh[1], hip[1], 0.6) + 2.0 + flutter),
        (lerp(sh[0], hip[0], 0.55) - 6.5 - flutter, lerp(sh[1], hip[1], 0.55) + 1.0),
    ])
    cv.part((hood | mantle) & ~face, HOOD, outline=INK2)


def draw_archer(S, t_ang, bow_hand, aim, pull=None, arrow=False, eyes=True, jaw=0.0, flash=False,
                flutter=0.0, bow=True, dust=()):
    cv = Canvas(CELL, CELL)
    B = [C("bn2"), C("bn3"), C("wh")] if flash else sk.BONE
    BB = [C("bn1"), C("bn2"), C("bn3")] if flash else sk.BONE_BACK
    for (x, y, col) in dust:
        cv.put(x, y, col)
    sh = sk.ends(S["ribs"])[1]
    draw_quiver(cv, sh, t_ang)
    # the string arm behind the body
    sk.draw_bone(cv, S["upper_b"], BB)
    sk.draw_bone(cv, S["fore_b"], BB)
    sk.draw_bone(cv, S["thigh_b"], BB, r=1.1)
    sk.draw_bone(cv, S["shin_b"], BB, r=1.0)
    sk.draw_bone(cv, S["foot_b"], BB, r=0.9, knobs=False)
    sk.draw_bone(cv, S["spine"], B, r=0.9, knobs=False)
    sk.draw_ribs(cv, S["ribs"], B)
    sk.draw_pelvis(cv, S["pelvis"], B)
    sk.draw_bone(cv, S["thigh_f"], B, r=1.2, outline=INK2)
    sk.draw_bone(cv, S["shin_f"], B, r=1.05, outline=INK2)
    sk.draw_bone(cv, S["foot_f"], B, r=0.95, knobs=False)
    sk.draw_skull(cv, S["skull"], eyes=eyes, jaw=jaw, flash=flash)
    draw_hood(cv, S, t_ang, flutter)
    # the bow arm in front
    sk.draw_bone(cv, S["upper_f"], B, r=1.05, outline=INK2)
    sk.draw_bone(cv, S["fore_f"], B, r=1.0, outline=INK2)
    if bow:
        draw_bow(cv, bow_hand, aim, pull, arrow)
    hx, hy = sk.ends(S["fore_b"])[1]
    cv.part(cv.m_circle(hx, hy, 1.3), B)
    cv.outline(INK)
    return cv


# ---------------------------------------------------------------------------
# Poses (facing right)
# ---------------------------------------------------------------------------
BASE = dict(hip=(21.0, 30.0), lean=4.0, head=-4.0,
            lb=(100.0, 96.0), lf=(80.0, 92.0),
            ab=(100.0, 70.0), af=(70.0, 40.0), weapon=0.0)


def P(**kw):
    p = dict(BASE)
    p.update(kw)
    return p


def hands(pose):
    J = sk.rig.solve(pose, sk.DIMS)
    return J["hand_f"], J["hand_b"], J["t_ang"]


def idle(n):
    out = []
    for f in range(n):
        s = math.sin(2 * math.pi * f / n)
        pose = P(torso=sk.DIMS["torso"] + 0.8 * s, head=-4 + 2 * s, af=(72 - 2 * s, 45 - 3 * s),
                 ab=(104 + 3 * s, 80 + 3 * s))
        hf, hb, t_ang = hands(pose)
        out.append(draw_archer(sk.pose_segments(pose), t_ang, hf, -70 + 3 * s, jaw=1.0 if f == 3 else 0.0,
                               flutter=0.6 * s))
    return out


def walk(n):
    out = []
    for f in range(n):
        p = 2 * math.pi * f / n
        s, c = math.sin(p), math.cos(p)

        def leg(ph):
            sp = math.sin(ph)
            thigh = 90 - 26 * sp
            kick = max(0.0, -math.sin(ph + 0.9))
            return (thigh, thigh + 8 + 45 * kick)

        pose = P(hip=(21.0, 29.5 - 1.0 * abs(c)), lean=8.0, head=-6 + 2 * c,
                 lf=leg(p), lb=leg(p + math.pi),
                 ab=(100 + 20 * s, 75 + 20 * s), af=(75 - 12 * s, 45 - 10 * s))
        hf, hb, t_ang = hands(pose)
        out.append(draw_archer(sk.pose_segments(pose), t_ang, hf, -70 - 6 * s, flutter=1.0 * s))
    return out


def draw_row(n):
    """Raise the bow, nock, pull to the jaw (frames 0-4), hold and tremble."""
    out = []
    for f in range(n):
        k = min(f / 4.0, 1.0)
        tremble = (0.5 if f % 2 else -0.5) if f >= 5 else 0.0
        pose = P(lean=2.0, head=-2.0, lb=(108.0, 100.0), lf=(74.0, 92.0),
                 af=(lerp(70, 0, min(1.0, k * 1.6)), lerp(40, 0, min(1.0, k * 1.6))),
                 ab=(lerp(110, 180, k), lerp(80, 20, k) + tremble * 4))
        S = sk.pose_segments(pose)
        hf, hb, t_ang = hands(pose)
        aim = lerp(-70, 0, min(1.0, k * 1.6))
        # the string hand pulls from the grip back to the jaw
        pull = (lerp(hf[0] - 2, hb[0], k), lerp(hf[1], hb[1], k) + tremble)
        out.append(draw_archer(S, t_ang, (hf[0], hf[1] + tremble * 0.5), aim, pull=pull, arrow=f >= 1,
                               jaw=0.5 if f >= 5 else 0.0))
    return out


def loose(n):
    """The string snaps forward, the hand flies back open, the bow settles."""
    out = []
    for f in range(n):
        k = f / max(n - 1, 1)
        pose = P(lean=lerp(-2.0, 2.0, k), head=-2.0, lb=(108.0, 100.0), lf=(74.0, 92.0),
                 af=(lerp(-4, 20, k), lerp(-4, 20, k)), ab=(lerp(200, 150, k), lerp(-10, 60, k)))
        hf, hb, t_ang = hands(pose)
        out.append(draw_archer(sk.pose_segments(pose), t_ang, hf, lerp(-4, -30, k), jaw=1.2 if f == 0 else 0.0))
    return out


def hurt(n):
    out = []
    keys = [(-20, 3.0, True), (-22, 3.2, False), (-12, 2.0, False), (-4, 1.0, False), (2, 0.2, False)]
    for f in range(n):
        lean, push, flash = keys[f]
        pose = P(hip=(21.0 - push, 30.5), lean=lean, head=-6 + lean * 0.6,
                 lb=(112.0, 100.0), lf=(82.0 - lean * 0.5, 94.0),
                 ab=(150 - lean, 130.0), af=(120 + lean, 100 + lean))
        hf, hb, t_ang = hands(pose)
        out.append(draw_archer(sk.pose_segments(pose), t_ang, hf, -110 + lean, flash=flash,
                               jaw=2.0 if f < 2 else 0.0))
    return out


def death(n):
    """The bones give way (the skeleton's collapse), the hood settles over them."""
    out = []
    for f in range(n):
        k = f * 15.0 / n
        S = sk.collapse_segments(k, 15)
        cv = Canvas(CELL, CELL)
        B = [C("bn2"), C("bn3"), C("wh")] if f == 0 else sk.BONE
        for name in ("upper_b", "fore_b", "thigh_b", "shin_b", "foot_b", "spine", "thigh_f", "shin_f",
                     "foot_f", "upper_f", "fore_f"):
            sk.draw_bone(cv, S[name], B)
        sk.draw_ribs(cv, S["ribs"], B)
        sk.draw_pelvis(cv, S["pelvis"], B)
        sk.draw_skull(cv, S["skull"], eyes=f < 6, flash=f == 0)
        # the bow falls flat in front, the hood slumps over the pile
        drop = min(1.0, f / 5.0)
        bx, by = lerp(32.0, 30.0, drop), lerp(28.0, 44.5, drop)
        draw_bow(cv, (bx, by), lerp(-70, -90, drop) if drop < 1 else -90)
        sx, sy = S["ribs"][0], S["ribs"][1]
        cv.part(cv.m_ellipse(sx - 1, sy + 1.5 * drop, lerp(5.0, 8.0, drop), lerp(6.0, 2.6, drop)), HOOD,
                outline=INK2)
        cv.outline(INK)
        out.append(cv)
    return out


# ---------------------------------------------------------------------------
# Walking towards the camera and away from it: drawn front and back
# ---------------------------------------------------------------------------
def front_or_back(n, facing_camera):
    out = []
    for f in range(n):
        p = 2 * math.pi * f / n
        s, c = math.sin(p), math.cos(p)
        cv = Canvas(CELL, CELL)
        bob = -1.0 * abs(c)
        hx, hy = 24.0, 30.0 + bob
        # legs step in turn: the lifted foot rises and shortens
        for side, ph in ((-1, 0.0), (1, math.pi)):
            lift = max(0.0, math.sin(p + ph)) * 3.0
            knee = (hx + side * 3.0, hy + 7.0 - lift * 0.5)
            foot = (hx + side * 3.2, hy + 14.5 - lift)
            sk.draw_bone(cv, sk.seg((hx + side * 2.0, hy + 1.0), knee), sk.BONE, r=1.15)
            sk.draw_bone(cv, sk.seg(knee, foot), sk.BONE, r=1.05)
            cv.part(cv.m_ellipse(foot[0], foot[1] + 0.5, 1.8, 1.0), sk.BONE)
        # pelvis, spine and the rib cage seen square on
        cv.part(cv.m_ellipse(hx, hy + 0.5, 4.2, 2.2), sk.BONE)
        cv.part(cv.m_capsule(hx, hy, hx, hy - 10.0, 0.9), sk.BONE)
        cage = cv.m_ellipse(hx, hy - 7.5, 5.2, 4.6)
        cv.part(cage, sk.BONE)
        for i in range(3):
            cv.fill(cage & cv.m_rect(hx - 4, hy - 10 + 2.2 * i, hx + 5, hy - 9 + 2.2 * i), INK2)
        cv.part(cv.m_capsule(hx, hy - 12.0, hx, hy - 7.0, 0.9), sk.BONE)
        # arms swing against the legs; the bow rides in the left hand
        for side in (-1, 1):
            sw = s * side * 1.5
            shoulder = (hx + side * 5.5, hy - 11.0)
            elbow = (hx + side * 7.0, hy - 5.5 + sw)
            hand = (hx + side * 7.5, hy - 0.5 + sw)
            sk.draw_bone(cv, sk.seg(shoulder, elbow), sk.BONE, r=1.0)
            sk.draw_bone(cv, sk.seg(elbow, hand), sk.BONE, r=0.95)
        bow_hand = (hx - 7.5, hy - 0.5 - s * 1.5)
        # the bow held upright at the side, string towards the body
        a = math.radians(180.0)
        bcx, bcy = bow_hand[0] - BOW_R * math.cos(a) * 0.5, bow_hand[1]
        limb = cv.m_arc(bcx, bcy, BOW_R + 0.9, BOW_R - 0.9, a - math.radians(60), a + math.radians(60))
        cv.fill(cv.m_capsule(bcx - BOW_R * 0.5, bcy - BOW_R * 0.87, bcx - BOW_R * 0.5, bcy + BOW_R * 0.87, 0.45),
                STRING)
        cv.part(limb, WOOD, outline=INK2)
        sx, sy = hx, hy - 18.0
        if facing_camera:
            # skull face on under the hood, both sockets glowing
            cv.part(cv.m_circle(sx, sy, 5.6) | cv.m_capsule(sx - 5, sy, sx - 6.5, sy + 6, 2.0)
                    | cv.m_capsule(sx + 5, sy, sx + 6.5, sy + 6, 2.0), HOOD, outline=INK2)
            cv.part(cv.m_ellipse(sx, sy + 1.0, 3.6, 4.0), sk.BONE)
            for ex in (-1.5, 1.5):
                cv.fill(cv.m_ellipse(sx + ex, sy + 0.5, 1.2, 1.3), INK)
                cv.put(sx + ex, sy + 0.8, sk.GLOW)
            cv.put(sx, sy + 2.6, INK)
            for i in range(3):
                cv.put(sx - 1 + i, sy + 4.0, INK2 if i % 2 else C("bn3"))
        else:
            # the back: the hood whole, the quiver slung between the shoulders
            cv.part(cv.m_capsule(hx + 2.0, hy - 3.0, hx + 4.5, hy - 15.0, 2.4), LEATHER, outline=INK2)
            for d in (-1.2, 0.4, 2.0):
                cv.part(cv.m_capsule(hx + 4.5 + d, hy - 15.0, hx + 4.8 + d * 1.4, hy - 19.0, 0.9), FLETCH)
            cv.part(cv.m_circle(sx, sy, 5.8) | cv.m_poly([(sx - 6, sy), (sx + 6, sy), (sx + 4, sy + 9),
                                                          (sx, sy + 11 + s), (sx - 4, sy + 9)]),
                    HOOD, outline=INK2)
        cv.outline(INK)
        out.append(cv)
    return out


def render_row(row, n):
    if row == 6:
        return front_or_back(n, True)
    if row == 7:
        return front_or_back(n, False)
    return {0: idle, 2: walk, 4: draw_row, 8: hurt, 10: death, 12: loose}[row](n)


def build():
    sheet = build_sheet(CELL, FRAMES, render_row, {1: 0, 3: 2, 5: 4, 9: 8, 11: 10, 13: 12})
    return sheet_image(sheet)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(os.path.join(here, "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "Assets", "Textures", "archer.png")
    img = build()
    save_png(img, out)
    print("wrote", out, img.size)
