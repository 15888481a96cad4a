#pragma once
// The rotating sale's offer of type 2: two of each of the seven boosters and 12,000 coins (store slot 15).
// It reads one text beside its title.
#include "engine/object.h"
#include "game/shop/sale_offer_popup.h"

class OfferPopupLayer : public SaleOfferPopup {
public:
    static constexpr int kType = 2;
    static constexpr int kLayoutId = 213;
    static constexpr int kNodeNameId = kFirstNodeNameId + kType;

    static OfferPopupLayer* create() { return engine::makeObject<OfferPopupLayer>(); }
    bool init() override;
    const char* typeName() const override { return "OfferPopupLayer"; }

    static const SaleOfferShape& offerShape();
};
