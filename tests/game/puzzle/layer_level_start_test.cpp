// The level-start popup as the player meets it: opened by the map's play button (or by the level-lost
// dialog for a retry), its boosters chosen by taps, the level started or the popup closed, the lives
// check, and the video roulette through the phone's side.
#include "game/puzzle/layer_level_start.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/object.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/app/game_statics.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_booster_button.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_lives.h"
#include "game/inventory/layer_lives_refill.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/layer_guide.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_store.h"
#include "game/puzzle/mahjong_config.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/native_callbacks.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/text_service.h"
#include "platform/device.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;
using tilecore::testing::playedFiles;
using tilecore::testing::PostCounter;
using tilecore::testing::DiskCopy;
using tilecore::testing::readDisk;

namespace {

std::string nameOf(int id) { return getNameTableString(id); }
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
platform::Device& device() { return platform::Device::instance(); }
engine::Director& director() { return engine::Director::instance(); }

int timesPlayed(const std::string& cue) {
    const auto files = playedFiles();
    std::string file = "light/";
    file += cue;
    file += ".ogg";
    return static_cast<int>(std::count(files.begin(), files.end(), file));
}

int logLines(const std::string& fragment) {
    int n = 0;
    for (const engine::LogLine& line : engine::Log::history())
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

bool tap(engine::Node* node) { return node && director().tap(node->worldPosition()); }

std::array<int, 4> boosterCounts() {
    std::array<int, 4> counts{};
    for (int i = 0; i < 4; ++i) counts[static_cast<std::size_t>(i)] = ItemInventory::count(static_cast<GameItem>(3 + i));
    return counts;
}

class LevelStartTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registerNativeCallbacks();
        // The map opens no popup of its own in front of the screen under test.
        tilecore::testing::keepOnlyChainSteps();
        auto& center = engine::NotificationCenter::instance();
        for (const char* n : {"check_show_layer", "show_3d_dice", "go_to_level"})
            center.addObserver(this, n, [this, n](engine::Object*) { posts.push_back(n); });
    }
    void TearDown() override {
        engine::NotificationCenter::instance().removeAllObservers(this);
        EngineTest::TearDown();
    }
    int posted(const std::string& n) const { return static_cast<int>(std::count(posts.begin(), posts.end(), n)); }

    // The popup on a scene of its own with a video bridge, as the level-lost dialog adds it (no guide).
    LayerLevelStart* open(int level) {
        LevelStore::setCurrentLevel(level);
        scene()->addChild(RewardedVideoBridge::create());
        LayerLevelStart* popup = LayerLevelStart::create();
        EXPECT_NE(popup, nullptr);
        if (popup) scene()->addChild(popup, 0, nameOf(MainMapScene::kLevelStartNameId));
        return popup;
    }
    // The map of the level, taking touches, with its play button pressed; the popup has opened.
    MainMapScene* mapWithPopup(int level) {
        LevelStore::setCurrentLevel(level);
        MainMapScene* map = MainMapScene::create();
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        director().runWithScene(map);
        advance(0.6);
        EXPECT_TRUE(tap(map->playButton()));
        // Callers use the popup: without one they stop at their check of the map.
        if (!popupOf(map)) {
            ADD_FAILURE() << "the play button opened no level-start popup";
            return nullptr;
        }
        // The popup has opened.
        advance(0.5);
        return map;
    }
    static LayerLevelStart* popupOf(engine::Node* host) {
        return dynamic_cast<LayerLevelStart*>(host->getChildByName(nameOf(MainMapScene::kLevelStartNameId)));
    }
    static PlayScene* playScene() { return dynamic_cast<PlayScene*>(director().getRunningScene()); }
    // The phone's side reports a video ready.
    void videoReady() {
        device().reportVideoStatus(1);
        device().waitIdle();
        frame();
        ASSERT_TRUE(RewardedVideoBridge::isReady);
    }
    // The phone's side reports the video watched; frames run until the bridge has posted it.
    void videoWatched() {
        int seen = 0;
        engine::NotificationCenter::instance().addObserver(this, RewardedVideoBridge::kWatchedNotification,
                                                           [&seen](engine::Object*) { ++seen; });
        device().reportVideoWatched();
        device().waitIdle();
        for (int f = 0; f < 70 && seen == 0; ++f) frame();
        engine::NotificationCenter::instance().removeObserver(this, RewardedVideoBridge::kWatchedNotification);
        ASSERT_EQ(seen, 1);
    }
    static std::string frameOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite ? sprite->getSpriteFrameName() : "";
    }
    static engine::Node* videoImage(LayerLevelStart* popup) {
        return engine::Layout::childByPath(popup->videoButton(), nameOf(2107) + "/" + nameOf(13));
    }

    // Whether the play layer shows the won booster being applied within two seconds.
    bool showsWonBooster(LayerMahjongGame* game, int won) {
        const char* shows = won == kItemLightning ? "LayerBubbleLightning" : "LayerBubbleAdd3Boosters";
        for (int f = 0; f < 120; ++f) {
            frame();
            if (game->getChildByName(shows)) return true;
        }
        return false;
    }

    std::vector<std::string> posts;
};

