/*
 * Checks a counter of tickets that fly in and add up, first through its level bar table entry and
 * then by calling the node directly. Both ways end in the same static count and label. The tests
 * step the clock by hand, so the order of launches and advances decides what is in the air.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/puzzle/mahjong_tile.h"
#include "game/shop/treasure_express_layer.h"
#include "game/shop/treasure_express_level_node.h"
#include "tests/game/minigames/ticket_counter_test_support.h"
#include "tests/support/fixture.h"

using namespace tilecore::testing;

namespace {

constexpr int kCounterId = 2693;

class TreasureExpressLevelNodeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        storeEnd(TreasureExpressLayer::kEndTimeKey, 3600);
    }
};

TEST_F(TreasureExpressLevelNodeTest, ThreeMarkedTilesOfTwoNoneAndFiveFlyTwice) {
    CounterHost host(scene(), kCounterId);
    const LevelBarCounter& entry = *tableEntry(kCounterId);
    ASSERT_EQ(entry.ticket, static_cast<int>(TileTicket::TreasureExpress));
    ASSERT_NE(host.attach(entry), nullptr);
    int inTheAir = 0;
    for (int tickets : {2, 0, 5}) {
        // The play layer calls only for a tile that carries tickets; one tile every half second.
        if (tickets > 0) entry.flyIn(host.node, engine::Vec2(360, 640), tickets);
        // Sampled before the clock moves on: the tiles give 1, 1 and 2 flights, launched at 0 s
        // and 1 s.
        inTheAir = std::max(inTheAir, host.flyingTickets());
        advance(0.5);
    }
    // Two flights: the first, landed at 1 s, is still there as the later one starts.
    EXPECT_EQ(inTheAir, 2);
    // The count takes 2 + 5 at the launches, while the second flight is still in the air.
    EXPECT_EQ(TreasureExpressLevelNode::count(), 7);
    EXPECT_EQ(host.flyingTickets(), 1);
    EXPECT_EQ(host.labelText(), "x7");
    advance(1.0);
    EXPECT_EQ(host.labelText(), "x7");
    EXPECT_EQ(host.flyingTickets(), 0);
}

TEST_F(TreasureExpressLevelNodeTest, AttachToNodeAndAddTicketsByTheirOwnNames) {
    // Stored before the counter exists, so 4 + 6 gives 10.
    store().setInt(TreasureExpressLevelNode::kPendingKey, 4);
    CounterHost host(scene(), kCounterId);
    TreasureExpressLevelNode* counter = TreasureExpressLevelNode::create();
    ASSERT_TRUE(counter->attachToNode(host.node));
    EXPECT_EQ(TreasureExpressLevelNode::count(), 4) << "no panel has banked them";
    EXPECT_TRUE(counter->addTickets(engine::Vec2(0, 0), 6));
    EXPECT_EQ(TreasureExpressLevelNode::count(), 10);
    advance(1.4);
    EXPECT_EQ(counter->label()->getString(), "x10");
}

}  // namespace
