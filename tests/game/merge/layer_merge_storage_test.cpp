#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_storage.h"
#include "tests/support/fixture.h"

using namespace tilecore::testing;

namespace {

class MergeStorageTest : public EngineTest {
protected:
    engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
    void stored(const std::string& text, int count = 3) {
        store().setString(LayerMergeStorage::kStorageKey, text);
        store().setInt(LayerMergeStorage::kCountKey, count);
    }
    std::string saved() { return store().getString(LayerMergeStorage::kStorageKey); }
};

TEST_F(MergeStorageTest, SlotPricesRiseInBlocksOfSeven) {
    const std::vector<std::pair<int, int>> cases = {
        {-1, 0},       {0, 0},         {2, 0},         {3, 100},       {4, 500},        {17, 500000},
        {18, 1000000}, {19, 1500000},  {24, 5000000},  {25, 2000000},  {31, 10000000},  {32, 3000000},
        {99, 36000000},
    };
    for (const auto& [index, price] : cases) EXPECT_EQ(LayerMergeStorage::slotCost(index), price) << "slot " << index;
}

TEST_F(MergeStorageTest, AddSlotsKeepsTheCountWithinThreeAndAHundredAndTellsTheScreen) {
    struct Case {
        int start;
        int added;
        int count;
    };
    const Case cases[] = {{3, 1, 4}, {3, 0, 3}, {5, -10, 3}, {4, -1, 3}, {99, 1, 100}, {100, 1, 100}, {3, 1000, 100}};
    int posted = 0;
    engine::NotificationCenter::instance().addObserver(this, LayerMergeStorage::kCountChangedNotification,
                                                       [&posted](engine::Object*) { ++posted; });
    for (const Case& c : cases) {
        store().setInt(LayerMergeStorage::kCountKey, c.start);
        const int before = posted;
        LayerMergeStorage::addSlots(c.added);
        EXPECT_EQ(LayerMergeStorage::slotCount(), c.count) << c.start << " + " << c.added;
        EXPECT_EQ(posted, before + 1);
    }
    engine::NotificationCenter::instance().removeAllObservers(this);
}

TEST_F(MergeStorageTest, LoadsPairsPadsToTheCountAndMendsBrokenSlots) {
    struct Case {
        const char* text;
        int count;
        std::vector<int> types;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {"", 3, {0, 0, 0}, {0, 0, 0}},
        {"5", 3, {0, 0, 0}, {0, 0, 0}},
        {"5*3", 3, {5, 0, 0}, {3, 0, 0}},
        {"5*3*0*0*7*2", 4, {5, 0, 7, 0}, {3, 0, 2, 0}},
        // An unknown chain empties the slot; a level past the chain's top is held at the top.
        {"99*3*5*40*1*0", 3, {0, 5, 1}, {0, ItemMergeCell::maxLevels[5], 1}},
        {"x*y*5*3", 3, {0, 5, 0}, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        stored(c.text, c.count);
        LayerMergeStorage::load();
        EXPECT_EQ(LayerMergeStorage::types, c.types) << c.text;
        EXPECT_EQ(LayerMergeStorage::levels, c.levels) << c.text;
    }
    stored("5*3", 2000);
    LayerMergeStorage::load();
    EXPECT_EQ(LayerMergeStorage::types.size(), 100u);
}

TEST_F(MergeStorageTest, AddAndRemoveUseTheFirstFittingOwnedSlotAndSave) {
    stored("5*3*0*0*5*3*0*0", 3);
    EXPECT_TRUE(LayerMergeStorage::hasSpace());
    EXPECT_TRUE(LayerMergeStorage::addItem(7, 2));
    EXPECT_EQ(saved(), "5*3*7*2*5*3*0*0");
    // The fourth slot is not owned, so the storage is full.
    EXPECT_FALSE(LayerMergeStorage::hasSpace());
    EXPECT_FALSE(LayerMergeStorage::addItem(4, 1));
    EXPECT_EQ(saved(), "5*3*7*2*5*3*0*0");
    EXPECT_TRUE(LayerMergeStorage::removeItem(5, 3));
    EXPECT_EQ(saved(), "0*0*7*2*5*3*0*0");
    EXPECT_FALSE(LayerMergeStorage::removeItem(7, 3));
    LayerMergeStorage::clearSlot(2);
    LayerMergeStorage::clearSlot(3);
    EXPECT_EQ(saved(), "0*0*7*2*0*0*0*0");
    LayerMergeStorage::clearSlot(1);
    EXPECT_FALSE(LayerMergeStorage::removeItem(7, 2));
    EXPECT_EQ(saved(), "0*0*0*0*0*0*0*0");
}

TEST_F(MergeStorageTest, ItemsOutsideTheOwnedSlotsAreNeitherHeldNorTaken) {
    stored("0*0*0*0*0*0*5*3", 3);
    EXPECT_FALSE(LayerMergeStorage::removeItem(5, 3));
    LayerMergeBoard::itemDatas.clear();
    LayerMergeStorage::types.clear();
    LayerMergeStorage::appendToBoardItems();
    EXPECT_EQ(LayerMergeBoard::itemDatas, (std::vector<MergeItemData>(3, MergeItemData{0, 0, 1})));
}

TEST_F(MergeStorageTest, AppendsEverySlotToTheBoardItems) {
    stored("5*3*0*0*7*2", 3);
    LayerMergeBoard::itemDatas = {{4, 1, 1}};
    LayerMergeStorage::appendToBoardItems();
    EXPECT_EQ(LayerMergeBoard::itemDatas, (std::vector<MergeItemData>{{4, 1, 1}, {5, 3, 1}, {0, 0, 1}, {7, 2, 1}}));
}

TEST_F(MergeStorageTest, ResetEmptiesTheSlotsButKeepsTheCount) {
    stored("5*3*7*2*1*1*2*2", 5);
    LayerMergeStorage::resetProgress();
    EXPECT_EQ(saved(), "");
    EXPECT_EQ(LayerMergeStorage::slotCount(), 5);
    LayerMergeStorage::load();
    EXPECT_EQ(LayerMergeStorage::types, std::vector<int>(5, 0));
}

}  // namespace
