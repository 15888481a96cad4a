// The dream dash's level layer: the five boards of a cycle, the unlock after a board, the all-boards
// prize, the first showing's guide, the close and the hand-over to the board, the layer switch, the
// auto-popup step after a win, the tall screen and the layouts.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/dice_events/dream_dash_help_layer.h"
#include "game/dice_events/dream_dash_sale_layer.h"
#include "game/dice_events/dream_dash_sale_reward_layer.h"
#include "game/dice_events/dream_dash_level_layer.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/puzzle/level_store.h"
#include "game/services/activity_schedule_loader.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::PostCounter;
using tilecore::testing::press;
using tilecore::testing::sounds;
using B = DreamDashBoard;
using L = DreamDashLevelLayer;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int id) { return getNameTableString(id); }

class DreamDashLevelLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        restart();
    }
    // A new run of the event, 400000 s left.
    static void restart() {
        B::startRound();
        tilecore::testing::openEventWindow<B>(400000);
    }
    // The layer as the map's layer switch adds it.
    L* open(engine::Node* parent = nullptr) {
        L* layer = L::create();
        if (layer) (parent ? parent : scene())->addChild(layer, 0, nameOf(L::kNameId));
        return layer;
    }
    static L* layerOn(engine::Node* parent) {
        return parent ? dynamic_cast<L*>(parent->getChildByName(nameOf(L::kNameId))) : nullptr;
    }
    static int layersOn(engine::Node* parent) {
        int n = 0;
        for (engine::Node* child : parent->getChildren()) n += dynamic_cast<L*>(child) != nullptr;
        return n;
    }
    // Boards completed: the board screen's part, done here through the event's state.
    static void complete(int boards) {
        for (int i = 0; i < boards; ++i) B::advanceBoard();
    }
    static std::vector<int> frames(L* layer) {
        std::vector<int> out;
        for (int b = 1; b <= L::kBoardCount; ++b) out.push_back(layer->boardTimeline(b)->getCurrentFrame());
        return out;
    }
    static std::vector<bool> facesEnabled(L* layer) {
        std::vector<bool> out;
        for (int b = 1; b <= L::kBoardCount; ++b) out.push_back(layer->boardFace(b)->isEnabled());
        return out;
    }
    MainMapScene* enterMap(int from) {
        MainMapScene* map = tilecore::testing::runMap(from, &kept_);
        frame();
        return map;
    }
    void leaveMap() {
        engine::Director::instance().reset();
        kept_.clear();
    }

    std::vector<engine::Ref<MainMapScene>> kept_;
};

// --- the boards

// Board L + 1 is current (frame 195, its face takes taps), the boards before it completed (110), the
// boards after it locked (0, the face off); only the current board opens the board screen.
TEST_F(DreamDashLevelLayerTest, TheBoardsShowTheCycleAndOnlyTheCurrentOneOpens) {
    struct Case {
        int completed;
        std::vector<int> frames;
        std::vector<bool> faces;
    } cases[] = {
        {0, {195, 0, 0, 0, 0}, {true, false, false, false, false}},
        {3, {110, 110, 110, 195, 0}, {true, true, true, true, false}},
        {4, {110, 110, 110, 110, 195}, {true, true, true, true, true}},
    };
    B::setLevelGuideShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        B::startRound();
        complete(c.completed);
        B::clearUnlockPending();
        for (int tapped = 1; tapped <= L::kBoardCount; ++tapped) {
            SCOPED_TRACE(tapped);
            L* layer = open();
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(frames(layer), c.frames);
            EXPECT_EQ(facesEnabled(layer), c.faces);
            for (int b = 1; b <= L::kBoardCount; ++b) {
                EXPECT_TRUE(layer->boardButton(b)->isEnabled());
                EXPECT_TRUE(layer->boardIcon(b)->isVisible());
            }
            const int taps = sounds("aad_far_if");
            EXPECT_TRUE(press(layer->boardFace(tapped)));
            EXPECT_EQ(sounds("aad_far_if"), taps + 1) << "every release sounds";
            EXPECT_EQ(layer->isClosing(), tapped == c.completed + 1);
            EXPECT_FLOAT_EQ(layer->boardButton(tapped)->getScale(), 1.0f) << "the press look is undone";
            layer->removeFromParent();
        }
    }
}

