#pragma once
// The wheel's last chance while only its first sector pays x100: a spin through store slot 12, with two
// buttons that close it. The wheel's first close opens it; the delivery of the slot removes it at once.
// It sits on the wheel, so it posts nothing for the map's chain.
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/shop/treasure_wheel_spin_offer.h"

class TreasureWheelOfferLayer : public TreasureWheelSpinOffer {
public:
    static constexpr int kNameId = 2804;
    static constexpr int kLayoutId = 2346;
    static constexpr const char* kTextTable = "exciting_treasure_wheel.csv";

    static TreasureWheelOfferLayer* create() { return engine::makeObject<TreasureWheelOfferLayer>(); }
    // Adds one to parent (z 0, under the name of kNameId) unless one is open there; the offer there, or
    // null when it cannot be made.
    static TreasureWheelOfferLayer* open(engine::Node* parent);

    bool init() override;
    const char* typeName() const override { return "TreasureWheelOfferLayer"; }

    engine::Button* secondCloseButton() const { return secondCloseButton_; }

private:
    engine::Button* secondCloseButton_ = nullptr;
};
