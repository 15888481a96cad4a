/*
 * Follows the double reward video from the map's chain to the coins. The chain asks shouldShow(),
 * which counts the askings in the store; the offer's watch button sends a request to the device,
 * and its report returns to the game thread in a later frame. The map then swaps the offer for a
 * thank-you popup, whose coins are entered in the reward journal at once and credited when it
 * closes or goes away. Tests share the store, the bridge's static request type and the device's
 * message record, so loops reset these between passes.
 */
#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/layer_double_reward_video.h"
#include "game/map/layer_watch_video_x2_complete.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/puzzle/level_store.h"
#include "game/services/native_callbacks.h"
#include "game/services/reward_journal.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "platform/device.h"
#include "tests/game/inventory/reward_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;
using tilecore::testing::timesPlayed;

namespace {

using tilecore::testing::PostCounter;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
platform::Device& device() { return platform::Device::instance(); }
// The map's child carries this name, by which both the chain and these tests find an open offer.
std::string offerName() { return getNameTableString(LayerDoubleRewardVideo::kNameId); }

int countOf(const std::vector<int>& v, int value) { return static_cast<int>(std::count(v.begin(), v.end(), value)); }

// Fixture for a map whose chain holds only the offer's step, played at the first level that gets
// offers.
class VideoOfferTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Connects the device's reports with the game; reportWatched() relies on it.
        registerNativeCallbacks();
        freshStore();
        // The map opens no popup of its own in front of the screen under test.
        tilecore::testing::keepOnlyChainSteps({22});
    }
    // A player at level 60 whose five villas are furnished, so the map shows the island build view.
    static void freshStore() {
        // Emptying the store drops the flag and the level too, so both are written after it.
        store().useMemory();
        store().setBool("complete_pet_4", true);
        LevelStore::setCurrentLevel(60);
    }

    MainMapScene* enterMap(int from) {
        return tilecore::testing::runMap(from, &kept_);
    }
    // A map after a lost level whose chain has shown the offer.
    MainMapScene* mapWithOffer() {
        // With 12 askings stored, the one made by this map is the thirteenth, which shows. The map
        // has to be entered after a loss, since the chain doesn't ask after start-up.
        store().setInt(LayerDoubleRewardVideo::kAskedKey, 12);
        MainMapScene* map = enterMap(kEnterAfterLoss);
        advance(0.6);
        EXPECT_NE(offerOf(map), nullptr);
        return map;
    }
    static LayerDoubleRewardVideo* offerOf(engine::Node* map) {
        // Null when no child has the name or when it is of another type.
        return dynamic_cast<LayerDoubleRewardVideo*>(map->getChildByName(offerName()));
    }
    static LayerWatchVideoX2Complete* thanksOf(engine::Node* map) {
        return dynamic_cast<LayerWatchVideoX2Complete*>(map->getChildByName(LayerWatchVideoX2Complete::kNodeName));
    }
    // Counts by name, because getChildByName() returns one child and would hide a second popup.
    static int childrenNamed(engine::Node* map, const std::string& name) {
        int n = 0;
        for (engine::Node* child : map->getChildren()) n += child->getName() == name ? 1 : 0;
        return n;
    }
    static bool tap(engine::Widget* button) {
        return button && engine::Director::instance().tap(button->worldPosition());
    }
    // The phone's side reports the video watched; it reaches the game thread in the next frame.
    static void reportWatched() {
        device().reportVideoWatched();
        // Waits until the device has passed the report on, so that the next frame is sure to find
        // it.
        device().waitIdle();
    }
    // The map and what it holds go, as when the next scene replaces it.
    void leaveMap() {
        // Both holds have to go: the director's scene and the references in kept_. With either
        // left, the popup would live on and its crediting on leaving would not be seen.
        engine::Director::instance().reset();
        kept_.clear();
    }
    std::vector<engine::Ref<MainMapScene>> kept_;
};

// --- the chain's test