// --- what it shows

TEST_F(LevelStartTest, OpensWithTheLevelItsTextsAndItsButtons) {
    LayerLevelStart* popup = open(30);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(timesPlayed("aad_int_variable"), 1);
    EXPECT_EQ(popup->level(), 30);
    engine::Node* panel = popup->playButton()->getParent();
    auto* title = engine::Layout::childByPath<engine::Text>(panel, nameOf(8) + "/Text");
    EXPECT_EQ(title->getString(), getStringById(38) + " 30");
    EXPECT_EQ(engine::Layout::child<engine::Text>(panel, nameOf(2111))->getString(), getStringById(40));
    for (engine::Button* b : {popup->playButton(), popup->videoPlayButton(), popup->videoButton()})
        EXPECT_EQ(b->getTitleRenderer()->getString(), getStringById(39));
    EXPECT_EQ(popup->closeButton()->getTag(), 0);
    EXPECT_EQ(popup->playButton()->getTag(), 1);
    EXPECT_EQ(popup->videoPlayButton()->getTag(), 1);
    EXPECT_EQ(popup->videoButton()->getTag(), 2);
    EXPECT_EQ(popup->root()->getPositionY(), 0);
    EXPECT_FALSE(popup->unlimitedPanel()->isVisible());
    // One button per booster, each in its slot.
    for (int item = 3; item <= 6; ++item) {
        ItemBoosterButton* button = popup->boosterButton(item);
        ASSERT_NE(button, nullptr) << item;
        EXPECT_EQ(button->item, item);
        EXPECT_EQ(button->root()->getParent(), popup->boosterSlot(item));
    }
}

TEST_F(LevelStartTest, ATallScreenRaisesThePopupAndItsUnlimitedPanel) {
    const float panelY = [&] {
        LayerLevelStart* flat = open(30);
        return flat ? flat->unlimitedPanel()->getPositionY() : 0.0f;
    }();
    runScene(engine::Scene::create());
    setTallScreen(1);
    LayerLevelStart* popup = open(30);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->root()->getPositionY(), 80);
    EXPECT_FLOAT_EQ(popup->unlimitedPanel()->getPositionY(), panelY + 80);
}

TEST_F(LevelStartTest, TheVideoIsOfferedFromLevel101WhenOneIsReady) {
    struct Case {
        int level;
        bool ready;
        bool offered;
    } cases[] = {{100, true, false}, {101, true, true}, {101, false, false}, {500, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        RewardedVideoBridge::isReady = c.ready;
        LayerLevelStart* popup = open(c.level);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->videoPanel()->isVisible(), c.offered);
        EXPECT_EQ(popup->playButton()->isVisible(), !c.offered);
        // A video that becomes ready later does not change a popup already open.
        RewardedVideoBridge::isReady = true;
        advance(1.0);
        EXPECT_EQ(popup->videoPanel()->isVisible(), c.offered);
        runScene(engine::Scene::create());
    }
}

TEST_F(LevelStartTest, TheVideoButtonCyclesThroughTheBoostersOnceASecond) {
    RewardedVideoBridge::isReady = true;
    LayerLevelStart* popup = open(150);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(frameOf(videoImage(popup)), "pop/public/booster_item_101.png");
    const char* next[] = {"pop/public/booster_item_102.png", "pop/public/booster_item_103.png",
                          "pop/public/booster_item_104.png", "pop/public/booster_item_101.png"};
    for (const char* frameName : next) {
        advance(1.0);
        EXPECT_EQ(frameOf(videoImage(popup)), frameName);
    }
}

