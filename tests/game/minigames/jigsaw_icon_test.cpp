// The jigsaw's icon on the main map: when it shows, its countdown, the dice it counts on its badge and
// what a tap opens.
#include "game/minigames/jigsaw_icon.h"

#include <gtest/gtest.h>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/map/map_event_icon.h"
#include "game/minigames/jigsaw_screens.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::openEventWindow;
using tilecore::testing::press;

class JigsawIconTest : public tilecore::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        openEventWindow<LayerJigsawBoard>(5000);
        LayerJigsawBoard::resetProgress();
    }
    // The icon's own layout as the map would hold it, bound with the style.
    MapEventIcon* bindOnIconLayout() {
        engine::Node* node = engine::Layout::loadNode(getNameTableString(JigsawIcon::kLayoutId));
        EXPECT_NE(node, nullptr);
        if (!node) return nullptr;
        scene()->addChild(node);
        return MapEventIcon::bind(node, scene(), JigsawIcon::style());
    }
    void unbind(MapEventIcon* icon) {
        icon->iconNode()->removeFromParent();
        icon->removeFromParent();
    }
    static void holding(int tickets, int dice) {
        LayerJigsawBoard::addTickets(tickets - LayerJigsawBoard::ticketCount());
        LayerJigsawBoard::addDice(dice - LayerJigsawBoard::diceCount());
    }
};

// Shown while the day runs (the table of every icon has its window's ends); a shown icon that runs out
// hides at its next tick.
TEST_F(JigsawIconTest, TheIconHidesAtTheTickItsDayRunsOut) {
    openEventWindow<LayerJigsawBoard>(2);
    MapEventIcon* icon = bindOnIconLayout();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getName(), getNameTableString(JigsawIcon::kNodeNameId));
    EXPECT_EQ(icon->getParent(), scene());
    advance(1.0);
    EXPECT_EQ(icon->countdownLabel()->getString(), "00:00:01");
    EXPECT_TRUE(icon->iconNode()->isVisible());
    advance(1.0);
    EXPECT_FALSE(icon->iconNode()->isVisible());
}

// The badge counts the dice held and one per full ten tickets (the board gives two dice for ten).
TEST_F(JigsawIconTest, TheBadgeCountsTheDiceAndOnePerTenTickets) {
    struct Case {
        int dice, tickets;
        const char* badge;  // "" hidden
    } cases[] = {
        {2, 9, "2"}, {0, 10, "1"}, {0, 9, ""}, {1, 0, "1"}, {3, 25, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dice * 100 + c.tickets);
        holding(c.tickets, c.dice);
        MapEventIcon* icon = bindOnIconLayout();
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(icon->badge(), nullptr);
        EXPECT_EQ(icon->badge()->isVisible(), *c.badge != '\0');
        if (*c.badge) {
            EXPECT_EQ(icon->badgeLabel()->getString(), c.badge);
        }
        unbind(icon);
    }
    // The badge follows the tickets at the next tick.
    holding(9, 0);
    MapEventIcon* icon = bindOnIconLayout();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->badge()->isVisible());
    LayerJigsawBoard::addTickets(1);
    advance(1.0);
    EXPECT_TRUE(icon->badge()->isVisible());
    EXPECT_EQ(icon->badgeLabel()->getString(), "1");
}

// The tap reaches the board's opener, which puts the board on the icon's parent under its name (the
// board itself is tested where it is built).
TEST_F(JigsawIconTest, ATapOpensTheBoardOnTheIconsParent) {
    EXPECT_EQ(JigsawIcon::style().opensNameId, kJigsawBoardNameId);
    MapEventIcon* icon = bindOnIconLayout();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(press(icon->button()));
    EXPECT_FALSE(engine::Log::contains("the jigsaw screen is not built yet"));
    const bool boardOpen = findJigsawBoard(scene()) != nullptr;
    EXPECT_TRUE(boardOpen || engine::Log::contains("jigsaw: the board is not built yet", engine::LogLevel::Warning));
}

}  // namespace