// Pressing a board shrinks its button and the pressed area and greys the area; the release undoes it.
TEST_F(DreamDashLevelLayerTest, APressedBoardShrinksWithItsButtonUntilReleased) {
    B::setLevelGuideShown();
    L* layer = open();
    ASSERT_NE(layer, nullptr);
    engine::Button* tab = layer->boardTab(2);
    layer->onButtonTouch(tab, engine::TouchEventType::Began);
    EXPECT_FLOAT_EQ(layer->boardButton(2)->getScale(), 0.9f);
    EXPECT_FLOAT_EQ(tab->getScale(), 0.9f);
    EXPECT_EQ(tab->getColor(), engine::Color3B::grey(180));
    layer->onButtonTouch(tab, engine::TouchEventType::Cancelled);
    EXPECT_FLOAT_EQ(layer->boardButton(2)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(tab->getScale(), 1.0f);
    EXPECT_EQ(tab->getColor(), engine::Color3B::white());
    EXPECT_FALSE(layer->isClosing());
}

// After board 2 (the second completed): board 2 plays its completing frames, board 1 stays completed,
// board 3 unlocks from 0.8333 s on and takes taps from 2.0833 s on. The unlock plays once.
TEST_F(DreamDashLevelLayerTest, TheBoardCompletedLastCompletesAndTheNextUnlocksOnce) {
    B::setLevelGuideShown();
    complete(2);
    ASSERT_EQ(B::currentBoard(), 2);
    ASSERT_EQ(B::lastBoard(), 1);
    L* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(B::unlockPending()) << "cleared as it starts";
    engine::Timeline* done = layer->boardTimeline(2);
    EXPECT_TRUE(done->isPlaying());
    EXPECT_EQ(done->getStartFrame(), L::kFrameCompleting);
    EXPECT_EQ(done->getEndFrame(), L::kFrameCompleted);
    EXPECT_EQ(frames(layer), (std::vector<int>{110, 60, 0, 0, 0}));
    EXPECT_EQ(facesEnabled(layer), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FALSE(layer->boardButton(3)->isEnabled());

    // Board 3's unlock runs 120..195 from 0.8333 s, for 1.25 s; then it takes taps.
    struct Step {
        double at;
        bool unlocking;
        bool takes;
    } steps[] = {{0.80, false, false}, {0.85, true, false}, {2.05, true, false}, {2.10, false, true}};
    double now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        advance(s.at - now);
        now = s.at;
        engine::Timeline* unlock = layer->boardTimeline(3);
        EXPECT_EQ(unlock->isPlaying(), s.unlocking);
        if (s.unlocking) {
            EXPECT_EQ(unlock->getStartFrame(), L::kFrameUnlocking);
            EXPECT_EQ(unlock->getEndFrame(), L::kFrameCurrent);
        }
        EXPECT_EQ(layer->boardButton(3)->isEnabled(), s.takes);
        EXPECT_EQ(layer->boardFace(3)->isEnabled(), s.takes);
    }
    EXPECT_EQ(frames(layer), (std::vector<int>{110, 110, 195, 0, 0}));
    layer->removeFromParent();

    L* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(frames(again), (std::vector<int>{110, 110, 195, 0, 0})) << "no second unlock";
    EXPECT_TRUE(again->boardButton(3)->isEnabled());
    EXPECT_FALSE(again->boardTimeline(3)->isPlaying());
}

// --- the prize of five boards

// After the fifth board: the 60000 coins are paid in the frame of the showing, every board stands
// completed and board 1 unlocks; the prize panel counts 0 up to 60000 by a sixth of what is left, then
// the collect button pops in; collecting shows the notice, and nothing is paid twice.
TEST_F(DreamDashLevelLayerTest, AfterTheFifthBoardThePrizeIsPaidAtOnceThenCountedUp) {
    useMemoryDisk();
    restart();
    B::setLevelGuideShown();
    complete(5);
    ASSERT_EQ(B::cycle(), 2);
    const int coins = CoinWallet::balance();
    L* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(CoinWallet::balance(), coins + 60000);
    EXPECT_FALSE(B::allBoardsPrizeDue());
    frame();
    const auto disk = committedSettings();
    EXPECT_EQ(std::get<bool>(disk.at("bCompleteAllBoards")), false) << "the flag and the coins in one frame";
    EXPECT_EQ(frames(layer), (std::vector<int>{110, 110, 110, 110, 110}));
    EXPECT_EQ(layer->prizeLabel()->getString(), "60000");
    EXPECT_EQ(layer->prizePanel(), nullptr);

    advance(0.3);
    ASSERT_NE(layer->prizePanel(), nullptr);
    EXPECT_EQ(sounds("aad_mem_relax"), 1);
    ASSERT_NE(layer->prizeCountLabel(), nullptr);
    EXPECT_EQ(layer->prizeCountLabel()->getString(), "0");
    EXPECT_FALSE(layer->collectButton()->isVisible());

    std::vector<std::string> shown{"0"};
    bool poppedEarly = false;
    for (int i = 0; i < 300 && shown.back() != "60000"; ++i) {
        frame();
        const std::string now = layer->prizeCountLabel()->getString();
        if (now != shown.back()) shown.push_back(now);
        poppedEarly = poppedEarly || (now != "60000" && layer->collectButton()->isVisible());
    }
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
              (std::vector<std::string>{"0", "10000", "18333", "25277"}));
    EXPECT_EQ(shown.back(), "60000");
    EXPECT_FALSE(poppedEarly);
    EXPECT_TRUE(layer->collectButton()->isVisible());
    EXPECT_NEAR(layer->collectButton()->getScale(), 0.1f, 0.05f);
    const int ticks = sounds("aad_ide_efficient");
    EXPECT_GT(ticks, 10) << "the count ticks as it runs";
    advance(0.45);
    EXPECT_FLOAT_EQ(layer->collectButton()->getScale(), 1.0f);
    EXPECT_EQ(sounds("aad_ide_efficient"), ticks) << "and falls silent when it stops";
    EXPECT_EQ(layer->boardTimeline(1)->getCurrentFrame(), 195) << "board 1 of cycle 2 unlocked meanwhile";

    ASSERT_TRUE(press(layer->collectButton()));
    EXPECT_FALSE(layer->collectButton()->isEnabled());
    advance(0.3);
    EXPECT_EQ(layer->notice(), nullptr);
    advance(0.05);
    EXPECT_EQ(layer->prizePanel(), nullptr);
    ASSERT_NE(layer->notice(), nullptr);
    ASSERT_TRUE(press(layer->noticeButton()));
    EXPECT_FALSE(layer->noticeButton()->isEnabled());
    advance(0.45);
    EXPECT_NE(layer->notice(), nullptr);
    advance(0.1);
    EXPECT_EQ(layer->notice(), nullptr);
    EXPECT_EQ(CoinWallet::balance(), coins + 60000) << "the count only showed the coins";
    EXPECT_FALSE(layer->isClosing()) << "the layer stays until the player closes it";
    layer->removeFromParent();

    ASSERT_NE(open(), nullptr);
    advance(0.5);
    EXPECT_EQ(CoinWallet::balance(), coins + 60000);
    EXPECT_EQ(layerOn(scene())->prizePanel(), nullptr);
}

