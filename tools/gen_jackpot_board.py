#!/usr/bin/env python3
"""Writes assets/layouts/jackpot_drop.json: the jackpot's board and its buttons.

The prize panels are placed so that a ball resting in the low corner of each cup sits on the middle
of that slot's prize rectangle (the rectangles are fixed in screen space), and the middle cup lies
below the shaft's mouth. Run it again after changing a number here; do not edit the JSON by hand.
"""
import json
import math
import os

PANEL_SCALE = 0.82
BALL_SIZE = 26          # the ball's radius is 0.45 of it
PEG_SIZE = 16           # a peg's radius is 0.3 of it
BOARD = (295, 831)      # the ball's parent: the waiting point (65, 121) is (360, 952) on screen
PANELS = {
    1: ([(2.8, 191.82), (2.8, 66.82), (44.5, 1.82), (44.5, 118.82), (47.5, 123.82), (50.5, 118.82)], (-15.65, -55.21)),
    2: ([(3.22, 158.5), (3.22, 32.5), (44.22, 0.5), (44.22, 119.5), (47.22, 124.5), (50.22, 119.5)], (-16.65, -44.21)),
    3: ([(2.63, 141.27), (2.63, 18.27), (43.63, 1.27), (43.63, 120.27), (47, 125.27), (50.5, 120.27)], (-15.65, -40.21)),
    4: ([(2.49, 133.05), (2, 12.04), (44, 2.04), (44, 122.04), (46.2, 127.04), (48.5, 122.04)], (-15.65, -39.21)),
}
MIDDLE_PANEL = ([(0.94, 204.29), (0.94, -19), (42.94, -19), (42.94, 204.3)], (-13.1, -78.04))
RECTS = [(207, 599), (241, 559), (273.69, 538.45), (307.91, 526.87), (344, 436),
         (379.85, 526.87), (413.85, 538.45), (447, 559), (480.16, 599)]
MIDDLE_FLOOR_Y = 414    # on screen: below the shaft's mouth at 436 by more than the ball's radius


def local(x, y):
    return [round(x - BOARD[0], 2), round(y - BOARD[1], 2)]


def panel_position(k):
    """Where panel k goes in the board so the ball's rest in its cup is the slot's centre."""
    s, r = PANEL_SCALE, 0.45 * BALL_SIZE
    mirrored = k > 5
    points, offset = PANELS[10 - k if mirrored else k]
    if mirrored:
        points = [(-x, y) for x, y in points]
        offset = (-offset[0], offset[1])
    a, b = points[1], points[2]
    ax, ay = s * (a[0] + offset[0]), s * (a[1] + offset[1])
    bx, by = s * (b[0] + offset[0]), s * (b[1] + offset[1])
    slope = (by - ay) / (bx - ax)
    cx = bx + r if mirrored else bx - r
    cy = by + slope * (cx - bx) + r * math.sqrt(1 + slope * slope)
    rx, ry = RECTS[k - 1]
    return local(rx + 16 - cx, ry + 16 - cy)


def middle_panel_position():
    points, offset = MIDDLE_PANEL
    s = PANEL_SCALE
    centre = s * ((points[0][0] + points[2][0]) / 2 + offset[0])
    floor = s * (points[1][1] + offset[1])
    return local(360 - centre, MIDDLE_FLOOR_Y - floor)


def sprite(name, frame, pos, size, **extra):
    node = {"type": "Sprite", "name": name, "frame": frame, "position": pos, "size": size}
    node.update(extra)
    return node


def pegs(highlight):
    out = []
    n = 0
    # Seven staggered rows of six, far enough from the walls and from each other that the ball never
    # wedges between two of them.
    for row in range(7):
        y = 876 - 32 * row
        xs = [250 + 40 * i for i in range(6)] if row % 2 == 0 else [270 + 40 * i for i in range(6)]
        for x in xs:
            n += 1
            if highlight:
                out.append(sprite("dot_%d" % n, "los_land/jackpot/dot_light.png", local(x, y), [PEG_SIZE, PEG_SIZE],
                                  visible=False))
            else:
                out.append(sprite("dot_%d" % n, "los_land/jackpot/dot.png", local(x, y), [PEG_SIZE, PEG_SIZE], tag=n))
    return out


def board():
    panels = []
    for k in range(1, 10):
        pos = middle_panel_position() if k == 5 else panel_position(k)
        panels.append(sprite("panel_%d" % k, "los_land/jackpot/panel_%d.png" % k, pos, [50, 200], scale=PANEL_SCALE))
    children = [
        sprite("bar", "los_land/jackpot/bar.png", local(360, 1010), [188, 42], tag=46),
        sprite("block", "los_land/jackpot/block.png", local(360, 20), [720, 20], tag=47),
        # Each wall's lowest inward corner sits on the top of the outer panel's wall, so no pocket is
        # left between them.
        {"type": "Node", "name": "wallRight", "position": local(516.9 - 338.4, 724.8 + 25.4), "tag": 48},
        {"type": "Node", "name": "wallLeft", "position": local(202.3 + 338.4, 724.8 + 25.4), "tag": 49},
        {"type": "Node", "name": "pegs", "children": pegs(False)},
        {"type": "Node", "name": "pegHighlights", "children": pegs(True)},
        sprite("square", "los_land/jackpot/square.png", local(360, 912), [36, 36], tag=45),
        {"type": "Node", "name": "bumperHolder", "position": local(360, 630), "children": [
            sprite("bumper_1", "los_land/jackpot/bumper.png", [-25, 0], [40, 70], tag=43),
            sprite("bumper_2", "los_land/jackpot/bumper.png", [25, 0], [40, 70], tag=44),
        ]},
        {"type": "Node", "name": "panels", "children": panels},
        sprite("catcher", "los_land/jackpot/catcher.png", [-109, -612], [50, 30], tag=50),
        sprite("ball", "los_land/jackpot/ball.png", [65, 121], [BALL_SIZE, BALL_SIZE], tag=0),
    ]
    return {"type": "Node", "name": "board", "position": list(BOARD), "children": children}


