#!/usr/bin/python3
"""Draws QUILLMERE's application icon from the hero's own sprite sheet.

  packaging/icons/quillmere_<N>.png   N = 16 24 32 48 64 128 256 512

The 64 x 64 master is pixel art: a night-blue tile with a gold rim and the hero's
first idle frame (Assets/Textures/player.png) standing on a stone step. Larger
sizes are the master scaled by whole factors (crisp pixels); smaller ones are
filtered down from it. The 64 px icon is also the window's icon (built into the
game). Deterministic: same bytes on every run.

Run:  /usr/bin/python3 tools/packaging/make_icons.py
"""

import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SHEET = os.path.join(ROOT, "Assets", "Textures", "player.png")
OUT = os.path.join(ROOT, "packaging", "icons")

MASTER = 64
CELL = 48                      # the player sheet's frame size
CORNER = 10                    # rounding of the tile, master pixels
RIM = (214, 168, 62, 255)      # gold
TOP = (28, 34, 74)             # night blue, top of the tile
BOTTOM = (12, 14, 34)          # and its bottom
STEP = (92, 96, 110, 255)      # the stone the hero stands on
STEP_EDGE = (132, 138, 152, 255)
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def tile():
    """The rounded background with a vertical gradient and the gold rim."""
    gradient = Image.new("RGBA", (MASTER, MASTER))
    for y in range(MASTER):
        t = y / (MASTER - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(TOP, BOTTOM)) + (255,)
        for x in range(MASTER):
            gradient.putpixel((x, y), colour)
    mask = Image.new("L", (MASTER, MASTER), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, MASTER - 1, MASTER - 1), CORNER, fill=255)
    icon = Image.new("RGBA", (MASTER, MASTER), (0, 0, 0, 0))
    icon.paste(gradient, (0, 0), mask)
    ImageDraw.Draw(icon).rounded_rectangle((0, 0, MASTER - 1, MASTER - 1), CORNER, outline=RIM, width=2)
    return icon


def hero():
    frame = Image.open(SHEET).convert("RGBA").crop((0, 0, CELL, CELL))
    return frame.crop(frame.getbbox())


def master():
    icon = tile()
    draw = ImageDraw.Draw(icon)
    figure = hero()
    feet = MASTER - 9
    draw.rectangle((12, feet, MASTER - 13, feet + 3), fill=STEP)
    draw.line((12, feet, MASTER - 13, feet), fill=STEP_EDGE)
    left = (MASTER - figure.width) // 2
    icon.alpha_composite(figure, (left, feet + 1 - figure.height))
    return icon


def main():
    os.makedirs(OUT, exist_ok=True)
    base = master()
    for size in SIZES:
        if size >= MASTER:
            picture = base.resize((size, size), Image.NEAREST)
        else:
            picture = base.resize((size, size), Image.LANCZOS)
        picture.save(os.path.join(OUT, "quillmere_%d.png" % size), optimize=True)
        print("packaging/icons/quillmere_%d.png" % size)


if __name__ == "__main__":
    main()
