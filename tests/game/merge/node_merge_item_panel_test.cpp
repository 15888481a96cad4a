#include <gtest/gtest.h>

#include <string>

#include "engine/settings_store.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/merge/item_button_storage.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/item_tips.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/node_merge_item_panel.h"
#include "game/merge/scene_merge.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/merge/merge_board_test_support.h"
#include "tests/support/fixture.h"

using namespace tilecore::testing;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

class MergeItemPanelTest : public EngineTest {
protected:
    SceneMerge* openWith(const MergeCellMap& items) {
        LevelStore::setCurrentLevel(30);
        store().setDouble(SceneMerge::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
        store().setInt(SceneMerge::kGuideKey, 3);
        store().setString(LayerMergeBoard::kPlateKey, mergePlate(items));
        return SceneMerge::openOn(scene());
    }
};

TEST_F(MergeItemPanelTest, ThePanelShowsTheSelectionsKindNameAndLevel) {
    SceneMerge* merge = openWith({{{0, 0}, {kMergeFlower, 2}}, {{1, 0}, {kMergeMagicStone, 1}}, {{2, 0}, {kMergeSand, 7}}});
    ASSERT_NE(merge, nullptr);
    NodeMergeItemPanel* panel = merge->itemPanel();
    ASSERT_NE(panel, nullptr);
    LayerMergeBoard* board = merge->board();
    const std::string flower = getStringById(ItemMergeCell::chainNameTextId(kMergeFlower));
    const std::string sand = getStringById(ItemMergeCell::chainNameTextId(kMergeSand));
    struct Case {
        int col;  // -1: nothing selected
        int shown;
        std::string name;
    } cases[] = {
        {-1, NodeMergeItemPanel::kEmpty, ""},
        {0, NodeMergeItemPanel::kNormal, flower + " lv.2"},
        {1, NodeMergeItemPanel::kStone, getStringById(ItemMergeCell::chainNameTextId(kMergeMagicStone)) + " lv.1"},
        {2, NodeMergeItemPanel::kNormal, sand + " lv.7"},
    };
    for (const Case& c : cases) {
        panel->select(c.col < 0 ? nullptr : board->cell(c.col, 0), c.col, 0);
        for (int part = 0; part < NodeMergeItemPanel::kPartCount; ++part)
            EXPECT_EQ(panel->part(part)->isVisible(), part == c.shown) << "column " << c.col << ", part " << part;
        if (c.col >= 0) {
            EXPECT_EQ(panel->nameLabel(c.shown)->getString(), c.name);
        }
    }
    panel->select(board->cell(0, 0), 0, 0);
    EXPECT_EQ(panel->infoLabel(NodeMergeItemPanel::kNormal)->getString(), getStringById(392) + " lv.3 " + flower);
    EXPECT_FALSE(panel->topLevelNode()->isVisible());
    panel->select(board->cell(2, 0), 2, 0);
    EXPECT_TRUE(panel->topLevelNode()->isVisible()) << "sand ends at level 7";
    EXPECT_FALSE(panel->infoLabel(NodeMergeItemPanel::kNormal)->isVisible());
}

TEST_F(MergeItemPanelTest, TheStorageButtonStoresADroppedItemWithinItsSquareOrSaysItIsFull) {
    struct Case {
        const char* slots;
        int loopFrom;  // the frames the button plays while an item hovers within 70
        int loopTo;
        bool stored;
        std::string saved;
    } cases[] = {
        {"5*3*0*0*0*0", 1, 120, true, "5*3*4*2*0*0"},
        {"5*3*5*3*5*3", 125, 141, false, "5*3*5*3*5*3"},
    };
    for (const Case& c : cases) {
        store().setString(LayerMergeStorage::kStorageKey, c.slots);
        SceneMerge* merge = openWith({});
        ASSERT_NE(merge, nullptr);
        ItemButtonStorage* storage = merge->storageButton();
        ASSERT_NE(storage, nullptr);
        engine::Node* node = storage->buttonNode();
        ASSERT_NE(storage->timeline(), nullptr);
        storage->onItemDragged(node->convertToWorldSpace({69, 0}));
        frame();
        EXPECT_GE(storage->timeline()->getCurrentFrame(), c.loopFrom) << c.slots;
        EXPECT_LE(storage->timeline()->getCurrentFrame(), c.loopTo) << c.slots;
        storage->onItemDragged(node->convertToWorldSpace({70, 0}));
        EXPECT_EQ(storage->timeline()->getCurrentFrame(), 0);
        EXPECT_TRUE(storage->isOver(node->convertToWorldSpace({69, -69})));
        EXPECT_FALSE(storage->isOver(node->convertToWorldSpace({70, 0})));
        ItemTips::contentString.clear();
        EXPECT_FALSE(storage->onItemDropped(kMergeFlower, 2, node->convertToWorldSpace({70, 0})));
        EXPECT_TRUE(ItemTips::contentString.empty()) << "outside the square nothing is said";
        EXPECT_EQ(storage->onItemDropped(kMergeFlower, 2, node->convertToWorldSpace({10, 10})), c.stored) << c.slots;
        EXPECT_EQ(ItemTips::contentString, c.stored ? "" : getStringById(424)) << c.slots;
        EXPECT_EQ(store().getString(LayerMergeStorage::kStorageKey), c.saved);
        merge->removeFromParent();
        frame();
    }
}

TEST_F(MergeItemPanelTest, TheTipStripShowsTheTipOnceAndHidesAgain) {
    SceneMerge* merge = openWith({});
    ASSERT_NE(merge, nullptr);
    auto* tips = merge->getChildByName<ItemTips>("ItemTips");
    ASSERT_NE(tips, nullptr);
    ASSERT_NE(tips->label(), nullptr);
    ItemTips::showTip("No room");
    EXPECT_EQ(tips->label()->getString(), "No room");
    EXPECT_TRUE(tips->timeline()->isPlaying());
    advance(87 / 60.0 + 0.05);
    EXPECT_FALSE(tips->timeline()->isPlaying());
    EXPECT_EQ(tips->timeline()->getCurrentFrame(), 87);
}

}  // namespace
