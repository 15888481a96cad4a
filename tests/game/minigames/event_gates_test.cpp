// The auto-popup gates of the timed events, which share one clock and one gate helper.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/journey/journey_state.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_shell_event.h"
#include "game/minigames/scene_jackpot_drop.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/shop/flower_sale_layer.h"
#include "game/shop/magical_sale_layer.h"
#include "game/shop/timed_sales_manager.h"
#include "game/shop/treasure_wheel_layer.h"
#include "game/shop/wonder_deals_layer.h"
#include "tests/support/fixture.h"

using namespace tilecore::testing;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// One row per event, so that a single loop can test all gates. The end time is held as a pointer
// because the events keep it in a static variable besides the settings, and a test has to write to
// both.
struct Event {
    const char* name;
    bool (*gate)();
    const char* endKey;
    int32_t* endTime;
    const char* shownKey;
};

const Event kMagicPair{"magic pair", &LayerMagicPairStart::shouldAutoShow, LayerMagicPairStart::kEndTimeKey,
                       &LayerMagicPairStart::endTime, LayerMagicPairStart::kShownKey};
const Event kShell{"shell", &LayerShellEvent::shouldAutoShow, LayerShellEvent::kEndTimeKey, &LayerShellEvent::endTime,
                   LayerShellEvent::kShownKey};
const Event kJackpot{"jackpot", &SceneJackpotDrop::shouldAutoShow, SceneJackpotDrop::kEndTimeKey,
                     &SceneJackpotDrop::endTime, SceneJackpotDrop::kShownKey};
const Event kDiceBoard{"dice board", &DiceBoardLayer::shouldAutoShow, DiceBoardLayer::kEndTimeKey,
                       &DiceBoardLayer::endTime, DiceBoardLayer::kShownKey};
const Event kDreamDash{"dream dash", &DreamDashBoard::shouldAutoShow, DreamDashBoard::kEndTimeKey,
                       &DreamDashBoard::endTime, DreamDashBoard::kShownKey};

class EventGatesTest : public EngineTest {};

// Several gates open without enough tickets just after the start: for the dice board 259186 is 14
// s short of 259200 and passes with 0 tickets, 259185 is 15 s short and does not. The dream dash
// does the same around 432000. An end beyond the window, such as 432001, keeps the gate shut even
// with tickets. The shell row with no ticket stored opens, while a stored 9 does not, so a missing
// key and a low count differ.
TEST_F(EventGatesTest, AutoShowByWindowExtraConditionAndLastShowing) {
    struct Case {
        const Event& event;
        int endAhead;
        int shownAgo;  // 0: never shown
        std::function<void()> extra;
        bool shows;
    };
    // Returns the writer instead of writing, because the settings are emptied at the start of each
    // round and the tickets must go in after that. Only the pointer to the key is captured, which
    // is enough for string literals.
    auto tickets = [](const char* key, int n) { return [key, n] { store().setInt(key, n); }; };
    auto none = [] {};
    // The edges of the window and of the repeat interval are in event_kit_test.cpp.
    const Case cases[] = {
        {kMagicPair, 1000, 0, tickets("magicpair_run_ticket", 30), true},
        {kMagicPair, 1000, 0, tickets("magicpair_run_ticket", 29), false},
        {kMagicPair, 0, 0, tickets("magicpair_run_ticket", 99), false},
        {kShell, 1000, 0, tickets("shell_ticket", 10), true},
        {kShell, 1000, 0, tickets("shell_ticket", 9), false},
        {kShell, 1000, 0, none, true},
        // No 15-second rule for the jackpot: it needs two free drops.
        {kJackpot, 172800, 0, tickets("dropFreeCount", 1), false},
        {kJackpot, 172800, 0, tickets("dropFreeCount", 2), true},
        {kDiceBoard, 259186, 0, tickets("monopoly_ticket", 0), true},
        {kDiceBoard, 259185, 0, tickets("monopoly_ticket", 0), false},
        {kDiceBoard, 5, 0, tickets("monopoly_ticket", 12), true},
        {kDiceBoard, 5, 720, tickets("monopoly_ticket", 12), false},
        {kDiceBoard, 432001, 0, tickets("monopoly_ticket", 12), false},
        {kDreamDash, 431986, 0, tickets("dream_ticket", 0), true},
        {kDreamDash, 431985, 0, tickets("dream_ticket", 13), false},
        {kDreamDash, 431985, 1021, tickets("dream_ticket", 12), true},
        {kDreamDash, 431985, 1020, tickets("dream_ticket", 12), false},
    };
    for (const Case& c : cases) {
        // Emptying the settings does not reach the static end time. Setting that to -1 as well
        // makes the gate take the end stored for this row and not the one of the row before.
        store().useMemory();
        *c.event.endTime = -1;
        const int32_t now = secondsNow();
        store().setDouble(c.event.endKey, static_cast<double>(now) + c.endAhead);
        // For a row never shown the key stays absent, as on a new installation.
        if (c.shownAgo) store().setInt(c.event.shownKey, now - c.shownAgo);
        c.extra();
        std::string label = c.event.name;
        label += " ahead ";
        label += std::to_string(c.endAhead);
        label += " shown ago ";
        label += std::to_string(c.shownAgo);
        EXPECT_EQ(c.event.gate(), c.shows) << label;
    }
}

