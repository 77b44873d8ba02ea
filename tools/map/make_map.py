#!/usr/bin/python3
"""Builds Assets/game.tmj, the QUILLMERE level, from the ASCII layout below, out of
the object templates Assets/templates/{Player,Spawner,Boss,Boundary}.tj.

The layout is the single source of truth: the wall tile layer, the enemies'
navigation grid (the same wall layer) and the invisible "Boundary" objects are
all derived from the '#' cells, so they always agree. Decorations and tile
variants are picked with a fixed seed, so the file is identical on every run.

Legend:
  #  wall (solid rock; the side facing the room below is drawn as a brick face)
  .  dungeon floor            a  arena floor (dark red stone)
  =  carpet runner (arena)    o  rune circle under the boss (4x4, arena)
  P  player start             1 .. 9  skeleton spawners
  B  boss (top-left tile of the rune circle; the boss stands on its centre)
  c  a checkpoint lantern (the last one before the hall)

Layers written (all with the int property LayerNr):
  Ground (0, every cell set) - Decoration (1) - Walls (2, walls only) -
  Objects (3: player, boundaries, spawners, boss; boundaries come before the
  boss so the boss's charm hearts stop at walls) - Overhead (4, cobwebs/chains).

Objects are instances of the templates, as Tiled saves them: each names its
template and carries its position plus only what differs from the template (its
name, a wall's size (both sides whenever it differs, as Tiled keeps it), a spawner's
number and tuning). The templates are the game's: the game's object schema
(src/level/ObjectSchema.cpp) writes them, with every property the game reads and the
value a new object gets (quillmere-mapcheck --write-templates Assets). This script
reads them and changes only the spawners' tuning below.

Run:  /usr/bin/python3 tools/map/make_map.py [output.tmj]
      (the map names the templates in the "templates" folder beside the output)
"""

import json
import os
import random
import sys

LAYOUT = [
    "############################################################",
    "############################################################",
    "############################################################",
    "####################.................#######################",
    "####################.................#######################",
    "###...........######.................#######################",
    "###...........######....##.....##....#######################",
    "###...........######....##.....##....#######################",
    "###..................................#######################",
    "###..P......................1........#######################",
    "###..................................#######################",
    "###.....................##.....##....#######################",
    "###...........######....##.....##....#######################",
    "###...........######.................##########aaaaaaaaaaa##",
    "###...........######.................##########aaaaaaaaaaa##",
    "####################.................##########aaa4aaaaaaa##",
    "###########################....################aaaaaaaaaaa##",
    "###########################....################aaaaaaaaaaa##",
    "###########################....################aaaaaaaaaaa##",
    "###########################....################aaaaaaaaaaa##",
    "###########################....################aaaaaaaaaaa##",
    "###########################....################aaaaaaaaaaa##",
    "##########...................................c.====Boooaaa##",
    "##########.....................................====ooooaaa##",
    "##########.............................3.......====ooooaaa##",
    "##########...................##................====ooooaaa##",
    "##########...................##............####aaaaaaaaaaa##",
    "##########.......######....................####aaaaaaaaaaa##",
    "##########.......######....................####aaaaaaaaaaa##",
    "##########.................................####aaaaaaaaaaa##",
    "##########..........................##.....####aaaaaaaaaaa##",
    "##########....2..............##.....##.....####aaaaaaaaaaa##",
    "##########...................##.....##.....####aaaaaaaaaaa##",
    "##########..........................##.....####aaa5aaaaaaa##",
    "##########..........................##.....####aaaaaaaaaaa##",
    "##########..........................##.....#################",
    "############################################################",
    "############################################################",
    "############################################################",
    "############################################################",
]

TILE = 32
SEED = 20240611
# Solid rock added round the layout, in cells. The camera follows the player with a 1280 x 720
# px view (40 x 22.5 cells), so it shows up to 20 cells left and right of the player and 12 above
# and below; with this margin the view never reaches past the edge of the map.
MARGIN_X = 20
MARGIN_Y = 12


def with_margin(rows):
    width = len(rows[0]) + 2 * MARGIN_X
    rock = ["#" * width] * MARGIN_Y
    return rock + ["#" * MARGIN_X + row + "#" * MARGIN_X for row in rows] + rock


LAYOUT = with_margin(LAYOUT)
SPAWNER_MARKS = "123456789"

