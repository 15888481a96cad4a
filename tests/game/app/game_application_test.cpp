// The start-up sequence: what a fresh install, an old install and later starts store and log, the
// window of the start-up events, and the first scene.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/settings_store.h"
#include "game/app/game_application.h"
#include "game/app/game_statics.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "platform/device.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;

namespace {

class TestApplication : public GameApplication {};

class GameApplicationTest : public EngineTest {
protected:
    engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
    std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (const auto& e : platform::Device::instance().events()) names.push_back(e.name);
        return names;
    }
    std::string paramsOf(const std::string& name) {
        for (const auto& e : platform::Device::instance().events())
            if (e.name == name) return e.params;
        return "(none)";
    }
    // An install whose first start was elapsed seconds ago, at level 10 (so the map comes first).
    void installedAgo(int elapsed) {
        store().setBool("hasRun", true);
        store().setInt("versions", 100);
        store().setInt("start_time", secondsNow() - elapsed);
        LevelStore::setCurrentLevel(10);
    }
    void launch() {
        TestApplication app;
        EXPECT_TRUE(app.launch());
        frame();
    }
};

TEST_F(GameApplicationTest, AFreshInstallStoresItsFirstRunAndLogsTheInstall) {
    platform::Device::instance().setValue(platform::Device::kScreenTypeValue, 1);
    platform::Device::instance().setValue(platform::Device::kLanguageValue, 4);
    launch();
    EXPECT_EQ(store().getInt("start_times", -1), 1);
    EXPECT_TRUE(store().getBool("hasRun", false));
    EXPECT_EQ(store().getInt("versions", -1), 100);
    EXPECT_EQ(store().getInt("start_time", -1), secondsNow());
    EXPECT_EQ(currentLanguageIndex(), 4);
    // The clock is pinned at 12:00: an even minute.
    EXPECT_EQ(store().getInt("a_test_bubble", -1), 1);
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"a_game_install", "a_test_bubble", "a_game_start"}));
    EXPECT_EQ(paramsOf("a_game_install"), "lang@4#screen1");
    EXPECT_EQ(paramsOf("a_test_bubble"), "1");
    EXPECT_EQ(paramsOf("a_game_start"),
              "start_times@000#enter_days@000#enter_mons@00#max_level@0001#lang@4#ver@100");
    EXPECT_EQ(CoinWallet::balance(), CoinWallet::kStartBalance);
    EXPECT_FALSE(store().getBool("100x_coins", false));
    // A tall screen: the design area is 720 x 1440, stretched to fill.
    auto& d = engine::Director::instance();
    EXPECT_TRUE(isTallScreen());
    EXPECT_EQ(d.getDesignResolution().height, 1440.0f);
    EXPECT_EQ(d.getResolutionPolicy(), engine::ResolutionPolicy::ExactFit);
    EXPECT_EQ(d.viewName(), "43");
    EXPECT_FLOAT_EQ(static_cast<float>(d.getAnimationInterval()), 1.0f / 60.0f);
    // Level 1: straight into the play scene.
    EXPECT_NE(dynamic_cast<PlayScene*>(d.getRunningScene()), nullptr);
}

TEST_F(GameApplicationTest, AnOddMinuteAndAnUnknownLanguageAndAMissingBridge) {
    engine::WallClock::setFixed(2026, 6, 15, 12, 1, 0);
    platform::Device::instance().setValue(platform::Device::kLanguageValue, 30);
    launch();
    EXPECT_EQ(store().getInt("a_test_bubble", -1), 2);
    EXPECT_EQ(paramsOf("a_test_bubble"), "2");
    EXPECT_EQ(currentLanguageIndex(), 0);
    EXPECT_EQ(paramsOf("a_game_install"), "lang@30#screen0");
    EXPECT_EQ(engine::Director::instance().getDesignResolution().height, 1280.0f);

    // Without the bridge the values read -1: the tall flag is set but the height stays 1280, and -1
    // is no language.
    resetGameStatics();
    engine::Director::instance().reset();
    store().useMemory();
    platform::Device::instance().setBridgeMissing(true);
    {
        TestApplication app;
        app.launch();
    }
    EXPECT_TRUE(isTallScreen());
    EXPECT_EQ(engine::Director::instance().getDesignResolution().height, 1280.0f);
    EXPECT_EQ(currentLanguageIndex(), 0);
}

TEST_F(GameApplicationTest, AnOldInstallsCoinsAreMultipliedOnce) {
    // Installed before the coin scale changed: it has run, but never stored a data version.
    store().setBool("hasRun", true);
    store().setInt("goldCount", 250);
    LevelStore::setCurrentLevel(10);
    launch();
    EXPECT_EQ(CoinWallet::balance(), 25000);
    EXPECT_TRUE(store().getBool("100x_coins", false));
    engine::Director::instance().reset();
    launch();
    EXPECT_EQ(CoinWallet::balance(), 25000);
    EXPECT_EQ(store().getInt("start_times", -1), 2);

    // One that never stored "hasRun" counts as a first run: it becomes version 100 and keeps its coins.
    store().useMemory();
    store().setInt("goldCount", 250);
    engine::Director::instance().reset();
    launch();
    EXPECT_EQ(CoinWallet::balance(), 250);
    EXPECT_FALSE(store().getBool("100x_coins", false));

    // A balance that would pass the largest int saturates.
    store().useMemory();
    store().setBool("hasRun", true);
    store().setInt("goldCount", 30000000);
    GameApplication::migrateCoins(1);
    EXPECT_EQ(CoinWallet::balance(), 2147483647);
    EXPECT_EQ(tilecore::testing::warningsAbout("852516353 coins of an older install are lost"), 1);
}

