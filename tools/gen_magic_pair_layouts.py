#!/usr/bin/env python3
"""Writes the magic pair's card layouts: the card with its timeline and the ten level layouts, whose
direct children are the card slots (each one a copy of the card's nodes).

Run from the repository root: python3 tools/gen_magic_pair_layouts.py
"""
import json
import os

OUT = "assets/layouts"
# Card slots of the levels 1..10: even counts, at most 30 (fifteen faces, two of each).
SLOTS = [4, 6, 8, 8, 10, 12, 14, 16, 18, 20]
COLUMNS = 4
CARD_W, CARD_H = 120, 150
PITCH_X, PITCH_Y = 140, 160
TOP_Y = 1010
CENTRE_X = 360


def card_children():
    return [
        {
            "type": "Button", "name": "cardButton", "size": [CARD_W, CARD_H],
            "normal": "fast/french/card_frame.png", "pressed": "fast/french/card_frame.png",
            "touchEnabled": True,
            "children": [
                {"type": "Sprite", "name": "cardBack", "frame": "fast/french/card_back.png",
                 "position": [CARD_W / 2, CARD_H / 2]},
                {"type": "Node", "name": "cardFront", "position": [CARD_W / 2, CARD_H / 2], "visible": False,
                 "children": [
                     {"type": "Sprite", "name": "cardFace", "frame": "fast/french/item1.png"},
                 ]},
            ],
        }
    ]


def card_timeline():
    # 1..31 enters face down, 31..76 turns up, 90..135 turns down, 151..189 the match.
    flat = [0, 1]
    one = [1, 1]
    return {
        "frames": 189,
        "ranges": {"enter": [1, 31], "reveal": [31, 76], "hide": [90, 135], "match": [151, 189]},
        "tracks": [
            {"node": "", "property": "scale", "keys": [[1, [0, 0]], [24, [1.1, 1.1]], [31, one]]},
            {"node": "cardButton", "property": "scale",
             "keys": [[31, one], [53, flat], [76, one], [90, one], [112, flat], [135, one], [151, one],
                      [165, [1.15, 1.15]], [189, one]]},
            {"node": "cardButton/cardBack", "property": "visible",
             "keys": [[0, True], [53, False], [112, True], [151, False]]},
            {"node": "cardButton/cardFront", "property": "visible",
             "keys": [[0, False], [53, True], [112, False], [151, True]]},
        ],
    }


def write(name, doc):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def slot_position(i, count):
    rows = (count + COLUMNS - 1) // COLUMNS
    row, col = divmod(i, COLUMNS)
    in_row = min(COLUMNS, count - row * COLUMNS)
    x = CENTRE_X + (col - (in_row - 1) / 2) * PITCH_X
    y = TOP_Y - row * PITCH_Y - (5 - rows) * PITCH_Y / 2
    return [round(x, 2), round(y, 2)]


def main():
    write("magic_pair_card.json", {
        "version": 1,
        "root": {"type": "Node", "name": "cardSlot", "children": card_children()},
        "timeline": card_timeline(),
    })
    for level, count in enumerate(SLOTS, start=1):
        slots = []
        for i in range(count):
            slots.append({"type": "Node", "name": "card%d" % (i + 1), "position": slot_position(i, count),
                          "children": card_children()})
        write("magic_pair_level_%02d.json" % level, {
            "version": 1,
            "root": {"type": "Node", "name": "magicPairLevel%d" % level, "children": slots},
        })


if __name__ == "__main__":
    main()
