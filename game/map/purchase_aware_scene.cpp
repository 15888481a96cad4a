/*
 * Gives a scene its purchase services: a bridge node for rewarded videos, a store that opens on a
 * notification, and a repeating delivery pass. A derived scene gets them by calling this init
 * first, and must stop when it returns false. The destructor removes the observers that captured
 * the scene.
 */
#include "game/map/purchase_aware_scene.h"

#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/map/coin_store_popup.h"
#include "game/map/purchase_delivery.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/text_service.h"

bool PurchaseAwareScene::init() {
    if (!Scene::init()) return false;
    if (RewardedVideoBridge* bridge = RewardedVideoBridge::create()) addChild(bridge);
    engine::NotificationCenter::instance().addObserver(this, kShowCoinStore, [this](engine::Object*) { openCoinStore(); });
    // The engine's per-frame update runs on the scene; it draws nothing.
    scheduleUpdate();
    schedule([this](float) { checkPurchases(); }, kDeliverySeconds, "purchase_delivery");
    return true;
}

PurchaseAwareScene::~PurchaseAwareScene() { engine::NotificationCenter::instance().removeAllObservers(this); }

PurchaseAwareScene* PurchaseAwareScene::createWithPhysics() {
    PurchaseAwareScene* scene = create();
    if (scene) scene->enablePhysics();
    return scene;
}

void PurchaseAwareScene::openCoinStore() {
    // With no gate set the store is free to open; a gate that returns true drops this request, and
    // it is not kept for later.
    if (storeBlocked_ && storeBlocked_()) return;
    const std::string name = getNameTableString(CoinStorePopup::kNodeNameId);
    // The name under which the store is added is also the test for an open one, so a repeated
    // request adds no second store.
    if (getChildByName(name)) return;
    if (CoinStorePopup* store = CoinStorePopup::create()) {
        addChild(store, 1, name);
    } else {
        TC_WARN("the coin store could not be made");
    }
}

void PurchaseAwareScene::checkPurchases() { runPurchaseDelivery(*this); }
