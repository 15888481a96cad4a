// The dice board with cash and buildings: a roll decided and stored at its press (the walk, the step
// cash, the landing's cash, coins or item, the plane), the build and its reward, the board-complete
// collect, what the bottom of the screen offers, kills while a walk, a build or a collect is shown, and
// the auto-popup step that never opens a second board.
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dice_board_three_item_reward.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/services/display_helpers.h"
#include "game/services/message_popup_layer.h"
#include "game/services/reward_journal.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::PostCounter;
using tilecore::testing::press;
using L = DiceBoardLayer;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Seeds the C generator so that the next throw shows the two faces; the seed is searched, so the test
// does not depend on the library's sequence.
void seedThrow(int faceA, int faceB) {
    // Only the first two draws matter here. A face is draw % 6 + 1, so draws of 12 and 7 show 1
    // and 2, and decideRoll has to read the generator in the same order for the searched seed to
    // fit.
    for (uint32_t seed = 1; seed < 200000; ++seed) {
        engine::Random::cSeed(seed);
        const int a = engine::Random::cRand();
        const int b = engine::Random::cRand();
        if (a % 6 + 1 == faceA && b % 6 + 1 == faceB) {
            // The check itself used up two draws, so the seed is set again to leave the generator
            // standing just before them.
            engine::Random::cSeed(seed);
            return;
        }
    }
    // FAIL returns from this helper only, not from the test that called it.
    FAIL() << "no seed throws " << faceA << " and " << faceB;
}

// The int64_t start value makes the addition run in 64 bits, the width the cash totals are
// compared in.
int64_t sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), int64_t{0}); }

// Each test starts from a fresh round with the event window open. Most of the state checked here
// is read through static getters of the board class, so a decision can be tested with no board on
// the scene.
class DiceBoardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        L::startRound();
        tilecore::testing::openEventWindow<L>(400000);
    }
    // Puts a board on the scene under its node name and lets its first 0.2 s pass. The scene owns
    // the result. It is null when create refuses, so callers assert on it before use.
    L* open() {
        L* board = L::create();
        if (board) scene()->addChild(board, 0, L::kNodeName);
        frame();
        advance(0.2);
        return board;
    }
};

// --- the roll, as the press stores it