# --- tuning -------------------------------------------------------------------
# Spawners that differ from their template: the arena's keep the fight with the boss busy.
SPAWNER_TUNING = {
    "3": dict(SpawnTime=8.0),
    "4": dict(SpawnTime=30.0, MaxEnemies=1),
    "5": dict(SpawnTime=30.0, MaxEnemies=1),
}

# Objects a level adds besides the player, the walls, the spawners and the boss: a function of the
# layout's marks answering (kind, name, x, y, width, height, properties) rows. The boss hall adds
# its lanterns; tools/map/make_levels.py sets it for its levels.
def lanterns(marks):
    return [("Checkpoint", "Lantern", x * TILE, y * TILE, 32, 32, TEMPLATES["Checkpoint"]["properties"])
            for y, row in enumerate(LAYOUT) for x, ch in enumerate(row) if ch == "c"]


EXTRA_OBJECTS = lanterns
# The map's own properties (how its level ends); the boss hall names none and ends as the game's default.
MAP_PROPERTIES = []

# --- object templates ------------------------------------------------------------


TEMPLATE_FOLDER = "templates"
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Assets")


def read_template(kind):
    with open(os.path.join(ASSETS, TEMPLATE_FOLDER, kind + ".tj"), encoding="utf-8") as f:
        obj = json.load(f)["object"]
    return dict(name=obj["name"], width=obj["width"], height=obj["height"], properties=obj["properties"])


# A kind's template: its object's name, size and properties, as the game's schema wrote it.
TEMPLATES = {name[:-len(".tj")]: read_template(name[:-len(".tj")])
             for name in sorted(os.listdir(os.path.join(ASSETS, TEMPLATE_FOLDER))) if name.endswith(".tj")}


def with_values(props, **values):
    """The properties with some values changed, each keeping its Tiled type."""
    out = []
    for p in props:
        p = dict(p)
        if p["name"] in values:
            v = values[p["name"]]
            p["value"] = float(v) if p["type"] == "float" else v
        out.append(p)
    return out


def spawner_properties(number, tuning):
    return with_values(TEMPLATES["Spawner"]["properties"], SpawnerNr=number, **tuning)


def boundary_properties(name):
    return with_values(TEMPLATES["Boundary"]["properties"], Name=name)





def template_file(kind):
    """The template's path as the map names it: relative to the map's folder."""
    return TEMPLATE_FOLDER + "/" + kind + ".tj"


def by_name(props):
    # Tiled keeps custom properties sorted by name
    return sorted(props, key=lambda p: p["name"])


def instance(kind, full):
    """The map object Tiled saves for `full` made from the kind's template: id, template and
    position, then only the name, size and properties that differ from the template."""
    model = TEMPLATES[kind]
    o = dict(id=full["id"], template=template_file(kind), x=full["x"], y=full["y"])
    if full["name"] != model["name"]:
        o["name"] = full["name"]
    # Tiled keeps an instance's size only as a pair: a width saved without its height (or the
    # other way round) is dropped by Tiled's next save, and the wall shrinks to the template's.
    if (full["width"], full["height"]) != (model["width"], model["height"]):
        o["width"] = full["width"]
        o["height"] = full["height"]
    inherited = {p["name"]: p for p in model["properties"]}
    own = [p for p in full["properties"] if inherited.get(p["name"]) != p]
    if own:
        o["properties"] = by_name(own)
    assert resolved(o) == full, "instance of %s does not give back %s" % (kind, full["name"])
    return o


def resolved(o):
    """A map object with its template applied, as the game reads it."""
    kind = o["template"][len(TEMPLATE_FOLDER) + 1:-len(".tj")]
    model = TEMPLATES[kind]
    full = dict(id=o["id"], name=o.get("name", model["name"]), type="", x=o["x"], y=o["y"],
                width=o.get("width", model["width"]), height=o.get("height", model["height"]), rotation=0,
                visible=True)
    props = {p["name"]: p for p in model["properties"]}
    props.update({p["name"]: p for p in o.get("properties", [])})
    full["properties"] = by_name(props.values())
    return full


