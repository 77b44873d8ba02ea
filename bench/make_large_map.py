#!/usr/bin/python3
"""Builds a large level for the benchmarks by repeating a map in a grid of copies.

Every tile layer is repeated COLUMNS x ROWS times and every "Boundary" object is
copied into each copy, so the walls and the navigation grid agree everywhere;
the player, the spawners and the boss stay where they are, in the first copy.
The copies of the boundaries follow the originals in the object layer, so they
still stand before the boss, as the shipped map has it (her hearts stop at
walls). With a tile budget the result is cut down to WIDTH x HEIGHT tiles, and
boundaries that no longer start inside the map are left out.

Tile layers are written base64 and zlib-compressed, as Tiled does on request.
The tileset images keep their paths, so the map loads with the same asset root
as the map it was made from; the objects' templates are named from the output's
folder, so the copy uses the very templates of its source. The output is the
same on every run.

Run:  /usr/bin/python3 bench/make_large_map.py SOURCE.tmj OUTPUT.tmj COLUMNS ROWS [WIDTH HEIGHT]
      (bench/CMakeLists.txt makes the 6 x 6 copy of Assets/game.tmj this way)
"""

import base64
import copy
import json
import os
import struct
import sys
import zlib


def repeat_layer(layer, columns, rows, width, height):
    """The tile layer's data repeated, then cut to width x height tiles."""
    source_width = layer["width"]
    source_height = layer["height"]
    data = layer["data"]
    out = []
    for row in range(height):
        source_row = data[(row % source_height) * source_width:(row % source_height + 1) * source_width]
        line = source_row * columns
        out.extend(line[:width])
    layer = dict(layer)
    # Written as Tiled writes compressed layers: a 1000 x 1000 map stays a small file.
    packed = struct.pack("<%dI" % len(out), *out)
    layer["data"] = base64.b64encode(zlib.compress(packed, 9)).decode("ascii")
    layer["encoding"] = "base64"
    layer["compression"] = "zlib"
    layer["width"] = width
    layer["height"] = height
    return layer


def template_properties(obj, source_folder, cache={}):
    """The properties of the object's template, or none when it has no template."""
    ref = obj.get("template")
    if not ref:
        return []
    path = os.path.normpath(os.path.join(source_folder, ref))
    if path not in cache:
        with open(path, encoding="utf-8") as f:
            cache[path] = json.load(f)["object"].get("properties", [])
    return cache[path]


def group_of(obj, source_folder):
    group = None
    for p in template_properties(obj, source_folder) + obj.get("properties", []):
        if p["name"] == "ObjectGroup":
            group = p["value"]
    return group


def retarget_templates(layer, source_folder, output_folder):
    """Template paths relative to the output's folder instead of the source's."""
    layer = dict(layer)
    objects = []
    for obj in layer["objects"]:
        if obj.get("template"):
            obj = dict(obj)
            target = os.path.join(source_folder, obj["template"])
            obj["template"] = os.path.relpath(target, output_folder).replace(os.sep, "/")
        objects.append(obj)
    layer["objects"] = objects
    return layer


def repeat_objects(layer, columns, rows, map_width_px, map_height_px, cell_width_px, cell_height_px, next_id,
                   source_folder):
    """The boundaries copied into every copy, right after the originals."""
    originals = layer["objects"]
    is_boundary = lambda o: group_of(o, source_folder) == "Boundary"  # noqa: E731
    last_boundary = max((i for i, o in enumerate(originals) if is_boundary(o)), default=-1)
    copies = []
    for cell_row in range(rows):
        for cell_column in range(columns):
            if cell_row == 0 and cell_column == 0:
                continue
            for obj in originals:
                if not is_boundary(obj):
                    continue
                x = obj["x"] + cell_column * cell_width_px
                y = obj["y"] + cell_row * cell_height_px
                if x >= map_width_px or y >= map_height_px:
                    continue
                twin = copy.deepcopy(obj)
                twin["id"] = next_id
                next_id += 1
                twin["x"] = x
                twin["y"] = y
                suffix = "_%d_%d" % (cell_column, cell_row)
                twin["name"] = obj.get("name", "") + suffix
                # The copy's own "Name", from its template's when the original keeps that one.
                own = twin.setdefault("properties", [])
                if not any(p["name"] == "Name" for p in own):
                    own.extend(copy.deepcopy(p) for p in template_properties(obj, source_folder) if p["name"] == "Name")
                for prop in own:
                    if prop["name"] == "Name":
                        prop["value"] = prop["value"] + suffix
                copies.append(twin)
    layer = dict(layer)
    layer["objects"] = originals[:last_boundary + 1] + copies + originals[last_boundary + 1:]
    return layer, next_id


def main(argv):
    if len(argv) not in (5, 7):
        sys.exit(__doc__)
    source, output = argv[1], argv[2]
    columns, rows = int(argv[3]), int(argv[4])
    source_folder = os.path.dirname(os.path.abspath(source))
    output_folder = os.path.dirname(os.path.abspath(output))
    with open(source, encoding="utf-8") as f:
        level = json.load(f)
    width = level["width"] * columns
    height = level["height"] * rows
    if len(argv) == 7:
        width, height = min(width, int(argv[5])), min(height, int(argv[6]))
    cell_width_px = level["width"] * level["tilewidth"]
    cell_height_px = level["height"] * level["tileheight"]
    next_id = level.get("nextobjectid", 1)
    layers = []
    for layer in level["layers"]:
        if layer["type"] == "tilelayer":
            layers.append(repeat_layer(layer, columns, rows, width, height))
        elif layer["type"] == "objectgroup":
            repeated, next_id = repeat_objects(layer, columns, rows, width * level["tilewidth"],
                                               height * level["tileheight"], cell_width_px, cell_height_px, next_id,
                                               source_folder)
            layers.append(retarget_templates(repeated, source_folder, output_folder))
        else:
            layers.append(layer)
    level["layers"] = layers
    level["width"] = width
    level["height"] = height
    level["nextobjectid"] = next_id
    with open(output, "w", encoding="utf-8") as f:
        json.dump(level, f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv)