TEST_F(DiceBoardTest, TwelveFromCellTwentyPassesCellZeroForStepCashOnly) {
    // The ring has 24 cells: 20 + 12 = 32, and 32 - 24 = 8.
    store().setInt(L::kTokenKey, 20);
    seedThrow(6, 6);
    DiceBoardRoll roll;
    std::vector<engine::Ref<PendingRewardNode>> claims;
    ASSERT_TRUE(L::decideRoll(roll, &claims));
    // The path leaves out the starting cell and includes the landing, so it has one entry for each
    // step.
    EXPECT_EQ(roll.path, (std::vector<int>{21, 22, 23, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(roll.landing, 8);
    EXPECT_EQ(L::tokenCell(), 8);
    for (int cash : roll.stepCash) {
        EXPECT_GE(cash, 185);
        EXPECT_LE(cash, 214);
    }
    // The 3000 of cell 0 belongs to a landing there, which the next test covers. Twelve steps
    // alone give between 12 * 185 = 2220 and 12 * 214 = 2568.
    EXPECT_EQ(L::cashCount(), sum(roll.stepCash)) << "passing cell 0 pays no 3000";
    // A new round starts with 3 dice, and a roll costs one whatever its faces show.
    EXPECT_EQ(L::diceCount(), 2);
    EXPECT_TRUE(claims.empty());
}

// Checks each landing against both places a reward can go: cash is added to the board's total at
// once, while coins and items become journal entries that are still to be settled.
TEST_F(DiceBoardTest, LandingsPayTheirCellOnce) {
    struct Case {
        int landing;
        int64_t landingCash;
        int item;  // -1: nothing journaled
        int count;
    };
    const Case cases[] = {
        {0, 3000, -1, 0}, {1, 0, kItemLightning, 1}, {9, 0, kItemCoins, 1000}, {11, 0, kItemShuffle, 1},
        {17, 0, kItemCoins, 1500}, {21, 0, kItemRocket, 1}, {23, 0, kItemCoins, 1500}, {18, 0, -1, 0},
    };
    for (const Case& c : cases) {
        // Resets cash and dice between cases. The cash check below expects the sum of a single
        // roll, and eight rolls would run out of the three starting dice.
        L::startRound();
        // Two cells before the landing, since the throw is 1 and 1. Adding 22 instead of
        // subtracting 2 keeps the value from going negative: landing 0 starts at 22, landing 1 at
        // 23.
        store().setInt(L::kTokenKey, (c.landing + 22) % 24);
        seedThrow(1, 1);
        DiceBoardRoll roll;
        std::vector<engine::Ref<PendingRewardNode>> claims;
        // Entries are counted relative to this reading, so whatever the journal already holds does
        // not matter.
        const int pending = RewardJournal::pendingEntries();
        ASSERT_TRUE(L::decideRoll(roll, &claims));
        EXPECT_EQ(L::tokenCell(), c.landing);
        EXPECT_EQ(L::cashCount(), sum(roll.stepCash) + c.landingCash) << "cell " << c.landing;
        // An assertion, not an expectation, because claims[0] is read further down.
        ASSERT_EQ(claims.size(), c.item < 0 ? 0u : 1u) << "cell " << c.landing;
        EXPECT_EQ(RewardJournal::pendingEntries(), pending + (c.item < 0 ? 0 : 1));
        if (c.item >= 0) {
            EXPECT_EQ(RewardJournal::pendingCount(claims[0]->entry()), c.count) << "cell " << c.landing;
        }
        // Settling closes the entry, so this case leaves nothing pending for the next one.
        for (auto& claim : claims) claim->settle();
    }
}

// 4 + 2 lands on 6, and the ride of 12 goes on to 18. Both parts are in one stored roll, so the
// path has 2 + 12 = 14 entries and the token is stored on 18 straight away.
TEST_F(DiceBoardTest, CellSixFliesTwelveMoreStepsToCellEighteen) {
    store().setInt(L::kTokenKey, 4);
    seedThrow(1, 1);
    DiceBoardRoll roll;
    // The claims list is optional, and a caller that does not need the pending nodes passes null.
    ASSERT_TRUE(L::decideRoll(roll, nullptr));
    EXPECT_TRUE(roll.plane);
    EXPECT_EQ(roll.path.size(), 14u);
    EXPECT_EQ(roll.landing, 18);
    EXPECT_EQ(L::tokenCell(), 18);
    EXPECT_EQ(L::cashCount(), sum(roll.stepCash)) << "each plane step pays its cash; cell 18 gives nothing";
}

TEST_F(DiceBoardTest, TheRandomRewardIsStoredWithTheRoll) {
    // Kind 0 is 8000 cash, kind 1 a die and kind 2 5000 extra coins. Each needs its own seed
    // because the kind is drawn from the same generator as the throw.
    for (int kind = 0; kind < 3; ++kind) {
        // Find a seed whose throw of 1 and 1 is followed by this kind, by trying the draws after it.
        bool found = false;
        for (int landing : {3, 14}) {
            for (uint32_t seed = 1; seed < 200000 && !found; ++seed) {
                engine::Random::cSeed(seed);
                const int a = engine::Random::cRand(), b = engine::Random::cRand();
                // A remainder of 0 is face 1, so other throws are rejected here.
                if (a % 6 != 0 || b % 6 != 0) continue;
                // These skipped draws must match in number what decideRoll draws between the throw
                // and the kind. If the roll starts drawing more or fewer values, the seeds found
                // here no longer give the expected kind.
                for (int i = 0; i < 6; ++i) engine::Random::cRand();  // die places, two steps
                if (engine::Random::cRand() % 3 != kind) continue;
                found = true;
                L::startRound();
                store().setInt(L::kDiceKey, 3);
                store().setInt(L::kTokenKey, landing - 2);
                // The search has moved the generator on, so the seed is set again right before the
                // roll.
                engine::Random::cSeed(seed);
                DiceBoardRoll roll;
                ASSERT_TRUE(L::decideRoll(roll, nullptr));
                EXPECT_EQ(roll.randomKind, kind);
                EXPECT_EQ(L::cashCount(), sum(roll.stepCash) + (kind == 0 ? 8000 : 0));
                // The roll takes one of the 3 dice and kind 1 gives one back: 3 - 1 + 1 = 3. The
                // other kinds leave 2.
                EXPECT_EQ(L::diceCount(), kind == 1 ? 3 : 2);
                // Kind 2 does not go to the wallet here. It is kept with the round and raises the
                // prize for completing the board.
                EXPECT_EQ(L::extraCoins(), kind == 2 ? 5000 : 0);
            }
        }
        // The checks above sit inside the search, so without this line a kind with no seed would
        // pass unchecked.
        EXPECT_TRUE(found) << "kind " << kind;
    }
}

// A refused roll returns false and changes nothing: the token stays on its cell and no step pays.
TEST_F(DiceBoardTest, NoDiceNoRoll) {
    store().setInt(L::kDiceKey, 0);
    store().setInt(L::kTokenKey, 5);
    DiceBoardRoll roll;
    EXPECT_FALSE(L::decideRoll(roll, nullptr));
    EXPECT_EQ(L::tokenCell(), 5);
    EXPECT_EQ(L::cashCount(), 0);
}

// --- the build, as its press stores it

TEST_F(DiceBoardTest, ABuildPaysCountsAndJournalsItsReward) {
    // Building 0 costs 3000, which leaves 500. That is too little for building 1 at 8000, so the
    // second call at the end must be refused.
    store().setInt(L::kCashKey, 3500);
    DiceBoardBuildReward reward;
    const int pending = RewardJournal::pendingEntries();
    ASSERT_TRUE(L::decideBuild(&reward));
    EXPECT_EQ(L::cashCount(), 500);
    EXPECT_EQ(L::buildingsDone(), 1);
    EXPECT_EQ(L::nextBuildCost(), 8000);
    // One entry each for the coins, the booster and the die. They are journaled in the same call
    // that takes the cash, so payment and reward cannot come apart.
    EXPECT_EQ(RewardJournal::pendingEntries(), pending + 3);
    EXPECT_EQ(RewardJournal::pendingCount(reward.coins->entry()), 2000);
    EXPECT_EQ(RewardJournal::pendingCount(reward.die->entry()), 1);
    // The booster is drawn at random, so only its range can be checked.
    EXPECT_GE(reward.booster, 0);
    EXPECT_LE(reward.booster, 5);
    EXPECT_FALSE(L::decideBuild(&reward)) << "500 cash does not buy building 1";
}

TEST_F(DiceBoardTest, TwelveBuildingsReadNoPricePastTheTable) {
    store().setInt(L::kFinishKey, 12);
    // Far more than any price seen in these tests, so the refusal below comes from the finished
    // board and not from missing cash.
    store().setInt(L::kCashKey, 1000000);
    EXPECT_TRUE(L::boardComplete());
    EXPECT_EQ(L::nextBuildCost(), 0);
    EXPECT_FALSE(L::decideBuild(nullptr));
    EXPECT_EQ(L::cashCount(), 1000000);
    // A stored count above the number of buildings is cut to 12, so nothing that indexes by
    // building goes past the end.
    store().setInt(L::kFinishKey, 40);
    EXPECT_EQ(L::buildingsDone(), 12) << "a damaged count reads as a complete board";
}

// --- the screen

TEST_F(DiceBoardTest, FourteenPiecesGiveThreeDiceAndLeaveTwo) {
    // Pieces become dice when the board opens: each full 12 gives 3, so 14 makes 3 + 3 = 6 dice
    // and leaves 2 pieces.
    store().setInt(L::kPiecesKey, 14);
    L* board = open();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(L::diceCount(), 6);
    EXPECT_EQ(L::pieceCount(), 2);
    EXPECT_EQ(board->piecesLabel()->getString(), "2/12");
    // 2 * 100 / 12 in whole numbers is 16, not 16.67, so the bar's percentage is truncated.
    EXPECT_FLOAT_EQ(board->piecesBar()->getPercent(), 16.0f);
    EXPECT_EQ(board->diceLabel()->getString(), "6");
}

TEST_F(DiceBoardTest, TheBottomOffersWhatThePlayerCanDo) {
    struct Case {
        int dice;
        int cash;
        bool roll, noDice, buildHint;
    };
    // Enough cash for the next building comes before the roll: with 3 dice and 3000 cash the roll
    // button stays away and the build hint shows. The panel for having no dice appears only when
    // the player can neither roll nor build.
    const Case cases[] = {
        {3, 0, true, false, false},
        {3, 3000, false, false, true},
        {0, 0, false, true, false},
    };
    for (const Case& c : cases) {
        L::startRound();
        store().setInt(L::kDiceKey, c.dice);
        store().setInt(L::kCashKey, c.cash);
        L* board = open();
        ASSERT_NE(board, nullptr);
        // Gives the bottom of the screen time to settle before it is read.
        advance(0.5);
        EXPECT_EQ(board->rollButtonShown(), c.roll) << c.dice << " dice, " << c.cash << " cash";
        EXPECT_EQ(board->noDicePanelShown(), c.noDice) << c.dice << " dice, " << c.cash << " cash";
        EXPECT_TRUE(board->buildPanelShown());
        EXPECT_EQ(board->costLabel()->getString(), "3000");
        EXPECT_EQ(board->buildPanel()->getChildByName("buildHint") != nullptr, c.buildHint);
        // The next case opens its own board under the same node name, so this one has to go first.
        board->removeFromParent();
    }
}

// The press decides and stores everything, and the walk only plays it back. The stored values
// therefore jump at once while shownCell and shownCash follow step by step.
TEST_F(DiceBoardTest, AWalkShowsAStepEvery023SecondsWhatThePressStored) {
    store().setInt(L::kTokenKey, 20);
    L* board = open();
    ASSERT_NE(board, nullptr);
    // Seeded after the board is open and right before the press, so that the roll is the next
    // thing to draw.
    seedThrow(1, 2);
    ASSERT_TRUE(press(board->rollButton()));
    // All is stored in the press's frame.
    EXPECT_EQ(L::tokenCell(), 23);
    EXPECT_EQ(L::diceCount(), 2);
    const DiceBoardRoll roll = board->lastRoll();
    EXPECT_EQ(L::cashCount(), sum(roll.stepCash));
    EXPECT_EQ(board->shownCell(), 20);
    EXPECT_EQ(board->shownCash(), 0);
    EXPECT_TRUE(board->isWalking());
    advance(1.3);
    EXPECT_EQ(board->shownCell(), 20) << "the dice roll first";
    // The dice take 1.34 s and a step 0.23 s, so the first step ends at 1.57 s. This stops at 1.59
    // s, just after it.
    advance(0.04 + 0.23 + 0.02);
    EXPECT_EQ(board->shownCell(), 21);
    EXPECT_EQ(board->shownCash(), roll.stepCash[0]);
    advance(0.23);
    EXPECT_EQ(board->shownCell(), 22);
    // A close while the walk runs does nothing.
    PostCounter checks("check_show_layer");
    // The button still takes the press, but the board ignores it while the walk runs.
    ASSERT_TRUE(press(board->closeButton()));
    EXPECT_FALSE(board->isClosing());
    // The time is now 2.12 s, past the third and last step at 1.34 + 3 * 0.23 = 2.03 s.
    advance(0.3);
    EXPECT_FALSE(board->isWalking());
    EXPECT_EQ(board->shownCell(), 23);
    // Read when the walk has ended but the coins are still on their way, so the difference below
    // is the landing's reward alone.
    const int coins = CoinWallet::balance();
    advance(2.0);
    EXPECT_EQ(CoinWallet::balance(), coins + 1500) << "cell 23's coins land";
    // The ignored close must not post later either, once the walk is over.
    EXPECT_EQ(checks.count, 0);
}

TEST_F(DiceBoardTest, APlaneRideAddsItsStepsAfterTheFlight) {
    store().setInt(L::kTokenKey, 3);
    L* board = open();
    ASSERT_NE(board, nullptr);
    seedThrow(1, 2);
    ASSERT_TRUE(press(board->rollButton()));
    // 3 + 3 reaches cell 6 at 2.03 s, and the extra 0.05 s is margin.
    advance(1.34 + 3 * 0.23 + 0.05);
    EXPECT_EQ(board->shownCell(), 6);
    advance(2.0);
    EXPECT_EQ(board->shownCell(), 6) << "the plane flies first";
    // The twelve further steps take 12 * 0.23 = 2.76 s. The 0.3 s covers the rest of the flight.
    advance(0.3 + 12 * 0.23);
    EXPECT_EQ(board->shownCell(), 18);
    EXPECT_FALSE(board->isWalking());
    EXPECT_EQ(L::tokenCell(), 18);
}

TEST_F(DiceBoardTest, ABuildStandsAfterItsAnimationAndTheRollButtonReturns) {
    // Exactly the price of building 0, so this also checks that equal cash is enough.
    store().setInt(L::kCashKey, 3000);
    L* board = open();
    ASSERT_NE(board, nullptr);
    advance(0.5);
    EXPECT_FALSE(board->rollButtonShown());
    const int coins = CoinWallet::balance();
    const int dice = L::diceCount();
    ASSERT_TRUE(press(board->buildButton()));
    // Cash and building count change at the press. Only the picture waits for the animation.
    EXPECT_EQ(L::cashCount(), 0);
    EXPECT_EQ(L::buildingsDone(), 1);
    EXPECT_FALSE(board->building(0)->isVisible());
    advance(2.0);
    EXPECT_FALSE(board->building(0)->isVisible());
    // The building replaces its empty spot between 2.0 and 2.1 s after the press.
    advance(0.1);
    EXPECT_TRUE(board->building(0)->isVisible());
    EXPECT_FALSE(board->spot(0)->isVisible());
    // 4.0 s after the press the reward popup is up. It was handed the claims made at the press, so
    // its flights settle those and add nothing new.
    advance(1.9);
    // The reward's popup flies its prizes at its collect and hands back to the board.
    auto* reward = board->getChildByName<DiceBoardThreeItemReward>(DiceBoardThreeItemReward::kNodeName);
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(board->rollButtonShown()) << "the reward covers the board";
    ASSERT_TRUE(press(reward->collectButton()));
    advance(2.3);
    EXPECT_EQ(CoinWallet::balance(), coins + 2000);
    EXPECT_EQ(L::diceCount(), dice + 1);
    EXPECT_EQ(board->getChildByName(DiceBoardThreeItemReward::kNodeName), nullptr);
    advance(0.5);
    EXPECT_TRUE(board->rollButtonShown()) << "0 cash does not buy building 1";
    EXPECT_EQ(board->costLabel()->getString(), "8000");
}

TEST_F(DiceBoardTest, TheTwelfthBuildingCompletesTheBoardAndTheCollectStartsItAgain) {
    // One building short of a full board, with enough cash for the last one. The single die lets
    // the refill to 3 be seen at the end.
    store().setInt(L::kFinishKey, 11);
    store().setInt(L::kCashKey, 25000);
    store().setInt(L::kExtraCoinsKey, 5000);
    store().setInt(L::kDiceKey, 1);
    L* board = open();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(press(board->buildButton()));
    advance(4.2);
    EXPECT_EQ(board->completePanel(), nullptr) << "the building's reward comes first";
    auto* reward = board->getChildByName<DiceBoardThreeItemReward>(DiceBoardThreeItemReward::kNodeName);
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(press(reward->collectButton()));
    advance(2.3);
    ASSERT_NE(board->completePanel(), nullptr);
    // The prize is 40000 plus the extra coins collected in the round, here 5000.
    EXPECT_EQ(board->prizeLabel()->getString(), "45000");
    EXPECT_FALSE(board->buildPanelShown());
    advance(0.5);
    EXPECT_FALSE(board->rollButtonShown()) << "the panel covers the board";
    // Read after the building's own 2000 coins have landed, so only the board's prize counts in
    // the difference.
    const int coins = CoinWallet::balance();
    ASSERT_TRUE(press(board->collectButton()));
    // The new round is stored at the press, before the prize has flown. The prize no longer
    // depends on the extra coins, which are already back to 0.
    EXPECT_EQ(L::buildingsDone(), 0);
    EXPECT_EQ(L::cashCount(), 0);
    EXPECT_EQ(L::extraCoins(), 0);
    EXPECT_EQ(L::tokenCell(), 0);
    EXPECT_EQ(L::diceCount(), 3) << "1 + the reward's die, raised to 3";
    advance(0.4);
    bool message = false;
    // The message is looked up by its type because the test has no node name for it.
    for (engine::Node* child : board->getChildren()) message = message || dynamic_cast<MessagePopupLayer*>(child);
    EXPECT_TRUE(message);
    EXPECT_EQ(board->completePanel(), nullptr);
    advance(2.0);
    EXPECT_EQ(CoinWallet::balance(), coins + 45000);
    EXPECT_TRUE(board->rollButtonShown());
    EXPECT_EQ(board->costLabel()->getString(), "3000");
}

// With 90000 cash and the dice of a new round, both a build and a roll would be on offer if the
// full board did not come first.
TEST_F(DiceBoardTest, ABoardOpenedWithTwelveBuildingsShowsOnlyItsPrize) {
    store().setInt(L::kFinishKey, 12);
    store().setInt(L::kCashKey, 90000);
    L* board = open();
    ASSERT_NE(board, nullptr);
    advance(0.5);
    ASSERT_NE(board->completePanel(), nullptr);
    EXPECT_EQ(board->prizeLabel()->getString(), "40000");
    EXPECT_FALSE(board->buildPanelShown());
    EXPECT_FALSE(board->rollButtonShown());
    for (int i = 0; i < L::kBuildingCount; ++i) EXPECT_TRUE(board->building(i)->isVisible());
}

TEST_F(DiceBoardTest, TheTallScreenRaisesTheBoardAndSpreadsItsBars) {
    L* flat = open();
    ASSERT_NE(flat, nullptr);
    // The positions are copied out because the first board is removed before the second one is
    // made.
    const float flatRoot = flat->root()->getPositionY();
    const float flatClose = flat->closeButton()->worldPosition().y;
    const float flatRoll = flat->rollButton()->worldPosition().y;
    flat->removeFromParent();
    // Switched before the second board is created, so that its layout is built for the tall
    // screen.
    setTallScreen(1);
    L* tall = open();
    ASSERT_NE(tall, nullptr);
    EXPECT_FLOAT_EQ(tall->root()->getPositionY() - flatRoot, 80.0f);
    EXPECT_FLOAT_EQ(tall->closeButton()->worldPosition().y - flatClose, 160.0f) << "the top bar rises 80 more";
    // The whole board rises by 80 and the bottom bar moves down by 80 within it, which leaves the
    // button where it was on the screen.
    EXPECT_FLOAT_EQ(tall->rollButton()->worldPosition().y - flatRoll, 0.0f) << "the bottom bar goes back down";
    // The switch outlives this test's boards, so it is put back for the tests that follow.
    setTallScreen(0);
}

TEST_F(DiceBoardTest, TheRandomRewardPanelShowsTheStoredCashAfterItsFlight) {
    // Declared outside the loop because the seed is needed again after the board has opened.
    uint32_t seed = 1;
    for (; seed < 200000; ++seed) {
        engine::Random::cSeed(seed);
        const int a = engine::Random::cRand(), b = engine::Random::cRand();
        if (a % 6 != 0 || b % 6 != 0) continue;
        for (int i = 0; i < 6; ++i) engine::Random::cRand();
        if (engine::Random::cRand() % 3 == 0) break;
    }
    // Cell 1 plus the throw of 1 and 1 lands on the random reward of cell 3.
    store().setInt(L::kTokenKey, 1);
    L* board = open();
    ASSERT_NE(board, nullptr);
    engine::Random::cSeed(seed);
    ASSERT_TRUE(press(board->rollButton()));
    const int64_t stored = L::cashCount();
    advance(1.34 + 2 * 0.23 + 0.05);
    ASSERT_NE(board->randomReward(), nullptr);
    EXPECT_TRUE(board->isRewardOpen());
    // The screen holds the 8000 back until the flight ends. Up to then it shows the cash of the
    // two steps only.
    EXPECT_EQ(board->shownCash(), stored - 8000);
    ASSERT_TRUE(press(board->closeButton()));
    EXPECT_FALSE(board->isClosing()) << "the panel is still showing";
    advance(1.85);
    EXPECT_EQ(board->shownCash(), stored);
    EXPECT_EQ(board->cashLabel()->getString(), std::to_string(stored));
    advance(0.9);
    EXPECT_EQ(board->getChildByName("ui_monopoly_rand_reward"), nullptr);
    EXPECT_FALSE(board->isRewardOpen());
    // Two steps pay at least 370, so the stored cash is at least 8370. That covers building 0, and
    // the roll button must stay away.
    EXPECT_FALSE(board->rollButtonShown() && stored >= 3000) << "8000 cash buys building 0 first";
}

// The popups plug in: the gift box of cell 12 and the three-item reward after a build hold the board
// until they hand back; the reward comes already journaled and the board credits nothing itself.
TEST_F(DiceBoardTest, ThePopupsHoldTheBoardUntilTheyHandBack) {
    int boxes = 0;
    DiceBoardBuildReward given;
    // Returning true tells the board that a popup took over, so it waits for afterReward before
    // going on.
    L::openGiftBox = [&boxes](L&) { return ++boxes > 0; };
    L::openBuildReward = [&given](L&, DiceBoardBuildReward& reward) {
        // Moves the claims out of the board's hands, so the test now holds the entries and nothing
        // settles them while they are checked.
        given = std::move(reward);
        return true;
    };
    store().setInt(L::kTokenKey, 10);
    L* board = open();
    ASSERT_NE(board, nullptr);
    seedThrow(1, 1);
    ASSERT_TRUE(press(board->rollButton()));
    advance(1.34 + 2 * 0.23 + 0.05);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(board->isRewardOpen());
    const int dice = L::diceCount();
    // Calls the handler directly, so the refusal is the board's own and does not rest on the
    // button being hidden or covered.
    board->onButtonTouch(board->rollButton(), engine::TouchEventType::Ended);
    EXPECT_EQ(L::diceCount(), dice) << "no roll while the gift box is open";
    board->afterReward();
    EXPECT_FALSE(board->isRewardOpen());

    store().setInt(L::kCashKey, 3000);
    // The cash was changed in the store behind the board's back. Handing back once more makes it
    // look again at what the bottom should offer.
    board->afterReward();
    advance(0.5);
    const int coins = CoinWallet::balance();
    const int pending = RewardJournal::pendingEntries();
    ASSERT_TRUE(press(board->buildButton()));
    advance(4.0);
    ASSERT_NE(given.coins.get(), nullptr);
    EXPECT_EQ(RewardJournal::pendingCount(given.coins->entry()), 2000);
    EXPECT_EQ(RewardJournal::pendingCount(given.die->entry()), 1);
    EXPECT_EQ(RewardJournal::pendingEntries(), pending + 3);
    EXPECT_EQ(CoinWallet::balance(), coins) << "the popup's flights credit it";
    EXPECT_TRUE(board->isRewardOpen());
    // Lets go of the claims while the scene is still there.
    given = DiceBoardBuildReward{};
    // Both hooks are static and capture locals of this test by reference, so they must be cleared
    // before those locals go away.
    L::openGiftBox = nullptr;
    L::openBuildReward = nullptr;
}

// --- kills while the screen shows a stored decision

TEST_F(DiceBoardTest, AKillMidWalkLeavesTheTokenOnItsLandingPaidOnce) {
    useMemoryDisk();
    L::startRound();
    store().setInt(L::kTokenKey, 7);
    L* board = open();
    ASSERT_NE(board, nullptr);
    seedThrow(1, 1);
    const int coins = CoinWallet::balance();
    ASSERT_TRUE(press(board->rollButton()));
    const int64_t cash = L::cashCount();
    frame();
    // The walk would end at 1.34 + 2 * 0.23 = 1.80 s, so the restart comes before the landing is
    // shown.
    advance(1.5);
    restartOn(committedSettings());
    EXPECT_EQ(L::tokenCell(), 9);
    EXPECT_EQ(L::cashCount(), cash);
    EXPECT_EQ(L::diceCount(), 2);
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 1);
    EXPECT_EQ(CoinWallet::balance(), coins + 1000);
    // A settled entry is gone, so a second start pays nothing.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    L* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->shownCell(), 9);
}

TEST_F(DiceBoardTest, KillsMidBuildAndMidCollectPayOnce) {
    struct Case {
        const char* what;
        int finished;
        int cash;
        int coinsAfter;  // credited at the next start
    };
    // A build credits its 2000 coins. The collect credits 40000 plus the 700 extra coins set
    // below.
    const Case cases[] = {{"mid-build", 0, 3000, 2000}, {"mid-collect", 12, 0, 40700}};
    for (const Case& c : cases) {
        // The case before ended in a restart, so each case prepares its own disk, round and event
        // window.
        useMemoryDisk();
        L::startRound();
        tilecore::testing::openEventWindow<L>(400000);
        store().setInt(L::kFinishKey, c.finished);
        store().setInt(L::kCashKey, c.cash);
        store().setInt(L::kExtraCoinsKey, c.finished == 12 ? 700 : 0);
        L* board = open();
        ASSERT_NE(board, nullptr) << c.what;
        const int coins = CoinWallet::balance();
        ASSERT_TRUE(press(c.finished == 12 ? board->collectButton() : board->buildButton())) << c.what;
        frame();
        advance(0.2);
        restartOn(committedSettings());
        // A build leaves three entries while the collect's number is not fixed here, so the check
        // asks for at least one and leaves the amount to the next line.
        EXPECT_GE(RewardJournal::settleAtStartUp(), 1) << c.what;
        EXPECT_EQ(CoinWallet::balance(), coins + c.coinsAfter) << c.what;
        EXPECT_EQ(L::buildingsDone(), c.finished == 12 ? 0 : 1) << c.what;
        EXPECT_EQ(L::cashCount(), 0) << c.what;
        EXPECT_EQ(RewardJournal::settleAtStartUp(), 0) << c.what;
    }
}

// --- the close and the chain

TEST_F(DiceBoardTest, TheClosePostsOnceAfterItsAnimation) {
    L* board = open();
    ASSERT_NE(board, nullptr);
    // The board is removed from its parent when it has closed. This reference keeps it alive so
    // that getParent can still be asked.
    engine::Ref<L> keep(board);
    PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(board->closeButton()));
    EXPECT_TRUE(board->isClosing());
    // The post goes out only when the board leaves. A listener that opens the next popup on it
    // therefore never finds this one still standing.
    advance(0.7);
    EXPECT_EQ(checks.count, 0);
    EXPECT_NE(board->getParent(), nullptr);
    advance(0.15);
    EXPECT_EQ(checks.count, 1);
    EXPECT_EQ(board->getParent(), nullptr);
}

TEST_F(DiceBoardTest, TheChainStepOpensNoSecondBoard) {
    const auto& steps = popupChainSteps();
    // Found by its order number, so the test does not depend on which other steps are registered.
    const auto step = std::find_if(steps.begin(), steps.end(), [](const PopupChainStep& s) { return s.order == L::kChainStep; });
    ASSERT_NE(step, steps.end());
    // The stored end time and the static one are both set before due() is asked, so no value from
    // an earlier test decides the answer.
    store().setDouble(L::kEndTimeKey, static_cast<double>(secondsNow()) + L::kWindowSeconds);
    L::endTime = -1;
    EXPECT_TRUE(step->due());
    MainMapScene::fromType = kEnterAfterWin;
    engine::Ref<MainMapScene> map(MainMapScene::create());
    ASSERT_NE(map.get(), nullptr);
    // The icon opened one already.
    L* open = L::create();
    ASSERT_NE(open, nullptr);
    map->addChild(open, 0, L::kNodeName);
    // The step reports success although it added nothing, because a board already stands under
    // that name.
    EXPECT_TRUE(step->show(*map));
    int boards = 0;
    for (engine::Node* child : map->getChildren()) boards += dynamic_cast<L*>(child) != nullptr;
    EXPECT_EQ(boards, 1);
    // With the first board gone the same call has to make a new one, which shows that the step
    // really opens boards.
    open->removeFromParent();
    EXPECT_TRUE(step->show(*map));
    EXPECT_NE(map->getChildByName(L::kNodeName), nullptr);
    EXPECT_FALSE(step->due()) << "shown just now";
}

}  // namespace
