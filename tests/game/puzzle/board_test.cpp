/*
 * Tests the tile board of the puzzle in two ways. The static rules of LayerMahjongGame (free
 * tiles, kinds, extent) run on tiles built by hand or from level data. The layer itself is started
 * through the fixture's play, playReady or board, then driven by taps and by moving time forward
 * with advance and frame. Level files, stored settings and the random seed must be in place before
 * the layer starts, because it uses them while it deals. Settings, game statics, log history and
 * the generator are shared, so loops that start several games reset what would carry over and
 * remove the finished layer.
 */
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "game/app/game_statics.h"
#include "game/map/layer_guide.h"
#include "game/merge/scene_merge.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_level_lose.h"
#include "game/services/game_clock.h"
#include "game/services/platform_bridge.h"
#include "game/shop/treasure_express_layer.h"
#include "platform/device.h"
#include "tests/game/puzzle/puzzle_test_support.h"

namespace {

using tilecore::testing::makeTiles;
using tilecore::testing::PuzzleTest;
using tilecore::testing::Spots;

using BoardTest = PuzzleTest;

// Keeps the order of the tiles, so two results are equal only if each position holds the same
// kind. Tests that don't care about position sort the result first.
std::vector<int> kindsOf(const TileList& tiles) {
    std::vector<int> kinds;
    for (const auto& t : tiles) kinds.push_back(t->kind());
    return kinds;
}

// Drops the positions, which lets a test show that kinds were only moved between tiles: the counts
// before and after must be equal.
std::map<int, int> kindCounts(const TileList& tiles) {
    std::map<int, int> counts;
    for (const auto& t : tiles) ++counts[t->kind()];
    return counts;
}

// Two rows of ten tiles, x 0..9, y 0 and 1, one layer: the ends of each row are free.
Spots twoRows() {
    Spots spots;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x) spots.push_back({static_cast<float>(x), static_cast<float>(y), 0});
    return spots;
}

// --- the free rule

TEST_F(BoardTest, FreeRuleEdgeCases) {
    struct Case {
        const char* what;
        Spots spots;  // the first is the tile asked about
        bool free;
    };
    // Coordinates are in tile widths, tile heights and layers. A neighbour blocks a side only at
    // exactly one width away, on the same layer and less than one row off, and both sides must be
    // blocked to lock the tile. With (-1, 0) on the left, a right neighbour at (1, 0.5) still
    // blocks, but (1, 1), (0.5, 0) and (1.5, 0) do not. A tile on any higher layer locks it alone
    // if it is less than one tile off in both x and y.
    const std::vector<Case> cases = {
        {"alone", {{0, 0, 0}}, true},
        {"right neighbour only", {{0, 0, 0}, {1, 0, 0}}, true},
        {"left neighbour only", {{0, 0, 0}, {-1, 0, 0}}, true},
        {"both sides", {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}}, false},
        {"both sides half a row off", {{0, 0, 0}, {1, 0.5f, 0}, {-1, -0.5f, 0}}, false},
        {"a side a whole row off", {{0, 0, 0}, {1, 1, 0}, {-1, 0, 0}}, true},
        {"a side half a tile away", {{0, 0, 0}, {0.5f, 0, 0}, {-1, 0, 0}}, true},
        {"a side one and a half tiles away", {{0, 0, 0}, {1.5f, 0, 0}, {-1, 0, 0}}, true},
        {"covered straight above", {{0, 0, 0}, {0, 0, 1}}, false},
        {"covered half a tile off in x and y", {{0, 0, 0}, {0.5f, 0.5f, 1}}, false},
        {"covered two layers up", {{0, 0, 0}, {-0.5f, 0, 2}}, false},
        {"a higher tile a whole row off", {{0, 0, 0}, {0.5f, 1, 1}}, true},
        {"a higher tile a whole tile off", {{0, 0, 0}, {1, 0, 1}}, true},
        {"a tile below never locks", {{0, 0, 1}, {0, 0, 0}}, true},
        {"sides on the layer below", {{0, 0, 1}, {1, 0, 0}, {-1, 0, 0}}, true},
        {"sides on the layer above", {{0, 0, 0}, {1, 0, 1}, {-1, 0, 1}}, true},
    };
    for (const Case& c : cases) {
        const TileList tiles = makeTiles(c.spots, {});
        // The same answer is asked for twice: isLocked tests one tile against the list, while
        // freeFlags returns one flag per tile in list order, so flag 0 belongs to the first spot.
        EXPECT_EQ(!LayerMahjongGame::isLocked(tiles[0].get(), tiles), c.free) << c.what;
        EXPECT_EQ(LayerMahjongGame::freeFlags(tiles)[0] == 1, c.free) << c.what << " (grid)";
    }
}

TEST_F(BoardTest, OffGridBoardsGiveTheDirectRulesAnswer) {
    // Positions that do not fit half-tile steps or a small board: x at 0.3, a layer of 0.5, a
    // layer of 70 and a row that spans 501 columns. In float, 1.3 - 0.3 need not be exactly 1, so
    // the expected flags come from isLocked and are not written out by hand.
    const std::vector<Spots> boards = {
        {{0.3f, 0, 0}, {1.3f, 0, 0}, {-0.7f, 0, 0}, {0.3f, 0.2f, 1}},
        {{0, 0, 0.5f}, {1, 0, 0}, {-1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 70}},
        {{-250, 0, 0}, {250, 0, 0}, {249, 0, 0}, {251, 0, 0}, {250, 0.5f, 1}},
    };
    for (std::size_t b = 0; b < boards.size(); ++b) {
        const TileList tiles = makeTiles(boards[b], {});
        const std::vector<char> flags = LayerMahjongGame::freeFlags(tiles);
        for (std::size_t i = 0; i < tiles.size(); ++i)
            EXPECT_EQ(flags[i] == 1, !LayerMahjongGame::isLocked(tiles[i].get(), tiles)) << "board " << b << " tile " << i;
    }
}