// The gate is first required to be open, so the closed gate afterwards can only come from
// markShown.
TEST_F(EventGatesTest, MarkShownHoldsTheGateForItsInterval) {
    // The list holds addresses, which the lines below compare to find the markShown that belongs
    // to the event.
    for (const Event* e : {&kMagicPair, &kShell, &kJackpot, &kDiceBoard}) {
        store().useMemory();
        *e->endTime = -1;
        store().setDouble(e->endKey, static_cast<double>(secondsNow()) + 1000);
        // All ticket counts are set in each round, as each gate reads only its own. The shell has
        // none here, because its gate opens without a stored count.
        store().setInt("magicpair_run_ticket", 30);
        store().setInt("dropFreeCount", 2);
        store().setInt("monopoly_ticket", 12);
        ASSERT_TRUE(e->gate()) << e->name;
        if (e == &kMagicPair) LayerMagicPairStart::markShown();
        if (e == &kShell) LayerShellEvent::markShown();
        if (e == &kJackpot) SceneJackpotDrop::markShown();
        if (e == &kDiceBoard) DiceBoardLayer::markShown();
        EXPECT_EQ(store().getInt(e->shownKey, 0), secondsNow()) << e->name;
        EXPECT_FALSE(e->gate()) << e->name;
    }
}

// The sales keep their showings in different ways: the wheel for good, the rotating sale for its
// run, the wonder deals by time and the magical sale with its config. Level 32 is above the limit
// of the wonder deals.
TEST_F(EventGatesTest, SalePopupsShowOnceAsTheirRoundsSay) {
    LevelStore::setCurrentLevel(32);
    const double now = secondsNow();

    // Treasure wheel: once per installation while it runs.
    store().setDouble(TreasureWheelLayer::kEndTimeKey, now + 86400);
    EXPECT_TRUE(TreasureWheelLayer::shouldShow());
    TreasureWheelLayer::markShown();
    EXPECT_FALSE(TreasureWheelLayer::shouldShow());
    // The reset starts a new run but must leave the mark of the first showing in place.
    TreasureWheelLayer::reset();
    EXPECT_FALSE(TreasureWheelLayer::shouldShow()) << "a new run does not show it again";

    // Rotating sale: while it runs and not yet shown by the chain.
    store().setDouble(TimedSalesManager::kEndTimeKey, now + 1801);
    EXPECT_EQ(TimedSalesManager::secondsLeft(), -1);
    EXPECT_FALSE(TimedSalesManager::shouldShow());
    store().setDouble(TimedSalesManager::kEndTimeKey, now + 1800);
    store().setInt(TimedSalesManager::kTypeKey, 3);
    EXPECT_TRUE(TimedSalesManager::shouldShow());
    // Showing the sale also marks it, with no separate call as for the others.
    TimedSalesManager::show();
    EXPECT_FALSE(TimedSalesManager::shouldShow());

    // Wonder deals: above level 31, at most once every 1200 s.
    store().setDouble(WonderDealsLayer::kEndTimeKey, now + 172800);
    WonderDealsLayer::reset();
    EXPECT_TRUE(WonderDealsLayer::shouldShow());
    WonderDealsLayer::markShown();
    EXPECT_FALSE(WonderDealsLayer::shouldShow());
    LevelStore::setCurrentLevel(31);
    // Loading this config also replaces the showing marked just above. That is why the same config
    // opens at level 32 although no time has passed, and why the refusal before it is due to the
    // level alone.
    store().setString(WonderDealsLayer::kConfigKey, "4*1*0");
    WonderDealsLayer::loadConfig();
    EXPECT_FALSE(WonderDealsLayer::shouldShow()) << "level 31";
    LevelStore::setCurrentLevel(32);
    EXPECT_TRUE(WonderDealsLayer::shouldShow());

    // Magical sale: once per level when the waiting stars fill the bar.
    store().setString(MagicalSaleLayer::kConfigKey, "2*0*3*2");
    MagicalSaleLayer::loadConfig();
    EXPECT_TRUE(MagicalSaleLayer::shouldShow());
    MagicalSaleLayer::markShown();
    EXPECT_FALSE(MagicalSaleLayer::shouldShow());
    // Only the third field differs from the config above, 2 in place of 3. The config is kept in
    // memory, so it takes effect with loadConfig and not with the write.
    store().setString(MagicalSaleLayer::kConfigKey, "2*0*2*2");
    MagicalSaleLayer::loadConfig();
    EXPECT_FALSE(MagicalSaleLayer::shouldShow()) << "two stars do not fill the bar";
}

