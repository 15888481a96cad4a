#pragma once
// Shared pieces of the purchase tests: a running scene with the purchase delivery, paid slots, the
// slots the delivery logged, and the popups it showed.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "game/map/purchase_aware_scene.h"
#include "game/services/coin_store.h"
#include "game/services/message_popup_layer.h"
#include "tests/support/fixture.h"

namespace tilecore::testing {

class PurchaseTest : public EngineTest {
protected:
    // Runs a new scene base; its first pass comes a second later.
    PurchaseAwareScene* runScene() {
        PurchaseAwareScene* s = PurchaseAwareScene::create();
        engine::Director::instance().runWithScene(s);
        frame();
        return s;
    }
    // What the phone's callback does for each payment.
    static void pay(int slot, int times = 1) {
        for (int i = 0; i < times; ++i) CoinStore::setItemBought(slot, true);
    }
    static int pending(int slot) { return CoinStore::pendingCount(slot); }
    // The scene's next once-a-second pass.
    void pass() { advance(1.0); }

    // The slots delivered so far, in the order the delivery logged them.
    static std::vector<int> deliveredSlots() {
        std::vector<int> slots;
        for (const engine::LogLine& line : engine::Log::history()) {
            int slot = 0;
            char rest[16] = {};
            if (std::sscanf(line.text.c_str(), "purchase: slot %d delivered%1s", &slot, rest) == 2) slots.push_back(slot);
        }
        return slots;
    }
    // The message popups on the scene, bottom to top.
    static std::vector<MessagePopupLayer*> messagePopups(engine::Node* scene) {
        std::vector<MessagePopupLayer*> popups;
        for (engine::Node* child : scene->getChildren())
            if (auto* popup = dynamic_cast<MessagePopupLayer*>(child)) popups.push_back(popup);
        return popups;
    }
};

}  // namespace tilecore::testing
