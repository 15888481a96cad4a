// The journey's chest and end prize: what a chest draws and stores when it opens, where its prize
// goes, a board that closes meanwhile, and the end prize paid with the track started over at the claim.
#include "game/journey/journey_rewards.h"

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/layout.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/journey/journey_screens.h"
#include "game/journey/journey_state.h"
#include "game/journey/layer_asia_journey_restart.h"
#include "game/services/display_helpers.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"
#include "tests/support/test_doubles.h"
#include "tests/game/journey/fake_journey_board.h"

namespace {

using tilecore::testing::EngineTest;
using tilecore::testing::press;
using tilecore::testing::sounds;
using J = JourneyState;
using Chest = LayerAsiaJourneyChestOpen;

// Boards and layers carry names taken from the name table by id, so the lookups here resolve the
// ids the same way instead of repeating the strings.
std::string nameOf(int id) { return getNameTableString(id); }

class JourneyRewardsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tilecore::testing::openEventWindow<JourneyState>(400000);
        // The reset comes before the two setters, so guide step 10 and cell 100 are what every
        // test begins with. At step 0 a balloon chest waits for its button, which would upset the
        // timings that the other tests check.
        J::reset();
        J::setGuideStep(10);
        J::setTokenCell(100);
    }
    // The offset is how many cells ahead the balloon may carry the token; the default of 20 is
    // enough for the chest to keep a balloon. The scene holds the board, and the chest finds it by
    // its name, so a test removes the old board before it adds another.
    FakeJourneyBoard* addBoard(int offset = 20) {
        FakeJourneyBoard* board = FakeJourneyBoard::create();
        board->offset = offset;
        scene()->addChild(board, 0, nameOf(JourneyBoardView::kNameId));
        return board;
    }
    // Seeds the chest's draw so that it comes out as first, then (when first is the balloon and it is
    // redrawn) as the value the second draw gives.
    static void seedDraw(int first) {
        // Tries seeds 1 to 9999 until the first random number, taken modulo the prize count, is
        // the prize asked for.
        for (uint32_t seed = 1; seed < 10000; ++seed) {
            engine::Random::cSeed(seed);
            if (engine::Random::cRand() % Chest::kPrizeCount == first) {
                // The trial above used up the first number of this seed, so the seed is set again.
                // Without this the chest would draw the second number and get some other prize.
                engine::Random::cSeed(seed);
                return;
            }
        }
        // This ends only the helper and not the calling test, which is one reason the tests
        // compare the chest's prize with the one they asked for.
        FAIL() << "no seed draws " << first;
    }
    // Gives null when the opening is refused as well as when no chest is found under its name, so
    // one check in the test covers both.
    Chest* openChest() {
        if (!openJourneyChestOpen(scene())) return nullptr;
        return scene()->getChildByName<Chest>(kJourneyChestOpenName);
    }
    // Asks the scene anew, so a test can tell that the chest has gone without using the pointer it
    // got at the opening.
    Chest* shownChest() { return scene()->getChildByName<Chest>(kJourneyChestOpenName); }
};

