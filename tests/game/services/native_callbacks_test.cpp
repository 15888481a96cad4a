// The five native callbacks as the phone's side calls them, from its own thread, through the hand-off
// to the game thread; and the rewarded videos they report.
#include <map>
#include <memory>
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

// The settings on disk, which outlive a killed process; a commit fails while failing is set.
struct Disk {
    std::shared_ptr<tilecore::testing::MemoryDisk::Values> values =
        std::make_shared<tilecore::testing::MemoryDisk::Values>();
    std::shared_ptr<bool> failing = std::make_shared<bool>(false);
};

// Purchases as the phone's side reports them across kills: the device (the phone's store) keeps what
// it holds, the game starts again from what its store had committed.
class PurchaseAcknowledgementTest : public NativeCallbacksTest {
protected:
    void SetUp() override {
        NativeCallbacksTest::SetUp();
        start();
    }
    // A kill at this moment, then a new start: what is in memory and queued is gone.
    void killAndStart() {
        engine::Director::instance().reset();
        engine::SettingsStore::instance().useMemory();
        start();
    }
    void start() {
        resetPurchaseAcknowledgements();
        engine::SettingsStore::instance().useBackend(std::make_unique<tilecore::testing::MemoryDisk>(disk->values, disk->failing));
        registerNativeCallbacks();
        handOff();
    }
    static int onDisk(const std::shared_ptr<Disk>& d, int slot) {
        auto it = d->values->find(CoinStore::pendingKey(slot));
        return it == d->values->end() ? 0 : static_cast<int>(std::get<int64_t>(it->second));
    }
    static std::vector<std::string> tokenKeys() {
        return engine::SettingsStore::instance().keysWithPrefix(CoinStore::kCountedTokenPrefix);
    }

    std::shared_ptr<Disk> disk = std::make_shared<Disk>();
};

TEST_F(PurchaseAcknowledgementTest, AKillBeforeTheCommitLeavesThePurchaseToArriveOnceAtTheNextStart) {
    *disk->failing = true;  // the process dies before its commit reaches the disk
    device().completePurchase(4);
    handOff();
    EXPECT_EQ(pending(4), 1);
    advance(0.5);
    EXPECT_TRUE(device().acknowledgements().empty()) << "nothing is acknowledged while the commit fails";
    EXPECT_EQ(onDisk(disk, 4), 0);

    *disk->failing = false;
    killAndStart();
    EXPECT_EQ(pending(4), 1) << "reported again and counted once";
    frame();
    EXPECT_EQ(device().acknowledgements(), (std::vector<std::string>{"order-1"}));
    EXPECT_TRUE(device().heldPurchases().empty());
    EXPECT_EQ(onDisk(disk, 4), 1);
    frame();
    EXPECT_TRUE(tokenKeys().empty()) << "the token is forgotten once acknowledged";

    killAndStart();
    advance(0.5);
    EXPECT_EQ(pending(4), 1) << "acknowledged: never reported again";
}

TEST_F(PurchaseAcknowledgementTest, AKillAfterTheCommitButBeforeTheAcknowledgementDoesNotDeliverTwice) {
    device().completePurchase(4);
    device().completePurchase(3);
    handOff();  // counted, and committed at the end of the frame
    EXPECT_EQ(onDisk(disk, 4), 1);
    EXPECT_EQ(onDisk(disk, 3), 1);
    EXPECT_TRUE(device().acknowledgements().empty()) << "the acknowledgement waits for the next frame";
    EXPECT_EQ(tokenKeys().size(), 2u);

    killAndStart();
    EXPECT_EQ(pending(4), 1);
    EXPECT_EQ(pending(3), 1);
    EXPECT_TRUE(engine::Log::contains("store slot 4 reported again (order-1), already counted", engine::LogLevel::Info));
    frame();
    EXPECT_EQ(device().acknowledgements(), (std::vector<std::string>{"order-1", "order-2"}));
    EXPECT_TRUE(device().heldPurchases().empty());
    frame();
    EXPECT_TRUE(tokenKeys().empty());
    EXPECT_EQ(onDisk(disk, 4), 1);

    // The delivery then hands each out once.
    runScene();
    const int before = CoinWallet::balance();
    advance(2.0);
    EXPECT_EQ(CoinWallet::balance() - before, 220000 + 100000);
    EXPECT_EQ(pending(4), 0);
    EXPECT_EQ(pending(3), 0);
}

