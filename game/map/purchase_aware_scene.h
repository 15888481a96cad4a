#pragma once
// The base of the main map and the play scene: the rewarded-video bridge node, the coin store that
// opens on "show_coins_store", and the purchase delivery, run once a second on whichever scene runs.
#include <functional>

#include "engine/node.h"
#include "engine/object.h"

class PurchaseAwareScene : public engine::Scene {
public:
    static constexpr float kDeliverySeconds = 1.0f;
    static constexpr const char* kShowCoinStore = "show_coins_store";

    static PurchaseAwareScene* create() { return engine::makeObject<PurchaseAwareScene>(); }
    // The same with a physics world.
    static PurchaseAwareScene* createWithPhysics();
    bool init() override;
    ~PurchaseAwareScene() override;
    const char* typeName() const override { return "PurchaseAwareScene"; }

    // Adds the coin store at z 1 under its node name, unless one is open or the gate holds it back.
    void openCoinStore();
    // A screen that must not be covered while it plays (a drop in flight) holds the store back.
    void setCoinStoreGate(std::function<bool()> blocked) { storeBlocked_ = std::move(blocked); }
    // One delivery pass.
    void checkPurchases();

private:
    std::function<bool()> storeBlocked_;
};
