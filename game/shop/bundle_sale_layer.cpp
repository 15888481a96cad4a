/*
 * Describes one sale offer as data (layout, text rows, node ids) and hands it to initShape, which
 * runs only after Layer::init has succeeded.
 */
#include "game/shop/bundle_sale_layer.h"

const SaleOfferShape& BundleSaleLayer::offerShape() {
    static const SaleOfferShape shape{
        .what = "bundle sale offer",
        .type = kType,
        .layoutId = kLayoutId,
        .titleRow = 5,
        .styledLabel = {.ids = {232}},
        .styledRow = 6,
        .styledLines = 2,
        .plainLabel = {.ids = {233}},
        .plainRow = 7,
        .buyButton = {.ids = {7}},
    };
    return shape;
}

bool BundleSaleLayer::init() { return Layer::init() && initShape(offerShape()); }
