// The popups over the dream dash's board: the stage reward, the board complete with its counted prize,
// the mystery gift, the timed gift and the free-dice gift; what each pays, when it is stored, and that
// a kill never pays twice or loses a reward.
#include <set>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/dice_events/dream_dash_board_complete.h"
#include "game/dice_events/dream_dash_board_popups.h"
#include "game/dice_events/dream_dash_board_rewards.h"
#include "game/dice_events/dream_dash_free_dice_gift.h"
#include "game/dice_events/dream_dash_mystery_gift.h"
#include "game/dice_events/dream_dash_stage_reward.h"
#include "game/dice_events/dream_dash_timed_gift.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_reward_popup.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::PostCounter;
using tilecore::testing::press;
using tilecore::testing::sounds;
using B = DreamDashBoard;
using R = DreamDashBoardRewards;
using Stage = DreamDashStageReward;
using Complete = DreamDashBoardComplete;
using Mystery = DreamDashMysteryGift;
using FreeDice = DreamDashFreeDiceGift;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Relies on the unlimited items forming one unbroken run in the GameItem enum, both ends included.
// An item of another kind placed inside that run would be checked against the 10 to 15 count
// range.
bool isTimeItem(GameItem item) { return item >= kItemUnlimitedLightning && item <= kItemUnlimitedPreLevel6; }

// Common ground of the popup tests. A kill is played by restartOn(committedSettings()), so only
// what had been committed by then survives, and RewardJournal::settleAtStartUp() then stands for
// the next start paying its open claims. Balances are read just before the step that pays, so each
// check compares a difference and not an absolute amount.
class DreamDashBoardPopupsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        B::startRound();
        tilecore::testing::openEventWindow<B>(400000);
    }
    // The board the popups open on, as the map shows it.
    B* board() {
        // Made on first use and then reused, so repeated show(board()) calls within a test meet
        // the same parent node. That is what lets the tests check that a second show returns the
        // popup already open.
        if (!board_) {
            board_ = engine::makeObject<B>();
            scene()->addChild(board_, 0, "board");
        }
        return board_;
    }
    // Not cleared by restartOn(). A test that needs a board after a restart sets this to nullptr
    // first, so that board() builds a new one in the current scene.
    B* board_ = nullptr;

    // The current board completed as the board's roll completes it: its prize claimed, the board
    // advanced.
    Complete::Completion completeNow() {
        // The board number, gold stars and prize have to be read before advanceBoard(), because
        // currentBoard() names the next board afterwards. With 3000 gold stars on board 0 the
        // prize is 12000 + 3000 = 15000. The claim enters the journal when it is created, so the
        // prize is already safe before any popup opens.
        Complete::Completion done;
        done.board = B::currentBoard();
        done.goldStars = B::goldStars(done.board);
        done.prize = B::moneyTotalData[done.board] + done.goldStars;
        done.claim = PendingRewardNode::create(kItemCoins, done.prize);
        board()->addChild(done.claim.get());
        B::advanceBoard();
        return done;
    }
};

// --- the draws

TEST_F(DreamDashBoardPopupsTest, StageRewardsAreGoldStarsDiceAndOneOfThirteenItems) {
    // Collects the distinct third rewards. The draw is random, so 400 rounds are used to make
    // missing one of the thirteen items very unlikely.
    std::set<int> thirds;
    for (int i = 0; i < 400; ++i) {
        const R::StageRewards r = R::drawStageRewards();
        EXPECT_EQ(r[0].item, kItemThousandsDisplay);
        EXPECT_EQ(r[0].count, 1500);
        EXPECT_EQ(r[1].item, kItemDreamDashDice);
        EXPECT_TRUE(r[1].count == 1 || r[1].count == 2) << r[1].count;
        const GameItem third = r[2].item;
        thirds.insert(third);
        // Gold stars and dice keep to the first two slots. The claim test depends on this: it
        // expects the dice to grow by exactly r[1].count, which would fail if the third reward
        // could be dice too.
        EXPECT_NE(third, kItemThousandsDisplay);
        EXPECT_NE(third, kItemDreamDashDice);
        if (isTimeItem(third)) EXPECT_TRUE(r[2].count >= 10 && r[2].count <= 15) << r[2].count;
        else if (third == kItemCoins) EXPECT_EQ(r[2].count, 2000);
        else EXPECT_TRUE(r[2].count == 1 || r[2].count == 2) << r[2].count;
    }
    EXPECT_EQ(thirds.size(), 13u);
}

