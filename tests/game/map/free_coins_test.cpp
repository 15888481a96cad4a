// Free rewards for watched videos: the chance clock, the offer, the map's icon and layer, and the video
// that the layer asks for, which the main map rewards once with the reward popup, whose prizes are
// credited once as they land (or at the next start after a kill).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layout.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/layer_free_coins.h"
#include "game/map/layer_free_coins_reward.h"
#include "game/map/main_map_scene.h"
#include "game/map/node_free_coins_icon.h"
#include "game/map/play_scene.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/message_popup_layer.h"
#include "game/services/native_callbacks.h"
#include "game/services/reward_journal.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/text_service.h"
#include "platform/device.h"
#include "tests/game/inventory/reward_test_support.h"
#include "tests/support/test_doubles.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using tilecore::testing::killAndRestart;
using tilecore::testing::timesPlayed;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
platform::Device& device() { return platform::Device::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }
std::vector<engine::Node*> raw(const std::vector<engine::Ref<engine::Node>>& nodes) {
    std::vector<engine::Node*> out;
    for (const auto& n : nodes) out.push_back(n.get());
    return out;
}
bool tap(engine::Node* node) { return node && engine::Director::instance().tap(node->worldPosition()); }

int w() { return store().getInt(LayerFreeCoins::kChancesKey, LayerFreeCoins::kMaxChances); }
int s() { return store().getInt(LayerFreeCoins::kRefillStartKey, 0); }
void setChances(int chances, int start) {
    store().setInt(LayerFreeCoins::kChancesKey, chances);
    store().setInt(LayerFreeCoins::kRefillStartKey, start);
}

int videoRequests() {
    const std::vector<int> sent = device().messages();
    return static_cast<int>(std::count(sent.begin(), sent.end(), platform::Device::kRewardedVideoMessage));
}

// What the player owns of everything an offer can hold.
struct Holdings {
    int coins, lightnings, preLevel4s, hints;
    bool operator==(const Holdings&) const = default;
};
Holdings holdings() {
    return {CoinWallet::balance(), ItemInventory::count(kItemLightning), ItemInventory::count(kItemPreLevel4),
            ItemInventory::count(kItemHint)};
}
// The holdings once the current offer is credited times times.
Holdings afterOffer(Holdings h, int times = 1) {
    for (int i = 0; i < LayerFreeCoins::kSlots; ++i) {
        const int n = LayerFreeCoins::counts[static_cast<std::size_t>(i)] * times;
        switch (LayerFreeCoins::items[static_cast<std::size_t>(i)]) {
            case kItemCoins: h.coins += n; break;
            case kItemLightning: h.lightnings += n; break;
            case kItemPreLevel4: h.preLevel4s += n; break;
            case kItemHint: h.hints += n; break;
            default: ADD_FAILURE() << "an offer holds item " << LayerFreeCoins::items[static_cast<std::size_t>(i)];
        }
    }
    return h;
}

class FreeCoinsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registerNativeCallbacks();
        prepareStore();
        // The map opens no popup of its own in front of the screen under test.
        tilecore::testing::keepOnlyChainSteps();
        engine::NotificationCenter::instance().addObserver(this, "check_show_layer",
                                                           [this](engine::Object*) { ++chainChecks; });
    }
    void TearDown() override {
        engine::NotificationCenter::instance().removeAllObservers(this);
        EngineTest::TearDown();
    }

    // A player at level 40 whose map shows the island build view.
    static void prepareStore() {
        LevelStore::setCurrentLevel(40);
        store().setBool("complete_pet_4", true);
    }
    // A new map as the running scene, after its first chain run.
    MainMapScene* enterMap() {
        MainMapScene* map = MainMapScene::create();
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        engine::Director::instance().runWithScene(map);
        advance(0.6);
        return map;
    }
    static NodeFreeCoinsIcon* icon(MainMapScene* map) {
        return dynamic_cast<NodeFreeCoinsIcon*>(map->controllerOf(2958));
    }
    static LayerFreeCoins* layer(MainMapScene* map) {
        return dynamic_cast<LayerFreeCoins*>(map->getChildByName(nameOf(LayerFreeCoins::kNodeNameId)));
    }
    static std::vector<LayerFreeCoinsReward*> rewards(MainMapScene* map) {
        std::vector<LayerFreeCoinsReward*> found;
        for (engine::Node* child : map->getChildren())
            if (auto* popup = dynamic_cast<LayerFreeCoinsReward*>(child)) found.push_back(popup);
        return found;
    }
    // The phone's side reports a video ready.
    void videoReady() {
        device().reportVideoStatus(platform::Device::kVideoReady);
        device().waitIdle();
        frame();
        ASSERT_TRUE(RewardedVideoBridge::isReady);
    }
    // The map with the free-coins layer opened by a tap on the icon and its opening played out.
    LayerFreeCoins* openLayer(MainMapScene* map) {
        if (!map || !tap(icon(map)->button())) return nullptr;
        advance(0.4);
        return layer(map);
    }
    // The phone's side reports watched videos; the frames run until the bridge has polled.
    void videosWatched(int reports) {
        for (int i = 0; i < reports; ++i) device().reportVideoWatched();
        device().waitIdle();
        advance(1.05);
    }
    // The frames run until the map has opened a reward popup (at most until the bridge's next poll).
    LayerFreeCoinsReward* awaitReward(MainMapScene* map) {
        device().waitIdle();
        for (int f = 0; f < 70 && rewards(map).empty(); ++f) frame();
        return rewards(map).empty() ? nullptr : rewards(map).front();
    }

    int chainChecks = 0;
};

// --- the chance clock

TEST_F(FreeCoinsTest, TheChancesComeBackOnePerHourOnceAllAreUsed) {
    const int now = secondsNow();
    struct Case {
        const char* what;
        int w, s;
        int wantW, wantS;
    } cases[] = {
        {"an hour and 59:59 since the last one was used", 0, now - 7199, 1, now - 3599},
        {"three hours and more with one left", 1, now - 3 * 3600 - 10, 4, 0},
        {"two whole hours with two left", 2, now - 7200, 4, 0},
        {"one whole hour with two left", 2, now - 3600, 3, now},
        {"three left and no refill running", 3, 0, 3, 0},
        {"none left and no refill running yet", 0, 0, 0, now},
        {"all four", 4, 0, 4, 0},
        {"the clock set back with two left", 2, now + 500, 2, 0},
        {"the clock set back with none left", 0, now + 500, 0, now},
        {"a broken negative start with none left", 0, -50, 0, now},
        {"a broken count above four", 9, 0, 4, 0},
        {"a broken negative count", -3, 0, 0, now},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setChances(c.w, c.s);
        LayerFreeCoins::refillChances();
        EXPECT_EQ(LayerFreeCoins::chances(), c.wantW);
        EXPECT_EQ(LayerFreeCoins::refillStart(), c.wantS);
    }
    // With three left nothing comes back, however long the wait.
    setChances(3, 0);
    engine::WallClock::advance(30 * 86400.0);
    LayerFreeCoins::refillChances();
    EXPECT_EQ(w(), 3);
    EXPECT_EQ(s(), 0);
}

TEST_F(FreeCoinsTest, TakingTheLastChanceStartsTheRefillClock) {
    const int now = secondsNow();
    setChances(2, 0);
    EXPECT_TRUE(LayerFreeCoins::takeChance());
    EXPECT_EQ(w(), 1);
    EXPECT_EQ(s(), 0) << "the second-to-last chance starts no clock";
    EXPECT_EQ(LayerFreeCoins::secondsToNextChance(), -1);
    EXPECT_TRUE(LayerFreeCoins::takeChance());
    EXPECT_EQ(w(), 0);
    EXPECT_EQ(s(), now);
    EXPECT_EQ(LayerFreeCoins::secondsToNextChance(), 3600);
    EXPECT_FALSE(LayerFreeCoins::takeChance());
    EXPECT_EQ(w(), 0);
    EXPECT_EQ(s(), now);
}

// --- the offer