TEST_F(LevelStartTest, ThePlayButtonSitsHigherBelowLevel9OrWithEveryBoosterAtHand) {
    struct Case {
        const char* what;
        int level;
        bool noneOfItem4;
        bool item4Unlimited;
        bool lifted;
    } cases[] = {
        {"level 8, all owned", 8, false, false, true},
        {"level 8, one missing", 8, true, false, true},
        {"level 9, all owned", 9, false, false, true},
        {"level 9, one missing", 9, true, false, false},
        {"level 9, the missing one unlimited", 9, true, true, true},
    };
    const std::string file = nameOf(LayerLevelStart::kLayoutId);
    engine::Node* layout = engine::Layout::loadNode(file);
    ASSERT_NE(layout, nullptr);
    const float layoutY =
        engine::Layout::childByPath(layout, nameOf(3) + "/" + nameOf(4) + "/" + nameOf(1794))->getPositionY();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        if (c.noneOfItem4) store().setInt(ItemInventory::countKey(kItemPreLevel4), 0);
        if (c.item4Unlimited) ItemInventory::addUnlimitedTime(kItemUnlimitedPreLevel4, 600);
        LayerLevelStart* popup = open(c.level);
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(popup->playButton()->getPositionY(), layoutY + (c.lifted ? 15 : 0));
        director().reset();
    }
}

TEST_F(LevelStartTest, AnUnlimitedBoosterIsChosenAndTheLastOneIsShownWithItsTime) {
    ItemInventory::addUnlimitedTime(kItemUnlimitedLightning, 600);
    ItemInventory::addUnlimitedTime(kItemUnlimitedPreLevel5, 1200);
    LayerLevelStart* popup = open(20);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(LayerLevelStart::isSelect, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_TRUE(popup->unlimitedPanel()->isVisible());
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(popup->unlimitedIcon(n)->isVisible(), n == 3) << n;
    EXPECT_EQ(popup->unlimitedTimeLabel()->getString(), formatClockShort(1200));
    advance(1.0);
    EXPECT_EQ(popup->unlimitedTimeLabel()->getString(), formatClockShort(1199));
    EXPECT_TRUE(popup->boosterButton(kItemPreLevel5)->unlimitedBox()->isVisible());

    // A booster still locked at the level is neither chosen nor shown, even in unlimited time.
    director().reset();
    LayerLevelStart::clearChoices();
    store().useMemory();
    ItemInventory::addUnlimitedTime(kItemUnlimitedPreLevel5, 1200);
    popup = open(12);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(LayerLevelStart::isSelect, (std::array<bool, 4>{}));
    EXPECT_FALSE(popup->unlimitedPanel()->isVisible());
}

TEST_F(LevelStartTest, OnItsUnlockLevelTheBoosterGuideIsAskedForAfterAThirdOfASecond) {
    struct Case {
        int level;
        const char* asked;  // nullptr: none
    } cases[] = {{11, "guide booster 3 at"}, {12, "guide booster 4 at"}, {15, "guide booster 5 at"},
                 {18, "guide booster 6 at"}, {13, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelStore::setCurrentLevel(c.level);
        MainMapScene* map = MainMapScene::create();
        ASSERT_NE(map, nullptr);
        director().runWithScene(map);
        advance(0.6);
        tap(map->playButton());
        LayerLevelStart* popup = popupOf(map);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->guide(), map->guide());
        engine::Log::clearHistory();
        advance(0.3);
        EXPECT_EQ(logLines("guide booster"), 0);
        advance(0.05);
        EXPECT_EQ(logLines("guide booster"), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(logLines(c.asked), 1);
        }
        director().reset();
    }
    // The retry popup comes without a guide overlay: it asks nobody.
    engine::Log::clearHistory();
    LayerLevelStart* retry = open(11);
    ASSERT_NE(retry, nullptr);
    advance(0.4);
    EXPECT_EQ(logLines("guide booster"), 0);
    EXPECT_EQ(logLines("no guide overlay for the guide of booster 3"), 1);
    director().reset();
    // A popup closed before its guide is due leaves the guide for the next popup of that level.
    store().remove("booster_guide4");
    LevelStore::setCurrentLevel(12);
    MainMapScene* map = MainMapScene::create();
    ASSERT_NE(map, nullptr);
    director().runWithScene(map);
    advance(0.6);
    tap(map->playButton());
    ASSERT_NE(popupOf(map), nullptr);
    LayerLevelStart* closed = popupOf(map);
    EXPECT_TRUE(tap(closed->closeButton()));
    EXPECT_TRUE(closed->isClosing());
    advance(0.4);
    EXPECT_FALSE(map->guide()->isVisible());
    EXPECT_EQ(store().getInt("booster_guide4", 0), 0);
}

// --- the routes

TEST_F(LevelStartTest, ASavedBoardGoesStraightToThePlayScene) {
    SavedBoard board;
    board.level = 30;
    board.tiles = {{0, 0, 0, kTileNormal, 3}, {2, 0, 0, kTileNormal, 3}};
    store().setString(kSavedBoardKey, encodeSavedBoard(board));
    LevelStore::setCurrentLevel(30);
    MainMapScene* map = MainMapScene::create();
    ASSERT_NE(map, nullptr);
    director().runWithScene(map);
    advance(0.6);
    tap(map->playButton());
    EXPECT_EQ(popupOf(map), nullptr);
    frame();
    ASSERT_NE(playScene(), nullptr);
    ASSERT_NE(playScene()->game(), nullptr);
    EXPECT_EQ(playScene()->game()->tiles().size(), 2u);
}

TEST_F(LevelStartTest, WithNoLifeThePlayAndVideoButtonsOpenTheRefillInstead) {
    for (bool video : {false, true}) {
        SCOPED_TRACE(video);
        store().useMemory();
        videoReady();
        device().clearRecords();
        LayerLives::setCount(0);
        MainMapScene* map = mapWithPopup(120);
        ASSERT_NE(map, nullptr);
        LayerLevelStart* popup = popupOf(map);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->videoPanel()->isVisible());
        tap(video ? popup->videoButton() : popup->videoPlayButton());
        auto* refill = dynamic_cast<LayerLivesRefill*>(map->getChildByName(LayerLevelStart::kLivesRefillName));
        ASSERT_NE(refill, nullptr);
        EXPECT_FALSE(popup->isStarting());
        EXPECT_EQ(director().getNextScene(), nullptr);
        EXPECT_TRUE(device().messages().empty()) << "no video is asked for";
        EXPECT_EQ(RewardedVideoBridge::type, 0);

        // Refilled (with one of the three refill items), the player starts the level from the popup.
        advance(0.4);
        tap(refill->refillButton());
        EXPECT_EQ(LayerLives::count(), 5);
        advance(0.4);
        EXPECT_EQ(map->getChildByName(LayerLevelStart::kLivesRefillName), nullptr);
        // The message of full lives is closed.
        engine::Node* message = nullptr;
        for (engine::Node* child : map->getChildren())
            if (std::string(child->typeName()) == "MessagePopupLayer") message = child;
        ASSERT_NE(message, nullptr);
        advance(0.6);
        tap(engine::Layout::childByPath(message->getChildren().front(), nameOf(3) + "/" + nameOf(4) + "/" + nameOf(7)));
        advance(0.4);
        tap(popup->videoPlayButton());
        EXPECT_TRUE(popup->isStarting());
        frame();
        EXPECT_NE(playScene(), nullptr);
        director().reset();
    }
}

