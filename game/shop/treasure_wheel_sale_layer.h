#pragma once
// The wheel's last chance once a sector beyond the first pays x100: one more spin through store slot 12.
// The wheel's first close opens it; the delivery of the slot closes it (close). It sits on the wheel,
// so it posts nothing for the map's chain.
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/shop/treasure_wheel_spin_offer.h"

class TreasureWheelSaleLayer : public TreasureWheelSpinOffer {
public:
    static constexpr int kNameId = 2805;
    static constexpr int kLayoutId = 2358;
    static constexpr const char* kTextTable = "exciting_treasure_wheel.csv";

    static TreasureWheelSaleLayer* create() { return engine::makeObject<TreasureWheelSaleLayer>(); }
    // Adds one to parent (z 0, under the name of kNameId) unless one is open there; the offer there, or
    // null when it cannot be made.
    static TreasureWheelSaleLayer* open(engine::Node* parent);

    bool init() override;
    const char* typeName() const override { return "TreasureWheelSaleLayer"; }
    // The close from outside, when the spin it sold is delivered: with its animation, once.
    void close();
};