// A kill right after the showing keeps the prize paid, and the next showing pays nothing more.
TEST_F(DreamDashLevelLayerTest, TheAllBoardsPrizeSurvivesAKillAndIsPaidOnce) {
    useMemoryDisk();
    restart();
    complete(5);
    const int coins = CoinWallet::balance();
    ASSERT_NE(open(), nullptr);
    frame();
    restartOn(committedSettings());
    EXPECT_EQ(CoinWallet::balance(), coins + 60000);
    ASSERT_NE(open(), nullptr);
    advance(0.5);
    EXPECT_EQ(CoinWallet::balance(), coins + 60000);
    EXPECT_EQ(layerOn(scene())->prizePanel(), nullptr);
}

// --- the guide

// The first showing: the guide shows at once (the close row hidden), dims in at 2.2 s, and 0.16667 s
// later the first board stands above it with the hand pointing at it; before that the guide takes the
// tap. Later showings play no guide.
TEST_F(DreamDashLevelLayerTest, TheGuidePlaysOnTheFirstShowingOnly) {
    L* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(B::levelGuideShown()) << "stored as it starts";
    EXPECT_TRUE(layer->guidePopup()->isVisible());
    EXPECT_FALSE(layer->closeRow()->isVisible());
    ASSERT_NE(layer->hand(), nullptr);
    EXPECT_FALSE(layer->hand()->isVisible());
    EXPECT_EQ(layer->timeline()->getEndFrame(), 70);
    EXPECT_GT(layer->guidePopup()->getLocalZOrder(), layer->boardNode(1)->getLocalZOrder());

    press(layer->boardFace(1));
    EXPECT_FALSE(layer->isClosing()) << "the guide covers the board at first";
    advance(2.18);
    EXPECT_EQ(layer->timeline()->getStartFrame(), 0);
    advance(0.04);
    EXPECT_EQ(layer->timeline()->getStartFrame(), 100);
    EXPECT_EQ(layer->timeline()->getEndFrame(), 110);
    EXPECT_FALSE(layer->hand()->isVisible());
    advance(0.17);
    EXPECT_EQ(layer->timeline()->getStartFrame(), 110);
    EXPECT_EQ(layer->timeline()->getEndFrame(), 160);
    EXPECT_TRUE(layer->hand()->isVisible());
    EXPECT_FLOAT_EQ(layer->hand()->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(layer->hand()->getSkeletonScale(), 1.2f);
    EXPECT_EQ(layer->boardNode(1)->getLocalZOrder(), 15);
    EXPECT_EQ(layer->guidePopup()->getLocalZOrder(), 14);

    ASSERT_TRUE(press(layer->boardFace(1)));
    EXPECT_TRUE(layer->isClosing()) << "now board 1 takes the tap";
    EXPECT_FALSE(layer->guidePopup()->isVisible());
    EXPECT_FALSE(layer->hand()->isVisible());
    EXPECT_TRUE(layer->closeRow()->isVisible());
    advance(1.0);

    L* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->guidePopup()->isVisible());
    EXPECT_TRUE(again->closeRow()->isVisible());
    advance(3.0);
    EXPECT_FALSE(again->hand()->isVisible());
    EXPECT_EQ(again->timeline()->getEndFrame(), 70);
}