def button(name, pos, size, frame, title=None):
    node = {"type": "Button", "name": name, "position": pos, "size": size, "normal": frame, "touchEnabled": True}
    if title is not None:
        node["children"] = [{"type": "Text", "name": "Text", "position": [size[0] / 2, size[1] / 2],
                             "fontSize": 36, "text": title}]
    return node


def labels():
    places = {319: (360, 1140), 320: (360, 1090), 321: (360, 300), 322: (250, 200), 323: (470, 200),
              324: (130, 250), 325: (130, 60), 326: (590, 60), 327: (360, 1040), 328: (360, 260),
              329: (360, 520), 330: (360, 420), 331: (360, 380)}
    return [{"type": "Text", "name": "label_%d" % i, "position": list(p), "fontSize": 28, "text": "",
             "userData": "300*40"} for i, p in places.items()]


def result_panel():
    pictures = [sprite("success_%d" % i, "los_land/jackpot/success_%d.png" % i, [0, 60], [120, 120], visible=False)
                for i in range(1, 18)]
    return {"type": "Node", "name": "resultPanel", "position": [360, 350.09], "visible": False, "children": [
        sprite("ray", "los_land/jackpot/ray.png", [0, 60], [400, 400]),
        sprite("resultBack", "los_land/jackpot/result_back.png", [0, 0], [560, 420]),
        *pictures,
        button("resultClose", [0, -150], [240, 90], "los_land/jackpot/collect.png"),
    ]}


def layout():
    root_children = [
        sprite("background", "los_land/jackpot/background.png", [360, 640], [768, 1356]),
        {"type": "Node", "name": "machine", "position": [360, 640]},
        board(),
        {"type": "Node", "name": "labels", "children": labels()},
        {"type": "Node", "name": "topBar", "position": [0, 1210], "children": [
            {"type": "Node", "name": "coinCounter", "position": [170, 0], "children": [
                {"type": "Button", "name": "counterButton", "size": [200, 60], "normal": "map/counter/coin_bar.png",
                 "pressed": "map/counter/coin_bar.png", "touchEnabled": True, "children": [
                     {"type": "Text", "name": "Text", "position": [110, 30], "fontSize": 30, "userData": "130*44"},
                     {"type": "ImageView", "name": "plusMark", "frame": "map/counter/plus.png", "position": [188, 30],
                      "size": [36, 36]}]},
                {"type": "ImageView", "name": "coinIcon", "frame": "map/counter/coin.png", "position": [-84, 0],
                 "size": [64, 64]}]},
            button("closeButton", [660, 0], [80, 80], "los_land/jackpot/close.png"),
        ]},
        button("payButton", [360, 130], [240, 100], "los_land/jackpot/pay.png", "3500"),
        button("freeButton", [360, 130], [240, 100], "los_land/jackpot/free.png", "0"),
        button("bonusButton", [130, 130], [160, 100], "los_land/jackpot/bonus.png"),
        {"type": "LoadingBar", "name": "bonusBar", "position": [130, 200], "size": [198, 20],
         "image": "los_land/jackpot/bonus_bar.png", "percent": 0},
        button("videoButton", [590, 130], [160, 100], "los_land/jackpot/video.png"),
        {"type": "Text", "name": "playerLabel", "position": [560, 1140], "fontSize": 28, "text": ""},
        sprite("avatarPlace", "los_land/jackpot/avatar_place.png", [460, 1140], [64, 64], visible=False),
        result_panel(),
    ]
    return {
        "version": 1,
        "root": {"type": "Node", "name": "jackpotDropRoot", "size": [720, 1280], "children": root_children},
        "timeline": {"frames": 130, "ranges": {"open": [0, 130]}, "tracks": [
            {"node": "topBar", "property": "position", "keys": [[0, [0, 1400]], [40, [0, 1210]]]},
            {"node": "payButton", "property": "scale", "keys": [[0, 0], [60, 0], [90, 1.1], [100, 1]]},
            {"node": "freeButton", "property": "scale", "keys": [[0, 0], [60, 0], [90, 1.1], [100, 1]]},
            {"node": "bonusButton", "property": "scale", "keys": [[0, 0], [70, 0], [100, 1.1], [110, 1]]},
            {"node": "videoButton", "property": "scale", "keys": [[0, 0], [80, 0], [110, 1.1], [120, 1]]},
        ]},
    }


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "assets", "layouts", "jackpot_drop.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(layout(), f, indent=1)
        f.write("\n")
