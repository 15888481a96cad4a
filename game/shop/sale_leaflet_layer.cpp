/*
 * Supplies a shape that keeps the default frames, so the opening plays 0 to 20, the close 80 to
 * 100, and startLoop is not scheduled.
 */
#include "game/shop/sale_leaflet_layer.h"

const SaleOfferShape& SaleLeafletLayer::offerShape() {
    static const SaleOfferShape shape{
        .what = "sale leaflet offer",
        .type = kType,
        .layoutId = kLayoutId,
        .titleRow = 11,
        .styledLabel = {.ids = {232}},
        .styledRow = 12,
        .styledLines = 1,
        .plainLabel = {.ids = {233}},
        .plainRow = 7,
        .buyButton = {.ids = {7}},
    };
    return shape;
}

bool SaleLeafletLayer::init() { return Layer::init() && initShape(offerShape()); }