TEST_F(DreamDashBoardPopupsTest, MysteryGiftsCountByKind) {
    // Counts distinct items over 600 random draws. Unlike a stage reward's third slot, this draw
    // can also give gold stars, which share the coins' range of 2000 to 4500 in steps of 100.
    std::set<int> items;
    for (int i = 0; i < 600; ++i) {
        const DreamDashReward g = R::drawMysteryGift();
        items.insert(g.item);
        if (isTimeItem(g.item)) EXPECT_TRUE(g.count >= 10 && g.count <= 15) << g.count;
        else if (g.item == kItemCoins || g.item == kItemThousandsDisplay)
            EXPECT_TRUE(g.count >= 2000 && g.count <= 4500 && g.count % 100 == 0) << g.count;
        else EXPECT_TRUE(g.count == 1 || g.count == 2) << g.count;
    }
    EXPECT_EQ(items.size(), 15u);
}

TEST_F(DreamDashBoardPopupsTest, TimedGiftsCycleThroughTheFifteenItemsAndRestartWithTheApp) {
    std::vector<int> items;
    // Two draws more than the table holds, so the sequence is seen to wrap. Draws 0 to 14 must
    // follow giftItems in order, and draws 15 and 16 must be its first two entries again.
    for (int i = 0; i < R::kGiftItemCount + 2; ++i) {
        const DreamDashReward g = R::drawTimedGift();
        items.push_back(g.item);
        if (isTimeItem(g.item)) EXPECT_TRUE(g.count >= 10 && g.count <= 15);
        else if (g.item == kItemCoins || g.item == kItemThousandsDisplay)
            EXPECT_TRUE(g.count >= 1000 && g.count <= 3500 && g.count % 100 == 0) << g.count;
        else EXPECT_EQ(g.count, 1);
    }
    for (int i = 0; i < R::kGiftItemCount; ++i) EXPECT_EQ(items[static_cast<std::size_t>(i)], R::giftItems[i]);
    // The literal indexes 15 and 16 are the wrapped draws only while kGiftItemCount is 15; a
    // change to the gift table means changing these as well.
    EXPECT_EQ(items[15], kItemShuffle);
    EXPECT_EQ(items[16], kItemRocket);
    useMemoryDisk();
    frame();
    restartOn(committedSettings());
    // Seventeen draws were made before the restart, so a saved position would give the third item
    // here. Getting the first one shows that the place in the cycle does not survive a restart.
    EXPECT_EQ(R::drawTimedGift().item, kItemShuffle);
}

// --- the stage reward

TEST_F(DreamDashBoardPopupsTest, StageRewardClaimStoresEverythingInThePressFrame) {
    // The reward is drawn and stored by earnStageReward(); show() only presents what is waiting.
    // It returns the open popup when there is one and nullptr when no stage waits, as the last
    // check of this test shows.
    const R::StageRewards r = R::earnStageReward(1);
    Stage* popup = Stage::show(board());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Stage::show(board()), popup);
    EXPECT_EQ(popup->rewards()[2].item, r[2].item);
    const int dice = B::diceCount();
    advance(1);
    ASSERT_TRUE(press(popup->claimButton()));
    // Stored now: the gold stars, the claims of the dice and the item, the stage no longer waiting.
    EXPECT_EQ(B::goldStars(B::currentBoard()), 1500);
    EXPECT_EQ(R::pendingStage(), 0);
    // One entry for the dice and one for the item. The gold stars have none, because they are
    // written straight to the board.
    EXPECT_EQ(RewardJournal::pendingEntries(), 2);
    // A second press claims nothing more.
    press(popup->claimButton());
    // Checked before time moves on, while both claims are still open, so a repeated claim would
    // show up here as extra entries.
    EXPECT_EQ(RewardJournal::pendingEntries(), 2);
    advance(3);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    EXPECT_EQ(B::diceCount(), dice + r[1].count);
    // Still 1500 after the claims have landed: the gold stars were paid at the press and must not
    // be added again at the end of the flight.
    EXPECT_EQ(B::goldStars(B::currentBoard()), 1500);
    EXPECT_EQ(board()->getChildByName(Stage::kNodeName), nullptr);
    EXPECT_EQ(Stage::show(board()), nullptr);
}

