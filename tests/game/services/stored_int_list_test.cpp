/*
 * Checks how integers separated by "*" are read from text and how a stored list takes the size its
 * caller asks for. The field cases call the reader directly, while the list cases put raw strings
 * into the settings store, load them, and read back what a save wrote.
 */
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "game/services/stored_int_list.h"
#include "tests/game/services/services_fixture.h"

using tilecore::testing::ServicesTest;

namespace {

class StoredIntListTest : public ServicesTest {};

TEST(StoredIntFields, EveryFieldReadsAsTheCLibraryWouldWithoutOverflow) {
    using V = std::vector<int>;
    // A separator at the end opens one more field, which reads 0: four numbers and four separators
    // give five fields, and the empty text gives one.
    struct Case {
        std::string text;
        V fields;
    } cases[] = {
        {"4*3*0*0*", {4, 3, 0, 0, 0}},  // a board's records end with a separator
        {"1*2*3", {1, 2, 3}},
        {" 7x*-2*", {7, -2, 0}},
        {"99999999999*-99999999999", {2147483647, -2147483648}},
        {"5", {5}},
        {"", {0}},
    };
    for (const Case& c : cases) EXPECT_EQ(readIntFields(c.text), c.fields) << c.text;
}

TEST_F(StoredIntListTest, ALoadIsPaddedOrCutToItsSize) {
    auto& store = engine::SettingsStore::instance();
    store.setString("list", "1*2");
    EXPECT_EQ(loadStoredIntList("list", 4), (std::vector<int>{1, 2, 0, 0}));
    store.setString("list", "1*2*3*4*5");
    EXPECT_EQ(loadStoredIntList("list", 3), (std::vector<int>{1, 2, 3}));
    // One field alone is no list.
    store.setString("list", "9");
    EXPECT_EQ(loadStoredIntList("list", 2), (std::vector<int>{0, 0}));
    saveStoredIntList("list", {3, 0, 7});
    EXPECT_EQ(store.getString("list"), "3*0*7");
}

}  // namespace
