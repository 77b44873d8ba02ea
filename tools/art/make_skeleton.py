#!/usr/bin/python3
"""Draws Assets/Textures/skeleton.png, the skeleton warrior's sprite sheet.

48x48 cells, 18 columns x 14 rows (864x672). Rows and frame counts:
  0/1 Idle (11)   2/3 Run (13)    4/5 Attack (18)   6/7 Guard (4)
  8/9 Hurt (8)    10/11 Death (15)   12/13 Rise from the ground (15)
Even rows face right, odd rows are their cell-by-cell mirror images.

A hunched undead warrior: yellowed bones, green-glowing eye sockets, a torn
loincloth, a small wooden buckler and a notched, rusty blade. The body is a
set of bone segments posed by the rig; the collapse (death) and the
re-assembly (rise) move every segment between its standing place and its
place in the bone pile, each on its own delay.

Run:  /usr/bin/python3 tools/art/make_skeleton.py [output.png]
"""

import math
import os
import random
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixlib import (Canvas, C, build_sheet, sheet_image, save_png, polar, lerp, ease)  # noqa: E402
import rig  # noqa: E402

CELL = 48
FRAMES = [11, 11, 13, 13, 18, 18, 4, 4, 8, 8, 15, 15, 15, 15]
DIMS = dict(thigh=7.0, shin=7.5, torso=11.5, neck=5.5, upper=6.0, fore=6.0, shoulder_drop=2.0)

INK = C("ink")
INK2 = C("ink2")
BONE = [C("bn1"), C("bn2"), C("bn3")]
BONE_BACK = [C("bn0"), C("bn1"), C("bn2")]
RUST = [C("or0"), C("or1"), C("or2")]
BLADE = [C("bn0"), C("st2"), C("st3")]
WOOD = [C("br0"), C("br1"), C("br2")]
RAG = [C("ink2"), C("br0"), C("br1")]
GLOW = C("gl1")
GLOW_D = C("gl0")
GROUND = 45.0


# ---------------------------------------------------------------------------
# Segments: every part is (cx, cy, ang, length) so it can be moved as a whole
# ---------------------------------------------------------------------------
def seg(p0, p1):
    cx, cy = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
    ang = math.degrees(math.atan2(p1[1] - p0[1], p1[0] - p0[0]))
    ln = math.hypot(p1[0] - p0[0], p1[1] - p0[1])
    return [cx, cy, ang, ln]


def ends(s):
    cx, cy, ang, ln = s
    a = polar(cx, cy, -ln / 2, ang)
    b = polar(cx, cy, ln / 2, ang)
    return a, b


def pose_segments(pose, sword_ang=None):
    J = rig.solve(pose, DIMS)
    t_ang = J["t_ang"]
    S = {}
    sh = J["shoulder"]
    S["upper_b"] = seg(polar(sh[0], sh[1], 1.2, t_ang - 90), J["elbow_b"])
    S["fore_b"] = seg(J["elbow_b"], J["hand_b"])
    S["thigh_b"] = seg(J["hip"], J["knee_b"])
    S["shin_b"] = seg(J["knee_b"], J["foot_b"])
    S["foot_b"] = seg(J["foot_b"], polar(J["foot_b"][0], J["foot_b"][1], 3.2, J["shin_ang_b"] - 90))
    S["spine"] = seg(J["hip"], J["neck"])
    S["ribs"] = seg(polar(J["hip"][0], J["hip"][1], 4.0, t_ang), polar(J["neck"][0], J["neck"][1], 0.5, t_ang))
    S["pelvis"] = seg(polar(J["hip"][0], J["hip"][1], 2.5, t_ang - 90), polar(J["hip"][0], J["hip"][1], 2.5, t_ang + 90))
    S["thigh_f"] = seg(J["hip"], J["knee_f"])
    S["shin_f"] = seg(J["knee_f"], J["foot_f"])
    S["foot_f"] = seg(J["foot_f"], polar(J["foot_f"][0], J["foot_f"][1], 3.4, J["shin_ang_f"] - 90))
    S["skull"] = [J["head"][0], J["head"][1], J["h_ang"] + 90, 1.0]
    S["upper_f"] = seg(polar(sh[0], sh[1], 1.0, t_ang + 90), J["elbow_f"])
    S["fore_f"] = seg(J["elbow_f"], J["hand_f"])
    hf = J["hand_f"]
    S["sword"] = [hf[0], hf[1], J["w_ang"], 1.0]
    hb = J["hand_b"]
    S["shield"] = [hb[0] + 0.5, hb[1] - 0.5, pose.get("shield_ang", 0.0), 1.0]
    return S


