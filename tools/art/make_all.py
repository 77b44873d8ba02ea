#!/usr/bin/python3
"""Rebuilds every picture, the font and the level map of QUILLMERE, then runs
the asset contract check.

  Assets/Fonts/Perfect.ttf                    make_font.py
  Assets/Textures/player.png                  make_player.py
  Assets/Textures/skeleton.png                make_skeleton.py
  Assets/Textures/archer.png                  make_archer.py (uses make_skeleton.py's bones)
  Assets/Textures/boss.png                    make_boss.py
  Assets/Textures/tiles.png                   make_tiles.py
  Assets/Textures/{start,exit,restart}.png,
    GamePad.png, noGamePad.png, health_bar.png,
    heartSpriteSheet*.png, meeleeIndicator.png,
  Assets/UI/{Keyboard,Gamepad,stun}.png       make_ui.py
  Assets/UI/PadGlyphs.png                     make_pad_glyphs.py
  Assets/Textures/{TitleScreenBackgroundTitle,
    winScreen,overScreen}.png                 make_screens.py (uses the sheets above)
  Assets/Textures/{exit_door,lantern,
    health_flask}.png                         make_props.py
  Assets/game.tmj                             tools/map/make_map.py
  Assets/{crypt_door,narrow_ways,
    ring_of_graves}.tmj                       tools/map/make_levels.py
  check                                       tools/map/check_assets.py

Everything is drawn by code with fixed seeds: running this twice gives
byte-identical files. Needs Debian's python3 with python3-pil, python3-numpy
and fonttools.

Run:  /usr/bin/python3 tools/art/make_all.py        (or tools/make_art.sh)
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MAP = os.path.join(HERE, "..", "map")

STEPS = [
    os.path.join(HERE, "make_font.py"),
    os.path.join(HERE, "make_player.py"),
    os.path.join(HERE, "make_skeleton.py"),
    os.path.join(HERE, "make_archer.py"),
    os.path.join(HERE, "make_boss.py"),
    os.path.join(HERE, "make_tiles.py"),
    os.path.join(HERE, "make_ui.py"),
    os.path.join(HERE, "make_pad_glyphs.py"),
    os.path.join(HERE, "make_screens.py"),
    os.path.join(HERE, "make_props.py"),
    os.path.join(MAP, "make_map.py"),
    os.path.join(MAP, "make_levels.py"),
    os.path.join(MAP, "check_assets.py"),
]


def main():
    env = dict(os.environ)
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    for step in STEPS:
        print("==>", os.path.relpath(step, os.path.join(HERE, "..", "..")), flush=True)
        r = subprocess.run([sys.executable, step], env=env)
        if r.returncode != 0:
            print("failed:", step, file=sys.stderr)
            return r.returncode
    return 0


if __name__ == "__main__":
    sys.exit(main())
