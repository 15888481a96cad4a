#pragma once
// One selectable pre-level booster of the level-start popup. The button's screen is built with the
// popup; what the play layer needs of it now is how a chosen booster is taken at the level's start.
#include "engine/node.h"
#include "game/inventory/game_item.h"

class ItemBoosterButton : public engine::Node {
public:
    // Takes one of item when the player owns one and no unlimited period of it runs; returns the count
    // left (unchanged when nothing was taken).
    static int useOne(GameItem item);

    const char* typeName() const override { return "ItemBoosterButton"; }
};