// --- closing

// The close button: sound, the closing frames, gone 0.41667 s later with one "check_show_layer"; a
// second press does nothing. The current board hands over to the board screen and posts nothing; while
// that screen cannot come up the layer's close lets the chain go on.
TEST_F(DreamDashLevelLayerTest, TheCloseLetsTheChainGoOnAndTheBoardTakesOverWithoutPosting) {
    B::setLevelGuideShown();
    tilecore::testing::keepOnlyChainSteps();
    // The board screen's row is taken away for the first cases and stood in for by the last.
    clearMapLayers();
    registerDreamDashLevelLayer();
    struct Case {
        const char* what;
        bool viaBoard;
        bool boardBuilt;
        int checks;
    } cases[] = {
        {"the close button", false, false, 1},
        {"the current board, its screen not built", true, false, 1},
        {"the current board handing over", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.boardBuilt)
            addMapLayer({.layer = kLayerDreamDashBoard, .nodeNameId = 2987, .create = [] { return engine::Node::create(); }});
        MainMapScene* map = enterMap(kEnterAfterStartUp);
        advance(0.6);
        MainMapScene::showLayer(kLayerDreamDashLevel);
        L* layer = layerOn(map);
        ASSERT_NE(layer, nullptr);
        PostCounter checks("check_show_layer");
        const int closes = sounds("aad_ser_off");
        ASSERT_TRUE(press(c.viaBoard ? layer->boardFace(1) : layer->closeButton()));
        press(layer->closeButton());
        EXPECT_EQ(sounds("aad_ser_off"), closes + 1);
        EXPECT_EQ(layer->timeline()->getStartFrame(), 335);
        EXPECT_EQ(layer->timeline()->getEndFrame(), 360);
        EXPECT_EQ(map->getChildByName(nameOf(2987)) != nullptr, c.boardBuilt);
        advance(0.4);
        EXPECT_NE(layerOn(map), nullptr);
        advance(0.03);
        EXPECT_EQ(layerOn(map), nullptr);
        EXPECT_EQ(checks.count, c.checks);
        leaveMap();
    }
}