TEST_F(FreeCoinsTest, AnOfferIsCoinsInEverySlotAndFourTimesInFiveOneBooster) {
    int withBooster = 0;
    int rolls = 0;
    int doubleHints = 0;
    // Two clocks: one where a hint comes twice (the second count mod 100 is at most 27) and one where not.
    for (const int secondOfHundred : {10, 60}) {
        engine::WallClock::advance(((secondOfHundred - secondsNow() % 100) + 100) % 100);
        ASSERT_EQ(secondsNow() % 100, secondOfHundred);
        for (int roll = 0; roll < 300; ++roll, ++rolls) {
            LayerFreeCoins::rollOfferItems();
            int boosters = 0;
            for (int i = 0; i < LayerFreeCoins::kSlots; ++i) {
                const GameItem item = LayerFreeCoins::items[static_cast<std::size_t>(i)];
                const int n = LayerFreeCoins::counts[static_cast<std::size_t>(i)];
                if (item == kItemCoins) {
                    EXPECT_TRUE(n == 1000 || n == 1050 || n == 1100 || n == 1150) << n;
                    continue;
                }
                ++boosters;
                EXPECT_EQ(i, secondsNow() % 3) << "the booster's slot follows the clock";
                ASSERT_TRUE(item == kItemLightning || item == kItemPreLevel4 || item == kItemHint) << item;
                const bool twice = item == kItemHint && secondOfHundred <= 27;
                EXPECT_EQ(n, twice ? 2 : 1);
                doubleHints += twice;
            }
            EXPECT_LE(boosters, 1);
            withBooster += boosters;
        }
    }
    EXPECT_GT(doubleHints, 0);
    // 80 in 100: well away from both ends over 600 rolls.
    EXPECT_GT(withBooster, rolls * 70 / 100);
    EXPECT_LT(withBooster, rolls * 90 / 100);
}

// --- the icon

TEST_F(FreeCoinsTest, TheIconShowsTheChancesOrTheTimeToTheNextOne) {
    videoReady();
    const int now = secondsNow();
    setChances(0, now - 3595);
    MainMapScene* map = enterMap();
    NodeFreeCoinsIcon* coins = icon(map);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(map->getChildByName(NodeFreeCoinsIcon::kNodeName), coins);
    EXPECT_TRUE(coins->node()->isVisible());
    EXPECT_EQ(coins->node()->getColor(), engine::Color3B::white());
    EXPECT_EQ(coins->statusLabel()->getString(), "00:05");
    EXPECT_FALSE(coins->badge()->isVisible());
    EXPECT_TRUE(coins->timeline()->isLooping());
    EXPECT_EQ(coins->timeline()->getEndFrame(), 110);

    // The hour is full: a chance comes back, and the icon says so within a second.
    advance(5);
    EXPECT_EQ(w(), 1);
    EXPECT_EQ(coins->statusLabel()->getString(), getStringById(22));
    EXPECT_TRUE(coins->badge()->isVisible());
    EXPECT_EQ(coins->badgeLabel()->getString(), "1");
    // No video ready: no badge.
    device().reportVideoStatus(0);
    device().waitIdle();
    advance(1);
    EXPECT_FALSE(coins->badge()->isVisible());
}

TEST_F(FreeCoinsTest, BelowLevel31TheIconIsTintedAndTakesNoTap) {
    videoReady();
    LevelStore::setCurrentLevel(30);
    MainMapScene* map = enterMap();
    NodeFreeCoinsIcon* coins = icon(map);
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->node()->isVisible());
    EXPECT_EQ(coins->node()->getColor(), engine::Color3B::grey(200));
    EXPECT_FALSE(coins->badge()->isVisible());
    EXPECT_FALSE(coins->statusLabel()->getParent()->isVisible());
    EXPECT_FALSE(coins->button()->isEnabled());
    advance(2);
    EXPECT_FALSE(coins->badge()->isVisible()) << "nor after a redraw";
    tap(coins->button());
    advance(0.4);
    EXPECT_EQ(layer(map), nullptr);
}

// --- the layer

