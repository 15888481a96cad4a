#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/sqlite_backend.h"
#include "engine/widgets.h"
#include "game/app/game_application.h"
#include "game/app/game_statics.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_star_progress.h"
#include "game/inventory/star_chest_icon.h"
#include "game/map/flying_reward_popup.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/main_map_scene.h"
#include "game/map/quest_icon.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "game/shop/piggy_bank_layer.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;

namespace {

using tilecore::testing::PostCounter;
using tilecore::testing::DiskCopy;
using tilecore::testing::readDisk;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class QuestRulesTest : public EngineTest {};

TEST_F(QuestRulesTest, AvailableFromLevelTwenty) {
    EXPECT_FALSE(QuestIcon::isAvailable());  // a fresh player is at level 1
    for (auto [level, available] : {std::pair{19, false}, {20, true}, {21, true}, {1760, true}, {-4, false}}) {
        writeStoredInt("game_stage", level);
        EXPECT_EQ(QuestIcon::isAvailable(), available) << level;
    }
}

TEST_F(QuestRulesTest, TypeAndImagesFollowTheStoredKindGroup) {
    struct Case {
        int stored;
        int type;
        const char* image1;
        const char* image2;
    } cases[] = {
        {0, 0, "template/french/holiday/cont_smtp.png", "template/french/holiday/cont_practice.png"},
        {1, 1, "template/french/holiday/cont_brightly.png", "template/french/holiday/cont_bb.png"},
        {2, 2, "template/french/holiday/may_twostory.png", "template/french/holiday/may_son.png"},
        {3, 3, "template/french/holiday/may_ring.png", "template/french/holiday/may_breakpoint.png"},
        {-1, -1, "", ""},
        // Damaged values are clamped to the groups there are.
        {4, 3, "template/french/holiday/may_ring.png", "template/french/holiday/may_breakpoint.png"},
        {-7, -1, "", ""},
    };
    EXPECT_EQ(QuestIcon::questType(), -1);
    EXPECT_EQ(QuestIcon::questFrameName(), "");
    for (const Case& c : cases) {
        writeStoredInt("quest_type", c.stored);
        EXPECT_EQ(QuestIcon::questType(), c.type) << c.stored;
        EXPECT_EQ(QuestIcon::questFrameName(), c.image1) << c.stored;
        EXPECT_EQ(QuestIcon::questFrameName2(), c.image2) << c.stored;
    }
    // The first damaged value is logged; the key is not logged again.
    EXPECT_TRUE(engine::Log::contains("\"quest_type\" holds 4"));
    EXPECT_FALSE(engine::Log::contains("\"quest_type\" holds -7"));
}

TEST_F(QuestRulesTest, KindsCountByGroupsOfNine) {
    struct Case {
        int type, kind;
        bool counts;
    } cases[] = {{0, 0, true},  {0, 8, true},   {0, 9, false}, {1, 9, true},   {1, 17, true},
                 {2, 18, true}, {3, 35, true},  {3, 36, false}, {-1, 0, false}, {0, -1, false}};
    for (const Case& c : cases) {
        writeStoredInt("quest_type", c.type);
        EXPECT_EQ(QuestIcon::countsKind(c.kind), c.counts) << c.type << " " << c.kind;
    }
}

TEST_F(QuestRulesTest, PendingCountIsStoredAsItGrowsAndSurvivesARestart) {
    QuestIcon::addPending(2);
    QuestIcon::addPending(2);
    EXPECT_EQ(QuestIcon::tempCount, 4);
    EXPECT_EQ(store().getInt("quest_pending_count", 0), 4);
    QuestIcon::willReward = true;
    resetGameStatics();  // as a fresh process
    EXPECT_EQ(QuestIcon::tempCount, 0);
    EXPECT_FALSE(QuestIcon::hasReward());
    QuestIcon::loadPending();
    EXPECT_EQ(QuestIcon::tempCount, 4);
    QuestIcon::setPending(-1);
    EXPECT_EQ(store().getInt("quest_pending_count", 0), -1);
    QuestIcon::addPending(2);
    EXPECT_EQ(QuestIcon::tempCount, 1);
}

TEST_F(QuestRulesTest, DamagedPendingCountIsClampedWhenRead) {
    for (auto [stored, read] : {std::pair{2000000000, QuestIcon::kMaxPending}, {-50000, QuestIcon::kMinPending},
                                {-3, -3}, {612, 612}}) {
        writeStoredInt("quest_pending_count", stored);
        QuestIcon::loadPending();
        EXPECT_EQ(QuestIcon::tempCount, read) << stored;
    }
    QuestIcon::setPending(QuestIcon::kMaxPending);
    QuestIcon::addPending(2);
    EXPECT_EQ(QuestIcon::tempCount, QuestIcon::kMaxPending);
    store().setString("quest_pending_count", "lots");
    QuestIcon::loadPending();
    EXPECT_EQ(QuestIcon::tempCount, 0);
}

}  // namespace