// --- on the map

// The offer button opens the offers on the layer, the help button the help beside it on the map; a
// second press while one is open adds none.
TEST_F(DreamDashLevelLayerTest, TheOfferAndHelpButtonsOpenTheirPagesOnce) {
    B::setLevelGuideShown();
    tilecore::testing::keepOnlyChainSteps();
    MainMapScene* map = enterMap(kEnterAfterStartUp);
    advance(0.6);
    MainMapScene::showLayer(kLayerDreamDashLevel);
    L* layer = layerOn(map);
    ASSERT_NE(layer, nullptr);
    struct Case {
        const char* what;
        engine::Button* button;
        engine::Node* host;
        const char* page;
    } cases[] = {{"the offers", layer->offerButton(), layer, DreamDashSaleLayer::kNodeName},
                 {"the help", layer->helpButton(), map, DreamDashHelpLayer::kNodeName}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int taps = sounds("aad_far_if");
        ASSERT_TRUE(press(c.button));
        EXPECT_EQ(sounds("aad_far_if"), taps + 1);
        engine::Node* page = c.host->getChildByName(c.page);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getLocalZOrder(), 2);
        layer->onButtonTouch(c.button, engine::TouchEventType::Began);
        layer->onButtonTouch(c.button, engine::TouchEventType::Ended);
        int pages = 0;
        for (engine::Node* child : c.host->getChildren()) pages += child->getName() == c.page;
        EXPECT_EQ(pages, 1);
        page->removeFromParent();
    }
    EXPECT_FALSE(layer->isClosing());
}

// "show_layer" with ELayers 2 adds the layer under name 2988, and never a second one while it is open.
TEST_F(DreamDashLevelLayerTest, TheLayerSwitchOpensOneLayer) {
    tilecore::testing::keepOnlyChainSteps();
    MainMapScene* map = enterMap(kEnterAfterStartUp);
    MainMapScene::showLayer(kLayerDreamDashLevel);
    MainMapScene::showLayer(kLayerDreamDashLevel);
    EXPECT_EQ(layersOn(map), 1);
    EXPECT_TRUE(map->handOverScreenOpen());
    EXPECT_NE(layerOn(map), nullptr);
}

