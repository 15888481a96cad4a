#!/usr/bin/env python3
"""Writes the journey board's layouts: the board with its 376-cell track and the small timeline files.

Run from the repository root: python3 tools/gen_journey_board.py
"""
import json
import os

OUT = "assets/layouts"
CELLS = 376
LAST = CELLS - 1
# Building cells, one of each type 3..9 (buildings 0..6).
BUILDINGS = {50: 3, 104: 4, 160: 5, 212: 6, 262: 7, 312: 8, 352: 9}
INNER_H = 8000


def cell_type(k):
    if k == LAST:
        return 10
    if k in BUILDINGS:
        return BUILDINGS[k]
    if k % 15 == 7:
        return 2  # chest
    if k % 3 == 0:
        return 0  # bonus coins
    return 1  # coins


def cell_pos(k):
    col = k % 12
    x = 110 + (col if col < 6 else 11 - col) * 100
    return [x, 160 + k * 20]


def node(type_, name, **kw):
    n = {"type": type_, "name": name}
    n.update(kw)
    return n


def text(name, **kw):
    return node("Text", name, text="", **kw)


def button(name, **kw):
    return node("Button", name, size=[160, 80], **kw)


def cell(k):
    t = cell_type(k)
    n = node("Node", "slot%d" % (k - 1), position=cell_pos(k), userData=str(t))
    kids = []
    if t == 0:
        kids.append(node("Node", "levelCoinsIcon", visible=False))
    if 3 <= t <= 9:
        kids.append(node("Sprite", "picture"))
    if t == 10:
        kids += [
            node("Node", "completeMark", visible=False),
            node("Node", "tipBubbleA", scale=0, children=[text("finalTipLabel")]),
            node("Node", "barPanel", children=[node("LoadingBar", "progressBar", percent=0)]),
            node("Sprite", "finalBuilding", children=[node("Node", "finalFlash", visible=False)]),
            text("progressLabel"),
            node("Node", "journeyCoinsHolder", children=[text("bonusText")]),
        ]
    if kids:
        n["children"] = kids
    return n


def icon_children(name):
    """The children of an icon's own layout: the board holds the same tree under its icon node."""
    with open(os.path.join(OUT, name)) as f:
        return json.load(f)["root"].get("children", [])


def board():
    track = [node("Node", "startCell", position=cell_pos(0))] + [cell(k) for k in range(1, CELLS)]
    scroll = node(
        "ScrollView", "scrollList", size=[720, 1280], innerSize=[720, INNER_H], direction="vertical",
        children=[node("Node", "contentHolder", children=[
            node("Node", "trackNode", children=track),
            node("Node", "journeyToken", position=cell_pos(0)),
        ])])
    content = node("Node", "content", children=[scroll, button("journeyGuideButton", position=[620, 300])])
    title = node("Node", "titleGroup", children=[
        node("Node", "tilesLeftPanel", position=[360, 1200], children=[
            text("seasonOverLabel"),
            node("Node", "journeyCoinsHolder", children=[text("bonusText")]),
        ]),
        button("closeButton", position=[660, 1220]),
    ])
    roll_area = node("Node", "diceHolder", position=[360, 160], children=[
        node("Node", "rollFade"),
        button("rollButton"),
        node("Node", "journeyDie", position=[0, 40], children=[
            node("Node", "contentHolder", children=[node("Sprite", "dicePicture")])]),
        node("Node", "noticeBadge", children=[text("diceLabel")]),
        node("Node", "bankLabelHolder", scale=0, children=[text("descriptionLabel")]),
    ])
    no_dice = node("Node", "noDiceRoot", position=[360, 160], children=[
        node("Node", "noDicePanel", children=[
            text("detailLabel"),
            button("goButton", children=[text("Text")]),
            node("LoadingBar", "piecesBar", percent=0),
            text("progressLabel"),
        ])])
    build_panel = node("Node", "buildingPanel", position=[360, 160], children=[
        node("Node", "buildingPanelInner", children=[
            button("rollButton", children=[node("Sprite", "picture")]),
            button("goButton", children=[text("Text")]),
        ])])
    help_group = node("Node", "leftGroup", children=[
        node("Node", "helpHolder", children=[button("helpButton", position=[60, 1100])])])
    task_icon = node("Node", "taskIcon", position=[80, 900], children=icon_children("journey_task_icon.json"))
    root = node("Node", "journeyBoard", children=[
        node("Node", "dimBackground", size=[720, 1280]),
        content, title,
        node("Node", "extraCoinsIcon", position=[640, 900], children=icon_children("journey_extra_coins_icon.json")),
        node("Node", "superDiceIcon", position=[640, 780], children=icon_children("journey_super_dice_icon.json")),
        roll_area, no_dice, build_panel, help_group, task_icon,
    ])
    return {"version": 1, "root": root, "timeline": {
        "frames": 136, "ranges": {"open": [0, 35], "close": [102, 136]},
        "tracks": [{"node": "", "property": "opacity", "keys": [[0, 0], [35, 255], [102, 255], [136, 0]]}]}}


