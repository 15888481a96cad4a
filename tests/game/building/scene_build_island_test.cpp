/*
 * Checks the static build record behind SceneBuildIsland: how the settings string is read and
 * written, and what is worked out from it, namely offers, prices, affordable builds and style
 * pictures. The record is a list of numbers joined by '*', with the current island in slot 0, the
 * first island's items from slot 2 and the second's from slot 21. It lives both in statics and in
 * the settings store. Emptying the store and then dropping the statics starts over, while dropping
 * the statics alone makes the next read prove what was stored.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/building/scene_build_island.h"
#include "game/building/scene_villa.h"
#include "tests/support/fixture.h"

using engine::Log;
using engine::LogLevel;
using tilecore::testing::EngineTest;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::string zeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += i ? "*0" : "0";
    return s;
}

using SceneBuildIslandTest = EngineTest;

// Loads a stored string, saves it straight back and compares. A short record is filled up to 37
// slots and a longer one is not cut. A lone "5" is dropped whole and saved as 37 zeros, while in
// "1*x*3" just the unreadable piece becomes 0 and its neighbours keep their places.
TEST_F(SceneBuildIslandTest, TheRecordReadsAndWritesItsSlots) {
    struct Case {
        const char* what;
        std::string stored;
        std::size_t slots;
    } cases[] = {
        {"none", "", 37},
        {"a single number", "5", 37},
        {"a damaged piece", "1*x*3", 37},
        {"forty numbers", zeros(40), 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        if (!c.stored.empty()) store().setString(SceneBuildIsland::kConfigKey, c.stored);
        SceneBuildIsland::loadConfig();
        EXPECT_EQ(SceneBuildIsland::configs.size(), c.slots);
        SceneBuildIsland::saveConfig();
        const std::string saved = store().getString(SceneBuildIsland::kConfigKey, "");
        if (c.stored == "1*x*3") {
            EXPECT_EQ(saved.substr(0, 6), "1*0*3*");
        } else if (c.slots == 40) {
            EXPECT_EQ(saved, zeros(40));
        } else {
            EXPECT_EQ(saved, zeros(37));
        }
    }
}

// The affordable count is the stars divided by the island's price, rounded down and limited by the
// items still unbuilt; the guide needs at least 2. So 8 stars at 3 each give 2, 11 at 6 each give
// 1, and 999 stop at the first island's 19 items.
TEST_F(SceneBuildIslandTest, TheButtonGuideWantsTwoAffordableBuilds) {
    struct Case {
        int island, stars, built;
        int affordable;
        bool guide;
    } cases[] = {
        {0, 5, 0, 1, false}, {0, 6, 0, 2, true}, {0, 8, 2, 2, true}, {1, 11, 0, 1, false}, {0, 999, 0, 19, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        store().useMemory();
        SceneBuildIsland::resetStatics();
        SceneBuildIsland::loadConfig();
        SceneBuildIsland::configs[0] = c.island;
        // Slot 2 is the first island's item 0; the values 1 and 2 are different styles and both
        // count as built.
        for (int i = 0; i < c.built; ++i) SceneBuildIsland::configs[static_cast<std::size_t>(2 + i)] = 1 + i;
        SceneVilla::setStarCount(c.stars);
        EXPECT_EQ(SceneBuildIsland::canBuildItem(), c.affordable);
        EXPECT_EQ(SceneBuildIsland::shouldShowButtonGuide(), c.guide);
        SceneBuildIsland::setButtonGuideDone();
        EXPECT_TRUE(SceneBuildIsland::isButtonGuideDone());
        EXPECT_FALSE(SceneBuildIsland::shouldShowButtonGuide());
        // With the statics dropped, the next read has to come from the settings.
        SceneBuildIsland::resetStatics();
        EXPECT_TRUE(SceneBuildIsland::isButtonGuideDone()) << "stored";
    }
}

// A fresh record with the given current island and item values (island, item, value).
struct Built {
    int island, item, value;
};
// The store is emptied before the statics are dropped, so the setters start from an empty record
// and not from the previous case's.
void freshRecord(int island, const std::vector<Built>& built) {
    store().useMemory();
    SceneBuildIsland::resetStatics();
    SceneBuildIsland::setCurrentSystemIndex(island);
    for (const Built& b : built) SceneBuildIsland::setItemValue(b.island, b.item, b.value);
}

std::vector<Built> range(int island, int from, int to) {
    std::vector<Built> out;
    for (int i = from; i < to; ++i) out.push_back({island, i, 1});
    return out;
}

TEST_F(SceneBuildIslandTest, StylePicturesAtTheTablesCornersAndNothingOutside) {
    struct Case {
        int island, item, style;
        const char* path;
    } cases[] = {
        {0, 0, 0, "to/french/boar_write.png"},      {0, 0, 2, "to/french/cust_callback.png"},
        {0, 18, 0, "to/french/boar_bread.png"},     {0, 18, 2, "to/french/cust_path.png"},
        {0, 7, 1, "to/french/cust_fifth.png"},      {1, 0, 0, "to/french/cust_immutable.png"},
        {1, 0, 2, "to/french/cust_bitmap.png"},     {1, 14, 0, "to/french/cust_pull.png"},
        {1, 14, 2, "to/french/cust_mangled.png"},   {0, 19, 0, ""},
        {1, 15, 0, ""},                             {0, -1, 0, ""},
        {0, 0, 3, ""},                              {1, 3, -1, ""},
        {2, 0, 0, ""},                              {-1, 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneBuildIsland::getHallFrameName(c.island, c.item, c.style), c.path)
            << c.island << " " << c.item << " " << c.style;
    // Every item of both islands has three pictures of its own.
    std::set<std::string> all;
    for (int island = 0; island < SceneBuildIsland::kIslandCount; ++island)
        for (int item = 0; item < SceneBuildIsland::itemCouns[island]; ++item)
            for (int style = 0; style < SceneBuildIsland::kStyles; ++style)
                all.insert(SceneBuildIsland::getHallFrameName(island, item, style));
    // Empty names go out so that a missing picture lowers the count, as a repeated one does. (19 +
    // 15) items times 3 styles make 102.
    all.erase("");
    EXPECT_EQ(all.size(), 102u);
}

// The offers are the first three unbuilt items in the island's order, which on the first island
// begins 3, 17, 18, 0, 1, 2, 4. While the first island's item 3 is unbuilt there is a single
// offer, and the last case shows this on the second island too.
TEST_F(SceneBuildIslandTest, OffersFollowTheIslandsOrderAndANewPlayerGetsItemThreeAlone) {
    std::vector<Built> firstDone = range(0, 0, 19);
    std::vector<Built> allButSixteen = range(0, 0, 16);
    allButSixteen.push_back({0, 17, 2});
    allButSixteen.push_back({0, 18, 3});
    // The first island must be complete here as well: without its item 3 the second would offer
    // one item, not the two left.
    std::vector<Built> secondStarted = firstDone;
    for (const Built& b : range(1, 0, 13)) secondStarted.push_back(b);
    struct Case {
        const char* what;
        int island;
        std::vector<Built> built;
        std::vector<int> offers;
    } cases[] = {
        {"a new player", 0, {}, {3}},
        {"item 3 built", 0, {{0, 3, 1}}, {17, 18, 0}},
        {"the first four built", 0, {{0, 3, 2}, {0, 17, 1}, {0, 18, 3}, {0, 0, 1}}, {1, 2, 4}},
        {"others built but not item 3", 0, {{0, 17, 1}, {0, 18, 1}}, {3}},
        {"one left", 0, allButSixteen, {16}},
        {"the first island complete", 0, firstDone, {}},
        {"the second island new", 1, firstDone, {0, 1, 2}},
        {"the second island nearly done", 1, secondStarted, {13, 14}},
        {"a damaged record: island 1 without the first island's item 3", 1, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshRecord(c.island, c.built);
        // The offers do not depend on the stars.
        for (int stars : {0, 100}) {
            SceneVilla::setStarCount(stars);
            EXPECT_EQ(SceneBuildIsland::offeredItems(), c.offers) << stars;
        }
    }
}

TEST_F(SceneBuildIslandTest, StylesTwoAndThreeCountAsBuilt) {
    for (int value : {1, 2, 3}) {
        SCOPED_TRACE(value);
        freshRecord(0, {{0, 0, value}, {0, 1, value}});
        SceneVilla::setStarCount(999);
        EXPECT_TRUE(SceneBuildIsland::isItemBuilt(0, 1));
        EXPECT_FALSE(SceneBuildIsland::isItemBuilt(0, 2));
        EXPECT_EQ(SceneBuildIsland::getIslandFinishedCount(0), 2);
        EXPECT_EQ(SceneBuildIsland::canBuildItem(), 17);
        EXPECT_EQ(SceneBuildIsland::itemValue(0, 1), value);
        // Island 0, 8 stars: two more items of 3 stars, 2 stars left over.
        SceneVilla::setStarCount(8);
        EXPECT_EQ(SceneBuildIsland::canBuildItem(), 2);
    }
}

// Items 0 to 3 sit in slots 2 to 5, so they hold 7, -4, 2 and x. Reading limits 7 to 3 and -4 to
// 0, and the unreadable x counts as 0 without a build record warning.
TEST_F(SceneBuildIslandTest, ItemValuesReadWithinTheirRangeAndTheStoredRecordKeepsThem) {
    store().useMemory();
    std::string stored = "0*0*7*-4*2*x";
    for (int i = 6; i < 37; ++i) stored += "*0";
    store().setString(SceneBuildIsland::kConfigKey, stored);
    SceneBuildIsland::resetStatics();
    Log::clearHistory();
    // The second pass reads the same damaged slots again, so a warning per read instead of per
    // slot would show in the count below.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(SceneBuildIsland::itemValue(0, 0), 3);
        EXPECT_EQ(SceneBuildIsland::itemValue(0, 1), 0);
        EXPECT_EQ(SceneBuildIsland::itemValue(0, 2), 2);
        EXPECT_EQ(SceneBuildIsland::itemValue(0, 3), 0);
    }
    EXPECT_TRUE(SceneBuildIsland::isItemBuilt(0, 0));
    EXPECT_FALSE(SceneBuildIsland::isItemBuilt(0, 1));
    EXPECT_EQ(SceneBuildIsland::getIslandFinishedCount(0), 2);
    int warnings = 0;
    for (const auto& line : Log::history())
        if (line.level == LogLevel::Warning && line.text.find("build record") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 2) << "one warning for each damaged slot";
    // Reading never rewrites what is stored.
    SceneBuildIsland::setUnboxGuideDone();
    EXPECT_EQ(store().getString(SceneBuildIsland::kConfigKey, "").substr(0, 10), "0*1*7*-4*2");
}

TEST_F(SceneBuildIslandTest, StoredValuesAndTheIslandAdvanceSurviveARestart) {
    freshRecord(0, {});
    SceneBuildIsland::setItemValue(1, 14, 2);  // slot 35
    SceneBuildIsland::setItemValue(0, 4, 9);   // kept within 0..3
    // Slot 2 + 19 = 21 is the second island's item 0, so a write without a range check would build
    // an item there.
    SceneBuildIsland::setItemValue(0, 19, 1);  // no such item: nothing stored
    SceneBuildIsland::setItemValue(2, 0, 1);
    SceneBuildIsland::setCurrentSystemIndex(1);
    SceneBuildIsland::setCurrentSystemIndex(5);  // refused
    // Slot 0 holds island 1 because the later 5 was refused. Slot 35 is 21 + 14, and slot 6 is 2 +
    // 4, where the 9 was limited to 3.
    std::string expected = "1*0";
    for (int i = 2; i < 37; ++i) {
        expected += '*';
        expected += i == 35 ? "2" : i == 6 ? "3" : "0";
    }
    EXPECT_EQ(store().getString(SceneBuildIsland::kConfigKey, ""), expected);
    SceneBuildIsland::resetStatics();
    EXPECT_EQ(SceneBuildIsland::currentIsland(), 1);
    EXPECT_EQ(SceneBuildIsland::itemValue(1, 14), 2);
    EXPECT_EQ(SceneBuildIsland::itemValue(0, 4), 3);
    EXPECT_EQ(SceneBuildIsland::getIslandFinishedCount(1), 1);
    // Island 1, 11 stars, its other items unbuilt: one item of 6 stars.
    SceneVilla::setStarCount(11);
    EXPECT_EQ(SceneBuildIsland::canBuildItem(), 1);
    // The price goes by island, and an item or island that does not exist costs 0.
    struct Cost {
        int island, item, stars;
    } costs[] = {{0, 0, 3}, {0, 18, 3}, {1, 0, 6}, {1, 14, 6}, {1, 15, 0}, {2, 0, 0}};
    for (const Cost& c : costs) EXPECT_EQ(SceneBuildIsland::itemCost(c.island, c.item), c.stars);
}

}  // namespace
