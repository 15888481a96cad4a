#pragma once
// The monthly collection. For now its paid track, which the purchase delivery unlocks when store slot
// 19 is paid; the collection's screens come with the event itself.
#include "engine/node.h"

class MonthlyCollectionLayer : public engine::Layer {
public:
    static constexpr const char* kVipKey = "monthly_vip";
    static constexpr int kStoreSlot = 19;
    // Node name of the VIP offer on the running scene.
    static constexpr int kVipOfferNameId = 2796;

    static bool isVip();
    // "monthly_vip" = 1.
    static void setVip();
};

// The paid track's entry in the purchase delivery.
void registerMonthlyCollectionDelivery();
