#!/usr/bin/python3
"""Draws the small pictures of QUILLMERE's interface and effects:

  Assets/Textures/GamePad.png, noGamePad.png          96x96 gamepad icons
  Assets/Textures/health_bar.png                      48x6 bar (cropped from the right)
  Assets/Textures/heartSpriteSheet.png                4 frames of 16x16: the charm heart
  Assets/Textures/heartSpriteSheetIndicator.png       4 frames of 16x16: charm warning, a small
      heart drawn in the frame's corner so it floats beside the boss
  Assets/Textures/meeleeIndicator.png                 9 frames of 160x160: melee danger ring,
      in step with the boss's melee row (impact on frames 5-7); centred on the boss at scale 2,
      its outer edge is the blow's reach (150 px)
  Assets/UI/Keyboard.png, Assets/UI/Gamepad.png        2400x1200 control sheets (shown at 1/10:
      drawn at 240x120 and enlarged 10x, so every stroke survives the reduction); the keyboard
      sheet leaves its key caps to the game, which prints the keys the player bound on them
  Assets/UI/stun.png                                   24x24 charm icon over the hero's head
  Assets/Textures/grave.png                           4 frames of 32x32: a skeleton's grave,
      resting (0), stirring (1-2) and opening (3) as a skeleton rises (see grave_frames)
  Assets/UI/hud.png                                    256x56 atlas: the hero's and the boss's bars
      (frames and fills) and the marker pointing to the boss's hall (see hud_atlas)

Run:  /usr/bin/python3 tools/art/make_ui.py [output-root]   (default: the repository's Assets/)
"""

import math
import os
import random
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixlib import Canvas, C, RGBA, save_png, dilate, polar, index_scale  # noqa: E402
from textart import put_text, text_size  # noqa: E402

INK = C("ink")
# The melee warning's frame and ring radius, in texels (shown at scale 2).
MELEE_FRAME = 160
MELEE_RING = 75
INK2 = C("ink2")


def img(a):
    return Image.fromarray(RGBA[a], "RGBA")


# ---------------------------------------------------------------------------
def heart_mask(cv, x, y, r):
    return (cv.m_circle(x - r * 0.5, y - r * 0.28, r * 0.6) | cv.m_circle(x + r * 0.5, y - r * 0.28, r * 0.6) |
            cv.m_poly([(x - r * 1.08, y - r * 0.1), (x + r * 1.08, y - r * 0.1), (x, y + r * 1.0)]))


def heart_frames():
    out = np.zeros((16, 64), np.uint8)
    sizes = [5.2, 6.0, 6.8, 6.0]
    for f, r in enumerate(sizes):
        cv = Canvas(16, 16)
        m = heart_mask(cv, 8.0, 8.3, r)
        cv.part(m, [C("mg1"), C("mg3"), C("mg4")])
        # glossy highlight
        cv.put(8 - r * 0.55, 8.3 - r * 0.5, C("wh"))
        cv.put(8 - r * 0.55 + 1, 8.3 - r * 0.5, C("mg4"))
        cv.outline(C("mg0"))
        if f == 2:
            for (x, y) in ((1, 2), (14, 3)):
                cv.put(x, y, C("wh"))
        out[:, f * 16:(f + 1) * 16] = cv.a
    return out


def heart_indicator_frames():
    """A small pulsing heart with a turning sparkle, floating over the boss's head.

    The game centres each frame on (boss x + 10, boss y + 10) at scale 6, and the warning stays up
    until the boss's next decision, so the heart sits in the frame's top-left corner: beside her
    wing instead of over her face.
    """
    out = np.zeros((16, 64), np.uint8)
    hx, hy = 3.6, 3.4
    for f in range(4):
        cv = Canvas(16, 16)
        r = [1.8, 2.2, 2.6, 2.2][f]
        m = heart_mask(cv, hx, hy, r)
        cv.part(m, [C("mg1"), C("mg3"), C("mg4")])
        cv.put(hx - r * 0.55, hy - r * 0.5, C("wh"))
        cv.outline(C("mg0"))
        # one sparkle walking round the heart
        q = polar(hx, hy + 0.5, 4.6, f * 90 + 45)
        x, y = int(round(q[0])), int(round(q[1]))
        if 0 <= x < 16 and 0 <= y < 16:
            cv.put(x, y, C("wh"))
        out[:, f * 16:(f + 1) * 16] = cv.a
    return out