// Coins and an event's own currency (a dice board die a building's reward had claimed) are both
// credited where they are read.
TEST_F(GameApplicationTest, AFreshProcessHandsInTheCreditBeforeItSettlesWhatACrashLeftPending) {
    installedAgo(1000);
    store().setBool("100x_coins", true);
    const int entry = RewardJournal::claim(kItemCoins, 700);
    const int die = RewardJournal::claim(kItemBoardDice, 1);
    // As a fresh process starts: nothing of the wiring has run yet.
    RewardJournal::creditItem = nullptr;
    clearEventItems();
    const int balance = CoinWallet::balance();
    const int dice = DiceBoardLayer::diceCount();
    launch();
    EXPECT_FALSE(RewardJournal::isPending(entry));
    EXPECT_FALSE(RewardJournal::isPending(die));
    EXPECT_EQ(CoinWallet::balance(), balance + 700);
    EXPECT_EQ(DiceBoardLayer::diceCount(), dice + 1);
}

TEST_F(GameApplicationTest, TheStartCountStopsAtTheLargestInt) {
    installedAgo(60);
    store().setInt("start_times", 2147483647);
    launch();
    EXPECT_EQ(store().getInt("start_times", -1), 2147483647);
    store().setInt("start_times", -4);
    engine::Director::instance().reset();
    launch();
    EXPECT_EQ(store().getInt("start_times", -1), 1) << "a count below 0 reads 0";
    EXPECT_EQ(tilecore::testing::warningsAbout("\"start_times\""), 1);
}

TEST_F(GameApplicationTest, TheStartUpEventsFollowTheDaysSinceTheFirstStart) {
    struct Case {
        int elapsed;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {86399, {"a_game_start"}},
        {86400, {"a_game_start", "a_game_day2"}},
        {172799, {"a_game_start", "a_game_day2"}},
        {172800, {"a_game_start"}},
        {518399, {"a_game_start"}},
        {518400, {"a_game_start", "a_game_day7"}},
        {604800, {"a_game_start"}},
        {-86399, {"a_game_start"}},
        {-86400, {}},  // the clock set back more than a day before the first start
        {31622399, {"a_game_start"}},
        {31622400, {}},  // 366 days on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        store().useMemory();
        platform::Device::instance().clearRecords();
        engine::Director::instance().reset();
        installedAgo(c.elapsed);
        launch();
        EXPECT_EQ(eventNames(), c.events);
    }
    // The parameter text: the start count before this start, whole days and 30-day months.
    EXPECT_EQ(GameApplication::startParams(7, 5184000, 42, 3, 100),
              "start_times@007#enter_days@060#enter_mons@02#max_level@0042#lang@3#ver@100");
    EXPECT_EQ(GameApplication::startParams(0, -86399, 1, -1, 1),
              "start_times@000#enter_days@000#enter_mons@00#max_level@0001#lang@-1#ver@1");
}

TEST_F(GameApplicationTest, TheFirstSceneAndTheLastWinTime) {
    struct Case {
        int level;
        bool savedBoard;
        bool playScene;
    };
    const Case cases[] = {{5, false, true}, {6, false, false}, {40, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        store().useMemory();
        engine::Director::instance().reset();
        installedAgo(0);
        store().setInt("last_win_time", 1234);
        LevelStore::setCurrentLevel(c.level);
        // A saved board of the level: one pair of tiles.
        if (c.savedBoard) store().setString("mahjong_level_data", std::to_string(c.level) + "*2*12*3*0*0*0*1*0*2*0*1");
        MainMapScene::fromType = kEnterAfterWin;
        launch();
        engine::Scene* running = engine::Director::instance().getRunningScene();
        EXPECT_EQ(dynamic_cast<PlayScene*>(running) != nullptr, c.playScene);
        EXPECT_EQ(dynamic_cast<MainMapScene*>(running) != nullptr, !c.playScene);
        if (c.playScene) {
            EXPECT_EQ(MainMapScene::fromType, kEnterAfterStartUp);
        }
        EXPECT_EQ(LayerLevelWin::lastWinTime, 1234);
    }
}

TEST_F(GameApplicationTest, TheBackgroundStopsTheFramesAndTheSounds) {
    installedAgo(0);
    TestApplication app;
    app.launch();
    const int id = engine::AudioEngine::play2d("light/x.ogg", true);
    app.enterBackground();
    EXPECT_FALSE(engine::Director::instance().step(1.0f / 60));
    EXPECT_EQ(engine::AudioEngine::getState(id), engine::AudioState::Paused);
    app.enterForeground();
    EXPECT_TRUE(engine::Director::instance().step(1.0f / 60));
    EXPECT_EQ(engine::AudioEngine::getState(id), engine::AudioState::Playing);
    // Launching again does not run the sequence twice.
    EXPECT_TRUE(app.launch());
    EXPECT_EQ(store().getInt("start_times", -1), 1);
}

}  // namespace
