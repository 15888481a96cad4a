#pragma once
// The rotating sale's offer of type 1: two each of four boosters and 92,000 coins (store slot 16).
#include "engine/object.h"
#include "game/shop/sale_offer_popup.h"

class BundleSaleLayer : public SaleOfferPopup {
public:
    static constexpr int kType = 1;
    static constexpr int kLayoutId = 223;
    static constexpr int kNodeNameId = kFirstNodeNameId + kType;

    static BundleSaleLayer* create() { return engine::makeObject<BundleSaleLayer>(); }
    bool init() override;
    const char* typeName() const override { return "BundleSaleLayer"; }

    static const SaleOfferShape& offerShape();
};