TEST_F(LevelStartTest, UnlimitedLivesStartTheLevelWithNoLifeLeft) {
    LayerLives::addUnlimitedTime(600);
    store().setInt("livesNum", 0);
    MainMapScene* map = mapWithPopup(30);
    ASSERT_NE(map, nullptr);
    tap(popupOf(map)->playButton());
    EXPECT_EQ(map->getChildByName(LayerLevelStart::kLivesRefillName), nullptr);
    frame();
    EXPECT_NE(playScene(), nullptr);
}

// Items 3 and 6 are owned, item 5 is bought in the popup (3000 coins at level 741); the play layer
// applies 6, 5 and 3 one after another and takes one of each.
TEST_F(LevelStartTest, TheLevelStartsOnceAndThePlayLayerSpendsTheChosenBoosters) {
    store().setInt(ItemInventory::countKey(kItemPreLevel5), 0);
    MainMapScene* map = mapWithPopup(741);
    ASSERT_NE(map, nullptr);
    LayerLevelStart* popup = popupOf(map);
    ASSERT_NE(popup, nullptr);
    for (int item : {3, 5, 6}) EXPECT_TRUE(tap(popup->boosterButton(item)->touchArea())) << item;
    EXPECT_EQ(LayerLevelStart::isSelect, (std::array<bool, 4>{true, false, true, true}));
    EXPECT_EQ(CoinWallet::balance(), 5000 - ItemInventory::coinPrice(kItemPreLevel5));
    EXPECT_EQ(CoinWallet::balance(), 2000);
    EXPECT_EQ(boosterCounts(), (std::array<int, 4>{3, 3, 1, 3}));

    engine::Log::clearHistory();
    tap(popup->playButton());
    tap(popup->playButton());
    // Pressed once more before the scene goes: nothing more starts, nothing is chosen anew.
    tap(popup->boosterButton(kItemPreLevel4)->touchArea());
    EXPECT_FALSE(LayerLevelStart::isSelected(kItemPreLevel4));
    frame();
    ASSERT_NE(playScene(), nullptr);
    LayerMahjongGame* game = playScene()->game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(logLines("scene: play, level 741"), 1);

    const auto typed = [game](MahjongTypes type) {
        return std::count_if(game->tiles().begin(), game->tiles().end(), [type](const auto& t) { return t->type() == type; });
    };
    advance(0.9);
    EXPECT_EQ(typed(kTileBucket), 2) << "item 6 first";
    EXPECT_EQ(boosterCounts(), (std::array<int, 4>{3, 3, 1, 2}));
    advance(2.3);
    EXPECT_EQ(typed(kTileRocket), 2) << "then item 5";
    EXPECT_EQ(boosterCounts(), (std::array<int, 4>{3, 3, 0, 2}));
    advance(2.3);
    EXPECT_NE(game->getChildByName("LayerBubbleLightning"), nullptr) << "then item 3";
    EXPECT_EQ(boosterCounts(), (std::array<int, 4>{2, 3, 0, 2}));
    advance(3.0);
    EXPECT_FALSE(game->isInputBlocked());
    EXPECT_EQ(LayerLevelStart::isSelect, (std::array<bool, 4>{}));
    EXPECT_EQ(CoinWallet::balance(), 2000);
}

