#!/usr/bin/python3
"""Developer preview: contact sheets of the character sheets (scaled, with a
checker background and row labels) written to /tmp for a quick look.
Writes nothing into the repository.

Run:  /usr/bin/python3 tools/art/preview.py [Assets/Textures/player.png 48 4 ...]
      (without arguments it previews the three character sheets)
"""

import os
import sys

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glyphs  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def label(draw, x, y, s, k, col):
    bits = glyphs.text_bits(s)
    for yy, xx in zip(*np.nonzero(bits)):
        draw.rectangle([x + xx * k, y + yy * k, x + xx * k + k - 1, y + yy * k + k - 1], fill=col)


def contact(path, cell, k, names, out, bg=((40, 36, 44), (52, 48, 56))):
    im = Image.open(path).convert("RGBA")
    cols, rows = im.width // cell, im.height // cell
    lab = 150
    W = lab + cols * (cell * k + 4)
    H = rows * (cell * k + 4)
    sheet = Image.new("RGBA", (W, H), (20, 18, 24, 255))
    d = ImageDraw.Draw(sheet)
    for r in range(rows):
        label(d, 4, r * (cell * k + 4) + 8, names[r] if r < len(names) else str(r), 2, (230, 220, 200))
        for c in range(cols):
            x0 = lab + c * (cell * k + 4)
            y0 = r * (cell * k + 4)
            tile = Image.new("RGBA", (cell * k, cell * k))
            td = ImageDraw.Draw(tile)
            step = 8 * k
            for yy in range(0, cell * k, step):
                for xx in range(0, cell * k, step):
                    td.rectangle([xx, yy, xx + step - 1, yy + step - 1],
                                 fill=bg[((xx + yy) // step) % 2])
            fr = im.crop((c * cell, r * cell, (c + 1) * cell, (r + 1) * cell)).resize((cell * k, cell * k), Image.NEAREST)
            tile.alpha_composite(fr)
            sheet.paste(tile, (x0, y0))
    sheet.save(out)
    print("wrote", out)


NAMES = {
    "player": ["IdleR", "IdleL", "RunR", "RunL", "AtkR", "AtkL", "DieR", "DieL", "DashR", "DashL"],
    "skeleton": ["IdleR", "IdleL", "RunR", "RunL", "AtkR", "AtkL", "GuardR", "GuardL", "HurtR", "HurtL",
                 "DieR", "DieL", "RiseR", "RiseL"],
    "boss": ["Idle", "Kiss", "Cast", "Melee", "Flare", "Laugh", "Hurt", "Death"],
    "archer": ["IdleR", "IdleL", "WalkR", "WalkL", "DrawR", "DrawL", "WalkDn", "WalkUp", "HurtR", "HurtL",
               "DieR", "DieL", "LooseR", "LooseL"],
}

if __name__ == "__main__":
    if len(sys.argv) > 1:
        contact(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), [], "/tmp/preview.png")
    else:
        for name, cell, k in (("player", 48, 3), ("skeleton", 48, 3), ("boss", 64, 3), ("archer", 48, 3)):
            p = os.path.join(ROOT, "Assets", "Textures", name + ".png")
            if os.path.exists(p):
                contact(p, cell, k, NAMES[name], "/tmp/contact_%s.png" % name)