// The grid gives the same answer as the rule on every generated board, and on every part of it that
// peeling or random removals leave.
TEST_F(BoardTest, FreeFlagsMatchTheDirectRuleOnEveryLevel) {
    // A fixed seed removes the same tiles on each run, so a failure can be repeated.
    std::mt19937 pick(2026);
    int boards = 0;
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        ASSERT_TRUE(LevelStore::loadLevel(level)) << level;
        const TileList all = LayerMahjongGame::createDealtTiles(level, LevelStore::mahjongDatas);
        std::vector<TileList> parts;
        // Each round stores the current board, then takes off all its free tiles at once and goes
        // on with the locked ones. The stored parts therefore run from the full board down to the
        // last tiles.
        for (TileList rest = all; !rest.empty();) {
            parts.push_back(rest);
            const std::vector<char> flags = LayerMahjongGame::freeFlags(rest);
            TileList next;
            for (std::size_t i = 0; i < rest.size(); ++i)
                if (!flags[i]) next.push_back(rest[i]);
            // This also ends the loop: if no tile were free, the rest would keep its size and the
            // peeling would never finish.
            ASSERT_LT(next.size(), rest.size()) << "level " << level << ": some tile is always free";
            rest.swap(next);
        }
        TileList holes = all;
        std::shuffle(holes.begin(), holes.end(), pick);
        // Keeps two thirds of the shuffled tiles, rounded down: of 40 tiles, 80 / 3 leaves 26.
        // Unlike peeling, this can take a tile from under others or from the middle of a row.
        holes.resize(holes.size() * 2 / 3);
        parts.push_back(holes);
        for (const TileList& part : parts) {
            const std::vector<char> flags = LayerMahjongGame::freeFlags(part);
            for (std::size_t i = 0; i < part.size(); ++i)
                ASSERT_EQ(flags[i] == 1, !LayerMahjongGame::isLocked(part[i].get(), part))
                    << "level " << level << " tile " << i << " of " << part.size();
            ++boards;
        }
        // The loop runs no frames between levels, so the pool is drained by hand instead of
        // letting pooled objects add up over the whole range of levels.
        engine::ReleasePool::instance().drain();
    }
    // Counts the parts compared, not the levels. Each level gives at least its full board and the
    // one with holes, so the total exceeds two per level only if some board needed more than one
    // round of peeling.
    EXPECT_GT(boards, 2 * (kLastLevel - kFirstLevel + 1));
}

// --- the deal

TEST_F(BoardTest, KindsOfTheFirstLevelsComeInOrderedPairs) {
    // The arguments are the level and the number of tiles. Ten tiles take five pairs, numbered
    // from kind 1; sorting leaves the order of the returned list out of the check.
    std::vector<int> ten = LayerMahjongGame::dealKinds(15, 10);
    std::sort(ten.begin(), ten.end());
    EXPECT_EQ(ten, (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));

    // The 34th pair wraps round to kind 0.
    const std::vector<int> many = LayerMahjongGame::dealKinds(1, 68);
    EXPECT_EQ(std::count(many.begin(), many.end(), 0), 2);
    EXPECT_EQ(std::count(many.begin(), many.end(), 33), 2);

    // The halving is in whole numbers: 11 tiles give 5 pairs, so 10 kinds, and a single tile gives
    // 0 pairs and an empty list.
    EXPECT_EQ(LayerMahjongGame::dealKinds(3, 11).size(), 10u) << "an odd count deals count / 2 pairs";
    EXPECT_TRUE(LayerMahjongGame::dealKinds(3, 1).empty());
}

TEST_F(BoardTest, LaterLevelsDrawTheirKindsFromWiderSets) {
    struct Case {
        int level;
        int highest;  // kinds lie in 0..highest
    };
    // Levels 16 and 17 are the steps at which the highest kind rises to 37 and then 41. The 400
    // kinds are 200 pairs, nearly five for each of 42 kinds, which makes it likely that the
    // highest one turns up.
    for (const Case& c : std::vector<Case>{{16, 37}, {17, 41}, {500, 41}, {1760, 41}}) {
        const std::vector<int> kinds = LayerMahjongGame::dealKinds(c.level, 400);
        ASSERT_EQ(kinds.size(), 400u);
        std::map<int, int> counts;
        // Because std::map sorts its keys, the first entry is the lowest kind dealt and the last
        // entry the highest.
        for (int k : kinds) ++counts[k];
        EXPECT_GE(counts.begin()->first, 0) << c.level;
        EXPECT_EQ(counts.rbegin()->first, c.highest) << c.level;
        for (const auto& [kind, n] : counts) EXPECT_EQ(n % 2, 0) << "level " << c.level << " kind " << kind;
    }
}

TEST_F(BoardTest, OrderingFactorByLevel) {
    struct Case {
        int level;
        float factor;
    };
    // Both ends of each band are listed, so a limit that moves by one level fails: level 10 still
    // has 1.0 and level 11 already has 0.95.
    for (const Case& c : std::vector<Case>{{1, 1.0f}, {10, 1.0f}, {11, 0.95f}, {30, 0.95f}, {31, 0.9f}, {60, 0.9f},
                                           {61, 0.85f}, {100, 0.85f}, {101, 0.5f}, {1760, 0.5f}})
        EXPECT_FLOAT_EQ(LayerMahjongGame::orderingFactor(c.level), c.factor) << c.level;
}

