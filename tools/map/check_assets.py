#!/usr/bin/python3
"""Checks that Assets/ keeps the promises the engine relies on.

Map (Assets/game.tmj):
  - a finite orthogonal map with 32x32 tiles and the keys Tiled writes;
  - every top-level layer has the int property LayerNr; one full ground layer
    (LayerNr 0), the walls in LayerNr 2, the objects in LayerNr 3;
  - every tile id lies inside the tileset and carries no flip flags;
  - every object is an instance of one of the shipped templates
    (Assets/templates/<kind>.tj, named by a path relative to the map) that
    carries its position and only what differs from its template; with the
    template applied, it has a known "ObjectGroup" and exactly the properties,
    with exactly the types, that the game reads for that group;
  - one player, one boss, at least two spawners; boundary names are distinct
    and never contain "Player", "Boss" or "Skeleton"; boundaries come before
    the boss in the object list;
  - the boundary rectangles cover every wall tile and lie only on wall tiles;
  - player, spawners and boss stand on open floor.
Pictures:
  - every sprite sheet's size is an exact multiple of its cell and frame table,
    left rows are mirror images of right rows, unused cells are clear;
  - the other pictures exist with the sizes the game expects; the font is named
    "Perfect".

Run:  /usr/bin/python3 tools/map/check_assets.py      (exits non-zero on failure)
"""

import json
import os
import sys

import numpy as np
from PIL import Image

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
A = os.path.join(ROOT, "Assets")

# The properties the game reads for each "ObjectGroup", with their types: the templates hold them,
# written from the game's object schema (a test keeps the two equal).
def template_properties(kind):
    with open(os.path.join(A, "templates", kind + ".tj"), encoding="utf-8") as f:
        return {p["name"]: p["type"] for p in json.load(f)["object"]["properties"]}


TEMPLATE_KINDS = sorted(name[:-len(".tj")] for name in os.listdir(os.path.join(A, "templates")) if name.endswith(".tj"))
PROPS = {kind: template_properties(kind) for kind in TEMPLATE_KINDS}
PYTYPE = {"string": str, "int": int, "float": (int, float), "bool": bool}

SHEETS = {
    "player.png": (48, [15, 15, 8, 8, 11, 11, 15, 15, 15, 15], {1: 0, 3: 2, 5: 4, 7: 6, 9: 8}),
    "skeleton.png": (48, [11, 11, 13, 13, 18, 18, 4, 4, 8, 8, 15, 15, 15, 15],
                     {1: 0, 3: 2, 5: 4, 7: 6, 9: 8, 11: 10, 13: 12}),
    "boss.png": (64, [4, 6, 5, 9, 6, 7, 2, 7], {}),
    "archer.png": (48, [6, 6, 8, 8, 8, 8, 8, 8, 5, 5, 10, 10, 4, 4],
                   {1: 0, 3: 2, 5: 4, 9: 8, 11: 10, 13: 12}),
}
STRIPS = {  # picture: (frames in one row, expected frame size or None)
    "heartSpriteSheet.png": 4,
    "heartSpriteSheetIndicator.png": 4,
    "meeleeIndicator.png": 9,
    "grave.png": 4,
}
SCREENS = ["TitleScreenBackgroundTitle.png", "winScreen.png", "levelWon.png", "overScreen.png"]

errors = []


def check(cond, msg):
    if not cond:
        errors.append(msg)
    return cond


def props_of(o):
    return {p["name"]: p for p in o.get("properties", [])}