// --- the icon on the map

namespace {

using tilecore::testing::PuzzleTest;
using tilecore::testing::Spots;

std::string nameOf(int id) { return getNameTableString(id); }

class TestApplication : public GameApplication {};

class QuestMapTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        LevelStore::setCurrentLevel(25);
        // The map opens no popup of its own in front of the screen under test.
        tilecore::testing::keepOnlyChainSteps();
    }

    MainMapScene* enterMap(int from = kEnterAfterLoss) {
        return tilecore::testing::runMap(from, &kept_);
    }
    // The scenes go as when the app is stopped: what they hold is destroyed.
    void dropScenes() {
        kept_.clear();
        engine::Director::instance().reset();
        engine::ReleasePool::instance().drain();
    }
    // A kill: the store of the dead run is dropped before its scenes go (their destructors write to
    // nothing), then the next start runs on what the disk held.
    void restartFrom(const std::map<std::string, engine::SettingValue>& disk) {
        store().useMemory();
        dropScenes();
        store().useBackend(std::make_unique<DiskCopy>(disk));
        launch();
    }
    // The same on the database itself, which the next run goes on writing.
    void restartOn(const std::string& path) {
        store().useMemory();
        dropScenes();
        EXPECT_TRUE(store().openDatabase(path));
        launch();
    }
    void launch() {
        resetGameStatics();
        TestApplication app;
        EXPECT_TRUE(app.launch());
        frame();
    }

    static QuestIcon* iconOf(MainMapScene* map) {
        return map ? dynamic_cast<QuestIcon*>(map->controllerOf(2957)) : nullptr;
    }
    static FlyingRewardPopup* popupOf(MainMapScene* map) {
        return dynamic_cast<FlyingRewardPopup*>(map->getChildByName(nameOf(QuestIcon::kRewardPopupNameId)));
    }
    // A running quest of the kind group at current of finish, paying amount of item, ending in left s.
    static void storeQuest(int type, int current, int finish, int item, int amount, int left = 20000) {
        writeStoredInt(QuestIcon::kTypeKey, type);
        writeStoredInt(QuestIcon::kCurrentKey, current);
        writeStoredInt(QuestIcon::kFinishKey, finish);
        writeStoredInt(QuestIcon::kRewardItemKey, item);
        writeStoredInt(QuestIcon::kRewardCountKey, amount);
        writeStoredInt(QuestIcon::kEndTimeKey, secondsNow() + left);
        writeStoredInt(QuestIcon::kNextFinishKey, 0);
    }
    // Frames until the count-up that the map's arrival starts (about 1.3 s in) has ended.
    void countUp(QuestIcon* icon) {
        for (int f = 0; f < 60 * 2 && !icon->isCounting(); ++f) frame();
        ASSERT_TRUE(icon->isCounting());
        for (int f = 0; f < 60 * 60 && icon->isCounting(); ++f) frame();
        ASSERT_FALSE(icon->isCounting());
    }
    static bool tapNode(engine::Node* node) { return engine::Director::instance().tap(node->worldPosition()); }
    // The play button's route: the level-start popup on the map.
    static bool levelStartOpen(MainMapScene* map) {
        return map->getChildByName(getNameTableString(MainMapScene::kLevelStartNameId)) != nullptr;
    }
    static std::string nextScene() {
        auto& director = engine::Director::instance();
        engine::Scene* next = director.getNextScene() ? director.getNextScene() : director.getRunningScene();
        return next && !dynamic_cast<MainMapScene*>(next) ? next->typeName() : "";
    }

    std::vector<engine::Ref<MainMapScene>> kept_;
};

