#pragma once
// The merge event's chests. For now their counts by type, which the merge shop's packs add to (store
// slots 23 to 25); the chest node and its opening come with the merge board.
#include <string>

#include "engine/node.h"

class NodeMergeChest : public engine::Node {
public:
    static constexpr const char* kCountKeyPrefix = "merge_chest_count";
    static constexpr const char* kChangedNotification = "merge_chest_changed";

    // "merge_chest_count" followed by the type.
    static std::string countKey(int type);
    // Never negative.
    static int chestCount(int type);
    // max(0, count + n) for the type, then "merge_chest_changed".
    static void addChests(int n, int type);
};

// The merge shop's entry in the purchase delivery.
void registerMergeShopDelivery();
