// The shell climb's rules without its screen: the bank text, the start's price, the draw of a floor and
// where the ghost lies, treats, collect and give up, and what a kill leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_lives.h"
#include "game/minigames/layer_shell_event.h"
#include "game/services/game_clock.h"
#include "game/services/reward_journal.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/fixture.h"

using namespace tilecore::testing;

namespace {

using Shell = LayerShellEvent;
using Bank = LayerShellEvent::Bank;

// Drives LayerShellEvent's rules through the settings store: a test plants the floor, last ghost
// floor, treats and bank, calls a rule, and reads back the store, the wallet and the reward
// journal. Draws are compared with a second implementation run on the same seed and clock. Kills
// are played by copying the committed settings, dropping the layer and restarting on the copy, so
// whatever lived in memory alone is lost.
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Adds the difference to the present balance, which is negative when the target is lower.
void setBalance(int coins) { CoinWallet::add(coins - CoinWallet::balance()); }

// Sets the two floors and nothing else: the found-ghost flag, the treat count and the bank stay as
// they were. A lastGhost of -1 stands for a climb that has met no ghost yet.
void standOn(int floor, int lastGhost) {
    store().setInt(Shell::kFloorKey, floor);
    store().setInt(Shell::kGhostFloorKey, lastGhost);
}

// The layer's rules only: no screen is built.
engine::Ref<LayerShellEvent> rulesLayer() {
    // The Ref takes its own reference, so releasing the one from new leaves it the sole owner. The
    // bank is read from the store here, so a test must write its settings before it calls this.
    auto* layer = new LayerShellEvent();
    engine::Ref<LayerShellEvent> keep(layer);
    layer->release();
    keep->loadRewards();
    return keep;
}

// The draw written out step by step, for the same seed and clock.
struct ReferenceDraw {
    // What lies under each shell: a reward kind from 0 to 12, or 13 for the ghost.
    std::array<int, 4> shells{};
    int ghost = 0;
    int tRoll = 0;
};
// The order of the calls is the rule under test: a number drawn earlier, later or once too often
// shifts every number after it. The clock is read as well, so the same seed gives another draw at
// another second.
ReferenceDraw referenceDraw(int f, int lastGhost, int pick) {
    const auto r = [] { return engine::Random::cRand(); };
    const auto now = [] { return static_cast<uint32_t>(secondsNow()); };
    ReferenceDraw d;
    for (int i = 0; i < 4; ++i) {
        int c = r() % 13;
        const int roll = r() % 100;
        // A roll of 0 to 24 lets the clock have a say: when the seconds end in 0 to 4, the kind is
        // drawn again from 9 to 12. The extra number is drawn just when both conditions hold.
        if (roll <= 24) {
            const int s = static_cast<int>(now() % 10);
            if (s <= 4) c = 9 + r() % 4;
        }
        // Half of the kinds 12 and 7 are turned into one of 2 to 5. This comes after the clock's
        // redraw, so a 12 from there can be turned as well.
        if (c == 12 || c == 7) {
            if (r() % 100 <= 49) c = 2 + r() % 4;
        }
        d.shells[static_cast<std::size_t>(i)] = c;
    }
    // The clock, not the generator, places the ghost, so this step uses up no random number.
    int g = static_cast<int>(now() % 4);
    // Below floor 4 a ghost under the pick moves to the next shell, with pick 3 wrapping round to
    // shell 0. The next line does the same for floors within two of the last ghost.
    if (f < 4 && g == pick) g = (pick + 1) % 4;
    if (f - lastGhost <= 2 && g == pick) g = (pick + 1) % 4;
    d.tRoll = r() % 3;
    // The floors that may pass before a ghost is forced, using integer division: floor 4 gives 5
    // to 7, floor 14 gives 4 to 6 and floor 20 gives 3 to 5.
    const int t = d.tRoll + 5 - (f + 5) / 10;
    // Comes after the two moves and so overrides them: once enough floors have passed, the ghost
    // lies under the pick wherever the clock had put it.
    if (f - lastGhost >= t) g = pick;
    // Written last, over the reward already drawn for that shell, so the ghost's place does not
    // change how many numbers are drawn.
    d.shells[static_cast<std::size_t>(g)] = 13;
    d.ghost = g;
    return d;
}

// Draws floor f for pick under seed, and the reference for the same seed and clock.
struct DrawPair {
    bool drawn = false;
    Shell::Draw draw;
    ReferenceDraw reference;
    // The number that follows each draw. If drawFloor takes one number more or fewer than the
    // reference, the two differ even when the shells happen to agree.
    int nextRand = 0;
    int nextReferenceRand = 0;
};
// The generator is seeded again before the real draw, and the clock is not moved in between, as
// both sides read it. The floors are planted just before drawFloor, which takes them from the
// store and records a ghost there.
DrawPair drawBoth(uint32_t seed, int f, int lastGhost, int pick) {
    DrawPair p;
    engine::Random::seed(seed);
    p.reference = referenceDraw(f, lastGhost, pick);
    p.nextReferenceRand = engine::Random::cRand();
    standOn(f, lastGhost);
    engine::Random::seed(seed);
    p.drawn = Shell::drawFloor(pick, p.draw);
    p.nextRand = engine::Random::cRand();
    return p;
}

class ShellRulesTest : public EngineTest {};

TEST_F(ShellRulesTest, BankTextReadsThirteenCountsOrNone) {
    const Bank empty{};
    const Bank sample{0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    // A text needs thirteen pieces and more than 22 characters: the 22-character case also splits
    // into thirteen but gives the empty bank, while the 23 characters of "empty pieces read 0" are
    // accepted. Counts are held to 0 to 600.
    struct Case {
        const char* name;
        std::string text;
        Bank bank;
    } cases[] = {
        {"as saved", "0*2*0*0*1*0*0*0*0*0*0*0*0", sample},
        {"too short", "1*2*3", empty},
        {"22 characters", "1*1*1*1*1*1*1*1*1*1***", empty},
        {"twelve pieces", "10*10*10*10*10*10*10*10*10*10*10*10", empty},
        {"pieces past 13 ignored", "0*2*0*0*1*0*0*0*0*0*0*0*0*7*7", sample},
        {"words read 0", "abc*2*x*0*1*0*0*0*0*0*0*0*zz", sample},
        {"empty pieces read 0", "0*2*0*0*1*0*0*0*0*0*0**", sample},
        {"huge counts saturate, then stop at the bound", "99999999999*2*0*0*1*0*0*0*0*0*0*0*700",
         {600, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 600}},
        {"negative counts read 0", "-5*2*0*0*1*0*0*0*0*0*0*0*-2147483648", sample},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().setString(Shell::kRewardsKey, c.text);
        // The static reader and a freshly loaded layer must agree on every text. Saving then
        // writes the cleaned counts, which must read back unchanged.
        EXPECT_EQ(Shell::storedRewards(), c.bank);
        auto layer = rulesLayer();
        EXPECT_EQ(layer->rewards(), c.bank);
        layer->saveRewards();
        EXPECT_EQ(Shell::parseRewards(store().getString(Shell::kRewardsKey)), c.bank);
    }
    EXPECT_EQ(Shell::rewardsText(sample), "0*2*0*0*1*0*0*0*0*0*0*0*0");
}

TEST_F(ShellRulesTest, RewardLabelsAndWhatEachKindGrants) {
    // A coin shell is worth 1500, so two read 3000. A shell of kind 1 gives 30 minutes and one of
    // kind 8 or 11 gives 10; the item kinds show their plain count.
    struct Case {
        int kind;
        int count;
        const char* label;
        GameItem item;
    } cases[] = {
        {0, 2, "3000", kItemCoins},         {1, 2, "60min", kItemUnlimitedLives},
        {2, 2, "x2", kItemHint},            {3, 1, "x1", kItemLightning},
        {6, 3, "x3", kItemPreLevel6},       {7, 1, "x1", kItemShuffle},
        {8, 2, "20min", kItemUnlimitedLightning}, {11, 1, "10min", kItemUnlimitedPreLevel6},
        {12, 4, "x4", kItemRocket},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Shell::rewardText(c.kind, c.count), c.label);
        EXPECT_EQ(Shell::rewardItem(c.kind), c.item);
    }
    const Bank twoCoins{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(Shell::entryText(twoCoins, 0, false), "3000");
    // The top adds 100000 to the coin entry alone, even with no coin shell in the bank; entry 12
    // below stays the same.
    EXPECT_EQ(Shell::entryText(twoCoins, 0, true), "103000");
    EXPECT_EQ(Shell::entryText(Bank{}, 0, true), "100000");
    EXPECT_EQ(Shell::entryText(twoCoins, 12, true), "x1");
}

TEST_F(ShellRulesTest, StartTakesTicketsAndCoinsForTheMissingOnes) {
    // A start costs ten tickets, and each missing one 2000 coins: with none held it takes 20000 of
    // the 25000 and leaves 5000. A count that was never written passes for ten.
    struct Case {
        const char* name;
        int tickets;  // -1: never written
        int balance;
        Shell::StartResult result;
        int balanceAfter;
        int ticketsAfter;
        int floorAfter;
        std::vector<std::string> posts;
    } cases[] = {
        {"never written: ten, free", -1, 0, Shell::StartResult::Started, 0, 0, 0, {}},
        {"ten tickets", 10, 500, Shell::StartResult::Started, 500, 0, 0, {}},
        {"nine tickets, 1999 coins", 9, 1999, Shell::StartResult::NeedCoins, 1999, 9, -1, {"show_coins_store"}},
        {"nine tickets, 2000 coins", 9, 2000, Shell::StartResult::Started, 0, 0, 0, {"gold_count_change"}},
        {"no tickets", 0, 25000, Shell::StartResult::Started, 5000, 0, 0, {"gold_count_change"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty store, without which the first could not have an unwritten
        // ticket count and the others would find a climb under way.
        store().useMemory();
        setBalance(c.balance);
        if (c.tickets >= 0) store().setInt(Shell::kTicketKey, c.tickets);
        // Leftovers of an earlier climb, planted to show that a start clears the treats and the
        // ghost floor but not the bank.
        store().setInt(Shell::kTreatKey, 3);
        store().setInt(Shell::kGhostFloorKey, 7);
        store().setString(Shell::kRewardsKey, "1*0*0*0*0*0*0*0*0*0*0*0*0");
        // Made after the balance is set, so it holds the posts of startClimb alone.
        PostRecorder posts;
        EXPECT_EQ(Shell::startClimb(), c.result);
        EXPECT_EQ(posts.posts, c.posts);
        EXPECT_EQ(CoinWallet::balance(), c.balanceAfter);
        EXPECT_EQ(Shell::ticketCount(), c.ticketsAfter);
        EXPECT_EQ(Shell::floor(), c.floorAfter);
        if (c.result == Shell::StartResult::Started) {
            EXPECT_EQ(Shell::ghostFloor(), -1);
            EXPECT_EQ(Shell::treatPrice(), 0);
        }
        // A start keeps a bank left from a climb cut short.
        EXPECT_EQ(Shell::storedRewards()[0], 1);
    }
    // The last case left a climb standing on floor 0, which already counts as climbing.
    EXPECT_EQ(Shell::startClimb(), Shell::StartResult::AlreadyClimbing);
}

TEST_F(ShellRulesTest, DrawTakesRandomNumbersAndTheClockInOrder) {
    struct Case {
        int floor;
        int lastGhost;
        int pick;
        int clockStep;  // seconds the clock moves first, to vary secondsNow % 10 and % 4
    } cases[] = {
        {0, -1, 0, 0}, {0, -1, 3, 3}, {3, -1, 1, 1}, {4, -1, 2, 2}, {9, 5, 0, 5},
        {10, 10, 1, 7}, {14, 10, 2, 4}, {20, 14, 3, 6}, {28, 24, 0, 9}, {28, -1, 1, 8},
    };
    int seenTimed = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The steps add up from case to case, as the clock is never set back.
        engine::WallClock::advance(c.clockStep);
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << "case " << i << " seed " << seed);
            const DrawPair p = drawBoth(seed, c.floor, c.lastGhost, c.pick);
            ASSERT_TRUE(p.drawn);
            EXPECT_EQ(p.draw.shells, p.reference.shells);
            EXPECT_EQ(p.draw.ghostShell, p.reference.ghost);
            EXPECT_EQ(p.draw.kind, p.reference.shells[static_cast<std::size_t>(c.pick)]);
            // As many numbers drawn as the reference drew.
            EXPECT_EQ(p.nextRand, p.nextReferenceRand);
            // The ghost's floor is recorded when the pick finds it; a ghost under another shell
            // leaves the old value.
            EXPECT_EQ(Shell::ghostFloor(), p.draw.ghost() ? c.floor : c.lastGhost);
            for (int s : p.draw.shells) seenTimed += s >= 9 && s <= 11;
        }
    }
    EXPECT_GT(seenTimed, 0);
}

TEST_F(ShellRulesTest, WhereTheGhostCanStrike) {
    // Floors 0..3 of a fresh climb: never, whatever the numbers and the clock.
    for (int f = 0; f <= 3; ++f)
        for (int pick = 0; pick < 4; ++pick)
            for (uint32_t seed = 1; seed <= 60; ++seed) {
                // Moving the clock a second per seed takes the ghost's first place through all
                // four shells. Nor can it be forced here: floor 3 is 4 floors past -1, and T is at
                // least 5.
                engine::WallClock::advance(1);
                const DrawPair p = drawBoth(seed, f, -1, pick);
                ASSERT_TRUE(p.drawn);
                EXPECT_FALSE(p.draw.ghost()) << "floor " << f << " pick " << pick << " seed " << seed;
            }
    // The two floors after a ghost floor (and the ghost floor itself after a treat): never.
    for (int f = 10; f <= 12; ++f)
        for (int pick = 0; pick < 4; ++pick)
            for (uint32_t seed = 1; seed <= 60; ++seed) {
                // On floors 10 to 12 T is at least 5 - 1 = 4 while at most 2 floors have passed,
                // so no roll forces the ghost.
                engine::WallClock::advance(1);
                EXPECT_FALSE(drawBoth(seed, f, 10, pick).draw.ghost()) << "floor " << f << " seed " << seed;
            }
    // Forced when T floors have passed: floor 4 of a fresh climb and floor 14 after a ghost on 10, each
    // with the T roll 0; with the ghost drawn elsewhere by the clock, other rolls find a reward.
    struct Forced {
        int floor;
        int lastGhost;
    } forced[] = {{4, -1}, {14, 10}};
    for (const Forced& c : forced) {
        int forcedSeen = 0, spared = 0;
        for (uint32_t seed = 1; seed <= 120; ++seed) {
            engine::WallClock::advance(1);
            // The shell next to the one the clock gives the ghost, so the pick can meet it by
            // force alone. Floor 4 is 5 floors past -1 and T is 5 to 7; floor 14 is 4 past 10 and
            // T is 4 to 6: both are reached with roll 0 and no other.
            const int pick = (static_cast<int>(static_cast<uint32_t>(secondsNow()) % 4) + 1) % 4;
            const DrawPair p = drawBoth(seed, c.floor, c.lastGhost, pick);
            EXPECT_EQ(p.draw.ghost(), p.reference.tRoll == 0) << "floor " << c.floor << " seed " << seed;
            (p.draw.ghost() ? forcedSeen : spared)++;
        }
        // Both outcomes must have come up, or the comparison above would have tested one side
        // alone.
        EXPECT_GT(forcedSeen, 0);
        EXPECT_GT(spared, 0);
    }
}

TEST_F(ShellRulesTest, NoShellsWithoutAClimbAtTheTopOrOnAFoundGhost) {
    Shell::Draw d;
    EXPECT_FALSE(Shell::drawFloor(0, d));  // no climb
    // Floor 29 is the top, where there is nothing left to draw; the picks refused below are those
    // outside 0 to 3.
    standOn(29, -1);
    EXPECT_FALSE(Shell::drawFloor(0, d));
    standOn(5, -1);
    EXPECT_FALSE(Shell::drawFloor(4, d));
    EXPECT_FALSE(Shell::drawFloor(-1, d));
    store().setInt(Shell::kGhostFoundKey, 1);
    EXPECT_FALSE(Shell::drawFloor(0, d));
}

// A pick is stored in its own frame: a kill before the reveal leaves the floor it reached and the bank.
TEST_F(ShellRulesTest, APickIsStoredBeforeItsReveal) {
    useMemoryDisk();
    standOn(5, 3);
    store().setString(Shell::kRewardsKey, "0*0*0*0*0*0*0*0*0*0*0*0*4");
    frame();
    auto layer = rulesLayer();
    Shell::Draw d;
    // Floor 5 after a ghost on 3: T is at least 4, F - G is 2, so the ghost cannot strike.
    ASSERT_TRUE(layer->pickShell(1, d));
    ASSERT_FALSE(d.ghost());
    EXPECT_EQ(layer->shellContents(), d.shells);
    EXPECT_EQ(layer->ghostShell(), d.ghostShell);
    // The bank before the pick plus one shell of the drawn kind: a kind 12 would make the last
    // count 5.
    Bank expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4};
    expected[static_cast<std::size_t>(d.kind)] += 1;
    EXPECT_EQ(layer->rewards(), expected);
    frame();
    const SettingsCopy disk = committedSettings();
    // Dropped before the restart, so the bank checked below can come from the copied settings
    // alone.
    layer.reset();
    restartOn(disk);
    // The pick itself moved the climb from floor 5 to 6, without waiting for a reveal.
    EXPECT_EQ(Shell::floor(), 6);
    EXPECT_FALSE(Shell::ghostFound());
    EXPECT_EQ(rulesLayer()->rewards(), expected);
}