TEST_F(BoardTest, ReassignKindsKeepsThePairsOfKinds) {
    ASSERT_TRUE(LevelStore::loadLevel(1760));
    for (float factor : {1.0f, 0.85f, 0.5f, 0.0f}) {
        const TileList tiles = LayerMahjongGame::createDealtTiles(1760, LevelStore::mahjongDatas);
        // Must be taken before reassignKinds, which changes the kinds on these same tiles and
        // returns the order in which it peeled them.
        const std::map<int, int> before = kindCounts(tiles);
        const TileList peel = LayerMahjongGame::reassignKinds(tiles, factor);
        EXPECT_EQ(peel.size(), tiles.size());
        EXPECT_EQ(kindCounts(tiles), before) << "factor " << factor;
        // Only the full factor promises that neighbours in the peel order, positions 0 and 1, 2
        // and 3 and so on, share a kind. For smaller factors just the counts per kind are checked.
        if (factor != 1.0f) continue;
        for (std::size_t i = 0; i + 1 < peel.size(); i += 2)
            EXPECT_EQ(peel[i]->kind(), peel[i + 1]->kind()) << "peel position " << i;
    }
}

TEST_F(BoardTest, ReassignKindsLeavesBoosterTilesOut) {
    TileList tiles = makeTiles({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {4, 9, 9, 4});
    // The booster stands at the end of the row and is free, so its place alone would not keep it
    // out of the peel. It has to be left out for what it is: four tiles come back and its kind
    // stays 0.
    NodeMahjongTile* rocket = createBoosterTile(kTileRocket);
    rocket->setGridData({4, 0, 0});
    tiles.push_back(rocket);
    const TileList peel = LayerMahjongGame::reassignKinds(tiles, 1.0f);
    EXPECT_EQ(peel.size(), 4u);
    EXPECT_EQ(rocket->kind(), 0);
    EXPECT_EQ(kindCounts(peel), (std::map<int, int>{{4, 2}, {9, 2}}));
}

TEST_F(BoardTest, TheDealIsRepeatableFromASeed) {
    ASSERT_TRUE(LevelStore::loadLevel(700));
    auto deal = [](uint32_t seed) {
        // Seeding inside the lambda makes each deal independent of what was drawn before. One seed
        // covers both random steps, the dealing of kinds and their reassignment.
        engine::Random::seed(seed);
        const TileList tiles = LayerMahjongGame::createDealtTiles(700, LevelStore::mahjongDatas);
        LayerMahjongGame::reassignKinds(tiles, LayerMahjongGame::orderingFactor(700));
        return kindsOf(tiles);
    };
    EXPECT_EQ(deal(7), deal(7));
    EXPECT_NE(deal(7), deal(8));
}

// --- extent and scale

TEST_F(BoardTest, ExtentAndScaleFollowTheBoundingBox) {
    struct Case {
        const char* what;
        Spots spots;
        int layers;
        int columns, rows;
        float centreX, centreY;
        float scale;
    };
    const engine::Size screen{720, 1280};
    // Columns and rows are counted in half tiles, with a whole tile added for the far edge: x 0 to
    // 6 gives 2 * 6 + 2 = 14, and y -4.5 to 5 gives 2 * 9.5 + 2 = 21. Width leaves 720 - 50 less 4
    // per layer, so one layer scales to 666 / 14 / 88, about 0.54, and five layers to 650 / 14 /
    // 88, about 0.53. The smaller of the width and height results counts, capped at kMaxScale: two
    // tiles would otherwise reach about 1.89.
    const std::vector<Case> cases = {
        {"two tiles: the largest scale", {{0, 0, 0}, {1, 0, 0}}, 1, 4, 2, 0.5f, 0, LayerMahjongGame::kMaxScale},
        {"a wide row: by width", {{0, 0, 0}, {6, 0, 0}}, 1, 14, 2, 3, 0, (720.0f - 50 - 4) / 14 / 88},
        {"more layers narrow it", {{0, 0, 0}, {6, 0, 0}}, 5, 14, 2, 3, 0, (720.0f - 50 - 20) / 14 / 88},
        {"a tall column: by height", {{0, -4.5f, 0}, {0, 5, 0}}, 1, 2, 21, 0, 0.25f, (1280.0f - 220) / 21 / 111},
    };
    for (const Case& c : cases) {
        const BoardExtent e = LayerMahjongGame::computeExtent(makeTiles(c.spots, {}), screen, c.layers);
        EXPECT_EQ(e.columns, c.columns) << c.what;
        EXPECT_EQ(e.rows, c.rows) << c.what;
        EXPECT_FLOAT_EQ(e.centreX, c.centreX) << c.what;
        EXPECT_FLOAT_EQ(e.centreY, c.centreY) << c.what;
        EXPECT_FLOAT_EQ(e.scale, c.scale) << c.what;
    }
    // An empty board has no bounding box and must report zero columns.
    EXPECT_EQ(LayerMahjongGame::computeExtent({}, screen, 1).columns, 0);
}

// --- set-up of the play layer

TEST_F(BoardTest, AFreshLevelIsDealtAndLaidOut) {
    // Four tiles in a row with two more lying across them on the next layer, so layer count,
    // drawing order and the shift per layer can all be checked on one board.
    writeLevel(5, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0.5f, 0, 1}, {2.5f, 0, 1}});
    writeStoredInt("level_play_times", 4);
    // A leftover from an earlier game, which the start of a fresh level must clear.
    LayerLevelBar::coinsCount = 77;
    LayerMahjongGame* game = play(5);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(LayerMahjongGame::instance, game);
    EXPECT_EQ(LayerMahjongGame::startTime, secondsNow());
    EXPECT_EQ(LayerMahjongGame::levelPlayTimes, 5);
    EXPECT_EQ(readStoredInt("level_play_times", 0), 4) << "read, not written";
    ASSERT_TRUE(game->isBoardDealt());
    EXPECT_FALSE(game->isRestored());
    ASSERT_EQ(game->tiles().size(), 6u);
    EXPECT_EQ(game->layerCount(), 2);
    EXPECT_EQ(LayerLevelLose::totalTileCount, 6);
    ASSERT_NE(game->levelBar(), nullptr);
    EXPECT_EQ(game->levelBar()->tilesLeft(), 6);
    EXPECT_EQ(LayerLevelBar::coinsCount, 0) << "a fresh level starts without coins";
    ASSERT_NE(LayerGuide::instance, nullptr);
    EXPECT_EQ(LayerGuide::instance->getParent(), game);
    EXPECT_EQ(LayerGuide::instance->getLocalZOrder(), 1);

    // Deal order: layer by layer, bottom first, each layer in file order.
    EXPECT_FLOAT_EQ(game->tiles()[4]->gridX(), 0.5f);
    EXPECT_FLOAT_EQ(game->tiles()[4]->layer(), 1.0f);
    const BoardExtent& e = game->extent();
    // x runs from 0 to 3, which is 2 * 3 + 2 = 8 half tiles; the single row gives 2.
    EXPECT_EQ(e.columns, 8);
    EXPECT_EQ(e.rows, 2);
    EXPECT_EQ(game->dealtColumns(), 8);
    for (const auto& t : game->tiles()) {
        EXPECT_EQ(t->getParent(), game->boardNode());
        EXPECT_FLOAT_EQ(t->getScale(), e.scale);
        // The board's middle, x 1.5 and y 0, lies at the screen's middle, 360 and 640. A column is
        // 176 scaled units wide and a row 228 high, with y growing downwards on the board but
        // upwards on the screen. Each layer moves a tile 8 units left and 20 up, so stacks look
        // raised.
        const float s = e.scale;
        EXPECT_FLOAT_EQ(t->getPositionX(), 360 + 176 * s * (t->gridX() - 1.5f) - 8 * s * t->layer());
        EXPECT_FLOAT_EQ(t->getPositionY(), 640 - 228 * s * (t->gridY() - 0) + 20 * s * t->layer());
        // Each layer takes 16 orders on this board. The upper tile at x 2.5 gets 16 + 5 = 21,
        // while the lower layer ends at 6, so an upper tile is drawn over every lower one.
        EXPECT_EQ(t->getLocalZOrder(), static_cast<int>(t->layer() * 8 * 2 + static_cast<int>(2 * t->gridX())));
    }
    // The kinds of a level up to 15: pairs 1, 2 and 3.
    std::vector<int> kinds = kindsOf(game->tiles());
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 2, 2, 3, 3}));
}

