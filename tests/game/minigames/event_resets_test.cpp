// What the resets of a new window write, and how the events' stored lists read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/journey/journey_state.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/services/game_clock.h"
#include "game/shop/flower_sale_layer.h"
#include "game/shop/magical_sale_layer.h"
#include "game/shop/treasure_express_layer.h"
#include "game/shop/treasure_wheel_layer.h"
#include "game/shop/wonder_deals_layer.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using namespace tilecore::testing;

namespace {

// Drives the static state of the event screens through the shared settings store, without creating
// a layer. A test writes raw stored values, runs a load, a reset or an accessor, and compares the
// getters or the text that was saved back. The list events keep their fields in a static `configs`
// as well as in the store, so a test that plants new text usually clears that copy first. The
// stored lists are integers joined by '*', and a field's position is its meaning, which is why the
// expected strings are spelled out in full.
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The separator goes before every value but the first, so {5, 6} gives "5*6" with no '*' at the
// end.
std::string fields(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += '*';
        text += std::to_string(values[i]);
    }
    return text;
}

class EventResetsTest : public EngineTest {};

// No load is called here: the copy is dropped before the write, so ticketCount(), the first
// accessor, has to bring the list in. That is why the size is checked after it.
TEST_F(EventResetsTest, TheJigsawReadsItsListByItsRules) {
    struct Case {
        const char* stored;
        std::size_t size;
        int tickets, dice, face, guide;
    };
    // Tickets, dice and face are fields 0, 1 and 2, and the guide is field 20. A lone "5" counts
    // as no list, so it gives 0 tickets, while "12*1" is padded to 21 fields. Negative counts read
    // as 0, a face of 9 as 5 and a guide of 7 as 3. In " 7x*3" the space and the letter are passed
    // over, leaving 7 and 3.
    const Case cases[] = {
        {"", 21, 0, 0, 0, 0},
        {"5", 21, 0, 0, 0, 0},
        {"12*1", 21, 12, 1, 0, 0},
        {"-4*-2*9*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*7", 21, 0, 0, 5, 3},
        {"1*2*3*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*1*8*8*8*8", 21, 1, 2, 3, 1},
        {" 7x*3", 21, 7, 3, 0, 0},
    };
    for (const Case& c : cases) {
        LayerJigsawBoard::resetStatics();
        store().setString(LayerJigsawBoard::kConfigKey, c.stored);
        EXPECT_EQ(LayerJigsawBoard::ticketCount(), c.tickets) << c.stored;
        EXPECT_EQ(LayerJigsawBoard::configs.size(), c.size) << c.stored;
        EXPECT_EQ(LayerJigsawBoard::diceCount(), c.dice) << c.stored;
        EXPECT_EQ(LayerJigsawBoard::lastFace(), c.face) << c.stored;
        EXPECT_EQ(LayerJigsawBoard::guideStep(), c.guide) << c.stored;
    }
    // A longer list was cut with one warning, and is saved back cut.
    EXPECT_EQ(tilecore::testing::warningsAbout("\"jigsaw_config\" holds 25 fields"), 1);
    // Dropping the copy makes setGuideStep() start from the stored 25 fields. The saved text then
    // differs in two ways: field 20 goes from 1 to 2, and the four 8s behind it are gone.
    LayerJigsawBoard::resetStatics();
    store().setString(LayerJigsawBoard::kConfigKey, cases[4].stored);
    LayerJigsawBoard::setGuideStep(2);
    EXPECT_EQ(store().getString(LayerJigsawBoard::kConfigKey, ""),
              "1*2*3*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*2");
}

