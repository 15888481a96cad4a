#pragma once
// The jackpot drop game. For now its free drops, which the inventory routes here as GameItem 23.
#include "engine/node.h"

class SceneJackpotDrop : public engine::Layer {
public:
    // "dropFreeCount" += n; posts nothing. The count never goes below 0.
    static void addFreeDrops(int n);
};