TEST_F(FreeCoinsTest, TheIconOpensOneLayerWithTheOfferAndTheChances) {
    videoReady();
    setChances(3, 0);
    MainMapScene* map = enterMap();
    LayerFreeCoins* coins = openLayer(map);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(timesPlayed("aad_met_back"), 1);
    // Pressed again (the layer covers the icon, so the press is driven): still one layer.
    icon(map)->onTouch(icon(map)->button(), engine::TouchEventType::Began);
    icon(map)->onTouch(icon(map)->button(), engine::TouchEventType::Ended);
    int layers = 0;
    for (engine::Node* child : map->getChildren()) layers += dynamic_cast<LayerFreeCoins*>(child) != nullptr;
    EXPECT_EQ(layers, 1);

    EXPECT_EQ(coins->usedLabel()->getString(), "1/4");
    // One chance used: the first marker.
    for (int k = 0; k < LayerFreeCoins::kMaxChances; ++k) EXPECT_EQ(coins->marker(k)->isVisible(), k == 0) << k;
    EXPECT_EQ(coins->watchLabel()->getString(), getStringById(23));
    EXPECT_TRUE(coins->watchButton()->isVisible());
    EXPECT_FALSE(coins->emptyGroup()->isVisible());
    EXPECT_TRUE(coins->rollButton()->isEnabled());
    EXPECT_TRUE(coins->titlePicture()->isVisible());
    EXPECT_FALSE(coins->titleLabel()->isVisible());
    // Each slot shows its prize's icon with its amount.
    for (int i = 0; i < LayerFreeCoins::kSlots; ++i) {
        ASSERT_EQ(coins->slot(i)->getChildrenCount(), 1u) << i;
        engine::Node* prize = coins->slot(i)->getChildren()[0];
        EXPECT_FLOAT_EQ(prize->getScale(), 0.6f);
        auto* amount = engine::Layout::child<engine::Text>(prize, "Text");
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getString(), ItemInventory::amountText(LayerFreeCoins::items[static_cast<std::size_t>(i)],
                                                                 LayerFreeCoins::counts[static_cast<std::size_t>(i)]));
    }
    // The roll animation plays half a second after the opening, with its burst.
    advance(0.2);
    EXPECT_EQ(coins->timeline()->getStartFrame(), 32);
    EXPECT_EQ(timesPlayed("aad_bre_nervous"), 1);
    advance(0.4);
    EXPECT_EQ(coins->burstHolder()->getChildrenCount(), 1u);
    advance(2.1);
    EXPECT_EQ(coins->burstHolder()->getChildrenCount(), 0u);
}

TEST_F(FreeCoinsTest, TheRollButtonRollsANewOfferAndRestsHalfASecond) {
    videoReady();
    MainMapScene* map = enterMap();
    LayerFreeCoins* coins = openLayer(map);
    ASSERT_NE(coins, nullptr);
    auto prizes = [coins] {
        std::vector<engine::Ref<engine::Node>> shown;
        for (int i = 0; i < LayerFreeCoins::kSlots; ++i) {
            EXPECT_EQ(coins->slot(i)->getChildrenCount(), 1u);
            shown.emplace_back(coins->slot(i)->getChildren()[0]);
        }
        return shown;
    };
    const auto before = prizes();
    ASSERT_TRUE(tap(coins->rollButton()));
    const auto rolled = prizes();
    for (int i = 0; i < LayerFreeCoins::kSlots; ++i)
        EXPECT_NE(rolled[static_cast<std::size_t>(i)].get(), before[static_cast<std::size_t>(i)].get()) << i;
    EXPECT_FALSE(coins->rollButton()->isEnabled());
    tap(coins->rollButton());
    EXPECT_EQ(raw(prizes()), raw(rolled)) << "resting: no roll";
    advance(0.55);
    EXPECT_TRUE(coins->rollButton()->isEnabled());
    ASSERT_TRUE(tap(coins->rollButton()));
    EXPECT_NE(raw(prizes()), raw(rolled));

    // Without a video ready the roll button stays off and the watch button says so.
    device().reportVideoStatus(0);
    device().waitIdle();
    advance(1);
    EXPECT_FALSE(coins->rollButton()->isEnabled());
    EXPECT_EQ(coins->watchLabel()->getString(), getStringById(24));
}

TEST_F(FreeCoinsTest, WithNoVideoReadyWatchExplainsItAndAsksForNothing) {
    MainMapScene* map = enterMap();
    LayerFreeCoins* coins = openLayer(map);
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(tap(coins->watchButton()));
    EXPECT_EQ(videoRequests(), 0);
    MessagePopupLayer* message = nullptr;
    for (engine::Node* child : map->getChildren())
        if (auto* m = dynamic_cast<MessagePopupLayer*>(child)) message = m;
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->bodyLabel()->getString().find(getStringById(47).substr(0, 10)), 0u);
    EXPECT_EQ(w(), 4);
}

