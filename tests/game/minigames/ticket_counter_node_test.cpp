/*
 * Holds the ticket counters of the level bar to one set of rules by running a shared list of cases
 * against the bar's own table of hooks. A test sets the event's end in the settings store, builds
 * a host node, binds it with the table's attach hook and then sends tickets through fly. The
 * stored pending count and the label are checked apart, because a flight raises the count at the
 * call while the label follows after the landing. The store and the cached event ends are shared
 * by the cases, so endIn has to run before the hooks that read the clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/minigames/ticket_counter_node.h"
#include "tests/game/minigames/ticket_counter_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using namespace tilecore::testing;

namespace {

class TicketCounterTest : public EngineTest {
protected:
    // Flies through the bar's table; the run game, which no tile feeds, through its own counter.
    static void fly(const CounterCase& c, CounterHost& host, engine::Vec2 from, int n) {
        // An ASSERT that fails in this helper leaves only the helper, so the calling test goes on
        // to its own checks.
        const LevelBarCounter* entry = tableEntry(c.nodeNameId);
        ASSERT_NE(entry, nullptr) << c.name;
        if (entry->flyIn) {
            entry->flyIn(host.node, from, n);
        } else {
            // This path needs a bound host, because the flight goes through the counter object
            // found on the node and not through a table hook.
            ASSERT_NE(TicketCounterNode::of(host.node), nullptr) << c.name;
            TicketCounterNode::of(host.node)->flyIn(from, n);
        }
    }
};

TEST_F(TicketCounterTest, EveryCounterHasItsEntryInTheBarsTable) {
    // The sizes have to match first, since the loop pairs both lists by index and would otherwise
    // read past the shorter one.
    ASSERT_EQ(levelBarCounters().size(), counterCases().size());
    for (size_t i = 0; i < counterCases().size(); ++i) {
        const CounterCase& c = counterCases()[i];
        const LevelBarCounter& entry = levelBarCounters()[i];
        EXPECT_EQ(entry.nodeNameId, c.nodeNameId) << c.name;
        EXPECT_EQ(entry.place, c.place) << c.name;
        EXPECT_EQ(entry.ticket, c.ticket) << c.name;
        EXPECT_NE(entry.attach, nullptr) << c.name;
        EXPECT_NE(entry.refreshVisibility, nullptr) << c.name;
        // The fly hook exists exactly when a tile carries the ticket: the run game has ticket -1
        // and a null hook, while the magic pair has ticket 0 and a hook.
        EXPECT_EQ(entry.flyIn != nullptr, c.ticket >= 0) << c.name;
    }
}

TEST_F(TicketCounterTest, ShownOnlyWhileItsEventRuns) {
    for (const CounterCase& c : counterCases()) {
        store().useMemory();
        c.endIn(100);
        CounterHost host(scene(), c.nodeNameId);
        const LevelBarCounter& entry = *tableEntry(c.nodeNameId);
        ASSERT_EQ(host.attach(entry), host.node) << c.name;
        EXPECT_TRUE(host.node->isVisible()) << c.name;
        EXPECT_EQ(host.labelText(), "x0") << c.name;

        // The counter looks at the clock again only when asked.
        c.endIn(-10);
        EXPECT_TRUE(host.node->isVisible()) << c.name;
        entry.refreshVisibility(host.node);
        EXPECT_FALSE(host.node->isVisible()) << c.name;

        // One second left is enough to show the counter again, while an end of 0 seconds from now,
        // below, already counts as closed.
        c.endIn(1);
        entry.refreshVisibility(host.node);
        EXPECT_TRUE(host.node->isVisible()) << c.name;

        CounterHost closed(scene(), c.nodeNameId);
        c.endIn(0);
        // Binding to a closed event still returns the node; the counter is there but hidden, so a
        // later refresh can show it.
        ASSERT_EQ(closed.attach(entry), closed.node) << c.name;
        EXPECT_FALSE(closed.node->isVisible()) << c.name;
    }
}

TEST_F(TicketCounterTest, AnEndFurtherAwayThanOneWindowCountsAsClosed) {
    for (const CounterCase& c : counterCases()) {
        if (c.nodeNameId == 2691) continue;  // the merge clock opens a new window instead (its own test)
        // The window's length itself is still inside: the magic pair's counter shows at 172800
        // seconds and is hidden at 172801.
        for (auto [d, shown] : {std::pair{c.window, true}, {c.window + 1, false}}) {
            c.endIn(d);
            CounterHost host(scene(), c.nodeNameId);
            ASSERT_NE(host.attach(*tableEntry(c.nodeNameId)), nullptr) << c.name;
            EXPECT_EQ(host.node->isVisible(), shown) << c.name << " d " << d;
        }
    }
}

TEST_F(TicketCounterTest, ACounterStartsFromTheCountNoPanelHasBankedAndAFlightAddsToIt) {
    for (const CounterCase& c : counterCases()) {
        store().useMemory();
        c.endIn(1000);
        // Tickets of an earlier level that no panel has banked yet: binding leaves them be.
        store().setInt(c.pendingKey, 9);
        CounterHost host(scene(), c.nodeNameId);
        ASSERT_NE(host.attach(*tableEntry(c.nodeNameId)), nullptr) << c.name;
        EXPECT_EQ(c.pendingCount(), 9) << c.name;
        EXPECT_EQ(host.labelText(), "x9") << c.name;

        fly(c, host, engine::Vec2(100, 100), 3);
        // The store holds 9 + 3 = 12 at once, while the label keeps x9 until the ticket has
        // landed.
        EXPECT_EQ(c.pendingCount(), 12) << c.name;
        EXPECT_EQ(host.labelText(), "x9") << c.name;
        ASSERT_EQ(host.flyingTickets(), 1) << c.name;
        const engine::Node* ticket = host.node->getChildByName("flyingTicket");
        // The ticket is a child of the host, which stands at (600, 300), so the start at (100,
        // 100) becomes 100 - 600 = -500 and 100 - 300 = -200.
        EXPECT_FLOAT_EQ(ticket->getPositionX(), -500) << c.name;
        EXPECT_FLOAT_EQ(ticket->getPositionY(), -200) << c.name;

        // Landed and hidden at 1 s; the label follows a third of a second later.
        advance(1.05);
        EXPECT_FALSE(ticket->isVisible()) << c.name;
        EXPECT_EQ(host.labelText(), "x9") << c.name;
        // The second flight starts before the first one's label change. The label reads the stored
        // count when it changes, so it goes from x9 straight to x16 and skips x12.
        fly(c, host, engine::Vec2(100, 100), 4);
        EXPECT_EQ(c.pendingCount(), 16) << c.name;
        // The arrival plays the counter's frames 0 to 40: its icon swells to 1.3 at frame 20.
        advance(1.0 / 6 - 0.05);
        const engine::Node* icon = engine::Layout::childByPath(host.node, "ticketCounter/icon");
        ASSERT_NE(icon, nullptr) << c.name;
        EXPECT_NEAR(icon->getScaleX(), 1.15f, 0.02f) << c.name;
        // The clock now stands at 1.05 + 0.3 = 1.35 s, just past the label change at 1.33 s.
        advance(0.3 - (1.0 / 6 - 0.05));
        EXPECT_EQ(host.labelText(), "x16") << c.name;
        // The second ticket left at 1.05 s, so its label change is due at about 2.38 s; this
        // reaches 2.45 s. The count must still be 16, as a landing adds nothing of its own.
        advance(1.1);
        EXPECT_EQ(host.labelText(), "x16") << c.name;
        EXPECT_EQ(host.flyingTickets(), 0) << c.name;
        EXPECT_EQ(c.pendingCount(), 16) << c.name;
    }
}

TEST_F(TicketCounterTest, TheCountIsStoredInTheFrameOfTheCollectionAndKeptAcrossARestart) {
    for (const CounterCase& c : counterCases()) {
        auto disk = useDisk();
        c.endIn(1000);
        CounterHost host(scene(), c.nodeNameId);
        ASSERT_NE(host.attach(*tableEntry(c.nodeNameId)), nullptr) << c.name;
        frame();
        fly(c, host, engine::Vec2(50, 700), 5);
        frame();
        // On disk while the tickets are still in the air.
        EXPECT_EQ(storedOnDisk(*disk, c.pendingKey), 5) << c.name;
        EXPECT_EQ(host.labelText(), "x0") << c.name;

        // A new process: the store reads what the disk holds.
        auto copy = std::make_shared<Disk>(*disk);
        // The copy was taken before the swap, so anything the old backend might write while it is
        // replaced cannot reach the values read here.
        store().useBackend(std::make_unique<MemoryDisk>(copy));
        EXPECT_EQ(c.pendingCount(), 5) << c.name;
    }
}

TEST_F(TicketCounterTest, ACounterWhoseEventHasEndedTakesNoTickets) {
    for (const CounterCase& c : counterCases()) {
        store().useMemory();
        c.endIn(1000);
        CounterHost host(scene(), c.nodeNameId);
        ASSERT_NE(host.attach(*tableEntry(c.nodeNameId)), nullptr) << c.name;
        fly(c, host, engine::Vec2(100, 100), 2);
        // The first flight has to land and update the label before the event ends, so that the
        // later x2 and the empty air speak for the second flight alone.
        advance(1.5);

        c.endIn(-1);
        // No visibility refresh comes in between, so the flight itself has to look at the clock.
        fly(c, host, engine::Vec2(100, 100), 6);
        EXPECT_EQ(host.flyingTickets(), 0) << c.name;
        advance(1.5);
        EXPECT_EQ(c.pendingCount(), 2) << c.name;
        EXPECT_EQ(host.labelText(), "x2") << c.name;
        EXPECT_TRUE(engine::Log::contains("the event has ended, 6 tickets not taken")) << c.name;
    }
}

TEST_F(TicketCounterTest, NothingIsTakenForNoTickets) {
    for (const CounterCase& c : counterCases()) {
        c.endIn(1000);
        CounterHost host(scene(), c.nodeNameId);
        ASSERT_NE(host.attach(*tableEntry(c.nodeNameId)), nullptr) << c.name;
        for (int n : {0, -4}) fly(c, host, engine::Vec2(100, 100), n);
        EXPECT_EQ(host.flyingTickets(), 0) << c.name;
        // A negative number must not lower the count either.
        EXPECT_EQ(c.pendingCount(), 0) << c.name;
    }
}

TEST_F(TicketCounterTest, AStoredCountIsReadWithinItsRange) {
    const CounterCase& c = counterCases().front();
    for (auto [stored, read] : {std::pair{-5, 0}, {12, 12}, {TicketCounterNode::kMaxPending + 1, TicketCounterNode::kMaxPending}}) {
        store().setInt(c.pendingKey, stored);
        EXPECT_EQ(c.pendingCount(), read) << stored;
    }
    // A flight onto a damaged count keeps it in range.
    c.endIn(1000);
    CounterHost host(scene(), c.nodeNameId);
    ASSERT_NE(host.attach(*tableEntry(c.nodeNameId)), nullptr);
    store().setInt(c.pendingKey, 2147483000);
    // The damaged value is cut to kMaxPending when read, so adding 6 ends at the same limit.
    fly(c, host, engine::Vec2(0, 0), 6);
    EXPECT_EQ(c.pendingCount(), TicketCounterNode::kMaxPending);
    // A damaged count is reported once, however often the label reads it.
    store().setInt(c.pendingKey, -3);
    const int before = warningsAbout("");
    for (int i = 0; i < 5; ++i) TicketCounterNode::of(host.node)->refresh();
    EXPECT_EQ(host.labelText(), "x0");
    EXPECT_LE(warningsAbout("") - before, 1);
    EXPECT_GE(warningsAbout(c.pendingKey), 1);
}

TEST_F(TicketCounterTest, TicketsForACounterThatIsNotThereAreStillTaken) {
    for (const CounterCase& c : counterCases()) {
        const LevelBarCounter& entry = *tableEntry(c.nodeNameId);
        // The run game is left out because its flights need a bound counter, and here nothing is
        // bound.
        if (!entry.flyIn) continue;
        c.endIn(1000);
        CounterHost host(scene(), c.nodeNameId);  // never attached
        entry.flyIn(host.node, engine::Vec2(10, 10), 4);
        EXPECT_EQ(c.pendingCount(), 4) << c.name;
        // The tickets are counted in the store alone: the hook neither builds the counter nor adds
        // a ticket node to the bare host.
        EXPECT_EQ(host.node->getChildren().size(), 0u) << c.name;
    }
    EXPECT_TRUE(engine::Log::contains("not there, 4 tickets counted without a flight"));
}

}  // namespace
