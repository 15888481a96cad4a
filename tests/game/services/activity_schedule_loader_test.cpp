/*
 * Checks how activities are chosen and started when the main map is built.
 * ActivityScheduleLoader::init notes the activities that already run, works out min from the
 * stored start counts, and then walks the types from a place given by the clock's second, starting
 * what the level, counts, room and cooling down allow. A start writes an end time and a raised
 * count to the settings store, and the type joins actives. Level, clock and stored values must
 * therefore be set before init, and cases that share a test must first reset both the store and
 * the statics.
 */
#include "game/services/activity_schedule_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/app/game_statics.h"
#include "game/map/main_map_scene.h"
#include "game/minigames/layer_shell_event.h"
#include "game/minigames/layer_tournament.h"
#include "game/puzzle/level_store.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using namespace tilecore::testing;
using A = EActivitiesType;

namespace {

using tilecore::testing::warningsAbout;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Fifteen counts joined by "*", from the given leading ones.
std::string counts(std::vector<int> leading) {
    // Pads with zeros, so {0, 3} becomes "0*3*0*..." with fifteen numbers. Expected texts can then
    // be compared whole with what countStart writes.
    leading.resize(ActivityScheduleLoader::kTypeCount, 0);
    std::string text;
    for (std::size_t i = 0; i < leading.size(); ++i) {
        if (i) text += '*';
        text += std::to_string(leading[i]);
    }
    return text;
}

std::string label(const char* what, int n) {
    std::string text = what;
    text += ' ';
    text += std::to_string(n);
    return text;
}

bool logged(const std::string& text) {
    for (const auto& line : engine::Log::history())
        if (line.text == text) return true;
    return false;
}

// Keeps the order of actives, so comparisons with it check the order in which types were noted or
// started as well as which ones they are.
std::vector<int> activeTypes() {
    std::vector<int> out;
    for (const A t : ActivityScheduleLoader::actives) out.push_back(static_cast<int>(t));
    return out;
}

// Pins the clock with only the second open to choice, because the second decides where the walk
// begins.
void setSecond(int second) { engine::WallClock::setFixed(2026, 6, 15, 12, 0, second); }

// An end stored for type, ahead of now by the seconds given.
void storeEndAhead(A type, int ahead) {
    // A negative value stores an end that has already passed: -1000 means the activity ended 1000
    // s ago.
    store().setDouble(ActivityScheduleLoader::endTimeKey(type), static_cast<double>(secondsNow()) + ahead);
}

class ActivityScheduleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Comes after the base set-up, so that log lines written there are not taken for lines of
        // the test.
        engine::Log::clearHistory();
    }
};

