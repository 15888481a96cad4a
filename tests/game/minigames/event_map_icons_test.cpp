// The shell event's and the star tournament's icons on the main map: when they show, what their
// countdowns and badges say, and what a tap opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/minigames/layer_shell_event.h"
#include "game/minigames/layer_shell_icon.h"
#include "game/minigames/layer_tournament.h"
#include "game/minigames/tournament_icon.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::openEventWindow;
using tilecore::testing::press;
using tilecore::testing::sounds;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class EventMapIconsTest : public EngineTest {
protected:
    // The icon's own layout as the map would hold it, bound with the style.
    MapEventIcon* bindOnIconLayout(const MapEventIconStyle& style) {
        engine::Node* node = engine::Layout::loadNode(getNameTableString(style.timelineLayoutId));
        // An EXPECT with an explicit null, because the ASSERT macros cannot return from a function
        // with a result.
        EXPECT_NE(node, nullptr) << style.eventName;
        if (!node) return nullptr;
        node->setPosition(engine::Vec2(200, 400));
        scene()->addChild(node);
        return MapEventIcon::bind(node, scene(), style);
    }
    // Takes off both the icon's node and the controller bound to it. Without this a later lookup
    // by name in the same test could find the icon of an earlier case.
    void unbind(MapEventIcon* icon) {
        icon->iconNode()->removeFromParent();
        icon->removeFromParent();
    }
    // The members' final stars 600, 580, ..., 20; halfway through they hold 300, 290, ..., 10.
    static void storeMembersHalfway() {
        std::string text;
        // Builds "600*580*...*20", with the separator between the numbers and none at the end. The
        // last of the 30 members has r = 29, so 600 - 580 = 20.
        for (int r = 0; r < LayerTournament::kMemberCount; ++r) {
            if (r) text += "*";
            text += std::to_string(600 - 20 * r);
        }
        store().setString(LayerTournament::kEndStarsKey, text);
        // Half of the two-day window leaves 86400 seconds, the point at which each member holds
        // half of the final stars.
        openEventWindow<LayerTournament>(LayerTournament::kWindowSeconds / 2);
    }
};

TEST_F(EventMapIconsTest, TheShellIconCountsDownItsThreeDayWindow) {
    // The edges of a window of 259200 seconds: one second more reads as closed, with a countdown
    // of zero. 90000 is 86400 + 3600, hence 1d 01:00:00.
    struct Case {
        int secondsLeft;
        bool shown;
        const char* countdown;
    } cases[] = {
        {1, true, "00:00:01"},
        {0, false, "00:00:00"},
        {90000, true, "1d 01:00:00"},
        {259200, true, "3d 00:00:00"},
        {259201, false, "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        openEventWindow<LayerShellEvent>(c.secondsLeft);
        MapEventIcon* icon = bindOnIconLayout(LayerShellIcon::style());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(scene()->getChildByName(LayerShellIcon::kNodeName), icon);
        EXPECT_EQ(icon->iconNode()->isVisible(), c.shown);
        ASSERT_NE(icon->countdownLabel(), nullptr);
        EXPECT_EQ(icon->countdownLabel()->getString(), c.countdown);
        unbind(icon);
    }
    // A shown icon that runs out hides at its next tick.
    openEventWindow<LayerShellEvent>(2);
    MapEventIcon* icon = bindOnIconLayout(LayerShellIcon::style());
    ASSERT_NE(icon, nullptr);
    // The label and the visibility are both renewed at the tick: 2 seconds become 1, still shown,
    // then 0, hidden.
    advance(1.0);
    EXPECT_EQ(icon->countdownLabel()->getString(), "00:00:01");
    EXPECT_TRUE(icon->iconNode()->isVisible());
    advance(1.0);
    EXPECT_EQ(icon->countdownLabel()->getString(), "00:00:00");
    EXPECT_FALSE(icon->iconNode()->isVisible());
}

TEST_F(EventMapIconsTest, TheShellBadgeMarksTenTicketsAndATapOpensTheLayer) {
    openEventWindow<LayerShellEvent>(3600);
    // One ticket short of the ten that bring up the badge; the single ticket added below has to be
    // enough.
    store().setInt(LayerShellEvent::kTicketKey, 9);
    MapEventIcon* icon = bindOnIconLayout(LayerShellIcon::style());
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->badge(), nullptr);
    EXPECT_EQ(icon->badgeLabel(), nullptr) << "the badge is a bare mark";
    EXPECT_FALSE(icon->badge()->isVisible());
    LayerShellEvent::addTickets(1);
    advance(1.0);
    EXPECT_TRUE(icon->badge()->isVisible());

    EXPECT_TRUE(press(icon->button()));
    auto* layer = scene()->getChildByName<LayerShellEvent>(getNameTableString(LayerShellEvent::kNodeNameId));
    ASSERT_NE(layer, nullptr) << "the tap opens the shell layer on the icon's parent";
    EXPECT_EQ(layer->getLocalZOrder(), LayerShellIcon::kLayerZ);
    EXPECT_EQ(sounds(LayerShellIcon::kTapSound), 1);
    // The layer is still open from the first press. The count below goes through the children by
    // name, because a lookup by name would not tell one layer from two.
    EXPECT_TRUE(press(icon->button()));
    const auto& children = scene()->getChildren();
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](engine::Node* n) { return n->getName() == getNameTableString(LayerShellEvent::kNodeNameId); }),
              1)
        << "a second tap opens no second layer";
}