TEST_F(FreeCoinsTest, CloseActsOnceAndLetsTheChainGoOn) {
    MainMapScene* map = enterMap();
    LayerFreeCoins* coins = openLayer(map);
    ASSERT_NE(coins, nullptr);
    const int checks = chainChecks;
    ASSERT_TRUE(tap(coins->closeButton()));
    EXPECT_TRUE(coins->isClosing());
    EXPECT_EQ(coins->timeline()->getStartFrame(), 200);
    EXPECT_EQ(coins->timeline()->getEndFrame(), 220);
    coins->onTouch(coins->closeButton(), engine::TouchEventType::Began);
    coins->onTouch(coins->closeButton(), engine::TouchEventType::Ended);
    coins->onTouch(coins->watchButton(), engine::TouchEventType::Began);
    coins->onTouch(coins->watchButton(), engine::TouchEventType::Ended);
    EXPECT_EQ(timesPlayed("aad_abs_ghost"), 1);
    advance(0.4);
    EXPECT_EQ(layer(map), nullptr);
    EXPECT_EQ(chainChecks, checks + 1);
    EXPECT_EQ(videoRequests(), 0);
}

// --- the video and its reward

TEST_F(FreeCoinsTest, AWatchedVideoPaysTheOfferOnceAndTakesAChance) {
    // The phone's side shows a video for every request and reports it watched.
    device().setAutomatic(true);
    device().waitIdle();
    MainMapScene* map = enterMap();
    ASSERT_TRUE(RewardedVideoBridge::isReady);
    LayerFreeCoins* coins = openLayer(map);
    ASSERT_NE(coins, nullptr);
    const Holdings before = holdings();
    ASSERT_TRUE(tap(coins->watchButton()));
    // A second press while the video is on asks for no second one.
    ASSERT_TRUE(tap(coins->watchButton()));
    device().waitIdle();
    EXPECT_EQ(videoRequests(), 1);
    EXPECT_EQ(RewardedVideoBridge::type, kVideoFreeCoins);
    const std::array<GameItem, 3> offered = LayerFreeCoins::items;
    const std::array<int, 3> counted = LayerFreeCoins::counts;
    const Holdings paid = afterOffer(before);
    std::vector<engine::Ref<engine::Node>> shown;
    for (int i = 0; i < LayerFreeCoins::kSlots; ++i) shown.emplace_back(coins->slot(i)->getChildren()[0]);

    ASSERT_NE(awaitReward(map), nullptr);
    std::vector<LayerFreeCoinsReward*> popups = rewards(map);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(map->getChildByName(LayerFreeCoinsReward::kNodeName), popups[0]);
    EXPECT_EQ(popups[0]->getLocalZOrder(), 1);
    for (int i = 0; i < LayerFreeCoins::kSlots; ++i) {
        EXPECT_EQ(popups[0]->prize(i).item, offered[static_cast<std::size_t>(i)]);
        EXPECT_EQ(popups[0]->prize(i).count, counted[static_cast<std::size_t>(i)]);
        EXPECT_EQ(popups[0]->slot(i)->getChildrenCount(), 1u) << "the prize's reward effect";
    }
    EXPECT_EQ(w(), 3);
    // Claimed in the journal at once; credited as the prizes land.
    EXPECT_EQ(RewardJournal::pendingEntries(), 3);
    EXPECT_EQ(holdings(), before);
    // The open layer has rolled the next offer, and shows the chance taken within a second.
    for (int i = 0; i < LayerFreeCoins::kSlots; ++i)
        EXPECT_NE(coins->slot(i)->getChildren()[0], shown[static_cast<std::size_t>(i)].get()) << i;
    advance(1);
    EXPECT_EQ(coins->usedLabel()->getString(), "1/4");

    advance(0.55);  // the prizes fly at 1.5 s
    EXPECT_EQ(holdings(), before);
    EXPECT_EQ(timesPlayed("aad_par_edge"), 3);
    advance(1.1);
    EXPECT_EQ(holdings(), paid);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    EXPECT_TRUE(rewards(map).empty());
    advance(5);
    EXPECT_EQ(holdings(), paid) << "paid once";
    EXPECT_EQ(w(), 3);

    // The reward has come, so the watch button asks again.
    ASSERT_TRUE(tap(coins->watchButton()));
    device().waitIdle();
    EXPECT_EQ(videoRequests(), 2);
    ASSERT_NE(awaitReward(map), nullptr);
    EXPECT_EQ(w(), 2);
}

