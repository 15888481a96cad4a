// The journey's stored state read and changed through its operations alone.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/journey/journey_state.h"
#include "game/services/coin_store.h"
#include "game/services/game_clock.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;
using J = JourneyState;
using T = EAsiaJourneyTaskType;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The one settings key that holds the whole slot list as text. The tests write it directly to
// plant values that the setters would refuse, and compare the raw text to show that nothing
// changed.
constexpr const char* kKey = "asiajourney_config";

// Builds the stored form of a slot list, decimal numbers with a star between them: {5, 0, 7}
// becomes 5*0*7. An empty list gives an empty string.
std::string joined(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += '*';
        text += std::to_string(values[i]);
    }
    return text;
}

// Stores 32 slots, all 0 but those given, and forgets what was loaded.
void storeSlots(const std::vector<std::pair<int, int>>& set) {
    std::vector<int> slots(32, 0);
    // A slot must lie in 0 to 31, since operator[] does not check the index. A slot named twice
    // keeps its last value.
    for (const auto& [slot, value] : set) slots[static_cast<std::size_t>(slot)] = value;
    store().setString(kKey, joined(slots));
    // Without this the state would go on answering from the list it loaded earlier, and the text
    // just written would not be read.
    J::resetCache();
}

// Timer slots hold absolute end times, not durations. The clock is read at the call, so a later
// advance shortens the time left.
int ahead(int seconds) { return secondsNow() + seconds; }

// Reads a slot back from the store rather than from memory: the reset drops the loaded list, so a
// change that was made but not saved shows here as the old value. at() throws for an index beyond
// the list.
int slot(int i) {
    J::resetCache();
    J::load();
    return J::configs.at(static_cast<std::size_t>(i));
}

// Counts the task and dice notices posted while it lives. The observers are registered under its
// own address, so a copy would be counted nowhere and is forbidden.
struct TaskPosts {
    TaskPosts() {
        engine::NotificationCenter::instance().addObserver(this, "aisa_task_changed", [this](engine::Object*) { ++task; });
        engine::NotificationCenter::instance().addObserver(this, "aisa_dice_changed", [this](engine::Object*) { ++dice; });
    }
    // The callbacks capture this, so they have to be gone before the counters are.
    ~TaskPosts() { engine::NotificationCenter::instance().removeAllObservers(this); }
    TaskPosts(const TaskPosts&) = delete;
    TaskPosts& operator=(const TaskPosts&) = delete;
    int task = 0;
    int dice = 0;
};