TEST_F(ActivityScheduleTest, TryStartFollowsCountLevelRoomAndCoolingDown) {
    struct Case {
        const char* label;
        int level;
        std::vector<int> counts;
        int min;
        int running;
        std::optional<int> endAhead;  // the type's stored end relative to now
        A type;
        int minLevel, duration, coolDown;
        bool starts;
    };
    // Each rule is tried on both sides of its limit. Three running leave room and four do not; a
    // count 3 above min is refused and 2 above is allowed. With a cooling down of 432000 s, an end
    // exactly that long ago allows a start. An end 432000 s ahead counts as running, but one at
    // 432001 s lies further off than the cooling down and is taken as stale.
    const Case cases[] = {
        {"fresh", 31, {}, 0, 0, std::nullopt, A::TreasureWheel, 31, 86400, 432000, true},
        {"three running leave room", 31, {}, 0, 3, std::nullopt, A::MagicPair, 31, 172800, 691200, true},
        {"four running", 31, {}, 0, 4, std::nullopt, A::MagicPair, 31, 172800, 691200, false},
        // The count rule alone (the run game's own level, 3000, lies past the last level).
        {"counts 0,3: three ahead of min 0", 31, {0, 3}, 0, 0, std::nullopt, A::TicketRun, 31, 172800, 604800, false},
        {"counts 0,2: two ahead of min 0", 31, {0, 2}, 0, 0, std::nullopt, A::TicketRun, 31, 172800, 604800, true},
        {"two ahead of min", 31, {0, 0, 0, 0, 0, 0, 0, 2}, 0, 0, std::nullopt, A::TreasureWheel, 31, 86400, 432000,
         true},
        {"ended 1000 s ago, cooling 432000", 31, {}, 0, 0, -1000, A::WishWheel, 31, 86400, 432000, false},
        {"ended exactly a cooling down ago", 31, {}, 0, 0, -432000, A::WishWheel, 31, 86400, 432000, true},
        {"still running", 31, {}, 0, 0, 432000, A::WishWheel, 31, 86400, 432000, false},
        {"stale end beyond the cooling down", 31, {}, 0, 0, 432001, A::WishWheel, 31, 86400, 432000, true},
        {"level 28: dice board", 28, {}, 0, 0, std::nullopt, A::DiceBoard, 29, 432000, 691200, false},
        {"level 28: jackpot", 28, {}, 0, 0, std::nullopt, A::JackpotDrop, 26, 172800, 432000, true},
        {"the ticket run game at the last level", 1760, {}, 0, 0, std::nullopt, A::TicketRun, 3000, 172800, 604800,
         false},
        {"the tournament has no start here", 31, {}, 0, 0, std::nullopt, A::Tournament, 0, 1, 1, false},
        {"a type outside the table", 31, {}, 0, 0, std::nullopt, static_cast<A>(15), 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        store().useMemory();
        ActivityScheduleLoader::resetStatics();
        LevelStore::setCurrentLevel(c.level);
        const std::string before = c.counts.empty() ? "" : counts(c.counts);
        store().setString(ActivityScheduleLoader::kCountsKey, before);
        // Given by hand, since tryStart is called here without init, which would work min out from
        // the counts.
        ActivityScheduleLoader::min = c.min;
        // None of these four is the type under test in any case, so filling the room never marks
        // the tested activity itself as active.
        const A fillers[] = {A::Journey, A::Jigsaw, A::FlowerSale, A::WonderDeals};
        for (int i = 0; i < c.running; ++i) ActivityScheduleLoader::markActive(fillers[i]);
        const std::string key = ActivityScheduleLoader::endTimeKey(c.type);
        if (c.endAhead) storeEndAhead(c.type, *c.endAhead);
        // Kept so that a refusal can be shown to leave the end alone. A missing key reads 0 both
        // before and after.
        const double endBefore = store().getDouble(key, 0.0);

        EXPECT_EQ(ActivityScheduleLoader::tryStart(c.type, c.minLevel, c.duration, c.coolDown), c.starts) << c.label;
        if (c.starts) {
            EXPECT_EQ(store().getDouble(key, 0.0), static_cast<double>(secondsNow()) + c.duration) << c.label;
            std::vector<int> after = c.counts;
            // The list has to reach full length before the count is raised: with no counts given,
            // index 7 for the treasure wheel would lie outside it.
            after.resize(ActivityScheduleLoader::kTypeCount, 0);
            ++after[static_cast<std::size_t>(c.type)];
            EXPECT_EQ(store().getString(ActivityScheduleLoader::kCountsKey, ""), counts(after)) << c.label;
        } else {
            EXPECT_EQ(store().getDouble(key, 0.0), endBefore) << c.label;
            EXPECT_EQ(store().getString(ActivityScheduleLoader::kCountsKey, ""), before) << c.label;
        }
        // tryStart only tests the room; marking is the walk's work.
        EXPECT_EQ(static_cast<int>(ActivityScheduleLoader::actives.size()), c.running) << c.label;
    }
}

TEST_F(ActivityScheduleTest, TheStartedActivitysOwnClockReadsTheNewEnd) {
    LevelStore::setCurrentLevel(31);
    // A stale end (a clock set back) that the event's clock has already cached as closed.
    storeEndAhead(A::ShellEvent, 900000);
    // This read is what fills the event's cache with the closed state. The stored end is 900000 s
    // ahead, past the 604800 s cooling down, so the start below counts it as stale, and it must
    // also renew the cache for the new end to be seen.
    ASSERT_EQ(LayerShellEvent::secondsLeft(), -1);
    ASSERT_TRUE(ActivityScheduleLoader::tryStart(A::ShellEvent, 31, 259200, 604800));
    EXPECT_EQ(LayerShellEvent::secondsLeft(), 259200);
    EXPECT_EQ(store().getDouble("shell_endTime", 0.0), static_cast<double>(secondsNow()) + 259200);
}

TEST_F(ActivityScheduleTest, KeysByTypeAndErrorOutsideOneToFourteen) {
    struct Case {
        int type;
        const char* key;
    };
    // Type 0 gives "error" because the tournament keeps its end outside this table, under a key of
    // its own. The values -1 and 15 are the nearest ones outside the enum's fifteen types.
    const Case cases[] = {{-1, "error"},
                          {0, "error"},
                          {1, "monkey_run_endtime"},
                          {4, "monopoly_endTime"},
                          {5, "jackpot_endTime"},
                          {9, "treasure_express_endtime"},
                          {13, "asiajourney_endtime"},
                          {14, "wonder_deals_endtime"},
                          {15, "error"}};
    for (const Case& c : cases)
        EXPECT_STREQ(ActivityScheduleLoader::endTimeKey(static_cast<A>(c.type)), c.key) << label("type", c.type);
}

TEST_F(ActivityScheduleTest, CountStartRewritesAllFifteenCounts) {
    struct Case {
        const char* stored;
        int type;
        std::string written;
        int badWarns;
        int cutWarns;
    };
    // Piece by piece: a piece that is not a count reads 0, every other piece is kept.
    const Case cases[] = {
        {"", 3, counts({0, 0, 0, 1}), 0, 0},
        {"1*2", 0, counts({2, 2}), 0, 0},
        {"1**2", 2, counts({1, 0, 3}), 0, 0},
        {"5*5*5*5*5*5*5*5*5*5*5*5*5*5*5*9", 14, counts({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6}), 0, 1},
        {"-4*2", 0, counts({1, 2}), 1, 0},
        {"1*x*2", 1, counts({1, 1, 2}), 1, 0},
        {"3*2.5", 0, counts({4}), 1, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case, because the warnings are counted and those of an earlier case
        // would add up.
        engine::Log::clearHistory();
        store().setString(ActivityScheduleLoader::kCountsKey, c.stored);
        ActivityScheduleLoader::countStart(static_cast<A>(c.type));
        EXPECT_EQ(store().getString(ActivityScheduleLoader::kCountsKey, ""), c.written) << c.stored;
        EXPECT_EQ(warningsAbout("are not counts; each counts 0"), c.badWarns) << c.stored;
        EXPECT_EQ(warningsAbout("only the first 15 are read"), c.cutWarns) << c.stored;
    }
    store().setString(ActivityScheduleLoader::kCountsKey, "4*7");
    EXPECT_EQ(ActivityScheduleLoader::startCount(A::TicketRun), 7);
    EXPECT_EQ(ActivityScheduleLoader::startCount(A::MagicPair), 0) << "an entry past the list's end";
    EXPECT_EQ(ActivityScheduleLoader::startCount(static_cast<A>(20)), 0);
}

TEST_F(ActivityScheduleTest, MinCountsOnlyTheActivitiesTheLevelReaches) {
    struct Case {
        const char* label;
        int level;
        const char* stored;
        int min;
    };
    // min is the lowest of the first eight counts, leaving out types whose level is not reached.
    // At level 28 the dice board's 0 is skipped and min is 5; at 29 it counts and min is 0. For
    // "4*9*2" the missing entries do not pull min down to 0, whereas a piece that is present but
    // unreadable, as in "5*5*five", does count as 0.
    const Case cases[] = {
        {"empty list", 31, "", 0},
        {"counts 0,3", 31, "0*3*0*0*0*0*0*0", 0},
        // The ticket run game (level 3000) with 0 starts must not hold the others at 0.
        {"the run game not reached", 31, "5*0*5*5*5*5*5*5", 5},
        {"the run game at the last level", 1760, "5*0*5*5*5*5*5*5", 5},
        {"dice board not reached", 28, "5*5*5*5*0*5*5*5", 5},
        {"dice board reached", 29, "5*5*5*5*0*5*5*5", 0},
        {"short list", 31, "4*9*2", 2},
        {"entries past the eighth do not count", 31, "6*6*6*6*6*6*6*6*0*0", 6},
        {"level 25: the tournament alone", 25, "7*0*0*0*0*0*0*0", 7},
        {"level 26: the jackpot too", 26, "7*0*0*0*0*3*0*0", 3},
        {"a broken list", 31, "5*5*five", 0},
    };
    for (const Case& c : cases) {
        store().useMemory();
        ActivityScheduleLoader::resetStatics();
        LevelStore::setCurrentLevel(c.level);
        store().setString(ActivityScheduleLoader::kCountsKey, c.stored);
        // Level and counts have to be in place by now, since init reads both to work out min.
        ActivityScheduleLoader::init();
        EXPECT_EQ(ActivityScheduleLoader::min, c.min) << c.label;
    }
}

TEST_F(ActivityScheduleTest, ACountLeadThatTheRulingRemovesNoLongerBlocksStarts) {
    // Without the level rule min would be 0 and every type with 5 starts refused for ever.
    LevelStore::setCurrentLevel(31);
    store().setString(ActivityScheduleLoader::kCountsKey, counts({5, 0, 5, 5, 5, 5, 5, 5}));
    // With the tournament already running, it takes the first of the four places, and 7, 2 and 3
    // fill the rest. Their counts of 5 are level with a min of 5, so the limit of 3 does not stop
    // them.
    LayerTournament::startNew();
    ActivityScheduleLoader::init();
    EXPECT_EQ(activeTypes(), (std::vector<int>{0, 7, 2, 3}));
}

TEST_F(ActivityScheduleTest, TheWalkStartsAtTheClocksSecond) {
    struct Case {
        int second;
        std::vector<int> running;  // activities that already run, by type
        std::vector<int> actives;
    };
    // The walk goes round fifteen places in the order 0, 7, 1 to 6, 8 to 14. Second 5 points at
    // type 4, so 4, 5, 6 and 8 fill the room before the walk comes round to the tournament. Second
    // 45 is three full rounds and acts like 0. Type 1 is passed over because its level is not
    // reached.
    const Case cases[] = {
        {0, {}, {0, 7, 2, 3}},
        // The tournament is not held by the room: it comes as the fifth.
        {5, {}, {4, 5, 6, 8, 0}},
        {14, {}, {14, 0, 7, 2}},
        {45, {}, {0, 7, 2, 3}},
        // Running ones are noted first, in the noting order (tournament, 7, 1..6, 8..14).
        {0, {13, 4}, {4, 13, 0, 7}},
    };
    for (const Case& c : cases) {
        store().useMemory();
        resetGameStatics();
        setSecond(c.second);
        LevelStore::setCurrentLevel(31);
        for (const int t : c.running) storeEndAhead(static_cast<A>(t), 1000);
        ActivityScheduleLoader::init();
        EXPECT_EQ(activeTypes(), c.actives) << label("second", c.second);
        for (const int t : c.actives) {
            // The tournament has no end under endTimeKey, so the check below cannot apply to it.
            if (t == 0) continue;
            const bool started = std::find(c.running.begin(), c.running.end(), t) == c.running.end();
            const double end = store().getDouble(ActivityScheduleLoader::endTimeKey(static_cast<A>(t)), 0.0);
            // Activities that were already running got an end exactly 1000 s ahead. An end further
            // off than that can only come from a new start, and an unchanged one shows that the
            // running activity was not started again.
            EXPECT_EQ(end > static_cast<double>(secondsNow()) + 1000, started) << label("type", t);
        }
    }
}

TEST_F(ActivityScheduleTest, FourRunningLeaveOnlyTheDueTournament) {
    LevelStore::setCurrentLevel(40);
    for (const A t : {A::TreasureWheel, A::MagicPair, A::ShellEvent, A::DiceBoard}) storeEndAhead(t, 5000);
    ActivityScheduleLoader::init();
    EXPECT_EQ(activeTypes(), (std::vector<int>{7, 2, 3, 4, 0}));
    // Only the new tournament is counted. Noting the four running activities puts them into
    // actives but must not raise their counts.
    EXPECT_EQ(store().getString(ActivityScheduleLoader::kCountsKey, ""), counts({1}));
    EXPECT_GT(LayerTournament::secondsLeft(), 0);
    // A refused type must not even get a key, since a stored end would later be read as a run or a
    // cooling down.
    for (const A t : {A::JackpotDrop, A::DreamDash, A::WishWheel, A::WonderDeals})
        EXPECT_FALSE(store().has(ActivityScheduleLoader::endTimeKey(t))) << ActivityScheduleLoader::activityName(t);
}

TEST_F(ActivityScheduleTest, TheJackpotStartsAndCountsAndNothingOfItIsReset) {
    // Second 6 points the walk at type 5, the jackpot, and level 26 is the lowest that it accepts.
    setSecond(6);
    LevelStore::setCurrentLevel(26);
    // All three are given values other than 0, so a reset during the start would show.
    store().setInt("dropFreeCount", 7);
    store().setInt("jackpot_ticket", 3);
    store().setInt("last_jack_showtime", 99);
    ActivityScheduleLoader::init();
    EXPECT_EQ(activeTypes(), (std::vector<int>{5}));
    EXPECT_EQ(store().getDouble("jackpot_endTime", 0.0), static_cast<double>(secondsNow()) + 172800);
    EXPECT_EQ(store().getString(ActivityScheduleLoader::kCountsKey, ""), counts({0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(store().getInt("dropFreeCount", 0), 7);
    EXPECT_EQ(store().getInt("jackpot_ticket", 0), 3);
    EXPECT_EQ(store().getInt("last_jack_showtime", 0), 99);
    EXPECT_TRUE(logged("activity: jackpot drop starts, ends in 172800 s"));
}

TEST_F(ActivityScheduleTest, BuildingTheMapStartsActivitiesAndRunsTheirResets) {
    LevelStore::setCurrentLevel(31);
    // Leftovers of earlier runs that the resets must clear (and one they must keep).
    store().setInt("magicpair_level", 6);
    store().setInt("magicpair_level_finish", 1);
    store().setInt("magicpair_run_ticket", 44);
    store().setInt("shell_ticket", 8);
    store().setInt("shell_floor", 12);
    store().setInt("treat_idx", 2);
    store().setString("treasure_wheel_elite", "0*1*1");
    store().setInt("treasure_wheel_bought_times", 3);
    store().setInt("treasure_wheel_bought", 1);

    // The loader is not called directly at first: building and running the map has to bring about
    // the starts and their resets.
    engine::Ref<MainMapScene> map = MainMapScene::create();
    ASSERT_TRUE(map);
    engine::Director::instance().runWithScene(map.get());
    advance(0.1);

    EXPECT_EQ(activeTypes(), (std::vector<int>{0, 7, 2, 3}));
    EXPECT_EQ(store().getString(ActivityScheduleLoader::kCountsKey, ""), counts({1, 0, 1, 1, 0, 0, 0, 1}));
    const double now = secondsNow();
    EXPECT_EQ(store().getDouble("treasure_wheel_endtime", 0.0), now + 86400);
    EXPECT_EQ(store().getDouble("magicpair_run_endtime", 0.0), now + 172800);
    EXPECT_EQ(store().getDouble("shell_endTime", 0.0), now + 259200);
    EXPECT_GT(store().getDouble("tournament_endtime", 0.0), now);
    // In these reads the default differs from the expected value, so a key that was never written
    // fails instead of passing by accident.
    EXPECT_EQ(store().getInt("magicpair_level", 0), 1);
    EXPECT_EQ(store().getInt("magicpair_level_finish", 1), 0);
    EXPECT_EQ(store().getInt("magicpair_run_ticket", 0), 44) << "magic-pair tickets carry over";
    EXPECT_EQ(store().getInt("shell_ticket", 10), 0);
    EXPECT_EQ(store().getInt("shell_floor", 0), -1);
    EXPECT_EQ(store().getInt("treat_idx", 9), 0);
    EXPECT_EQ(store().getString("treasure_wheel_elite", "x"), "");
    EXPECT_EQ(store().getInt("treasure_wheel_bought_times", 9), 0);
    EXPECT_EQ(store().getInt("treasure_wheel_bought", 0), 1) << "a paid spin that waits survives the new run";
    EXPECT_TRUE(logged("activity: shell event starts, ends in 259200 s"));
    EXPECT_TRUE(logged("activity: star tournament starts, ends in 43200 s"));

    // The next build finds them running and starts nothing more.
    map.reset();
    // Together with the Ref given up above, this takes the first map down before the loader runs
    // again. What the second pass finds then comes from the store and the loader's statics.
    engine::Director::instance().reset();
    engine::ReleasePool::instance().drain();
    ActivityScheduleLoader::init();
    EXPECT_EQ(activeTypes(), (std::vector<int>{0, 7, 2, 3}));
    // Unchanged counts show that the second pass only noted the four activities. One more start
    // would have raised a number here.
    EXPECT_EQ(store().getString(ActivityScheduleLoader::kCountsKey, ""), counts({1, 0, 1, 1, 0, 0, 0, 1}));
}

}  // namespace

TEST_F(ActivityScheduleTest, AHugeStoredListIsParsedOnceAndCutToItsFifteenCounts) {
    // 10 MB: the fifteen counts, then five million pieces that no type reads.
    std::string huge = counts({4, 0, 4, 4, 4, 4, 4, 4, 1, 1, 1, 1, 1, 1, 2});
    // Each "*7" takes two characters, so five million of them need exactly these ten million, and
    // the loop appends without growing the string.
    huge.reserve(huge.size() + 10'000'000);
    for (int i = 0; i < 5'000'000; ++i) huge += "*7";
    store().setString(ActivityScheduleLoader::kCountsKey, huge);
    // Nothing may start (the tournament and four others run), so every start check of the map's pass
    // reads the long text as it is stored.
    LevelStore::setCurrentLevel(40);
    for (const A t : {A::TreasureWheel, A::MagicPair, A::ShellEvent, A::DiceBoard}) storeEndAhead(t, 5000);
    // Started by hand so that it is not due during the passes. A start there would rewrite the
    // long text and cut it short.
    LayerTournament::startNew();
    ActivityScheduleLoader::init();
    ActivityScheduleLoader::init();
    EXPECT_EQ(activeTypes(), (std::vector<int>{0, 7, 2, 3, 4}));
    // The run game's 0 is left out at level 40, so the lowest of the remaining early counts is 4.
    EXPECT_EQ(ActivityScheduleLoader::min, 4);
    EXPECT_EQ(ActivityScheduleLoader::startCount(A::WonderDeals), 2);
    EXPECT_EQ(store().getString(ActivityScheduleLoader::kCountsKey, "").size(), huge.size())
        << "a read leaves the stored text as it is";
    // One warning for two passes of fifteen start checks each: the text was parsed once.
    EXPECT_EQ(warningsAbout("the stored start counts hold 5000015 pieces; only the first 15 are read"), 1);

    // A start writes the fifteen counts, and the next read uses them as written.
    ActivityScheduleLoader::countStart(A::Jigsaw);
    EXPECT_EQ(store().getString(ActivityScheduleLoader::kCountsKey, ""),
              counts({4, 0, 4, 4, 4, 4, 4, 4, 1, 1, 1, 1, 2, 1, 2}));
    EXPECT_EQ(ActivityScheduleLoader::startCount(A::Jigsaw), 2);
    // A text that changes in the store is parsed again.
    store().setString(ActivityScheduleLoader::kCountsKey, counts({0, 9}));
    // The kept counts would still give 0 for this type. Reading 9 shows that the result is tied to
    // the stored text and not merely to the last parse.
    EXPECT_EQ(ActivityScheduleLoader::startCount(A::TicketRun), 9);
    // Still the one warning from the long text: the lists stored since then have exactly fifteen
    // pieces, so nothing is cut.
    EXPECT_EQ(warningsAbout("only the first 15 are read"), 1);
}
