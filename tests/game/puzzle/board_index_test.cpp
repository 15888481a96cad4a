// The board's index against the direct tile-by-tile rule: built once and kept up to date through
// removals, kind changes and replacements, on every generated level and on boards off the grid.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/object.h"
#include "game/puzzle/board_index.h"
#include "tests/game/puzzle/puzzle_test_support.h"

namespace {

using tilecore::testing::makeTiles;
using tilecore::testing::PuzzleTest;
using tilecore::testing::Spots;

using BoardIndexTest = PuzzleTest;

BoardIndex::Tile asIndexTile(const NodeMahjongTile& t) { return {t.gridX(), t.gridY(), t.layer(), t.kind(), t.isNormal()}; }

// The pairs as the searches define them, over the free tiles of the direct rule in list order.
std::vector<const NodeMahjongTile*> referencePairs(const TileList& tiles) {
    std::vector<const NodeMahjongTile*> free, pairs;
    for (const auto& t : tiles)
        if (!LayerMahjongGame::isLocked(t.get(), tiles)) free.push_back(t.get());
    std::vector<char> used(free.size(), 0);
    for (std::size_t a = 0; a < free.size(); ++a) {
        if (used[a]) continue;
        for (std::size_t b = a + 1; b < free.size(); ++b)
            if (!used[b] && free[a]->matches(free[b])) {
                used[a] = used[b] = 1;
                pairs.push_back(free[a]);
                pairs.push_back(free[b]);
                break;
            }
    }
    return pairs;
}

// One index over all the tiles, kept alive while tiles leave; slots are the positions in all.
class Tracked {
public:
    explicit Tracked(const TileList& all) : all_(all) {
        index_.reserve(all.size());
        for (const auto& t : all) index_.add(asIndexTile(*t));
        left_ = all;
    }
    void remove(std::size_t slot) {
        index_.remove(static_cast<int>(slot));
        const NodeMahjongTile* gone = all_[slot].get();
        left_.erase(std::find_if(left_.begin(), left_.end(), [gone](const auto& t) { return t.get() == gone; }));
    }
    void setKind(std::size_t slot, int kind) {
        all_[slot]->setKind(kind);
        index_.setKind(static_cast<int>(slot), kind);
    }
    // Every answer of the index equals the direct rule over the tiles left.
    void expectAsTheRule(const std::string& where) const {
        int free = 0;
        for (std::size_t s = 0; s < all_.size(); ++s) {
            const NodeMahjongTile* tile = all_[s].get();
            const bool on = std::any_of(left_.begin(), left_.end(), [tile](const auto& t) { return t.get() == tile; });
            ASSERT_EQ(index_.isOnBoard(static_cast<int>(s)), on) << where << " slot " << s;
            if (!on) continue;
            const bool ruleFree = !LayerMahjongGame::isLocked(all_[s].get(), left_);
            ASSERT_EQ(index_.isFree(static_cast<int>(s)), ruleFree) << where << " slot " << s;
            free += ruleFree ? 1 : 0;
        }
        ASSERT_EQ(index_.freeCount(), free) << where;
        ASSERT_EQ(index_.tileCount(), static_cast<int>(left_.size())) << where;
        const std::vector<const NodeMahjongTile*> want = referencePairs(left_);
        std::vector<int> slots;
        index_.matchablePairs(slots);
        std::vector<const NodeMahjongTile*> got;
        for (int s : slots) got.push_back(all_[static_cast<std::size_t>(s)].get());
        ASSERT_EQ(got, want) << where;
        ASSERT_EQ(index_.hasMatchablePair(), !want.empty()) << where;
    }
    BoardIndex& index() { return index_; }
    const TileList& left() const { return left_; }

private:
    TileList all_;
    TileList left_;
    BoardIndex index_;
};

// Every generated level, tiles taken away one by one in a random order (the index is never rebuilt);
// the answers are checked against the rule after every few removals and at the end.
TEST_F(BoardIndexTest, FollowsEveryRemovalOnEveryLevel) {
    std::mt19937 pick(7);
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        ASSERT_TRUE(LevelStore::loadLevel(level)) << level;
        const TileList all = LayerMahjongGame::createDealtTiles(level, LevelStore::mahjongDatas);
        Tracked board(all);
        board.expectAsTheRule("level " + std::to_string(level));
        std::vector<std::size_t> order(all.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), pick);
        const std::size_t every = level % 97 == 0 ? 1 : 16;
        for (std::size_t k = 0; k < order.size(); ++k) {
            board.remove(order[k]);
            if (k % every == every - 1 || k + 1 == order.size())
                board.expectAsTheRule("level " + std::to_string(level) + " after " + std::to_string(k + 1));
            if (HasFatalFailure()) return;
        }
        engine::ReleasePool::instance().drain();
    }
}