def with_template(o, map_folder):
    """The object as the game reads it: the template's fields and properties, the object's own
    on top. Checks that the object names a shipped template and repeats none of its values."""
    name = o.get("name", "object %s" % o.get("id"))
    ref = o.get("template")
    if not check(ref in ["templates/%s.tj" % k for k in TEMPLATE_KINDS],
                 "%s names no shipped template (found %r)" % (name, ref)):
        return o
    path = os.path.join(map_folder, ref)
    if not check(os.path.exists(path), "template missing: " + path):
        return o
    with open(path) as f:
        t = json.load(f)
    check(t.get("type") == "template", "%s is no object template" % ref)
    model = t["object"]
    for k in ("name", "type", "rotation", "visible"):
        if k in o:
            check(o[k] != model.get(k), "%s repeats its template's %s" % (name, k))
    # Tiled keeps an instance's size as a pair: both sides, or neither when both are the template's.
    size = [k for k in ("width", "height") if k in o]
    if size:
        check(len(size) == 2, "%s gives only its %s (Tiled drops a lone side when it saves)" % (name, size[0]))
        check((o.get("width"), o.get("height")) != (model.get("width"), model.get("height")),
              "%s repeats its template's size" % name)
    full = dict(model)
    full.update({k: v for k, v in o.items() if k not in ("template", "properties")})
    props = props_of(model)
    for p in o.get("properties", []):
        check(props.get(p["name"]) != p, "%s repeats its template's property %s" % (name, p["name"]))
        props[p["name"]] = p
    full["properties"] = list(props.values())
    return full