TEST_F(ShellRulesTest, AFoundGhostSurvivesAKillUntilATreatOrAGiveUp) {
    useMemoryDisk();
    store().setString(Shell::kRewardsKey, "2*0*0*0*0*0*0*0*0*0*0*0*0");
    auto layer = rulesLayer();
    Shell::Draw d;
    // Floor 20 with no ghost yet: F - G = 21 is past every T, the ghost is under any pick.
    standOn(20, -1);
    ASSERT_TRUE(layer->pickShell(2, d));
    ASSERT_TRUE(d.ghost());
    EXPECT_EQ(layer->ghostShell(), 2);
    frame();
    const SettingsCopy disk = committedSettings();
    layer.reset();
    restartOn(disk);

    EXPECT_TRUE(Shell::ghostFound());
    EXPECT_EQ(Shell::floor(), 20);
    EXPECT_EQ(Shell::ghostFloor(), 20);
    EXPECT_EQ(Shell::storedRewards()[0], 2);
    // Until the ghost is dealt with, neither a draw nor a collect goes through, and the refused
    // collect leaves the bank as it was.
    EXPECT_FALSE(Shell::drawFloor(0, d));
    EXPECT_FALSE(Shell::canCollect());
    EXPECT_TRUE(rulesLayer()->collectRewards().empty());
    EXPECT_EQ(Shell::storedRewards()[0], 2);

    // An empty wallet shows that the first treat costs nothing.
    setBalance(0);
    EXPECT_EQ(Shell::buyTreat(), Shell::TreatResult::Bought);  // the first treat is free
    EXPECT_FALSE(Shell::ghostFound());
    EXPECT_EQ(Shell::floor(), 20);
    // The climb goes on from the same floor. The ghost was met on floor 20 itself, so this draw
    // cannot find it again, and a second treat has nothing to buy off.
    EXPECT_TRUE(Shell::drawFloor(0, d));
    EXPECT_EQ(Shell::buyTreat(), Shell::TreatResult::NoGhost);
}