// Positions off the half-unit grid (quarter units, thirds, a tile far out, a layer that is no whole
// number), the first of them added after tiles on the grid.
TEST_F(BoardIndexTest, OffGridBoardsFollowTheRule) {
    std::mt19937 pick(11);
    std::uniform_int_distribution<int> quarter(-24, 24), layer(0, 3);
    for (int round = 0; round < 40; ++round) {
        Spots spots;
        for (int i = 0; i < 60; ++i)
            spots.push_back({quarter(pick) * 0.5f, quarter(pick) * 0.25f, static_cast<float>(layer(pick))});
        for (int i = 0; i < 40; ++i)
            spots.push_back({quarter(pick) * 0.25f, quarter(pick) * 0.5f, static_cast<float>(layer(pick))});
        spots.push_back({0.1f + 1.0f / 3, 0, 0});
        spots.push_back({1.1f + 1.0f / 3, 0, 0});
        spots.push_back({-0.9f + 1.0f / 3, 0, 0});
        spots.push_back({250.25f, 0, 0});
        spots.push_back({0, 0, 0.5f});
        std::vector<int> kinds;
        for (std::size_t i = 0; i < spots.size(); ++i) kinds.push_back(static_cast<int>(i % 7) + (i % 11 == 0 ? 34 : 0));
        const TileList all = makeTiles(spots, kinds);
        Tracked board(all);
        board.expectAsTheRule("round " + std::to_string(round));
        std::vector<std::size_t> order(all.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), pick);
        for (std::size_t k = 0; k < order.size(); ++k) {
            board.remove(order[k]);
            if (k % 5 == 0) board.expectAsTheRule("round " + std::to_string(round) + " after " + std::to_string(k + 1));
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(BoardIndexTest, KindChangesAndReplacementsMoveTilesBetweenGroups) {
    // Six free tiles in a spaced row.
    Spots spots;
    for (int i = 0; i < 6; ++i) spots.push_back({2.0f * static_cast<float>(i), 0, 0});
    const TileList all = makeTiles(spots, {1, 2, 3, 4, 5, 6});
    Tracked board(all);
    EXPECT_FALSE(board.index().hasMatchablePair());
    board.setKind(3, 1);
    board.expectAsTheRule("4th tile to kind 1");
    board.setKind(5, 34);
    board.setKind(4, 37);
    board.expectAsTheRule("kinds 37 and 34 pair");
    board.setKind(0, 9);
    board.expectAsTheRule("the first pair broken");
    board.setKind(2, 99);
    board.setKind(1, 99);
    board.expectAsTheRule("a kind outside the faces matches itself");
    // A booster tile in place of the 37: it never matches, but it still counts as a free tile.
    board.index().setTile(4, 0, false);
    std::vector<int> pairs;
    board.index().matchablePairs(pairs);
    EXPECT_EQ(pairs, (std::vector<int>{1, 2}));
    EXPECT_EQ(board.index().freeCount(), 6);
    board.index().setTile(4, 35, true);
    board.index().matchablePairs(pairs);
    EXPECT_EQ(pairs, (std::vector<int>{1, 2, 4, 5}));
}

// A removal reports exactly the tiles whose free state it changed.
TEST_F(BoardIndexTest, ChangesListOnlyTheTilesThatFlipped) {
    ASSERT_TRUE(LevelStore::loadLevel(741));
    const TileList all = LayerMahjongGame::createDealtTiles(741, LevelStore::mahjongDatas);
    Tracked board(all);
    std::vector<int> changed;
    board.index().takeChanged(changed);
    EXPECT_EQ(changed.size(), all.size()) << "every new tile's look is set once";
    std::mt19937 pick(3);
    for (int k = 0; k < 60; ++k) {
        std::vector<int> onBoard;
        for (int s = 0; s < board.index().slotCount(); ++s)
            if (board.index().isOnBoard(s)) onBoard.push_back(s);
        std::vector<bool> before(all.size());
        for (int s : onBoard) before[static_cast<std::size_t>(s)] = board.index().isFree(s);
        const int gone = onBoard[pick() % onBoard.size()];
        board.remove(static_cast<std::size_t>(gone));
        std::vector<int> flipped;
        for (int s : onBoard)
            if (s != gone && board.index().isFree(s) != before[static_cast<std::size_t>(s)]) flipped.push_back(s);
        board.index().takeChanged(changed);
        std::sort(changed.begin(), changed.end());
        ASSERT_EQ(changed, flipped) << "removal " << k;
    }
}

// Every round of the peel order is free on what the earlier rounds left, and it holds every tile once.
TEST_F(BoardIndexTest, PeelRoundsAreFreeOnWhatIsLeft) {
    ASSERT_TRUE(LevelStore::loadLevel(741));
    const TileList all = LayerMahjongGame::createDealtTiles(741, LevelStore::mahjongDatas);
    BoardIndex index;
    for (const auto& t : all) index.add(asIndexTile(*t));
    std::vector<std::vector<int>> rounds;
    const std::vector<int> order = index.peelOrder([&](std::vector<int>& round) {
        rounds.push_back(round);
        std::reverse(round.begin(), round.end());
    });
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted.size(), all.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], static_cast<int>(i));
    TileList left = all;
    std::size_t at = 0;
    for (const std::vector<int>& round : rounds) {
        ASSERT_FALSE(round.empty());
        for (std::size_t j = 0; j < round.size(); ++j) {
            const int s = round[j];
            EXPECT_FALSE(LayerMahjongGame::isLocked(all[static_cast<std::size_t>(s)].get(), left));
            EXPECT_EQ(order[at + round.size() - 1 - j], s) << "the shuffled round is what goes into the order";
        }
        at += round.size();
        for (int s : round) {
            const NodeMahjongTile* gone = all[static_cast<std::size_t>(s)].get();
            left.erase(std::find_if(left.begin(), left.end(), [gone](const auto& t) { return t.get() == gone; }));
        }
    }
    EXPECT_TRUE(index.isFree(order.front())) << "peeling works on a copy";
    EXPECT_EQ(index.tileCount(), static_cast<int>(all.size()));
}

