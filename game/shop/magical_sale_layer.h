#pragma once
// The magical sale. For now its reset, which the purchase delivery runs after granting the sale's
// bundle (store slot 30); the sale's progress, screens and icon come with the sale itself.
#include "engine/node.h"

class MagicalSaleLayer : public engine::Layer {
public:
    // Level, stars in the bar, pending stars and times shown, joined by "*".
    static constexpr const char* kConfigKey = "magical_sale_config";
    static constexpr int kStoreSlot = 30;

    // Progress back to zero: four zero entries, saved.
    static void reset();
};

// The sale's entry in the purchase delivery.
void registerMagicalSaleDelivery();
