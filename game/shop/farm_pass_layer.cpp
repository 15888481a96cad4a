#include "game/shop/farm_pass_layer.h"

#include <algorithm>
#include <climits>

#include "engine/settings_store.h"
#include "game/map/purchase_delivery.h"
#include "game/services/stored_settings.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::string deliverVip(engine::Scene& scene, int slot) {
    FarmPassLayer::setVip();
    delivery::removeScreen(scene, FarmPassLayer::kVipOfferNameId);
    delivery::popupNotBuilt(slot, "season pass purchase-complete popup");
    std::string text = "the paid track of season ";
    text += std::to_string(FarmPassLayer::season());
    return text;
}

}  // namespace

int FarmPassLayer::season() { return store().getIntInRange(kSeasonKey, 0, 0, INT_MAX); }

std::string FarmPassLayer::vipKey(int season) { return numberedKey(kVipKeyPrefix, season); }

bool FarmPassLayer::isVip() { return store().getInt(vipKey(season()), 0) == 1; }

void FarmPassLayer::setVip() { store().setInt(vipKey(season()), 1); }

void registerFarmPassDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::SeasonPass;
    entry.slots = {FarmPassLayer::kStoreSlot};
    entry.deliver = deliverVip;
    addPurchaseDelivery(entry);
}