// One popup text check: the stage earned, the language index put in the settings, and the id of
// the message expected in that language.
struct StageTextCase {
    int stage;
    int language;
    int messageTextId;
};

class DreamDashStageTextTest : public DreamDashBoardPopupsTest, public ::testing::WithParamInterface<StageTextCase> {};

// The message names the stage reached; the picture title shows in the first language only, the text
// title in every other.
TEST_P(DreamDashStageTextTest, StageRewardShowsItsStageAndTheLanguagesTitle) {
    const StageTextCase c = GetParam();
    // Set before show(), since the title and message are checked straight after the popup is made,
    // with no frame in between.
    store().setInt("exciting_index", c.language);
    R::earnStageReward(c.stage);
    Stage* popup = Stage::show(board());
    ASSERT_NE(popup, nullptr);
    std::string message = engine::Layout::child<engine::Text>(popup->panel(), getNameTableString(348))->getString();
    // The label's text may carry line breaks for wrapping, while the string table's text is
    // compared without them, so they are removed before the comparison.
    std::erase(message, '\n');
    EXPECT_EQ(message, getStringByIdInLanguage(c.messageTextId, c.language));
    EXPECT_EQ(engine::Layout::child(popup->panel(), getNameTableString(346))->isVisible(), c.language == 0);
    EXPECT_EQ(engine::Layout::child(popup->panel(), getNameTableString(347))->isVisible(), c.language != 0);
    // Reward nodes are numbered from 1, whereas rewards() is indexed from 0.
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(popup->rewardNode(i)->getChildren().empty()) << "reward " << i;
}

// The third case repeats stage 1 in another language: same message id, but the text title instead
// of the picture.
INSTANTIATE_TEST_SUITE_P(Stages, DreamDashStageTextTest,
                         ::testing::Values(StageTextCase{1, 0, 554}, StageTextCase{2, 0, 555}, StageTextCase{1, 1, 554}));

TEST_F(DreamDashBoardPopupsTest, StageRewardOpenAtAKillComesBackAndPaysOnce) {
    useMemoryDisk();
    const R::StageRewards r = R::earnStageReward(2);
    ASSERT_NE(Stage::show(board()), nullptr);
    advance(1);
    restartOn(committedSettings());
    EXPECT_EQ(R::pendingStage(), 2);
    // An unclaimed stage reward lives under its own pending keys and not in the journal. Start-up
    // settling therefore cannot pay it; only the popup's claim can.
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    board_ = nullptr;
    Stage* again = Stage::show(board());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->stage(), 2);
    // The dice count and the item must equal those drawn before the kill. A fresh draw on
    // reopening would let a restart change the reward.
    EXPECT_EQ(again->rewards()[1].count, r[1].count);
    EXPECT_EQ(again->rewards()[2].item, r[2].item);
    EXPECT_EQ(again->rewards()[2].count, r[2].count);
    const int dice = B::diceCount();
    advance(1);
    ASSERT_TRUE(press(again->claimButton()));
    // A single frame after the press, so the kill comes long before the claims would have landed
    // by themselves.
    frame();
    // A kill right after the claim: the journal pays the rest at the next start, once.
    restartOn(committedSettings());
    RewardJournal::settleAtStartUp();
    EXPECT_EQ(B::diceCount(), dice + r[1].count);
    EXPECT_EQ(B::goldStars(B::currentBoard()), 1500);
    EXPECT_EQ(R::pendingStage(), 0);
}

// Damaged settings are read back as usable values: stage 9 becomes 2, the unknown item 99 becomes
// the shuffle and the count -4 becomes 1. A valid value beside a bad one is kept, so the third
// count stays 7. Key suffixes start at 1, so "2" and "3" are r[1] and r[2].
TEST_F(DreamDashBoardPopupsTest, AWaitingStageRewardThatDoesNotParseReadsSafe) {
    store().setInt(R::kPendingStageKey, 9);
    store().setInt(std::string(R::kPendingItemPrefix) + "3", 99);
    store().setInt(std::string(R::kPendingCountPrefix) + "2", -4);
    store().setInt(std::string(R::kPendingCountPrefix) + "3", 7);
    EXPECT_EQ(R::pendingStage(), 2);
    const R::StageRewards r = R::pendingStageRewards();
    EXPECT_EQ(r[0].count, 1500);
    EXPECT_EQ(r[1].item, kItemDreamDashDice);
    EXPECT_EQ(r[1].count, 1);
    EXPECT_EQ(r[2].item, kItemShuffle);
    EXPECT_EQ(r[2].count, 7);
}