// Step 21, after a level: exactly 12 pieces, the event last shown over 1020 s ago. Before the guide
// was seen it opens the level layer, which notes the showing and whose close lets the chain go on to
// the level start, or hands over to the board, which then holds the chain; once the guide was seen the
// chain opens the board itself.
TEST_F(DreamDashLevelLayerTest, AfterAWinTheChainOpensTheLevelLayerWithTwelvePieces) {
    EXPECT_TRUE(popupChainStepIsEnteredOnly(L::kChainStep));
    LevelStore::setCurrentLevel(32);
    tilecore::testing::keepOnlyChainSteps({L::kChainStep});
    struct Case {
        const char* what;
        int pieces;
        int shownAgo;  // 0: never shown
        bool guideSeen;
        int from;
        bool opens;
    } cases[] = {
        {"12 pieces, shown 1021 s ago", 12, 1021, false, kEnterAfterWin, true},
        {"12 pieces, never shown", 12, 0, false, kEnterAfterWin, true},
        {"12 pieces, shown 1020 s ago", 12, 1020, false, kEnterAfterWin, false},
        {"13 pieces", 13, 1021, false, kEnterAfterWin, false},
        {"11 pieces", 11, 1021, false, kEnterAfterWin, false},
        {"the map at start-up", 12, 1021, false, kEnterAfterStartUp, false},
        {"the guide seen: the board opens", 12, 1021, true, kEnterAfterWin, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // On a whole second, so that the chain runs within it.
        engine::WallClock::setFixed(2026, 6, 15, 12, 0, 0);
        store().setInt(B::kPiecesKey, c.pieces);
        const int shownAt = c.shownAgo ? secondsNow() - c.shownAgo : 0;
        store().setInt(B::kShownKey, shownAt);
        store().setBool(B::kLevelGuideKey, c.guideSeen);
        MainMapScene* map = enterMap(c.from);
        advance(0.6);
        L* layer = layerOn(map);
        EXPECT_EQ(layer != nullptr, c.opens);
        const bool levelStart = map->getChildByName(nameOf(MainMapScene::kLevelStartNameId)) != nullptr;
        const bool board = map->getChildByName(nameOf(B::kNameId)) != nullptr;
        EXPECT_EQ(board, c.guideSeen && c.from == kEnterAfterWin);
        EXPECT_EQ(levelStart, c.from == kEnterAfterWin && !c.opens && !board) << "the chain went on to the level start";
        if (layer) {
            const int noted = store().getInt(B::kShownKey, -1);
            if (shownAt) {
                EXPECT_EQ(noted, shownAt) << "noted only when 0";
            } else {
                EXPECT_GE(noted, secondsNow() - 1);
                EXPECT_LE(noted, secondsNow());
            }
            EXPECT_EQ(MainMapScene::showLayerTimes, 1);
            EXPECT_TRUE(layer->guidePopup()->isVisible());
            EXPECT_EQ(frames(layer), (std::vector<int>{195, 0, 0, 0, 0}));
            advance(2.3);
            EXPECT_TRUE(layer->hand()->isVisible());
            ASSERT_TRUE(press(layer->boardFace(1)));
            advance(0.5);
            EXPECT_EQ(layerOn(map), nullptr);
            EXPECT_NE(map->getChildByName(nameOf(B::kNameId)), nullptr) << "the board took over";
            EXPECT_EQ(map->getChildByName(nameOf(MainMapScene::kLevelStartNameId)), nullptr)
                << "a hand-over lets the chain wait for the board";
        }
        leaveMap();
    }
}

// --- looks

// The countdown shows the event's time left, each second, and 0 once the event is over.
TEST_F(DreamDashLevelLayerTest, TheCountdownShowsTheTimeLeftAndZeroAfterTheEnd) {
    B::setLevelGuideShown();
    L* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->countdownLabel()->getString(), formatCountdown(400000));
    advance(3.0);
    EXPECT_EQ(layer->countdownLabel()->getString(), formatCountdown(399997));
    tilecore::testing::openEventWindow<B>(0);
    advance(1.0);
    EXPECT_EQ(layer->countdownLabel()->getString(), formatCountdown(0));
}

// The offer button rests 3 s, then wobbles by +15, -30, +25 and -10 degrees, and again.
TEST_F(DreamDashLevelLayerTest, TheOfferButtonWobblesAfterEachThreeSecondRest) {
    B::setLevelGuideShown();
    L* layer = open();
    ASSERT_NE(layer, nullptr);
    // Frames of 1/60 s: the turn at each end of a swing, within a frame's turn.
    struct Step {
        int frame;
        float rotation;
    } steps[] = {{177, 0}, {186, 15}, {198, -15}, {208, 10}, {212, 0}, {390, 0}, {398, 15}};
    int now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.frame);
        for (; now < s.frame; ++now) frame();
        EXPECT_NEAR(layer->offerButton()->getRotation(), s.rotation, 3.0f);
    }
}