TEST_F(QuestMapTest, TheFirstVisitFromLevelTwentyStartsKindGroupOneOfFiftyTiles) {
    const int now = secondsNow();
    MainMapScene* map = enterMap();
    QuestIcon* icon = iconOf(map);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(map->getChildByName(nameOf(QuestIcon::kWidgetNameId)), icon);
    EXPECT_TRUE(icon->root()->isVisible());
    EXPECT_EQ(QuestIcon::questType(), 1);
    EXPECT_EQ(QuestIcon::finishCount(), 50);
    EXPECT_EQ(QuestIcon::currentCount(), 0);
    const int end = QuestIcon::endTime();
    EXPECT_GE(end, now + 86400);
    EXPECT_LE(end, now + 86400 + 4 * 3600);
    EXPECT_EQ((end - now - 86400) % 3600, 0);
    const QuestIcon::Reward* row = std::find_if(QuestIcon::kRewards, QuestIcon::kRewards + 7, [](const auto& r) {
        return r.item == QuestIcon::rewardItem() && r.amount == QuestIcon::rewardCount();
    });
    EXPECT_NE(row, QuestIcon::kRewards + 7) << "a target up to 200 pays from rows 0 to 6";
    EXPECT_EQ(icon->progressLabel()->getString(), "0/50");
    EXPECT_FLOAT_EQ(icon->progressBar()->getPercent(), 0.0f);
    EXPECT_EQ(icon->timeLabel()->getString(), formatCountdown(end - now));
    EXPECT_EQ(icon->titleLabel()->getString(), breakLongString(getStringById(120), 2));
    for (bool onPanel : {false, true}) {
        EXPECT_EQ(icon->image(onPanel, 1)->getSpriteFrameName(), "template/french/holiday/cont_brightly.png");
        EXPECT_EQ(icon->image(onPanel, 2)->getSpriteFrameName(), "template/french/holiday/cont_bb.png");
        EXPECT_FLOAT_EQ(icon->image(onPanel, 1)->getScale(), 0.25f);
    }
    engine::Node* reward = icon->rewardHolder()->getChildByName(QuestIcon::kRewardIconName);
    ASSERT_NE(reward, nullptr);
    EXPECT_FLOAT_EQ(reward->getScale(), 0.65f);
    EXPECT_FALSE(icon->panel()->isVisible());
    EXPECT_FALSE(QuestIcon::hasReward());

    // The countdown runs every second.
    advance(2.0);
    EXPECT_EQ(icon->timeLabel()->getString(), formatCountdown(end - now - 2));
}

TEST_F(QuestMapTest, TheIconShowsFromLevelTwenty) {
    for (auto [level, shown] : {std::pair{19, false}, {20, true}}) {
        LevelStore::setCurrentLevel(level);
        QuestIcon* icon = iconOf(enterMap());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->root()->isVisible(), shown) << level;
        dropScenes();
    }
}

TEST_F(QuestMapTest, TheTargetsFollowFiftyWithOneHundredAndOneHundredFifty) {
    writeStoredInt(QuestIcon::kEndTimeKey, 0);
    QuestIcon::startNewQuest();
    EXPECT_EQ(QuestIcon::finishCount(), 50);
    EXPECT_EQ(QuestIcon::questType(), 1);
    const int kind = QuestIcon::questType();
    // A count-up draws the next target while the quest runs; a finished quest starts with it.
    EXPECT_EQ(QuestIcon::nextFinishCount(false), 100);
    EXPECT_EQ(QuestIcon::nextFinishCount(false), 100) << "drawn once";
    QuestIcon::startNewQuest(true);
    EXPECT_EQ(QuestIcon::finishCount(), 100);
    EXPECT_NE(QuestIcon::questType(), kind);
    EXPECT_EQ(QuestIcon::nextFinishCount(false), 150);
    QuestIcon::startNewQuest(true);
    EXPECT_EQ(QuestIcon::finishCount(), 150);
    // From a target above 100 on, the next one is drawn: 100, 150, 200 ... 600.
    for (int i = 0; i < 40; ++i) {
        writeStoredInt(QuestIcon::kNextFinishKey, 0);
        const int next = QuestIcon::nextFinishCount(true);
        EXPECT_TRUE(next % 50 == 0 && next >= 100 && next <= 600 && (next <= 200 || next % 100 == 0)) << next;
        EXPECT_EQ(readStoredInt(QuestIcon::kNextFinishKey, -1), 0) << "consumed";
    }
    // A quest over before a count-up drew its successor is followed by 80 or 100.
    writeStoredInt(QuestIcon::kEndTimeKey, secondsNow() - 5);
    const int afterTimeOut = QuestIcon::nextFinishCount(true);
    EXPECT_TRUE(afterTimeOut == 80 || afterTimeOut == 100) << afterTimeOut;
}