TEST_F(BoardTest, TheBoardTakesTouchesOnlyOnceTheLevelStartHasEnded) {
    writeLevel(2, {{0, 0, 0}, {3, 0, 0}});
    LayerMahjongGame* game = play(2);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isInputBlocked());
    // The blocker is still there after 0.75 s and gone after 0.85 s, so the two steps enclose the
    // moment it ends. Since tap returns true in both cases, only the selection shows who took the
    // touch.
    advance(0.75);
    EXPECT_TRUE(tap(game->tiles()[0].get())) << "the blocker takes the touch";
    EXPECT_TRUE(game->selection().empty());
    advance(0.1);
    EXPECT_FALSE(game->isInputBlocked());
    EXPECT_TRUE(tap(game->tiles()[0].get()));
    EXPECT_EQ(game->selection().size(), 1u);
}

TEST_F(BoardTest, TheLayerDealsAsTheRulesDoFromTheSameSeed) {
    Spots spots;
    for (int x = 0; x < 6; ++x) spots.push_back({static_cast<float>(x), 0, 0});
    for (int x = 0; x < 6; ++x) spots.push_back({static_cast<float>(x), 1, 0});
    for (int level : {16, 17, 40}) {
        writeLevel(level <= 80 ? level : 80, spots);
        engine::Random::seed(99);
        LayerMahjongGame* game = play(level);
        ASSERT_NE(game, nullptr);

        // The layer has used up random numbers, so the generator goes back to the same seed. From
        // here the calls must follow the layer's own order, deal first and reassign second, or the
        // draws would go to different steps and the kinds would differ.
        engine::Random::seed(99);
        ASSERT_TRUE(LevelStore::loadLevel(level));
        const TileList replica = LayerMahjongGame::createDealtTiles(level, LevelStore::mahjongDatas);
        LayerMahjongGame::reassignKinds(replica, LayerMahjongGame::orderingFactor(level));
        const TileList pairs = LayerMahjongGame::findMatchablePairs(replica);
        ASSERT_GE(pairs.size(), 2u);
        if (level == 16 || level == 17) {
            // The first free pair becomes a pair of the grouped kinds.
            const int first = level == 16 ? 34 : 38;
            pairs[0]->setKind(first);
            pairs[1]->setKind(first + 1);
        }
        EXPECT_EQ(kindsOf(game->tiles()), kindsOf(replica)) << "level " << level;
        game->removeFromParent();
    }
}

TEST_F(BoardTest, LockedLookFollowsTheBoardUpToLevel30) {
    const Spots stack = {{0, 0, 0}, {0, 0, 1}, {3, 0, 0}, {4, 0, 0}};
    for (int level : {30, 31}) {
        writeLevel(level, stack);
        LayerMahjongGame* game = play(level);
        ASSERT_NE(game, nullptr);
        advance(0.3);
        NodeMahjongTile* covered = tileAt(game->tiles(), 0, 0, 0);
        ASSERT_NE(covered, nullptr);
        // This isLocked, without arguments, is the look the tile shows, not the rule. The tile is
        // covered at both levels, but at level 31 it keeps a white face and doesn't give that
        // away.
        EXPECT_EQ(covered->isLocked(), level == 30) << level;
        EXPECT_EQ(covered->face()->getColor(),
                  level == 30 ? engine::Color3B::grey(NodeMahjongTile::kLockedGrey) : engine::Color3B::white())
            << level;
        game->removeFromParent();
    }
}