TEST_F(ShellRulesTest, TreatPricesAndTooFewCoins) {
    standOn(12, 12);
    setBalance(1000000);
    // Indexed by the treats already bought in this climb: the first is free, the next two cost
    // 15000 and later ones 35000. Together they come to 380000, well within the million set above.
    const int prices[] = {0, 15000, 15000, 35000, 35000, 35000, 35000, 35000, 35000, 35000, 35000, 35000, 35000};
    for (std::size_t i = 0; i < std::size(prices); ++i) {
        SCOPED_TRACE(i);
        // Each purchase clears the flag, so it is set again for the next round; without it
        // buyTreat answers NoGhost.
        store().setInt(Shell::kGhostFoundKey, 1);
        EXPECT_EQ(Shell::treatPrice(), prices[i]);
        const int before = CoinWallet::balance();
        ASSERT_EQ(Shell::buyTreat(), Shell::TreatResult::Bought);
        EXPECT_EQ(CoinWallet::balance(), before - prices[i]);
    }
    // A damaged count reads within range.
    store().setInt(Shell::kTreatKey, 500);
    EXPECT_EQ(Shell::treatPrice(), 35000);

    // One treat bought puts the price at 15000, and the balance below is a single coin short of
    // it. The refusal must leave the coins, the ghost and the price alone.
    store().setInt(Shell::kTreatKey, 1);
    store().setInt(Shell::kGhostFoundKey, 1);
    setBalance(14999);
    {
        PostRecorder posts;
        EXPECT_EQ(Shell::buyTreat(), Shell::TreatResult::NeedCoins);
        EXPECT_EQ(posts.posts, std::vector<std::string>{"show_coins_store"});
    }
    EXPECT_EQ(CoinWallet::balance(), 14999);
    EXPECT_TRUE(Shell::ghostFound());
    EXPECT_EQ(Shell::treatPrice(), 15000);
    setBalance(15000);
    EXPECT_EQ(Shell::buyTreat(), Shell::TreatResult::Bought);
    EXPECT_EQ(CoinWallet::balance(), 0);
    // The count has gone from 1 to 2, and the third treat costs the same as the second.
    EXPECT_EQ(Shell::treatPrice(), 15000);
}

