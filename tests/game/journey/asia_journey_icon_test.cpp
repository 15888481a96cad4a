// The journey's icon on the main map: when it shows, its countdown, the dice to roll on its badge and
// the wobble that waits for a die, the tap before the board exists, and the journey's start by the
// schedule at level 31.
#include "game/journey/asia_journey_icon.h"
#include "game/journey/journey_board_layer.h"

#include <string>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/journey/journey_state.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_popups.h"
#include "game/puzzle/level_store.h"
#include "game/services/activity_schedule_loader.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::press;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class AsiaJourneyIconTest : public tilecore::testing::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        tilecore::testing::keepOnlyChainSteps({});
        store().setBool("complete_pet_4", true);
    }
    MainMapScene* enterMap(int level) {
        LevelStore::setCurrentLevel(level);
        MainMapScene* map = tilecore::testing::runMap(kEnterAfterStartUp);
        advance(1.5);
        return map;
    }
    static MapEventIcon* iconOn(MainMapScene* map) {
        return map ? dynamic_cast<MapEventIcon*>(map->controllerOf(AsiaJourneyIcon::kNodeNameId)) : nullptr;
    }
    // A running journey on a fresh track, with these pieces and dice.
    static void journey(int secondsLeft, int pieces, int dice) {
        tilecore::testing::openEventWindow<JourneyState>(secondsLeft);
        JourneyState::reset();
        JourneyState::addDice(dice - JourneyState::dice());
        JourneyState::addPieces(pieces);
    }
    static bool wobbles(MapEventIcon* icon) {
        return icon->timeline()->isPlaying() && icon->timeline()->isLooping() &&
               icon->timeline()->getStartFrame() == AsiaJourneyIcon::kLoopFrom &&
               icon->timeline()->getEndFrame() == AsiaJourneyIcon::kLoopTo;
    }
};

TEST_F(AsiaJourneyIconTest, TheBadgeAndTheWobbleWaitForADieToRoll) {
    struct Case {
        int pieces, dice;
        bool badge;
        const char* label;
    } cases[] = {
        {11, 0, false, ""},
        {12, 0, true, "3"},
        {0, 1, true, "1"},
        {23, 2, true, "5"},
        {36, 0, true, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces * 100 + c.dice);
        journey(5000, c.pieces, c.dice);
        MapEventIcon* icon = iconOn(enterMap(40));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getName(), AsiaJourneyIcon::kControllerName);
        EXPECT_TRUE(icon->iconNode()->isVisible());
        // Redrawn within the last second.
        const std::string shown = icon->countdownLabel()->getString();
        EXPECT_TRUE(shown == formatCountdown(JourneyState::secondsLeft()) ||
                    shown == formatCountdown(JourneyState::secondsLeft() + 1))
            << shown;
        EXPECT_EQ(icon->badge()->isVisible(), c.badge);
        if (c.badge) {
            EXPECT_EQ(icon->badgeLabel()->getString(), c.label);
        }
        EXPECT_EQ(wobbles(icon), c.badge);
        if (!c.badge) {
            EXPECT_EQ(icon->timeline()->getCurrentFrame(), 0) << "held at frame 0";
        }
        engine::Director::instance().reset();
    }
}

TEST_F(AsiaJourneyIconTest, TheIconFollowsTheDiceAndTheClockEverySecond) {
    journey(3, 11, 0);
    MainMapScene* map = enterMap(40);
    MapEventIcon* icon = iconOn(map);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->badge()->isVisible());
    JourneyState::addPieces(1);
    advance(1.0);
    EXPECT_TRUE(icon->badge()->isVisible());
    EXPECT_EQ(icon->badgeLabel()->getString(), "3");
    EXPECT_TRUE(wobbles(icon));
    // The journey ends: the icon goes.
    advance(2.0);
    EXPECT_FALSE(icon->iconNode()->isVisible());
}

TEST_F(AsiaJourneyIconTest, AnEndPastOrTooFarAheadHidesTheIcon) {
    for (int secondsLeft : {0, -100, JourneyState::kWindowSeconds + 100}) {
        SCOPED_TRACE(secondsLeft);
        journey(secondsLeft, 12, 2);
        // Below level 31, so that the schedule does not start a new run in place of the stale end.
        MapEventIcon* icon = iconOn(enterMap(30));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->iconNode()->isVisible());
        engine::Director::instance().reset();
    }
}