TEST_F(PurchaseAcknowledgementTest, AcknowledgedOnlyOnceACommitHasSucceeded) {
    *disk->failing = true;
    device().completePurchase(2);
    handOff();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(device().acknowledgements().empty());
    EXPECT_EQ(device().heldPurchases().size(), 1u);
    EXPECT_EQ(purchasesAwaitingAcknowledgement(), 1);

    *disk->failing = false;
    frame();  // this frame's commit succeeds
    EXPECT_TRUE(device().acknowledgements().empty());
    EXPECT_EQ(onDisk(disk, 2), 1);
    frame();
    EXPECT_EQ(device().acknowledgements(), (std::vector<std::string>{"order-1"}));
    EXPECT_EQ(purchasesAwaitingAcknowledgement(), 0);

    // A store that keeps nothing on disk acknowledges nothing: the phone's side keeps the purchase.
    engine::SettingsStore::instance().useMemory();
    device().completePurchase(3);
    handOff();
    advance(0.5);
    EXPECT_EQ(device().acknowledgements().size(), 1u);
    EXPECT_EQ(device().heldPurchases().size(), 1u);
}

TEST_F(PurchaseAcknowledgementTest, ASlotOutsideTheStoreBuildsNoKeyAndIsNotAcknowledged) {
    for (int slot : {0, 47, -3}) device().completePurchase(slot);
    handOff();
    advance(0.5);
    EXPECT_TRUE(engine::SettingsStore::instance().keysWithPrefix(CoinStore::kPendingPrefix).empty());
    EXPECT_TRUE(tokenKeys().empty());
    EXPECT_TRUE(device().acknowledgements().empty()) << "nothing sells it: left to the phone's store";
    EXPECT_EQ(device().heldPurchases().size(), 3u);
}

TEST_F(PurchaseAcknowledgementTest, ABadTokenIsCountedOnceAndAcknowledgedWithoutBuildingAKeyFromIt) {
    const std::string tokens[] = {
        "", "a b", "../../settings", "x;DROP TABLE settings", std::string(65, 'a'), std::string("nul\0byte", 8),
        "line\nbreak",
    };
    for (const std::string& token : tokens) {
        SCOPED_TRACE(engine::printable(token));
        const int before = pending(5);
        *disk->failing = true;
        device().completePurchase(5, token);
        handOff();
        EXPECT_EQ(pending(5), before + 1);
        ASSERT_EQ(tokenKeys().size(), 1u);
        const std::string key = tokenKeys().front();
        EXPECT_EQ(key.find(token.empty() ? "\x01" : token), std::string::npos) << key;
        EXPECT_EQ(key.substr(0, 16), std::string(CoinStore::kCountedTokenPrefix) + "#");
        EXPECT_TRUE(engine::Log::contains("not a short plain name", engine::LogLevel::Warning));

        // Reported again in the same run (a new registration) before its commit: not counted again.
        registerNativeCallbacks();
        handOff();
        EXPECT_EQ(pending(5), before + 1);

        *disk->failing = false;
        frame();
        frame();
        ASSERT_FALSE(device().acknowledgements().empty());
        EXPECT_EQ(device().acknowledgements().back(), token);
        EXPECT_TRUE(device().heldPurchases().empty()) << "acknowledged, so it stops coming";
        frame();
        EXPECT_TRUE(tokenKeys().empty());
        engine::Log::clearHistory();
    }
    // A safe token names its own key.
    EXPECT_TRUE(CoinStore::isSafeToken("GPA.3312-8812-0041.5:x_y"));
    EXPECT_EQ(CoinStore::countedTokenKey("order-17"), "purchase_token_order-17");
}

TEST_F(PurchaseAcknowledgementTest, TheRememberedTokensStayBounded) {
    // Tokens left behind by kills between an acknowledgement and its commit: the oldest go.
    auto token = [](int i) { return std::string("t").append(std::to_string(i)); };
    for (int i = 1; i <= CoinStore::kMaxCountedTokens + 10; ++i)
        EXPECT_TRUE(CoinStore::countPurchase(1, token(i)));
    EXPECT_EQ(tokenKeys().size(), static_cast<std::size_t>(CoinStore::kMaxCountedTokens));
    EXPECT_FALSE(CoinStore::isCounted("t1"));
    EXPECT_TRUE(CoinStore::isCounted(token(CoinStore::kMaxCountedTokens + 10)));
    EXPECT_FALSE(CoinStore::countPurchase(1, "t70")) << "a remembered token counts nothing";
    EXPECT_EQ(pending(1), CoinStore::kMaxCountedTokens + 10);

    // A damaged serial never makes the new token the one forgotten.
    engine::SettingsStore::instance().setInt(CoinStore::kCountedSerialKey, -5);
    EXPECT_TRUE(CoinStore::countPurchase(1, "fresh"));
    EXPECT_TRUE(CoinStore::isCounted("fresh"));
}

}  // namespace
