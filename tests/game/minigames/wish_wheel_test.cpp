// The wish wheel as a player meets it: opened on a scene, spun and bought by taps, its turn run by the
// simulated clock, its bundle delivered by the scene's purchase pass after the device completed it;
// then the store, the labels and what a kill leaves on disk.
#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sqlite_backend.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/purchase_aware_scene.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/minigames/layer_wish_wheel_complete.h"
#include "game/minigames/layer_wish_wheel_notice.h"
#include "game/minigames/layer_wish_wheel_ticket_offer.h"
#include "game/services/coin_store.h"
#include "game/services/game_clock.h"
#include "game/services/native_callbacks.h"
#include "game/services/text_service.h"
#include "platform/device.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::press;
using tilecore::testing::messages;

using tilecore::testing::DiskCopy;
using tilecore::testing::readDisk;

using tilecore::testing::EngineTest;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// A seed after which the wheel's next draw with earlierSpins spins made is the sector.
uint32_t seedDrawing(int sector, int earlierSpins) {
    for (uint32_t s = 1; s < 100000; ++s) {
        engine::Random::seed(s);
        if (LayerWishWheel::drawSector(earlierSpins) == sector) return s;
    }
    return 0;
}

class WishWheelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        openWindow();
    }
    static void openWindow() {
        store().setDouble(LayerWishWheel::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
        LayerWishWheel::endTime = -1;
    }
    static void setState(int tickets, int percent, int spins) {
        store().setInt("wwt", tickets);
        store().setInt("wwreward", percent);
        store().setInt("ww_spin_times", spins);
    }
    // A scene with the purchase delivery, as the map is.
    PurchaseAwareScene* runDeliveringScene() {
        PurchaseAwareScene* s = PurchaseAwareScene::create();
        engine::Director::instance().runWithScene(s);
        frame();
        return s;
    }
    // The wheel opened as the icon opens it, past its opening.
    LayerWishWheel* openWheel(engine::Node* parent) {
        LayerWishWheel* wheel = LayerWishWheel::openOnMap(parent);
        advance(0.5);
        return wheel;
    }
    // Taps spin with the next draw fixed to the sector.
    bool spinTo(LayerWishWheel* wheel, int sector) {
        const uint32_t seed = seedDrawing(sector, LayerWishWheel::spinTimes());
        if (!seed) return false;
        engine::Random::seed(seed);
        return press(wheel->spinButton());
    }
    static std::string wheelName() { return getNameTableString(LayerWishWheel::kNodeNameId); }
};

// --- the rules

TEST_F(WishWheelTest, EachSpinCountOnlyLetsItsSectorsComeUp) {
    struct Case {
        int earlier;
        std::set<int> allowed;
    } cases[] = {
        {0, {1, 3, 5, 7}},          {2, {1, 3, 5, 7}},          {3, {0, 1, 3, 5, 7}},
        {5, {0, 1, 3, 4, 5, 7}},    {7, {0, 1, 3, 4, 5, 6, 7}}, {9, {0, 1, 3, 4, 5, 6, 7}},
        {10, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earlier);
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            engine::Random::seed(seed);
            seen.insert(LayerWishWheel::drawSector(c.earlier));
        }
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(WishWheelTest, TheWheelShowsTheBundleOfThePercentReached) {
    struct Case {
        int stored;
        const char* percent;
        const char* coins;
        const char* items;
        int pointer;
    } cases[] = {
        {30, "30%", "23,000", "X2", 135},  {20, "30%", "23,000", "X2", 135}, {70, "70%", "30,000", "X3", 315},
        {120, "120%", "39,000", "X4", 180}, {200, "200%", "54,000", "X6", 90},
    };
    scene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        setState(10, c.stored, 0);
        LayerWishWheel* wheel = openWheel(scene());
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->percentLabel()->getString(), c.percent);
        EXPECT_EQ(wheel->coinLabel()->getString(), c.coins);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(wheel->itemLabel(i)->getString(), c.items) << i;
        EXPECT_FLOAT_EQ(wheel->prizePointer()->getRotation(), static_cast<float>(c.pointer));
        wheel->removeFromParent();
    }
}