def melee_frames():
    """Red danger zone: grows (0-4), flashes at the impact (5-7), fades (8).

    The ring is the blow's reach: the game centres each 160 px frame on the boss's middle at
    scale 2, and the blow hits a hero whose middle is within 150 px of it, the ring's outer edge
    (75 px in the frame). The zone is drawn sparse, so the boss and the hero stay visible in it.
    """
    size = MELEE_FRAME
    out = np.zeros((size, size * 9), np.uint8)
    cx = cy = size / 2.0
    R = MELEE_RING
    for f in range(9):
        cv = Canvas(size, size)
        ys, xs = np.mgrid[0:size, 0:size]
        if f <= 4:
            k = (f + 1) / 5.0
            rr = R * (0.35 + 0.6 * k)
            # the boundary of the zone: a solid dark-red rim with a lit inner edge
            cv.a[cv.m_ring(cx, cy, R, R - 2.5)] = C("rd1")
            cv.a[cv.m_ring(cx, cy, R - 2.5, R - 3.5)] = C("rd2")
            # the zone fills up from the middle, dithered
            fill = cv.m_circle(cx, cy, rr)
            cv.a[fill & ((xs + ys) % 4 == 0) & (ys % 2 == 0)] = C("rd1")
            cv.a[cv.m_ring(cx, cy, rr, rr - 1.6)] = C("rd2")
            # warning ticks round the rim, more of them lit as the blow nears
            for i in range(24):
                a = i * 15
                p0 = polar(cx, cy, R - 9, a)
                p1 = polar(cx, cy, R - 4, a)
                lit = i < int(24 * k + 0.5)
                cv.a[cv.m_capsule(p0[0], p0[1], p1[0], p1[1], 1.0)] = C("rd3") if lit else C("rd1")
        elif f <= 7:
            # impact: the whole zone flashes, white-hot at the first frame,
            # and a shock ring runs out from the centre to the rim
            zone = cv.m_circle(cx, cy, R)
            base = [C("rd3"), C("rd2"), C("rd1")][f - 5]
            hot = [C("wh"), C("rd3"), C("rd2")][f - 5]
            cv.a[zone & ((xs + ys) % 4 == 0)] = base
            cv.a[zone & ((xs + ys) % 4 == 0) & (ys % 2 == 0)] = hot
            wave = R * [0.33, 0.62, 0.88][f - 5]
            cv.a[cv.m_ring(cx, cy, wave + 3, wave - 1)] = C("wh") if f < 7 else C("rd3")
            cv.a[cv.m_ring(cx, cy, wave - 1, wave - 4)] = C("rd3") if f < 7 else C("rd2")
            cv.a[cv.m_ring(cx, cy, R, R - 3)] = [C("wh"), C("rd3"), C("rd3")][f - 5]
        else:
            cv.a[cv.m_ring(cx, cy, R, R - 2)] = C("rd1")
            cv.a[cv.m_ring(cx, cy, R * 0.6, R * 0.6 - 1) & ((xs + ys) % 2 == 0)] = C("rd0")
        out[:, f * size:(f + 1) * size] = cv.a
    return out


# ---------------------------------------------------------------------------
def health_bar():
    a = np.zeros((6, 48), np.uint8)
    a[:, :] = INK
    a[1:5, 1:47] = C("rd2")
    a[1, 1:47] = C("rd3")
    a[4, 1:47] = C("rd1")
    return a


def stun_icon():
    """Three small hearts circling in a halo, with two twinkles."""
    cv = Canvas(24, 24)
    ring = cv.m_ellipse(12, 13, 10.5, 4.5) & ~cv.m_ellipse(12, 13, 9.5, 3.5)
    cv.a[ring & ((cv.px.astype(int) % 2) == 0)] = C("mg2")
    for a in (200, 320, 80):
        q = (12 + 9.0 * math.cos(math.radians(a)), 13 + 4.0 * math.sin(math.radians(a)))
        small = Canvas(24, 24)
        m = heart_mask(small, q[0], q[1] - 1, 3.2 if a != 80 else 3.8)
        cv.a[dilate(m, True) & ~m] = C("mg0")
        cv.a[m] = C("mg3")
        cv.put(q[0] - 1.5, q[1] - 2.5, C("wh"))
    for (x, y) in ((4, 4), (19, 3)):
        cv.put(x, y, C("wh"))
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            cv.put(x + dx, y + dy, C("gd2"))
    return cv.a


