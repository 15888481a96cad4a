/*
 * Covers the life of the merge event from its clock to the scene on the map.
 * SceneMerge::secondsLeft is more than a query: when a new window is due it stores the new end and
 * resets the progress, so the order of calls in these tests matters. The static
 * SceneMerge::instance holds that back while a scene is open. The other tests follow the ways into
 * the scene, by icon, popup chain and guide, and the way out, whose notification lets the chain go
 * on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/building/scene_villa.h"
#include "game/map/layer_guide.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/map/map_event_icon.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_help.h"
#include "game/merge/merge_map_icon.h"
#include "game/merge/node_merge_chest.h"
#include "game/merge/scene_merge.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/merge/merge_board_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"

using namespace tilecore::testing;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class SceneMergeTest : public EngineTest {
protected:
    // Something of every reset, so that a reset shows.
    void storeProgress() {
        // Each value differs from what a reset leaves, which is 2 chests of kind 0 and none of
        // kinds 1 and 2. The tickets are stored as well because a reset must not touch them.
        store().setString(LayerMergeBoard::kPlateKey, mergePlate({{{0, 0}, {kMergeFlower, 2}}}));
        NodeMergeChest::addChests(3, 1);
        NodeMergeChest::addChests(5, 0);
        store().setInt(NodeMergeChest::kTicketKey, 7);
    }
    // A window open for an hour at level 30, the guide at the given step.
    static void openWindow(int guideStep = 3) {
        // The guide step defaults to 3, with which no help page opens; the test of the first entry
        // passes 1.
        LevelStore::setCurrentLevel(30);
        store().setDouble(SceneMerge::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
        store().setInt(SceneMerge::kGuideKey, guideStep);
    }
    static bool wasReset() {
        // Looks at the chest counts and at the plate, where the level 2 flower stands as "4*2".
        // Should the flower's type or level in storeProgress change, this text has to change with
        // it.
        return NodeMergeChest::count(0) == 2 && NodeMergeChest::count(1) == 0 && NodeMergeChest::count(2) == 0 &&
               store().getString(LayerMergeBoard::kPlateKey, "").find("4*2") == std::string::npos;
    }
};

// Each limit is tested from both sides by one second. An end exactly one window ahead is kept, one
// second more starts anew; a rest with one second to go gives -1, and the moment it is over a full
// window opens. A new window and a reset go together in each row.
TEST_F(SceneMergeTest, TheClockOpensAWindowAtItsEdgesAndResetsTheProgress) {
    const double now = static_cast<double>(secondsNow());
    struct Case {
        const char* what;
        int level;
        double end;  // 0: none stored
        int left;
        bool reset;
    } cases[] = {
        {"level 22", 22, 0, -1, false},
        {"first call at level 23", 23, 0, SceneMerge::kWindowSeconds, true},
        {"a whole window left", 30, now + SceneMerge::kWindowSeconds, SceneMerge::kWindowSeconds, false},
        {"one second more than a window: the clock was set back", 30, now + SceneMerge::kWindowSeconds + 1,
         SceneMerge::kWindowSeconds, true},
        {"the rest's last second", 30, now - SceneMerge::kRestSeconds + 1, -1, false},
        {"the rest is over", 30, now - SceneMerge::kRestSeconds, SceneMerge::kWindowSeconds, true},
    };
    for (const Case& c : cases) {
        // Also drops the end time written by the row before, which would otherwise be found by the
        // rows that store none.
        store().useMemory();
        LevelStore::setCurrentLevel(c.level);
        if (c.end != 0) store().setDouble(SceneMerge::kEndTimeKey, c.end);
        storeProgress();
        // This call does the reset, so it has to come before wasReset.
        EXPECT_EQ(SceneMerge::secondsLeft(), c.left) << c.what;
        EXPECT_EQ(wasReset(), c.reset) << c.what;
        EXPECT_EQ(NodeMergeChest::ticketCount(), 7) << c.what << ": tickets stay";
        if (c.level < SceneMerge::kMinimumLevel) {
            // Too low a level leaves no trace, so the first window starts at full length once
            // level 23 is reached.
            EXPECT_FALSE(store().has(SceneMerge::kEndTimeKey)) << c.what;
        }
    }
}

// A reset under an open scene would take away the board the player is looking at, so the new
// window waits until the scene is gone.
TEST_F(SceneMergeTest, AnOpenSceneHoldsTheNextWindowBackUntilItCloses) {
    LevelStore::setCurrentLevel(30);
    store().setDouble(SceneMerge::kEndTimeKey, static_cast<double>(secondsNow()) + 10);
    store().setInt(SceneMerge::kGuideKey, 3);
    SceneMerge* merge = SceneMerge::openOn(scene());
    ASSERT_NE(merge, nullptr);
    // The window had 10 seconds left, so after the jump its rest has been over for 10 seconds and
    // a new window is due.
    engine::WallClock::advance(SceneMerge::kRestSeconds + 20);
    // Stored after the jump, so that the reset which follows the close has something to clear.
    storeProgress();
    EXPECT_EQ(SceneMerge::secondsLeft(), -1) << "no window while the scene shows the board";
    EXPECT_FALSE(wasReset());
    ASSERT_TRUE(press(merge->closeButton()));
    // The instance is cleared at the end of the closing, not at the press, so the time has to pass
    // before the clock is asked again.
    advance(1.0);
    EXPECT_EQ(SceneMerge::instance, nullptr);
    EXPECT_EQ(SceneMerge::secondsLeft(), SceneMerge::kWindowSeconds);
    EXPECT_TRUE(wasReset());
}

// Fifteen tickets count as one more chest, and five chests open the gate: 4 and 15 tickets make 5,
// 4 and 14 stay at 4. The wait is strict, so 540 s after the last showing is too early and 541 s
// is enough.
TEST_F(SceneMergeTest, TheAutoShowGateCountsChestsWithTicketsAndWaitsNineMinutes) {
    LevelStore::setCurrentLevel(30);
    const int now = static_cast<int>(secondsNow());
    store().setDouble(SceneMerge::kEndTimeKey, now + 3600.0);
    struct Case {
        const char* what;
        int chests;
        int tickets;
        int shownAgo;  // -1: never shown
        bool shows;
    } cases[] = {
        {"4 chests and 14 tickets", 4, 14, -1, false},
        {"4 chests and 15 tickets, never shown", 4, 15, -1, true},
        {"shown 541 s ago", 4, 15, 541, true},
        {"shown exactly 540 s ago", 4, 15, 540, false},
        {"5 chests", 5, 0, 600, true},
    };
    for (const Case& c : cases) {
        // The settings are not renewed between rows; each row overwrites all three keys it depends
        // on.
        store().setInt(NodeMergeChest::countKey(0), c.chests);
        store().setInt(NodeMergeChest::kTicketKey, c.tickets);
        // A stored 0 stands for never shown.
        store().setInt(SceneMerge::kShowTimeKey, c.shownAgo < 0 ? 0 : now - c.shownAgo);
        EXPECT_EQ(SceneMerge::shouldAutoShow(), c.shows) << c.what;
    }
}

// A day that has begun counts in full: 86401 s is one second over a day and reads 2. Exactly 86400
// s is not above one day any more and goes to the hour format.
TEST_F(SceneMergeTest, TheIconCountsDaysAboveOneDayAndTheHoursBelow) {
    const auto text = mergeIconStyle().countdownText;
    ASSERT_NE(text, nullptr);
    const std::string days = getStringById(438);
    EXPECT_EQ(text(86401), std::string("2 ").append(days));
    EXPECT_EQ(text(86400), formatCountdown(86400));
    EXPECT_EQ(text(SceneMerge::kWindowSeconds), std::string("61 ").append(days));
}

// Whichever way is taken, openOn returns the scene that is already there, so the map never holds
// two boards writing the same settings.
TEST_F(SceneMergeTest, OneSceneOpensFromTheIconTheChainAndTheGuide) {
    openWindow();
    MainMapScene* map = runMap(kEnterAfterStartUp);
    ASSERT_NE(map, nullptr);
    frame();
    auto* icon = map->getChildByName<MapEventIcon>("ItemMergeIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(press(icon->button()));
    SceneMerge* merge = map->getChildByName<SceneMerge>(SceneMerge::kNodeName);
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(SceneMerge::instance, merge);
    // Opening by the icon stamps the show time too, which keeps the popup chain from showing the
    // scene again right after.
    EXPECT_EQ(store().getInt(SceneMerge::kShowTimeKey, 0), static_cast<int>(secondsNow()));
    EXPECT_EQ(SceneMerge::openOn(map), merge);
    ASSERT_NE(LayerGuide::openMergeScene, nullptr);
    LayerGuide::openMergeScene(map);
    int scenes = 0;
    // Counted by type, since a lookup by name would stop at the first and miss a second one.
    for (engine::Node* child : map->getChildren()) scenes += dynamic_cast<SceneMerge*>(child) != nullptr;
    EXPECT_EQ(scenes, 1);
    map->setTouchable(true);
    EXPECT_TRUE(press(merge->closeButton()));
    EXPECT_TRUE(merge->isClosing());
}

// A drag on the board over the map moves items only: the villa's room behind the map stays put, and
// pans again by the same drag once the board has closed.
TEST_F(SceneMergeTest, ADragOnTheBoardLeavesTheRoomBehindTheMapWhereItWas) {
    openWindow();
    MainMapScene* map = runMap(kEnterAfterStartUp);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(SceneVilla::instance, nullptr);
    engine::Node* room = SceneVilla::instance->room();
    ASSERT_NE(room, nullptr);
    auto& director = engine::Director::instance();
    // Ten moves of (20, 10) lead from (200, 700) to (400, 800), and the touch ends where the last
    // move was.
    const auto drag = [&director] {
        director.touchBegan({200, 700});
        for (int k = 1; k <= 10; ++k) director.touchMoved({200.0f + 20 * k, 700.0f + 10 * k});
        director.touchEnded({400, 800});
    };
    SceneMerge* merge = SceneMerge::openOn(map);
    ASSERT_NE(merge, nullptr);
    // The position is taken after the opening, so that only the drag can change it.
    advance(1.5);
    const engine::Vec2 before = room->getPosition();
    drag();
    EXPECT_EQ(room->getPosition(), before);
    merge->removeFromParent();
    // Without this second drag the test would prove little: the first would also pass if the
    // gesture could not pan the room at all.
    drag();
    EXPECT_NE(room->getPosition(), before);
}

// The step's due is the gate of the auto-show, so it needs five chests, here 4 and 15 tickets.
// Showing stamps the time, which makes due false at once.
TEST_F(SceneMergeTest, TheChainsStepShowsTheSceneOnceWhenFiveChestsWait) {
    openWindow();
    MainMapScene* map = runMap(kEnterAfterStartUp);
    ASSERT_NE(map, nullptr);
    frame();
    const PopupChainStep* step = nullptr;
    for (const PopupChainStep& s : popupChainSteps())
        if (s.order == SceneMerge::kChainStep) step = &s;
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(popupChainStepIsEnteredOnly(SceneMerge::kChainStep)) << "only after a level";
    store().setInt(NodeMergeChest::countKey(0), 4);
    store().setInt(NodeMergeChest::kTicketKey, 14);
    EXPECT_FALSE(step->due());
    store().setInt(NodeMergeChest::kTicketKey, 15);
    ASSERT_TRUE(step->due());
    ASSERT_TRUE(step->show(*map));
    SceneMerge* merge = map->getChildByName<SceneMerge>(SceneMerge::kNodeName);
    ASSERT_NE(merge, nullptr);
    EXPECT_FALSE(step->due()) << "just shown";
    // Returning false here would tell the chain that nothing was shown, although the scene is up.
    EXPECT_TRUE(step->show(*map)) << "the open one counts as shown";
    int scenes = 0;
    for (engine::Node* child : map->getChildren()) scenes += dynamic_cast<SceneMerge*>(child) != nullptr;
    EXPECT_EQ(scenes, 1);
}

// The chain waits for this notification to go on with its next popup. None would leave it
// standing, and two would make it check twice.
TEST_F(SceneMergeTest, TheCloseShrinksThePanelAndPostsTheChainsCheckOnce) {
    openWindow();
    SceneMerge* merge = SceneMerge::openOn(scene());
    ASSERT_NE(merge, nullptr);
    int posted = 0;
    // The lambda holds a reference to the local counter, so the observer has to be removed before
    // the test returns.
    engine::NotificationCenter::instance().addObserver(this, "check_show_layer", [&posted](engine::Object*) { ++posted; });
    const int cues = sounds("aad_met_back");
    ASSERT_TRUE(press(merge->closeButton()));
    EXPECT_EQ(sounds("aad_met_back"), cues + 1);
    EXPECT_TRUE(merge->isClosing());
    press(merge->closeButton());
    // The closing lasts between 0.6 and 0.7 s. The notification comes together with the removal,
    // not at the press, so the next popup does not open over a scene that is still shrinking.
    advance(0.6);
    EXPECT_EQ(posted, 0);
    EXPECT_NE(scene()->getChildByName(SceneMerge::kNodeName), nullptr);
    advance(0.1);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(scene()->getChildByName(SceneMerge::kNodeName), nullptr);
    advance(1.0);
    EXPECT_EQ(posted, 1);
    engine::NotificationCenter::instance().removeAllObservers(this);
}

// The stored step goes from 1 to 2 when the help opens and from 2 to 3 when the drag guide shows.
// An entry at 3 brings neither.
TEST_F(SceneMergeTest, TheFirstEntryOpensTheHelpWhoseCloseStartsTheDragGuide) {
    openWindow(1);
    LayerGuide* guide = LayerGuide::create();
    ASSERT_NE(guide, nullptr);
    // The guide layer is added first, since the drag guide shown after the help needs it in the
    // scene.
    scene()->addChild(guide, 5);
    SceneMerge* merge = SceneMerge::openOn(scene());
    ASSERT_NE(merge, nullptr);
    auto* help = merge->getChildByName<LayerMergeHelp>(LayerMergeHelp::kNodeName);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(store().getInt(SceneMerge::kGuideKey, 0), 2);
    advance(2.0);
    ASSERT_TRUE(press(help->closeButton()));
    EXPECT_TRUE(help->isClosing());
    advance(0.3);
    // The help takes between 0.3 and 0.4 s to go, and the step may not move on while the page
    // still covers the board.
    EXPECT_EQ(store().getInt(SceneMerge::kGuideKey, 0), 2) << "the guide waits for the page to go";
    advance(0.1);
    EXPECT_EQ(merge->getChildByName(LayerMergeHelp::kNodeName), nullptr);
    EXPECT_EQ(store().getInt(SceneMerge::kGuideKey, 0), 3) << "the drag guide showed";

    // Its button opens one page only (the drag guide covers the screen now, so the releases come
    // straight to the scene).
    const int ended = static_cast<int>(engine::TouchEventType::Ended);
    merge->onButton(merge->helpButton(), ended);
    merge->onButton(merge->helpButton(), ended);
    int pages = 0;
    for (engine::Node* child : merge->getChildren()) pages += dynamic_cast<LayerMergeHelp*>(child) != nullptr;
    EXPECT_EQ(pages, 1);
}

}  // namespace
