#!/usr/bin/env python3
"""Writes the villa's room layouts (assets/layouts/ccf_memb_*.json), the marker's and build panel's
timeline files (villa_marker.json, villa_build_panel.json) and the tables of marker spots and room
views in game/building/villa_data.cpp.

Each villa's pieces lie on a grid of its room, one cell a step; the build marker of a step stands on
that step's piece, so the marker-spot table is the list of the pieces' places, and each room view
brings the next step's marker to the middle of the screen as far as the room's edges allow.
Run from the repository root: python3 tools/gen_villa_rooms.py
"""
import json
import math
import os
import sys

OUT = "assets/layouts"
FRAMES = "reasonable/property/"
SPOTS_PER_VILLA = 29
PIECE_SCALE = 1.428
PIECE_SIZE = [110, 110]
PART_SIZE = [56, 56]

# Step count, room size, layout file, default pet spot.
VILLAS = [
    (24, (1600, 1584), "ccf_memb_image", (550, 380)),
    (29, (2400, 1584), "ccf_memb_eight", (575, 420)),
    (27, (1600, 1584), "ccf_memb_wear", (530, 360)),
    (26, (1600, 1584), "ccf_memb_aloud", (760, 380)),
    (26, (1600, 1484), "ccf_memb_marshal", (500, 455)),
]
# Steps whose place is fixed by the room's design; the others take the remaining cells in turn.
FIXED = {
    0: {0: (800, 320), 1: (880, 780)},
    # The first views of the wide room look at its top: the stairs and the gallery.
    1: {1: (1230, 1120), 2: (760, 1250), 3: (1230, 1380)},
}
# In the first villa piece 13 takes the place of piece 12.
SAME_PLACE = {0: {13: 12}}
GRID_COLUMNS = [5, 7, 5, 5, 5]
OLD_PIECES = [
    [0, 1, 2, 3, 5, 6, 7, 8, 9, 12, 14, 16],
    [0, 1, 2, 11, 12],
    [0, 1, 2, 4, 7, 8, 10, 15, 18],
    [0, 1, 2, 4],
    [0, 1, 2, 4],
]
# Extra parts of each villa: name id, step, shown in the layout.
EXTRA_PARTS = [
    [(631, 3, True), (632, 6, True), (635, 16, True), (636, 19, True), (637, 22, True)],
    [(640, 2, False), (631, 3, False), (642, 4, False), (643, 12, False)],
    [(640, 2, False), (642, 4, False), (646, 5, False), (647, 6, False), (648, 6, False), (649, 7, False),
     (650, 7, False), (651, 7, False), (652, 7, False), (653, 9, False), (654, 9, False), (655, 15, False),
     (656, 17, False)],
    [(657, 2, False), (660, 2, False), (661, 2, False), (658, 5, False), (662, 5, False), (663, 5, False),
     (664, 5, False), (659, 7, False), (649, 7, False), (650, 7, False), (651, 7, False), (668, 9, False),
     (669, 14, False), (670, 14, False)],
    [(631, 3, False), (673, 4, False), (674, 4, False), (671, 19, False), (675, 25, False), (676, 25, False)],
]
# Villa 0's two sub-pieces sit inside the pieces of steps 7 and 23.
SUB_PIECE_STEPS = [7, 23]
SUB_PIECE_IDS = [633, 634]
PET_OFFSET = (-230, -60)
LAYOUT_LIFT = {4: 50}