# ---------------------------------------------------------------------------
def gamepad_icon(crossed=False):
    cv = Canvas(48, 48)
    body = (cv.m_ellipse(11, 26, 10, 13, 0.25) | cv.m_ellipse(37, 26, 10, 13, -0.25) | cv.m_rect(11, 14, 38, 32))
    body &= ~cv.m_ellipse(24, 41, 9, 7)
    cv.part(body, [C("st1"), C("st2"), C("st3")])
    # d-pad
    cv.a[cv.m_rect(6, 20, 17, 25)] = INK
    cv.a[cv.m_rect(9, 17, 14, 28)] = INK
    cv.a[cv.m_rect(7, 21, 16, 24)] = C("st0")
    cv.a[cv.m_rect(10, 18, 13, 27)] = C("st0")
    # face buttons: green A (bottom), red B (right), blue X (left), gold Y (top)
    for (x, y, col) in ((37, 27, "gr2"), (42, 22, "rd2"), (32, 22, "bl2"), (37, 17, "gd2")):
        m = cv.m_circle(x, y, 2.7)
        cv.a[dilate(m) & ~m & body] = INK
        cv.a[m] = C(col)
        cv.put(x - 1, y - 1, C("wh"))
    # sticks
    for (x, y) in ((18, 31), (30, 31)):
        m = cv.m_circle(x, y, 3.8)
        cv.a[dilate(m) & ~m] = INK
        cv.a[m] = C("st0")
        cv.a[cv.m_circle(x - 0.6, y - 0.6, 2.0)] = C("st1")
    # shoulder buttons
    cv.a[cv.m_rect(8, 11, 17, 14)] = C("st2")
    cv.a[cv.m_rect(31, 11, 40, 14)] = C("st2")
    # centre light
    cv.put(24, 19, C("gl1"))
    cv.outline(INK)
    if crossed:
        grey = {C("gr2"): C("st2"), C("rd2"): C("st2"), C("bl2"): C("st2"), C("gd2"): C("st3"),
                C("gl1"): C("st1"), C("st3"): C("st2"), C("st2"): C("st1"), C("st1"): C("st0"), C("wh"): C("st3")}
        a = cv.a.copy()
        for s, d in grey.items():
            a[cv.a == s] = d
        cv.a = a
        line = cv.m_capsule(6, 6, 42, 42, 2.6)
        cv.a[dilate(line) & ~line] = INK
        cv.a[line] = C("rd2")
        cv.a[cv.m_capsule(6, 6, 42, 42, 1.0)] = C("rd3")
    return index_scale(cv.a, 2)


# ---------------------------------------------------------------------------
PANEL = (0x14, 0x0c, 0x1c, 200)


def round_button(cv, x, y, r, text, col):
    m = cv.m_circle(x, y, r)
    cv.a[dilate(m, True) & ~m] = INK
    cv.a[m] = C(col)
    cv.a[m & ~cv.m_circle(x - 0.8, y - 0.8, r - 1)] = C(col[:-1] + str(int(col[-1]) - 1))
    tw, th = text_size(text, 1)
    put_text(cv, text, int(x - tw / 2 + 0.5), int(y - th / 2 + 0.5), 1, col=C("wh"), outline=None)


def panel(w, h):
    cv = Canvas(w, h)
    cv.a[:, :] = 0
    border = np.zeros((h, w), bool)
    border[0, :] = border[-1, :] = True
    border[:, 0] = border[:, -1] = True
    cv.a[border] = C("gd1")
    cv.a[1, 1:-1] = C("gd2")
    # corner studs
    for (x, y) in ((2, 2), (w - 3, 2), (2, h - 3), (w - 3, h - 3)):
        cv.put(x, y, C("gd1"))
    return cv


def to_rgba_with_panel(cv):
    rgba = RGBA[cv.a].copy()
    inside = np.zeros(cv.a.shape, bool)
    inside[1:-1, 1:-1] = True
    clear = (cv.a == 0) & inside
    rgba[clear] = PANEL
    return rgba