TEST_F(BoardTest, FromLevel31TheFlashBlockShowsLockedTilesWithSparkles) {
    writeLevel(31, {{0, 0, 0}, {0, 0, 1}, {3, 0, 0}, {4, 0, 0}});
    LayerMahjongGame* game = playReady(31);
    ASSERT_NE(game, nullptr);
    NodeMahjongTile* covered = tileAt(game->tiles(), 0, 0, 0);
    NodeMahjongTile* top = tileAt(game->tiles(), 0, 0, 1);
    // Sparkles are recognised by their sprite frame together with the order -2, so other sprites
    // on the tile aren't counted.
    auto sparkles = [](const NodeMahjongTile* t) {
        int n = 0;
        for (engine::Node* child : t->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child);
                s && s->getLocalZOrder() == -2 && s->getSpriteFrameName() == "template/french/holiday/cont_interacts.png")
                ++n;
        return n;
    };
    game->useFlashBooster();
    advance(1.4);
    EXPECT_FALSE(covered->isLocked()) << "the look changes 1.5 s after the flash";
    advance(0.2);
    EXPECT_TRUE(covered->isLocked());
    EXPECT_FALSE(top->isLocked());
    EXPECT_EQ(sparkles(top), 1);
    EXPECT_EQ(sparkles(covered), 0) << "only free tiles sparkle";
    advance(4.0);
    EXPECT_EQ(sparkles(top), 0) << "a sparkle removes itself";
}

// --- event items

class EventItemsTest : public PuzzleTest {
protected:
    // Forty tiles in four rows.
    void writeBoard(int level) {
        Spots spots;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 10; ++x) spots.push_back({static_cast<float>(x), static_cast<float>(y), 0});
        writeLevel(level, spots);
    }
    // Counts tiles, not tickets: a tile with four tickets adds one. The cast has no runtime check,
    // so each tile on the board has to be a NodeNormalTile.
    static int tilesWith(const LayerMahjongGame* game, TileTicket t) {
        int n = 0;
        for (const auto& tile : game->tiles())
            if (static_cast<NodeNormalTile*>(tile.get())->tickets(t) > 0) ++n;
        return n;
    }
    // The settings hold the moment a window ends, not how long it lasts. An offset of 0 or less
    // therefore means an event that is over.
    static void openWindow(const char* key, double secondsFromNow) {
        engine::SettingsStore::instance().setDouble(key, secondsNow() + secondsFromNow);
    }
};

TEST_F(EventItemsTest, NoTicketsWhileNoEventRuns) {
    // Level 20 is below 23, the level from which the merge clock opens windows by itself, so here
    // no event runs at all.
    writeBoard(20);
    LayerMahjongGame* game = play(20);
    ASSERT_NE(game, nullptr);
    for (const auto& tile : game->tiles()) EXPECT_TRUE(static_cast<NodeNormalTile*>(tile.get())->hasNoTicket());
}

TEST_F(EventItemsTest, EachRunningEventPlacesAtMostFiveTicketsOnTilesWithoutOthers) {
    writeBoard(40);
    openWindow(LayerMagicPairStart::kEndTimeKey, 1000);
    openWindow(LayerWishWheel::kEndTimeKey, 86400);
    openWindow(TreasureExpressLayer::kEndTimeKey, 5);
    LayerMahjongGame* game = play(40);  // level 40 also opens the merge window
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(tilesWith(game, TileTicket::Merge), 5) << "merge counts are 1..4, so every placement shows";
    for (TileTicket t : {TileTicket::MagicPair, TileTicket::WishWheel, TileTicket::TreasureExpress})
        EXPECT_LE(tilesWith(game, t), 5);
    int events = 0;
    for (const auto& tile : game->tiles()) {
        auto* normal = static_cast<NodeNormalTile*>(tile.get());
        int carried = 0;
        for (TileTicket t : {TileTicket::MagicPair, TileTicket::Merge, TileTicket::WishWheel, TileTicket::TreasureExpress}) {
            const int n = normal->tickets(t);
            EXPECT_GE(n, 0);
            EXPECT_LE(n, t == TileTicket::Merge ? 4 : 6);
            if (n > 0) ++carried;
            EXPECT_EQ(normal->ticketMarker(t) != nullptr, n > 0) << "the marker shows the tickets";
        }
        EXPECT_LE(carried, 1) << "a tile carries the tickets of one event at most";
        events += carried;
    }
    // Merge accounts for exactly five of these tiles, so a sixth proves that at least one of the
    // other events placed something too.
    EXPECT_GT(events, 5);
}

TEST_F(EventItemsTest, EventsOutsideTheirWindowPlaceNothing) {
    struct Case {
        const char* key;
        double fromNow;
    };
    // Each case is just outside a window: an end that is now or past, or one second further ahead
    // than a full window (172800 s for the magic pair, 86400 s for the other two).
    for (const Case& c : std::vector<Case>{{LayerMagicPairStart::kEndTimeKey, 0},
                                           {LayerMagicPairStart::kEndTimeKey, 172801},
                                           {LayerWishWheel::kEndTimeKey, -5},
                                           {LayerWishWheel::kEndTimeKey, 86401},
                                           {TreasureExpressLayer::kEndTimeKey, 86401}}) {
        // The events keep the end time they have read in a static, so without the reset a case
        // would be judged by the end of the one before.
        resetGameStatics();
        writeBoard(20);
        openWindow(c.key, c.fromNow);
        LayerMahjongGame* game = play(20);
        ASSERT_NE(game, nullptr);
        for (const auto& tile : game->tiles())
            EXPECT_TRUE(static_cast<NodeNormalTile*>(tile.get())->hasNoTicket()) << c.key << " " << c.fromNow;
        game->removeFromParent();
    }
}

