#pragma once
// The rotating sale's offer of type 4: 135,000 coins (store slot 13). After its long opening (frames 0 to
// 355) it keeps repeating the part from frame 115; its buy button and one label sit beside the panel.
#include "engine/object.h"
#include "game/shop/sale_offer_popup.h"

class PurchaseOfferLayer : public SaleOfferPopup {
public:
    static constexpr int kType = 4;
    static constexpr int kLayoutId = 1462;
    static constexpr int kNodeNameId = kFirstNodeNameId + kType;

    static PurchaseOfferLayer* create() { return engine::makeObject<PurchaseOfferLayer>(); }
    bool init() override;
    const char* typeName() const override { return "PurchaseOfferLayer"; }

    static const SaleOfferShape& offerShape();
};
