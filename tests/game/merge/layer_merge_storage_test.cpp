/*
 * Checks how merge items are kept in the storage, how its slots are priced and sold, and how the
 * storage popup moves items to and from the board. The first group of tests works on the static
 * functions of LayerMergeStorage: each writes a text of type*level pairs and a slot count into the
 * settings store, calls a function and reads the settings or static lists back. The popup tests
 * build on the same fixture. They save a board and open the merge scene on it, then work the popup
 * through its buttons or drop an item on the storage button. The settings and static lists are
 * shared state, so a test has to write or clear what it depends on before it acts.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/merge/item_button_storage.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/item_tips.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_build.h"
#include "game/merge/layer_merge_infomation.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/scene_merge.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/merge/merge_board_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"

using namespace tilecore::testing;

namespace {

// Holds the shortcuts to the two settings behind the storage: the slot text and the number of
// owned slots.
class MergeStorageTest : public EngineTest {
protected:
    engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
    // The text may describe more slots than count owns. Several tests rely on that to place an
    // item in a slot the player has not bought.
    void stored(const std::string& text, int count = 3) {
        store().setString(LayerMergeStorage::kStorageKey, text);
        store().setInt(LayerMergeStorage::kCountKey, count);
    }
    std::string saved() { return store().getString(LayerMergeStorage::kStorageKey); }
};

TEST_F(MergeStorageTest, SlotPricesRiseInBlocksOfSeven) {
    // Slots 0 to 2 are free. From slot 18 on, the expected prices fit blocks of seven, where each
    // block multiplies the first block's prices: 18 costs 1,000,000, 25 costs 2,000,000 and 32
    // costs 3,000,000. The price therefore drops at a block's start, from 5,000,000 at 24 to
    // 2,000,000 at 25. Slot 99 is place 4 of the twelfth block, 12 * 3,000,000 = 36,000,000.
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
    // Both ends are clamped: 5 - 10 gives 3 and 3 + 1000 gives 100.
    const Case cases[] = {{3, 1, 4}, {3, 0, 3}, {5, -10, 3}, {4, -1, 3}, {99, 1, 100}, {100, 1, 100}, {3, 1000, 100}};
    int posted = 0;
    // The callback holds a reference to the local counter, so it has to be removed before the test
    // returns.
    engine::NotificationCenter::instance().addObserver(this, LayerMergeStorage::kCountChangedNotification,
                                                       [&posted](engine::Object*) { ++posted; });
    for (const Case& c : cases) {
        store().setInt(LayerMergeStorage::kCountKey, c.start);
        const int before = posted;
        LayerMergeStorage::addSlots(c.added);
        EXPECT_EQ(LayerMergeStorage::slotCount(), c.count) << c.start << " + " << c.added;
        // The notification is posted once per call even when the count stays the same, as with 3 +
        // 0 or 100 + 1.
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
    // The text is read two numbers at a time. A lone "5" has no level and gives an empty slot, and
    // so does a pair that isn't numeric. The lists always come out as long as the count, with
    // zeros for the slots the text doesn't reach.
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
    // A stored count of 2000 is held at 100 when it is read, so a damaged setting can't make the
    // lists grow without bound.
    stored("5*3", 2000);
    LayerMergeStorage::load();
    EXPECT_EQ(LayerMergeStorage::types.size(), 100u);
}

TEST_F(MergeStorageTest, AddAndRemoveUseTheFirstFittingOwnedSlotAndSave) {
    // Four pairs with three slots owned: slot 1 is the only owned empty one, and slot 3 holds a
    // second 5*3 that is not owned.
    stored("5*3*0*0*5*3*0*0", 3);
    EXPECT_TRUE(LayerMergeStorage::hasSpace());
    EXPECT_TRUE(LayerMergeStorage::addItem(7, 2));
    // The new item lands in slot 1, and the pair in slot 3 is written back unchanged. Saving must
    // not cut the text at the owned count.
    EXPECT_EQ(saved(), "5*3*7*2*5*3*0*0");
    // The fourth slot is not owned, so the storage is full.
    EXPECT_FALSE(LayerMergeStorage::hasSpace());
    EXPECT_FALSE(LayerMergeStorage::addItem(4, 1));
    EXPECT_EQ(saved(), "5*3*7*2*5*3*0*0");
    // Two slots match 5*3; the owned slot 0 is emptied and slot 3 keeps its item.
    EXPECT_TRUE(LayerMergeStorage::removeItem(5, 3));
    EXPECT_EQ(saved(), "0*0*7*2*5*3*0*0");
    // Type and level must both match. The storage holds 7 at level 2, so asking for level 3 takes
    // nothing.
    EXPECT_FALSE(LayerMergeStorage::removeItem(7, 3));
    LayerMergeStorage::clearSlot(2);
    // Unlike adding and removing, clearSlot works by index past the owned count: slot 3 is emptied
    // here. Clearing slot 2, which is already empty, changes nothing.
    LayerMergeStorage::clearSlot(3);
    EXPECT_EQ(saved(), "0*0*7*2*0*0*0*0");
    LayerMergeStorage::clearSlot(1);
    EXPECT_FALSE(LayerMergeStorage::removeItem(7, 2));
    EXPECT_EQ(saved(), "0*0*0*0*0*0*0*0");
}

TEST_F(MergeStorageTest, ItemsOutsideTheOwnedSlotsAreNeitherHeldNorTaken) {
    // The item is in slot 3, just past the three owned slots.
    stored("0*0*0*0*0*0*5*3", 3);
    EXPECT_FALSE(LayerMergeStorage::removeItem(5, 3));
    LayerMergeBoard::itemDatas.clear();
    // With the loaded list emptied first, the three entries expected below have to come from the
    // saved text.
    LayerMergeStorage::types.clear();
    LayerMergeStorage::appendToBoardItems();
    // Empty owned slots are added too, as type 0 and level 0, so the list grows by the slot count
    // and not by the number of items.
    EXPECT_EQ(LayerMergeBoard::itemDatas, (std::vector<MergeItemData>(3, MergeItemData{0, 0, 1})));
}

TEST_F(MergeStorageTest, AppendsEverySlotToTheBoardItems) {
    stored("5*3*0*0*7*2", 3);
    // The entry already in the list has to stay in front, because the call appends and doesn't
    // replace.
    LayerMergeBoard::itemDatas = {{4, 1, 1}};
    LayerMergeStorage::appendToBoardItems();
    EXPECT_EQ(LayerMergeBoard::itemDatas, (std::vector<MergeItemData>{{4, 1, 1}, {5, 3, 1}, {0, 0, 1}, {7, 2, 1}}));
}

TEST_F(MergeStorageTest, OffersTheOwnedSlotsToTheBuildsReadyList) {
    // The parts are read from the build table, so the test still holds when the table's values
    // change.
    const auto [type, level] = LayerMergeBuild::buildItems[0][0];
    const auto [otherType, otherLevel] = LayerMergeBuild::buildItems[0][1];
    // The second part sits in a slot that is not owned.
    stored(std::to_string(type) + "*" + std::to_string(level) + "*0*0*0*0*" + std::to_string(otherType) + "*" +
               std::to_string(otherLevel),
           3);
    // The ready list is static and may hold entries from earlier work.
    ItemMergeBuildIcon::finishedItems.clear();
    LayerMergeStorage::collectReadyItems();
    // The first part is listed from slot 0. The second, in slot 3, is left out because the player
    // owns slots 0 to 2.
    EXPECT_EQ(ItemMergeBuildIcon::finishedItems, (std::vector<std::pair<int, int>>{{type, level}}));
}

TEST_F(MergeStorageTest, ResetEmptiesTheSlotsButKeepsTheCount) {
    // Five slots are owned but four pairs are saved, so the load after the reset also has to pad
    // the list.
    stored("5*3*7*2*1*1*2*2", 5);
    LayerMergeStorage::resetProgress();
    EXPECT_EQ(saved(), "");
    // Bought slots outlast the reset, which wipes the text alone. Loading the empty text then
    // gives five empty slots.
    EXPECT_EQ(LayerMergeStorage::slotCount(), 5);
    LayerMergeStorage::load();
    EXPECT_EQ(LayerMergeStorage::types, std::vector<int>(5, 0));
}

// The storage popup opened from the merge scene's storage button.
class MergeStoragePopupTest : public MergeStorageTest {
protected:
    // Writes the level, an end time one hour ahead, the guide value and the board before opening,
    // so the scene starts from them. Returns null when the scene doesn't open, and callers check
    // for that.
    SceneMerge* openScene(const MergeCellMap& board) {
        LevelStore::setCurrentLevel(30);
        store().setDouble(SceneMerge::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
        store().setInt(SceneMerge::kGuideKey, 3);
        store().setString(LayerMergeBoard::kPlateKey, mergePlate(board));
        merge_ = SceneMerge::openOn(scene());
        if (merge_) advance(1);
        return merge_;
    }
    LayerMergeStorage* openStorage(const MergeCellMap& board) {
        if (!openScene(board)) return nullptr;
        auto* button = engine::Layout::child<engine::Widget>(merge_->storageButton()->buttonNode(), "storageButton");
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(press(button));
        advance(0.5);
        // The button opens the storage on the node it was added to.
        return merge_->storageButton()->getParent()->getChildByName<LayerMergeStorage>(LayerMergeStorage::kNodeName);
    }
    // The wallet is changed by a difference: with 500 held, setting 99 adds -401.
    void setCoins(int n) { CoinWallet::add(n - CoinWallet::balance()); }
    // Not owned here. Once a test removes the scene, the pointer is stale until openScene sets it
    // again.
    SceneMerge* merge_ = nullptr;
};

TEST_F(MergeStoragePopupTest, ShowsTheOwnedSlotsAndOneForSaleInRowsOfFour) {
    struct Case {
        int count;
        int shown;
        float height;
    } cases[] = {{3, 4, 609}, {17, 18, 609}, {18, 19, 4 * 123 + 131}, {99, 100, 24 * 123 + 131}, {100, 100, 25 * 123 + 131}};
    for (const Case& c : cases) {
        stored("5*3", c.count);
        LayerMergeStorage* popup = openStorage({});
        ASSERT_NE(popup, nullptr) << c.count;
        EXPECT_EQ(popup->shownSlots(), c.shown);
        EXPECT_EQ(popup->scrollView()->getInnerContainerSize().height, c.height);
        EXPECT_EQ(popup->slot(c.shown), nullptr) << c.count;
        ItemMergeStorageSlot* last = popup->slot(c.shown - 1);
        ASSERT_NE(last, nullptr);
        const int i = c.shown - 1;
        // Columns are 130 apart and rows 123 apart, counted down from the top of the inner
        // container. With 18 owned the last slot is index 18, in column 2 of row 4: x = 2 * 130 +
        // 65 = 325 and y = 623 - 65 - 492 = 66.
        EXPECT_EQ(last->getPosition(), engine::Vec2(static_cast<float>(i % 4) * 130 + 65, c.height - 65 - static_cast<float>(i / 4) * 123));
        // The last one shown is for sale unless every slot is owned.
        EXPECT_EQ(last->button(1)->isVisible(), c.count < 100) << c.count;
        ItemMergeStorageSlot* first = popup->slot(0);
        // Slot 0 holds 5*3, so its picture and info button show. Slot 1 is empty: no picture, and
        // its tap button is disabled.
        EXPECT_TRUE(first->picture()->isVisible());
        EXPECT_TRUE(first->button(2)->isVisible());
        EXPECT_FALSE(popup->slot(1)->picture()->isVisible());
        EXPECT_FALSE(popup->slot(1)->button(0)->isEnabled());
        // The scene has to go before the next case, which opens a new one on its own stored count.
        merge_->removeFromParent();
        frame();
    }
}

TEST_F(MergeStoragePopupTest, BuyingTheSlotForSaleTakesItsPriceOnceOrOpensTheStore) {
    struct Case {
        int count;
        int coins;
        bool bought;
        std::string price;
    } cases[] = {{3, 99, false, "100"}, {3, 100, true, "100"}, {18, 1000000, true, "1,000,000"}, {25, 1999999, false, "2,000,000"}};
    for (const Case& c : cases) {
        stored("", c.count);
        LayerMergeStorage* popup = openStorage({});
        ASSERT_NE(popup, nullptr);
        // Slots are counted from 0, so the index of the slot for sale equals the number of owned
        // slots.
        ItemMergeStorageSlot* sale = popup->slot(c.count);
        ASSERT_NE(sale, nullptr);
        EXPECT_EQ(sale->priceLabel()->getString(), c.price);
        // Scrolled so that the slot for sale is in view.
        popup->scrollView()->setInnerContainerPosition({0, 300 - sale->getPosition().y});
        setCoins(c.coins);
        ASSERT_TRUE(press(sale->button(1)));
        // The result isn't checked, since the button may be hidden or covered by now. The checks
        // below prove that the second press neither buys another slot nor takes more coins.
        press(sale->button(1));
        EXPECT_EQ(LayerMergeStorage::slotCount(), c.count + (c.bought ? 1 : 0)) << c.count;
        // The buying cases start with exactly the price, so the balance ends at 0. One coin less
        // leaves it untouched and opens the store on the merge scene.
        EXPECT_EQ(CoinWallet::balance(), c.bought ? 0 : c.coins);
        EXPECT_EQ(merge_->getChildByName("LayerMergeStore") != nullptr, !c.bought) << c.count;
        if (c.bought) {
            EXPECT_FALSE(sale->button(1)->isVisible()) << "the bought slot is owned now";
            ASSERT_NE(popup->slot(c.count + 1), nullptr) << "the next one goes on sale";
            EXPECT_TRUE(popup->slot(c.count + 1)->button(1)->isVisible());
        }
        merge_->removeFromParent();
        frame();
    }
}

TEST_F(MergeStoragePopupTest, ATappedSlotGoesBackToTheBoardAndBothAreSavedAtOnce) {
    stored("7*2*0*0*5*3", 3);
    LayerMergeStorage* popup = openStorage({});
    ASSERT_NE(popup, nullptr);
    const int before = sounds("aad_tea_advice");
    ASSERT_TRUE(press(popup->slot(0)->button(0)));
    // Read with no time advanced since the press: the slot text and the board must change
    // together, or quitting in between would lose or double the item.
    EXPECT_EQ(saved(), "0*0*0*0*5*3");
    int onBoard = 0;
    for (const auto& [type, level] : savedPlate()) onBoard += type == 7 && level == 2;
    EXPECT_EQ(onBoard, 1);
    // The item from slot 0 is now listed as the board's, ahead of 5*3, which is still stored.
    EXPECT_EQ(heldItems(), (std::vector<MergeItemData>{{7, 2, 1}, {5, 3, 1}}));
    EXPECT_EQ(sounds("aad_tea_advice"), before + 1);
    // The slot is empty by now, so the press may not land; what counts is that the held items stay
    // the same.
    press(popup->slot(0)->button(0));
    advance(0.5);
    EXPECT_FALSE(popup->slot(0)->picture()->isVisible());
    EXPECT_EQ(heldItems().size(), 2u) << "a second tap brings nothing more";

    // Its info button opens the item's chain on the merge scene.
    ASSERT_TRUE(press(popup->slot(2)->button(2)));
    auto* info = merge_->getChildByName<LayerMergeInfomation>(LayerMergeInfomation::kNodeName);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->nameLabel()->getString(), getStringById(ItemMergeCell::chainNameTextId(5)) + " lv.3");
}

TEST_F(MergeStoragePopupTest, AnItemDroppedOnTheStorageButtonMovesIntoTheFirstEmptySlotInOneFrame) {
    stored("5*3", 3);
    SceneMerge* merge = openScene({{{1, 1}, {kMergeFlower, 2}}});
    ASSERT_NE(merge, nullptr);
    LayerMergeBoard* board = merge->board();
    // A point slightly inside the button, in world space, because the drop handler is given world
    // positions.
    const engine::Vec2 button = merge->storageButton()->buttonNode()->convertToWorldSpace({10, 0});
    board->onItemDropped(1, 1, button);
    // The flower goes into slot 1 behind the stored 5*3. The text grows from one pair to three
    // because saving writes the padded slots.
    EXPECT_EQ(saved(), "5*3*4*2*0*0");
    EXPECT_EQ(savedAt(1, 1), (std::pair<int, int>{0, 0}));
    // Listed once, now among the storage slots. No frame passes between the drop and these checks.
    EXPECT_EQ(heldItems(), (std::vector<MergeItemData>{{5, 3, 1}, {kMergeFlower, 2, 1}}));
}

TEST_F(MergeStoragePopupTest, OnAFullBoardTheSlotKeepsItsItemAndTheTipSaysSo) {
    MergeCellMap full;
    for (int row = 0; row < LayerMergeBoard::kRows; ++row)
        for (int col = 0; col < LayerMergeBoard::kCols; ++col)
            if (LayerMergeBoard::isUsableCell(col, row)) full[{col, row}] = {kMergeSand, 1 + (col + row) % 7};
    stored("7*2", 3);
    LayerMergeStorage* popup = openStorage(full);
    ASSERT_NE(popup, nullptr);
    // Taken after the popup has opened, so that the comparison covers the tap alone.
    const std::string plate = store().getString(LayerMergeBoard::kPlateKey);
    // The tip text is static; cleared first, it can only match if this tap sets it.
    ItemTips::contentString.clear();
    ASSERT_TRUE(press(popup->slot(0)->button(0)));
    EXPECT_EQ(ItemTips::contentString, getStringById(423));
    // Compares just the first pair, as the text may or may not have been padded to three slots.
    EXPECT_EQ(saved().substr(0, 3), "7*2");
    EXPECT_EQ(store().getString(LayerMergeBoard::kPlateKey), plate);
    EXPECT_TRUE(popup->slot(0)->picture()->isVisible());
}

}  // namespace