# --- tileset (local ids, see tools/art/make_tiles.py) -------------------------
FLOOR_PLAIN = [0, 1, 2, 68, 70]
FLOOR_RARE = [3, 3, 4, 5, 6, 69, 71, 71]
SH_TOP, SH_LEFT, SH_BOTH, SH_CORNER = 8, 9, 10, 11
A_SH_TOP, A_SH_LEFT, A_SH_BOTH, A_SH_CORNER = 12, 13, 14, 15
ARENA_PLAIN = [16, 17, 76]
ARENA_RARE = [18, 18, 77, 78, 78, 19]
CARPET_TOP, CARPET_MID, CARPET_BOT, CARPET_PAT = 20, 21, 22, 23
WALL_TOP0 = 24
FACE_PLAIN, FACE_CRACK, FACE_MOSS, FACE_TORCH, FACE_BANNER, FACE_PINK, FACE_GATE, FACE_NICHE = range(40, 48)
D_BONES, D_SKULL, D_RUBBLE, D_CRACK, D_BLOOD, D_CANDLES, D_PUDDLE, D_BRAZIER = range(48, 56)
D_WEB_NW, D_WEB_NE, D_CHAINS, D_RUNE, D_BONEPILE, D_MOSS, D_SKULLS, D_PETALS = range(56, 64)
CIRCLE0 = 64
DEEP_ROCK, DEEP_STEP = 84, 85


def circle_tile(r, c):
    return CIRCLE0 + r * 8 + c


TILESET = dict(firstgid=1, name="dungeon", image="Textures/tiles.png", imagewidth=256, imageheight=384,
               tilewidth=TILE, tileheight=TILE, tilecount=96, columns=8, margin=0, spacing=0)


def gid(local):
    return 0 if local is None else local + 1


def parse():
    H = len(LAYOUT)
    W = len(LAYOUT[0])
    assert all(len(r) == W for r in LAYOUT), "ragged layout"
    return W, H