TEST_F(LevelStartTest, AClosedPopupLeavesNoChoiceAndTellsTheMap) {
    ItemInventory::addUnlimitedTime(kItemUnlimitedPreLevel6, 600);
    MainMapScene* map = mapWithPopup(30);
    ASSERT_NE(map, nullptr);
    LayerLevelStart* popup = popupOf(map);
    ASSERT_NE(popup, nullptr);
    tap(popup->boosterButton(kItemLightning)->touchArea());
    tap(popup->boosterButton(kItemPreLevel4)->touchArea());
    EXPECT_EQ(LayerLevelStart::isSelect, (std::array<bool, 4>{true, true, false, true}));
    // Just before the popup's second tick, which would choose the unlimited booster again.
    advance(0.35);
    engine::AudioEngine::clear();
    posts.clear();
    tap(popup->closeButton());
    tap(popup->closeButton());
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(LayerLevelStart::isSelect, (std::array<bool, 4>{}));
    EXPECT_EQ(LayerLevelStart::videoFinalBooster, -1);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"light/aad_abs_ghost.ogg"});
    advance(0.3);
    EXPECT_NE(popup->getParent(), nullptr);
    EXPECT_TRUE(posts.empty());
    advance(0.1);
    EXPECT_EQ(popupOf(map), nullptr);
    EXPECT_EQ(posts, (std::vector<std::string>{"show_3d_dice", "check_show_layer"}));
    EXPECT_EQ(LayerLevelStart::isSelect, (std::array<bool, 4>{}));
    EXPECT_EQ(MainMapScene::fromType, kEnterAfterStartUp);
    EXPECT_EQ(director().getNextScene(), nullptr);
    // The boosters stay with the player, and the play button opens a fresh popup.
    EXPECT_EQ(boosterCounts(), (std::array<int, 4>{3, 3, 3, 3}));
    tap(map->playButton());
    EXPECT_NE(popupOf(map), nullptr);
}

TEST_F(LevelStartTest, ClosingARetryPopupReturnsToTheMapAsFromALostLevel) {
    for (bool retry : {false, true}) {
        SCOPED_TRACE(retry);
        posts.clear();
        MainMapScene::fromType = kEnterAfterWin;
        engine::Ref<LayerLevelStart> popup = open(30);
        ASSERT_TRUE(popup);
        popup->setRetry(retry);
        advance(0.5);
        tap(popup->closeButton());
        EXPECT_EQ(MainMapScene::fromType, retry ? kEnterAfterLoss : kEnterAfterWin);
        EXPECT_EQ(posted("go_to_level"), retry ? 1 : 0);
        advance(0.4);
        EXPECT_EQ(posted("show_3d_dice"), 1);
        EXPECT_EQ(popup->getParent(), nullptr);
        director().reset();
    }
}

// --- the video roulette

