#pragma once
// The season pass. For now its paid track of the current season, which the purchase delivery unlocks
// when store slot 29 is paid; the pass's screens come with the pass itself.
#include <string>

#include "engine/node.h"

class FarmPassLayer : public engine::Layer {
public:
    static constexpr const char* kSeasonKey = "flower_show_index";
    static constexpr const char* kVipKeyPrefix = "flower_vip";
    static constexpr int kStoreSlot = 29;
    // Node name of the pass's VIP offer on the running scene.
    static constexpr int kVipOfferNameId = 2794;

    // The current season, never below 0.
    static int season();
    // "flower_vip" followed by the season.
    static std::string vipKey(int season);
    static bool isVip();
    // Stores 1 under the current season's VIP key.
    static void setVip();
};

// The pass's entry in the purchase delivery.
void registerFarmPassDelivery();