// --- the layer

TEST_F(WishWheelTest, TheIconOpensOneWheelAndItsClosePostsTheChainOnce) {
    int posts = 0;
    engine::NotificationCenter::instance().addObserver(this, "check_show_layer", [&posts](engine::Object*) { ++posts; });
    LayerWishWheel* wheel = openWheel(scene());
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(LayerWishWheel::openOnMap(scene()), wheel) << "a second tap finds the open one";
    EXPECT_EQ(scene()->getChildByName(wheelName()), wheel);
    ASSERT_TRUE(press(wheel->closeButton()));
    EXPECT_TRUE(wheel->isClosing());
    EXPECT_EQ(wheel->timeline()->getStartFrame(), 500);
    EXPECT_EQ(wheel->timeline()->getEndFrame(), 531);
    advance(0.4);
    EXPECT_NE(scene()->getChildByName(wheelName()), nullptr) << "gone only after 0.5167 s";
    advance(1.0);
    EXPECT_EQ(scene()->getChildByName(wheelName()), nullptr);
    EXPECT_EQ(posts, 1);
    engine::NotificationCenter::instance().removeAllObservers(this);
}

TEST_F(WishWheelTest, ASpinIsStoredAtThePressAndOnlyShownAfterwards) {
    struct Case {
        int tickets;
        int percent;
        int sector;
        int percentAfter;
        bool raised;
    } cases[] = {
        {10, 30, 5, 90, true},   // exactly ten tickets: none left, the buy button shows
        {25, 90, 5, 90, false},  // the same percent again raises nothing
        {12, 70, 1, 70, false},  // a lower one neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tickets);
        setState(c.tickets, c.percent, 0);
        LayerWishWheel* wheel = openWheel(scene());
        ASSERT_NE(wheel, nullptr);
        const std::string shownPercent = wheel->percentLabel()->getString();
        ASSERT_TRUE(spinTo(wheel, c.sector));
        // The press frame holds the whole spin.
        EXPECT_EQ(store().getInt("wwt", -1), c.tickets - 10);
        EXPECT_EQ(store().getInt("ww_spin_times", -1), 1);
        EXPECT_EQ(store().getInt("wwreward", -1), c.percentAfter);
        EXPECT_EQ(wheel->lastSector(), c.sector);
        EXPECT_TRUE(wheel->isSpinning());

        advance(3.0);
        EXPECT_EQ(wheel->percentLabel()->getString(), shownPercent) << "the turn only shows it";
        EXPECT_FALSE(press(wheel->closeButton())) << "no close while the wheel turns";
        EXPECT_FALSE(wheel->isClosing());
        advance(3.1);
        EXPECT_TRUE(wheel->resultMarker()->isVisible());
        EXPECT_EQ(wheel->ticketLabel()->getString(), std::to_string(c.tickets - 10) + "/10");
        EXPECT_FLOAT_EQ(static_cast<float>(static_cast<int>(wheel->wheel()->getRotation()) % 360),
                        static_cast<float>(c.sector * 45));
        advance(0.5);
        EXPECT_EQ(wheel->isSpinning(), c.raised) << "without a raise the buttons come back half a second on";
        advance(2.0);
        EXPECT_FALSE(wheel->isSpinning());
        EXPECT_TRUE(wheel->closeButton()->isEnabled());
        EXPECT_EQ(wheel->percentLabel()->getString(), std::to_string(c.percentAfter) + "%");
        EXPECT_FALSE(c.raised && wheel->resultMarker()->isVisible());
        EXPECT_EQ(wheel->spinButton()->isVisible(), c.tickets - 10 >= 10);
        EXPECT_EQ(wheel->buyButton()->isVisible(), c.tickets - 10 < 10);
        EXPECT_EQ(store().getInt("wwt", -1), c.tickets - 10) << "spent once";
        wheel->removeFromParent();
        engine::Director::instance().reset();
    }
}