TEST_F(LevelStartTest, TheVideoWinsABoosterInTheFrameOfTheReportAndItCostsNothing) {
    videoReady();
    MainMapScene* map = mapWithPopup(120);
    ASSERT_NE(map, nullptr);
    LayerLevelStart* popup = popupOf(map);
    ASSERT_NE(popup, nullptr);
    // Read after the play scene has replaced the map.
    engine::Ref<LayerLevelStart> keep(popup);
    ASSERT_TRUE(popup->videoPanel()->isVisible());
    const std::array<int, 4> counts = boosterCounts();
    const int coins = CoinWallet::balance();
    device().clearRecords();
    engine::AudioEngine::clear();
    tap(popup->videoButton());
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    device().waitIdle();
    EXPECT_EQ(device().messages(), std::vector<int>{8});
    EXPECT_EQ(RewardedVideoBridge::type, kVideoLevelStart);

    // What the popup decided, read by an observer called right after it in the same post.
    int wonInFrame = 0;
    engine::NotificationCenter::instance().addObserver(this, RewardedVideoBridge::kWatchedNotification,
                                                       [&wonInFrame](engine::Object*) {
                                                           wonInFrame = LayerLevelStart::videoFinalBooster;
                                                       });
    videoWatched();
    engine::NotificationCenter::instance().removeObserver(this, RewardedVideoBridge::kWatchedNotification);
    const int won = LayerLevelStart::videoFinalBooster;
    EXPECT_GE(won, 3);
    EXPECT_LE(won, 6);
    EXPECT_EQ(wonInFrame, won);
    EXPECT_TRUE(popup->isRouletteRunning());
    EXPECT_FALSE(popup->videoPanel()->isVisible());
    EXPECT_TRUE(popup->playButton()->isVisible());
    EXPECT_EQ(timesPlayed("aad_dif_zero"), 1);
    engine::Node* roulette = popup->getChildByName(LayerLevelStart::kRouletteName);
    ASSERT_NE(roulette, nullptr);
    EXPECT_EQ(roulette->getLocalZOrder(), 1);
    engine::Node* image = engine::Layout::childByPath(roulette, nameOf(3) + "/" + nameOf(4) + "/" + nameOf(13));

    // The close does nothing while the roulette runs; the roulette spins and stops on the won booster.
    advance(0.5);
    tap(popup->closeButton());
    EXPECT_FALSE(popup->isClosing());
    const std::string spinning = frameOf(image);
    advance(0.15);
    EXPECT_NE(frameOf(image), spinning) << "a step every 0.1 s";
    advance(1.7);
    EXPECT_EQ(frameOf(image), LayerLevelStart::boosterImageFor(won - 3));
    EXPECT_EQ(LayerLevelStart::videoFinalBooster, won);
    advance(0.25);
    engine::Node* anchor = engine::Layout::childByPath(roulette, nameOf(3) + "/" + nameOf(417));
    EXPECT_EQ(anchor->getChildrenCount(), 1u) << "the win particles";
    advance(1.05);
    EXPECT_EQ(director().getNextScene(), nullptr);
    EXPECT_FALSE(popup->isStarting());
    // 1/6 + 2.1333 + 0.21667 + 1.2 s after the report the level starts without a tap.
    advance(0.1);
    EXPECT_TRUE(popup->isStarting());
    frame();
    ASSERT_NE(playScene(), nullptr);
    LayerMahjongGame* game = playScene()->game();
    ASSERT_NE(game, nullptr);

    // The play layer applies it and takes none of the player's own.
    EXPECT_TRUE(showsWonBooster(game, won));
    advance(4.0);
    EXPECT_EQ(LayerLevelStart::videoFinalBooster, -1);
    EXPECT_EQ(boosterCounts(), counts);
    EXPECT_EQ(CoinWallet::balance(), coins);
}

TEST_F(LevelStartTest, TheRouletteAlwaysEndsOnTheWonBoosterAndStartsTheLevel) {
    std::vector<int> wins;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        engine::Random::seed(seed);
        RewardedVideoBridge::isReady = true;
        // Held: the popup goes with its scene once the level starts.
        engine::Ref<LayerLevelStart> popup = open(150);
        ASSERT_TRUE(popup);
        RewardedVideoBridge::request(kVideoLevelStart);
        videoWatched();
        const int won = LayerLevelStart::videoFinalBooster;
        ASSERT_TRUE(LayerLevelStart::isPreLevelBooster(won));
        wins.push_back(won);
        engine::Node* roulette = popup->getChildByName(LayerLevelStart::kRouletteName);
        ASSERT_NE(roulette, nullptr);
        engine::Ref<engine::Node> image =
            engine::Layout::childByPath(roulette, nameOf(3) + "/" + nameOf(4) + "/" + nameOf(13));
        advance(3.8);
        EXPECT_EQ(frameOf(image.get()), LayerLevelStart::boosterImageFor(won - 3));
        EXPECT_TRUE(popup->isStarting());
        EXPECT_NE(playScene(), nullptr);
        director().reset();
        LayerLevelStart::clearChoices();
    }
    std::sort(wins.begin(), wins.end());
    EXPECT_NE(wins.front(), wins.back()) << "the pick is drawn, not fixed";
}