// A tall screen lifts the layer, the close row, the rows of the title and the countdown, the help
// button and the background effect, and lowers the offer button.
TEST_F(DreamDashLevelLayerTest, ATallScreenMovesItsRows) {
    B::setLevelGuideShown();
    struct Placed {
        float layerY, closeRowY, titleY, countdownY, helpY, offerY, effectsY;
    } placed[2]{};
    for (int tall = 0; tall < 2; ++tall) {
        setTallScreen(tall);
        L* layer = open();
        ASSERT_NE(layer, nullptr);
        engine::Node* effects = engine::Layout::child(layer->root(), nameOf(365));
        ASSERT_NE(effects, nullptr);
        placed[tall] = {layer->getPositionY(),
                        layer->closeRow()->getPositionY(),
                        layer->titleRow()->getPositionY(),
                        layer->countdownRow()->getPositionY(),
                        layer->helpButton()->getPositionY(),
                        layer->offerButton()->getPositionY(),
                        effects->getPositionY()};
        layer->removeFromParent();
    }
    EXPECT_FLOAT_EQ(placed[0].layerY, 0.0f);
    EXPECT_FLOAT_EQ(placed[1].layerY, 80.0f);
    EXPECT_FLOAT_EQ(placed[0].closeRowY, 0.0f);
    EXPECT_FLOAT_EQ(placed[1].closeRowY, 80.0f);
    EXPECT_FLOAT_EQ(placed[0].titleY, 548.55f);
    EXPECT_FLOAT_EQ(placed[1].titleY, 628.55f);
    EXPECT_FLOAT_EQ(placed[0].countdownY, 431.73f);
    EXPECT_FLOAT_EQ(placed[1].countdownY, 511.73f);
    EXPECT_FLOAT_EQ(placed[1].helpY - placed[0].helpY, 80.0f);
    EXPECT_FLOAT_EQ(placed[1].offerY - placed[0].offerY, -80.0f);
    EXPECT_FLOAT_EQ(placed[1].effectsY - placed[0].effectsY, 80.0f);
}

// The layouts hold every part the screens look up (the fixture runs in strict mode), and the
// timelines the frames the screens play.
TEST_F(DreamDashLevelLayerTest, EveryScreenFindsEveryPartItLooksUp) {
    L* layer = open();
    ASSERT_NE(layer, nullptr);
    layer->showAllBoardsPrize();
    EXPECT_NE(layer->prizePanel(), nullptr);
    EXPECT_NE(layer->prizeCountLabel(), nullptr);
    layer->showFollowUpNotice();
    EXPECT_NE(layer->notice(), nullptr);
    struct Timeline {
        int layoutId;
        int lastFrame;
    } timelines[] = {{L::kLayoutId, 360}, {L::kBoardTimelineId, 195}, {L::kBackgroundEffectId, 155},
                     {L::kPrizePanelId, 368}, {L::kNoticeId, 357}};
    for (const Timeline& t : timelines) {
        SCOPED_TRACE(t.layoutId);
        engine::Timeline* timeline = engine::Layout::loadTimeline(nameOf(t.layoutId));
        ASSERT_NE(timeline, nullptr);
        EXPECT_GE(timeline->getDuration(), t.lastFrame);
    }
    MainMapScene* map = enterMap(kEnterAfterStartUp);
    MainMapScene::showLayer(kLayerDreamDashLevel);
    EXPECT_NE(layerOn(map), nullptr);
    EXPECT_EQ(engine::Layout::strictFailures(), 0);
}

// --- a run