TEST_F(WishWheelTest, ASpinAtTheLargestStoredCountStaysInRange) {
    for (const int spins : {INT_MAX, LayerWishWheel::kMaxSpinTimes}) {
        SCOPED_TRACE(spins);
        engine::Log::clearHistory();
        setState(10, 30, spins);
        LayerWishWheel* wheel = openWheel(scene());
        ASSERT_NE(wheel, nullptr);
        ASSERT_TRUE(spinTo(wheel, 2));
        EXPECT_EQ(store().getInt("ww_spin_times", -1), LayerWishWheel::kMaxSpinTimes);
        EXPECT_EQ(store().getInt("wwt", -1), 0);
        EXPECT_EQ(store().getInt("wwreward", -1), 200);
        EXPECT_EQ(tilecore::testing::warningsAbout("\"ww_spin_times\""), spins == INT_MAX ? 1 : 0);
        advance(10.0);
        wheel->removeFromParent();
        engine::Director::instance().reset();
    }
}

TEST_F(WishWheelTest, SpinIsIgnoredBelowTenTickets) {
    setState(9, 30, 0);
    LayerWishWheel* wheel = openWheel(scene());
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->spinButton()->isVisible());
    EXPECT_TRUE(wheel->buyButton()->isVisible());
    EXPECT_EQ(LayerWishWheel::decideSpin().sector, -1);
    EXPECT_EQ(store().getInt("wwt", -1), 9);
    EXPECT_EQ(store().getInt("ww_spin_times", -1), 0);
}

TEST_F(WishWheelTest, AKillWhileTheWheelTurnsKeepsTheSpinSpentOnceAndItsRaise) {
    const std::string path = (assetFolder() / "kill.db").string();
    ASSERT_TRUE(store().openDatabase(path));
    openWindow();
    setState(25, 30, 0);
    LayerWishWheel* wheel = openWheel(scene());
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(spinTo(wheel, 7));
    frame();
    // Killed now, in the middle of the turn: the next start reads this.
    const std::map<std::string, engine::SettingValue> disk = readDisk(path);
    store().useBackend(std::make_unique<DiskCopy>(disk));
    engine::Director::instance().reset();
    EXPECT_EQ(store().getInt("wwt", -1), 15);
    EXPECT_EQ(store().getInt("ww_spin_times", -1), 1);
    EXPECT_EQ(store().getInt("wwreward", -1), 70);

    LayerWishWheel::endTime = -1;
    LayerWishWheel* again = openWheel(scene());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ticketLabel()->getString(), "15/10");
    EXPECT_EQ(again->percentLabel()->getString(), "70%");
    advance(10.0);
    EXPECT_EQ(store().getInt("wwt", -1), 15) << "no second spend";
    EXPECT_EQ(store().getInt("ww_spin_times", -1), 1);
    store().useMemory();
}

// --- the bundle