// Counts over the whole kept history, so a test that wants the warnings of a few calls clears the
// history just before them.
int warningsAbout(const std::string& fragment) {
    int n = 0;
    for (const engine::LogLine& line : engine::Log::history())
        if (line.level == engine::LogLevel::Warning && line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

class JourneyStateTest : public EngineTest {};

TEST_F(JourneyStateTest, EdgeCases) {
    // observe sets up its own state and flattens what it sees into ints, with a bool as 0 or 1, so
    // a single comparison covers sizes, flags and seconds. A case that gives no post counts still
    // asserts that nothing was posted.
    struct Case {
        const char* what;
        std::function<std::vector<int>()> observe;
        std::vector<int> expected;
        int taskPosts = 0;
        int dicePosts = 0;
    } cases[] = {
        {"one stored field loads as 32 zeros, an expired task of type 0 and target 2",
         [] {
             // A list that is too short is dropped as a whole: the 5 does not survive as slot 0.
             // The target slot then holds 0, which reads as 2.
             store().setString(kKey, "5");
             J::resetCache();
             J::load();
             return std::vector<int>{static_cast<int>(J::configs.size()), J::configs[0], J::taskType(),
                                     J::taskTarget(), J::taskSecondsLeft()};
         },
         {32, 0, 0, 2, 0}},
        {"40 stored fields: a reset leaves exactly 32",
         [] {
             // The 7s would give away a slot that the reset missed. slot(31) reads the last one
             // back from the store, and the reset posts one task change.
             store().setString(kKey, joined(std::vector<int>(40, 7)));
             J::resetCache();
             J::reset();
             return std::vector<int>{static_cast<int>(J::configs.size()), slot(31)};
         },
         {32, 0},
         1},
        {"progress for another task type stores and posts nothing",
         [] {
             // The stored task is of type 1 and points are type 2, so the 9 must not be added.
             // Comparing the whole text also shows that no other slot moved.
             storeSlots({{J::kTaskTypeSlot, 1}, {J::kTaskTargetSlot, 12}, {J::kTaskProgressSlot, 4}});
             const std::string before = store().getString(kKey, "");
             J::addTaskProgress(T::points, 9);
             return std::vector<int>{store().getString(kKey, "") == before, J::taskProgress()};
         },
         {1, 4}},
        {"progress past the target counts from the target and reads as the target",
         [] {
             // The stored 50 is first cut to the target of 40 and then raised by 3, so 43 is
             // stored and not 53. The read cuts it to 40 again.
             storeSlots({{J::kTaskTypeSlot, 2}, {J::kTaskTargetSlot, 40}, {J::kTaskProgressSlot, 50}});
             J::addTaskProgress(T::points, 3);
             return std::vector<int>{slot(J::kTaskProgressSlot), J::taskProgress()};
         },
         {43, 40},
         1},
        {"spending 5 of 3 dice leaves 0 and still posts",
         [] {
             storeSlots({{J::kDiceSlot, 3}});
             J::addDice(-5);
             return std::vector<int>{slot(J::kDiceSlot), J::dice()};
         },
         {0, 0},
         0,
         1},
        {"a super die with exactly 36000 s left is the normal die",
         [] {
             // The super die runs only with less than 36000 s left. At 36000 the time reads 0, and
             // face 7 is worth 20 points instead of 40.
             storeSlots({{J::kSuperDiceEndSlot, ahead(36000)}});
             return std::vector<int>{J::superDiceSecondsLeft(), J::facePoints(7), J::facePoints(0)};
         },
         {0, 20, 1}},
        {"a super die with 35999 s left is the super die",
         [] {
             storeSlots({{J::kSuperDiceEndSlot, ahead(35999)}});
             return std::vector<int>{J::superDiceSecondsLeft(), J::facePoints(7), J::facePoints(0)};
         },
         {35999, 40, 2}},
        {"extra coins with exactly 36000 s left run, with 36001 they do not",
         [] {
             // This limit includes 36000, while the super die's longest running time is 35999. The
             // two boosts must not share one comparison.
             storeSlots({{J::kExtraCoinsEndSlot, ahead(36000)}});
             const int at36000 = J::extraCoinsSecondsLeft();
             storeSlots({{J::kExtraCoinsEndSlot, ahead(36001)}});
             return std::vector<int>{at36000, J::extraCoinsSecondsLeft()};
         },
         {36000, 0}},
        {"a building's window reads 0 right after it starts and 3599 a second later",
         [] {
             storeSlots({});
             J::startBuildingTimer(2);
             const int first = J::buildingTimerLeft(2);
             // The end is stored 3600 s after the start, and a window with the full 3600 s left
             // reads 0. After this second 3599 s are left and it counts. Building 1 was not
             // started, so its 0 shows that the windows are separate.
             engine::WallClock::advance(1);
             return std::vector<int>{slot(J::kFirstBuildingTimerSlot + 2) - secondsNow(), first,
                                     J::buildingTimerLeft(2), J::buildingTimerLeft(1)};
         },
         {3599, 0, 3599, 0}},
        {"a stored last face of 9 reads 8, which is worth 1 point",
         [] {
             storeSlots({{J::kLastFaceSlot, 9}});
             return std::vector<int>{J::lastFace(), J::facePoints(J::lastFace())};
         },
         {8, 1}},
        {"the journey's end 432001 s ahead reads as not running",
         [] {
             store().setDouble(J::kEndTimeKey, static_cast<double>(ahead(432001)));
             // The end time has its own key outside the slot list and a copy in memory. Setting
             // the copy to -1 makes the next read take the stored value; without the second -1
             // below, the new end would not be seen.
             J::endTime = -1;
             const int far = J::secondsLeft();
             store().setDouble(J::kEndTimeKey, static_cast<double>(ahead(432000)));
             J::endTime = -1;
             return std::vector<int>{far, J::secondsLeft()};
         },
         {-1, 432000}},
        {"23 pieces and no dice open the board 1201 s after the last showing, 11 pieces and 1 die do not",
         [] {
             store().setDouble(J::kEndTimeKey, static_cast<double>(ahead(100000)));
             J::endTime = -1;
             // Exactly 1200 s since the last showing is still too early; the wait has to be
             // exceeded, so 1201 passes with the same pieces.
             storeSlots({{J::kPiecesSlot, 23}, {J::kLastShownSlot, secondsNow() - 1200}});
             const bool early = J::shouldAutoShow();
             storeSlots({{J::kPiecesSlot, 23}, {J::kLastShownSlot, secondsNow() - 1201}});
             const bool pieces23 = J::shouldAutoShow();
             // 5000 s rule out the wait as the reason, so the refusal here comes from the pieces
             // and dice.
             storeSlots({{J::kPiecesSlot, 11}, {J::kDiceSlot, 1}, {J::kLastShownSlot, secondsNow() - 5000}});
             return std::vector<int>{early, pieces23, J::shouldAutoShow()};
         },
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        J::resetCache();
        // Created before observe runs and destroyed at the end of the pass, so the counts belong
        // to one case.
        TaskPosts posts;
        EXPECT_EQ(c.observe(), c.expected);
        EXPECT_EQ(posts.task, c.taskPosts);
        EXPECT_EQ(posts.dice, c.dicePosts);
    }
}

// Plays one fixed sequence of events against a task of each type, so a call that also counted for
// another type would show as a wrong total or an extra post.
TEST_F(JourneyStateTest, AChestOpenedOrADieRolledAddsToTheMatchingTaskOnly) {
    // One roll of 6 points that moves the token 6 cells and pops 11000 coins, then a chest.
    auto playRollAndChest = [] {
        J::addTaskProgress(T::rolls, 1);
        J::addTaskProgress(T::points, 6);
        // Cells are reported one by one, so a cells task posts 6 times for 6 cells, while 11000
        // coins in one call post once.
        for (int i = 0; i < 6; ++i) J::addTaskProgress(T::cells, 1);
        J::addTaskProgress(T::coins, 11000);
        J::addTaskProgress(T::chests, 1);
    };
    struct Case {
        T type;
        int progress;
        int posts;
    } cases[] = {
        {T::cells, 6, 6}, {T::rolls, 1, 1}, {T::points, 6, 1}, {T::coins, 11000, 1}, {T::chests, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        store().useMemory();
        // The target lies above the largest total, 11000, so no progress is cut to the target and
        // the totals read as they were added.
        storeSlots({{J::kTaskTypeSlot, static_cast<int>(c.type)}, {J::kTaskTargetSlot, 20000}});
        TaskPosts posts;
        playRollAndChest();
        EXPECT_EQ(J::taskProgress(), c.progress);
        EXPECT_EQ(slot(J::kTaskProgressSlot), c.progress);
        EXPECT_EQ(posts.task, c.posts);
    }
    // An expired task still counts; the task layer draws the next one.
    storeSlots({{J::kTaskTypeSlot, 4}, {J::kTaskTargetSlot, 3}, {J::kTaskExpirySlot, secondsNow() - 10}});
    J::addTaskProgress(T::chests, 1);
    EXPECT_EQ(J::taskSecondsLeft(), 0);
    EXPECT_EQ(J::taskProgress(), 1);
}

TEST_F(JourneyStateTest, BoostsAddHalfAnHourAndStopSellingTimeThatWouldNotRun) {
    // Two purchases in a row from a lapsed boost run it one hour from the first.
    storeSlots({{J::kExtraCoinsEndSlot, secondsNow() - 50}, {J::kSuperDiceEndSlot, ahead(600)}});
    // Taken before the clock moves, because both expected ends are measured from the first
    // purchase.
    const int bought = secondsNow();
    J::addExtraCoinsTime();
    engine::WallClock::advance(100);
    // The first purchase replaced the lapsed end with now + 1800. This one adds 1800 to that end,
    // not to the present time, so the 100 s in between do not lengthen the boost.
    J::addExtraCoinsTime();
    J::addSuperDiceTime();
    EXPECT_EQ(slot(J::kExtraCoinsEndSlot), bought + 3600);
    EXPECT_EQ(slot(J::kSuperDiceEndSlot), bought + 600 + 1800) << "a running boost grows from its end";
    EXPECT_EQ(J::extraCoinsSecondsLeft(), 3500);

    // A purchase is allowed if the time left, the pending purchases and the new one, at 1800 s
    // apiece, stay within the boost's limit. With 32400 s left and 1 pending that is 32400 + 1800
    // + 1800 = 36000, which extra coins accept; a second pending one makes 37800.
    struct Case {
        const char* what;
        J::Boost boost;
        int left;     // end - now; 0: lapsed
        int pending;  // paid purchases not yet delivered
        bool canBuy;
    } cases[] = {
        {"extra coins that reach exactly 36000 s", J::Boost::ExtraCoins, 34200, 0, true},
        {"extra coins one second past", J::Boost::ExtraCoins, 34201, 0, false},
        {"extra coins with a purchase pending", J::Boost::ExtraCoins, 32400, 1, true},
        {"extra coins with two purchases pending", J::Boost::ExtraCoins, 32400, 2, false},
        {"a super die that reaches 35999 s", J::Boost::SuperDice, 34199, 0, true},
        {"a super die that would reach 36000 s", J::Boost::SuperDice, 34200, 0, false},
        {"a lapsed super die with 18 pending", J::Boost::SuperDice, 0, 18, true},
        {"a lapsed super die with 19 pending", J::Boost::SuperDice, 0, 19, false},
        {"a lapsed extra coins with 19 pending", J::Boost::ExtraCoins, 0, 19, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counts start from none in each case, so the purchases planted by the case before
        // must not carry over.
        store().useMemory();
        const bool dice = c.boost == J::Boost::SuperDice;
        storeSlots({{dice ? J::kSuperDiceEndSlot : J::kExtraCoinsEndSlot, c.left ? ahead(c.left) : 0}});
        // Pending purchases spread over the boost's three slots; the other boost's slots do not count.
        const int first = dice ? 43 : 40;
        // The index cycles through the three slots, so 19 purchases fall as 7, 6 and 6. Repeated
        // calls for the same slot have to add up, not just set a mark.
        for (int i = 0; i < c.pending; ++i) CoinStore::setItemBought(first + i % 3, true);
        CoinStore::setItemBought(dice ? 40 : 43, true);
        EXPECT_EQ(J::pendingBoostPurchases(c.boost), c.pending);
        EXPECT_EQ(J::canBuyBoost(c.boost), c.canBuy);
    }
}

TEST_F(JourneyStateTest, BuildingLevelsStayInTheirRanges) {
    struct Case {
        int building;
        int level;
        int stored;  // in the building's slot; -1: the list is unchanged
    } cases[] = {
        {0, 61, 60}, {6, -4, 0}, {7, 100, 100}, {7, 101, 100}, {3, 17, 17}, {8, 5, -1}, {-1, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.building);
        // The 9 makes the list differ from a fresh one, so an unchanged list can be told from one
        // that was reset.
        storeSlots({{J::kFirstBuildingLevelSlot + 7, 9}});
        J::load();
        const std::string before = store().getString(kKey, "");
        // With the key gone, its presence after the call proves a save. The list was loaded
        // beforehand, so the call works on the copy in memory and the 9 is not lost with the key.
        store().remove(kKey);
        J::setBuildingLevel(c.building, c.level);
        ASSERT_TRUE(store().has(kKey)) << "saved in every case";
        if (c.stored < 0) {
            EXPECT_EQ(store().getString(kKey, ""), before);
            // A building outside 0 to 7 reads as level 0 and does not reach into a neighbouring
            // slot.
            EXPECT_EQ(J::buildingLevel(c.building), 0);
        } else {
            EXPECT_EQ(slot(J::kFirstBuildingLevelSlot + c.building), c.stored);
            EXPECT_EQ(J::buildingLevel(c.building), c.stored);
        }
    }
    // A window of a building that does not exist is neither started nor read.
    storeSlots({});
    const std::string before = store().getString(kKey, "");
    J::startBuildingTimer(8);
    EXPECT_EQ(store().getString(kKey, ""), before);
    EXPECT_EQ(J::buildingTimerLeft(-1), 0);
}

TEST_F(JourneyStateTest, DamagedSlotsReadInRangeWithOneWarningEach) {
    storeSlots({{J::kPiecesSlot, -8},
                {J::kDiceSlot, -2},
                {J::kLastFaceSlot, -1},
                {J::kTokenCellSlot, 400},
                {J::kFirstBuildingLevelSlot + 1, 75},
                {J::kFirstBuildingLevelSlot + 7, 130},
                {J::kJourneyCoinsSlot, -5},
                {J::kTaskTypeSlot, 9},
                {J::kTaskTargetSlot, -3},
                {J::kTaskProgressSlot, -6},
                {J::kFinishedTasksSlot, -1},
                {J::kFirstBuildingTimerSlot, ahead(-100)}});
    // Cleared after the slots are stored, so the count below covers the reads alone.
    engine::Log::clearHistory();
    // A value out of range reads as the nearest bound: cell 400 as 375, task type 9 as 4, a
    // negative count as 0. The target's lower bound is 2, so -3 reads as 2. The window that ended
    // 100 s ago reads 0 like any lapsed one.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(J::pieces(), 0);
        EXPECT_EQ(J::dice(), 0);
        EXPECT_EQ(J::lastFace(), 0);
        EXPECT_EQ(J::tokenCell(), 375);
        EXPECT_EQ(J::buildingLevel(1), 60);
        EXPECT_EQ(J::buildingLevel(7), 100);
        EXPECT_EQ(J::journeyCoins(), 0);
        EXPECT_EQ(J::taskType(), 4);
        EXPECT_EQ(J::taskTarget(), 2);
        EXPECT_EQ(J::taskProgress(), 0);
        EXPECT_EQ(J::finishedTasks(), 0);
        EXPECT_EQ(J::buildingTimerLeft(0), 0);
    }
    // The total spans both rounds, so a value that warned again at its second read would push it
    // past 10.
    EXPECT_EQ(warningsAbout("journey: the stored"), 10);
    storeSlots({{J::kTokenCellSlot, -3}});
    EXPECT_EQ(J::tokenCell(), 0);
    // The stored values stay until the game sets them: a read repairs nothing behind the player's back.
    EXPECT_EQ(slot(J::kTokenCellSlot), -3);
    // A count raised from a damaged value starts from none.
    storeSlots({{J::kPiecesSlot, -8}});
    // Adding to the raw -8 would store -3, and the player would see none of the 5 pieces.
    J::addPieces(5);
    EXPECT_EQ(slot(J::kPiecesSlot), 5);
}

TEST_F(JourneyStateTest, SettersKeepWhatTheyAreGiven) {
    storeSlots({{J::kLastFaceSlot, 3}});
    // Neither 8 nor -1 is cut to a bound: the call is ignored and the 3 stays. Reading is more
    // lenient, since a stored 9 reads as 8.
    J::setLastFace(8);
    J::setLastFace(-1);
    EXPECT_EQ(slot(J::kLastFaceSlot), 3) << "only a face of the die is stored";
    J::setLastFace(5);
    J::setTokenCell(214);
    J::setJourneyCoins(12345);
    J::setFinishedTasks(3);
    J::setTaskProgress(7);
    J::addPieces(14);
    // 14 - 20 is held at 0 and not stored as -6.
    J::addPieces(-20);
    // From here on the values come from the store, so a setter that changed only the list in
    // memory would fail.
    J::resetCache();
    EXPECT_EQ(J::lastFace(), 5);
    EXPECT_EQ(J::tokenCell(), 214);
    EXPECT_EQ(J::journeyCoins(), 12345);
    EXPECT_EQ(J::finishedTasks(), 3);
    // Read as a raw slot, because taskProgress() cuts to the target. The target slot is 0 here and
    // reads as 2, so the 7 would come back as 2.
    EXPECT_EQ(slot(J::kTaskProgressSlot), 7);
    EXPECT_EQ(J::pieces(), 0);
}

}  // namespace