// --- the clocks of the events that put tickets on tiles

TEST_F(EventItemsTest, EventClocksCountOnlyInsideOneWindow) {
    // Lets the three clocks share one set of checks. The cache points to the static end time of
    // the clock, where -1 means it has not been read from the settings yet.
    struct Clock {
        const char* key;
        int window;
        int (*secondsLeft)();
        int32_t* cache;
    };
    const std::vector<Clock> clocks = {
        {LayerMagicPairStart::kEndTimeKey, 172800, &LayerMagicPairStart::secondsLeft, &LayerMagicPairStart::endTime},
        {LayerWishWheel::kEndTimeKey, 86400, &LayerWishWheel::secondsLeft, &LayerWishWheel::endTime},
        {TreasureExpressLayer::kEndTimeKey, 86400, &TreasureExpressLayer::secondsLeft, &TreasureExpressLayer::endTime},
    };
    for (const Clock& c : clocks) {
        struct Case {
            double fromNow;
            int left;
        };
        // Both limits are covered: a full window ahead still counts, one second more does not, and
        // an end that is now gives -1, not 0. An end 1e12 s ahead is beyond a 32-bit integer and
        // must also give -1.
        for (const Case& k : std::vector<Case>{{static_cast<double>(c.window), c.window}, {c.window + 1.0, -1}, {1, 1}, {0, -1}, {-50, -1}, {1e12, -1}}) {
            *c.cache = -1;
            openWindow(c.key, k.fromNow);
            EXPECT_EQ(c.secondsLeft(), k.left) << c.key << " " << k.fromNow;
        }
        *c.cache = -1;
        EXPECT_EQ(c.secondsLeft(), -1) << c.key << ": nothing stored";
        // The call above has already read the settings, so this later end goes unnoticed; the
        // direct write to the cache further down does change the answer.
        openWindow(c.key, 100);
        EXPECT_EQ(c.secondsLeft(), -1) << c.key << ": the end is read once and kept";
        *c.cache = secondsNow() + 100;
        EXPECT_EQ(c.secondsLeft(), 100) << c.key << ": a window opened by the schedule";
    }
}

TEST_F(EventItemsTest, TheMergeClockOpensItsOwnWindows) {
    auto& store = engine::SettingsStore::instance();
    writeStoredInt("game_stage", 22);
    EXPECT_EQ(SceneMerge::secondsLeft(), -1);
    EXPECT_FALSE(store.has(SceneMerge::kEndTimeKey)) << "nothing is stored below level 23";

    writeStoredInt("game_stage", 23);
    EXPECT_EQ(SceneMerge::secondsLeft(), SceneMerge::kWindowSeconds) << "the first call opens a window";
    EXPECT_EQ(store.getDouble(SceneMerge::kEndTimeKey, 0), secondsNow() + static_cast<double>(SceneMerge::kWindowSeconds));

    struct Case {
        const char* what;
        double endFromNow;
        int left;
        bool opens;
    };
    // From the stored end until the rest is over the answer is -1, and the exact second at which
    // the rest ends opens the next window. An end more than one window ahead cannot come from the
    // present clock, so it is replaced by a fresh window.
    const std::vector<Case> cases = {
        {"a whole window ahead", SceneMerge::kWindowSeconds, SceneMerge::kWindowSeconds, false},
        {"further ahead: the clock was set back", SceneMerge::kWindowSeconds + 1.0, SceneMerge::kWindowSeconds, true},
        {"one second left", 1, 1, false},
        {"just ended", 0, -1, false},
        {"a second short of the rest", -(SceneMerge::kRestSeconds - 1.0), -1, false},
        {"the rest is over", -static_cast<double>(SceneMerge::kRestSeconds), SceneMerge::kWindowSeconds, true},
    };
    for (const Case& c : cases) {
        const double end = secondsNow() + c.endFromNow;
        store.setDouble(SceneMerge::kEndTimeKey, end);
        EXPECT_EQ(SceneMerge::secondsLeft(), c.left) << c.what;
        // An opened window stores a new end, counted from now. In the other cases the stored end
        // must stay as it was, or asking for the time left would itself prolong the event.
        const double expected = c.opens ? secondsNow() + static_cast<double>(SceneMerge::kWindowSeconds) : end;
        EXPECT_EQ(store.getDouble(SceneMerge::kEndTimeKey, 0), expected) << c.what;
    }
}

// --- a level that cannot be played

class UnplayableLevelTest : public PuzzleTest {
protected:
    int returns_ = 0;
    void SetUp() override {
        PuzzleTest::SetUp();
        // Counts the requests to go back to the level screen, so a test can tell one return from
        // several.
        engine::NotificationCenter::instance().addObserver(this, "go_to_level", [this](engine::Object*) { ++returns_; });
    }
    void TearDown() override {
        // The observer captures this fixture, so it must be gone before the fixture is destroyed;
        // a later notification would otherwise call into a dead object.
        engine::NotificationCenter::instance().removeAllObservers(this);
        PuzzleTest::TearDown();
    }
};