def names():
    out = {}
    with open("assets/names.tsv", encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            key, value = line.split("\t", 1)
            out[int(key)] = value
    return out


NAMES = names()


def name(nid):
    if nid not in NAMES:
        sys.exit("name id %d has no name in assets/names.tsv" % nid)
    return NAMES[nid]


def grid(villa):
    n, (w, h), _, _ = VILLAS[villa]
    cols = GRID_COLUMNS[villa]
    rows = math.ceil(n / cols)
    mx, low, high = 220, 260, h - 300
    cells = []
    for r in range(rows):
        y = low + r * (high - low) / (rows - 1)
        order = range(cols) if r % 2 == 0 else reversed(range(cols))
        for c in order:
            cells.append((round(mx + c * (w - 2 * mx) / (cols - 1)), round(y)))
    return cells


def spots(villa):
    """The place of each step's piece (and marker), padded to 29 with the last one."""
    n = VILLAS[villa][0]
    cells = grid(villa)
    fixed = FIXED.get(villa, {})
    out = [None] * n
    for step, spot in fixed.items():
        nearest = min(cells, key=lambda c: (c[0] - spot[0]) ** 2 + (c[1] - spot[1]) ** 2)
        cells.remove(nearest)
        out[step] = spot
    same = SAME_PLACE.get(villa, {})
    free = iter(cells)
    for step in range(n):
        if step in same:
            out[step] = out[same[step]]
        elif out[step] is None:
            out[step] = next(free)
    return out + [out[-1]] * (SPOTS_PER_VILLA - n)


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def view_for(villa, spot):
    """The room position (anchor in the middle) that brings spot to the middle of the view, within the
    room's edges: x, y on a 1280 high screen, y on a 1440 high one."""
    _, (w, h), _, _ = VILLAS[villa]
    x = clamp(360 + w / 2 - spot[0], 720 - w / 2, w / 2)
    y = clamp(640 + h / 2 - spot[1], 1280 - h / 2, h / 2)
    tall = clamp(720 + h / 2 - spot[1], 1440 - h / 2, h / 2)
    return (round(x), round(y), round(tall))


def pet_spot(villa, spot):
    _, (w, h), _, _ = VILLAS[villa]
    return (round(clamp(spot[0] + PET_OFFSET[0], 150, w - 150)), round(clamp(spot[1] + PET_OFFSET[1], 150, h - 150)))


def views(villa):
    """Runs of steps done that share a view: (first, last, view, pet spot)."""
    n = VILLAS[villa][0]
    spot = spots(villa)
    runs = []
    for done in range(n):
        v = view_for(villa, spot[done])
        if runs and runs[-1][2] == v:
            runs[-1][1] = done
        else:
            runs.append([done, done, v, pet_spot(villa, spot[done])])
    return runs


def picture(villa, step):
    return "%sroom_%d_piece_%d.png" % (FRAMES, villa, step)


def button(nid_or_name, pos, size, frame, **extra):
    node = {"type": "Button", "name": nid_or_name, "position": list(pos), "size": size, "normal": frame,
            "touchEnabled": True}
    node.update(extra)
    return node


def text(label, pos, size=30):
    return {"type": "Text", "name": label, "position": list(pos), "fontSize": size, "text": ""}


def piece(villa, step, spot):
    node = button("furniture_%d" % step, spot, PIECE_SIZE, picture(villa, step), scale=PIECE_SCALE, visible=False,
                  zorder=2)
    if villa == 0 and step in SUB_PIECE_STEPS:
        node["children"] = [
            {"type": "ImageView", "name": name(nid), "frame": "%sroom_0_piece_%d_part_%d.png" % (FRAMES, step, k),
             "position": [25 + 60 * k, 95], "size": [40, 40], "visible": False}
            for k, nid in enumerate(SUB_PIECE_IDS)]
    return node


def old_piece(node_name, pos, frame, visible=True):
    return {"type": "ImageView", "name": node_name, "frame": frame, "position": list(pos), "size": PIECE_SIZE,
            "scale": PIECE_SCALE, "visible": visible, "zorder": 1}


def extra_parts(villa, spot):
    out = []
    count = {}
    for nid, step, shown in EXTRA_PARTS[villa]:
        k = count.get(step, 0)
        count[step] = k + 1
        # Around the piece, one after the other.
        angle = math.radians(30 + 75 * k)
        x, y = spot[step]
        pos = (round(x + 115 * math.cos(angle)), round(y + 100 * math.sin(angle)))
        out.append(button(name(nid), pos, PART_SIZE, "%sroom_%d_part_%d.png" % (FRAMES, villa, nid),
                          scale=PIECE_SCALE, visible=shown, zorder=3))
    return out


def marker(villa, spot):
    guides = []
    for k in range(1, 6):
        n = VILLAS[k - 1][0]
        hints = [{"type": "Sprite", "name": "guide_%d" % i, "frame": picture(k - 1, i), "position": [60, 66],
                  "size": [70, 70], "visible": False} for i in range(n)]
        guides.append({"type": "Node", "name": "node_guide_%d" % k, "visible": k - 1 == villa, "children": hints})
    marker_button = button(name(621), [0, 0], [120, 120], FRAMES + "build_marker.png", children=guides)
    return {"type": "Node", "name": name(621), "position": list(spot[0]), "zorder": 12, "children": [marker_button]}


def panel(spot):
    build = button(name(677), [150, 135], [210, 72], FRAMES + "panel_build.png",
                   children=[text(name(348), [105, 36])])
    cost = button(name(678), [150, 52], [210, 72], FRAMES + "panel_cost.png",
                  children=[{"type": "Sprite", "name": "costStar", "frame": FRAMES + "panel_star.png",
                             "position": [50, 36], "size": [44, 44]},
                            text(name(681), [125, 36])])
    panel_button = button(name(621), [0, 0], [300, 190], FRAMES + "panel_back.png", anchor=[0.5, 0.1],
                          children=[build, cost])
    return {"type": "Node", "name": name(622), "position": list(spot[0]), "zorder": 14, "children": [panel_button]}


def room_layout(villa):
    n, (w, h), file_name, pet = VILLAS[villa]
    spot = spots(villa)
    children = [{"type": "ImageView", "name": "roomFloor", "frame": "%sroom_%d_floor.png" % (FRAMES, villa),
                 "position": [w / 2, h / 2], "size": [w, h], "zorder": -1}]
    for step in OLD_PIECES[villa]:
        if villa == 0 and step == 1:
            # The first villa's old step-1 piece is a group of three; only the first shows.
            children.append(old_piece(name(628), spot[1], FRAMES + "room_0_old_1.png"))
            children.append(old_piece(name(629), (spot[1][0] - 120, spot[1][1]), FRAMES + "room_0_old_1_a.png", False))
            children.append(old_piece(name(630), (spot[1][0] + 120, spot[1][1]), FRAMES + "room_0_old_1_b.png", False))
        else:
            children.append(old_piece("furniture_old_%d" % step, spot[step], "%sroom_%d_old_%d.png" % (FRAMES, villa, step)))
    children += [piece(villa, i, spot[i]) for i in range(n)]
    children += extra_parts(villa, spot)
    children.append(marker(villa, spot))
    children.append(panel(spot))
    children.append(button(name(682), pet, [130, 200], FRAMES + "pet_spot.png", zorder=10))
    first = views(villa)[0][2]
    room = {"type": "Panel", "name": name(287), "position": [first[0], first[1]], "size": [w, h],
            "anchor": [0.5, 0.5], "children": children}
    # The fifth room's layout sits 50 higher on the map; its backdrop still reaches the screen's foot.
    lift = LAYOUT_LIFT.get(villa, 0)
    background = button(name(321), [0, -lift], [720, 1440 + lift], FRAMES + "room_%d_backdrop.png" % villa,
                        anchor=[0, 0])
    return {"version": 1, "root": {"type": "Node", "name": "villaRoom", "children": [background, room]}}


def marker_timeline():
    pulse = [[0, 1], [30, 1.12], [65, 1], [95, 1.12], [130, 1]]
    return {"version": 1,
            "root": {"type": "Node", "name": "villaMarker",
                     "children": [{"type": "Node", "name": name(621)}]},
            "timeline": {"frames": 130, "ranges": {"pulse": [0, 130]},
                         "tracks": [{"node": name(621), "property": "scale", "keys": pulse}]}}


def panel_timeline():
    scale = [[0, 0], [30, 1.1], [45, 1], [95, 1.05], [145, 1], [150, 0], [155, 1], [163, 1.1], [175, 0]]
    visible = [[0, False], [1, True], [150, False], [155, True], [175, False]]
    return {"version": 1,
            "root": {"type": "Node", "name": "villaBuildPanel",
                     "children": [{"type": "Node", "name": name(621)}]},
            "timeline": {"frames": 175,
                         "ranges": {"open": [0, 45], "openLoop": [45, 145], "closed": [150, 150],
                                    "close": [155, 175]},
                         "tracks": [{"node": name(621), "property": "scale", "keys": scale},
                                    {"node": name(621), "property": "visible", "keys": visible}]}}


def write(file_name, data):
    with open(os.path.join(OUT, file_name), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


TABLES = "game/building/villa_data.cpp"
SPOTS_OPENER = "kMarkerSpots[kVillas][kMarkerSpotsPerVilla] = {\n"
VIEWS_OPENER = "const ViewRow kViews[] = {\n"


def spot_rows(villa):
    items = ["{%d, %d}" % s for s in spots(villa)]
    lines, line = [], "    {"
    for k, item in enumerate(items):
        item += ", " if k < len(items) - 1 else ""
        if len(line) + len(item) > 112:
            lines.append(line.rstrip())
            line = "     "
        line += item
    lines.append(line + "},")
    return lines


def view_rows(villa):
    return ["    {%d, %d, %d, %d, %d, %d, %d, %d}," % (villa, first, last, view[0], view[1], view[2], pet[0], pet[1])
            for first, last, view, pet in views(villa)]


def replace_block(source, opener, rows):
    start = source.index(opener) + len(opener)
    end = source.index("\n};", start)
    return source[:start] + "\n".join(rows) + source[end:]


def write_tables():
    with open(TABLES, encoding="utf-8") as f:
        source = f.read()
    source = replace_block(source, SPOTS_OPENER, [r for v in range(len(VILLAS)) for r in spot_rows(v)])
    source = replace_block(source, VIEWS_OPENER, [r for v in range(len(VILLAS)) for r in view_rows(v)])
    with open(TABLES, "w", encoding="utf-8") as f:
        f.write(source)


def main():
    for v in range(len(VILLAS)):
        write(VILLAS[v][2] + ".json", room_layout(v))
    write(name(625)[len("layouts/"):], marker_timeline())
    write(name(626)[len("layouts/"):], panel_timeline())
    write_tables()


if __name__ == "__main__":
    main()