TEST_F(JourneyRewardsTest, ABalloonNeedsTenCellsAheadOrTheChestDrawsAgain) {
    struct Case {
        // The cases lie on both sides of the limit: with 9 or 0 cells ahead the balloon is drawn
        // again, with 10 or 30 it is kept.
        int offset;
        bool balloon;
    } cases[] = {{9, false}, {10, true}, {30, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // A kept balloon moves the stored token, to 110 after the case with 10 cells, so each case
        // puts it back on 100.
        J::setTokenCell(100);
        FakeJourneyBoard* board = addBoard(c.offset);
        seedDraw(Chest::kBalloonPrize);
        Chest* chest = openChest();
        ASSERT_NE(chest, nullptr);
        if (c.balloon) {
            EXPECT_EQ(chest->prize(), Chest::kBalloonPrize);
            EXPECT_EQ(board->balloonsTaken, 1) << "the move is stored as the chest opens";
            EXPECT_EQ(chest->balloonCells(), c.offset);
            EXPECT_EQ(J::tokenCell(), 100 + c.offset);
        } else {
            // The second draw is not seeded to a known value; it only has to fall within prizes 0
            // to 4, which leaves the balloon out.
            EXPECT_GE(chest->prize(), 0);
            EXPECT_LE(chest->prize(), 4);
            EXPECT_EQ(board->balloonsTaken, 0);
            EXPECT_EQ(J::tokenCell(), 100);
        }
        // The hand-out comes 2.0 s after the opening: nothing is released at 1.9 s, and the last
        // 0.1 s brings it. The chest itself is gone by 2.55 s.
        advance(1.9);
        EXPECT_EQ(board->balloonsReleased, 0);
        advance(0.1);
        EXPECT_EQ(board->balloonsReleased, c.balloon ? 1 : 0);
        EXPECT_TRUE(chest->isHandedOut());
        advance(0.55);
        EXPECT_EQ(shownChest(), nullptr);
        advance(1.0);
        // The next case adds a board under the same name, and a lookup must not find this one.
        board->removeFromParent();
    }
}

TEST_F(JourneyRewardsTest, TheFirstBalloonWaitsForItsButton) {
    J::setGuideStep(0);
    FakeJourneyBoard* board = addBoard(25);
    seedDraw(Chest::kBalloonPrize);
    engine::AudioEngine::clear();
    Chest* chest = openChest();
    ASSERT_NE(chest, nullptr);
    ASSERT_EQ(chest->prize(), Chest::kBalloonPrize);
    // The move is stored at the opening, 100 + 25 = 125, although the balloon on the screen has
    // yet to wait for the press.
    EXPECT_EQ(J::tokenCell(), 125);
    // The opening part ends at frame 100, which is about 1.67 s at 60 frames a second. That is why
    // the button is still off at 1.6 s and on at 1.7 s.
    EXPECT_EQ(chest->timeline()->getEndFrame(), 100);
    EXPECT_FALSE(chest->button()->isEnabled());
    advance(1.6);
    EXPECT_FALSE(chest->button()->isEnabled());
    EXPECT_EQ(sounds("aad_ska_boy"), 0);
    advance(0.1);
    EXPECT_TRUE(chest->button()->isEnabled());
    EXPECT_EQ(sounds("aad_ska_boy"), 1);
    // Far beyond the 2.0 s after which a chest without the wait hands out its prize.
    advance(5);
    EXPECT_EQ(board->balloonsReleased, 0) << "it waits";
    ASSERT_TRUE(press(chest->button()));
    // Calls the handler directly, past the button's own state, to show that a repeated touch
    // neither restarts the flight nor takes a second balloon.
    chest->onButtonTouch(chest->button(), engine::TouchEventType::Ended);
    EXPECT_EQ(chest->timeline()->getStartFrame(), 100);
    EXPECT_EQ(chest->timeline()->getEndFrame(), 150);
    // The release comes 0.5 s after the press, so the two steps stop just before it and on it.
    advance(0.45);
    EXPECT_EQ(board->balloonsReleased, 0);
    advance(0.05);
    EXPECT_EQ(board->balloonsReleased, 1);
    EXPECT_EQ(board->balloonsTaken, 1);
    advance(0.55);
    EXPECT_EQ(shownChest(), nullptr);
}

// Prizes are stored when the chest opens and reach their counter; journey coins are credited to the
// journey before the board shows them arrive.
TEST_F(JourneyRewardsTest, EachPrizeIsStoredAtTheOpenAndCreditedOnce) {
    struct Case {
        int prize;
        int item;
        int count;
    } cases[] = {{0, kItemLightning, 2}, {2, kItemJourneyDice, 2}, {4, kItemJourneyCoins, 2000},
                 {8, kItemJourneyCoins, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prize);
        FakeJourneyBoard* board = addBoard();
        // A starting count of 700 shows that the prize is added and does not replace what was
        // there.
        J::setJourneyCoins(700);
        const int dice = J::dice();
        const int lightning = ItemInventory::count(kItemLightning);
        // The slots are edited in place and saved together, so the state is loaded first to keep
        // the other slots as stored. Progress goes from 2 to 3 and stays below the target of 5.
        J::load();
        J::configs[J::kTaskTypeSlot] = 4;
        J::configs[J::kTaskTargetSlot] = 5;
        J::configs[J::kTaskProgressSlot] = 2;
        J::save();
        const int pending = RewardJournal::pendingEntries();
        seedDraw(c.prize);
        Chest* chest = openChest();
        ASSERT_NE(chest, nullptr);
        ASSERT_EQ(chest->prize(), c.prize);
        // The prize waits as one journal entry from the opening on; the entry is gone again once
        // the prize has been credited.
        EXPECT_EQ(RewardJournal::pendingEntries(), pending + 1);
        EXPECT_EQ(J::taskProgress(), 3) << "an opened chest counts for its task";
        advance(2.0);
        ASSERT_TRUE(chest->isHandedOut());
        // Now 2.75 s after the opening, still before the coins arrive; the next 0.1 s brings them.
        // With prize 4 the board is then shown 2000 once, while the stored count already reads
        // 2700.
        advance(0.75);
        if (c.item == kItemJourneyCoins) {
            EXPECT_TRUE(board->shownCoins.empty());
            advance(0.1);
            ASSERT_EQ(board->shownCoins, std::vector<int>{c.count});
            EXPECT_EQ(board->storedWhenShown, 700 + c.count) << "the counter shows the stored count";
        }
        advance(1.0);
        EXPECT_EQ(RewardJournal::pendingEntries(), pending);
        // Each of the three counters is checked for every prize, so a prize credited to the wrong
        // counter would show up as well.
        EXPECT_EQ(J::journeyCoins(), 700 + (c.item == kItemJourneyCoins ? c.count : 0));
        EXPECT_EQ(J::dice(), dice + (c.item == kItemJourneyDice ? c.count : 0));
        EXPECT_EQ(ItemInventory::count(kItemLightning), lightning + (c.item == kItemLightning ? c.count : 0));
        board->removeFromParent();
    }
}

// Beside the board the chest goes on to fly its prize to the coin counter; on the board it goes with it,
// and what it stored is credited then.
TEST_F(JourneyRewardsTest, ABoardClosedDuringTheChestLosesNothing) {
    struct Case {
        int prize;
        int journeyCoins;
        int cells;
        bool onBoard;
    } cases[] = {{8, 5000, 0, false}, {6, 3000, 0, true}, {2, 0, 0, true},
                 {Chest::kBalloonPrize, 0, 20, false}, {Chest::kBalloonPrize, 0, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.prize) + (c.onBoard ? " on the board" : " beside the board"));
        J::setJourneyCoins(0);
        J::setTokenCell(100);
        const int dice = J::dice();
        FakeJourneyBoard* board = addBoard(20);
        seedDraw(c.prize);
        // Both branches of the conditional need one type, so the board is cast to the node type
        // that it shares with the scene.
        ASSERT_TRUE(openJourneyChestOpen(c.onBoard ? static_cast<engine::Node*>(board) : scene()));
        auto* chest = (c.onBoard ? static_cast<engine::Node*>(board) : scene())->getChildByName<Chest>(kJourneyChestOpenName);
        ASSERT_NE(chest, nullptr);
        ASSERT_EQ(chest->prize(), c.prize);
        EXPECT_EQ(board->balloonsTaken, c.prize == Chest::kBalloonPrize ? 1 : 0) << "the board is found either way";
        // One second is before the hand-out at 2.0 s, so the board goes while the prize is stored
        // but not yet given.
        advance(1.0);
        board->removeFromParent();  // and it is gone at the end of the frame
        advance(4.0);
        EXPECT_EQ(shownChest(), nullptr);
        EXPECT_EQ(J::dice(), dice + (c.prize == 2 ? 2 : 0));
        EXPECT_EQ(J::journeyCoins(), c.journeyCoins) << "credited once, without a board to show them";
        EXPECT_EQ(J::tokenCell(), 100 + c.cells) << "the balloon's move was stored at the open";
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    }
}