TEST_F(VideoOfferTest, FromLevelSixtyEveryThirteenthAskingShows) {
    // From level 60 each asking adds one and every thirteenth shows: 12, 25 and 38 stored all
    // leave 12 when divided by 13. Below level 60 the count isn't touched. A negative count is
    // taken as 0 and so becomes 1, while INT_MAX stays as it is because one more would overflow.
    struct Case {
        int level;
        int stored;
        bool shows;
        int after;
    } cases[] = {
        {59, 12, false, 12}, {1, 0, false, 0},    {60, 12, true, 13}, {60, 13, false, 14},
        {60, 24, false, 25}, {60, 25, true, 26},  {60, 0, false, 1},  {900, 38, true, 39},
        {60, -5, false, 1},  {60, INT_MAX, false, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LevelStore::setCurrentLevel(c.level);
        store().setInt(LayerDoubleRewardVideo::kAskedKey, c.stored);
        // The call changes the stored count, so it is made once per row and the count is read
        // after it.
        EXPECT_EQ(LayerDoubleRewardVideo::shouldShow(), c.shows);
        EXPECT_EQ(store().getInt(LayerDoubleRewardVideo::kAskedKey, 0), c.after);
    }
    // Thirteen askings from 0: only the thirteenth shows.
    store().setInt(LayerDoubleRewardVideo::kAskedKey, 0);
    LevelStore::setCurrentLevel(60);
    std::vector<int> shown;
    for (int i = 1; i <= 26; ++i)
        if (LayerDoubleRewardVideo::shouldShow()) shown.push_back(i);
    EXPECT_EQ(shown, (std::vector<int>{13, 26}));
}

// --- the chain's step

TEST_F(VideoOfferTest, TheChainOfAnEnteredMapShowsTheOffer) {
    MainMapScene* map = mapWithOffer();
    // Up from 12 by exactly one, so the chain asked a single time for this map.
    EXPECT_EQ(store().getInt(LayerDoubleRewardVideo::kAskedKey, 0), 13);
    EXPECT_EQ(MainMapScene::showLayerTimes, 1);
    EXPECT_EQ(offerOf(map)->getLocalZOrder(), 0);
    const LayerDoubleRewardVideo* offer = offerOf(map);
    EXPECT_EQ(offer->watchButton()->getTag(), LayerDoubleRewardVideo::kWatchTag);
    EXPECT_EQ(offer->closeButton()->getTag(), LayerDoubleRewardVideo::kCloseTag);
    EXPECT_EQ(offer->watchButton()->getChildByName<engine::Text>(getNameTableString(818))->getString(),
              TextFormatter::getCsvString(LayerDoubleRewardVideo::kTextTable, 18));
    // Without this check two empty strings would satisfy the comparison above.
    EXPECT_FALSE(TextFormatter::getCsvString(LayerDoubleRewardVideo::kTextTable, 18).empty());
}

TEST_F(VideoOfferTest, AfterStartUpTheChainDoesNotAsk) {
    // One more asking would show the offer, so both the missing offer and the unchanged 12 prove
    // that none was made.
    store().setInt(LayerDoubleRewardVideo::kAskedKey, 12);
    MainMapScene* map = enterMap(kEnterAfterStartUp);
    advance(0.6);
    EXPECT_EQ(offerOf(map), nullptr);
    EXPECT_EQ(store().getInt(LayerDoubleRewardVideo::kAskedKey, 0), 12);
}

TEST_F(VideoOfferTest, AnOfferAlreadyOpenCountsAsShownAndIsNotOpenedTwice) {
    store().setInt(LayerDoubleRewardVideo::kAskedKey, 12);
    MainMapScene* map = enterMap(kEnterAfterLoss);
    // Put in by hand before the first frame, under the name the chain looks for.
    map->addChild(LayerDoubleRewardVideo::create(), 0, offerName());
    advance(0.6);
    EXPECT_EQ(childrenNamed(map, offerName()), 1);
    EXPECT_EQ(MainMapScene::showLayerTimes, 1);
    EXPECT_TRUE(map->isChainActive()) << "it waits for the open offer to close";
}

TEST_F(VideoOfferTest, TheCloseButtonLetsTheChainGoOnOnceAndPaysNothing) {
    PostCounter closed("check_show_layer");
    MainMapScene* map = mapWithOffer();
    const int gold = CoinWallet::balance();
    LayerDoubleRewardVideo* offer = offerOf(map);
    ASSERT_TRUE(tap(offer->closeButton()));
    // The second press falls into the closing and must not start it again or post twice.
    tap(offer->closeButton());
    EXPECT_TRUE(offer->isClosing());
    EXPECT_EQ(offer->timeline()->getStartFrame(), 400);
    // The post belongs to the end of the closing animation: none after 0.3 s, one after 0.4 s.
    advance(0.3);
    EXPECT_EQ(closed.count, 0);
    advance(0.1);
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(offerOf(map), nullptr);
    // Long enough for a leftover timer of the opening to fire, had the close not stopped it.
    advance(6.0);
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(CoinWallet::balance(), gold);
    EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
    EXPECT_TRUE(device().messages().empty()) << "no video asked for";
}

// The opening plays once, then its middle loops; the close stops that loop from starting.
TEST_F(VideoOfferTest, TheOpeningLoopsFromFrameSixtyFive) {
    MainMapScene* map = mapWithOffer();
    LayerDoubleRewardVideo* offer = offerOf(map);
    EXPECT_EQ(offer->timeline()->getStartFrame(), 0);
    // Together with the 0.6 s spent in mapWithOffer() this is past the end of the opening.
    advance(5.2);
    EXPECT_EQ(offer->timeline()->getStartFrame(), 65);
    EXPECT_TRUE(offer->timeline()->isLooping());
}

// --- the video

TEST_F(VideoOfferTest, AVideoOfTheOfferIsRewardedByTheMapOnlyForItsOwnKind) {
    // The reward goes by the kind requested last when the report arrives, not by which popup is
    // open.
    struct Case {
        int kind;
        bool rewarded;
    } cases[] = {{kVideoDoubleReward, true}, {kVideoLevelStart, false}, {kVideoJackpotDrop, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MainMapScene* map = mapWithOffer();
        LayerDoubleRewardVideo* offer = offerOf(map);
        ASSERT_TRUE(tap(offer->watchButton()));
        EXPECT_EQ(RewardedVideoBridge::type, kVideoDoubleReward);
        EXPECT_EQ(countOf(device().messages(), platform::Device::kRewardedVideoMessage), 1);
        EXPECT_EQ(offerOf(map), offer) << "the offer stays open";
        // Another feature asked for a video since.
        if (c.kind != kVideoDoubleReward) RewardedVideoBridge::request(c.kind);
        reportWatched();
        advance(1.1);
        EXPECT_EQ(offerOf(map) == nullptr, c.rewarded);
        LayerWatchVideoX2Complete* thanks = thanksOf(map);
        EXPECT_EQ(thanks != nullptr, c.rewarded);
        if (thanks) {
            // One above the offer, which sits at 0.
            EXPECT_EQ(thanks->getLocalZOrder(), 1);
        }
        leaveMap();
        // The message record outlives the map, and the next pass expects exactly one video message
        // in it.
        device().clearRecords();
        freshStore();
    }
}

// The watch button asks once; the video reported after the map went (a level was started meanwhile)
// pays its coins where no thank-you popup can show, once.
TEST_F(VideoOfferTest, TheWatchButtonAsksOnceAndAReportAfterTheMapWentPaysOnce) {
    MainMapScene* map = mapWithOffer();
    const int gold = CoinWallet::balance();
    ASSERT_TRUE(tap(offerOf(map)->watchButton()));
    // The tap does land a second time; the offer remembers that it has asked and sends no further
    // message.
    ASSERT_TRUE(tap(offerOf(map)->watchButton()));
    // Messages are read only when the device has worked off its queue, or a second one could still
    // be on its way.
    device().waitIdle();
    EXPECT_EQ(countOf(device().messages(), platform::Device::kRewardedVideoMessage), 1);
    EXPECT_TRUE(offerOf(map)->isVideoAsked());
    // The play scene takes the map's place, so the report below finds no screen to show the popup
    // on.
    PlayScene::start();
    advance(0.7);
    ASSERT_NE(dynamic_cast<PlayScene*>(engine::Director::instance().getRunningScene()), nullptr);
    reportWatched();
    advance(1.1);
    EXPECT_EQ(CoinWallet::balance(), gold + LayerWatchVideoX2Complete::kCoins);
    EXPECT_TRUE(engine::Log::contains("no screen took the watched video (reason 6)", engine::LogLevel::Warning));
    // No new request lies between the two reports, so this one has nothing left to pay.
    reportWatched();
    advance(3.0);
    EXPECT_EQ(CoinWallet::balance(), gold + LayerWatchVideoX2Complete::kCoins);
}

TEST_F(VideoOfferTest, TwoReportsWithinASecondGiveOneReward) {
    MainMapScene* map = mapWithOffer();
    const int gold = CoinWallet::balance();
    ASSERT_TRUE(tap(offerOf(map)->watchButton()));
    reportWatched();
    frame();
    advance(0.3);
    // Comes 0.3 s after the first, inside the second in which the map is still busy with that
    // report.
    reportWatched();
    advance(1.5);
    EXPECT_EQ(childrenNamed(map, LayerWatchVideoX2Complete::kNodeName), 1);
    ASSERT_NE(thanksOf(map), nullptr);
    ASSERT_TRUE(tap(thanksOf(map)->collectButton()));
    advance(4.0);
    EXPECT_EQ(CoinWallet::balance(), gold + LayerWatchVideoX2Complete::kCoins);
    EXPECT_EQ(childrenNamed(map, LayerWatchVideoX2Complete::kNodeName), 0);
}

// A second report of the offer's kind while the thank-you popup is open adds no second popup.
TEST_F(VideoOfferTest, AReportWhileTheThankYouIsOpenAddsNoSecondOne) {
    MainMapScene* map = mapWithOffer();
    const int gold = CoinWallet::balance();
    ASSERT_TRUE(tap(offerOf(map)->watchButton()));
    reportWatched();
    advance(1.1);
    ASSERT_NE(thanksOf(map), nullptr);
    // Unlike the test before, the first report has been fully handled here and its popup is open,
    // so it is the open popup that has to keep a second one out.
    reportWatched();
    advance(1.1);
    EXPECT_EQ(childrenNamed(map, LayerWatchVideoX2Complete::kNodeName), 1);
    // The close button pays just as the collect button does, so closing loses nothing.
    ASSERT_TRUE(tap(thanksOf(map)->closeButton()));
    advance(4.0);
    EXPECT_EQ(CoinWallet::balance(), gold + LayerWatchVideoX2Complete::kCoins);
}

TEST_F(VideoOfferTest, EitherButtonOfTheThankYouPaysSixThousandOnce) {
    for (bool collect : {true, false}) {
        SCOPED_TRACE(collect);
        PostCounter closed("check_show_layer");
        MainMapScene* map = mapWithOffer();
        ASSERT_TRUE(tap(offerOf(map)->watchButton()));
        reportWatched();
        advance(1.1);
        LayerWatchVideoX2Complete* thanks = thanksOf(map);
        ASSERT_NE(thanks, nullptr);
        engine::Ref<LayerWatchVideoX2Complete> keep(thanks);  // its button is pressed again after it went
        // Read with the popup already open: its coins are pending in the journal but not yet in
        // the balance.
        const int gold = CoinWallet::balance();
        EXPECT_EQ(RewardJournal::pendingCount(thanks->claimEntry()), LayerWatchVideoX2Complete::kCoins)
            << "claimed in the frame of the report";
        engine::Button* button = collect ? thanks->collectButton() : thanks->closeButton();
        engine::Button* other = collect ? thanks->closeButton() : thanks->collectButton();
        ASSERT_TRUE(tap(button));
        // The same button and the other one are both pressed during the closing; the two share one
        // payment.
        tap(button);
        tap(other);
        advance(0.4);
        EXPECT_EQ(thanksOf(map), nullptr);
        // The popup has left the map, yet keep holds it, so this tap is aimed at a button that
        // still exists.
        tap(button);
        advance(3.0);
        EXPECT_EQ(CoinWallet::balance(), gold + LayerWatchVideoX2Complete::kCoins);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        EXPECT_EQ(closed.count, 1) << "the chain goes on from the thank-you popup";
        EXPECT_FALSE(map->isChainActive()) << "and finds nothing more";
        leaveMap();
        freshStore();
    }
}

TEST_F(VideoOfferTest, TheThankYouPaysOnceWhenTheMapGoesOrTheAppStops) {
    // The map is replaced with the popup open: credited as it goes.
    {
        MainMapScene* map = mapWithOffer();
        ASSERT_TRUE(tap(offerOf(map)->watchButton()));
        reportWatched();
        advance(1.1);
        ASSERT_NE(thanksOf(map), nullptr);
        const int gold = CoinWallet::balance();
        // No button is pressed; the popup has to credit its coins while the map is taken down.
        leaveMap();
        EXPECT_EQ(CoinWallet::balance(), gold + LayerWatchVideoX2Complete::kCoins);
        // The journal entry was closed with that credit, so a following start has nothing to add.
        EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    }
    // The app is killed with the popup open: the next start credits it, once.
    const std::string path = (assetFolder() / "video.db").string();
    // A file on disk takes the place of the memory store, because the restart below has to read
    // what was written before the kill. It starts without the flag and the level, so both are set
    // again.
    ASSERT_TRUE(store().openDatabase(path));
    store().setBool("complete_pet_4", true);
    LevelStore::setCurrentLevel(60);
    MainMapScene* map = mapWithOffer();
    ASSERT_TRUE(tap(offerOf(map)->watchButton()));
    reportWatched();
    advance(1.1);
    ASSERT_NE(thanksOf(map), nullptr);
    // The balance without the pending coins, so the difference after the restart is what the
    // journal paid.
    const int gold = CoinWallet::balance();
    kept_.clear();
    // One entry is settled at the restart, the one made when the popup opened; the call after it
    // finds none.
    EXPECT_EQ(tilecore::testing::killAndRestart(path), 1);
    EXPECT_EQ(CoinWallet::balance(), gold + LayerWatchVideoX2Complete::kCoins);
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    store().useMemory();
}

}  // namespace
