/*
 * Hands the base popup a constant description of this offer, built once on first use, from which
 * initShape() sets the popup up.
 */
#include "game/shop/offer_popup_layer.h"

const SaleOfferShape& OfferPopupLayer::offerShape() {
    static const SaleOfferShape shape{
        .what = "sale offer popup",
        .type = kType,
        .layoutId = kLayoutId,
        .titleRow = 8,
        .plainLabel = {.ids = {222}},
        .plainRow = 1,
        .buyButton = {.ids = {7}},
    };
    return shape;
}

bool OfferPopupLayer::init() { return Layer::init() && initShape(offerShape()); }