TEST_F(LevelStartTest, AWatchedVideoOfAnotherKindDoesNothingHere) {
    RewardedVideoBridge::isReady = true;
    LayerLevelStart* popup = open(150);
    ASSERT_NE(popup, nullptr);
    for (int kind : {kVideoFreeCoins, kVideoJackpotDrop, kVideoDoubleReward}) {
        SCOPED_TRACE(kind);
        RewardedVideoBridge::request(kind);
        videoWatched();
        EXPECT_EQ(LayerLevelStart::videoFinalBooster, -1);
        EXPECT_FALSE(popup->isRouletteRunning());
        EXPECT_EQ(popup->getChildByName(LayerLevelStart::kRouletteName), nullptr);
        EXPECT_TRUE(popup->videoPanel()->isVisible());
    }
    // A second report for the level start after the roulette has begun wins nothing more.
    RewardedVideoBridge::request(kVideoLevelStart);
    videoWatched();
    const int won = LayerLevelStart::videoFinalBooster;
    ASSERT_TRUE(LayerLevelStart::isPreLevelBooster(won));
    engine::Log::clearHistory();
    PostCounter reported(RewardedVideoBridge::kWatchedNotification);
    device().reportVideoWatched();
    device().waitIdle();
    advance(1.1);
    EXPECT_EQ(reported.count, 0);
    EXPECT_EQ(LayerLevelStart::videoFinalBooster, won);
    EXPECT_EQ(LayerLevelStart::wonVideoBooster(), won);
    EXPECT_EQ(logLines("the video wins booster"), 0);
}

// The video button acts once: a second press while the video is on sends no second request.
TEST_F(LevelStartTest, TheVideoButtonAsksForOneVideo) {
    videoReady();
    LayerLevelStart* popup = open(150);
    ASSERT_NE(popup, nullptr);
    advance(0.5);
    device().clearRecords();
    engine::AudioEngine::clear();
    EXPECT_TRUE(tap(popup->videoButton()));
    EXPECT_TRUE(tap(popup->videoButton()));
    device().waitIdle();
    EXPECT_EQ(device().messages(), std::vector<int>{8});
    EXPECT_EQ(timesPlayed("aad_far_if"), 1);
    EXPECT_TRUE(popup->isVideoAsked());
    videoWatched();
    EXPECT_TRUE(popup->isRouletteRunning());
}

// A video reported once its popup has started the level (the player pressed play meanwhile) still
// wins a booster, which the next level start applies without a further video. A popup closed without
// a level keeps a won booster for the next one, and offers no second video while it waits.
TEST_F(LevelStartTest, ABoosterWonWithoutItsPopupWaitsForTheNextLevelStart) {
    videoReady();
    MainMapScene* map = mapWithPopup(120);
    ASSERT_NE(map, nullptr);
    LayerLevelStart* popup = popupOf(map);
    ASSERT_NE(popup, nullptr);
    const std::array<int, 4> counts = boosterCounts();
    ASSERT_TRUE(tap(popup->videoButton()));
    ASSERT_TRUE(tap(popup->videoPlayButton()));
    advance(0.7);
    ASSERT_NE(playScene(), nullptr);
    // The level is under way before the report arrives.
    advance(5.0);
    device().reportVideoWatched();
    device().waitIdle();
    advance(1.1);
    const int won = LayerLevelStart::wonVideoBooster();
    ASSERT_TRUE(LayerLevelStart::isPreLevelBooster(won));
    EXPECT_TRUE(engine::Log::contains("no screen took the watched video (reason 4)", engine::LogLevel::Warning));

    // Back on the map: the popup offers no video while the booster waits, and its close keeps it.
    // The level given up (its board dropped), so that the map opens the popup again.
    store().remove(kSavedBoardKey);
    director().reset();
    map = mapWithPopup(120);
    ASSERT_NE(map, nullptr);
    popup = popupOf(map);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->videoPanel()->isVisible());
    ASSERT_TRUE(tap(popup->closeButton()));
    advance(0.5);
    EXPECT_EQ(LayerLevelStart::videoFinalBooster, -1);
    EXPECT_EQ(LayerLevelStart::wonVideoBooster(), won);

    // The next level applies it, free, once.
    ASSERT_TRUE(tap(map->playButton()));
    advance(0.5);
    popup = popupOf(map);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tap(popup->playButton()));
    advance(0.7);
    ASSERT_NE(playScene(), nullptr);
    LayerMahjongGame* game = playScene()->game();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(showsWonBooster(game, won));
    EXPECT_EQ(LayerLevelStart::wonVideoBooster(), -1);
    EXPECT_EQ(boosterCounts(), counts);
}