TEST_F(EventResetsTest, AStoredListLongerThanItsStateIsCutWithAWarning) {
    struct Case {
        const char* key;
        std::size_t size;
        std::size_t storedFields;
        // The lambdas capture nothing, so they convert to plain function pointers. They clear the
        // cached list before loading, since otherwise the new text might not be read, and they
        // return a copy that a later load can't change.
        std::vector<int> (*load)();
    };
    const Case cases[] = {
        // The journey's list once kept five million slots, saved back whole on every change.
        {"asiajourney_config", 32, 5'000'000, [] {
             JourneyState::resetCache();
             JourneyState::load();
             return JourneyState::configs;
         }},
        {LayerJigsawBoard::kConfigKey, 21, 40, [] {
             LayerJigsawBoard::configs.clear();
             LayerJigsawBoard::loadConfig();
             return LayerJigsawBoard::configs;
         }},
        {FlowerSaleLayer::kConfigKey, 13, 14, [] {
             FlowerSaleLayer::configs.clear();
             FlowerSaleLayer::loadConfig();
             return FlowerSaleLayer::configs;
         }},
        {TreasureExpressLayer::kConfigKey, 9, 100, [] {
             TreasureExpressLayer::configs.clear();
             TreasureExpressLayer::loadConfig();
             return TreasureExpressLayer::configs;
         }},
        {MagicalSaleLayer::kConfigKey, 4, 5, [] {
             MagicalSaleLayer::configs.clear();
             MagicalSaleLayer::loadConfig();
             return MagicalSaleLayer::configs;
         }},
        {WonderDealsLayer::kConfigKey, 3, 1000, [] {
             WonderDealsLayer::configs.clear();
             WonderDealsLayer::loadConfig();
             return WonderDealsLayer::configs;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Warnings are counted per case; without this, the counts of "it uses" below would add up
        // from one key to the next.
        engine::Log::clearHistory();
        // 1, 2, 3, ... : the cut keeps the first fields in their places.
        std::vector<int> stored(c.storedFields);
        // The values run from 1 to 1000 and start again, so field 1000 holds 1. The longest state
        // has 32 fields, so all the kept values differ and a cut at the wrong end, or a shift,
        // would show.
        for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<int>(i % 1000) + 1;
        store().setString(c.key, fields(stored));
        const std::vector<int> loaded = c.load();
        EXPECT_EQ(loaded, std::vector<int>(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(c.size)));
        EXPECT_EQ(warningsAbout(std::string("\"") + c.key + "\" holds " + std::to_string(c.storedFields) +
                                " fields, more than the " + std::to_string(c.size) + " it uses"),
                  1);
        // A list of its own length, or shorter, is read without a word.
        store().setString(c.key, fields(loaded));
        EXPECT_EQ(c.load(), loaded);
        // Two fields are fewer than any of these states uses, so the load has to fill the list up
        // to its full size.
        store().setString(c.key, "5*6");
        EXPECT_EQ(c.load().size(), c.size);
        // Still the one warning from the long list: neither the exact length nor the short list
        // added another.
        EXPECT_EQ(warningsAbout("it uses"), 1);
    }
    // The journey saves what it holds: its 32 slots, not the five million it was given.
    store().setString("asiajourney_config", fields(std::vector<int>(5'000'000, 4)));
    JourneyState::resetCache();
    // Adding one die loads the long list, changes a single slot from 4 to 5 and saves. The saved
    // text must therefore be 32 fields, all 4 but for the dice slot.
    JourneyState::addDice(1);
    EXPECT_EQ(store().getString("asiajourney_config", ""), [] {
        std::vector<int> slots(32, 4);
        slots[JourneyState::kDiceSlot] = 5;
        return fields(slots);
    }());
}

TEST_F(EventResetsTest, TheJigsawTurnsTicketsIntoDiceAndResetsKeepingTheGuide) {
    struct Case {
        int tickets, dice, ticketsAfter, diceAfter;
    };
    // Ten tickets make two dice, and the remainder stays as tickets. With 25 tickets and no dice,
    // two tens go, leaving 5 tickets and 4 dice; with 9 nothing happens. Dice already held are
    // added to, so 10 tickets and 1 die end as 0 and 3.
    const Case cases[] = {{9, 0, 9, 0}, {10, 1, 0, 3}, {25, 0, 5, 4}, {12, 1, 2, 3}};
    for (const Case& c : cases) {
        LayerJigsawBoard::resetStatics();
        store().setString(LayerJigsawBoard::kConfigKey, fields({c.tickets, c.dice}));
        LayerJigsawBoard::convertTicketsToDice();
        EXPECT_EQ(LayerJigsawBoard::ticketCount(), c.ticketsAfter) << c.tickets;
        EXPECT_EQ(LayerJigsawBoard::diceCount(), c.diceAfter) << c.tickets;
    }
    LayerJigsawBoard::resetStatics();
    // The list has 23 fields: the guide is the 3 in field 20, and the two 5s lie past the end.
    // After the reset the guide is still 3, the dice are 2 and the other fields are 0.
    store().setString(LayerJigsawBoard::kConfigKey, "30*4*3*1*1*1*0*0*0*0*0*0*0*0*0*0*0*0*0*1*3*5*5");
    LayerJigsawBoard::resetProgress();
    EXPECT_EQ(store().getString(LayerJigsawBoard::kConfigKey, ""), "0*2*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*3");
    // Pieces are numbered from 0 to 15. Piece 16 is refused and 15 accepted, so the count is 1 and
    // not 2.
    LayerJigsawBoard::setPieceOwned(16, true);
    LayerJigsawBoard::setPieceOwned(15, true);
    EXPECT_EQ(LayerJigsawBoard::ownedPieceCount(), 1);
    EXPECT_FALSE(LayerJigsawBoard::isPieceOwned(16));
}

TEST_F(EventResetsTest, TheJourneyResetKeepsGuidesAndBoostsAndDrawsATask) {
    // The filler 9 is a value the reset shouldn't leave behind, so a slot it forgot fails the
    // check for 0. The slots that must survive get values of their own.
    std::vector<int> slots(40, 9);
    slots[3] = 4;
    slots[5] = 111;
    slots[6] = 222;
    slots[29] = 1;
    slots[30] = 1;
    store().setString("asiajourney_config", fields(slots));
    JourneyState::resetCache();
    JourneyState::reset();
    const std::vector<int>& c = JourneyState::configs;
    ASSERT_EQ(c.size(), 32u) << "a longer list leaves exactly 32";
    // Walks all 32 slots, so a slot without a case of its own falls to the default and must be 0.
    for (int i = 0; i < 32; ++i) {
        switch (i) {
            case 1: EXPECT_EQ(c[1], 2); break;
            case 2: EXPECT_EQ(c[2], 7); break;
            case 3: EXPECT_EQ(c[3], 4); break;
            case 5: EXPECT_EQ(c[5], 111); break;
            case 6: EXPECT_EQ(c[6], 222); break;
            case 29:
            case 30: EXPECT_EQ(c[static_cast<std::size_t>(i)], 1) << i; break;
            // 100800 seconds is 28 hours, counted from the current clock. Slots 17 and 18 are
            // checked by range, not by one exact value.
            case 16: EXPECT_EQ(c[16], secondsNow() + 100800); break;
            case 17: EXPECT_TRUE(c[17] >= 0 && c[17] <= 4); break;
            case 18: EXPECT_GE(c[18], 2); break;
            default: EXPECT_EQ(c[static_cast<std::size_t>(i)], 0) << "slot " << i;
        }
    }
    JourneyState::resetCache();
    JourneyState::load();
    EXPECT_EQ(JourneyState::configs, c) << "saved as it stands";
}

TEST_F(EventResetsTest, ResetsOfTheSalesWriteTheirFreshRound) {
    TreasureExpressLayer::reset();
    EXPECT_EQ(store().getString(TreasureExpressLayer::kConfigKey, ""), "10*1*8*0*0*0*0*0*1");
    EXPECT_EQ(TreasureExpressLayer::cellRewardCount(2), 50000) << "round 1 is odd";
    // The cached list still holds the round just written, so it is cleared to let the second reset
    // see the stored 6. The last field is the round and goes up by one: from nothing to 1, and
    // from 6 to 7.
    TreasureExpressLayer::configs.clear();
    store().setString(TreasureExpressLayer::kConfigKey, "3*0*4*4*2*8*9*1*6");
    TreasureExpressLayer::reset();
    EXPECT_EQ(store().getString(TreasureExpressLayer::kConfigKey, ""), "10*1*8*0*0*0*0*0*7");

    FlowerSaleLayer::reset();
    EXPECT_EQ(store().getString(FlowerSaleLayer::kConfigKey, ""), "-1*-1*-1*-1*-1*-1*-1*-1*-1*0*0*0*0");
    EXPECT_EQ(FlowerSaleLayer::slotReward(2, 1).second, 0) << "no choice gives nothing";
    // The reset left -1 in the choice fields, which stands for no choice, so an index of 0 is a
    // real choice. Slot 3 is given no choice here and still pays its 24000 coins.
    FlowerSaleLayer::setChoice(2, 0, 3);
    FlowerSaleLayer::setChoice(2, 1, 0);
    FlowerSaleLayer::setChoice(2, 2, 0);
    const std::pair<GameItem, int> want[] = {{kItemCoins, 66000}, {kItemPreLevel6, 28}, {kItemHint, 50}, {kItemCoins, 24000}};
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(FlowerSaleLayer::slotReward(2, slot), want[slot]) << slot;
    // Index 3 is past the offers that can be chosen from, and it gives a count of 0.
    EXPECT_EQ(FlowerSaleLayer::slotReward(3, 0).second, 0);

    store().setString(WonderDealsLayer::kConfigKey, "40*5*6*1");
    WonderDealsLayer::reset();
    EXPECT_EQ(store().getString(WonderDealsLayer::kConfigKey, ""), "0*0*6")
        << "the pending paid deal stays; a fourth entry means nothing";
    // Beyond 32 the deals go round the 21 rows from 12 to 32: 33 - 21 = 12, 53 - 21 = 32 and 54 -
    // 42 = 12. A negative deal gives row 0.
    const int rows[][2] = {{32, 32}, {33, 12}, {53, 32}, {54, 12}, {-3, 0}};
    for (const auto& r : rows) EXPECT_EQ(WonderDealsLayer::rowOfDeal(r[0]), r[1]) << r[0];

    store().setInt(TreasureWheelLayer::kBoughtKey, 2);
    store().setInt(TreasureWheelLayer::kBoughtTimesKey, 5);
    store().setString(TreasureWheelLayer::kEliteKey, "0*1");
    TreasureWheelLayer::reset();
    EXPECT_EQ(TreasureWheelLayer::waitingSpins(), 2) << "paid spins are kept";
    EXPECT_EQ(TreasureWheelLayer::boughtTimes(), 0);
    EXPECT_EQ(store().getString(TreasureWheelLayer::kEliteKey, "x"), "");
    // 86400 seconds is one day, the full length of the window just opened.
    EXPECT_EQ(TreasureWheelLayer::secondsLeft(), 86400);
}

TEST_F(EventResetsTest, ResetsOfTheGamesWriteTheirFreshWindow) {
    // The round tops the dice up to 3 but takes none away: 2 and 0 become 3, while 5 stays 5.
    const struct {
        int held, after;
    } dice[] = {{2, 3}, {0, 3}, {5, 5}};
    for (const auto& d : dice) {
        store().setInt(DiceBoardLayer::kDiceKey, d.held);
        store().setInt(DiceBoardLayer::kPiecesKey, 7);
        store().setInt(DiceBoardLayer::kCashKey, 900);
        store().setInt(DiceBoardLayer::kFinishKey, 4);
        DiceBoardLayer::startRound();
        EXPECT_EQ(DiceBoardLayer::diceCount(), d.after) << d.held;
        EXPECT_EQ(DiceBoardLayer::pieceCount(), 7) << "pieces carry over";
        EXPECT_EQ(DiceBoardLayer::cashCount(), 0);
        EXPECT_EQ(DiceBoardLayer::buildingsDone(), 0);
    }

    store().setInt("monkey_run_ticket", 200);
    store().setInt("monkey_level", 5);
    LayerMonkeyRunStart::resetProgress();
    EXPECT_EQ(LayerMonkeyRunStart::tickets(), 30) << "the run game's tickets start over";
    EXPECT_EQ(LayerMonkeyRunStart::level(), 1);
    // 172800 seconds is two days.
    EXPECT_EQ(LayerMonkeyRunStart::secondsLeft(), 172800);

    store().setInt("wwt", 3);
    store().setInt("wwreward", 160);
    store().setInt("ww_spin_times", 8);
    LayerWishWheel::resetProgress();
    EXPECT_EQ(LayerWishWheel::ticketCount(), 10);
    EXPECT_EQ(LayerWishWheel::prizePercent(), 30);
    // The default of -1 tells a written 0 from a key that isn't there.
    EXPECT_EQ(store().getInt("ww_spin_times", -1), 0);

    store().setInt("dice_count", 17);
    store().setInt("dream_ticket", 5);
    store().setInt("dice_index", 3);
    store().setInt("gold_star_0", 40);
    DreamDashBoard::startRound();
    // Unlike the dice board above, this round doesn't keep dice already held: 17 becomes 3.
    EXPECT_EQ(DreamDashBoard::diceCount(), 3);
    EXPECT_EQ(DreamDashBoard::pieceCount(), 0);
    // The index starts at 1, not 0, so the default of 0 would fail here if the key were missing.
    EXPECT_EQ(store().getInt("dice_index", 0), 1);
    EXPECT_EQ(store().getInt("gold_star_0", -1), 0);
    // 432000 seconds is five days. The gift's end time is separate, ten minutes from now, and is
    // stored as a double.
    EXPECT_EQ(DreamDashBoard::secondsLeft(), 432000);
    EXPECT_EQ(store().getDouble("giftTime_endTime", 0.0), static_cast<double>(secondsNow()) + 600);
}

}  // namespace