// The popup is due when the whole hours left and the showings so far add up to 23. With 84600 s it
// is 23 + 0; with 82799 s the hour is 22, so it needs one showing; with 1800 s the hour is 0 and
// it needs 23. An end of 86401 s is more than the sale's day and does not count as running.
TEST_F(EventGatesTest, TheFlowerSaleShowsInTheHourOfItsShowCountOnlyWhileItRuns) {
    struct Case {
        int endAhead;
        int shown;
        bool shows;
    };
    const Case cases[] = {
        {84600, 0, true},  // 23 h 30 min left
        {82799, 0, false}, {82799, 1, true}, {86401, 0, false},
        // A closed sale reads hour 0, which 23 shows would match.
        {1800, 23, true},  {0, 23, false},   {-5000, 23, false},
    };
    for (const Case& c : cases) {
        store().useMemory();
        // The end time is kept in a static variable too, which new settings do not clear.
        FlowerSaleLayer::endTime = -1;
        store().setDouble(FlowerSaleLayer::kEndTimeKey, static_cast<double>(secondsNow()) + c.endAhead);
        FlowerSaleLayer::reset();
        // Showings are counted by calling markShown as often as the row says, after the reset, so
        // the count starts from 0.
        for (int i = 0; i < c.shown; ++i) FlowerSaleLayer::markShown();
        std::string label = "ahead ";
        label += std::to_string(c.endAhead);
        EXPECT_EQ(FlowerSaleLayer::shouldShow(), c.shows) << label;
    }
}

// Either part of the config can open the board: 23 pieces do it without dice and 2 dice without
// pieces, while 11 pieces and one die are not enough. The window is checked in any case, so an end
// at 0 or at 432001, one second over five days, keeps it shut.
TEST_F(EventGatesTest, TheJourneyOpensItselfOnlyWhileItRuns) {
    struct Case {
        int endAhead;
        const char* config;  // pieces, dice, ..., last shown in slot 31
        bool shows;
    };
    const Case cases[] = {
        {1000, "23*0", true},
        {1000, "11*1", false},
        {1000, "0*2", true},
        // An ended journey would otherwise open its board every 20 minutes, its reset having left 2 dice.
        {0, "0*2", false},
        {432001, "0*2", false},
    };
    for (const Case& c : cases) {
        store().useMemory();
        JourneyState::endTime = -1;
        // The config is cached apart from the end time; without this call the row would be judged
        // by the pieces and dice of the one before.
        JourneyState::resetCache();
        store().setDouble(JourneyState::kEndTimeKey, static_cast<double>(secondsNow()) + c.endAhead);
        store().setString("asiajourney_config", c.config);
        EXPECT_EQ(JourneyState::shouldAutoShow(), c.shows) << c.config << " ahead " << c.endAhead;
    }
    // The config of the last row, with its 2 dice, is still in force, so from here only the time
    // since the showing decides. An end 5000 s ahead leaves the journey running through the 1201 s
    // that follow.
    store().setDouble(JourneyState::kEndTimeKey, static_cast<double>(secondsNow()) + 5000);
    JourneyState::endTime = -1;
    JourneyState::markShown();
    EXPECT_FALSE(JourneyState::shouldAutoShow());
    engine::WallClock::advance(1200);
    EXPECT_FALSE(JourneyState::shouldAutoShow()) << "1200 s are not enough";
    engine::WallClock::advance(1);
    EXPECT_TRUE(JourneyState::shouldAutoShow());
}

}  // namespace