// The play layer's own index follows its matches: after every match the searches and every tile's
// locked look agree with the direct rule over what is left.
TEST_F(BoardIndexTest, ThePlayLayerKeepsItsIndexThroughMatches) {
    for (int level : {12, 79, 741, 1760}) {
        LayerMahjongGame* game = play(level);
        ASSERT_NE(game, nullptr);
        advance(1.0);
        for (int move = 0; !game->tiles().empty() && move < 200; ++move) {
            const TileList& tiles = game->tiles();
            const std::string where = "level " + std::to_string(level) + " move " + std::to_string(move);
            ASSERT_EQ(game->countFreeTiles(), LayerMahjongGame::countFreeTiles(tiles)) << where;
            ASSERT_EQ(game->hasMatchablePair(), LayerMahjongGame::hasMatchablePair(tiles)) << where;
            const TileList pairs = game->findMatchablePairs();
            std::vector<const NodeMahjongTile*> got;
            for (const auto& t : pairs) got.push_back(t.get());
            ASSERT_EQ(got, referencePairs(tiles)) << where;
            if (level <= 30) {
                for (const auto& t : tiles) ASSERT_EQ(t->isLocked(), LayerMahjongGame::isLocked(t.get(), tiles)) << where;
            }
            // A deal mixed up beyond its ordering factor may start with no free pair; the dead-board
            // check then shuffles it.
            if (pairs.empty())
                game->checkDeadBoard();
            else
                game->matchTiles(pairs[0].get(), pairs[1].get());
            frame();  // the locked looks follow in the flight's first frame
        }
        EXPECT_TRUE(game->tiles().empty()) << level;
        scene()->removeAllChildren();
        engine::ReleasePool::instance().drain();
    }
}

// The board seam: the given tiles, in order, with their types and kinds, and touches at once.
TEST_F(BoardIndexTest, ABoardOfGivenTilesTakesTouchesAtOnce) {
    const std::vector<SavedTile> tiles = {
        {0, 0, 0, kTileNormal, 5}, {1, 0, 0, kTileNormal, 7}, {2, 0, 0, kTileNormal, 5},
        {1, 0, 1, kTileRocket, 0}, {6, 0.5f, 0, kTileNormal, 7},
    };
    LayerMahjongGame* game = board(7, tiles);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->tiles().size(), tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(game->tiles()[i]->gridData().x, tiles[i].x);
        EXPECT_EQ(game->tiles()[i]->layer(), tiles[i].layer);
        EXPECT_EQ(static_cast<int>(game->tiles()[i]->type()), tiles[i].type);
        EXPECT_EQ(game->tiles()[i]->kind(), tiles[i].kind);
    }
    EXPECT_EQ(game->level(), 7);
    EXPECT_FALSE(game->isRestored());
    EXPECT_FALSE(game->isInputBlocked());
    EXPECT_EQ(game->countFreeTiles(), 4) << "the middle tile lies under the rocket";
    EXPECT_TRUE(game->tiles()[1]->isLocked());
    EXPECT_TRUE(tap(game->tiles()[0].get()));
    EXPECT_TRUE(tap(game->tiles()[2].get()));
    EXPECT_EQ(game->tiles().size(), 3u) << "the two fives matched without a frame run";
}

}  // namespace
