/*
 * Checks the map's merge ticket counter against the event's clock: tickets are shown and credited
 * only while a window is open. The first test goes through the shared counter table by id, the
 * second calls the counter's own methods, and both end in the same NodeMergeTicket count.
 */
#include <gtest/gtest.h>

#include "game/merge/node_merge_ticket.h"
#include "game/merge/scene_merge.h"
#include "tests/game/minigames/ticket_counter_test_support.h"
#include "tests/support/fixture.h"

using namespace tilecore::testing;

namespace {

constexpr int kCounterId = 2691;

class MergeTicketTest : public EngineTest {};

// Level 23 is the first with the event. An end time more than one window ahead cannot be real, so
// it is replaced by a new window and the counter shows.
TEST_F(MergeTicketTest, CountsOnlyWhileTheMergeWindowIsOpen) {
    const int now = secondsNow();
    struct Case {
        const char* what;
        int level;
        double storedEnd;  // 0: none
        bool open;
    } cases[] = {
        {"level 22", 22, 0.0, false},
        {"first window at level 23", 23, 0.0, true},
        {"open window", 40, now + 500.0, true},
        {"rest after the window", 40, now - 500.0, false},
        {"end beyond one window: a new one opens", 40, now + SceneMerge::kWindowSeconds + 1.0, true},
    };
    for (const Case& c : cases) {
        // Fresh settings for each row, or the 3 tickets of an open case would be counted again in
        // the next.
        store().useMemory();
        LevelStore::setCurrentLevel(c.level);
        if (c.storedEnd != 0.0) store().setDouble(SceneMerge::kEndTimeKey, c.storedEnd);
        CounterHost host(scene(), kCounterId);
        ASSERT_NE(host.attach(*tableEntry(kCounterId)), nullptr) << c.what;
        EXPECT_EQ(host.node->isVisible(), c.open) << c.what;

        tableEntry(kCounterId)->flyIn(host.node, engine::Vec2(20, 20), 3);
        EXPECT_EQ(NodeMergeTicket::count(), c.open ? 3 : 0) << c.what;
        EXPECT_EQ(store().getInt("merge_pending_ticket", 0), c.open ? 3 : 0) << c.what;
        // Asking for the counter below the minimum level must not start a window and leave its end
        // behind.
        if (c.level < SceneMerge::kMinimumLevel) {
            EXPECT_FALSE(store().has(SceneMerge::kEndTimeKey)) << c.what;
        }
    }
}

TEST_F(MergeTicketTest, AttachAndFlyTicketsByTheirOwnNames) {
    LevelStore::setCurrentLevel(30);
    CounterHost host(scene(), kCounterId);
    NodeMergeTicket* counter = NodeMergeTicket::create();
    ASSERT_TRUE(counter->attach(host.node));
    EXPECT_TRUE(counter->flyTickets(engine::Vec2(300, 900), 4));
    EXPECT_EQ(NodeMergeTicket::count(), 4);
    // The count is right at once; the label is read after the flight.
    advance(1.4);
    EXPECT_EQ(counter->label()->getString(), "x4");
}

}  // namespace
