#pragma once
// The dice board event with cash and buildings. For now its dice, which the inventory routes here as
// GameItem 17.
#include "engine/node.h"

class DiceBoardLayer : public engine::Layer {
public:
    static constexpr int kStartDice = 3;
    // "monopoly_dice_count" = max(0, count + n); posts nothing.
    static void addDice(int n);
    // "monopoly_dice_count" (default 3), never negative.
    static int diceCount();
};
