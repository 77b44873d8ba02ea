#!/usr/bin/python3
"""Draws Assets/Textures/player.png, the hero's sprite sheet.

48x48 cells, 15 columns x 10 rows (720x480). One row per animation:
  0 IdleRight (15)   1 IdleLeft (15)   2 RunRight (8)    3 RunLeft (8)
  4 AttackRight (11) 5 AttackLeft (11) 6 DeathRight (15) 7 DeathLeft (15)
  8 DashRight (15)   9 DashLeft (15)
Left rows are the right rows mirrored cell by cell; unused cells stay clear.

The hero is a young swordsman: blue tunic, red cape, brown hair, steel sword.
Each frame is a pose of the rig in rig.py produced from the frame index.

Run:  /usr/bin/python3 tools/art/make_player.py [output.png]
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixlib import (Canvas, C, R_BLUE, R_RED, R_SKIN, R_BROWN, R_STONE, R_GOLD,  # noqa: E402
                    build_sheet, sheet_image, save_png, polar, lerp, ease, shift)
import rig  # noqa: E402

CELL = 48
FRAMES = [15, 15, 8, 8, 11, 11, 15, 15, 15, 15]
DIMS = dict(thigh=7.0, shin=7.5, torso=11.0, neck=5.5, upper=5.5, fore=5.5, shoulder_drop=2.0)

INK = C("ink")
INK2 = C("ink2")
HAIR = [C("br0"), C("br1"), C("br2")]
PANTS = [C("st0"), C("st1"), C("st2")]
PANTS_BACK = [C("ink2"), C("st0"), C("st1")]
BOOT = [C("br0"), C("br1"), C("br2")]
BOOT_BACK = [C("ink2"), C("br0"), C("br1")]
TUNIC = [C("bl0"), C("bl1"), C("bl2")]
TUNIC_BACK = [C("ink2"), C("bl0"), C("bl1")]
CAPE = [C("rd0"), C("rd1"), C("rd2")]
SKIN = [C("sk0"), C("sk1"), C("sk2")]
SKIN_BACK = [C("sk0"), C("sk0"), C("sk1")]
BLADE = [C("st2"), C("st3"), C("st4")]
GOLD = [C("gd0"), C("gd1"), C("gd2")]


def perp(ang):
    return ang + 90.0


def draw_sword(cv, hand, ang, length=16.0):
    hx, hy = hand
    # pommel and grip behind the hand
    pm = polar(hx, hy, -3.2, ang)
    cv.part(cv.m_capsule(pm[0], pm[1], hx, hy, 0.9), BOOT)
    cv.part(cv.m_circle(pm[0], pm[1], 1.1), GOLD, hi=False)
    g = polar(hx, hy, 2.0, ang)
    g1 = polar(g[0], g[1], 3.0, perp(ang))
    g2 = polar(g[0], g[1], -3.0, perp(ang))
    tip = polar(hx, hy, length + 2.0, ang)
    cv.part(cv.m_capsule(g[0], g[1], tip[0], tip[1], 1.45, 0.5), BLADE, outline=INK2)
    # a bright edge line along the blade
    e0 = polar(g[0], g[1], 1.0, ang)
    for i in range(int(length)):
        q = polar(e0[0], e0[1], i, ang)
        cv.put(q[0], q[1] - 0.2, C("wh") if i % 5 else C("st4"))
    cv.part(cv.m_capsule(g1[0], g1[1], g2[0], g2[1], 0.9), GOLD, outline=INK2)


def draw_smear(cv, centre, r_in, r_out, a0, a1):
    """Sword trail: a crescent from angle a0 (tail) to a1 (lead), thin and
    dark at the tail, thick and bright at the lead."""
    cx, cy = centre
    ang = cv.m_ring(cx, cy, r_out, 0)
    a = (180.0 / math.pi) * __import__("numpy").arctan2(cv.py - cy, cv.px - cx)
    span = a1 - a0
    t = ((a - a0) % 360.0) / span if span > 0 else 0 * a
    d = __import__("numpy").sqrt((cv.px - cx) ** 2 + (cv.py - cy) ** 2)
    inside = ang & (t >= 0) & (t <= 1.0)
    thick = 1.5 + (r_out - r_in - 1.5) * t ** 1.5
    band = inside & (d >= r_out - thick)
    free = cv.a != INK
    cv.a[band & free & (t < 0.35)] = C("bl2")
    cv.a[band & free & (t >= 0.35) & (t < 0.75)] = C("bl3")
    cv.a[band & free & (t >= 0.75)] = C("wh")
    # bright rim along the outside of the crescent
    rim = inside & (d >= r_out - 1.2) & (t > 0.2)
    cv.a[rim] = C("wh")


def draw_hero(pose, cape=150.0, sword=True, smear=None, ghosts=(), streaks=(),
              sword_free=None, blink=False, sword_len=16.0):
    cv = Canvas(CELL, CELL)
    J = rig.solve(pose, DIMS)
    rot = J["rot"]
    t_ang = J["t_ang"]
    hip, neck = J["hip"], J["neck"]

    # ---- motion streaks and after-images (dash) --------------------------
    for (x0, y0, ln, col) in streaks:
        for i in range(int(ln)):
            cv.put(x0 + i, y0, col)

    # ---- cape, behind everything ------------------------------------------
    ca = cape + rot
    c0 = polar(neck[0], neck[1], 1.2, t_ang + 90 + 180)    # back of the neck
    c1 = polar(neck[0], neck[1], 1.8, t_ang + 90)          # front of the neck
    b0 = polar(c0[0], c0[1], 14.0, ca + 8)
    b1 = polar(c1[0], c1[1], 12.5, ca - 10)
    mid = polar(c0[0], c0[1], 8.0, ca + 14)
    cv.part(cv.m_poly([c1, c0, mid, b0, b1]), CAPE)

    # ---- back limbs ---------------------------------------------------------
    sh = J["shoulder"]
    sh_b = polar(sh[0], sh[1], -1.5, perp(t_ang) + 180)
    eb, hb = J["elbow_b"], J["hand_b"]
    cv.part(cv.m_capsule(sh_b[0], sh_b[1], eb[0], eb[1], 1.6), TUNIC_BACK)
    cv.part(cv.m_capsule(eb[0], eb[1], hb[0], hb[1], 1.4), BOOT_BACK)
    cv.part(cv.m_circle(hb[0], hb[1], 1.5), SKIN_BACK)

    kb, fb = J["knee_b"], J["foot_b"]
    cv.part(cv.m_capsule(hip[0] - 1, hip[1], kb[0], kb[1], 1.9, 1.7), PANTS_BACK)
    mid_b = polar(kb[0], kb[1], 3.0, J["shin_ang_b"])
    cv.part(cv.m_capsule(kb[0], kb[1], mid_b[0], mid_b[1], 1.7), PANTS_BACK)
    cv.part(cv.m_capsule(mid_b[0], mid_b[1], fb[0], fb[1], 1.9), BOOT_BACK)
    toe_b = polar(fb[0], fb[1], 2.6, J["shin_ang_b"] - 90)
    cv.part(cv.m_capsule(fb[0], fb[1], toe_b[0], toe_b[1], 1.3), BOOT_BACK)

    # ---- torso (tunic) ------------------------------------------------------
    pa = perp(t_ang)            # points towards the back? (perpendicular)
    w_sh, w_hip = 4.2, 4.0
    s_f = polar(neck[0], neck[1], w_sh, pa - 180)
    s_b = polar(neck[0], neck[1], w_sh, pa)
    skirt_c = polar(hip[0], hip[1], 4.5, t_ang + 180)
    k_f = polar(skirt_c[0], skirt_c[1], w_hip + 1.2, pa - 180)
    k_b = polar(skirt_c[0], skirt_c[1], w_hip + 1.0, pa)
    w_f = polar(hip[0], hip[1], w_hip - 0.5, pa - 180)
    w_b = polar(hip[0], hip[1], w_hip - 0.5, pa)
    s_f2 = polar(s_f[0], s_f[1], 1.5, t_ang + 180)
    s_b2 = polar(s_b[0], s_b[1], 1.5, t_ang + 180)
    cv.part(cv.m_poly([s_b2, s_b, s_f, s_f2, w_f, k_f, k_b, w_b]), TUNIC)
    # belt with a gold buckle
    bl0 = polar(hip[0], hip[1], w_hip + 0.2, pa)
    bl1 = polar(hip[0], hip[1], w_hip + 0.2, pa - 180)
    bl0 = polar(bl0[0], bl0[1], 1.0, t_ang)
    bl1 = polar(bl1[0], bl1[1], 1.0, t_ang)
    cv.part(cv.m_capsule(bl0[0], bl0[1], bl1[0], bl1[1], 1.0), BOOT, hi=False)
    bk = polar(bl1[0], bl1[1], 1.6, pa)
    cv.put(bk[0], bk[1], C("gd2"))
    # shoulder strap
    st0 = polar(s_b[0], s_b[1], 0.5, pa - 180)
    cv.part(cv.m_capsule(st0[0], st0[1], bl1[0], bl1[1] - 1.0, 0.6), BOOT, hi=False, lo=False)

    # ---- front leg ------------------------------------------------------------
    kf, ff = J["knee_f"], J["foot_f"]
    cv.part(cv.m_capsule(hip[0] + 1, hip[1], kf[0], kf[1], 2.0, 1.8), PANTS, outline=INK2)
    mid_f = polar(kf[0], kf[1], 3.0, J["shin_ang_f"])
    cv.part(cv.m_capsule(kf[0], kf[1], mid_f[0], mid_f[1], 1.8), PANTS)
    cv.part(cv.m_capsule(mid_f[0], mid_f[1], ff[0], ff[1], 2.0), BOOT, outline=INK2)
    toe_f = polar(ff[0], ff[1], 2.8, J["shin_ang_f"] - 90)
    cv.part(cv.m_capsule(ff[0], ff[1], toe_f[0], toe_f[1], 1.4), BOOT)

    # ---- head -------------------------------------------------------------------
    hc = J["head"]
    ha = J["h_ang"] + 90.0           # 0 when upright
    cv.part(cv.m_circle(hc[0], hc[1], 4.6), SKIN, outline=INK2)
    # hair: a cap over the back and top, a fringe in front
    hcx, hcy = rig.rot_pt(hc[0] - 1.0, hc[1] - 1.3, hc[0], hc[1], ha)
    hair = cv.m_circle(hcx, hcy, 4.9)
    fx, fy = rig.rot_pt(hc[0] + 3.5, hc[1] + 1.2, hc[0], hc[1], ha)
    face = cv.m_ellipse(fx, fy, 3.6, 3.6)
    hair &= ~face
    tuft = rig.rot_pt(hc[0] - 5.8, hc[1] + 1.5, hc[0], hc[1], ha)
    hair |= cv.m_capsule(hcx - 2, hcy + 1, tuft[0], tuft[1], 1.4, 0.6)
    cv.part(hair, HAIR)
    # eye, ear, nose
    ex, ey = rig.rot_pt(hc[0] + 2.2, hc[1] + 0.2, hc[0], hc[1], ha)
    if blink:
        cv.put(ex, ey, C("sk0"))
    else:
        cv.put(ex, ey, INK)
        cv.put(ex, ey - 1, C("sk2"))
    ax, ay = rig.rot_pt(hc[0] - 0.6, hc[1] + 0.6, hc[0], hc[1], ha)
    cv.put(ax, ay, C("sk1"))
    nx, ny = rig.rot_pt(hc[0] + 4.6, hc[1] + 1.0, hc[0], hc[1], ha)
    cv.put(nx, ny, C("sk1"))
    # headband
    b0 = rig.rot_pt(hc[0] - 3.5, hc[1] - 2.2, hc[0], hc[1], ha)
    b1 = rig.rot_pt(hc[0] + 3.2, hc[1] - 3.0, hc[0], hc[1], ha)
    cv.part(cv.m_capsule(b0[0], b0[1], b1[0], b1[1], 0.7), CAPE, lo=False)

    # ---- smear (behind the sword, over the body) --------------------------------
    if smear is not None:
        draw_smear(cv, *smear)

    # ---- front arm and sword --------------------------------------------------------
    ef, hf = J["elbow_f"], J["hand_f"]
    sh_f = polar(sh[0], sh[1], 1.0, perp(t_ang) + 180)
    if sword and J["w_ang"] is not None:
        # sword behind the hand when pointing back, in front otherwise
        draw_sword(cv, hf, J["w_ang"], sword_len)
    if sword_free is not None:
        (sx, sy, sa) = sword_free[:3]
        draw_sword(cv, (sx, sy), sa, sword_free[3] if len(sword_free) > 3 else 16.0)
    cv.part(cv.m_capsule(sh_f[0], sh_f[1], ef[0], ef[1], 1.7), TUNIC, outline=INK2)
    cv.part(cv.m_capsule(ef[0], ef[1], hf[0], hf[1], 1.5), BOOT, outline=INK2)
    cv.part(cv.m_circle(hf[0], hf[1], 1.6), SKIN)

    cv.outline(INK)
    return cv


# ---------------------------------------------------------------------------
# Animations (facing right)
# ---------------------------------------------------------------------------

def idle(n):
    out = []
    for f in range(n):
        t = f / n
        s = math.sin(2 * math.pi * t)
        bob = 0.6 * s
        pose = dict(
            hip=(21.5, 30.0),
            lean=2.0 + 1.0 * s,
            head=-2.0,
            lb=(100.0, 96.0), lf=(80.0, 90.0),
            ab=(112.0 + 3 * s, 85.0 + 3 * s),
            af=(70.0 - 2 * s, 20.0 - 3 * s),
            weapon=-40.0 - 3 * s,
        )
        # breathing: the chest rises and falls a pixel, the feet stay planted
        pose["torso"] = DIMS["torso"] + 0.55 + bob
        cv = draw_hero(pose, cape=118 + 6 * math.sin(2 * math.pi * t + 1.0), blink=(f == 9))
        out.append(cv)
    return out


def run(n):
    out = []
    for f in range(n):
        p = 2 * math.pi * f / n
        s, c = math.sin(p), math.cos(p)
        lift = abs(c)
        hip = (21.0, 29.2 - 1.3 * lift)

        def leg(ph):
            sp = math.sin(ph)
            thigh = 90 - 38 * sp
            back_kick = max(0.0, -math.sin(ph + 0.9))
            knee = 12 + 70 * back_kick
            return (thigh, thigh + knee)

        pose = dict(
            hip=hip, lean=12.0, head=-8.0,
            lf=leg(p), lb=leg(p + math.pi),
            ab=(90 + 45 * s, 40 + 40 * s),
            af=(95 - 40 * s, 35 - 30 * s),
            weapon=-30 - 20 * s,
        )
        out.append(draw_hero(pose, cape=165 + 8 * math.sin(2 * p)))
    return out


ATTACK_KEYS = [
    # upper arm, forearm, weapon angle, sword length (foreshortened when raised
    # behind), lean, front thigh, smear (tail angle, lead angle)
    (70, 20, -40, 16, 2, 80, None),
    (-100, -120, -110, 12, -4, 84, None),
    (-125, -140, -135, 10, -7, 84, None),
    (-135, -150, -150, 9, -9, 82, None),
    (-75, -55, -75, 14, 2, 66, (-150, -75)),
    (-20, -5, -10, 16, 10, 56, (-140, -10)),
    (25, 35, 40, 16, 14, 54, (-100, 40)),
    (45, 55, 62, 16, 14, 56, (-20, 62)),
    (52, 62, 70, 16, 12, 60, None),
    (62, 40, 25, 16, 8, 70, None),
    (68, 25, -20, 16, 4, 78, None),
]


def attack(n):
    out = []
    for f in range(n):
        up, fo, wa, ln, lean, th, sm = ATTACK_KEYS[f]
        step = th < 70
        pose = dict(
            hip=(20.0 + (1.5 if step else 0), 30.0 + (1.0 if step else 0)),
            lean=lean, head=-lean * 0.3,
            lb=(108.0, 100.0), lf=(th, 92.0),
            ab=(120.0 - lean, 95.0), af=(up, fo), weapon=wa,
        )
        smear = None
        if sm is not None:
            J = rig.solve(pose, DIMS)
            sx, sy = J["shoulder"]
            r_out = min(21.0, sy - 0.5)
            smear = ((sx, sy), 9.0, r_out, sm[0], sm[1])
        out.append(draw_hero(pose, cape=140 - 2 * lean, smear=smear, sword_len=ln))
    return out


def death(n):
    out = []
    ground = 43.5
    for f in range(n):
        # 0-2 struck: recoil, sword slips away; 3-7 knees buckle;
        # 8-11 topple backwards; 12-14 lying still
        if f <= 2:
            k = f / 2.0
            pose = dict(hip=(20.5 - 1.5 * k, 30.0 + 0.5 * k), lean=-8 - 12 * k, head=-12 - 10 * k,
                        lb=(102, 100), lf=(74 - 4 * k, 86),
                        ab=(150 + 20 * k, 150 + 10 * k), af=(-20 - 40 * k, -10 - 50 * k),
                        weapon=-20 - 50 * k)
            sword = f < 2
            sf = None if sword else (27.0, 22.0, -100.0, 14.0)
            out.append(draw_hero(pose, cape=110 - 10 * k, sword=sword, sword_free=sf))
        elif f <= 7:
            k = ease((f - 2) / 5.0)
            pose = dict(hip=(19.0 - 1.5 * k, 30.5 + 7.0 * k), lean=-20 + 14 * k, head=-22 + 34 * k,
                        lb=(102 - 47 * k, 100 + 60 * k), lf=(70 - 35 * k, 86 + 62 * k),
                        ab=(170 - 80 * k, 160 - 70 * k), af=(-60 + 140 * k, -60 + 140 * k),
                        weapon=0)
            # the dropped sword tumbles down and comes to rest
            sk = min(1.0, (f - 2) / 2.0)
            sf = (lerp(27.0, 31.0, sk), lerp(24.0, ground, sk), lerp(-100.0, -4.0, sk), lerp(14.0, 16.0, sk))
            out.append(draw_hero(pose, cape=110 + 10 * k, sword=False, sword_free=sf))
        else:
            k = ease(min(1.0, (f - 7) / 4.0))
            pose = dict(hip=(17.5 + 7.0 * k, 37.5 + 4.0 * k), rot=-88 * k, lean=-6 + 6 * k,
                        head=12 - 6 * k,
                        lb=(55 + 40 * k, 160 - 70 * k), lf=(35 + 45 * k, 148 - 60 * k),
                        ab=(90 - 10 * k, 100 - 10 * k), af=(80 + 25 * k, 90 + 10 * k),
                        weapon=0)
            out.append(draw_hero(pose, cape=120 + 40 * k, sword=False, sword_free=(31.0, ground, -4.0),
                                 blink=(f >= 11)))
    return out


def dash(n):
    rnd = random.Random(4242)
    out = []
    for f in range(n):
        # 0-2 crouch, 3-10 burst forward, 11-14 brake and settle
        if f <= 2:
            k = f / 2.0
            lean, hip_y, stride = 10 + 10 * k, 30 + 2.0 * k, 0.3 * k
            active = False
        elif f <= 10:
            lean, hip_y, stride = 30, 31.5, 1.0
            active = True
        else:
            k = (f - 10) / 4.0
            lean, hip_y, stride = 30 - 26 * k, 31.5 - 1.5 * k, 1.0 - k
            active = f <= 12
        pose = dict(
            hip=(21.0 + (2 if active else 0), hip_y), lean=lean, head=-lean * 0.6,
            lf=(90 - 55 * stride, 90 - 5 * stride),
            lb=(100 + 35 * stride, 110 + 50 * stride),
            ab=(120 + 40 * stride, 130 + 30 * stride),
            af=(120 + 30 * stride, 150 + 20 * stride),
            weapon=170 + 5 * stride,
        )
        streaks = []
        if active or f in (11, 12):
            cnt = 7 if active else 3
            for i in range(cnt):
                y = rnd.randint(12, 44)
                x = rnd.randint(0, 10)
                ln = rnd.randint(5, 12)
                col = [C("bl2"), C("bl3"), C("wh")][rnd.randint(0, 2)]
                streaks.append((x, y, ln, col))
        cv = draw_hero(pose, cape=175 - 10 * (1 - stride), streaks=streaks)
        if active:
            # two solid after-images of the silhouette trail behind
            body = cv.a != 0
            for off, col in ((12, C("bl0")), (6, C("bl1"))):
                g = shift(body, off, 0) & (cv.a == 0)
                cv.a[g] = col
            for (x0, y0, ln, col) in streaks:
                for i in range(int(ln)):
                    if cv.a[int(y0), min(47, int(x0 + i))] in (0, C("bl0"), C("bl1")):
                        cv.put(x0 + i, y0, col)
        out.append(cv)
    return out


def render_row(row, n):
    return {0: idle, 2: run, 4: attack, 6: death, 8: dash}[row](n)


def build():
    sheet = build_sheet(CELL, FRAMES, render_row, {1: 0, 3: 2, 5: 4, 7: 6, 9: 8})
    return sheet_image(sheet)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(os.path.join(here, "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "Assets", "Textures", "player.png")
    img = build()
    save_png(img, out)
    print("wrote", out, img.size)