TEST_F(FreeCoinsTest, OnlyAFreeCoinsVideoIsRewardedByTheMap) {
    MainMapScene* map = enterMap();
    videoReady();
    const Holdings before = holdings();
    // The watch-to-double video is the map's too, and rewarded by its own popup.
    for (const int kind : {kVideoLevelStart, kVideoJackpotDrop}) {
        SCOPED_TRACE(kind);
        RewardedVideoBridge::request(kind);
        videosWatched(1);
        EXPECT_TRUE(rewards(map).empty());
        EXPECT_EQ(w(), 4);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    }
    LayerFreeCoins* coins = openLayer(map);
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(tap(coins->watchButton()));
    const Holdings paid = afterOffer(before);
    videosWatched(1);
    EXPECT_EQ(rewards(map).size(), 1u);
    EXPECT_EQ(w(), 3);
    advance(3);
    EXPECT_EQ(holdings(), paid);
}

TEST_F(FreeCoinsTest, TwoWatchedReportsWithinASecondPayOnce) {
    MainMapScene* map = enterMap();
    videoReady();
    LayerFreeCoins* coins = openLayer(map);
    ASSERT_NE(coins, nullptr);
    const Holdings before = holdings();
    ASSERT_TRUE(tap(coins->watchButton()));
    const Holdings paid = afterOffer(before);
    videosWatched(2);
    EXPECT_EQ(rewards(map).size(), 1u);
    EXPECT_EQ(w(), 3);
    EXPECT_EQ(RewardJournal::pendingEntries(), 3);
    // A repeated report while the reward still shows (the layer asks for no video then) pays nothing.
    ASSERT_TRUE(tap(coins->watchButton()));
    EXPECT_EQ(videoRequests(), 1) << "the first press's only";
    videosWatched(1);
    EXPECT_EQ(rewards(map).size(), 1u);
    EXPECT_EQ(w(), 3);
    advance(5);
    EXPECT_EQ(holdings(), paid);
    EXPECT_EQ(w(), 3);
}

// A report pays only the request that is open, once: a late second report after the reward has been
// paid, and a report that nobody asked for, pay nothing and take no chance.
TEST_F(FreeCoinsTest, ALateOrUnaskedReportPaysNothing) {
    MainMapScene* map = enterMap();
    videoReady();
    const Holdings before = holdings();
    videosWatched(1);
    EXPECT_TRUE(rewards(map).empty()) << "nobody asked";
    EXPECT_EQ(w(), 4);
    EXPECT_EQ(holdings(), before);

    LayerFreeCoins* coins = openLayer(map);
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(tap(coins->watchButton()));
    const Holdings paid = afterOffer(before);
    videosWatched(1);
    ASSERT_EQ(rewards(map).size(), 1u);
    advance(3);
    ASSERT_TRUE(rewards(map).empty());
    ASSERT_EQ(holdings(), paid);
    // The same video reported again, once its reward has gone.
    videosWatched(1);
    advance(3);
    EXPECT_TRUE(rewards(map).empty());
    EXPECT_EQ(w(), 3);
    EXPECT_EQ(holdings(), paid);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    EXPECT_EQ(tilecore::testing::warningsAbout("no open request"), 2);
}

// The video is reported once the map has gone. A new map shows the reward as the old one would have;
// the play scene shows no free-coins reward, so the request's credit pays the offer at once. Either
// pays once.
TEST_F(FreeCoinsTest, AReportAfterTheMapWentPaysTheOfferOnce) {
    for (const bool toLevel : {true, false}) {
        SCOPED_TRACE(toLevel ? "a level started meanwhile" : "a new map");
        engine::Log::clearHistory();
        setChances(4, 0);
        MainMapScene* map = enterMap();
        videoReady();
        LayerFreeCoins* coins = openLayer(map);
        ASSERT_NE(coins, nullptr);
        const Holdings before = holdings();
        ASSERT_TRUE(tap(coins->watchButton()));
        const Holdings paid = afterOffer(before);
        MainMapScene* next = nullptr;
        if (toLevel) {
            PlayScene::start();
        } else {
            next = MainMapScene::create();
            ASSERT_NE(next, nullptr);
            engine::Director::instance().replaceScene(next, 0.6f);
        }
        advance(0.7);
        ASSERT_NE(engine::Director::instance().getRunningScene(), map);
        videosWatched(1);
        EXPECT_EQ(w(), 3);
        EXPECT_EQ(engine::Log::contains("no screen took the watched video (reason 0)", engine::LogLevel::Warning), toLevel);
        if (next) {
            EXPECT_EQ(rewards(next).size(), 1u);
        }
        advance(3);
        EXPECT_EQ(holdings(), paid);
        EXPECT_EQ(w(), 3);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        engine::Director::instance().reset();
    }
}

