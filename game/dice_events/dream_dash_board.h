#pragma once
// The dream-dash dice event. For now its dice, which the inventory routes here as GameItem 21, and
// the goods of its three paid offers (store slots 20 to 22).
#include "engine/node.h"

class DreamDashBoard : public engine::Layer {
public:
    static constexpr int kStartDice = 3;
    // "dice_count" = max(0, count + n), then posts "add_dice_num".
    static void addDice(int n);
};

// The paid offers' entry in the purchase delivery.
void registerDreamDashDelivery();