TEST_F(UnplayableLevelTest, ABrokenFileNeverPlaysAnotherLevelsLayout) {
    struct Case {
        const char* what;
        std::string bytes;
        bool scramble;
    };
    // The second case holds a valid layout of two tiles and fails only because its bytes are
    // written without scrambling. The third can be read, but one tile can never form a pair.
    const std::vector<Case> cases = {
        {"not JSON", "{\"layers\":[", true},
        {"unscrambled", "{\"layers\":[{\"index\":0,\"stones\":[{\"x\":\"0\",\"y\":\"0\"},{\"x\":\"1\",\"y\":\"0\"}]}]}", false},
        {"a single tile", "{\"layers\":[{\"index\":0,\"stones\":[{\"x\":\"0\",\"y\":\"0\"}]}]}", true},
    };
    for (const Case& c : cases) {
        resetGameStatics();
        returns_ = 0;
        writeStoredInt("livesNum", 3);
        // The layout sits in LevelStore's shared data. If the failed load of level 5 went
        // unnoticed, these tiles of level 4 would be dealt in its place.
        ASSERT_TRUE(LevelStore::loadLevel(4)) << "an earlier level's layout is loaded";
        writeRaw(jsonLevelFile(5), c.bytes, c.scramble);
        engine::Log::clearHistory();
        LayerMahjongGame* game = play(5);
        ASSERT_NE(game, nullptr) << c.what;
        EXPECT_FALSE(game->isBoardDealt()) << c.what;
        EXPECT_TRUE(game->tiles().empty()) << c.what;
        EXPECT_TRUE(engine::Log::contains("level 5 cannot be played", engine::LogLevel::Error)) << c.what;
        EXPECT_EQ(returns_, 0) << "the play scene hears the return a frame later";
        frame();
        EXPECT_EQ(returns_, 1) << c.what;
        advance(1.0);
        EXPECT_EQ(returns_, 1) << c.what;
        EXPECT_EQ(readStoredInt("livesNum", 0), 3) << "no life is taken";
        EXPECT_TRUE(game->isInputBlocked()) << "the board never takes a touch";
        game->removeFromParent();
    }
}

// An odd board: every tile gets a kind by the peel order, and the warning names the kind left
// without a partner, as the tiles show it.
TEST_F(BoardTest, AnOddBoardNamesTheKindLeftWithoutAPartner) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        engine::Random::seed(seed);
        engine::Log::clearHistory();
        writeLevel(5, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}, {12, 0, 0}});
        LayerMahjongGame* game = play(5);
        ASSERT_NE(game, nullptr);
        std::map<int, int> counts = kindCounts(game->tiles());
        // Counts that add up to five cannot all be even, so the loop finds a kind. Kinds start at
        // 0, which leaves -1 free to mean that none was found.
        int odd = -1;
        for (const auto& [kind, n] : counts)
            if (n % 2) odd = kind;
        ASSERT_GE(odd, 0);
        EXPECT_TRUE(engine::Log::contains("5 tiles, an odd count; a tile of kind " + std::to_string(odd) + " has no partner",
                                          engine::LogLevel::Warning))
            << seed;
        game->removeFromParent();
    }
}

// --- the player's move and the zoom

TEST_F(BoardTest, TapsSelectDeselectMoveAndMatch) {
    // The last argument fixes the kinds, so the first and third tiles match while the second
    // matches neither. All four stand three apart and are free.
    LayerMahjongGame* game = board(3, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}}, {1, 2, 1, 2});
    ASSERT_NE(game, nullptr);
    NodeMahjongTile* a = game->tiles()[0].get();
    NodeMahjongTile* b = game->tiles()[1].get();
    NodeMahjongTile* c = game->tiles()[2].get();

    EXPECT_TRUE(tap(a));
    ASSERT_EQ(game->selection().size(), 1u);
    EXPECT_TRUE(tap(a)) << "the same tile again";
    EXPECT_TRUE(game->selection().empty());
    EXPECT_TRUE(tap(a));
    EXPECT_TRUE(tap(b)) << "a tile that does not match takes the selection";
    ASSERT_EQ(game->selection().size(), 1u);
    EXPECT_EQ(game->selection()[0].get(), b);
    EXPECT_TRUE(tap(a));
    EXPECT_TRUE(tap(c)) << "a match";
    EXPECT_TRUE(game->selection().empty());
    EXPECT_EQ(game->tiles().size(), 2u);
    // The pair leaves the board list at once, although its flight still runs. The list of removed
    // tiles takes it over, which is why the first tile can still be asked below whether it is
    // visible.
    EXPECT_EQ(game->removedTiles().size(), 2u);
    advance(1.0);
    EXPECT_FALSE(a->isVisible()) << "a matched tile ends its flight hidden";
    EXPECT_EQ(game->levelBar()->tilesLeft(), 2);
    EXPECT_FALSE(engine::Director::instance().tap({5, 5})) << "a touch beside every tile is not taken";
}

TEST_F(BoardTest, ALockedTileShakesAndKeepsTheSelection) {
    // The tile at x 1 has neighbours at 0 and 2 and is locked; the one at 5 stands alone and can
    // be selected.
    LayerMahjongGame* game = board(3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}}, {1, 1, 2, 2});
    ASSERT_NE(game, nullptr);
    NodeMahjongTile* middle = tileAt(game->tiles(), 1, 0, 0);
    NodeMahjongTile* end = tileAt(game->tiles(), 5, 0, 0);
    EXPECT_TRUE(tap(end));
    const engine::Vec2 home = middle->getPosition();
    engine::Log::clearHistory();
    EXPECT_TRUE(tap(middle));
    EXPECT_TRUE(engine::Log::contains("click 0.0, 1.0, 0.0"));
    ASSERT_EQ(game->selection().size(), 1u);
    EXPECT_EQ(game->selection()[0].get(), end);
    float left = home.x, right = home.x;
    // Records how far the tile gets to each side, frame by frame. The highest point may fall
    // between two frames, hence the tolerance of half a board unit below.
    for (int f = 0; f < 18; ++f) {
        frame();
        left = std::min(left, middle->getPositionX());
        right = std::max(right, middle->getPositionX());
    }
    const float s = game->boardScale();
    EXPECT_NEAR(right - home.x, 10 * s, 0.5f * s) << "it shakes by ten board units each way";
    EXPECT_NEAR(home.x - left, 10 * s, 0.5f * s);
    advance(0.2);
    EXPECT_NEAR(middle->getPositionX(), home.x, 1e-3);
    EXPECT_EQ(middle->getPositionY(), home.y);
}

