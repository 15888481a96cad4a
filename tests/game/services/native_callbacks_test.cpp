// The five native callbacks as the phone's side calls them, from its own thread, through the hand-off
// to the game thread; and the rewarded videos they report.
#include <string>
#include <vector>

#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/services/coin_store.h"
#include "game/services/native_callbacks.h"
#include "game/services/rewarded_video_bridge.h"
#include "platform/device.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::PurchaseTest;

namespace {

class NativeCallbacksTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        registerNativeCallbacks();
        engine::NotificationCenter::instance().addObserver(this, RewardedVideoBridge::kWatchedNotification,
                                                           [this](engine::Object*) { ++watched; });
    }
    void TearDown() override {
        engine::NotificationCenter::instance().removeAllObservers(this);
        PurchaseTest::TearDown();
    }
    static platform::Device& device() { return platform::Device::instance(); }
    // The phone's side has called back and the game thread has taken the hand-off.
    void handOff() {
        device().waitIdle();
        frame();
    }

    int watched = 0;
};

TEST_F(NativeCallbacksTest, APaymentRaisesItsSlotOnTheGameThreadsNextFrame) {
    device().completePurchase(4);
    device().completePurchase(4);
    device().completePurchase(46);
    device().waitIdle();
    EXPECT_EQ(pending(4), 0) << "nothing is touched from the phone's thread";
    frame();
    EXPECT_EQ(pending(4), 2);
    EXPECT_EQ(pending(46), 1);
    EXPECT_TRUE(engine::Log::contains("purchase: store slot 4 paid", engine::LogLevel::Info));
}

// Two payments of slot 4 before the game thread looks: two deliveries follow.
TEST_F(NativeCallbacksTest, APaymentReportedTwiceIsDeliveredTwice) {
    runScene();
    const int before = CoinWallet::balance();
    device().completePurchase(4);
    device().completePurchase(4);
    handOff();
    advance(1.0);
    advance(1.0);
    EXPECT_EQ(CoinWallet::balance() - before, 440000);
    EXPECT_EQ(pending(4), 0);
}

TEST_F(NativeCallbacksTest, ASlotOutsideTheStoreIsDroppedWithoutAKey) {
    for (int slot : {0, -1, 47, 100, -2147483647}) device().completePurchase(slot);
    handOff();
    EXPECT_TRUE(engine::SettingsStore::instance().keysWithPrefix(CoinStore::kPendingPrefix).empty());
    EXPECT_TRUE(engine::Log::contains("reported store slot 47, which nothing sells; dropped", engine::LogLevel::Warning));
    EXPECT_TRUE(engine::Log::contains("reported store slot -1, which nothing sells; dropped", engine::LogLevel::Warning));
    // The operations themselves build no key either.
    CoinStore::setItemBought(0, true);
    CoinStore::setItemBought(47, false);
    EXPECT_FALSE(CoinStore::isItemBought(47));
    EXPECT_TRUE(engine::SettingsStore::instance().keysWithPrefix(CoinStore::kPendingPrefix).empty());
}

TEST_F(NativeCallbacksTest, TheOfferWallAndTheHouseAdvertisementChangeNothing) {
    engine::SettingsStore::instance().commitFrame();
    const std::size_t keys = engine::SettingsStore::instance().size();
    device().reportOfferwallStatus();
    device().reportOwnBigAd();
    handOff();
    EXPECT_EQ(engine::SettingsStore::instance().size(), keys);
    EXPECT_EQ(engine::Director::instance().queuedCount(), 0u);
}

TEST_F(NativeCallbacksTest, TheVideoStatusSetsTheReadyFlag) {
    EXPECT_FALSE(RewardedVideoBridge::isReady) << "false until the phone's side reports";
    struct Step {
        int status;
        bool ready;
    } steps[] = {{1, true}, {2, false}, {1, true}, {0, false}, {-1, false}};
    for (const Step& s : steps) {
        device().reportVideoStatus(s.status);
        handOff();
        EXPECT_EQ(RewardedVideoBridge::isReady, s.ready) << "status " << s.status;
    }
    // A device that answers by itself has its videos ready.
    device().setAutomatic(true);
    handOff();
    EXPECT_TRUE(RewardedVideoBridge::isReady);
}

TEST_F(NativeCallbacksTest, ARequestRecordsItsReasonAndSendsMessageEight) {
    RewardedVideoBridge::request(kVideoLevelStart);
    EXPECT_EQ(RewardedVideoBridge::type, kVideoLevelStart);
    RewardedVideoBridge::request(kVideoDoubleReward);
    EXPECT_EQ(RewardedVideoBridge::type, kVideoDoubleReward) << "a later request overwrites the reason";
    EXPECT_EQ(device().messages(), (std::vector<int>{8, 8}));
}

