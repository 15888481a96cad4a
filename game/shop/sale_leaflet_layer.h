#pragma once
// The rotating sale's offer of type 3: eleven shuffles and 96,000 coins (store slot 14).
#include "engine/object.h"
#include "game/shop/sale_offer_popup.h"

class SaleLeafletLayer : public SaleOfferPopup {
public:
    static constexpr int kType = 3;
    static constexpr int kLayoutId = 2706;
    static constexpr int kNodeNameId = kFirstNodeNameId + kType;

    static SaleLeafletLayer* create() { return engine::makeObject<SaleLeafletLayer>(); }
    bool init() override;
    const char* typeName() const override { return "SaleLeafletLayer"; }

    static const SaleOfferShape& offerShape();
};