TEST_F(JourneyRewardsTest, TheEndPrizeCountsUpAndShowsTheJourneyCoins) {
    J::setJourneyCoins(12345);
    engine::AudioEngine::clear();
    ASSERT_TRUE(openJourneyReward(scene()));
    auto* layer = scene()->getChildByName<JourneyRewardLayer>(nameOf(kJourneyRewardLayerNameId));
    ASSERT_NE(layer, nullptr);
    // Opening again reports success but adds no second layer, as the single opening sound shows.
    EXPECT_TRUE(openJourneyReward(scene()));
    EXPECT_EQ(sounds("aad_int_variable"), 1) << "one of a kind";
    EXPECT_EQ(sounds("aad_rin_august"), 1);
    EXPECT_EQ(layer->timeline()->getEndFrame(), 250);
    EXPECT_EQ(layer->bonusLabel()->getString(), "+12,345");
    advance(0.5);
    // Takes the digits before the first comma, so a label of 30,000 gives 30, which can be
    // compared with the number of steps.
    const int shown = std::stoi(layer->amountLabel()->getString().substr(0, layer->amountLabel()->getString().find(',')));
    // Half a second is about 30 frames at one step a frame; the bounds leave room for a late
    // start.
    EXPECT_GT(layer->ticks(), 20);
    EXPECT_LT(layer->ticks(), 40);
    EXPECT_GE(shown, layer->ticks()) << "1000 a step, in thousands";
    // After 2.0 s all 100 steps are done and the count rests at 100000. The journey coins join
    // later: at 2.5 s the label is unchanged, at 3.25 s it reads 100000 + 12345.
    advance(1.5);
    EXPECT_EQ(layer->ticks(), 100);
    EXPECT_EQ(layer->amountLabel()->getString(), TextFormatter::formatNumber(100000));
    advance(0.5);
    EXPECT_EQ(sounds("aad_che_refer"), 1);
    EXPECT_EQ(layer->amountLabel()->getString(), TextFormatter::formatNumber(100000));
    advance(0.75);
    EXPECT_EQ(layer->amountLabel()->getString(), TextFormatter::formatNumber(112345));
}

