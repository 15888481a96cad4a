/*
 * Opens the refill popup on the running scene, seeds lives, clock, items and coins through the
 * settings store and wallet, and checks what a press spends and what the popup shows. Tests write
 * their state before open(), then move time with advance(), because the labels are redrawn once a
 * second and closing takes about a third of a second. Results are read from the shared store, from
 * the children of the scene and from the notifications that the fixture counts.
 */
#include "game/inventory/layer_lives_refill.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_lives.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/message_popup_layer.h"
#include "game/services/text_service.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class LivesRefillTest : public EngineTest {
protected:
    // The observer is keyed by this and its lambda writes to the fixture, so TearDown() removes it
    // before the engine itself is torn down.
    void SetUp() override {
        EngineTest::SetUp();
        engine::NotificationCenter::instance().addObserver(this, "check_show_layer",
                                                           [this](engine::Object*) { ++checks; });
    }
    void TearDown() override {
        engine::NotificationCenter::instance().removeAllObservers(this);
        EngineTest::TearDown();
    }
    LayerLivesRefill* open() {
        LayerLivesRefill* popup = LayerLivesRefill::create();
        EXPECT_NE(popup, nullptr);
        if (popup) scene()->addChild(popup, 0, LayerLivesRefill::kNodeName);
        return popup;
    }
    static void setItems(int n) { store().setInt(ItemInventory::countKey(kItemLivesRefill), n); }
    // The wallet is moved by a difference: with 5000 coins held, setCoins(4999) adds -1.
    static void setCoins(int n) { CoinWallet::add(n - CoinWallet::balance()); }
    // The tap goes through the director at the widget's position, so a layer lying on top can take
    // it; calling onTouch() directly skips that.
    static bool tap(engine::Widget* w) { return engine::Director::instance().tap(w->worldPosition()); }
    // Counts message popups among the direct children of the running scene, and checks the z-order
    // of each one on the way.
    static int messages() {
        int n = 0;
        for (engine::Node* child : engine::Director::instance().getRunningScene()->getChildren())
            if (dynamic_cast<MessagePopupLayer*>(child)) {
                ++n;
                EXPECT_EQ(child->getLocalZOrder(), LayerLivesRefill::kDoneZOrder);
            }
        return n;
    }

    // Number of "check_show_layer" notifications heard; a test that loops over cases has to set it
    // back to 0 itself.
    int checks = 0;
};

TEST_F(LivesRefillTest, OpensWithItsTextsAndTheTimeToTheNextLife) {
    store().setInt("livesNum", 0);
    // 100 seconds of an 1800-second period have gone, so the clock has to show 1700.
    store().setInt("lose_lives_time", secondsNow() - 100);
    LayerLivesRefill* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"light/aad_int_variable.ogg"});
    EXPECT_EQ(popup->headingLabel()->getString(), getStringById(1));
    EXPECT_EQ(popup->infoLabel()->getString(), getStringById(5));
    EXPECT_EQ(popup->refillButton()->getTitleRenderer()->getString(), getStringById(6));
    EXPECT_EQ(popup->clockLabel()->getString(), formatClockShort(1700));
    EXPECT_EQ(popup->livesLabel()->getString(), "0");
    EXPECT_EQ(popup->coinPriceLabel()->getString(), "5000");
    std::string threeLeft = "3 ";
    threeLeft += getStringById(15);
    EXPECT_EQ(popup->itemCountLabel()->getString(), threeLeft) << "three refills to start with";
    EXPECT_TRUE(popup->itemGroup()->isVisible());
    EXPECT_FALSE(popup->coinGroup()->isVisible());
    EXPECT_EQ(popup->closeButton()->getTag(), 0);
    EXPECT_EQ(popup->refillButton()->getTag(), 1);
    // The first child is the layout root, whose height is 0 here and 80 on a tall screen.
    EXPECT_EQ(popup->getChildren().front()->getPositionY(), 0);

    // It redraws every second.
    advance(1.0);
    EXPECT_EQ(popup->clockLabel()->getString(), formatClockShort(1699));
    // With no refill left, the next redraw swaps the item group for the coin price.
    setItems(0);
    advance(1.0);
    EXPECT_FALSE(popup->itemGroup()->isVisible());
    EXPECT_TRUE(popup->coinGroup()->isVisible());
}

TEST_F(LivesRefillTest, RaisedOnATallScreen) {
    setTallScreen(1);
    LayerLivesRefill* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getChildren().front()->getPositionY(), 80);
}

TEST_F(LivesRefillTest, WithNoCountdownTheClockKeepsItsText) {
    store().setInt("livesNum", 4);
    // 1790 of 1800 seconds have passed, which leaves 10.
    store().setInt("lose_lives_time", secondsNow() - 1790);
    LayerLivesRefill* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->clockLabel()->getString(), formatClockShort(10));
    // The period passes: the life comes back and the clock stops (lives full).
    advance(10.0);
    // The life is already back before the test calls regenerate() itself, so the open popup's own
    // redraw brought it.
    EXPECT_EQ(LayerLives::count(), 5);
    EXPECT_EQ(LayerLives::regenerate(), -1);
    advance(2.0);
    // The last countdown drawn was 1 second; a result of -1 leaves that text in place, while the
    // lives label still moves to 5.
    EXPECT_EQ(popup->clockLabel()->getString(), formatClockShort(1));
    EXPECT_EQ(popup->livesLabel()->getString(), "5");
}