TEST_F(QuestMapTest, TheRewardRowFollowsTheTargetAndTheTime) {
    struct Case {
        int finish, now, row;
    } cases[] = {{50, 14, 0},  {200, 20, 6}, {201, 20, 9}, {300, 22, 8},
                 {301, 22, 12}, {600, 23, 13}, {600, 24, 10}};
    for (const Case& c : cases) EXPECT_EQ(QuestIcon::rewardRow(c.finish, c.now), c.row) << c.finish << " " << c.now;
}

TEST_F(QuestMapTest, AStoredRewardOutOfRangeReadsAsTheDefaults) {
    for (auto [stored, item] : {std::pair{-3, 9}, {57, 9}, {14, 14}}) {
        writeStoredInt(QuestIcon::kRewardItemKey, stored);
        EXPECT_EQ(QuestIcon::rewardItem(), item) << stored;
    }
    for (auto [stored, amount] : {std::pair{0, 10}, {-5, 10}, {2000, 2000}}) {
        writeStoredInt(QuestIcon::kRewardCountKey, stored);
        EXPECT_EQ(QuestIcon::rewardCount(), amount) << stored;
    }
}

// A quest that runs out is replaced at the next refresh without a reward, its progress dropped; an end
// further than two days ahead (a clock set back) counts as over.
TEST_F(QuestMapTest, AQuestThatRunsOutIsReplacedWithoutAReward) {
    struct Case {
        int left;
        double wait;  // until the refresh that replaces it
    } cases[] = {{3, 4.05}, {200000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        const int gold = CoinWallet::balance();
        storeQuest(2, 30, 50, kItemCoins, 2000, c.left);
        MainMapScene* map = enterMap();
        QuestIcon* icon = iconOf(map);
        ASSERT_NE(icon, nullptr);
        if (c.wait > 0) {
            advance(c.wait - 1.0);
            EXPECT_EQ(QuestIcon::currentCount(), 30) << "still running";
            advance(1.0);
        }
        EXPECT_EQ(QuestIcon::currentCount(), 0);
        EXPECT_EQ(QuestIcon::finishCount(), 100) << "the target after 50";
        const int left = QuestIcon::secondsLeft();
        EXPECT_GE(left, 86400 - 5);
        EXPECT_LE(left, 86400 + 4 * 3600);
        EXPECT_EQ(icon->progressLabel()->getString(), "0/100");
        EXPECT_EQ(icon->timeLabel()->getString(), formatCountdown(left));
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        EXPECT_EQ(popupOf(map), nullptr);
        dropScenes();
        EXPECT_EQ(CoinWallet::balance(), gold);
    }
}

// The quest button opens the panel for 3 s; a second touch closes it at once.
TEST_F(QuestMapTest, TheQuestButtonOpensThePanelForThreeSeconds) {
    MainMapScene* map = enterMap();
    QuestIcon* icon = iconOf(map);
    ASSERT_NE(icon, nullptr);
    advance(0.6);
    ASSERT_TRUE(map->isTouchable());
    const auto far = [] {
        const auto files = tilecore::testing::playedFiles();
        return std::count(files.begin(), files.end(), "light/aad_far_if.ogg");
    };
    ASSERT_TRUE(tapNode(icon->button()));
    EXPECT_EQ(far(), 1);
    EXPECT_FLOAT_EQ(icon->button()->getScale(), 1.0f);
    EXPECT_TRUE(icon->isPanelShown());
    advance(0.3);
    EXPECT_TRUE(icon->panel()->isVisible());
    advance(2.8);
    EXPECT_FALSE(icon->isPanelShown());
    advance(0.3);
    EXPECT_FALSE(icon->panel()->isVisible());

    ASSERT_TRUE(tapNode(icon->button()));
    advance(0.5);
    ASSERT_TRUE(tapNode(icon->button()));
    EXPECT_EQ(far(), 3);
    EXPECT_FALSE(icon->isPanelShown());
    advance(0.3);
    EXPECT_FALSE(icon->panel()->isVisible());
    EXPECT_EQ(nextScene(), "") << "the touch went to the quest, not to the map";
}

// Matched pairs of the quest's kind group count 2 each; back on the map the icon counts them in, one
// step per call, one step past what was announced.
TEST_F(QuestMapTest, TilesOfTheKindGroupMatchedInALevelAreCountedOnTheMap) {
    dropScenes();
    enterMap();  // starts the first quest: kind group 1, kinds 9 to 17
    dropScenes();
    ASSERT_EQ(QuestIcon::questType(), 1);
    const std::vector<int> kinds = {9, 9, 12, 12, 17, 17, 8, 8, 3, 3};
    Spots spots;
    for (std::size_t i = 0; i < kinds.size(); ++i) spots.push_back({static_cast<float>(3 * i), 0, 0});
    LayerMahjongGame* game = board(25, spots, kinds);
    ASSERT_NE(game, nullptr);
    for (int pair = 0; pair < 4; ++pair) {
        ASSERT_TRUE(tap(game->tiles()[0].get()));
        ASSERT_TRUE(tap(game->tiles()[1].get()));
    }
    EXPECT_EQ(QuestIcon::tempCount, 6) << "kind 8 is of group 0";
    dropScenes();

    MainMapScene* map = enterMap();
    QuestIcon* icon = iconOf(map);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(QuestIcon::hasReward()) << "6 of 50 completes nothing";
    EXPECT_EQ(icon->root()->getChildrenCount(), 1u + QuestIcon::kArrivalSprites);
    advance(1.02);
    EXPECT_TRUE(icon->gainLabel()->isVisible());
    EXPECT_EQ(icon->gainLabel()->getString(), "+6");
    countUp(icon);
    EXPECT_EQ(QuestIcon::currentCount(), 7);
    EXPECT_EQ(QuestIcon::tempCount, -1);
    EXPECT_EQ(store().getInt(QuestIcon::kPendingKey, 0), -1) << "the deficit is carried into the next level";
    EXPECT_EQ(icon->progressLabel()->getString(), "7/50");
    EXPECT_FLOAT_EQ(icon->progressBar()->getPercent(), 14.0f);
    EXPECT_EQ(popupOf(map), nullptr);
    EXPECT_TRUE(icon->isPanelShown());
    advance(2.8);
    EXPECT_TRUE(icon->isPanelShown());
    EXPECT_EQ(icon->root()->getChildrenCount(), 1u) << "the sprites and their effects have gone";
    advance(0.5);
    EXPECT_FALSE(icon->isPanelShown());
    EXPECT_FALSE(icon->panel()->isVisible());
    EXPECT_TRUE(map->isTouchable());
}

// The count-up's steps: a hundredth of a target of 100 or more (1 below), never past the target; the
// step that reaches the target completes the quest, also when it takes the pending count below 0,
// and a pending count beyond this quest and the whole next one completes it at once.
TEST_F(QuestMapTest, TheCountUpStepsAndCompletesAtTheTarget) {
    struct Case {
        int finish, current, pending;
        int next;  // the next target as stored; 0 draws it (50 + 50 up to a target of 100)
        bool willReward;
        std::vector<int> seen;  // the counts shown of this quest, in order
        int rewards;            // in the popup
        int endCurrent, endPending, endFinish;
    } cases[] = {
        {50, 0, 6, 0, false, {1, 2, 3, 4, 5, 6, 7}, 0, 7, -1, 50},
        {300, 0, 7, 350, false, {3, 6, 9}, 0, 9, -2, 300},
        {300, 298, 4, 350, true, {299}, 1, 3, -1, 350},
        {300, 294, 4, 350, true, {297}, 1, 0, -2, 350},
        {50, 43, 6, 0, true, {44, 45, 46, 47, 48, 49}, 1, 0, -1, 100},
        {50, 48, 6, 0, true, {49}, 1, 5, -1, 100},
        {50, 0, 200, 0, true, {}, 2, 51, -1, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.finish) + " " + std::to_string(c.current) + " " + std::to_string(c.pending));
        const int gold = CoinWallet::balance();
        storeQuest(1, c.current, c.finish, kItemCoins, 2000);
        writeStoredInt(QuestIcon::kNextFinishKey, c.next);
        QuestIcon::setPending(c.pending);
        MainMapScene* map = enterMap();
        QuestIcon* icon = iconOf(map);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(QuestIcon::hasReward(), c.willReward);
        for (int f = 0; f < 60 * 2 && !icon->isCounting(); ++f) frame();
        std::vector<int> seen;
        for (int f = 0; f < 60 * 60 && icon->isCounting(); ++f) {
            frame();
            const int now = QuestIcon::currentCount();
            if (QuestIcon::finishCount() == c.finish && now != c.current && (seen.empty() || seen.back() != now))
                seen.push_back(now);
        }
        // A quest completes in the step that reaches its target, so its last count is not seen.
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(QuestIcon::currentCount(), c.endCurrent);
        EXPECT_EQ(QuestIcon::tempCount, c.endPending);
        EXPECT_EQ(QuestIcon::finishCount(), c.endFinish);
        FlyingRewardPopup* popup = popupOf(map);
        EXPECT_EQ(popup ? popup->rewardCount() : 0, c.rewards);
        EXPECT_EQ(RewardJournal::pendingEntries(), c.rewards) << "journaled when completed";
        EXPECT_EQ(popup && popup->isShown(), c.rewards > 0);
        EXPECT_EQ(QuestIcon::hasReward(), c.rewards > 0) << "the map waits for the popup";
        int coins = 0;
        for (int i = 0; popup && i < popup->rewardCount(); ++i)
            if (popup->rewardItem(i) == kItemCoins) coins += popup->rewardAmount(i);
        if (c.rewards > 0) {
            EXPECT_EQ(popup->rewardItem(0), kItemCoins);
        }
        dropScenes();
        EXPECT_EQ(CoinWallet::balance(), gold + coins) << "the popup that went credited its rewards";
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    }
}