// --- the board complete

struct CompleteCase {
    int goldStars;
    int prize;
};

class DreamDashBoardCompleteTest : public DreamDashBoardPopupsTest, public ::testing::WithParamInterface<CompleteCase> {};

// Two claimed stage rewards give at least 3000 gold stars, so board 0 pays at least 15000; a board
// whose stage rewards never got claimed still merges, advances and can be collected.
TEST_P(DreamDashBoardCompleteTest, PrizeCountsUpMergesTheGoldStarsAndCollects) {
    const CompleteCase c = GetParam();
    store().setInt(std::string(B::kGoldStarsPrefix) + "0", c.goldStars);
    const int coins = CoinWallet::balance();
    Complete::Completion done = completeNow();
    // Taken after the board is completed and before the popup opens, so that the later check
    // covers only what opening the popup plays.
    const int cues = sounds("aad_ser_off");
    EXPECT_EQ(done.board, 0);
    EXPECT_EQ(done.prize, c.prize);
    EXPECT_EQ(RewardJournal::pendingEntries(), 1);
    Complete* popup = Complete::show(board(), done);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Complete::show(board(), done), popup);
    // Drops the test's own reference to the claim, leaving its lifetime to the popup and the board
    // as it is when no test holds it.
    done.claim = nullptr;
    // The popup starts from the board's own 12000, although done.prize already includes the gold
    // stars; they join only at the merge, after the count has ended.
    EXPECT_EQ(popup->prize(), 12000);
    EXPECT_EQ(popup->prizeLabel()->getString(), "0");
    EXPECT_EQ(sounds("aad_mem_relax"), 1);
    EXPECT_EQ(sounds("aad_ser_off"), cues);
    EXPECT_FALSE(popup->collectButton()->isVisible());
    frame(0.04f);
    // One step of 0.04 s shows a sixth of the amount: 12000 / 6 = 2000.
    EXPECT_EQ(popup->prizeLabel()->getString(), "2000");
    advance(4);
    EXPECT_FALSE(popup->isCounting());
    EXPECT_TRUE(popup->isMerged());
    EXPECT_EQ(popup->prize(), c.prize);
    EXPECT_EQ(popup->prizeLabel()->getString(), std::to_string(c.prize));
    EXPECT_TRUE(popup->collectButton()->isVisible());
    ASSERT_TRUE(press(popup->collectButton()));
    // The second press comes before the first collect has run its course. One credit and one
    // "show_layer" post below prove that it is ignored.
    press(popup->collectButton());
    // Created after the presses and before time advances, so it counts the posts made while the
    // collect plays out.
    PostCounter layers("show_layer");
    advance(4);
    EXPECT_EQ(CoinWallet::balance(), coins + c.prize);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    EXPECT_EQ(layers.count, 1);
    EXPECT_EQ(MainMapScene::layerToShow, kLayerDreamDashLevel);
    // The board goes with its popup.
    EXPECT_EQ(scene()->getChildByName("board"), nullptr);
}

// The last case has no gold stars: the merge must still happen and the prize stays at 12000.
INSTANTIATE_TEST_SUITE_P(Boards, DreamDashBoardCompleteTest,
                         ::testing::Values(CompleteCase{3000, 15000}, CompleteCase{4500, 16500}, CompleteCase{0, 12000}));

TEST_F(DreamDashBoardPopupsTest, CountUpStepsBySixthsThenHalvesThenLands) {
    Complete* popup = Complete::show(board(), completeNow());
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> shown;
    // Ticks the count directly, without frames, so each step is seen. The limit of 100 turns a
    // count that never ends into a failed check instead of a hang.
    for (int i = 0; i < 100 && popup->isCounting(); ++i) {
        popup->tickPrizeCount(0.04f);
        shown.push_back(popup->prizeLabel()->getString());
    }
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0], "2000");
    // Each early step adds a sixth of what is left, in whole numbers: (12000 - 2000) / 6 = 1666,
    // and 2000 + 1666 = 3666.
    EXPECT_EQ(shown[1], "3666");
    EXPECT_EQ(shown.back(), "12000");
    EXPECT_FALSE(popup->isCounting());
}

