// Every shipped level can be cleared as dealt at ordering factor 1.0: the deal gives each two
// consecutive tiles of the peel order one kind, and taking those pairs in order, each pair is free
// (by the free rule, tile by tile) at the moment it is taken and the board ends empty.
#include <algorithm>
#include <string>

#include "engine/object.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_key.h"
#include "game/puzzle/level_store.h"
#include "tests/support/fixture.h"

namespace {

using tilecore::testing::EngineTest;

using DealProofTest = EngineTest;

TEST_F(DealProofTest, EveryLevelClearsInPeelOrder) {
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        ASSERT_TRUE(LevelStore::loadLevel(level)) << level;
        TileList board = LayerMahjongGame::createDealtTiles(level, LevelStore::mahjongDatas);
        ASSERT_EQ(board.size() % 2, 0u) << "level " << level;
        const TileList peel = LayerMahjongGame::reassignKinds(board, 1.0f);
        ASSERT_EQ(peel.size(), board.size()) << "level " << level;
        for (std::size_t i = 0; i < peel.size(); i += 2) {
            const NodeMahjongTile* a = peel[i].get();
            const NodeMahjongTile* b = peel[i + 1].get();
            ASSERT_TRUE(a->matches(b)) << "level " << level << ", pair " << i / 2;
            ASSERT_FALSE(LayerMahjongGame::isLocked(a, board)) << "level " << level << ", pair " << i / 2;
            ASSERT_FALSE(LayerMahjongGame::isLocked(b, board)) << "level " << level << ", pair " << i / 2;
            board.erase(std::remove_if(board.begin(), board.end(),
                                       [&](const auto& t) { return t.get() == a || t.get() == b; }),
                        board.end());
        }
        ASSERT_TRUE(board.empty()) << "level " << level;
        engine::ReleasePool::instance().drain();
    }
}

}  // namespace