// At level 31 the schedule starts the event; four wins bring 12 pieces; after the next win, past the
// event's first minutes, the chain opens the level layer on board 1 with its guide. The board screen
// completes boards (here the event's state does): the layer then plays the unlock of board 3 once and
// sells offer 2 from its offers, and after the fifth board pays 60000 coins at once, counts them up
// and shows the notice.
TEST_F(DreamDashLevelLayerTest, FromTheSchedulesStartThroughFiveBoards) {
    store().remove(B::kEndTimeKey);
    B::endTime = -1;
    for (int type = 1; type < ActivityScheduleLoader::kTypeCount; ++type)
        if (type != static_cast<int>(EActivitiesType::DreamDash))
            store().setDouble(ActivityScheduleLoader::endTimeKey(static_cast<EActivitiesType>(type)),
                              static_cast<double>(secondsNow()) - 1);
    tilecore::testing::keepOnlyChainSteps({L::kChainStep});
    LevelStore::setCurrentLevel(31);
    enterMap(kEnterAfterStartUp);
    EXPECT_EQ(B::secondsLeft(), B::kWindowSeconds);
    EXPECT_EQ(B::currentBoard(), 0);
    leaveMap();

    for (int win = 0; win < 4; ++win) B::addPieces(3);
    ASSERT_EQ(B::pieceCount(), 12);
    engine::WallClock::advance(2000);
    MainMapScene* map = enterMap(kEnterAfterWin);
    advance(0.6);
    L* layer = layerOn(map);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(frames(layer), (std::vector<int>{195, 0, 0, 0, 0}));
    EXPECT_EQ(facesEnabled(layer), (std::vector<bool>{true, false, false, false, false}));
    advance(2.3);
    EXPECT_TRUE(layer->hand()->isVisible());
    ASSERT_TRUE(press(layer->boardFace(1)));
    advance(0.5);
    EXPECT_EQ(layerOn(map), nullptr);

    complete(2);
    MainMapScene::showLayer(kLayerDreamDashLevel);
    layer = layerOn(map);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->guidePopup()->isVisible());
    advance(2.2);
    EXPECT_EQ(frames(layer), (std::vector<int>{110, 110, 195, 0, 0}));
    EXPECT_TRUE(layer->boardButton(3)->isEnabled());

    // Offer 2 from the layer's offers: 12 dice, 9 lightning and 9 shuffles.
    ASSERT_TRUE(press(layer->offerButton()));
    auto* sale = layer->getChildByName<DreamDashSaleLayer>(DreamDashSaleLayer::kNodeName);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->priceLabel(1)->getString(), "$ 7.99");
    const int dice = B::diceCount();
    const int lightning = ItemInventory::count(kItemLightning);
    const int shuffles = ItemInventory::count(kItemShuffle);
    ASSERT_TRUE(press(sale->buyButton(1)));
    EXPECT_EQ(tilecore::testing::messages(71), 1);
    CoinStore::setItemBought(21, true);
    advance(1.0);
    EXPECT_EQ(B::diceCount(), dice + 12);
    EXPECT_EQ(ItemInventory::count(kItemLightning), lightning + 9);
    EXPECT_EQ(ItemInventory::count(kItemShuffle), shuffles + 9);
    auto* thanks = map->getChildByName<DreamDashSaleRewardLayer>(DreamDashSaleRewardLayer::kNodeName);
    ASSERT_NE(thanks, nullptr);
    ASSERT_TRUE(press(thanks->closeButton()));
    advance(0.4);
    ASSERT_TRUE(press(sale->closeButton()));
    advance(0.5);
    EXPECT_EQ(layer->getChildByName(DreamDashSaleLayer::kNodeName), nullptr);
    EXPECT_EQ(B::pendingFreeDice(), 5) << "the first purchase of the day";
    ASSERT_TRUE(press(layer->closeButton()));
    advance(0.5);

    complete(3);
    const int coins = CoinWallet::balance();
    MainMapScene::showLayer(kLayerDreamDashLevel);
    layer = layerOn(map);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(CoinWallet::balance(), coins + 60000);
    advance(3.5);
    ASSERT_NE(layer->prizeCountLabel(), nullptr);
    EXPECT_EQ(layer->prizeCountLabel()->getString(), "60000");
    ASSERT_TRUE(press(layer->collectButton()));
    advance(0.4);
    ASSERT_NE(layer->notice(), nullptr);
    ASSERT_TRUE(press(layer->noticeButton()));
    advance(0.6);
    EXPECT_EQ(layer->notice(), nullptr);
    EXPECT_EQ(frames(layer), (std::vector<int>{195, 110, 110, 110, 110})) << "the finished cycle's look";
    ASSERT_TRUE(press(layer->closeButton()));
    advance(0.5);

    MainMapScene::showLayer(kLayerDreamDashLevel);
    layer = layerOn(map);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(frames(layer), (std::vector<int>{195, 0, 0, 0, 0})) << "cycle 2 on board 1";
    EXPECT_EQ(B::cycle(), 2);
    EXPECT_EQ(CoinWallet::balance(), coins + 60000);
}

}  // namespace
