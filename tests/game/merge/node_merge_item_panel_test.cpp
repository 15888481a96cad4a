/*
 * Drives the merge scene's item panel, storage button, bubble purchase, sale, chain page and tip
 * strip through a real SceneMerge. The fixture writes level, window end, guide step and plate
 * string into the settings, then opens the scene, which builds its board from them. Tests select a
 * cell, press a panel button, and compare what is on the board with what was saved, since both
 * must change together. Tests that loop over cases remove the scene at the end of each round,
 * because opening while one is up hands back the open one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/settings_store.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/merge/item_button_storage.h"
#include "game/merge/item_merge_cell.h"
#include "game/inventory/coin_wallet.h"
#include "game/services/reward_journal.h"
#include "game/merge/item_tips.h"
#include "game/merge/layer_merge_infomation.h"
#include "game/merge/layer_merge_set.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/node_merge_item_panel.h"
#include "game/merge/scene_merge.h"
#include "game/puzzle/level_store.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "tests/game/merge/merge_board_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"

using namespace tilecore::testing;

namespace {

using Item = std::pair<int, int>;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Opens a scene whose window is running and whose guide is finished, so that neither a closed
// event nor a help page gets between a test and the panel.
class MergeItemPanelTest : public EngineTest {
protected:
    // The settings go in before openOn, since the board is filled from the plate string as the
    // scene opens. The window ends an hour ahead, far beyond the time a test plays. Guide step 3
    // is the one left after the drag guide, so the help page does not open by itself. An empty map
    // gives an empty board.
    SceneMerge* openWith(const MergeCellMap& items) {
        LevelStore::setCurrentLevel(30);
        store().setDouble(SceneMerge::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
        store().setInt(SceneMerge::kGuideKey, 3);
        store().setString(LayerMergeBoard::kPlateKey, mergePlate(items));
        return SceneMerge::openOn(scene());
    }
    // The scene with its opening played, so that the panel has grown to its size.
    SceneMerge* openShown(const MergeCellMap& items) {
        // Tests that press sell or info straight away use this variant; one second covers the
        // opening.
        SceneMerge* merge = openWith(items);
        advance(1);
        return merge;
    }
};

// Three items lie in row 0, one per column, so the column picks the case; -1 passes a null cell
// and must bring up the empty part. The stone gets a part of its own, and only the normal part
// offers a sale.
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
        // Going through the parts one by one proves that exactly one is visible and that the part
        // of the previous selection was hidden again.
        for (int part = 0; part < NodeMergeItemPanel::kPartCount; ++part)
            EXPECT_EQ(panel->part(part)->isVisible(), part == c.shown) << "column " << c.col << ", part " << part;
        if (c.col >= 0) {
            EXPECT_EQ(panel->nameLabel(c.shown)->getString(), c.name);
        }
        EXPECT_EQ(panel->button(0)->isVisible(), c.col >= 0) << "info, column " << c.col;
        EXPECT_EQ(panel->button(1)->isVisible(), c.shown == NodeMergeItemPanel::kNormal) << "sell, column " << c.col;
        EXPECT_FALSE(panel->button(2)->isVisible()) << "buy, column " << c.col;
    }
    panel->select(board->cell(0, 0), 0, 0);
    // The info text points at the next step of the chain: a flower of level 2 reads "lv.3" and the
    // flower's name. At the top level there is no next step, so the sand of level 7 swaps the text
    // for the top level node.
    EXPECT_EQ(panel->infoLabel(NodeMergeItemPanel::kNormal)->getString(), getStringById(392) + " lv.3 " + flower);
    EXPECT_FALSE(panel->topLevelNode()->isVisible());
    panel->select(board->cell(2, 0), 2, 0);
    EXPECT_TRUE(panel->topLevelNode()->isVisible()) << "sand ends at level 7";
    EXPECT_FALSE(panel->infoLabel(NodeMergeItemPanel::kNormal)->isVisible());
}

// The saved string holds three slots as type*level pairs. With "5*3*0*0*0*0" the first empty pair
// takes the dropped flower, type 4 at level 2, giving "5*3*4*2*0*0". With "5*3*5*3*5*3" no pair is
// free, so the drop is refused and the string stays as it was.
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
        // Written before the scene opens, so that the button starts from this case's slots.
        store().setString(LayerMergeStorage::kStorageKey, c.slots);
        SceneMerge* merge = openWith({});
        ASSERT_NE(merge, nullptr);
        ItemButtonStorage* storage = merge->storageButton();
        ASSERT_NE(storage, nullptr);
        engine::Node* node = storage->buttonNode();
        ASSERT_NE(storage->timeline(), nullptr);
        // The offset is taken in the button's own space and converted, so the check holds wherever
        // the button stands on the screen. At 69 the item counts as hovering and a loop starts,
        // whose frame range tells free storage from full.
        storage->onItemDragged(node->convertToWorldSpace({69, 0}));
        frame();
        EXPECT_GE(storage->timeline()->getCurrentFrame(), c.loopFrom) << c.slots;
        EXPECT_LE(storage->timeline()->getCurrentFrame(), c.loopTo) << c.slots;
        // The limit itself is outside: at 70 the loop stops and the timeline goes back to frame 0.
        storage->onItemDragged(node->convertToWorldSpace({70, 0}));
        EXPECT_EQ(storage->timeline()->getCurrentFrame(), 0);
        // The corner (69, -69) lies about 98 from the origin yet still counts, so each axis is
        // compared on its own and the area is a square, not a circle.
        EXPECT_TRUE(storage->isOver(node->convertToWorldSpace({69, -69})));
        EXPECT_FALSE(storage->isOver(node->convertToWorldSpace({70, 0})));
        // The tip text is static and outlives a scene, so a text left by an earlier case would
        // spoil the check for silence.
        ItemTips::contentString.clear();
        EXPECT_FALSE(storage->onItemDropped(kMergeFlower, 2, node->convertToWorldSpace({70, 0})));
        EXPECT_TRUE(ItemTips::contentString.empty()) << "outside the square nothing is said";
        // The same call returns false for a miss and for full storage; only the tip, text 424,
        // tells the player which it was.
        EXPECT_EQ(storage->onItemDropped(kMergeFlower, 2, node->convertToWorldSpace({10, 10})), c.stored) << c.slots;
        EXPECT_EQ(ItemTips::contentString, c.stored ? "" : getStringById(424)) << c.slots;
        EXPECT_EQ(store().getString(LayerMergeStorage::kStorageKey), c.saved);
        // The scene has to go before the next round, or openWith would return this one with its
        // old slots.
        merge->removeFromParent();
        frame();
    }
}

// One coin decides the case: the price is 4,000, so 3,999 leads to the store with the balance
// untouched, and 4,000 buys the item and leaves 0.
TEST_F(MergeItemPanelTest, ABubbleShowsItsSecondsAndIsBoughtForItsPriceOrSendsThePlayerToTheStore) {
    struct Case {
        int coins;
        bool bought;
    } cases[] = {{3999, false}, {4000, true}};
    for (const Case& c : cases) {
        SceneMerge* merge = openWith({});
        ASSERT_NE(merge, nullptr);
        LayerMergeBoard* board = merge->board();
        NodeMergeItemPanel* panel = merge->itemPanel();
        // The board picks the cell for the bubble, so column and row are read back from it. They
        // are kept as numbers because the cell's content changes before the last checks.
        ItemMergeCell* bubble = board->placeBubble(kMergeFlower, 5);
        ASSERT_NE(bubble, nullptr);
        const int col = bubble->col();
        const int row = bubble->row();
        // A bubble lives 60 seconds; after 15 of them the label must read 45s.
        advance(15);
        panel->select(bubble, col, row);
        EXPECT_TRUE(panel->part(NodeMergeItemPanel::kBubble)->isVisible());
        EXPECT_EQ(panel->countdownLabel()->getString(), "45s");
        EXPECT_EQ(panel->priceLabel()->getString(), "4,000");
        EXPECT_TRUE(panel->button(2)->isVisible());
        EXPECT_FALSE(panel->button(1)->isVisible());
        // Adding the difference sets the balance exactly, whatever it was. In the second round
        // 3,999 coins are left from the refused purchase, so 1 is added.
        CoinWallet::add(c.coins - CoinWallet::balance());
        ASSERT_TRUE(press(panel->button(2)));
        EXPECT_EQ(CoinWallet::balance(), c.bought ? 0 : c.coins) << c.coins;
        EXPECT_EQ(merge->getChildByName("LayerMergeStore") != nullptr, !c.bought) << c.coins;
        EXPECT_EQ(bubble->isBubble(), !c.bought);
        // Reads as: the live bubble record exists exactly when the bubble was not bought. A record
        // that stayed after a purchase would let the owned item be treated as a bubble later.
        EXPECT_FALSE(ItemMergeCell::hasLiveBubbleRecord(col, row) != !c.bought);
        // A bought bubble stays on the board as an owned item, past the bubble's minute.
        advance(50);
        // 15 + 50 = 65 seconds are past the bubble's 60, so the one not bought has gone and its
        // cell is empty, in the saved plate too.
        const Item kept = c.bought ? Item{kMergeFlower, 5} : Item{0, 0};
        EXPECT_EQ(itemAt(board, col, row), kept) << c.coins;
        EXPECT_EQ(savedAt(col, row), itemAt(board, col, row));
        merge->removeFromParent();
        frame();
    }
}

// Two equal flowers are laid out and one is sold, so that the test can tell that only the selected
// cell is emptied.
TEST_F(MergeItemPanelTest, SellingCreditsThePriceAsTheCoinsLandAndEmptiesTheCell) {
    SceneMerge* merge = openShown({{{2, 3}, {kMergeFlower, 1}}, {{3, 3}, {kMergeFlower, 1}}});
    ASSERT_NE(merge, nullptr);
    LayerMergeBoard* board = merge->board();
    NodeMergeItemPanel* panel = merge->itemPanel();
    panel->select(board->cell(2, 3), 2, 3);
    EXPECT_EQ(panel->sellPriceLabel()->getString(), "20");
    ASSERT_TRUE(panel->button(1)->isVisible());
    EXPECT_FALSE(panel->button(2)->isVisible());
    // Taken before the press, because the check at the end is on the difference.
    const int coins = CoinWallet::balance();
    ASSERT_TRUE(press(panel->button(1)));
    // Board, saved plate and held items change at the press itself, before any time passes. Were
    // the cell emptied only when the coins land, the item could be sold or moved in the meantime.
    EXPECT_EQ(itemAt(board, 2, 3), std::make_pair(0, 0));
    EXPECT_EQ(savedAt(2, 3), std::make_pair(0, 0));
    EXPECT_EQ(heldItems(), (std::vector<MergeItemData>{{kMergeFlower, 1, 1}}));
    EXPECT_TRUE(panel->part(NodeMergeItemPanel::kEmpty)->isVisible());
    // A second press finds nothing selected and sells nothing.
    press(panel->button(1));
    // Three seconds let the coins land. The total is up by 20 and not 40, so the second press paid
    // nothing.
    advance(3);
    EXPECT_EQ(CoinWallet::balance(), coins + 20);
    EXPECT_EQ(itemAt(board, 3, 3), (Item{kMergeFlower, 1}));
}

// The price is promised in the reward journal while the coins are in the air. After a kill the
// start-up settles that entry, so the player loses neither item nor coins and is not paid twice.
TEST_F(MergeItemPanelTest, AKillWhileTheSoldCoinsFlyPaysThemOnceAndKeepsTheCellEmpty) {
    useMemoryDisk();
    SceneMerge* merge = openShown({{{2, 3}, {kMergeSand, 3}}});
    ASSERT_NE(merge, nullptr);
    NodeMergeItemPanel* panel = merge->itemPanel();
    panel->select(merge->board()->cell(2, 3), 2, 3);
    const int coins = CoinWallet::balance();
    // The price table is indexed by the item's level, here 3.
    const int price = ItemMergeCell::sellPrices[3];
    ASSERT_TRUE(press(panel->button(1)));
    frame();
    // Starts again from the settings committed up to now; the scene and its flying coins play no
    // part in what follows.
    restartOn(committedSettings());
    EXPECT_EQ(savedAt(2, 3), (Item{0, 0}));
    // The first call settles the one open entry and pays it; the second finds none, so a further
    // start pays nothing.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 1);
    EXPECT_EQ(CoinWallet::balance(), coins + price);
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
}

// Levels 1 and 2 are unlocked by hand, so cells 1 and 2 show their picture and the later ones
// their unknown sign. The adventure item on the board has level 4, yet cells 3 and 4 stay unknown:
// what the page shows follows the unlock flags, not the selected item.
TEST_F(MergeItemPanelTest, TheInfoButtonShowsTheChainWithUndiscoveredLevelsHidden) {
    struct Case {
        int type;
        int level;
        int cells;
    } cases[] = {{kMergeMagicStone, 2, 3}, {kMergeAdventure, 4, 16}};
    for (const Case& c : cases) {
        LayerMergeSet::setUnlocked(c.type, 1, true);
        LayerMergeSet::setUnlocked(c.type, 2, true);
        SceneMerge* merge = openShown({{{0, 0}, {c.type, c.level}}});
        ASSERT_NE(merge, nullptr);
        NodeMergeItemPanel* panel = merge->itemPanel();
        panel->select(merge->board()->cell(0, 0), 0, 0);
        ASSERT_TRUE(press(panel->button(0)));
        auto* info = merge->getChildByName<LayerMergeInfomation>(LayerMergeInfomation::kNodeName);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getLocalZOrder(), 1);
        EXPECT_EQ(info->nameLabel()->getString(),
                  getStringById(ItemMergeCell::chainNameTextId(c.type)) + " lv." + std::to_string(c.level));
        // The page has a fixed set of cells for chains of different length: the stone uses 3, the
        // adventure chain 16, and cells past the end are hidden. Their children are not looked at.
        for (int k = 1; k <= LayerMergeInfomation::kCellCount; ++k) {
            engine::Node* cell = info->cell(k);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->isVisible(), k <= c.cells) << c.type << " cell " << k;
            if (k > c.cells) continue;
            EXPECT_EQ(cell->getChildByName("unknown")->isVisible(), k > 2) << c.type << " cell " << k;
            EXPECT_EQ(cell->getChildByName("picture")->isVisible(), k <= 2) << c.type << " cell " << k;
        }
        ASSERT_TRUE(press(info->closeButton()));
        // A second press during the closing must do no harm; after half a second the page is gone.
        press(info->closeButton());
        advance(0.5);
        EXPECT_EQ(merge->getChildByName(LayerMergeInfomation::kNodeName), nullptr);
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
    // The call is static and names no scene, yet the text has to arrive at the strip of the open
    // one.
    ItemTips::showTip("No room");
    EXPECT_EQ(tips->label()->getString(), "No room");
    EXPECT_TRUE(tips->timeline()->isPlaying());
    // The strip's animation runs 87 frames at 60 a second, 1.45 s; the extra 0.05 s brings the
    // clock safely past the end, where it must stop and not loop.
    advance(87 / 60.0 + 0.05);
    EXPECT_FALSE(tips->timeline()->isPlaying());
    EXPECT_EQ(tips->timeline()->getCurrentFrame(), 87);
}

}  // namespace