def build():
    W, H = parse()
    rnd = random.Random(SEED)
    cell = lambda x, y: LAYOUT[y][x] if 0 <= x < W and 0 <= y < H else "#"  # noqa: E731
    is_wall = lambda x, y: cell(x, y) == "#"  # noqa: E731
    arena_chars = set("a=oB")
    is_arena = lambda x, y: cell(x, y) in arena_chars  # noqa: E731

    marks = {}
    for y in range(H):
        for x in range(W):
            ch = LAYOUT[y][x]
            if ch in "PB" + SPAWNER_MARKS:
                marks[ch] = (x, y)
    for k in "P1":
        assert k in marks, "layout lacks " + k
    spawners = [k for k in SPAWNER_MARKS if k in marks]

    # every floor cell can be walked to from the player's start
    seen = {marks["P"]}
    todo = [marks["P"]]
    while todo:
        x, y = todo.pop()
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if (nx, ny) not in seen and not is_wall(nx, ny):
                seen.add((nx, ny))
                todo.append((nx, ny))
    unreachable = [(x, y) for y in range(H) for x in range(W) if not is_wall(x, y) and (x, y) not in seen]
    assert not unreachable, "cells nobody can walk to: %s" % unreachable[:5]

    # ---- ground ------------------------------------------------------------------
    # a hall without a boss has no rune circle
    bx, by = marks.get("B", (-100, -100))
    ground = [[None] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            ch = cell(x, y)
            arena = is_arena(x, y)
            if ch == "#":
                # under the walls: plain floor of the kind next to it (never seen)
                ground[y][x] = ARENA_PLAIN[0] if any(is_arena(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)) else FLOOR_PLAIN[0]
                continue
            if ch in "oB":
                ground[y][x] = circle_tile(y - by, x - bx)
                continue
            if ch == "=":
                top = cell(x, y - 1) != "="
                bot = cell(x, y + 1) != "="
                ground[y][x] = CARPET_TOP if top else CARPET_BOT if bot else (CARPET_PAT if x % 2 == 0 else CARPET_MID)
                continue
            n, w, nw = is_wall(x, y - 1), is_wall(x - 1, y), is_wall(x - 1, y - 1)
            if n and w:
                t = A_SH_BOTH if arena else SH_BOTH
            elif n:
                t = A_SH_TOP if arena else SH_TOP
            elif w:
                t = A_SH_LEFT if arena else SH_LEFT
            elif nw:
                t = A_SH_CORNER if arena else SH_CORNER
            else:
                if arena:
                    t = rnd.choice(ARENA_RARE) if rnd.random() < 0.12 else rnd.choice(ARENA_PLAIN)
                else:
                    t = rnd.choice(FLOOR_RARE) if rnd.random() < 0.22 else rnd.choice(FLOOR_PLAIN)
            ground[y][x] = t

    # ---- walls: faces where a room lies below, tops elsewhere ---------------------------
    # distance (in cells, diagonals count 1) from every wall cell to the nearest floor
    INF = 99
    dist = [[0 if not is_wall(x, y) else INF for x in range(W)] for y in range(H)]
    changed = True
    while changed:
        changed = False
        for y in range(H):
            for x in range(W):
                if dist[y][x] == 0:
                    continue
                best = min(dist[yy][xx] for yy in range(max(0, y - 1), min(H, y + 2))
                           for xx in range(max(0, x - 1), min(W, x + 2))) + 1
                if best < dist[y][x]:
                    dist[y][x] = best
                    changed = True
    walls = [[None] * W for _ in range(H)]
    for y in range(H):
        run = 0
        for x in range(W):
            if not is_wall(x, y):
                run = 0
                continue
            floor_s = not is_wall(x, y + 1) and y + 1 < H
            if floor_s:
                run += 1
                below_arena = is_arena(x, y + 1)
                if below_arena:
                    t = FACE_PINK if run % 3 == 2 else FACE_TORCH if run % 3 == 0 else FACE_PLAIN
                elif (x, y) == (marks["P"][0] + 3, MARGIN_Y + 4):
                    t = FACE_GATE
                elif run % 5 == 3:
                    t = FACE_TORCH
                else:
                    r = rnd.random()
                    t = (FACE_CRACK if r < 0.15 else FACE_MOSS if r < 0.27 else FACE_NICHE if r < 0.33
                         else FACE_BANNER if r < 0.40 else FACE_PLAIN)
                walls[y][x] = t
            elif dist[y][x] >= 3:
                run = 0
                walls[y][x] = DEEP_ROCK if dist[y][x] >= 4 else DEEP_STEP
            else:
                run = 0
                mask = 0
                if not is_wall(x, y - 1):
                    mask |= 1
                if not is_wall(x + 1, y):
                    mask |= 2
                if not is_wall(x - 1, y):
                    mask |= 8
                walls[y][x] = WALL_TOP0 + mask

    # ---- decorations ------------------------------------------------------------------
    deco = [[None] * W for _ in range(H)]
    keep_clear = set()
    for k in ["P"] + spawners:
        kx, ky = marks[k]
        for dy in range(-1, 3):
            for dx in range(-1, 3):
                keep_clear.add((kx + dx, ky + dy))
    for y in range(H):
        for x in range(W):
            ch = cell(x, y)
            if ch == "#" or ch in "=oB" or (x, y) in keep_clear:
                continue
            if is_arena(x, y):
                if rnd.random() < 0.045:
                    deco[y][x] = rnd.choice([D_PETALS, D_SKULLS, D_BLOOD, D_BONES, D_PETALS])
                continue
            near_wall = is_wall(x, y - 1)
            r = rnd.random()
            if near_wall and r < 0.10:
                deco[y][x] = rnd.choice([D_CANDLES, D_BONEPILE, D_SKULLS])
            elif r < 0.075:
                deco[y][x] = rnd.choice([D_BONES, D_SKULL, D_RUBBLE, D_CRACK, D_CRACK, D_BLOOD,
                                         D_PUDDLE, D_MOSS, D_RUBBLE])
    # braziers at the corners of the rune circle
    if "B" in marks:
        for (dx, dy) in ((-1, -2), (4, -2), (-1, 5), (4, 5)):
            deco[by + dy][bx + dx] = D_BRAZIER
    # braziers flanking the arena entrance and the start room
    px, py = marks["P"]
    deco[py - 3][px - 1] = D_BRAZIER
    deco[py + 4][px - 1] = D_BRAZIER

    # ---- overhead: cobwebs in inner corners, chains in the crypt ------------------------
    over = [[None] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            if is_wall(x, y):
                continue
            if is_wall(x, y - 1) and is_wall(x - 1, y) and not is_arena(x, y):
                over[y][x] = D_WEB_NW
            elif is_wall(x, y - 1) and is_wall(x + 1, y) and not is_arena(x, y):
                over[y][x] = D_WEB_NE
    c1x, c1y = marks["1"]
    for (x, y) in ((c1x - 6, MARGIN_Y + 3), (c1x + 6, MARGIN_Y + 3)):
        if not is_wall(x, y):
            over[y][x] = D_CHAINS

    # ---- objects -------------------------------------------------------------------------
    objects = []
    oid = [1]

    def obj(kind, name, x, y, w, h, props):
        full = dict(id=oid[0], name=name, type="", x=x, y=y, width=w, height=h, rotation=0, visible=True,
                    properties=by_name(props))
        oid[0] += 1
        objects.append(instance(kind, full))

    pxl, pyl = marks["P"]
    obj("Player", "Player", pxl * TILE, pyl * TILE, 48, 48, TEMPLATES["Player"]["properties"])

    # boundaries: merge wall cells into rectangles (row runs, then equal runs stacked)
    for i, (x0, y0, x1, y1) in enumerate(merge_rects(W, H, is_wall), start=1):
        obj("Boundary", "Wall%d" % i, x0 * TILE, y0 * TILE, (x1 - x0) * TILE, (y1 - y0) * TILE,
            boundary_properties("Wall%d" % i))

    for k in spawners:
        sx, sy = marks[k]
        tuning = SPAWNER_TUNING.get(k, {})
        obj("Spawner", "Spawner" + k, sx * TILE, sy * TILE, 48, 48, spawner_properties(k, tuning))

    # the boss stands on the middle of the 4x4 rune circle: its 128 px picture is
    # drawn around position + 32, so the position is the circle's centre - 32
    if "B" in marks:
        ccx = (bx + 2) * TILE
        ccy = (by + 2) * TILE
        obj("Boss", "Boss", ccx - 32, ccy - 32, 64, 64, TEMPLATES["Boss"]["properties"])
    for extra in EXTRA_OBJECTS(marks):
        obj(*extra)

    def flat(grid):
        return [gid(grid[y][x]) for y in range(H) for x in range(W)]

    def tile_layer(lid, name, grid, nr):
        return dict(id=lid, name=name, type="tilelayer", width=W, height=H, x=0, y=0, opacity=1, visible=True,
                    data=flat(grid), properties=[dict(name="LayerNr", type="int", value=nr)])

    layers = [
        tile_layer(1, "Ground", ground, 0),
        tile_layer(2, "Decoration", deco, 1),
        tile_layer(3, "Walls", walls, 2),
        dict(id=4, name="Objects", type="objectgroup", draworder="topdown", x=0, y=0, opacity=1, visible=True,
             objects=objects, properties=[dict(name="LayerNr", type="int", value=3)]),
        tile_layer(5, "Overhead", over, 4),
    ]
    tmj = dict(
        compressionlevel=-1,
        height=H,
        infinite=False,
        layers=layers,
        nextlayerid=6,
        nextobjectid=oid[0],
        orientation="orthogonal",
        renderorder="right-down",
        tiledversion="1.8.2",
        tileheight=TILE,
        tilesets=[TILESET],
        tilewidth=TILE,
        type="map",
        version="1.8",
        width=W,
    )
    if MAP_PROPERTIES:
        tmj["properties"] = by_name(MAP_PROPERTIES)
    return tmj


def merge_rects(W, H, is_wall):
    """Cover the wall cells with few rectangles: horizontal runs per row, and a
    run is extended downwards while the rows below have the very same run."""
    runs_by_row = []
    for y in range(H):
        runs = []
        x = 0
        while x < W:
            if is_wall(x, y):
                x0 = x
                while x < W and is_wall(x, y):
                    x += 1
                runs.append((x0, x))
            else:
                x += 1
        runs_by_row.append(runs)
    used = set()
    rects = []
    for y in range(H):
        for run in runs_by_row[y]:
            if (y, run) in used:
                continue
            y1 = y + 1
            while y1 < H and run in runs_by_row[y1] and (y1, run) not in used:
                used.add((y1, run))
                y1 += 1
            used.add((y, run))
            rects.append((run[0], y, run[1], y1))
    return rects


def write(tmj, path):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(compact_data(tmj) + "\n")


def compact_data(tmj):
    """JSON with one row of the map per line inside every "data" array."""
    W = tmj["width"]
    marker = {}
    t = json.loads(json.dumps(tmj))
    for i, layer in enumerate(t["layers"]):
        if layer["type"] == "tilelayer":
            key = "@@DATA%d@@" % i
            rows = [layer["data"][r * W:(r + 1) * W] for r in range(len(layer["data"]) // W)]
            marker[key] = "[\n" + ",\n".join("        " + ", ".join(str(v) for v in row) for row in rows) + "\n      ]"
            layer["data"] = key
    text = json.dumps(t, indent=2, ensure_ascii=False, sort_keys=True)
    for key, val in marker.items():
        text = text.replace('"%s"' % key, val)
    return text


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(os.path.join(here, "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "Assets", "game.tmj")
    tmj = build()
    write(tmj, out)
    objs = tmj["layers"][3]["objects"]
    print("wrote %s: %dx%d tiles, %d objects" % (out, tmj["width"], tmj["height"], len(objs)))
