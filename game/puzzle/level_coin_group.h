#pragma once
// The coin group that both level result screens show: three captions, the coins collected in the
// level, the won coins and their total.
#include "engine/node.h"
#include "engine/widgets.h"

struct LevelCoinGroup {
    engine::Text* captions[3] = {};
    engine::Text* total = nullptr;
    engine::Text* levelCoins = nullptr;
    engine::Text* wonCoins = nullptr;
    // The box of the won coins (the level-complete screen's bonus tag sits in it).
    engine::Node* wonBox = nullptr;

    bool complete() const;
    // Finds the group's labels in panel (what is missing stays null) and writes the captions' texts.
    static LevelCoinGroup find(engine::Node* panel);
};
