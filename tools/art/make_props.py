#!/usr/bin/python3
"""Draws the things that lie on a level's floor, at the game's pixel size:

  Assets/Textures/exit_door.png     the way out: a stone arch in the wall with a stair going down,
                                    two 64x64 frames side by side: shut (an iron-bound door), open
  Assets/Textures/lantern.png       the checkpoint: a lantern on an iron post, two 32x48 frames:
                                    dark, lit (a warm flame and its glow)
  Assets/Textures/health_flask.png  a red flask of health, one 32x32 frame

Palette and shading from pixlib; light from the top-left; a dark outline round each thing.
Deterministic: running it twice writes the same bytes.

Run:  /usr/bin/python3 tools/art/make_props.py
"""

import os

import numpy as np

from pixlib import C, Canvas, R_BROWN, R_GOLD, R_ORANGE, R_RED, R_STONE, save_png

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "Assets", "Textures")


def door_frame(open_):
    cv = Canvas(64, 64)
    # the arch: two stone pillars and a rounded lintel
    arch = cv.m_rect(4, 6, 60, 64) & ~(cv.m_rect(14, 22, 50, 64) | cv.m_circle(32, 24, 18) & (cv.py > 6))
    arch |= cv.m_rect(4, 6, 60, 12) & ~cv.m_circle(32, 24, 18)
    cv.part(cv.m_rect(2, 4, 62, 64) & ~(cv.m_rect(14, 24, 50, 64) | cv.m_circle(32, 24, 18)), R_STONE)
    # block joints on the stones
    for y in (14, 28, 42, 56):
        for x0, x1 in ((3, 13), (51, 61)):
            cv.fill(cv.m_rect(x0, y, x1, y + 1), C("st1"))
    for x, y0, y1 in ((8, 28, 42), (56, 14, 28), (8, 56, 64), (56, 42, 56)):
        cv.fill(cv.m_rect(x, y0, x + 1, y1), C("st1"))
    # keystone in gold, the game's way-out colour
    cv.part(cv.m_rect(28, 2, 36, 10), R_GOLD)
    opening = (cv.m_rect(14, 24, 50, 64) | cv.m_circle(32, 24, 18)) & (cv.py > 6)
    if open_:
        # a stair going down into the dark: steps lighter near the door, darker below
        cv.fill(opening, C("ink"))
        steps = [("st3", 52), ("st2", 44), ("st1", 37), ("st0", 31)]
        for colour, top in steps:
            cv.fill(opening & (cv.py > top) & (cv.py < top + 5), C(colour))
        cv.fill(opening & (cv.py > 57), C("st4"))
    else:
        cv.part(opening, R_BROWN)
        for x in (21, 32, 43):
            cv.fill(opening & cv.m_rect(x, 6, x + 1, 64), C("br0"))
        for y in (30, 48):
            cv.part(opening & cv.m_rect(14, y, 50, y + 4), [C("st1"), C("st2"), C("st3")])
        cv.part(cv.m_circle(44, 41, 2.5), R_GOLD)
    cv.outline(C("ink"))
    return cv


def lantern_frame(lit):
    cv = Canvas(32, 48)
    cv.part(cv.m_rect(15, 20, 18, 46), [C("st0"), C("st1"), C("st2")])
    cv.part(cv.m_rect(10, 44, 23, 48), [C("st0"), C("st1"), C("st2")])
    cv.part(cv.m_rect(9, 6, 24, 9), [C("st0"), C("st1"), C("st2")])
    cv.part(cv.m_rect(11, 18, 22, 21), [C("st0"), C("st1"), C("st2")])
    glass = cv.m_rect(11, 9, 22, 18)
    if lit:
        cv.fill(glass, C("or2"))
        cv.fill(cv.m_ellipse(16.5, 13.5, 2.5, 3.5), C("gd2"))
        cv.fill(cv.m_rect(16, 12, 18, 15), C("wh"))
    else:
        cv.fill(glass, C("st1"))
        cv.fill(cv.m_rect(16, 14, 17, 18), C("bn1"))
    for x in (11, 21):
        cv.fill(cv.m_rect(x, 9, x + 1, 18), C("st0"))
    cv.fill(cv.m_rect(15, 2, 18, 6), C("st1"))
    cv.outline(C("ink"))
    if lit:
        # the glow on the floor round the post, drawn after the outline so it stays soft
        halo = cv.m_ring(16.5, 13.5, 9, 7.5) & (cv.a == 0)
        cv.fill(halo & ((np.indices(cv.a.shape).sum(axis=0) % 2) == 0), C("or1"))
    return cv


def flask():
    cv = Canvas(32, 32)
    body = cv.m_circle(16, 20, 9)
    neck = cv.m_rect(13, 6, 19, 13)
    cv.part(neck, [C("st2"), C("st3"), C("st4")])
    cv.part(body, R_RED)
    cv.fill(cv.m_circle(13, 17, 2), C("rd3"))
    cv.fill(cv.m_rect(14, 16, 15, 17), C("wh"))
    cv.part(cv.m_rect(12, 3, 20, 7), R_BROWN)
    cv.outline(C("ink"))
    return cv


def sheet(frames):
    w = sum(f.w for f in frames)
    out = Canvas(w, frames[0].h)
    x = 0
    for f in frames:
        out.paste(f, x, 0)
        x += f.w
    return out


def main():
    save_png(sheet([door_frame(False), door_frame(True)]), os.path.join(OUT, "exit_door.png"))
    save_png(sheet([lantern_frame(False), lantern_frame(True)]), os.path.join(OUT, "lantern.png"))
    save_png(flask(), os.path.join(OUT, "health_flask.png"))
    print("wrote exit_door.png, lantern.png, health_flask.png")


if __name__ == "__main__":
    main()