TEST_F(FreeCoinsTest, TheLastChanceEmptiesTheLayerUntilAnHourHasPassed) {
    device().setAutomatic(true);
    device().waitIdle();
    setChances(1, 0);
    MainMapScene* map = enterMap();
    LayerFreeCoins* coins = openLayer(map);
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(tap(coins->watchButton()));
    ASSERT_NE(awaitReward(map), nullptr);
    EXPECT_EQ(w(), 0);
    const int lastUsed = secondsNow();
    EXPECT_EQ(s(), lastUsed);
    advance(1);
    coins->refresh();
    icon(map)->refresh();
    const int left = s() + 3600 - secondsNow();
    EXPECT_GE(left, 3598);
    EXPECT_LE(left, 3599);
    EXPECT_EQ(coins->usedLabel()->getString(), "4/4");
    for (int k = 0; k < LayerFreeCoins::kMaxChances; ++k) EXPECT_TRUE(coins->marker(k)->isVisible()) << k;
    EXPECT_TRUE(coins->emptyGroup()->isVisible());
    EXPECT_FALSE(coins->watchButton()->isVisible());
    EXPECT_FALSE(coins->rollButton()->isEnabled());
    EXPECT_EQ(coins->countdownLabel()->getString(), formatClockShort(left));
    EXPECT_EQ(icon(map)->statusLabel()->getString(), formatClockShort(left));
    EXPECT_FALSE(icon(map)->badge()->isVisible());

    // A watch press with no chance left asks for nothing (the button is hidden, so it is driven).
    coins->onTouch(coins->watchButton(), engine::TouchEventType::Began);
    coins->onTouch(coins->watchButton(), engine::TouchEventType::Ended);
    device().waitIdle();
    EXPECT_EQ(videoRequests(), 1);

    // An hour after the last chance went, one is back.
    engine::WallClock::advance(3600);
    advance(1);
    EXPECT_EQ(w(), 1);
    EXPECT_EQ(s(), lastUsed + 3600) << "the next hour counts on";
    EXPECT_TRUE(coins->watchButton()->isVisible());
    EXPECT_FALSE(coins->emptyGroup()->isVisible());
    EXPECT_EQ(coins->usedLabel()->getString(), "3/4");
}

TEST_F(FreeCoinsTest, AKillBeforeThePrizesLandPaysThemOnceAtTheNextStart) {
    // Before the prizes fly (at 1.5 s) and while they fly (they land at 2.5 s).
    const double moments[] = {0, 1.0, 2.0};
    int run = 0;
    for (const double at : moments) {
        SCOPED_TRACE(at);
        const std::string path = (assetFolder() / ("kill" + std::to_string(run++) + ".db")).string();
        ASSERT_TRUE(store().openDatabase(path));
        prepareStore();
        MainMapScene* map = enterMap();
        videoReady();
        LayerFreeCoins* coins = openLayer(map);
        ASSERT_NE(coins, nullptr);
        const Holdings before = holdings();
        ASSERT_TRUE(tap(coins->watchButton()));
        const Holdings paid = afterOffer(before);
        device().reportVideoWatched();
        ASSERT_NE(awaitReward(map), nullptr);
        if (at > 0) advance(at);
        frame();
        EXPECT_EQ(holdings(), before);
        EXPECT_EQ(killAndRestart(path), 3);
        EXPECT_EQ(holdings(), paid);
        EXPECT_EQ(w(), 3) << "the chance stays used";
        EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
        EXPECT_EQ(holdings(), paid);
    }
}

}  // namespace
