// The jigsaw's rules: the draw of a new piece, and a roll settled at its press (die, face, piece,
// convert flag and the rewards claimed in the journal) with the milestones at 5, 11 and 16 pieces.
#include <climits>
#include <vector>

#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/services/reward_journal.h"
#include "tests/game/minigames/jigsaw_test_support.h"
#include "tests/support/fixture.h"

namespace {

using J = LayerJigsawBoard;
using tilecore::testing::EngineTest;
using tilecore::testing::ownFirst;
using tilecore::testing::seedForFace;

// Clears all pieces before setting the listed ones, so the owned set is exactly the list, whatever
// an earlier case or draw left behind.
void ownPieces(const std::vector<int>& pieces) {
    for (int p = 0; p < J::kPieceCount; ++p) J::setPieceOwned(p, false);
    for (int p : pieces) J::setPieceOwned(p, true);
}

class JigsawRulesTest : public EngineTest {
protected:
    // The engine fixture comes up first; the reset then gives each test the same starting
    // progress, which the tests count from.
    void SetUp() override {
        EngineTest::SetUp();
        J::resetProgress();
    }
};

// The start is taken modulo 16 and a negative one wraps upwards. With 3, 4 and 15 owned, 19
// becomes 3 and moves past 4 to 5; INT_MAX becomes 15, which is owned, so the search wraps to 0;
// -13 becomes 3 and also gives 5, where clamping to 0 would give 0.
TEST_F(JigsawRulesTest, NewPieceIsTheFirstMissingAtOrAfterTheStartWrappingAfter15) {
    ownPieces({3, 4, 15});
    const struct {
        int start;
        int piece;
    } cases[] = {{3, 5}, {0, 0}, {19, 5}, {15, 0}, {INT_MAX, 0}, {-1, 0}, {-13, 5}};
    for (const auto& c : cases) EXPECT_EQ(J::firstMissingPiece(c.start), c.piece) << "start " << c.start;
}

TEST_F(JigsawRulesTest, DrawWith15OwnedTakesTheMissingOneAndWith16ChangesNothing) {
    for (uint32_t seed : {1u, 7u, 99u, 12345u}) {
        std::vector<int> all;
        for (int p = 0; p < J::kPieceCount; ++p)
            if (p != 9) all.push_back(p);
        // The draw stores the piece it returns, so piece 9 has to be taken away again for each
        // seed.
        ownPieces(all);
        engine::Random::cSeed(seed);
        EXPECT_EQ(J::drawRandomPiece(), 9) << "seed " << seed;
        EXPECT_EQ(J::ownedPieceCount(), 16);
    }
    // The last seed's draw left all 16 owned. The stored text is compared whole, so a refused draw
    // may not alter any part of the saved progress.
    const std::string before = engine::SettingsStore::instance().getString(J::kConfigKey);
    EXPECT_EQ(J::drawRandomPiece(), -1);
    EXPECT_EQ(engine::SettingsStore::instance().getString(J::kConfigKey), before);
}

TEST_F(JigsawRulesTest, RollWithNoDieDoesNothing) {
    J::addDice(-J::diceCount());
    // A face set beforehand shows that the refused roll leaves the last face alone; -1 and 0 in
    // the outcome stand for no face and no journal entry.
    J::setLastFace(3);
    const int journal = RewardJournal::pendingEntries();
    const J::RollOutcome out = J::settleRoll();
    EXPECT_EQ(out.roll.face, -1);
    EXPECT_EQ(out.rewardEntry, 0);
    EXPECT_EQ(J::diceCount(), 0);
    EXPECT_EQ(J::lastFace(), 3);
    EXPECT_EQ(J::rewardIndex, -1);
    EXPECT_EQ(RewardJournal::pendingEntries(), journal);
}

TEST_F(JigsawRulesTest, EachFaceSpendsADieAndClaimsWhatItPays) {
    const struct {
        int face;
        GameItem item;
        int amount;
        bool piece;
    } cases[] = {{0, kItemFlash, 1, false},       {1, kItemCoins, 2000, false}, {2, kItemLightning, 1, false},
                 {3, kItemPreLevel4, 1, false},   {4, GameItem(38), 1, true},   {5, GameItem(38), 1, true}};
    for (const auto& c : cases) {
        J::resetProgress();
        // Seeded after the reset and right before the roll, so that the roll's die draw is the one
        // the seed was picked for.
        seedForFace(c.face);
        const J::RollOutcome out = J::settleRoll();
        EXPECT_EQ(out.roll.face, c.face);
        EXPECT_EQ(J::rewardIndex, c.face);
        EXPECT_EQ(J::lastFace(), c.face);
        // The reset leaves two dice, so one left means the roll spent exactly one.
        EXPECT_EQ(J::diceCount(), 1) << "face " << c.face;
        EXPECT_EQ(out.roll.item, c.item) << "face " << c.face;
        EXPECT_EQ(out.roll.amount, c.amount) << "face " << c.face;
        EXPECT_FALSE(out.roll.convert);
        if (c.piece) {
            // A piece is the event's own grant: stored as owned, nothing in the journal.
            EXPECT_EQ(out.rewardEntry, 0);
            EXPECT_TRUE(J::isPieceOwned(out.roll.piece)) << "face " << c.face;
            EXPECT_EQ(J::ownedPieceCount(), 1);
        } else {
            EXPECT_EQ(out.roll.piece, -1);
            // The amount is the count of a single entry: the coin face makes one claim of 2000.
            EXPECT_EQ(RewardJournal::pendingCount(out.rewardEntry), c.amount) << "face " << c.face;
            EXPECT_EQ(J::ownedPieceCount(), 0);
        }
        RewardJournal::settle(out.rewardEntry);
    }
}

TEST_F(JigsawRulesTest, PieceFaceOnACompletePictureConvertsOnceThenPaysCoins) {
    // Progress is not reset between the two rolls below, because the flag that the convert was
    // shown must carry over from the first to the second.
    ownFirst(16);
    J::addDice(5);
    for (bool first : {true, false}) {
        seedForFace(4);
        const J::RollOutcome out = J::settleRoll();
        EXPECT_EQ(out.roll.convert, first);
        EXPECT_TRUE(J::convertShown());
        EXPECT_EQ(out.roll.piece, -1);
        EXPECT_EQ(out.roll.item, kItemCoins);
        EXPECT_EQ(RewardJournal::pendingCount(out.rewardEntry), 2000);
        // All 16 pieces are owned, yet no milestone comes: the roll added no piece.
        EXPECT_EQ(out.milestone, nullptr);
    }
}

// Face 5 adds one piece, so 4 owned reaches the milestone at 5, while 5 owned reaches 6 and has
// none, given here as an empty list.
TEST_F(JigsawRulesTest, MilestonesAt5_11And16AreClaimedAtThePressAndNoneAt6) {
    const struct {
        int ownedBefore;
        std::vector<std::pair<GameItem, int>> items;
    } cases[] = {
        {4, {{kItemHint, 2}, {kItemRocket, 1}}},
        {5, {}},
        {10, {{kItemShuffle, 1}, {kItemHint, 3}, {kItemPreLevel5, 1}}},
        {15, {{kItemShuffle, 2}, {kItemRocket, 2}, {kItemPreLevel5, 1}}},
    };
    for (const auto& c : cases) {
        J::resetProgress();
        ownFirst(c.ownedBefore);
        // A new piece makes no journal entry of its own, so growth from this count is the
        // milestone's alone: two entries at 5 pieces, three at 11 and at 16.
        const int journal = RewardJournal::pendingEntries();
        seedForFace(5);
        const J::RollOutcome out = J::settleRoll();
        EXPECT_EQ(J::ownedPieceCount(), c.ownedBefore + 1);
        ASSERT_EQ(out.milestone != nullptr, !c.items.empty()) << c.ownedBefore;
        EXPECT_EQ(RewardJournal::pendingEntries(), journal + static_cast<int>(c.items.size())) << c.ownedBefore;
        if (!out.milestone) continue;
        ASSERT_EQ(out.milestone->itemCount, static_cast<int>(c.items.size()));
        for (std::size_t k = 0; k < c.items.size(); ++k) {
            EXPECT_EQ(out.milestone->items[k].item, c.items[k].first) << c.ownedBefore << " item " << k;
            // Entry k is the claim for item k, so both lists must keep the same order. The amount
            // is read from the journal, which proves it was claimed at the press and not merely
            // listed.
            EXPECT_EQ(RewardJournal::pendingCount(out.milestoneEntries[k]), c.items[k].second)
                << c.ownedBefore << " item " << k;
            RewardJournal::settle(out.milestoneEntries[k]);
        }
    }
}

}  // namespace