TEST_F(BoardTest, TheUpperOfTwoStackedTilesTakesTheTouch) {
    LayerMahjongGame* game = board(3, {{0, 0, 0}, {4, 0, 0}, {0, 0, 1}, {4, 0, 1}}, {1, 2, 3, 4});
    ASSERT_NE(game, nullptr);
    NodeMahjongTile* top = tileAt(game->tiles(), 0, 0, 1);
    EXPECT_TRUE(tap(top));
    ASSERT_EQ(game->selection().size(), 1u);
    EXPECT_EQ(game->selection()[0].get(), top);
}

TEST_F(BoardTest, AutoZoomWaitsForAChangeOfMoreThanTwoColumns) {
    struct Case {
        const char* what;
        float lastColumn;  // x of the two tiles that are matched away
        bool zooms;
    };
    // The rows alone span 2 * 9 + 2 = 20 half tiles. A last pair at x 10 makes it 22, and losing
    // two is not enough to zoom; at 10.5 it is 23, and losing three is.
    for (const Case& c : std::vector<Case>{{"one column less: 2 half units", 10, false},
                                           {"one and a half columns less: 3 half units", 10.5f, true}}) {
        resetGameStatics();
        Spots spots = twoRows();
        spots.push_back({c.lastColumn, 0, 0});
        spots.push_back({c.lastColumn, 1, 0});
        // All 22 tiles have the same kind, so the two at the row ends match each other whatever
        // their place.
        LayerMahjongGame* game = board(4, spots, std::vector<int>(22, 1));
        ASSERT_NE(game, nullptr);
        // A copy, because the layer changes its own extent when it zooms and a reference would
        // show the new values.
        const BoardExtent before = game->extent();
        NodeMahjongTile* a = tileAt(game->tiles(), c.lastColumn, 0, 0);
        NodeMahjongTile* b = tileAt(game->tiles(), c.lastColumn, 1, 0);
        ASSERT_TRUE(tap(a));
        ASSERT_TRUE(tap(b));
        ASSERT_EQ(game->tiles().size(), 20u) << c.what;
        const BoardExtent& after = game->extent();
        if (!c.zooms) {
            EXPECT_EQ(after.columns, before.columns) << c.what;
            EXPECT_FLOAT_EQ(after.scale, before.scale) << c.what;
            EXPECT_EQ(game->tiles()[0]->getNumberOfRunningActions(), 0u) << c.what;
        } else {
            EXPECT_EQ(after.columns, 20) << c.what;
            EXPECT_GT(after.scale, before.scale) << c.what;
            // Read right after the match, before the tiles have moved, for comparison once the
            // zoom has run.
            const std::vector<int> orders = [&] {
                std::vector<int> z;
                for (const auto& t : game->tiles()) z.push_back(t->getLocalZOrder());
                return z;
            }();
            advance(0.34);
            for (std::size_t i = 0; i < game->tiles().size(); ++i) {
                const NodeMahjongTile* t = game->tiles()[i].get();
                EXPECT_NEAR(t->getPositionX(), game->screenPosition(t).x, 1e-3) << c.what;
                EXPECT_NEAR(t->getPositionY(), game->screenPosition(t).y, 1e-3) << c.what;
                EXPECT_FLOAT_EQ(t->getScale(), after.scale) << c.what;
                EXPECT_EQ(t->getLocalZOrder(), orders[i]) << "drawing orders stay";
            }
        }
        game->removeFromParent();
    }
}

TEST_F(BoardTest, AutoZoomFollowsFiveRowsLess) {
    Spots spots;
    for (int y = 0; y < 6; ++y) spots.push_back({0, static_cast<float>(y), 0});
    spots.push_back({0, 7.5f, 0});
    // The second tile in the last row widens the board from 2 to 4 half columns. Taking it away is
    // a change of only two, so the zoom here has to come from the rows.
    spots.push_back({1, 7.5f, 0});
    // Rows from y 0 to 7.5: 17 half units; without the last row 12.
    LayerMahjongGame* game = board(4, spots, std::vector<int>(8, 1));
    ASSERT_NE(game, nullptr);
    const int rowsBefore = game->extent().rows;
    ASSERT_TRUE(tap(tileAt(game->tiles(), 0, 7.5f, 0)));
    ASSERT_TRUE(tap(tileAt(game->tiles(), 1, 7.5f, 0)));
    EXPECT_EQ(rowsBefore, 17);
    EXPECT_EQ(game->extent().rows, 12);
}

}  // namespace

namespace {

TEST_F(BoardTest, ALevelAbove19AsksForTheLevelStartAdvertisement) {
    // The last level without the advertisement and the first with it. Clearing the device's
    // records in each round keeps the count to the messages of that one start.
    for (int level : {19, 20}) {
        platform::Device::instance().clearRecords();
        ASSERT_NE(play(level), nullptr);
        const std::vector<int> sent = platform::Device::instance().messages();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), kMessageLevelStartAd), level > 19 ? 1 : 0) << level;
        scene()->removeAllChildren();
    }
}

}  // namespace