TEST_F(EventMapIconsTest, TheRankBadgeShowsForEveryRowUpToThirty) {
    struct Case {
        int stars;
        bool badge;
        const char* rank;
    } cases[] = {
        {300, true, "1"},
        {180, true, "13"},
        {179, true, "14"},
        {10, true, "30"},
        {5, false, ""},
        {0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        storeMembersHalfway();
        store().setInt(LayerTournament::kUserStarKey, c.stars);
        // Stars left from an earlier computation: the icon computes them afresh at bind.
        LayerTournament::vectorStars.assign(LayerTournament::kMemberCount, 1000);
        MapEventIcon* icon = bindOnIconLayout(TournamentIcon::style());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(scene()->getChildByName(TournamentIcon::kNodeName), icon);
        EXPECT_TRUE(icon->iconNode()->isVisible());
        EXPECT_EQ(icon->countdownLabel()->getString(), "1d 00:00:00");
        ASSERT_NE(icon->badge(), nullptr);
        EXPECT_EQ(icon->badge()->isVisible(), c.badge);
        if (c.badge) {
            EXPECT_EQ(icon->badgeLabel()->getString(), c.rank);
        }
        unbind(icon);
    }
}

TEST_F(EventMapIconsTest, TheTournamentIconShowsWhileItsTwoDaysRun) {
    struct Case {
        int secondsLeft;
        bool shown;
        const char* countdown;
    } cases[] = {
        {172800, true, "2d 00:00:00"},
        {172801, false, "00:00:00"},
        {1, true, "00:00:01"},
        {0, false, "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        openEventWindow<LayerTournament>(c.secondsLeft);
        MapEventIcon* icon = bindOnIconLayout(TournamentIcon::style());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->iconNode()->isVisible(), c.shown);
        EXPECT_EQ(icon->countdownLabel()->getString(), c.countdown);
        unbind(icon);
    }
}

TEST_F(EventMapIconsTest, TheTournamentIconRedrawsOnItsNoticeAndOpensTheRanking) {
    storeMembersHalfway();
    store().setInt(LayerTournament::kUserStarKey, 0);
    MapEventIcon* icon = bindOnIconLayout(TournamentIcon::style());
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->badge()->isVisible());
    // 295 stars lie between the first member's 300 and the second's 290, hence rank 2.
    LayerTournament::addUserStars(295);
    engine::NotificationCenter::instance().post(TournamentIcon::kNotice);
    EXPECT_TRUE(icon->badge()->isVisible()) << "redrawn at the notice, before any tick";
    EXPECT_EQ(icon->badgeLabel()->getString(), "2");

    // Set to -1 first, so that the value found afterwards can only come from this press. Unlike
    // the shell icon, this one is checked by the layer it requests from the map, not by a child on
    // the scene.
    MainMapScene::layerToShow = -1;
    EXPECT_TRUE(press(icon->button()));
    EXPECT_EQ(MainMapScene::layerToShow, kLayerTournament);
    EXPECT_EQ(sounds(TournamentIcon::kTapSound), 1);
}

TEST_F(EventMapIconsTest, BothIconsSitInTheLeftColumnOfTheMap) {
    struct Case {
        int nodeNameId;
        int row;
        int place;
    } cases[] = {{TournamentIcon::kNodeId, 5, 0}, {LayerShellIcon::kNodeId, 9, 2}};
    // Both icons have to be registered before mapIcons() is searched below.
    registerTournamentMapIcon();
    registerShellMapIcon();
    for (const Case& c : cases) {
        // Stays null when no entry has the id, which the assertion catches before the fields are
        // read. The loop runs to the end, so with a repeated id the last entry is the one checked.
        const MapIconEntry* found = nullptr;
        for (const MapIconEntry& e : mapIcons())
            if (e.nodeNameId == c.nodeNameId) found = &e;
        ASSERT_NE(found, nullptr) << c.nodeNameId;
        EXPECT_EQ(found->row, c.row);
        EXPECT_EQ(found->group, MapIconGroup::Left);
        EXPECT_EQ(found->columnOrder, c.place);
    }
}

}  // namespace