# where each part ends up in the bone pile
PILE = {
    "sword": [24.0, 45.5, -3.0, 1.0],       # hand position, angle
    "shield": [37.0, 43.0, 80.0, 1.0],
    "shin_b": [14.0, 45.5, 10.0, 7.5],
    "thigh_b": [31.0, 45.0, -160.0, 7.0],
    "foot_b": [9.0, 45.5, 0.0, 3.2],
    "upper_b": [18.0, 44.5, 170.0, 6.0],
    "fore_b": [35.0, 45.5, -5.0, 6.0],
    "pelvis": [28.0, 43.5, 20.0, 5.0],
    "spine": [22.0, 44.5, 180.0, 11.5],
    "ribs": [21.0, 41.5, -100.0, 11.0],
    "thigh_f": [12.0, 44.0, -20.0, 7.0],
    "shin_f": [30.0, 46.0, 175.0, 7.5],
    "foot_f": [40.0, 45.5, 0.0, 3.4],
    "upper_f": [25.0, 45.5, 8.0, 6.0],
    "fore_f": [16.0, 45.5, -170.0, 6.0],
    "skull": [25.0, 38.5, 25.0, 1.0],
}
# order in which parts give way in the collapse (skull last, it tops the pile)
FALL_ORDER = ["sword", "shield", "fore_f", "fore_b", "upper_b", "upper_f", "ribs", "spine",
              "pelvis", "thigh_b", "thigh_f", "shin_b", "shin_f", "foot_b", "foot_f", "skull"]


RISE_ORDER = ["foot_b", "foot_f", "shin_b", "shin_f", "thigh_b", "thigh_f", "pelvis", "spine",
              "ribs", "upper_b", "upper_f", "fore_b", "fore_f", "skull", "shield", "sword"]


def blend_seg(a, b, t, hop=0.0):
    """Move a part from a towards b: centre on a falling path, angle turning."""
    cx = lerp(a[0], b[0], t)
    # fall with gravity: slow start, fast end, plus an optional hop
    ty = t * t
    cy = lerp(a[1], b[1], ty) - hop * math.sin(math.pi * t)
    da = ((b[2] - a[2] + 180) % 360) - 180
    ang = a[2] + da * t
    ln = lerp(a[3], b[3], t)
    return [cx, cy, ang, ln]


# ---------------------------------------------------------------------------
# Drawing
# ---------------------------------------------------------------------------
def draw_bone(cv, s, rmp, r=1.0, knobs=True, outline=None):
    (x0, y0), (x1, y1) = ends(s)
    cv.part(cv.m_capsule(x0, y0, x1, y1, r), rmp, outline=outline)
    if knobs:
        cv.part(cv.m_circle(x1, y1, r + 0.5), rmp, lo=False)


def draw_ribs(cv, s, rmp):
    cx, cy, ang, ln = s
    m = cv.m_ellipse(cx, cy, ln / 2 + 0.3, 4.6, math.radians(ang))
    cv.part(m, rmp)
    # gaps between ribs: stripes across the cage axis
    a = math.radians(ang)
    u = (cv.px - cx) * math.cos(a) + (cv.py - cy) * math.sin(a)
    v = -(cv.px - cx) * math.sin(a) + (cv.py - cy) * math.cos(a)
    gaps = m & (np.mod(np.floor(u + 0.5), 2.6) < 1.0) & (np.abs(v) < 3.4) & (np.abs(v) > 0.9)
    cv.a[gaps] = INK2


def draw_pelvis(cv, s, rmp):
    cx, cy, ang, ln = s
    m = cv.m_ellipse(cx, cy, 3.6, 2.2, math.radians(ang))
    cv.part(m, rmp)
    cv.put(cx, cy, INK2)