def timeline_file(name, frames, tracks, children=None):
    root = node("Node", name)
    if children:
        root["children"] = children
    return {"version": 1, "root": root, "timeline": {"frames": frames, "tracks": tracks}}


def write(name, data):
    with open(os.path.join(OUT, name), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("journey_board.json", board())
    # Bonus coins: hidden at 0, popping up over 1..20.
    write("journey_cell_coins.json", timeline_file("cellCoins", 20, [
        {"node": "levelCoinsIcon", "property": "visible", "keys": [[0, False], [1, True]]},
        {"node": "levelCoinsIcon", "property": "scale", "keys": [[1, 0], [20, 1]]},
    ], [node("Node", "levelCoinsIcon")]))
    # Buildings: a faint outline at 0, standing at 49.
    for t in range(3, 10):
        write("journey_cell_type_%d.json" % t, timeline_file("cellBuilding", 49, [
            {"node": "picture", "property": "opacity", "keys": [[0, 120], [49, 255]]},
            {"node": "picture", "property": "scale", "keys": [[0, 0.8], [49, 1]]},
        ], [node("Node", "picture")]))
    write("journey_final_building.json", timeline_file("finalComplete", 101, [
        {"node": "finalBuilding", "property": "scale", "keys": [[0, 1], [50, 1.2], [101, 1]]},
    ], [node("Node", "finalBuilding")]))
    write("journey_token.json", timeline_file("token", 80, [
        {"node": "", "property": "scale", "keys": [[0, 1], [40, 1.06], [80, 1]]}]))
    write("journey_roll_area.json", timeline_file("rollArea", 370, [
        {"node": "", "property": "scale", "keys": [[0, 0], [21, 1], [30, 1], [140, 1.05], [250, 1], [350, 1], [370, 0]]}]))
    # The board's throws play 0..18 and 40..58, the building layer's 20..38 and 60..78.
    write("journey_die.json", timeline_file("die", 78, [
        {"node": "", "property": "rotation", "keys": [[0, 0], [18, 360], [20, 0], [38, 360], [40, 0], [58, 360],
                                                      [60, 0], [78, 360]]}]))
    write("journey_no_dice.json", timeline_file("noDice", 70, [
        {"node": "", "property": "scale", "keys": [[0, 0], [21, 1], [50, 1], [70, 0]]}]))
    write("journey_building_panel.json", timeline_file("buildingPanel", 21, [
        {"node": "", "property": "scale", "keys": [[0, 0], [1, 0], [21, 1]]}]))
    write("journey_landing_effect.json", timeline_file("landingEffect", 95, [
        {"node": "", "property": "scale", "keys": [[0, 0.5], [30, 1.2], [95, 1]]},
        {"node": "", "property": "opacity", "keys": [[0, 255], [95, 0]]}]))
    write("journey_coin_pop.json", timeline_file("coinPop", 75, [
        {"node": "Text", "property": "scale", "keys": [[0, 0], [15, 1.1], [25, 1], [75, 1]]},
        {"node": "Text", "property": "opacity", "keys": [[0, 255], [60, 255], [75, 0]]},
    ], [text("Text")]))


if __name__ == "__main__":
    main()
