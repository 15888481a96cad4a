#pragma once
// The rotating sale's offer of type 0: two of each of the seven boosters and 70,000 coins (store slot 17).
// Its title sits on a banner, and its opening is longer than the others'.
#include "engine/object.h"
#include "game/shop/sale_offer_popup.h"

class ProgramSaleLayer : public SaleOfferPopup {
public:
    static constexpr int kType = 0;
    static constexpr int kLayoutId = 2060;
    static constexpr int kNodeNameId = kFirstNodeNameId + kType;

    static ProgramSaleLayer* create() { return engine::makeObject<ProgramSaleLayer>(); }
    bool init() override;
    const char* typeName() const override { return "ProgramSaleLayer"; }

    static const SaleOfferShape& offerShape();
};