def draw_skull(cv, s, eyes=True, jaw=0.0, flash=False):
    cx, cy, ang, _ = s
    rt = lambda x, y: rig.rot_pt(cx + x, cy + y, cx, cy, ang)  # noqa: E731
    bone = [C("bn2"), C("bn3"), C("wh")] if flash else BONE
    # lower jaw hangs under the face and drops open when it chatters
    j0 = rt(-0.5, 2.8 + jaw)
    j1 = rt(3.6, 3.6 + jaw)
    cv.part(cv.m_capsule(j0[0], j0[1], j1[0], j1[1], 1.3), bone, outline=INK2)
    # cranium and face plate
    cranium = cv.m_circle(cx - 0.6, cy - 0.8, 4.7)
    fx, fy = rt(2.2, 1.0)
    face = cv.m_ellipse(fx, fy, 2.8, 2.6, math.radians(ang))
    cv.part(cranium | face, bone, outline=INK2)
    # upper teeth row
    for i in range(4):
        tx, ty = rt(0.6 + 1.0 * i, 2.9)
        cv.put(tx, ty, INK2 if i % 2 else C("bn3") if not flash else C("wh"))
    if jaw > 0.6:
        # open mouth: a dark gap between the rows of teeth
        for i in range(4):
            tx, ty = rt(0.6 + 1.0 * i, 3.9)
            cv.put(tx, ty, INK)
    # big dark eye socket with a glowing ember
    ex, ey = rt(2.2, -0.4)
    sock = cv.m_ellipse(ex, ey, 1.9, 1.7, math.radians(ang))
    cv.a[sock] = INK
    if eyes:
        cv.put(ex + 0.3, ey + 0.2, GLOW)
        cv.put(ex - 0.7, ey + 0.2, GLOW_D)
    # nose hole
    nx, ny = rt(4.4, 1.3)
    cv.put(nx, ny, INK)
    # cheekbone shadow and a crack over the crown
    kx, ky = rt(0.4, 1.6)
    cv.put(kx, ky, C("bn1"))
    for (x, y) in ((-2.5, -4.2), (-2.0, -3.2), (-2.6, -2.3)):
        qx, qy = rt(x, y)
        cv.put(qx, qy, C("bn0"))


def draw_blade(cv, s, length=15.0, flash=False):
    hx, hy, ang, _ = s
    pm = polar(hx, hy, -2.5, ang)
    cv.part(cv.m_capsule(pm[0], pm[1], hx, hy, 0.9), WOOD)
    g = polar(hx, hy, 1.8, ang)
    g1 = polar(g[0], g[1], 2.6, ang + 90)
    g2 = polar(g[0], g[1], -2.6, ang + 90)
    tip = polar(hx, hy, length + 1.8, ang)
    body = cv.m_capsule(g[0], g[1], tip[0], tip[1], 1.8, 0.7)
    steel = [C("st1"), C("st2"), C("st3")]
    cv.part(body, [C("bn2"), C("bn3"), C("wh")] if flash else steel, outline=INK2)
    if not flash:
        # rust blooms along the blade (fixed pattern along its length)
        for d, side, col in ((3.0, 0.6, "or1"), (4.0, -0.4, "or0"), (7.0, 0.3, "or1"),
                             (8.0, 1.0, "or2"), (11.0, -0.6, "or1"), (12.5, 0.4, "or0"),
                             (6.0, -1.0, "or0"), (10.0, 0.0, "or1")):
            if d < length:
                q = polar(g[0], g[1], d, ang)
                q = polar(q[0], q[1], side, ang + 90)
                if cv.a[int(min(47, max(0, q[1]))), int(min(47, max(0, q[0])))] != INK2:
                    cv.put(q[0], q[1], C(col))
    # notches bitten out of the cutting edge
    for d in (5.0, 9.5):
        if d < length:
            q = polar(g[0], g[1], d, ang)
            q = polar(q[0], q[1], 1.6, ang + 90)
            cv.put(q[0], q[1], INK2)
    cv.part(cv.m_capsule(g1[0], g1[1], g2[0], g2[1], 0.9), [C("ink2"), C("or0"), C("or1")])


def draw_shield(cv, s, flash=False):
    cx, cy, ang, _ = s
    # seen edge-on when lying flat (ang ~ 80-90): squash it
    squash = abs(math.cos(math.radians(ang)))
    rx = max(1.6, 4.4 * squash)
    m = cv.m_ellipse(cx, cy, rx, 4.4, math.radians(ang if squash < 0.99 else 0))
    cv.part(m, [C("bn2"), C("bn3"), C("wh")] if flash else WOOD, outline=INK2)
    rim = m & ~cv.m_ellipse(cx, cy, rx - 1.0, 3.4, math.radians(ang if squash < 0.99 else 0))
    cv.a[rim] = C("or0")
    cv.put(cx, cy, C("or2"))
    cv.put(cx - 1, cy - 1, C("or1"))