TEST_F(DreamDashBoardPopupsTest, KillMidCollectPaysThePrizeOnce) {
    useMemoryDisk();
    store().setInt(std::string(B::kGoldStarsPrefix) + "0", 3000);
    const int coins = CoinWallet::balance();
    Complete* popup = Complete::show(board(), completeNow());
    advance(5);
    ASSERT_TRUE(press(popup->collectButton()));
    // The kill falls inside the collect, with the claim still in the journal. Settling must then
    // pay the whole 15000, gold stars included, because the claim was created with the full prize
    // and not with the 12000 first shown.
    advance(0.5);
    restartOn(committedSettings());
    RewardJournal::settleAtStartUp();
    EXPECT_EQ(CoinWallet::balance(), coins + 15000);
    EXPECT_EQ(B::currentBoard(), 1);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

// --- the gifts

TEST_F(DreamDashBoardPopupsTest, MysteryGiftIsClaimedAtTheLandingAndCreditedOnce) {
    // A fixed seed keeps the drawn gift the same on each run; the branch below still allows for
    // either kind, so the test does not depend on which item comes out.
    engine::Random::seed(7);
    Mystery::Gift gift = Mystery::claimGift(board());
    const bool stars = gift.reward.item == kItemThousandsDisplay;
    // Gold stars are added to the board at once and leave no claim, while other gifts wait as one
    // journal entry until the popup has delivered them.
    EXPECT_EQ(RewardJournal::pendingEntries(), stars ? 0 : 1);
    Mystery* popup = Mystery::open(board(), gift);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Mystery::open(board(), gift), popup);
    advance(7);
    EXPECT_EQ(board()->getChildByName(Mystery::kNodeName), nullptr);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

TEST_F(DreamDashBoardPopupsTest, KillWhileAMysteryGiftUnwrapsPaysItOnce) {
    useMemoryDisk();
    const int rockets = ItemInventory::count(kItemRocket);
    Mystery::Gift gift;
    // The gift is put together by hand rather than drawn, so that the item and amount to expect
    // after the restart are known.
    gift.reward = {kItemRocket, 2};
    gift.claim = R::claim(board(), gift.reward);
    ASSERT_NE(Mystery::open(board(), gift), nullptr);
    gift.claim = nullptr;
    advance(2);
    restartOn(committedSettings());
    // settleAtStartUp() returns how many entries it paid: one for the rockets, then none on the
    // second call, since a settled entry is gone.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 1);
    EXPECT_EQ(ItemInventory::count(kItemRocket), rockets + 2);
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
}

TEST_F(DreamDashBoardPopupsTest, GoldStarGiftsAreAddedToTheBoardNotTheInventory) {
    const int before = B::goldStars(B::currentBoard());
    R::claim(board(), {kItemThousandsDisplay, 2300});
    EXPECT_EQ(B::goldStars(B::currentBoard()), before + 2300);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

TEST_F(DreamDashBoardPopupsTest, TimedGiftFliesItsItemThroughTheRewardPopup) {
    const int shuffles = ItemInventory::count(kItemShuffle);
    const dream_dash::TimedGift gift = dream_dash::claimTimedGift(board());
    EXPECT_EQ(gift.reward.item, kItemShuffle);
    EXPECT_EQ(gift.reward.count, 1);
    EXPECT_EQ(RewardJournal::pendingEntries(), 1);
    ASSERT_NE(dream_dash::openTimedGift(board(), gift), nullptr);
    // Still one entry after opening: the popup delivers the claim made by claimTimedGift() and
    // must not add its own, or the shuffle would be paid twice.
    EXPECT_EQ(RewardJournal::pendingEntries(), 1);
    advance(8);
    EXPECT_EQ(ItemInventory::count(kItemShuffle), shuffles + 1);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

struct FreeDiceCase {
    int dice;
    int textId;
};

class DreamDashFreeDiceTest : public DreamDashBoardPopupsTest, public ::testing::WithParamInterface<FreeDiceCase> {};

TEST_P(DreamDashFreeDiceTest, GiftOffersItsDiceAndPaysThemOnceAtThePress) {
    const FreeDiceCase c = GetParam();
    // Nothing has been earned yet, so there is no gift to show.
    EXPECT_EQ(FreeDice::show(board()), nullptr);
    B::earnFreeDice(c.dice);
    FreeDice* popup = FreeDice::show(board());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(FreeDice::show(board()), popup);
    EXPECT_EQ(popup->countLabel()->getString(), TextFormatter::numbered("x", c.dice));
    std::string message = popup->messageLabel()->getString();
    std::erase(message, '\n');
    EXPECT_EQ(message, getStringById(c.textId));
    const int dice = B::diceCount();
    advance(1);
    ASSERT_TRUE(press(popup->claimButton()));
    // Paid within the press, with no journal entry to wait for, unlike the dice of a stage reward.
    // The waiting count drops to 0 in the same step, so neither a second press nor a later show
    // can pay again.
    EXPECT_EQ(B::diceCount(), dice + c.dice);
    EXPECT_EQ(B::pendingFreeDice(), 0);
    press(popup->claimButton());
    advance(1);
    EXPECT_EQ(B::diceCount(), dice + c.dice);
    EXPECT_EQ(board()->getChildByName(FreeDice::kNodeName), nullptr);
    EXPECT_EQ(sounds("aad_pot_forward"), 1);
}

// The amount and the message go together in these cases: 5 dice with the purchase text, 1 die with
// the return text.
INSTANTIATE_TEST_SUITE_P(Gifts, DreamDashFreeDiceTest,
                         ::testing::Values(FreeDiceCase{5, DreamDashFreeDiceGift::kPurchaseTextId},
                                           FreeDiceCase{1, DreamDashFreeDiceGift::kReturnTextId}));

// --- on the board screen

class DreamDashBoardWithPopupsTest : public DreamDashBoardPopupsTest {
protected:
    void SetUp() override {
        DreamDashBoardPopupsTest::SetUp();
        registerDreamDashBoardPopups();
    }
    void TearDown() override {
        // The popup table is static and outlives the test. Emptying it keeps the registration from
        // reaching tests that run later in the same process.
        B::popups() = DreamDashBoardPopups{};
        DreamDashBoardPopupsTest::TearDown();
    }
    // Goes through B::create(), which may return nullptr, and names the node so that a test can
    // look for the board in the scene after it should have gone.
    B* open() {
        B* screen = B::create();
        if (screen) scene()->addChild(screen, 0, getNameTableString(B::kNameId));
        return screen;
    }
    void rollAndWait(B* screen) {
        ASSERT_TRUE(press(screen->rollButton()));
        // Waits at most 600 frames. The ASSERTs here leave only this helper, so the calling test
        // carries on after a failure and needs its own checks.
        for (int i = 0; i < 60 * 10 && screen->isBusy(); ++i) frame();
        ASSERT_FALSE(screen->isBusy());
    }
    // Marks the first throw as done, so that the tip panel does not come up during the test's
    // roll.
    static void pastFirstThrow() { store().setBool(B::kFirstThrowKey, true); }
};

TEST_F(DreamDashBoardWithPopupsTest, AStageReachedInTheRollIsStoredThenOfferedWhenTheMoneyArrives) {
    pastFirstThrow();
    // Close enough below the first stage's mark for the roll to cross it.
    store().setInt(B::kMoneyKey, 790);
    B* screen = open();
    ASSERT_NE(screen, nullptr);
    advance(1);
    ASSERT_TRUE(press(screen->rollButton()));
    // Checked before any frame runs: the stage is stored at the press, so a kill during the roll's
    // animation cannot lose it. The popup comes only when the roll has played out.
    EXPECT_EQ(R::pendingStage(), 1);
    for (int i = 0; i < 600 && screen->isBusy(); ++i) frame();
    Stage* popup = screen->getChildByName<Stage>(Stage::kNodeName);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->stage(), 1);
    // A gift the roll landed on may unwrap above it first.
    advance(7);
    ASSERT_TRUE(press(popup->claimButton()));
    EXPECT_EQ(B::goldStars(0), 1500);
    advance(3);
    EXPECT_EQ(screen->getChildByName(Stage::kNodeName), nullptr);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    // The next stage's mark has grown in.
    engine::Node* mark = engine::Layout::child(engine::Layout::child(screen->panel(), "node_bg_1"), "tree_2");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_FLOAT_EQ(mark->getScale(), 1.0f);
}

TEST_F(DreamDashBoardWithPopupsTest, AStageRewardLeftOpenAtAKillComesBackWithTheBoard) {
    // Earned before the board exists, which is the state a restart would find. The board is then
    // made through the map's layer table, to show that this route offers the waiting reward too.
    R::earnStageReward(1);
    const MapLayerEntry* entry = findMapLayer(kLayerDreamDashBoard);
    ASSERT_NE(entry, nullptr);
    engine::Node* made = entry->create();
    ASSERT_NE(made, nullptr);
    scene()->addChild(made);
    advance(1);
    EXPECT_NE(made->getChildByName(Stage::kNodeName), nullptr);
}

TEST_F(DreamDashBoardWithPopupsTest, TheThirdStageOpensTheBoardCompleteAndItsCollectHandsOverOnce) {
    pastFirstThrow();
    // Two stages are done and the money is just short of the third mark, so a single roll
    // completes the board. With 3000 gold stars the prize is 12000 + 3000 = 15000.
    store().setInt(B::kMoneyKey, 2390);
    store().setInt(B::kStagesKey, 2);
    store().setInt(TextFormatter::numbered(B::kGoldStarsPrefix, 0), 3000);
    const int coins = CoinWallet::balance();
    B* screen = open();
    ASSERT_NE(screen, nullptr);
    advance(1);
    rollAndWait(screen);
    auto* popup = screen->getChildByName<Complete>(Complete::kNodeName);
    ASSERT_NE(popup, nullptr);
    // The board has handed its claim to the popup and keeps none, so there is one owner left to
    // pay it. The board number has already moved on, before anything is collected.
    EXPECT_EQ(screen->prizeClaim(), nullptr);
    EXPECT_EQ(B::currentBoard(), 1);
    advance(5);
    EXPECT_EQ(popup->prize(), 15000);
    PostCounter layers("show_layer");
    ASSERT_TRUE(press(popup->collectButton()));
    advance(4);
    EXPECT_EQ(CoinWallet::balance(), coins + 15000);
    EXPECT_EQ(layers.count, 1);
    EXPECT_EQ(MainMapScene::layerToShow, kLayerDreamDashLevel);
    EXPECT_EQ(scene()->getChildByName(getNameTableString(B::kNameId)), nullptr);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

TEST_F(DreamDashBoardWithPopupsTest, TheFirstThrowShowsTheTipUntilItsButtonIsPressed) {
    // pastFirstThrow() is left out on purpose here: the tip belongs to the first throw.
    B* screen = open();
    ASSERT_NE(screen, nullptr);
    advance(1);
    rollAndWait(screen);
    ASSERT_TRUE(screen->tipPanel()->isVisible());
    advance(1.1);
    auto* button = engine::Layout::child<engine::Button>(screen->tipPanel(), getNameTableString(327));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(press(button));
    advance(0.3);
    EXPECT_FALSE(screen->tipPanel()->isVisible());
}

// A board opened more than a day after the last purchase gift flies its banner 0.6 s later.
TEST_F(DreamDashBoardWithPopupsTest, TheAirplaneBannerCrossesTheBoardAndGoes) {
    B* screen = open();
    ASSERT_NE(screen, nullptr);
    engine::Node* banner = screen->airplaneBanner();
    // No settling time after open(), because the flight is timed from there. The checks fall at
    // 0.55 s and 0.65 s, either side of the 0.6 s start, then at 1.9 s with the banner at x = 0,
    // at 3.95 s after the second sound, and at 5.25 s when it is hidden at x = -400.
    advance(0.55);
    EXPECT_EQ(sounds("aad_gra_no"), 0);
    advance(0.1);
    EXPECT_EQ(sounds("aad_gra_no"), 1);
    EXPECT_TRUE(banner->isVisible());
    advance(1.25);
    EXPECT_FLOAT_EQ(banner->getPositionX(), 0);
    EXPECT_EQ(sounds("aad_sib_september"), 0);
    advance(2.05);
    EXPECT_EQ(sounds("aad_sib_september"), 1);
    advance(1.3);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FLOAT_EQ(banner->getPositionX(), -400);
}

TEST_F(DreamDashBoardWithPopupsTest, AWaitingFreeDiceGiftShowsWhenTheBoardOpens) {
    // Earned before the board is opened, since it is the opening that looks for a waiting gift; no
    // roll is needed.
    B::earnFreeDice(5);
    B* screen = open();
    ASSERT_NE(screen, nullptr);
    advance(1);
    auto* gift = screen->getChildByName<FreeDice>(FreeDice::kNodeName);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->dice(), 5);
}

}  // namespace