def check_map():
    path = os.path.join(A, "game.tmj")
    with open(path) as f:
        m = json.load(f)
    for k, v in (("type", "map"), ("orientation", "orthogonal"), ("renderorder", "right-down"),
                 ("infinite", False), ("tilewidth", 32), ("tileheight", 32), ("compressionlevel", -1)):
        check(m.get(k) == v, "map %s should be %r, is %r" % (k, v, m.get(k)))
    for k in ("width", "height", "nextlayerid", "nextobjectid", "tiledversion", "version", "layers", "tilesets"):
        check(k in m, "map lacks " + k)
    W, H = m["width"], m["height"]
    ts = m["tilesets"]
    check(len(ts) == 1, "expected one embedded tileset")
    t = ts[0]
    for k in ("firstgid", "name", "image", "imagewidth", "imageheight", "tilewidth", "tileheight", "tilecount",
              "columns", "margin", "spacing"):
        check(k in t, "tileset lacks " + k)
    img_path = os.path.join(os.path.dirname(path), t["image"])
    check(os.path.exists(img_path), "tileset image missing: " + img_path)
    if os.path.exists(img_path):
        im = Image.open(img_path)
        check(im.size == (t["imagewidth"], t["imageheight"]), "tileset image size differs from the map's record")
        check(im.width // 32 == t["columns"] and (im.width // 32) * (im.height // 32) == t["tilecount"],
              "tileset columns/tilecount wrong")
    first, count = t["firstgid"], t["tilecount"]

    layer_ids = set()
    ground = walls = objects = None
    for L in m["layers"]:
        for k in ("id", "name", "type", "opacity", "visible", "x", "y", "properties"):
            check(k in L, "layer %s lacks %s" % (L.get("name"), k))
        check(L["id"] not in layer_ids, "duplicate layer id")
        layer_ids.add(L["id"])
        check(L["id"] < m["nextlayerid"], "nextlayerid too small")
        check(L.get("opacity") == 1 and L.get("visible") is True, "layer %s hidden or transparent" % L["name"])
        pr = props_of(L)
        if not check("LayerNr" in pr and pr["LayerNr"]["type"] == "int", "layer %s lacks int LayerNr" % L["name"]):
            continue
        nr = pr["LayerNr"]["value"]
        if L["type"] == "tilelayer":
            check(L["width"] == W and L["height"] == H and len(L["data"]) == W * H,
                  "layer %s has the wrong size" % L["name"])
            for v in L["data"]:
                if v:
                    check(v & 0xF0000000 == 0, "flip flags in layer " + L["name"])
                    check(first <= v < first + count, "tile id %d outside the tileset" % v)
            if nr == 0:
                ground = L
            if nr == 2:
                walls = L
        elif L["type"] == "objectgroup":
            check(L.get("draworder") == "topdown", "object layer draworder")
            if nr == 3:
                objects = L
    check(ground is not None and all(v for v in ground["data"]), "ground layer (LayerNr 0) must be full")
    check(walls is not None, "no wall layer (LayerNr 2)")
    check(objects is not None, "no object layer (LayerNr 3)")
    if not (ground and walls and objects):
        return
    wall = np.array(walls["data"]).reshape(H, W) != 0

    counts = {}
    ids = set()
    names = set()
    covered = np.zeros((H, W), int)
    boss_index = None
    boundary_indices = []
    for i, o in enumerate(objects["objects"]):
        o = with_template(o, os.path.dirname(path))
        for k in ("id", "name", "type", "x", "y", "width", "height", "rotation", "visible"):
            check(k in o, "object %s lacks %s" % (o.get("name"), k))
        check(o["id"] not in ids, "duplicate object id %d" % o["id"])
        ids.add(o["id"])
        check(o["id"] < m["nextobjectid"], "nextobjectid too small")
        pr = props_of(o)
        grp = pr.get("ObjectGroup", {}).get("value")
        if not check(grp in PROPS, "object %s has unknown ObjectGroup %r" % (o.get("name"), grp)):
            continue
        counts[grp] = counts.get(grp, 0) + 1
        want = PROPS[grp]
        check(set(pr) == set(want), "object %s properties %s, expected %s" % (o["name"], sorted(pr), sorted(want)))
        for n, typ in want.items():
            if n in pr:
                check(pr[n]["type"] == typ, "object %s property %s has type %s, expected %s"
                      % (o["name"], n, pr[n]["type"], typ))
                v = pr[n]["value"]
                ok = isinstance(v, PYTYPE[typ]) and not (typ in ("int", "float") and isinstance(v, bool))
                check(ok, "object %s property %s value %r is not a %s" % (o["name"], n, v, typ))
        x0, y0 = int(o["x"]), int(o["y"])
        if grp == "Boundary":
            boundary_indices.append(i)
            nm = pr["Name"]["value"]
            check(nm not in names, "boundary name %s used twice" % nm)
            names.add(nm)
            for bad in ("Player", "Boss", "Skeleton"):
                check(bad not in nm, "boundary name %s contains %s" % (nm, bad))
            check(o["x"] % 32 == 0 and o["y"] % 32 == 0 and o["width"] % 32 == 0 and o["height"] % 32 == 0,
                  "boundary %s not on the tile grid" % nm)
            cx0, cy0 = x0 // 32, y0 // 32
            cx1, cy1 = cx0 + int(o["width"]) // 32, cy0 + int(o["height"]) // 32
            check(wall[cy0:cy1, cx0:cx1].all(), "boundary %s covers open floor" % nm)
            covered[cy0:cy1, cx0:cx1] += 1
            check(pr["isTrigger"]["value"] is True, "boundary %s must be a trigger" % nm)
        else:
            w = 48 if grp != "Boss" else 64
            # the box of the character must be on open floor
            cells = set()
            for yy in (y0, y0 + w - 1):
                for xx in (x0, x0 + w - 1):
                    cells.add((yy // 32, xx // 32))
            for (r, c) in cells:
                check(0 <= r < H and 0 <= c < W and not wall[r, c], "%s stands in a wall" % o["name"])
        if grp == "Player":
            check(pr["PlayerNr"]["value"] == 1, "PlayerNr must be 1")
            check(pr["PlayerTexture"]["value"] == "Assets\\Textures\\player.png", "PlayerTexture path")
            check(o["width"] == 48 and o["height"] == 48, "player box must be 48x48")
        if grp == "Spawner":
            check(pr["EnemyName"]["value"] == "Skeleton", "EnemyName must be Skeleton")
            check(pr["EnemyTexture"]["value"] == "Assets\\Textures\\skeleton.png", "EnemyTexture path")
        if grp == "Boss":
            boss_index = i
            check(pr["BossName"]["value"] == "Boss", "BossName must be Boss")
            check(pr["BossTexture"]["value"] == "Assets\\Textures\\boss.png", "BossTexture path")
    check(counts.get("Player") == 1, "exactly one player")
    check(counts.get("Boss") == 1, "exactly one boss")
    check(counts.get("Spawner", 0) >= 2, "at least two spawners")
    check(bool((covered[wall] >= 1).all()), "some wall tiles have no boundary")
    if boss_index is not None and boundary_indices:
        check(max(boundary_indices) < boss_index, "boundaries must come before the boss")
    print("map: %dx%d, %d objects (%s), %d wall tiles" % (W, H, len(objects["objects"]),
          ", ".join("%s %d" % kv for kv in sorted(counts.items())), int(wall.sum())))


def check_sheets():
    for name, (cell, frames, mirrors) in SHEETS.items():
        p = os.path.join(A, "Textures", name)
        if not check(os.path.exists(p), "missing " + name):
            continue
        im = np.asarray(Image.open(p).convert("RGBA"))
        h, w = im.shape[:2]
        cols, rows = max(frames), len(frames)
        check((w, h) == (cols * cell, rows * cell), "%s is %dx%d, expected %dx%d" % (name, w, h, cols * cell, rows * cell))
        check(w % cols == 0 and h % rows == 0, "%s not a multiple of its frame table" % name)
        alpha = im[:, :, 3]
        for r, n in enumerate(frames):
            for c in range(cols):
                a = alpha[r * cell:(r + 1) * cell, c * cell:(c + 1) * cell]
                if c < n:
                    check(a.any(), "%s row %d frame %d is empty" % (name, r, c))
                else:
                    check(not a.any(), "%s row %d cell %d should be clear" % (name, r, c))
            # every used row animates: not all frames identical
            if n > 1:
                cells = [im[r * cell:(r + 1) * cell, c * cell:(c + 1) * cell] for c in range(n)]
                check(any(not np.array_equal(cells[0], x) for x in cells[1:]), "%s row %d does not move" % (name, r))
        for lr, rr in mirrors.items():
            for c in range(frames[rr]):
                a = im[lr * cell:(lr + 1) * cell, c * cell:(c + 1) * cell]
                b = im[rr * cell:(rr + 1) * cell, c * cell:(c + 1) * cell][:, ::-1]
                check(np.array_equal(a, b), "%s row %d frame %d is not the mirror of row %d" % (name, lr, c, rr))
    for name, n in STRIPS.items():
        p = os.path.join(A, "Textures", name)
        if check(os.path.exists(p), "missing " + name):
            im = Image.open(p)
            check(im.width % n == 0, "%s width not a multiple of %d frames" % (name, n))
    for name in SCREENS:
        p = os.path.join(A, "Textures", name)
        if check(os.path.exists(p), "missing " + name):
            check(Image.open(p).size == (1920, 1080), "%s must be 1920x1080" % name)
    for name in ("GamePad.png", "noGamePad.png", "health_bar.png", "tiles.png"):
        check(os.path.exists(os.path.join(A, "Textures", name)), "missing " + name)
    for name in ("Keyboard.png", "Gamepad.png", "PadGlyphs.png", "stun.png", "hud.png"):
        check(os.path.exists(os.path.join(A, "UI", name)), "missing UI/" + name)
    fp = os.path.join(A, "Fonts", "Perfect.ttf")
    if check(os.path.exists(fp), "missing Fonts/Perfect.ttf"):
        from fontTools.ttLib import TTFont
        f = TTFont(fp)
        check(f["name"].getDebugName(1) == "Perfect", "font family name must be Perfect")
        cmap = f.getBestCmap()
        check(all(c in cmap for c in range(32, 127)), "font lacks printable ASCII")


if __name__ == "__main__":
    check_map()
    check_sheets()
    if errors:
        for e in errors:
            print("FAIL:", e)
        sys.exit(1)
    print("all asset checks passed")