def draw_rag(cv, hip_seg, t_ang, sway=0.0):
    cx, cy, ang, _ = hip_seg
    top_b = polar(cx, cy, 3.6, ang + 180)
    top_f = polar(cx, cy, 3.6, ang)
    pts = [top_b, top_f]
    down = t_ang + 180
    for i, (dx, dl) in enumerate(((3.4, 6.0), (1.5, 4.0), (-0.5, 7.0), (-2.0, 4.5), (-3.5, 6.5))):
        base = polar(cx, cy, dx, ang)
        pts.append(polar(base[0] + sway * (i % 2), base[1], dl, down))
    pts = [pts[0], pts[1]] + pts[2:]
    cv.part(cv.m_poly(pts), RAG, hi=False)


def draw_skeleton(S, eyes=True, jaw=0.0, flash=False, rag=True, smear=None, t_ang=-90.0,
                  rag_sway=0.0, blade_len=15.0, dust=()):
    cv = Canvas(CELL, CELL)
    B = [C("bn2"), C("bn3"), C("wh")] if flash else BONE
    BB = [C("bn1"), C("bn2"), C("bn3")] if flash else BONE_BACK
    for (x, y, col) in dust:
        cv.put(x, y, col)
    # back arm with the buckler
    draw_bone(cv, S["upper_b"], BB)
    draw_bone(cv, S["fore_b"], BB)
    draw_shield(cv, S["shield"], flash)
    # back leg
    draw_bone(cv, S["thigh_b"], BB, r=1.1)
    draw_bone(cv, S["shin_b"], BB, r=1.0)
    draw_bone(cv, S["foot_b"], BB, r=0.9, knobs=False)
    # trunk
    draw_bone(cv, S["spine"], B, r=0.9, knobs=False)
    draw_ribs(cv, S["ribs"], B)
    draw_pelvis(cv, S["pelvis"], B)
    if rag:
        draw_rag(cv, S["pelvis"], t_ang, rag_sway)
    # front leg
    draw_bone(cv, S["thigh_f"], B, r=1.2, outline=INK2)
    draw_bone(cv, S["shin_f"], B, r=1.05, outline=INK2)
    draw_bone(cv, S["foot_f"], B, r=0.95, knobs=False)
    # skull
    draw_skull(cv, S["skull"], eyes=eyes, jaw=jaw, flash=flash)
    if smear is not None:
        draw_smear(cv, *smear)
    # sword arm
    draw_blade(cv, S["sword"], blade_len, flash)
    draw_bone(cv, S["upper_f"], B, r=1.05, outline=INK2)
    draw_bone(cv, S["fore_f"], B, r=1.0, outline=INK2)
    hx, hy = ends(S["fore_f"])[1]
    cv.part(cv.m_circle(hx, hy, 1.5), B)
    cv.outline(INK)
    return cv


def draw_smear(cv, centre, r_in, r_out, a0, a1):
    cx, cy = centre
    a = np.degrees(np.arctan2(cv.py - cy, cv.px - cx))
    span = a1 - a0
    t = ((a - a0) % 360.0) / span
    d = np.sqrt((cv.px - cx) ** 2 + (cv.py - cy) ** 2)
    inside = (d <= r_out) & (t >= 0) & (t <= 1)
    thick = 1.5 + (r_out - r_in - 1.5) * t ** 1.5
    band = inside & (d >= r_out - thick)
    cv.a[band & (t < 0.4)] = C("gl0")
    cv.a[band & (t >= 0.4) & (t < 0.8)] = C("gl1")
    cv.a[band & (t >= 0.8)] = C("wh")


# ---------------------------------------------------------------------------
# Poses (facing right)
# ---------------------------------------------------------------------------
BASE = dict(hip=(22.0, 30.0), lean=10.0, head=-10.0,
            lb=(100.0, 98.0), lf=(78.0, 92.0),
            ab=(110.0, 60.0), af=(60.0, 10.0), weapon=-20.0, shield_ang=0.0)


def P(**kw):
    p = dict(BASE)
    p.update(kw)
    return p


def idle(n):
    out = []
    for f in range(n):
        t = f / n
        s = math.sin(2 * math.pi * t)
        pose = P(torso=DIMS["torso"] + 1.0 * s, lean=11 + 2 * s, head=-12 + 3 * s,
                 ab=(108 + 4 * s, 62 + 4 * s), af=(62 - 3 * s, 12 - 4 * s), weapon=-22 - 4 * s)
        jaw = 1.0 if f in (3, 4, 8) else 0.0
        out.append(draw_skeleton(pose_segments(pose), jaw=jaw, eyes=(f != 6),
                                 t_ang=-90 + pose["lean"], rag_sway=0.5 * s))
    return out


