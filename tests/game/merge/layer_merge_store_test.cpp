/*
 * Checks the merge store: the timed discount, the chest sold for coins, the packs bought with real
 * payments and the popup shown when a pack arrives. Buying a pack takes two steps. A press sends a
 * purchase message and locks the pack buttons, and later a payment is queued with pay() and handed
 * out by pass(), which grants the goods and lifts the lock. Coins, chest counts and the discount's
 * end live in shared state, so the tests set or reset them before checking exact numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/merge/layer_merge_store.h"
#include "game/merge/node_merge_chest.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/screen_test_support.h"

using namespace tilecore::testing;

namespace {

// Adds the coin and store helpers to the purchase fixture, whose pay(), pass(), pending() and
// messages() stand in for the payment side.
class MergeStoreTest : public PurchaseTest {
protected:
    engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
    void setCoins(int n) { CoinWallet::add(n - CoinWallet::balance()); }
    // A store on a running scene, its opening played.
    LayerMergeStore* openStore() {
        host_ = runScene();
        LayerMergeStore* shop = LayerMergeStore::openOn(host_);
        advance(1.2);
        return shop;
    }
    // Set by openStore or by the test itself. The store and the delivery popup are both looked up
    // as its children.
    PurchaseAwareScene* host_ = nullptr;
};

TEST_F(MergeStoreTest, DiscountWindowLastsADayThenRestsADay) {
    // Read once and reused, so that the ends in the table and the expected values refer to the
    // same second.
    const int now = secondsNow();
    struct Case {
        const char* what;
        int end;  // 0: never set
        int left;
        // The setting holds the window's end. With an end from now + 1 to now + 86400 the window
        // is open; from now down to now - 86399 it rests with 0 left. Any other end, whether
        // unset, a full day past or too far ahead, starts a new window.
        bool newWindow;
    } cases[] = {
        {"first opening", 0, 86400, true},
        {"inside the window", now + 100, 100, false},
        {"a whole day ahead", now + 86400, 86400, false},
        {"window just ended", now, 0, false},
        {"last second of the rest", now - 86399, 0, false},
        {"a full day after the end", now - 86400, 86400, true},
        {"an end too far ahead", now + 86401, 86400, true},
    };
    for (const Case& c : cases) {
        store().setInt(LayerMergeStore::kDiscountKey, c.end);
        // This call also writes: when a new window is due it stores now + 86400, so it has to run
        // before the setting is read below.
        EXPECT_EQ(LayerMergeStore::secondsLeft(), c.left) << c.what;
        EXPECT_EQ(store().getInt(LayerMergeStore::kDiscountKey, 0), c.newWindow ? now + 86400 : c.end) << c.what;
    }
}

TEST_F(MergeStoreTest, TheDiscountedOfferShowsOnlyInsideTheWindow) {
    // Three seconds, because opening the store already uses 1.2 of them. That leaves 2 on the
    // countdown, and the next 2.0 seconds pass the end.
    store().setInt(LayerMergeStore::kDiscountKey, secondsNow() + 3);
    LayerMergeStore* shop = openStore();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(LayerMergeStore::openOn(host_), shop);  // never a second one
    ASSERT_NE(shop->button(7), nullptr);
    EXPECT_TRUE(shop->button(7)->isVisible());
    EXPECT_TRUE(shop->inWindowNode()->isVisible());
    EXPECT_FALSE(shop->outOfWindowNode()->isVisible());
    EXPECT_EQ(shop->countdownLabel()->getString(), formatCountdown(2));

    advance(2.0);  // the window's end: the tick redraws
    EXPECT_FALSE(shop->button(7)->isVisible());
    EXPECT_FALSE(shop->inWindowNode()->isVisible());
    EXPECT_TRUE(shop->outOfWindowNode()->isVisible());
    EXPECT_EQ(shop->countdownLabel()->getString(), formatCountdown(0));
}

TEST_F(MergeStoreTest, ChestForCoinsNeedsTheWholePrice) {
    int coinStoreCalls = 0;
    // The callback counts into a local variable, so it is removed at the end of the test.
    engine::NotificationCenter::instance().addObserver(this, "show_coins_store",
                                                       [&](engine::Object*) { ++coinStoreCalls; });
    LayerMergeStore* shop = openStore();
    ASSERT_NE(shop->button(1), nullptr);
    EXPECT_EQ(shop->counterLabel()->getString(), "x2");

    // Exactly the price, so the balance must fall to 0; one coin less is tried further down.
    setCoins(4000);
    ASSERT_TRUE(press(shop->button(1)));
    // Paid and owned in the frame of the press; the counter shows it when the flight lands.
    EXPECT_EQ(CoinWallet::balance(), 0);
    EXPECT_EQ(NodeMergeChest::count(0), 3);
    EXPECT_EQ(sounds("aad_par_edge"), 1);
    // Long enough for the chest to land. Until then the counter lags behind the saved count.
    advance(1.3);
    EXPECT_EQ(shop->counterLabel()->getString(), "x3");
    EXPECT_EQ(shop->chestsInFlight(), 0);

    // One coin short: the coin store is asked for and nothing is paid.
    setCoins(3999);
    ASSERT_TRUE(press(shop->button(1)));
    // The refused press asks for the coin store once, and the chest count and sound count stay as
    // the first purchase left them.
    EXPECT_EQ(coinStoreCalls, 1);
    EXPECT_EQ(CoinWallet::balance(), 3999);
    EXPECT_EQ(NodeMergeChest::count(0), 3);
    EXPECT_EQ(sounds("aad_par_edge"), 1);
    engine::NotificationCenter::instance().removeObserver(this, "show_coins_store");
}

TEST_F(MergeStoreTest, PackButtonsSendOnceUntilTheDelivery) {
    LayerMergeStore* shop = openStore();
    struct Case {
        int tag;
        int message;
    } cases[] = {{2, 73}, {3, 74}, {7, 75}};
    for (const Case& c : cases) {
        ASSERT_TRUE(press(shop->button(c.tag))) << c.tag;
        EXPECT_EQ(messages(c.message), 1) << c.tag;
        // Each press locks all the pack buttons, so the next case could send nothing without this.
        shop->unlockPurchases();
    }
    // The first of these three presses sends message 74 and locks. The second press on 3 and the
    // one on 2 still land but send nothing, so 74 stands at 2, counting the loop's press, and 73
    // stays at 1.
    ASSERT_TRUE(press(shop->button(3)));
    ASSERT_TRUE(press(shop->button(3)));
    ASSERT_TRUE(press(shop->button(2)));
    EXPECT_EQ(messages(74), 2);
    EXPECT_EQ(messages(73), 1);

    // The delivery grants the pack, shows its popup and lets the buttons buy again.
    const int coins = CoinWallet::balance();
    // pay() only queues slot 24; the pack is granted by the pass that follows.
    pay(24);
    pass();
    EXPECT_EQ(NodeMergeChest::count(2), 1);
    EXPECT_EQ(CoinWallet::balance(), coins + 50000);
    auto* popup = host_->getChildByName<LayerMergeStoreComplete>(LayerMergeStoreComplete::kNodeName);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 3);
    // The delivery has lifted the lock without a call to unlockPurchases, so a third message 74
    // goes out.
    ASSERT_TRUE(press(shop->button(3)));
    EXPECT_EQ(messages(74), 3);
}

TEST_F(MergeStoreTest, CompletePopupShowsThePackAndCloses) {
    struct Case {
        int slot;
        int kind1Chests;
        int kind2Chests;
        const char* coins;
    } cases[] = {{23, 1, 0, "20,000"}, {24, 0, 1, "50,000"}};
    for (const Case& c : cases) {
        // Starts the case on an empty store. Otherwise the kind 1 chest from slot 23 would still
        // be counted in the case for slot 24.
        store().useMemory();
        // The store is not opened here: the popup has to appear on any running scene that takes
        // deliveries.
        host_ = runScene();
        pay(c.slot);
        pass();
        EXPECT_EQ(NodeMergeChest::count(1), c.kind1Chests) << c.slot;
        EXPECT_EQ(NodeMergeChest::count(2), c.kind2Chests) << c.slot;
        auto* popup = host_->getChildByName<LayerMergeStoreComplete>(LayerMergeStoreComplete::kNodeName);
        ASSERT_NE(popup, nullptr) << c.slot;
        engine::Node* panel = popup->panel();
        EXPECT_EQ(engine::Layout::child(panel, "chestKind1")->isVisible(), c.kind1Chests == 1) << c.slot;
        EXPECT_EQ(engine::Layout::child(panel, "chestKind2")->isVisible(), c.kind2Chests == 1) << c.slot;
        EXPECT_EQ(engine::Layout::child<engine::Text>(panel, "levelCoinsText")->getString(), c.coins) << c.slot;
        EXPECT_EQ(engine::Layout::childByPath<engine::Text>(panel, "title/Text")->getString(), getStringById(444));
        // Lets the opening play before the press; the wait after it covers the closing.
        advance(0.5);
        ASSERT_TRUE(press(popup->confirmButton())) << c.slot;
        advance(0.4);
        EXPECT_EQ(host_->getChildByName(LayerMergeStoreComplete::kNodeName), nullptr) << c.slot;
    }
}

TEST_F(MergeStoreTest, TwoPacksInOneFrameComeOnTwoPasses) {
    host_ = runScene();
    pay(24);
    pay(25);
    // One pass hands out one pack, so slot 25 stays pending until the second pass. The packs come
    // in the order they were paid.
    pass();
    EXPECT_EQ(NodeMergeChest::count(2), 1);
    EXPECT_EQ(pending(25), 1);
    pass();
    EXPECT_EQ(NodeMergeChest::count(2), 2);
    EXPECT_EQ(pending(25), 0);
    EXPECT_EQ(deliveredSlots(), (std::vector<int>{24, 25}));
}

TEST_F(MergeStoreTest, InfoButtonsShowTheirTipAndCloseActsOnce) {
    LayerMergeStore* shop = openStore();
    const int infoTexts[] = {417, 418, 419};
    // Tags 4 to 6 map to the texts by tag - 4, so tag 5 shows text 418. The bubble is added to the
    // button's parent, not to the store.
    for (int tag = 4; tag <= 6; ++tag) {
        ASSERT_TRUE(press(shop->button(tag))) << tag;
        auto* tip = shop->button(tag)->getParent()->getChildByName<NodeMergeItemTip>("shopTipBubble");
        ASSERT_NE(tip, nullptr) << tag;
        EXPECT_EQ(tip->label()->getString(), breakLongString(getStringById(infoTexts[tag - 4]), 2)) << tag;
        EXPECT_EQ(tip->getPosition(), engine::Vec2(0, 175)) << tag;
    }
    ASSERT_TRUE(press(shop->button(0)));
    // Both presses come while the store is closing and may not land. They must neither add a chest
    // to the default 2 nor close a second time.
    press(shop->button(0));
    press(shop->button(1));
    EXPECT_EQ(NodeMergeChest::count(0), 2);
    EXPECT_EQ(sounds("aad_met_back"), 2);
    advance(0.4);
    EXPECT_EQ(host_->getChildByName(LayerMergeStore::kNodeName), nullptr);
    // The static pointer has to be cleared on closing, or openOn would hand out a store that is
    // gone.
    EXPECT_EQ(LayerMergeStore::instance, nullptr);
}

}  // namespace