TEST_F(ShellRulesTest, CollectGrantsTheBankOnce) {
    struct Case {
        const char* name;
        int floor;
        std::string bank;
        // 1500 for each coin shell, plus 100000 at the top: three shells there give 4500 + 100000
        // = 104500.
        int coinEntry;
        int coins;
        int lightningSeconds;
        int livesSeconds;
        int rockets;
    } cases[] = {
        {"the top without a coin shell", 29, "", 100000, 100000, 0, 0, 0},
        {"the top with three coin shells", 29, "3*0*0*0*0*0*0*0*0*0*0*0*0", 104500, 104500, 0, 0, 0},
        // One shell of kind 8 reads "10min" and grants what it reads.
        {"below the top", 7, "2*0*0*0*0*0*0*0*1*0*0*0*0", 3000, 3000, 600, 0, 0},
        {"two timed shells", 7, "2*0*0*0*0*0*0*0*2*0*0*0*0", 3000, 3000, 1200, 0, 0},
        {"lives and rockets", 1, "0*2*0*0*0*0*0*0*0*0*0*0*3", 0, 0, 0, 3600, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().useMemory();
        setBalance(0);
        standOn(c.floor, -1);
        store().setInt(Shell::kTreatKey, 2);
        store().setString(Shell::kRewardsKey, c.bank);
        const int rocketsBefore = ItemInventory::count(kItemRocket);
        auto layer = rulesLayer();
        const bool top = Shell::topReached();
        EXPECT_EQ(Shell::coinEntryValue(layer->rewards(), top), c.coinEntry);
        if (top) {
            // At the top the coin entry is shown as at least one shell, so the 100000 has a place
            // to appear even when no coin shell was found.
            EXPECT_EQ(Shell::shownBank(layer->rewards(), top)[0], std::max(layer->rewards()[0], 1));
        }

        // Collecting empties the bank, ends the climb and enters the grants in the journal;
        // settleCollect credits them later. That is why the balance is still 0 below and a second
        // collect returns nothing.
        const auto grants = layer->collectRewards();
        EXPECT_FALSE(grants.empty());
        // Claimed and the climb ended at the press; credited at the end of the animation.
        EXPECT_EQ(CoinWallet::balance(), 0);
        EXPECT_EQ(Shell::floor(), -1);
        EXPECT_EQ(Shell::ghostFloor(), -1);
        // The count is written as 0 and not removed, since a start would take a missing one for
        // ten tickets.
        EXPECT_EQ(Shell::ticketCount(), 0);
        EXPECT_EQ(Shell::treatPrice(), 0);
        EXPECT_EQ(store().getString(Shell::kRewardsKey), "0*0*0*0*0*0*0*0*0*0*0*0*0");
        EXPECT_EQ(layer->rewards(), Bank{});
        EXPECT_TRUE(layer->collectRewards().empty());

        // Called twice because the second call must credit nothing more.
        layer->settleCollect();
        layer->settleCollect();
        layer.reset();
        EXPECT_EQ(CoinWallet::balance(), c.coins);
        EXPECT_EQ(ItemInventory::unlimitedSecondsLeft(kItemLightning), c.lightningSeconds);
        EXPECT_EQ(LayerLives::unlimitedSecondsLeft(), c.livesSeconds);
        EXPECT_EQ(ItemInventory::count(kItemRocket) - rocketsBefore, c.rockets);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    }
}

TEST_F(ShellRulesTest, CollectOpensFromFloorOne) {
    store().setString(Shell::kRewardsKey, "2*0*0*0*0*0*0*0*0*0*0*0*0");
    // On floor 0 no shell has been opened in this climb, so even a bank left from an earlier one
    // cannot be collected yet.
    standOn(0, -1);
    EXPECT_FALSE(Shell::canCollect());
    EXPECT_TRUE(rulesLayer()->collectRewards().empty());
    EXPECT_EQ(Shell::storedRewards()[0], 2);
    standOn(1, -1);
    EXPECT_TRUE(Shell::canCollect());
}

// The press claims what the bank is worth: a kill during the animation still credits it, once.
TEST_F(ShellRulesTest, AKillDuringTheCollectCreditsTheBankOnce) {
    useMemoryDisk();
    setBalance(0);
    standOn(9, -1);
    store().setString(Shell::kRewardsKey, "4*0*0*0*0*0*0*0*0*0*0*0*0");
    auto layer = rulesLayer();
    // Four coin shells at 1500 each; floor 9 is below the top, so nothing is added.
    ASSERT_EQ(layer->collectRewards(), (std::vector<Shell::Grant>{{kItemCoins, 6000}}));
    frame();
    const SettingsCopy disk = committedSettings();
    layer.reset();
    restartOn(disk);
    // The journal entry outlived the kill, and settling it at start-up makes the credit. The one
    // entry settled is the whole collect.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 1);
    EXPECT_EQ(CoinWallet::balance(), 6000);
    EXPECT_EQ(Shell::floor(), -1);
    EXPECT_EQ(rulesLayer()->rewards(), Bank{});
}

TEST_F(ShellRulesTest, GiveUpLosesTheBank) {
    standOn(8, 8);
    store().setInt(Shell::kGhostFoundKey, 1);
    store().setInt(Shell::kTreatKey, 4);
    store().setString(Shell::kRewardsKey, "5*1*0*0*0*0*0*0*0*0*0*0*2");
    auto layer = rulesLayer();
    layer->giveUp();
    EXPECT_EQ(layer->rewards(), Bank{});
    EXPECT_EQ(store().getString(Shell::kRewardsKey), "0*0*0*0*0*0*0*0*0*0*0*0*0");
    EXPECT_EQ(Shell::floor(), -1);
    EXPECT_EQ(Shell::ghostFloor(), -1);
    EXPECT_FALSE(Shell::ghostFound());
    EXPECT_EQ(Shell::treatPrice(), 0);
    EXPECT_EQ(Shell::ticketCount(), 0);
    // Giving up enters nothing in the journal, so no later start can pay out the lost bank.
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

TEST_F(ShellRulesTest, ANewWindowEndsTheClimbButKeepsTheBank) {
    standOn(6, 6);
    store().setInt(Shell::kGhostFoundKey, 1);
    store().setString(Shell::kRewardsKey, "5*1*0*0*0*0*0*0*0*0*0*0*2");
    // Unlike giveUp, this leaves the bank in the store, where the next climb finds it, as
    // startClimb does not clear it either.
    Shell::resetProgress();
    EXPECT_EQ(Shell::floor(), -1);
    EXPECT_FALSE(Shell::ghostFound());
    EXPECT_EQ(Shell::ticketCount(), 0);
    EXPECT_EQ(Shell::storedRewards(), (Bank{5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
}

}  // namespace
