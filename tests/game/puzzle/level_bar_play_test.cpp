// The level bar's booster slots on a real board.
#include <vector>

#include "game/inventory/item_inventory.h"
#include "game/inventory/node_booster_slot.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "tests/game/puzzle/puzzle_test_support.h"

using tilecore::testing::PuzzleTest;
using tilecore::testing::Spots;

namespace {

// Taps go through the director at a slot's position on screen, so the whole path from touch to
// booster to inventory is exercised. The tiles lie 4 units apart on one layer, so none blocks
// another.
class LevelBarPlayTest : public PuzzleTest {
protected:
    // Two free pairs side by side.
    LayerMahjongGame* fourTiles() { return board(40, Spots{{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}}, {1, 1, 2, 2}); }
    static void tapSlot(LayerMahjongGame* game, GameItem id) {
        engine::Director::instance().tap(game->levelBar()->slot(id)->button()->worldPosition());
    }
};

TEST_F(LevelBarPlayTest, TheHintAndFlashSlotsRunTheirBoostersAndPay) {
    LayerMahjongGame* game = fourTiles();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->levelBar(), nullptr);
    const int hints = game->hintsLeft();
    tapSlot(game, kItemHint);
    // Two hints, of which the first may be shown at once.
    EXPECT_GT(game->hintsLeft(), hints);
    // Each booster starts at 3, so one use leaves 2.
    EXPECT_EQ(ItemInventory::count(kItemHint), 2);

    tapSlot(game, kItemFlash);
    EXPECT_TRUE(game->isFlashUsed());
    EXPECT_EQ(ItemInventory::count(kItemFlash), 2);
    // Once used, the flash slot is disabled although 2 are still in stock.
    EXPECT_FALSE(game->levelBar()->slot(kItemFlash)->button()->isEnabled());
}

// Both sides are checked: no booster takes effect, and none is paid for. The four remaining tiles
// show that the rocket did not fire, and for the shuffle the unchanged count of 3 is the evidence.
TEST_F(LevelBarPlayTest, NoSlotActsWhileTheBoardBlocksInput) {
    LayerMahjongGame* game = fourTiles();
    ASSERT_NE(game, nullptr);
    game->setInputBlocked(true);
    const int hints = game->hintsLeft();
    for (GameItem id : {kItemHint, kItemFlash, kItemShuffle, kItemRocket}) tapSlot(game, id);
    EXPECT_EQ(game->hintsLeft(), hints);
    EXPECT_FALSE(game->isFlashUsed());
    EXPECT_EQ(game->tiles().size(), 4u);
    for (GameItem id : {kItemHint, kItemFlash, kItemShuffle, kItemRocket}) EXPECT_EQ(ItemInventory::count(id), 3) << id;
}

TEST_F(LevelBarPlayTest, TheRocketThatEmptiesTheBoardLeavesNoSlotToPress) {
    LayerMahjongGame* game = fourTiles();
    ASSERT_NE(game, nullptr);
    // One rocket is enough to clear these four tiles, which ends the level.
    tapSlot(game, kItemRocket);
    EXPECT_EQ(ItemInventory::count(kItemRocket), 2);
    EXPECT_TRUE(game->tiles().empty());
    // The level has ended: once the board takes touches again, a slot still does nothing.
    game->setInputBlocked(false);
    tapSlot(game, kItemHint);
    // The stock is still 3, so the tap on the hint slot was not charged.
    EXPECT_EQ(ItemInventory::count(kItemHint), 3);
}

}  // namespace