// One notification per watched video, at most a second after the report; two reports within one
// second are one.
TEST_F(NativeCallbacksTest, AWatchedVideoIsPostedOnceByTheRunningScenesBridge) {
    runScene();
    advance(0.5);
    RewardedVideoBridge::request(kVideoLevelStart);
    device().reportVideoWatched();
    handOff();
    EXPECT_EQ(watched, 0) << "posted by the bridge's poll, not by the callback";
    advance(0.6);
    EXPECT_EQ(watched, 1);
    advance(2.0);
    EXPECT_EQ(watched, 1);

    // Two reports between two polls.
    RewardedVideoBridge::request(kVideoLevelStart);
    device().reportVideoWatched();
    handOff();
    advance(0.3);
    device().reportVideoWatched();
    handOff();
    advance(1.0);
    EXPECT_EQ(watched, 2);
    advance(2.0);
    EXPECT_EQ(watched, 2);
}

// With two bridges on the scene, the first poll that sees the report posts it.
TEST_F(NativeCallbacksTest, SeveralBridgesPostAReportOnce) {
    PurchaseAwareScene* scene = runScene();
    scene->addChild(RewardedVideoBridge::create());
    advance(0.3);
    scene->addChild(RewardedVideoBridge::create());
    RewardedVideoBridge::request(kVideoLevelStart);
    device().reportVideoWatched();
    handOff();
    advance(1.5);
    EXPECT_EQ(watched, 1);
}

TEST_F(NativeCallbacksTest, AReportWithNoSceneWaitsForTheNextScenesBridge) {
    RewardedVideoBridge::request(kVideoLevelStart);
    device().reportVideoWatched();
    handOff();
    advance(3.0);
    EXPECT_EQ(watched, 0);
    EXPECT_TRUE(RewardedVideoBridge::isWatchFinish) << "kept in the flag";
    runScene();
    advance(1.05);
    EXPECT_EQ(watched, 1);
    EXPECT_FALSE(RewardedVideoBridge::isWatchFinish);
}

// A report pays only an open request, once: a report with none open (never asked, or a second one
// after the first settled the request) is logged and posts nothing.
TEST_F(NativeCallbacksTest, AReportPaysOnlyAnOpenRequestAndOnlyOnce) {
    runScene();
    device().reportVideoWatched();
    handOff();
    advance(1.5);
    EXPECT_EQ(watched, 0) << "nobody asked";
    EXPECT_FALSE(RewardedVideoBridge::isWatchFinish);
    EXPECT_EQ(tilecore::testing::warningsAbout("no open request"), 1);

    RewardedVideoBridge::request(kVideoDoubleReward);
    EXPECT_TRUE(RewardedVideoBridge::hasOpenRequest());
    device().reportVideoWatched();
    handOff();
    advance(1.1);
    EXPECT_EQ(watched, 1);
    EXPECT_FALSE(RewardedVideoBridge::hasOpenRequest()) << "the report settled it";
    // The late second report of the same video.
    device().reportVideoWatched();
    handOff();
    advance(2.0);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(tilecore::testing::warningsAbout("no open request"), 2);
}

int credited = 0;
void countCredit() { ++credited; }

// The screen of the report's kind takes it while it is posted; a report that no screen takes is paid by
// its request's credit in the same frame, and one that a screen took never is.
TEST_F(NativeCallbacksTest, AReportNoScreenTakesIsCreditedOnce) {
    runScene();
    credited = 0;
    bool taker = true;
    int took = 0;
    engine::NotificationCenter::instance().addObserver(this, RewardedVideoBridge::kWatchedNotification,
                                                       [&](engine::Object*) {
                                                           if (!taker) return;
                                                           took += RewardedVideoBridge::takeWatched(kVideoFreeCoins);
                                                           took += RewardedVideoBridge::takeWatched(kVideoFreeCoins);
                                                       });
    RewardedVideoBridge::request(kVideoFreeCoins, &countCredit);
    device().reportVideoWatched();
    handOff();
    advance(1.1);
    EXPECT_EQ(took, 1) << "taken once";
    EXPECT_EQ(credited, 0);
    EXPECT_FALSE(RewardedVideoBridge::takeWatched(kVideoFreeCoins)) << "nothing to take outside the post";

    taker = false;
    RewardedVideoBridge::request(kVideoFreeCoins, &countCredit);
    device().reportVideoWatched();
    handOff();
    advance(1.1);
    EXPECT_EQ(credited, 1);
    EXPECT_TRUE(engine::Log::contains("no screen took the watched video (reason 0)", engine::LogLevel::Warning));
    advance(3.0);
    EXPECT_EQ(credited, 1);
}

}  // namespace
