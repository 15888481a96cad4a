/*
 * Supplies a shape whose opening hands over to a loop. The loop ends at frame 355, which is also
 * where the close begins.
 */
#include "game/shop/purchase_offer_layer.h"

const SaleOfferShape& PurchaseOfferLayer::offerShape() {
    // With no title holder id, the title parts are looked up in the panel itself.
    static const SaleOfferShape shape{
        .what = "purchase offer",
        .type = kType,
        .layoutId = kLayoutId,
        .openTo = 355,
        .loopFrom = 115,
        .closeFrom = 355,
        .closeTo = 375,
        .titleRow = 9,
        .styledLabel = {.ids = {232}},
        .styledRow = 10,
        .styledLines = 1,
        .plainLabel = {.fromHolder = true, .ids = {1473, 222}},
        .plainRow = 1,
        .buyButton = {.fromHolder = true, .ids = {36, 276}},
    };
    return shape;
}

bool PurchaseOfferLayer::init() { return Layer::init() && initShape(offerShape()); }