// A completed quest: the popup opens with its reward, the next quest starts with another kind, a fresh
// end time and the target drawn during the count-up; the reward is credited once, when it lands.
TEST_F(QuestMapTest, ACompletedQuestPaysItsRewardOnceWhenItLands) {
    struct Case {
        int item, amount;
    } cases[] = {{kItemCoins, 2000}, {kItemHint, 1}, {kItemRocket, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const int before = ItemInventory::count(static_cast<GameItem>(c.item));
        storeQuest(1, 48, 50, c.item, c.amount, 3600);
        const int oldEnd = QuestIcon::endTime();
        QuestIcon::setPending(6);
        PostCounter checks("check_show_layer");
        MainMapScene* map = enterMap();
        QuestIcon* icon = iconOf(map);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(QuestIcon::hasReward());
        advance(0.6);
        EXPECT_FALSE(tapNode(map->playButton()) && nextScene() == "PlayScene");
        EXPECT_EQ(nextScene(), "") << "the play button waits for the reward";
        EXPECT_FALSE(levelStartOpen(map));

        countUp(icon);
        FlyingRewardPopup* popup = popupOf(map);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        ASSERT_EQ(popup->rewardCount(), 1);
        EXPECT_EQ(popup->rewardItem(0), c.item);
        EXPECT_EQ(popup->rewardAmount(0), c.amount);
        EXPECT_EQ(RewardJournal::pendingEntries(), 1);
        EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(c.item)), before) << "credited when it lands";
        // The next quest: target 100, another kind group, a fresh day; its count rose to 5.
        EXPECT_EQ(QuestIcon::finishCount(), 100);
        EXPECT_NE(QuestIcon::questType(), 1);
        EXPECT_GE(QuestIcon::endTime(), secondsNow() + 86400 - 5);
        EXPECT_GT(QuestIcon::endTime(), oldEnd);
        EXPECT_EQ(QuestIcon::currentCount(), 5);
        EXPECT_EQ(icon->progressLabel()->getString(), "5/100");
        EXPECT_EQ(checks.count, 0);

        advance(1.0);
        ASSERT_TRUE(tapNode(popup->closeButton()));
        EXPECT_TRUE(popup->isClosing());
        EXPECT_FALSE(tapNode(popup->closeButton()) && checks.count > 0);
        advance(0.9);
        EXPECT_TRUE(QuestIcon::hasReward());
        advance(0.2);
        EXPECT_FALSE(QuestIcon::hasReward());
        EXPECT_EQ(checks.count, 1);
        EXPECT_EQ(popupOf(map), nullptr);
        advance(2.5);
        EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(c.item)), before + c.amount);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        advance(3.0);
        EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(c.item)), before + c.amount) << "once";
        EXPECT_EQ(checks.count, 1);
        EXPECT_TRUE(map->isTouchable());
        tapNode(map->playButton());
        EXPECT_TRUE(levelStartOpen(map));
        dropScenes();
    }
}