// The board comes with the next part of the journey: until then a tap says so and opens nothing.
TEST_F(AsiaJourneyIconTest, ATapOpensOneBoardThroughTheLayerSwitch) {
    journey(5000, 0, 2);
    MainMapScene* map = enterMap(40);
    MapEventIcon* icon = iconOn(map);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(press(icon->button()));
    advance(0.5);
    engine::Node* board = map->getChildByName(getNameTableString(1284));
    ASSERT_NE(dynamic_cast<JourneyBoardLayer*>(board), nullptr);
    const std::size_t children = map->getChildrenCount();
    MainMapScene::showLayer(kLayerJourneyBoard);
    advance(0.5);
    EXPECT_EQ(map->getChildrenCount(), children) << "one board is ever open";
    EXPECT_EQ(map->getChildByName(getNameTableString(1284)), board);
}

// Step 5 of the chain, after a level only: the board comes up while two dice wait and the journey was
// last shown over 1200 s ago, and it counts as its showing.
TEST_F(AsiaJourneyIconTest, AfterAWinTheChainOpensTheBoardWhileDiceWait) {
    EXPECT_TRUE(popupChainStepIsEnteredOnly(JourneyBoardLayer::kChainStep));
    registerJourneyBoardLayer();
    struct Case {
        int dice;
        int from;
        bool opens;
    } cases[] = {{2, kEnterAfterWin, true}, {1, kEnterAfterWin, false}, {2, kEnterAfterStartUp, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dice);
        journey(5000, 0, c.dice);
        LevelStore::setCurrentLevel(40);
        MainMapScene::fromType = c.from;
        MainMapScene* map = MainMapScene::create();
        ASSERT_NE(map, nullptr);
        engine::Director::instance().runWithScene(map);
        advance(1.5);
        EXPECT_EQ(map->getChildByName(getNameTableString(1284)) != nullptr, c.opens);
        if (c.opens) {
            EXPECT_FALSE(JourneyState::shouldAutoShow()) << "marked shown";
        }
    }
}

// The map takes no touch while a roll plays; a board that goes mid-roll gives the touches back.
TEST_F(AsiaJourneyIconTest, ABoardGoneMidRollLeavesTheMapTouchable) {
    journey(5000, 0, 2);
    MainMapScene* map = enterMap(40);
    ASSERT_NE(map, nullptr);
    MainMapScene::showLayer(kLayerJourneyBoard);
    advance(0.5);
    auto* board = dynamic_cast<JourneyBoardLayer*>(map->getChildByName(getNameTableString(1284)));
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->roll());
    EXPECT_FALSE(map->isTouchable());
    advance(0.3);
    board->removeFromParent();
    frame();
    EXPECT_TRUE(map->isTouchable());
    EXPECT_FALSE(JourneyState::isRunning);
}

// Level 31: the schedule starts the journey on the map's entry; its icon counts down from five days
// with the 2 dice of a fresh track on its badge.
TEST_F(AsiaJourneyIconTest, AtLevel31TheScheduleStartsTheJourneyWithTwoDice) {
    for (int type = 1; type < ActivityScheduleLoader::kTypeCount; ++type)
        if (type != static_cast<int>(EActivitiesType::Journey))
            store().setDouble(ActivityScheduleLoader::endTimeKey(static_cast<EActivitiesType>(type)),
                              static_cast<double>(secondsNow()) - 1);
    store().remove(JourneyState::kEndTimeKey);
    JourneyState::endTime = -1;

    MapEventIcon* icon = iconOn(enterMap(30));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->iconNode()->isVisible()) << "not before level 31";
    engine::Director::instance().reset();

    const int start = secondsNow();
    icon = iconOn(enterMap(31));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(JourneyState::endTime, start + JourneyState::kWindowSeconds);
    EXPECT_TRUE(icon->iconNode()->isVisible());
    EXPECT_EQ(icon->countdownLabel()->getString().rfind("4d 23:59:5", 0), 0u) << icon->countdownLabel()->getString();
    EXPECT_EQ(JourneyState::pieces(), 0);
    EXPECT_EQ(JourneyState::dice(), 2);
    EXPECT_TRUE(icon->badge()->isVisible());
    EXPECT_EQ(icon->badgeLabel()->getString(), "2");
    EXPECT_TRUE(wobbles(icon));
}

}  // namespace
