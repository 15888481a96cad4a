/*
 * Pins down the small helpers: cutting a string into pieces, drawing random integers and testing
 * for absence from an array. The helpers without outside state run as plain tests over tables of
 * inputs. The random ones use the services fixture, because their results rest on a seed or on the
 * fixture's clock, which moves only when a test advances it. Refused requests are checked twice,
 * by what is left in the buffer and by the error in the shared log.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/seams.h"
#include "game/services/utility_helpers.h"
#include "tests/game/services/services_fixture.h"

using tilecore::testing::ServicesTest;

namespace {

class UtilityHelpersTest : public ServicesTest {};

TEST(SplitString, Pieces) {
    using V = std::vector<std::string>;
    // Without skipping, n cuts give n + 1 pieces, so "*" yields two empty strings and an empty
    // text still yields one. Skipping drops the empty pieces, which can leave no piece at all.
    struct Case {
        std::string text, separators;
        bool skipEmpty;
        V pieces;
    } cases[] = {
        {"1*2*3", "*", false, {"1", "2", "3"}},
        {"1**3", "*", false, {"1", "", "3"}},
        {"1**3", "*", true, {"1", "3"}},
        {"", "*", false, {""}},
        {"", "*", true, {}},
        {"1*2*", "*", false, {"1", "2", ""}},
        {"1*2*", "*", true, {"1", "2"}},
        {"*", "*", false, {"", ""}},
        {"a,b;c", ",;", false, {"a", "b", "c"}},  // every separator cuts like the first
        {"a;;b,", ",;", true, {"a", "b"}},
        {"no cut", "*", false, {"no cut"}},
        {"a*b", "", false, {"a*b"}},  // no separators: nothing to cut at
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitString(c.text, c.separators, c.skipEmpty), c.pieces)
            << "\"" << c.text << "\" by \"" << c.separators << "\"" << (c.skipEmpty ? " skipping" : "");
}

TEST_F(UtilityHelpersTest, RandomIntIsRepeatableUnderASeedAndInRange) {
    std::vector<int> first, second;
    engine::Random::seed(99);
    for (int i = 0; i < 200; ++i) first.push_back(randomInt());
    engine::Random::seed(99);
    for (int i = 0; i < 200; ++i) second.push_back(randomInt());
    EXPECT_EQ(first, second);
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](int v) { return v >= 0; }));
    // Seeded afresh from the device at every call: consecutive draws differ.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 190u);
}

TEST_F(UtilityHelpersTest, FillUniqueRandomDrawsDistinctNonzeroValues) {
    // Zero is never drawn, so a modulus of 10 offers only 1 to 9. The row {9, 10} therefore has to
    // use up the whole range, the tightest request that can be met.
    struct Case {
        int count, modulus;
    } cases[] = {{1, 2}, {3, 4}, {9, 10}, {5, 1000}};
    for (const Case& c : cases) {
        // The filler -7 lies outside the allowed range, so a slot that was never written fails the
        // check for v > 0.
        std::vector<int> values(static_cast<std::size_t>(c.count), -7);
        int last = fillUniqueRandom(values.data(), c.count, c.modulus);
        std::set<int> distinct(values.begin(), values.end());
        EXPECT_EQ(distinct.size(), values.size()) << c.count << " of " << c.modulus;
        EXPECT_EQ(last, values.back());
        for (int v : values) {
            EXPECT_GT(v, 0);
            EXPECT_LT(v, c.modulus);
        }
    }
}

TEST_F(UtilityHelpersTest, FillUniqueRandomIsSeededFromTheTimeOfDay) {
    std::vector<int> a(5), b(5), c(5);
    fillUniqueRandom(a.data(), 5, 1000);
    fillUniqueRandom(b.data(), 5, 1000);
    EXPECT_EQ(a, b);  // the pinned clock has not moved
    advance(1.0);
    fillUniqueRandom(c.data(), 5, 1000);
    EXPECT_NE(a, c);
}

TEST_F(UtilityHelpersTest, FillUniqueRandomRefusesImpossibleRequests) {
    // Asking for more distinct nonzero values than the modulus has would draw for ever.
    struct Case {
        // The filled count is modulus - 1, or 0 for a modulus of 1 or less. {10, 4, 3} gives three
        // distinct values from 1 to 3, then seven zeros.
        int count, modulus, filled;
    } cases[] = {{3, 3, 2}, {10, 4, 3}, {2, 1, 0}, {2, 0, 0}, {2, -5, 0}};
    for (const Case& c : cases) {
        // Clearing the history makes each row log its own error instead of passing on that of the
        // row before.
        engine::Log::clearHistory();
        std::vector<int> values(static_cast<std::size_t>(c.count), -7);
        fillUniqueRandom(values.data(), c.count, c.modulus);
        std::set<int> drawn(values.begin(), values.begin() + c.filled);
        EXPECT_EQ(static_cast<int>(drawn.size()), c.filled);
        EXPECT_EQ(drawn.count(0), 0u);
        EXPECT_TRUE(std::all_of(values.begin() + c.filled, values.end(), [](int v) { return v == 0; }));
        EXPECT_TRUE(engine::Log::contains("fillUniqueRandom", engine::LogLevel::Error));
    }
    EXPECT_EQ(fillUniqueRandom(nullptr, 3, 10), 0);
}

TEST(NotInArray, OnlyTheFirstCountValuesCount) {
    const int values[] = {4, 8, 15, 16};
    EXPECT_FALSE(notInArray(8, values, 4));
    // 16 sits at index 3, just past the three values looked at, so it counts as absent.
    EXPECT_TRUE(notInArray(16, values, 3));
    EXPECT_TRUE(notInArray(4, values, 0));
    EXPECT_TRUE(notInArray(4, nullptr, 4));
}

}  // namespace
