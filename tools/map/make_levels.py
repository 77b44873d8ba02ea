#!/usr/bin/python3
"""Builds the campaign's levels before the boss's hall, each from its ASCII layout below, with the
same tiles, walls and templates as tools/map/make_map.py (which builds the hall, Assets/game.tmj):

  Assets/crypt_door.tmj      1. The Crypt's Door: a short first level that teaches by doing
  Assets/narrow_ways.tmj     2. The Narrow Ways: corridors and doorways, a long road with a lantern
  Assets/ring_of_graves.tmj  3. The Ring of Graves: an open hall ringed by graves

Legend, besides make_map.py's (# . P 1-9):
  E  the exit: the top-left cell of the 2x2 door, set in the wall above it
  c  a checkpoint lantern          h  a flask of health
  A  a skeleton archer's grave (the "Archer" template, tuned by ARCHERS below)
  t u v x y z  words on the floor (WORDS below; "{dash}" and the like become the player's controls)

Each level is won by reaching its exit ("LevelEnd" = "ExitReached"), which opens once
"EnemiesToDefeat" skeletons have fallen. Deterministic: the same files on every run.

Run:  /usr/bin/python3 tools/map/make_levels.py [output folder]   (default: Assets/)
"""

import os
import sys

import make_map as mm

WORD_MARKS = "tuvxyz"

LEVELS = [
    dict(
        file="crypt_door.tmj",
        seed=1101,
        kills=10,
        layout=[
            "##############################################",
            "#..........###################################",
            "#..........###################################",
            "#..P..x....####################..E...#########",
            "#..........####################......#########",
            "#..........###################........########",
            "##.......#####################...z....########",
            "##.......#####################........########",
            "##...y...#####################........########",
            "##.......#####################...1....########",
            "####...........................h......########",
            "####.................u................########",
            "####..................................########",
            "##############################################",
        ],
        words={
            "x": "{move}: walk",
            "y": "{dash}: dash past a blow",
            "u": "{sword}: swing your sword",
            "z": "Skeletons rise from graves. Fell ten, and the door opens",
        },
        tuning={"1": dict(MaxEnemies=1, SpawnTime=5.0, Releases=12)},
    ),
    dict(
        file="narrow_ways.tmj",
        seed=2202,
        kills=58,
        layout=[
            "#############################################################",
            "#.......####################################....E....########",
            "#..P....####################################.........########",
            "#.......####################################.........########",
            "#.......###############.........############....3....########",
            "###...#################.........############.........########",
            "###...#################....2....############.........########",
            "###...#################.........##################...########",
            "###...#################.........##################...########",
            "###...######################...###################...########",
            "###...######################...###################...########",
            "###..........h.......c.........#########.................####",
            "###............................#########....5......h.....####",
            "###...######################...#########.................####",
            "###...######################...#########...#######.......####",
            "###...######################...#########...#######.......####",
            "###...######...h.....#######.........................########",
            "###....1..................................................A.#",
            "###...######.........#######....................#############",
            "############....4....#######....########.....################",
            "#############################################################",
        ],
        words={},
        tuning={k: dict(SpawnTime=5.0, MaxEnemies=1, Health=150, Releases=13) for k in "12345"},
        # one archer at a time at the far end of the long gallery, shooting down its length
        archers=dict(MaxEnemies=1, Releases=2, SpawnTime=4.0),
    ),
    dict(
        file="ring_of_graves.tmj",
        seed=3303,
        kills=74,
        layout=[
            "##################################################",
            "####################.....E....####################",
            "####################..........####################",
            "#######.A...............................A.########",
            "#######....1.........................2....########",
            "#######...................................########",
            "#######...................................########",
            "#######..........##.........##............########",
            "#######...3......##.........##.......4..h.########",
            "#######...................................########",
            "#######.....................h.............########",
            "#######..........##.........##............########",
            "#######..........##.........##............########",
            "#######....5........h................6....########",
            "#######...................................########",
            "#######..............c....................########",
            "#######################.....######################",
            "#######################..P..######################",
            "#######################.....######################",
            "##################################################",
        ],
        words={},
        tuning={k: dict(SpawnTime=6.0, MaxEnemies=1, Health=150, Releases=13) for k in "123456"},
        # two archers in the hall's far corners, either side of the door, over the open floor
        archers=dict(MaxEnemies=1, Releases=2, SpawnTime=6.0),
    ),
]


def find_marks(layout, chars):
    found = []
    for y, row in enumerate(layout):
        for x, ch in enumerate(row):
            if ch in chars:
                found.append((ch, x, y))
    return found


def extra_objects(level):
    layout = mm.LAYOUT
    T = mm.TILE
    rows = []
    archers = 0
    for ch, x, y in find_marks(layout, "EchA" + WORD_MARKS):
        if ch == "A":
            # numbered after the skeletons' graves, so every grave of the map has its own number
            archers += 1
            number = str(len(find_marks(layout, mm.SPAWNER_MARKS)) + archers)
            props = mm.with_values(mm.TEMPLATES["Archer"]["properties"], SpawnerNr=number, **level["archers"])
            rows.append(("Archer", "Archer" + number, x * T, y * T, 48, 48, props))
        elif ch == "E":
            rows.append(("Exit", "Exit", x * T, y * T, 64, 64, mm.TEMPLATES["Exit"]["properties"]))
        elif ch == "c":
            rows.append(("Checkpoint", "Lantern", x * T, y * T, 32, 32, mm.TEMPLATES["Checkpoint"]["properties"]))
        elif ch == "h":
            rows.append(("Health", "Flask", x * T, y * T, 32, 32, mm.TEMPLATES["Health"]["properties"]))
        else:
            props = mm.with_values(mm.TEMPLATES["Words"]["properties"], Text=level["words"][ch])
            rows.append(("Words", "Words", x * T - 16, y * T, 64, 32, props))
    return rows


def build(level):
    mm.LAYOUT = mm.with_margin(level["layout"])
    mm.SEED = level["seed"]
    mm.SPAWNER_TUNING = level["tuning"]
    mm.EXTRA_OBJECTS = lambda marks: extra_objects(level)
    mm.MAP_PROPERTIES = [
        dict(name="EnemiesToDefeat", type="int", value=level["kills"]),
        dict(name="LevelEnd", type="string", value="ExitReached"),
    ]
    tmj = mm.build()
    # nothing lies on the floor under the door, the lanterns and the flasks
    W = tmj["width"]
    deco = tmj["layers"][1]["data"]
    for ch, x, y in find_marks(mm.LAYOUT, "EchA"):
        size = 2 if ch in "EA" else 1
        for dy in range(size):
            for dx in range(size):
                deco[(y + dy) * W + x + dx] = 0
    return tmj


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Assets")
    for level in LEVELS:
        assert all(len(r) == len(level["layout"][0]) for r in level["layout"]), level["file"] + ": ragged layout"
        tmj = build(level)
        path = os.path.join(out, level["file"])
        mm.write(tmj, path)
        print("wrote %s: %dx%d tiles, %d objects" % (path, tmj["width"], tmj["height"],
                                                     len(tmj["layers"][3]["objects"])))


if __name__ == "__main__":
    main()