def keyboard_sheet():
    """The action words on the left; the right half stays empty for the key caps, which the game
    draws itself (src/player/ControlsUI.cpp) so that they show the keys the player bound."""
    cv = panel(240, 120)
    cream = C("bn3")
    put_text(cv, "move", 9, 9, 2, col=cream, shadow=(1, 1, INK))
    put_text(cv, "dash", 9, 39, 2, col=cream, shadow=(1, 1, INK))
    put_text(cv, "sword", 9, 69, 2, col=cream, shadow=(1, 1, INK))
    # as large as the action words: every word on the sheet must read on a small screen
    put_text(cv, "ESC quit", 9, 99, 2, col=cream, shadow=(1, 1, INK))
    return cv


def gamepad_sheet():
    """The stick and the action words; the two button places stay empty for the buttons, which
    the game draws itself (src/player/ControlsUI.cpp) from Assets/UI/PadGlyphs.png, so that they
    show the buttons the player bound as the pad in hand prints them."""
    cv = panel(240, 120)
    cream = C("bn3")
    # left stick
    m = cv.m_circle(22, 20, 11)
    cv.a[dilate(m, True) & ~m] = INK
    cv.a[m] = C("st1")
    cv.a[cv.m_circle(21, 19, 7)] = C("st0")
    cv.a[cv.m_circle(20, 18, 5)] = C("st2")
    cv.a[cv.m_circle(19, 17, 2)] = C("st3")
    for (x0, y0, x1, y1) in ((22, 5, 22, 7), (22, 33, 22, 35), (7, 20, 9, 20), (35, 20, 37, 20)):
        cv.a[cv.m_capsule(x0, y0, x1, y1, 0.6)] = C("gd2")
    put_text(cv, "stick", 44, 8, 1, col=C("st3"))
    put_text(cv, "move", 44, 18, 2, col=cream, shadow=(1, 1, INK))
    put_text(cv, "button", 44, 44, 1, col=C("st3"))
    put_text(cv, "dash", 44, 54, 2, col=cream, shadow=(1, 1, INK))
    put_text(cv, "button", 44, 80, 1, col=C("st3"))
    put_text(cv, "sword", 44, 90, 2, col=cream, shadow=(1, 1, INK))
    return cv


def big(cv, k=10):
    rgba = to_rgba_with_panel(cv)
    rgba = np.repeat(np.repeat(rgba, k, axis=0), k, axis=1)
    return Image.fromarray(rgba, "RGBA")


# ---------------------------------------------------------------------------
def grave_frames():
    """A skeleton's grave: a worn headstone over a mound of broken earth, 32x32 a frame.

    Frame 0 rests; frames 1-2 stir (the mound cracks open, a ghost-light glows in the cracks, the
    stone rocks, pebbles jump); frame 3 is the moment of release, the cracks blazing. The game
    shows it at scale 2 centred on the spawner, resting until a moment before a skeleton rises.
    """
    out = np.zeros((32, 128), np.uint8)
    for f in range(4):
        cv = Canvas(32, 32)
        lean = [0.0, -1.0, 1.0, 0.0][f]
        # the mound
        mound = cv.m_ellipse(16, 24, 12.5, 5.5)
        cv.part(mound, [C("br0"), C("br1"), C("br2")])
        # the headstone, rocking as the grave stirs
        top = 6 + (1 if f == 3 else 0)
        stone = cv.m_poly([(10 + lean, top + 3), (12 + lean, top), (20 + lean, top), (22 + lean, top + 3),
                           (21, 22), (11, 22)])
        cv.part(stone, [C("st1"), C("st2"), C("st3")])
        # a cross cut into the stone
        cx = 16 + lean * 0.5
        cv.a[int(top + 4):int(top + 11), int(cx)] = C("st0")
        cv.a[int(top + 6), int(cx) - 2:int(cx) + 3] = C("st0")
        # cracks in the earth, glowing while the grave stirs
        glow = [None, C("gl0"), C("gl1"), C("wh")][f]
        crack = C("ink2") if glow is None else glow
        for (x0, y0, x1, y1) in ((7, 24, 12, 26), (12, 26, 15, 25), (19, 25, 24, 27), (24, 27, 26, 24)):
            cv.a[cv.m_capsule(x0, y0, x1, y1, 0.5)] = crack
        if f >= 1:
            for (x, y) in [((5, 19), (26, 18)), ((7, 17), (25, 20)), ((4, 15), (28, 16))][f - 1]:
                cv.put(x, y, C("br2"))
        if f == 3:
            for (x, y) in ((9, 21), (23, 22), (16, 27)):
                cv.put(x, y, C("gl1"))
        cv.outline(INK)
        out[:, f * 32:(f + 1) * 32] = cv.a
    return out