// The claim pays 100000 and the journey coins once and starts the track over in its own frame; the
// restart popup follows when the layer goes.
TEST_F(JourneyRewardsTest, TheClaimPaysOnceAndStartsTheTrackOver) {
    J::setJourneyCoins(4200);
    J::setTokenCell(375);
    ASSERT_TRUE(openJourneyReward(scene()));
    auto* layer = scene()->getChildByName<JourneyRewardLayer>(nameOf(kJourneyRewardLayerNameId));
    ASSERT_NE(layer, nullptr);
    advance(3.5);
    // The balance and the journal are read before the press, so the checks below measure what the
    // claim alone adds.
    const int coins = CoinWallet::balance();
    const int pending = RewardJournal::pendingEntries();
    tilecore::testing::PostCounter checks("check_show_layer");
    ASSERT_TRUE(press(layer->claimButton()));
    // No time has passed since the press, so these checks prove that the payment and the new start
    // are stored together, before any closing animation.
    EXPECT_EQ(RewardJournal::pendingEntries(), pending + 1);
    EXPECT_EQ(J::tokenCell(), 0);
    EXPECT_EQ(J::journeyCoins(), 0);
    EXPECT_EQ(J::dice(), J::kStartDice);
    EXPECT_FALSE(layer->claimButton()->isEnabled());
    // The button is already off, so the handler is called directly to prove that it refuses a
    // second claim by itself.
    layer->onButtonTouch(layer->claimButton(), engine::TouchEventType::Ended);
    EXPECT_EQ(RewardJournal::pendingEntries(), pending + 1) << "a second press pays nothing";
    advance(2.0);
    EXPECT_EQ(layer->timeline()->getStartFrame(), 255);
    EXPECT_EQ(layer->timeline()->getEndFrame(), 290);
    EXPECT_EQ(scene()->getChildByName("LayerAsiaJourneyRestart"), nullptr);
    advance(0.1);
    EXPECT_NE(scene()->getChildByName("LayerAsiaJourneyRestart"), nullptr);
    EXPECT_EQ(scene()->getChildByName(nameOf(kJourneyRewardLayerNameId)), nullptr);
    advance(2.0);
    // 100000 and the 4200 journey coins held at the claim, although the journey's own count was
    // set to 0 in the same step.
    EXPECT_EQ(CoinWallet::balance(), coins + 104200);
    EXPECT_EQ(RewardJournal::pendingEntries(), pending);
    EXPECT_EQ(checks.count, 0) << "it hands over to the restart popup";
}

TEST_F(JourneyRewardsTest, AKillBetweenTheClaimAndTheRestartPopupPaysOnce) {
    useMemoryDisk();
    J::setJourneyCoins(900);
    J::setTokenCell(375);
    ASSERT_TRUE(openJourneyReward(scene()));
    auto* layer = scene()->getChildByName<JourneyRewardLayer>(nameOf(kJourneyRewardLayerNameId));
    ASSERT_NE(layer, nullptr);
    advance(3.5);
    const int coins = CoinWallet::balance();
    ASSERT_TRUE(press(layer->claimButton()));
    // One frame and another 0.3 s pass, well before the restart popup, which follows about 2 s
    // after the claim. The restart then sees only the settings committed by that time.
    frame();
    advance(0.3);
    restartOn(committedSettings());
    EXPECT_EQ(J::tokenCell(), 0);
    EXPECT_EQ(J::journeyCoins(), 0);
    // The entry left by the claim is settled once at the start, paying 100000 + 900; the second
    // call finds nothing left to pay.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 1);
    EXPECT_EQ(CoinWallet::balance(), coins + 100900);
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
}

// On a tall screen both layers sit 80 higher.
TEST_F(JourneyRewardsTest, EveryLayoutHoldsTheChildrenItsScreenLooksUp) {
    addBoard();
    for (int tall : {0, 1}) {
        SCOPED_TRACE(tall);
        setTallScreen(tall);
        Chest* chest = openChest();
        ASSERT_NE(chest, nullptr);
        EXPECT_FLOAT_EQ(chest->root()->getPositionY(), tall ? 80.0f : 0.0f);
        ASSERT_TRUE(openJourneyReward(scene()));
        auto* reward = scene()->getChildByName<JourneyRewardLayer>(nameOf(kJourneyRewardLayerNameId));
        ASSERT_NE(reward, nullptr);
        EXPECT_FLOAT_EQ(reward->root()->getPositionY(), tall ? 80.0f : 0.0f);
        // Only one reward layer can be open, so without the removal the second pass would measure
        // the layer laid out for the first screen height.
        chest->removeFromParent();
        reward->removeFromParent();
    }
    setTallScreen(0);
    // Read once at the end, so it covers the lookups of both layers at both screen heights.
    EXPECT_EQ(engine::Layout::strictFailures(), 0);
}

}  // namespace