// The popup goes before it is closed (the map replaced), or while its rewards fly: they are credited
// then, once.
TEST_F(QuestMapTest, ARewardIsCreditedOnceWhenItsPopupGoesEarly) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        const int gold = CoinWallet::balance();
        const int hints = ItemInventory::count(kItemHint);
        storeQuest(2, 0, 50, kItemHint, 2);
        QuestIcon::setPending(190);  // this quest, the next (100) and 40 more
        MainMapScene* map = enterMap();
        countUp(iconOf(map));
        FlyingRewardPopup* popup = popupOf(map);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->rewardCount(), 2);
        EXPECT_EQ(popup->rewardItem(0), kItemHint);
        const int coins = popup->rewardItem(1) == kItemCoins ? popup->rewardAmount(1) : 0;
        if (closed) {
            advance(1.0);
            ASSERT_TRUE(tapNode(popup->closeButton()));
            advance(0.5);
        }
        EXPECT_EQ(ItemInventory::count(kItemHint), hints);
        dropScenes();
        EXPECT_EQ(ItemInventory::count(kItemHint), hints + 2);
        EXPECT_EQ(CoinWallet::balance(), gold + coins);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    }
}

// A kill at any frame from the completion to the landing: the next start credits what the journal
// holds, and the reward is paid exactly when the quest on disk is the next one.
TEST_F(QuestMapTest, AKillAtAnyFrameOfACompletionPaysItsRewardOnce) {
    const std::string path = (assetFolder() / "kill.db").string();
    ASSERT_TRUE(store().openDatabase(path));
    LevelStore::setCurrentLevel(25);
    storeQuest(1, 47, 50, kItemCoins, 4000);
    QuestIcon::setPending(4);
    const int gold = CoinWallet::balance();
    MainMapScene* map = enterMap();
    QuestIcon* icon = iconOf(map);
    std::vector<std::map<std::string, engine::SettingValue>> disks;
    bool closed = false;
    for (int f = 0; f < 60 * 8; ++f) {
        frame();
        disks.push_back(readDisk(path));
        FlyingRewardPopup* popup = popupOf(map);
        if (!closed && popup && !icon->isCounting() && f > 150) closed = tapNode(popup->closeButton());
    }
    ASSERT_TRUE(closed);
    ASSERT_EQ(CoinWallet::balance(), gold + 4000);

    int landing = 0;
    for (std::size_t i = 0; i < disks.size(); ++i) {
        SCOPED_TRACE(std::string("kill after frame ").append(std::to_string(i)));
        const auto finish = disks[i].find(QuestIcon::kFinishKey);
        ASSERT_NE(finish, disks[i].end());
        const bool completed = std::get<int64_t>(finish->second) != 50;
        const auto onDisk = disks[i].find("goldCount");
        const int64_t diskGold = onDisk == disks[i].end() ? gold : std::get<int64_t>(onDisk->second);
        if (diskGold > gold && diskGold < gold + 4000) ++landing;
        restartFrom(disks[i]);
        const int balance = CoinWallet::balance();
        // The start-up has settled the journal; a quest not yet completed is counted on the new map.
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        EXPECT_EQ(balance, completed ? gold + 4000 : gold);
        if (!completed) {
            MainMapScene* next = MainMapScene::instance;
            ASSERT_NE(next, nullptr);
            QuestIcon* again = iconOf(next);
            ASSERT_NE(again, nullptr);
            EXPECT_TRUE(QuestIcon::hasReward());
            countUp(again);
            EXPECT_EQ(QuestIcon::finishCount(), 100);
            ASSERT_NE(popupOf(next), nullptr);
            EXPECT_EQ(popupOf(next)->rewardAmount(0), 4000);
        }
        dropScenes();
        EXPECT_EQ(CoinWallet::balance(), gold + 4000) << "paid once in all";
    }
    EXPECT_GT(landing, 0) << "some kills came while the coins were landing";
    store().useMemory();
}

