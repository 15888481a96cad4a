/*
 * Describes one offer as a constant shape and hands it to the shared initShape, which finds the
 * widgets, starts the opening and binds the buttons.
 */
#include "game/shop/program_sale_layer.h"

const SaleOfferShape& ProgramSaleLayer::offerShape() {
    // Static because initShape keeps a pointer to it.
    static const SaleOfferShape shape{
        .what = "program sale offer",
        .type = kType,
        .layoutId = kLayoutId,
        .openTo = 65,
        .closeFrom = 100,
        .closeTo = 120,
        .titleHolderId = 2067,
        .titleRow = 0,
        .styledLabel = {.ids = {232}},
        .styledRow = 2,
        .styledLines = 2,
        .plainLabel = {.ids = {2072, 222}},
        .plainRow = 1,
        .buyButton = {.ids = {7}},
    };
    return shape;
}

bool ProgramSaleLayer::init() { return Layer::init() && initShape(offerShape()); }