def run(n):
    out = []
    for f in range(n):
        p = 2 * math.pi * f / n
        s, c = math.sin(p), math.cos(p)

        def leg(ph):
            sp = math.sin(ph)
            thigh = 90 - 34 * sp
            kick = max(0.0, -math.sin(ph + 0.9))
            return (thigh, thigh + 10 + 62 * kick)

        pose = P(hip=(22.0, 29.5 - 1.2 * abs(c)), lean=18.0, head=-14 + 3 * c,
                 lf=leg(p), lb=leg(p + math.pi),
                 ab=(95 + 35 * s, 55 + 30 * s), af=(70 - 30 * s, 10 - 25 * s), weapon=-25 - 20 * s)
        out.append(draw_skeleton(pose_segments(pose), jaw=1.0 if f % 4 == 1 else 0.0,
                                 t_ang=-90 + 18, rag_sway=1.0 * s))
    return out


# attack: slow creaking wind-up, hold, a hard downward slash, long recovery
ATK = [
    # frame: (upper_f, fore_f, weapon, lean, blade_len, smear)
    (60, 10, -20, 10, 15, None),
    (20, -30, -60, 8, 15, None),
    (-20, -60, -90, 5, 14, None),
    (-60, -95, -115, 2, 12, None),
    (-90, -120, -135, 0, 11, None),
    (-105, -135, -150, -2, 10, None),
    (-110, -140, -155, -3, 10, None),
    (-110, -140, -155, -3, 10, None),
    (-108, -138, -152, -2, 10, None),
    (-60, -40, -70, 8, 13, (-150, -70)),
    (-10, 10, 0, 18, 15, (-150, 0)),
    (30, 45, 45, 24, 15, (-100, 45)),
    (50, 65, 70, 26, 15, (-20, 70)),
    (55, 70, 78, 25, 15, None),
    (56, 70, 78, 24, 15, None),
    (58, 50, 40, 20, 15, None),
    (60, 30, 10, 15, 15, None),
    (60, 15, -15, 11, 15, None),
]


def attack(n):
    out = []
    for f in range(n):
        up, fo, wa, lean, bl, sm = ATK[f]
        lunge = lean > 15
        pose = P(hip=(22.0 + (2.0 if lunge else 0.0), 30.0 + (1.0 if lunge else 0.0)), lean=lean,
                 head=-10 - 0.3 * lean,
                 lf=(62.0 if lunge else 78.0, 92.0), lb=(108.0 if lunge else 100.0, 100.0),
                 ab=(130 - lean, 80.0), af=(up, fo), weapon=wa)
        smear = None
        if sm is not None:
            J = rig.solve(pose, DIMS)
            sx, sy = J["shoulder"]
            smear = ((sx, sy), 8.0, min(21.0, sy - 0.5), sm[0], sm[1])
        jaw = 1.5 if 9 <= f <= 12 else 0.0
        out.append(draw_skeleton(pose_segments(pose), jaw=jaw, smear=smear, blade_len=bl,
                                 t_ang=-90 + lean))
    return out


def guard(n):
    out = []
    for f in range(n):
        s = math.sin(2 * math.pi * f / n)
        pose = P(hip=(21.0, 31.0 + 0.5 * s), lean=6.0, head=-6.0,
                 lb=(110.0, 95.0), lf=(70.0, 95.0),
                 ab=(20.0 + 3 * s, -40.0), af=(40.0, -50.0 - 3 * s), weapon=-80.0 - 4 * s,
                 shield_ang=0.0)
        out.append(draw_skeleton(pose_segments(pose), t_ang=-84, jaw=0.6 if f == 2 else 0.0))
    return out


