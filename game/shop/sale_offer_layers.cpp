/*
 * Gives the map's layer switch one creator for each offer class, so a stored sale type can be
 * turned into a popup without the caller knowing the class.
 */
#include "game/shop/sale_offer_layers.h"

#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/shop/bundle_sale_layer.h"
#include "game/shop/offer_popup_layer.h"
#include "game/shop/program_sale_layer.h"
#include "game/shop/purchase_offer_layer.h"
#include "game/shop/sale_leaflet_layer.h"

namespace {

// The offer of sale type t is the layer 7 + t.
template <class Offer>
void addOfferLayer() {
    // Type 3 becomes layer 10, the number TimedSalesManager::openCurrentLayer asks for.
    addMapLayer({.layer = kLayerProgramSale + Offer::kType,
                 .nodeNameId = Offer::kNodeNameId,
                 .create = []() -> engine::Node* { return Offer::create(); }});
}

}  // namespace

void registerSaleOfferLayers() {
    addOfferLayer<ProgramSaleLayer>();
    addOfferLayer<BundleSaleLayer>();
    addOfferLayer<OfferPopupLayer>();
    addOfferLayer<SaleLeafletLayer>();
    addOfferLayer<PurchaseOfferLayer>();
}