// The quest runs out while its count-up runs: the count goes on into the next quest, and when it ends
// without a reward the map does not wait any longer.
TEST_F(QuestMapTest, AQuestRunningOutDuringItsCountUpLeavesThePlayButtonWorking) {
    storeQuest(1, 0, 100, kItemCoins, 2000, 2);
    writeStoredInt(QuestIcon::kNextFinishKey, 0);
    QuestIcon::setPending(120);
    PostCounter checks("check_show_layer");
    const int gold = CoinWallet::balance();
    MainMapScene* map = enterMap();
    QuestIcon* icon = iconOf(map);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(QuestIcon::hasReward()) << "120 of 100 would complete it";
    advance(0.6);
    EXPECT_TRUE(map->isChainActive());
    EXPECT_FALSE(map->isTouchable());
    countUp(icon);
    // It ran out at the refresh 3 s in, after about 50 steps; the rest went into a quest of 150.
    EXPECT_EQ(QuestIcon::finishCount(), 150);
    EXPECT_GT(QuestIcon::currentCount(), 40);
    EXPECT_LT(QuestIcon::currentCount(), 121);
    EXPECT_EQ(QuestIcon::tempCount, -1);
    EXPECT_GE(QuestIcon::endTime(), secondsNow() + 86400 - 5) << "a fresh end time";
    EXPECT_EQ(popupOf(map), nullptr);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    EXPECT_FALSE(QuestIcon::hasReward());
    EXPECT_EQ(checks.count, 1);
    EXPECT_TRUE(map->isTouchable()) << "the chain went on";
    tapNode(map->playButton());
    EXPECT_TRUE(levelStartOpen(map));
    EXPECT_EQ(CoinWallet::balance(), gold);
}