TEST_F(LivesRefillTest, TheRefillSpendsAnItemOrCoinsOrAsksForTheStore) {
    // Each row starts with no lives. An item is spent before coins, and the price is 5000, so 4999
    // coins buy nothing and the store is asked for instead. The closes flag also decides the
    // expected number of messages, store posts and notifications.
    struct Case {
        const char* what;
        int items, coins;
        int itemsAfter, coinsAfter, livesAfter;
        bool closes;
    } cases[] = {
        {"an item, no coins", 1, 0, 0, 0, 5, true},
        {"no item, exactly the price", 0, 5000, 0, 0, 5, true},
        {"no item, one coin short", 0, 4999, 0, 4999, 0, false},
        {"two items, many coins", 2, 9000, 1, 9000, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh settings for each row, so nothing bought in the row before is left over.
        store().useMemory();
        engine::AudioEngine::clear();
        checks = 0;
        store().setInt("livesNum", 0);
        setItems(c.items);
        setCoins(c.coins);
        // Lives for one pass of the loop, so it holds this row's posts alone.
        tilecore::testing::PostRecorder posts;
        // The reference keeps the popup alive after it leaves the scene, so isClosing() and
        // getParent() can still be read.
        engine::Ref<LayerLivesRefill> popup = open();
        ASSERT_TRUE(popup);
        advance(0.4);
        tap(popup->refillButton());
        EXPECT_EQ(ItemInventory::count(kItemLivesRefill), c.itemsAfter);
        EXPECT_EQ(CoinWallet::balance(), c.coinsAfter);
        EXPECT_EQ(LayerLives::count(), c.livesAfter);
        EXPECT_EQ(std::count(posts.posts.begin(), posts.posts.end(), "show_coins_store"), c.closes ? 0 : 1);
        EXPECT_EQ(popup->isClosing(), c.closes);
        EXPECT_EQ(messages(), c.closes ? 1 : 0);
        advance(0.4);
        EXPECT_EQ(popup->getParent() == nullptr, c.closes);
        EXPECT_EQ(checks, c.closes ? 1 : 0);
        // Clears the message, and the popup that stayed open in the short-of-coins row, before the
        // next row counts children.
        engine::Director::instance().reset();
    }
}

// The message of full lives covers the popup at once, so a second press can only be one already on
// its way (a second finger); it is handed to the button's handler as the touch would. One payment, one
// message.
TEST_F(LivesRefillTest, ADoubleTapPaysOnce) {
    for (int items : {2, 0}) {
        SCOPED_TRACE(items);
        store().useMemory();
        store().setInt("livesNum", 0);
        setItems(items);
        // Enough for two payments of 5000, so a second charge would show as 2000 instead of 7000.
        setCoins(12000);
        engine::Ref<LayerLivesRefill> popup = open();
        ASSERT_TRUE(popup);
        advance(0.4);
        tap(popup->refillButton());
        popup->onTouch(popup->refillButton(), engine::TouchEventType::Began);
        popup->onTouch(popup->refillButton(), engine::TouchEventType::Ended);
        // Still within the closing time, so the popup is on the scene when the third press
        // arrives.
        advance(0.1);
        popup->onTouch(popup->refillButton(), engine::TouchEventType::Began);
        popup->onTouch(popup->refillButton(), engine::TouchEventType::Ended);
        EXPECT_EQ(ItemInventory::count(kItemLivesRefill), items == 2 ? 1 : 0);
        EXPECT_EQ(CoinWallet::balance(), items == 2 ? 12000 : 7000);
        EXPECT_EQ(LayerLives::count(), 5);
        EXPECT_EQ(messages(), 1);
        advance(0.3);
        EXPECT_EQ(popup->getParent(), nullptr);
        engine::Director::instance().reset();
    }
}

TEST_F(LivesRefillTest, TheCloseButtonSpendsNothing) {
    store().setInt("livesNum", 0);
    engine::Ref<LayerLivesRefill> popup = open();
    ASSERT_TRUE(popup);
    advance(0.4);
    tap(popup->closeButton());
    // The popup is already closing, so this press must neither spend a refill nor play another
    // sound.
    tap(popup->refillButton());
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"light/aad_int_variable.ogg", "light/aad_abs_ghost.ogg"}));
    // Together with the next step this pins the closing time: still on the scene after 0.30
    // seconds, gone by 0.35.
    advance(0.3);
    EXPECT_NE(popup->getParent(), nullptr);
    advance(0.05);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(LayerLives::count(), 0);
    // Three refills and 5000 coins are the starting amounts, as this test sets neither.
    EXPECT_EQ(ItemInventory::count(kItemLivesRefill), 3);
    EXPECT_EQ(CoinWallet::balance(), 5000);
    // Closing without a purchase sends the notification too.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(messages(), 0);
}

}  // namespace