TEST_F(WishWheelTest, BuyingSendsSlotThirtyOneOnceAndTheNextPassGrantsResetsAndShows) {
    registerNativeCallbacks();
    PurchaseAwareScene* map = runDeliveringScene();
    setState(4, 200, 12);
    LayerWishWheel* wheel = openWheel(map);
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(wheel->buyButton()->isVisible());
    const int coins = CoinWallet::balance();
    const int shuffles = ItemInventory::count(kItemShuffle);
    const int hints = ItemInventory::count(kItemHint);
    const int rockets = ItemInventory::count(kItemRocket);
    const int fifth = ItemInventory::count(kItemPreLevel5);

    ASSERT_TRUE(press(wheel->buyButton()));
    EXPECT_FALSE(press(wheel->buyButton())) << "locked until delivered";
    EXPECT_EQ(messages(81), 1);
    advance(2.0);
    EXPECT_EQ(messages(81), 1);
    EXPECT_EQ(CoinWallet::balance(), coins) << "nothing before the payment";

    platform::Device::instance().completePurchase(31);
    platform::Device::instance().waitIdle();
    frame();
    EXPECT_EQ(CoinStore::pendingCount(31), 1);
    advance(1.0);
    EXPECT_EQ(CoinStore::pendingCount(31), 0);
    EXPECT_EQ(CoinWallet::balance(), coins + 54000);
    EXPECT_EQ(ItemInventory::count(kItemShuffle), shuffles + 6);
    EXPECT_EQ(ItemInventory::count(kItemHint), hints + 6);
    EXPECT_EQ(ItemInventory::count(kItemRocket), rockets + 6);
    EXPECT_EQ(ItemInventory::count(kItemPreLevel5), fifth + 6);
    EXPECT_EQ(store().getInt("wwt", -1), 10);
    EXPECT_EQ(store().getInt("wwreward", -1), 30);
    EXPECT_EQ(store().getInt("ww_spin_times", -1), 0);
    // The open wheel shows the new window's state and sells again.
    EXPECT_EQ(wheel->ticketLabel()->getString(), "10/10");
    EXPECT_EQ(wheel->percentLabel()->getString(), "30%");
    EXPECT_TRUE(wheel->spinButton()->isVisible());
    EXPECT_FALSE(wheel->isBuyLocked());

    auto* done = dynamic_cast<LayerWishWheelComplete*>(map->getChildByName(LayerWishWheelComplete::kNodeName));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->coinLabel()->getString(), "54,000");
    EXPECT_EQ(done->itemLabel(3)->getString(), "X6");
    advance(0.5);
    ASSERT_TRUE(press(done->button()));
    advance(1.0);
    EXPECT_EQ(map->getChildByName(LayerWishWheelComplete::kNodeName), nullptr);
    auto* offer = dynamic_cast<LayerWishWheelTicketOffer*>(map->getChildByName(LayerWishWheelTicketOffer::kNodeName));
    ASSERT_NE(offer, nullptr) << "the keep-spinning popup on the same parent";
    EXPECT_EQ(CoinWallet::balance(), coins + 54000) << "the popups grant nothing";
    advance(0.5);
    ASSERT_TRUE(press(offer->closeButton()));
    advance(1.0);
    EXPECT_EQ(map->getChildByName(LayerWishWheelTicketOffer::kNodeName), nullptr);
    EXPECT_EQ(CoinWallet::balance(), coins + 54000);
}

TEST_F(WishWheelTest, ABundlePaidBeforeARestartIsGrantedOnceAtThePercentOnOffer) {
    struct Case {
        int percent;
        int coins;
        int items;
    } cases[] = {{30, 23000, 2}, {200, 54000, 6}, {20, 23000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        const std::string path = (assetFolder() / ("restart" + std::to_string(c.percent) + ".db")).string();
        ASSERT_TRUE(store().openDatabase(path));
        setState(3, c.percent, 4);
        LayerWishWheel::buyBundle();
        CoinStore::setItemBought(31, true);
        frame();
        // A new process: the store as it was on disk, a new map with no wheel open.
        store().useBackend(std::make_unique<DiskCopy>(readDisk(path)));
        engine::Director::instance().reset();
        const int coins = CoinWallet::balance();
        const int rockets = ItemInventory::count(kItemRocket);
        PurchaseAwareScene* map = runDeliveringScene();
        advance(1.0);
        EXPECT_EQ(CoinWallet::balance(), coins + c.coins);
        EXPECT_EQ(ItemInventory::count(kItemRocket), rockets + c.items);
        EXPECT_EQ(store().getInt("wwt", -1), 10);
        EXPECT_EQ(store().getInt("wwreward", -1), 30);
        EXPECT_NE(map->getChildByName(LayerWishWheelComplete::kNodeName), nullptr);
        advance(3.0);
        EXPECT_EQ(CoinWallet::balance(), coins + c.coins) << "once";
        store().useMemory();
        engine::Director::instance().reset();
    }
}

TEST_F(WishWheelTest, TheNoticeClosesOnlyByItsCloseButton) {
    engine::Ref<LayerWishWheelNotice> notice(LayerWishWheelNotice::create());
    ASSERT_NE(notice.get(), nullptr);
    scene()->addChild(notice.get());
    advance(0.5);
    ASSERT_TRUE(press(notice->secondButton()));
    EXPECT_FALSE(notice->isClosing()) << "the second button only shows its press";
    ASSERT_TRUE(press(notice->closeButton()));
    EXPECT_TRUE(notice->isClosing());
    advance(0.5);
    EXPECT_EQ(notice->getParent(), nullptr);
}

}  // namespace