// A level won with quest tiles, then a kill before the map has counted them: the next start keeps the
// pending tiles and the three won stars and the map counts and flies them; a kill during the stars'
// flight flies only the stars still in the air.
TEST_F(QuestMapTest, TheQuestTilesAndStarsOfAWonLevelSurviveAKill) {
    const std::string path = (assetFolder() / "kill.db").string();
    ASSERT_TRUE(store().openDatabase(path));
    storeQuest(1, 10, 50, kItemCoins, 2000);
    store().setDouble(PiggyBankLayer::kEndTimeKey, static_cast<double>(secondsNow()) - 1);
    LayerMahjongGame* game = board(25, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}}, {10, 10, 11, 11});
    ASSERT_NE(game, nullptr);
    for (int pair = 0; pair < 2; ++pair) {
        ASSERT_TRUE(tap(game->tiles()[0].get()));
        ASSERT_TRUE(tap(game->tiles()[1].get()));
    }
    for (int f = 0; f < 120; ++f) frame();
    ASSERT_NE(game->getChildByName(nameOf(LayerMahjongGame::kLevelWinNameId)), nullptr) << "the level is won";
    ASSERT_EQ(ItemStarProgress::stars(), 3);
    restartOn(path);
    EXPECT_EQ(QuestIcon::tempCount, 4);
    EXPECT_EQ(ItemStarProgress::stars(), 3);
    MainMapScene* map = MainMapScene::instance;
    ASSERT_NE(map, nullptr);
    QuestIcon* icon = iconOf(map);
    ASSERT_NE(icon, nullptr);
    countUp(icon);
    EXPECT_EQ(QuestIcon::currentCount(), 15);
    advance(1.0);
    EXPECT_EQ(StarChestIcon::count(), 3);
    EXPECT_EQ(ItemStarProgress::stars(), 0);
    EXPECT_EQ(store().getInt(ItemStarProgress::kPendingStarsKey, -1), 0);

    // Three stars again, killed after the first has landed.
    StarChestIcon::addStars(-3);
    ItemStarProgress::setStars(3);
    QuestIcon::setPending(0);
    frame();
    restartOn(path);
    int landed = 0;
    for (int f = 0; f < 60 * 3 && StarChestIcon::count() == 0; ++f) frame();
    landed = StarChestIcon::count();
    ASSERT_EQ(landed, 1);
    frame();
    restartOn(path);
    EXPECT_EQ(ItemStarProgress::stars(), 2);
    advance(3.0);
    EXPECT_EQ(StarChestIcon::count(), 3) << "every star once";
    store().useMemory();
}

}  // namespace