// What a level start's boosters left on the board: the tiles left and how many are special tiles.
std::pair<std::size_t, long> boardShows(const LayerMahjongGame* game) {
    const auto& tiles = game->tiles();
    return {tiles.size(), std::count_if(tiles.begin(), tiles.end(), [](const auto& t) { return !t->isNormal(); })};
}

// A kill at any frame from the watched report through the roulette to the level that applies the won
// booster: the next start applies it to its level exactly once (or resumes the board that has it), and
// takes none of the player's own boosters. Seeds are tried until both a lightning and a booster that
// places tiles have been won.
TEST_F(LevelStartTest, AKillDuringTheRouletteOrBeforeTheLevelKeepsTheWonBooster) {
    // A new process: what the last one left in memory is gone.
    const auto newProcess = [&] {
        store().useMemory();
        director().reset();
        engine::ReleasePool::instance().drain();
    };
    const auto startUp = [] {
        resetGameStatics();
        registerNativeCallbacks();
        tilecore::testing::keepOnlyChainSteps();
    };
    // The next start on the disk a killed run left; the player presses play on the map.
    const auto restartAndPlay = [&](const std::map<std::string, engine::SettingValue>& disk) {
        newProcess();
        store().useBackend(std::make_unique<DiskCopy>(disk));
        startUp();
        // Held: the map goes as soon as it resumes a saved board.
        engine::Ref<MainMapScene> map(MainMapScene::create());
        ASSERT_TRUE(map);
        director().runWithScene(map.get());
        advance(0.6);
        ASSERT_TRUE(tap(map->playButton()));
        advance(0.5);
        // The popup, or straight into the board that was saved.
        if (LayerLevelStart* again = popupOf(map.get())) {
            EXPECT_FALSE(again->videoPanel()->isVisible());
            ASSERT_TRUE(tap(again->playButton()));
        }
        advance(0.7);
        ASSERT_NE(playScene(), nullptr);
        advance(3.5);
    };

    bool lightning = false, tiles = false;
    for (uint32_t seed = 1; seed <= 8 && !(lightning && tiles); ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        newProcess();
        const std::string path = (assetFolder() / ("kill" + std::to_string(seed) + ".db")).string();
        ASSERT_TRUE(store().openDatabase(path));
        startUp();
        engine::Random::seed(seed);
        videoReady();
        MainMapScene* map = mapWithPopup(120);
        ASSERT_NE(map, nullptr);
        LayerLevelStart* popup = popupOf(map);
        ASSERT_NE(popup, nullptr);
        const std::array<int, 4> counts = boosterCounts();
        ASSERT_TRUE(tap(popup->videoButton()));
        device().reportVideoWatched();
        device().waitIdle();
        // The report, the roulette, the fade to the level and its booster, a frame at a time.
        std::vector<std::map<std::string, engine::SettingValue>> disks;
        for (int f = 0; f < 60 * 8; ++f) {
            frame();
            disks.push_back(readDisk(path));
        }
        ASSERT_NE(playScene(), nullptr);
        const std::pair<std::size_t, long> applied = boardShows(playScene()->game());
        EXPECT_EQ(LayerLevelStart::wonVideoBooster(), -1);
        EXPECT_EQ(boosterCounts(), counts);

        // The frames in which the stored booster came and went.
        const auto waits = [&](std::size_t i) { return disks[i].count(LayerLevelStart::kWonBoosterKey) > 0; };
        std::size_t won = disks.size(), used = disks.size();
        for (std::size_t i = 0; i < disks.size(); ++i) {
            if (waits(i) && won == disks.size()) won = i;
            if (!waits(i) && won < i && used == disks.size()) used = i;
        }
        ASSERT_LT(won, used) << "stored when won, cleared when applied";
        ASSERT_LT(used, disks.size());
        const auto item = std::get<int64_t>(disks[won].at(LayerLevelStart::kWonBoosterKey));
        (item == kItemLightning ? lightning : tiles) = true;
        std::vector<std::size_t> kills = {won, used - 1, used, disks.size() - 1};
        for (std::size_t i = won; i < disks.size(); i += 12) kills.push_back(i);

        for (std::size_t i : kills) {
            SCOPED_TRACE(testing::Message() << "booster " << item << ", kill after frame " << i
                                            << (waits(i) ? ", the booster waits" : ""));
            restartAndPlay(disks[i]);
            ASSERT_NE(playScene(), nullptr);
            EXPECT_EQ(boardShows(playScene()->game()), applied);
            EXPECT_EQ(LayerLevelStart::wonVideoBooster(), -1);
            EXPECT_EQ(boosterCounts(), counts);
        }
    }
    EXPECT_TRUE(lightning);
    EXPECT_TRUE(tiles);
    store().useMemory();
}

}  // namespace
