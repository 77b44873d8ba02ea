#!/usr/bin/python3
"""Draws the gamepad button pictures the game shows in its prompts:

  Assets/UI/PadGlyphs.png   a 15 x 4 atlas of 24x24 pictures, each drawn at 2x (48x48 px)

Columns follow the game's button roles (src/core/PadLayout.hpp): south, east, west, north,
back, guide, start, left stick, right stick, left shoulder, right shoulder, d-pad up, down,
left, right. Rows are the pad styles: 0 Xbox-like (coloured A B X Y), 1 PlayStation-like
(the four shapes), 2 Nintendo-like (B A Y X by position), 3 a plain joystick (numbers).
Every picture is original, drawn here from circles, pills and the game's own pixel letters.

Run:  /usr/bin/python3 tools/art/make_pad_glyphs.py [output-root]   (default: the repository's Assets/)
"""

import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixlib import Canvas, C, RGBA, save_png, dilate  # noqa: E402
from textart import put_text, text_size  # noqa: E402

CELL = 24
SCALE = 2
ROLES = ["south", "east", "west", "north", "back", "guide", "start", "left_stick", "right_stick",
         "left_shoulder", "right_shoulder", "dpad_up", "dpad_down", "dpad_left", "dpad_right"]
INK = C("ink")

# The face buttons' words and colours per style; shapes stand in for words on the second style.
FACE = {
    "xbox": {"south": ("A", "gr2"), "east": ("B", "rd2"), "west": ("X", "bl2"), "north": ("Y", "gd1")},
    "nintendo": {"south": ("B", "st2"), "east": ("A", "st2"), "west": ("Y", "st2"), "north": ("X", "st2")},
    "plain": {"south": ("1", "st2"), "east": ("2", "st2"), "west": ("3", "st2"), "north": ("4", "st2")},
}
SMALL = {
    "xbox": {"back": "VW", "guide": "G", "start": "MN", "left_stick": "LS", "right_stick": "RS",
             "left_shoulder": "LB", "right_shoulder": "RB"},
    "playstation": {"back": "SH", "guide": "PS", "start": "OP", "left_stick": "L3", "right_stick": "R3",
                    "left_shoulder": "L1", "right_shoulder": "R1"},
    "nintendo": {"back": "-", "guide": "H", "start": "+", "left_stick": "LS", "right_stick": "RS",
                 "left_shoulder": "L", "right_shoulder": "R"},
    "plain": {"back": "7", "guide": "9", "start": "8", "left_stick": "10", "right_stick": "11",
              "left_shoulder": "5", "right_shoulder": "6"},
}


def centred_text(cv, word, cx, cy, col):
    w, h = text_size(word, 1)
    put_text(cv, word, int(cx - w / 2 + 0.5), int(cy - h / 2 + 0.5), 1, col=col)


def round_button(cv, colour):
    """A face button seen from above: an ink rim, the cap, a lighter upper left."""
    m = cv.m_circle(11.5, 11.5, 10)
    cv.a[dilate(m, True) & ~m] = INK
    cv.a[m] = C(colour)
    rim = m & ~cv.m_circle(11, 11, 9)
    cv.a[rim] = INK if colour.startswith("st") else C(colour[:-1] + str(max(0, int(colour[-1]) - 1)))
    cv.a[cv.m_circle(8, 7, 2.2) & m] = C("st4") if colour.startswith("st") else C(colour[:-1] + "3") \
        if colour[:-1] + "3" in ("bl3", "rd3") else C("wh")


def playstation_shape(cv, role):
    round_button(cv, "st1")
    if role == "south":  # a cross
        cv.a[cv.m_capsule(7, 7, 16, 16, 1.1)] = C("bl3")
        cv.a[cv.m_capsule(16, 7, 7, 16, 1.1)] = C("bl3")
    elif role == "east":  # a ring
        cv.a[cv.m_ring(11.5, 11.5, 5.6, 3.6)] = C("rd3")
    elif role == "west":  # a square
        cv.a[cv.m_rect(7, 7, 16, 16) & ~cv.m_rect(9, 9, 14, 14)] = C("mg4")
    else:  # a triangle
        outer = cv.m_poly([(11.5, 5), (18, 17), (5, 17)])
        inner = cv.m_poly([(11.5, 9), (15, 15), (8, 15)])
        cv.a[outer & ~inner] = C("gl0")


def pill(cv, word):
    m = cv.m_capsule(6, 12, 17, 12, 5)
    cv.a[dilate(m, True) & ~m] = INK
    cv.a[m] = C("st1")
    centred_text(cv, word, 12, 12, C("wh"))


def stick(cv, word):
    m = cv.m_circle(11.5, 11.5, 10)
    cv.a[dilate(m, True) & ~m] = INK
    cv.a[m] = C("st0")
    cv.a[cv.m_circle(11.5, 11.5, 7)] = C("st2")
    centred_text(cv, word, 12, 12, C("wh"))


def shoulder(cv, word):
    m = cv.m_poly([(3, 18), (5, 6), (18, 6), (21, 18)])
    cv.a[dilate(m, True) & ~m] = INK
    cv.a[m] = C("st1")
    cv.a[m & cv.m_rect(5, 6, 18, 7)] = C("st3")
    centred_text(cv, word, 12, 13, C("wh"))


def dpad(cv, lit):
    arms = cv.m_rect(8, 2, 15, 21) | cv.m_rect(2, 8, 21, 15)
    cv.a[dilate(arms, True) & ~arms] = INK
    cv.a[arms] = C("st1")
    arm = {"dpad_up": cv.m_rect(8, 2, 15, 8), "dpad_down": cv.m_rect(8, 15, 15, 21),
           "dpad_left": cv.m_rect(2, 8, 8, 15), "dpad_right": cv.m_rect(15, 8, 21, 15)}[lit]
    cv.a[arm] = C("wh")


def glyph(style, role):
    cv = Canvas(CELL, CELL)
    if role.startswith("dpad"):
        dpad(cv, role)
    elif role in ("south", "east", "west", "north"):
        if style == "playstation":
            playstation_shape(cv, role)
        else:
            word, colour = FACE[style][role]
            round_button(cv, colour)
            centred_text(cv, word, 12, 12, C("wh"))
    elif role.endswith("stick"):
        stick(cv, SMALL[style][role])
    elif role.endswith("shoulder"):
        shoulder(cv, SMALL[style][role])
    else:
        pill(cv, SMALL[style][role])
    return cv


def atlas():
    styles = ["xbox", "playstation", "nintendo", "plain"]
    out = np.zeros((CELL * len(styles), CELL * len(ROLES), 4), np.uint8)
    for row, style in enumerate(styles):
        for column, role in enumerate(ROLES):
            out[row * CELL:(row + 1) * CELL, column * CELL:(column + 1) * CELL] = RGBA[glyph(style, role).a]
    big = np.repeat(np.repeat(out, SCALE, axis=0), SCALE, axis=1)
    return Image.fromarray(big, "RGBA")


def build(root):
    ui = os.path.join(root, "UI")
    os.makedirs(ui, exist_ok=True)
    save_png(atlas(), os.path.join(ui, "PadGlyphs.png"))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Assets"))