def hurt(n):
    out = []
    # knocked back, rattling, then finding its feet again
    keys = [(-22, 3.0, True), (-26, 3.5, False), (-20, 2.5, False), (-12, 1.5, False),
            (-4, 0.8, False), (2, 0.3, False), (7, 0.0, False), (10, 0.0, False)]
    for f in range(n):
        lean, push, flash = keys[f]
        jit = (1 if f % 2 else -1) * (1.0 if f < 4 else 0.0)
        pose = P(hip=(22.0 - push, 30.5), lean=lean, head=-10 + lean * 0.8 + 6 * jit,
                 lb=(112.0, 100.0), lf=(80.0 - lean * 0.5, 94.0),
                 ab=(150 - lean, 140.0), af=(140 + lean, 120 + lean * 2), weapon=130 + lean * 2)
        S = pose_segments(pose)
        # the skull rattles loose for a moment
        S["skull"][0] += -1.0 * jit
        S["skull"][1] += -1.0 if f in (1, 2) else 0.0
        out.append(draw_skeleton(S, flash=flash, jaw=2.0 if f < 3 else 0.0, eyes=True,
                                 t_ang=-90 + lean))
    return out


def collapse_segments(k_frame, total):
    """Segments of the collapse at frame k_frame (0..total-1)."""
    stand = pose_segments(P(hip=(21.0, 31.0), lean=-14.0, head=-20.0,
                            lb=(108.0, 100.0), lf=(76.0, 94.0),
                            ab=(160.0, 130.0), af=(-30.0, -60.0), weapon=-80.0))
    out = {}
    for i, name in enumerate(FALL_ORDER):
        start = 1.0 + i * 0.45
        dur = 3.5
        if name == "skull":
            start, dur = 3.2, 3.8
        t = max(0.0, min(1.0, (k_frame - start) / dur))
        hop = 1.0 if name in ("ribs", "sword") else 0.0
        out[name] = blend_seg(stand[name], PILE[name], t, hop)
        if name == "skull":
            # it hits the pile, bounces once and rolls a little
            land = start + dur
            b = k_frame - land
            if 0 < b <= 3:
                out[name][1] -= [0.0, 3.0, 2.0, 0.0][int(b)]
                out[name][0] += 1.0 * min(b, 2)
                out[name][2] += 25 * min(b, 2)
            elif b > 3:
                out[name][0] += 2.0
                out[name][2] += 50
    return out


def death(n):
    out = []
    rnd = random.Random(77)
    for f in range(n):
        S = collapse_segments(f, n)
        flash = f == 0
        dust = []
        if 6 <= f <= 11:
            for _ in range(6 - abs(f - 9)):
                dust.append((rnd.randint(6, 42), rnd.randint(39, 46), C("bn0") if rnd.random() < 0.5 else C("fl3")))
        eyes = f < 9
        out.append(draw_skeleton(S, flash=flash, eyes=eyes, rag=(f < 5), jaw=1.5 if f < 4 else 0.5,
                                 t_ang=-104, dust=dust))
    return out


def rise(n):
    """The bone pile rattles, pulls itself together and stands up."""
    out = []
    rnd = random.Random(91)
    stand = pose_segments(P())
    for f in range(n):
        S = {}
        for i, name in enumerate(RISE_ORDER):
            start = 2.0 + i * 0.5
            t = max(0.0, min(1.0, (f - start) / 3.5))
            t = ease(t)
            # rise: parts travel from the pile up to the standing pose
            a, b = PILE[name], stand[name]
            cx = lerp(a[0], b[0], t)
            cy = lerp(a[1], b[1], t) - 2.0 * math.sin(math.pi * t)
            da = ((b[2] - a[2] + 180) % 360) - 180
            S[name] = [cx, cy, a[2] + da * t, lerp(a[3], b[3], t)]
        if f < 2:
            # the pile twitches
            for name in S:
                S[name][1] += -0.8 if (f + len(name)) % 2 else 0.0
        dust = []
        if 2 <= f <= 9:
            for _ in range(4):
                dust.append((rnd.randint(6, 42), rnd.randint(40, 46), C("gl0")))
        eyes = f >= 11 or f in (0, 1)
        out.append(draw_skeleton(S, eyes=eyes, rag=(f >= 11), jaw=1.0 if f in (12, 13) else 0.0,
                                 t_ang=-80, dust=dust))
    return out


def render_row(row, n):
    return {0: idle, 2: run, 4: attack, 6: guard, 8: hurt, 10: death, 12: rise}[row](n)


def build():
    sheet = build_sheet(CELL, FRAMES, render_row, {1: 0, 3: 2, 5: 4, 7: 6, 9: 8, 11: 10, 13: 12})
    return sheet_image(sheet)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(os.path.join(here, "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "Assets", "Textures", "skeleton.png")
    img = build()
    save_png(img, out)
    print("wrote", out, img.size)