# ---------------------------------------------------------------------------
# The HUD atlas. Every piece sits at a fixed place the game names (level/HudOverlay.cpp):
#   hero panel   (0, 0)   124x16: heart, frame and the empty slot of the hero's bar
#   hero fill    (0, 16)  104x8:  the hero's health, green (no enemy bar is green)
#   boss panel   (0, 24)  212x10: frame with horns and the empty slot of the boss's bar
#   boss fill    (0, 34)  200x6:  the boss's health, in her magenta
#   marker       (0, 40)  16x16:  an arrow pointing right, to the boss's hall
HUD_SIZE = (256, 56)


def hud_atlas():
    a = np.zeros((HUD_SIZE[1], HUD_SIZE[0]), np.uint8)
    # hero panel
    cv = Canvas(124, 16)
    cv.a[1:15, 1:123] = C("st0")
    cv.a[1, 1:123] = C("st1")
    cv.a[4:12, 18:122] = INK2
    hm = heart_mask(cv, 8.5, 7.6, 5.2)
    cv.part(hm, [C("rd1"), C("rd2"), C("rd3")])
    cv.put(6, 5, C("wh"))
    cv.outline(INK)
    a[0:16, 0:124] = cv.a
    # hero fill
    fill = np.zeros((8, 104), np.uint8)
    fill[0, :] = C("gl1")
    fill[1:3, :] = C("gl0")
    fill[3:6, :] = C("gr2")
    fill[6:8, :] = C("gr1")
    a[16:24, 0:104] = fill
    # boss panel
    cv = Canvas(212, 10)
    cv.a[1:9, 3:209] = C("mg0")
    cv.a[1, 3:209] = C("mg1")
    cv.a[2:8, 6:206] = INK2
    for x0, d in ((3, -1), (208, 1)):
        # small horns at both ends, her signature shape
        cv.a[0:3, x0 - 1:x0 + 1] = C("mg2")
        cv.put(x0 + d, 0, C("mg3"))
    cv.outline(INK)
    a[24:34, 0:212] = cv.a
    # boss fill
    fill = np.zeros((6, 200), np.uint8)
    fill[0, :] = C("mg4")
    fill[1:3, :] = C("mg3")
    fill[3:5, :] = C("mg2")
    fill[5, :] = C("mg1")
    a[34:40, 0:200] = fill
    # marker: an arrow pointing right
    cv = Canvas(16, 16)
    arrow = cv.m_poly([(2, 5), (8, 5), (8, 1.5), (14.5, 8), (8, 14.5), (8, 11), (2, 11)])
    cv.part(arrow, [C("mg1"), C("mg3"), C("mg4")])
    cv.outline(INK)
    a[40:56, 0:16] = cv.a
    return a


# ---------------------------------------------------------------------------
def build(root):
    tex = os.path.join(root, "Textures")
    ui = os.path.join(root, "UI")
    save_png(img(gamepad_icon(False)), os.path.join(tex, "GamePad.png"))
    save_png(img(gamepad_icon(True)), os.path.join(tex, "noGamePad.png"))
    save_png(img(health_bar()), os.path.join(tex, "health_bar.png"))
    save_png(img(heart_frames()), os.path.join(tex, "heartSpriteSheet.png"))
    save_png(img(heart_indicator_frames()), os.path.join(tex, "heartSpriteSheetIndicator.png"))
    save_png(img(melee_frames()), os.path.join(tex, "meeleeIndicator.png"))
    save_png(big(keyboard_sheet()), os.path.join(ui, "Keyboard.png"))
    save_png(big(gamepad_sheet()), os.path.join(ui, "Gamepad.png"))
    save_png(img(stun_icon()), os.path.join(ui, "stun.png"))
    save_png(img(hud_atlas()), os.path.join(ui, "hud.png"))
    save_png(img(grave_frames()), os.path.join(tex, "grave.png"))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.abspath(os.path.join(here, "..", "..", "Assets"))
    build(root)
    print("wrote interface pictures under", root)
