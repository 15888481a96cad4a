/*
 * Checks the searches that find, pick and group tiles, and what a play layer does with them. The
 * first tests call static functions on bare tile lists with known kinds and positions, where it
 * matters which tiles are locked and in which order the results come. Functions that pick at
 * random are run over a range of seeds and the outcomes are collected. The later tests run a real
 * layer: hints, the dead-board check that follows a match, the end of the level and the booster
 * tiles. Those depend on time, so each wait is chosen to fall before or after a certain step.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/map/layer_guide.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/services/text_service.h"
#include "tests/game/puzzle/puzzle_test_support.h"

namespace {

using tilecore::testing::makeTiles;
using tilecore::testing::PuzzleTest;
using tilecore::testing::Spots;

using SearchTest = PuzzleTest;

// Tiles two units apart on one row: every one of them is free.
Spots spacedRow(std::size_t n) {
    Spots spots;
    for (std::size_t i = 0; i < n; ++i) spots.push_back({2.0f * static_cast<float>(i), 0, 0});
    return spots;
}

std::vector<int> kindsOf(const TileList& tiles) {
    std::vector<int> kinds;
    for (const auto& t : tiles) kinds.push_back(t->kind());
    return kinds;
}

// Kinds match when they are equal, and also within two groups: 34 to 37 match each other, and so
// do 38 and 41, but 37 and 38 do not. A tile goes into one pair at most, so three equal tiles give
// one pair and four give two.
TEST_F(SearchTest, FreePairsByTheMatchRule) {
    struct Case {
        std::vector<int> kinds;
        std::size_t pairs;
    };
    const std::vector<Case> cases = {
        {{}, 0},           {{1, 2, 3}, 0},         {{1, 1, 1}, 1},       {{1, 1, 1, 1}, 2},
        {{34, 37}, 1},     {{37, 38}, 0},          {{34, 35, 36, 37}, 2}, {{38, 41, 5}, 1},
        {{33, 34, 38}, 0}, {{5, 34, 5, 36, 9}, 2},
    };
    for (const Case& c : cases) {
        const TileList tiles = makeTiles(spacedRow(c.kinds.size()), c.kinds);
        const TileList pairs = LayerMahjongGame::findMatchablePairs(tiles);
        // The result is a flat list in which each two neighbours, 0 and 1, 2 and 3, make a pair.
        // Its length is therefore twice the number of pairs.
        EXPECT_EQ(pairs.size(), 2 * c.pairs) << ::testing::PrintToString(c.kinds);
        // The yes-or-no search has to agree with the full one for each row of the table.
        EXPECT_EQ(LayerMahjongGame::hasMatchablePair(tiles), c.pairs > 0) << ::testing::PrintToString(c.kinds);
        EXPECT_EQ(LayerMahjongGame::countFreeTiles(tiles), static_cast<int>(c.kinds.size()));
        std::set<const NodeMahjongTile*> seen;
        for (std::size_t i = 0; i < pairs.size(); i += 2) {
            EXPECT_TRUE(pairs[i]->matches(pairs[i + 1].get()));
            EXPECT_TRUE(seen.insert(pairs[i].get()).second) << "no tile is listed twice";
            EXPECT_TRUE(seen.insert(pairs[i + 1].get()).second) << "no tile is listed twice";
        }
    }
}

TEST_F(SearchTest, PairsComeInTheOrderOfTheirFirstTile) {
    // Tile 0 of kind 7 skips the 3s and takes tile 3, then tile 1 takes tile 2. Tile 4 is left
    // without a partner, as both other 7s are used.
    const TileList tiles = makeTiles(spacedRow(5), {7, 3, 3, 7, 7});
    const TileList pairs = LayerMahjongGame::findMatchablePairs(tiles);
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0].get(), tiles[0].get());
    EXPECT_EQ(pairs[1].get(), tiles[3].get()) << "the first free match after it";
    EXPECT_EQ(pairs[2].get(), tiles[1].get());
    EXPECT_EQ(pairs[3].get(), tiles[2].get());
}

TEST_F(SearchTest, LockedTilesAndBoosterTilesMakeNoPair) {
    // Kind 4 under a rocket tile, kind 4 in the open, and a hint tile beside.
    TileList tiles = makeTiles({{0, 0, 0}, {4, 0, 0}}, {4, 4});
    NodeMahjongTile* rocket = createBoosterTile(kTileRocket);
    // The rocket lies one layer above the first tile of kind 4 and locks it. Free are the other 4,
    // the rocket and the hint tile, which makes the three counted below.
    rocket->setGridData({0, 0, 1});
    NodeMahjongTile* hint = createBoosterTile(kTileHint);
    hint->setGridData({8, 0, 0});
    tiles.push_back(rocket);
    tiles.push_back(hint);
    EXPECT_TRUE(LayerMahjongGame::isLocked(tiles[0].get(), tiles)) << "a booster tile covers like any tile";
    EXPECT_EQ(LayerMahjongGame::countFreeTiles(tiles), 3);
    // The two 4s would match, but one is locked, and the two free booster tiles pair neither with
    // each other nor with a normal tile.
    EXPECT_FALSE(LayerMahjongGame::hasMatchablePair(tiles));
    EXPECT_TRUE(LayerMahjongGame::findMatchablePairs(tiles).empty());
}

// With fewer than two free pairs the pick starts from a random free tile, whose partner is its first
// match anywhere in the list, locked or not.
TEST_F(SearchTest, WithOneFreePairTheRemovalMayTakeALockedPartner) {
    // The bucket at 9 on layer 1 locks the second tile of kind 2. That leaves one free pair, the
    // two 1s, and four free tiles from which the pick can start.
    TileList tiles = makeTiles({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}}, {1, 1, 2, 2});
    NodeMahjongTile* cover = createBoosterTile(kTileBucket);
    cover->setGridData({9, 0, 1});
    tiles.push_back(cover);
    NodeMahjongTile* a = tiles[0].get();
    NodeMahjongTile* b = tiles[1].get();
    NodeMahjongTile* c = tiles[2].get();
    NodeMahjongTile* lockedC = tiles[3].get();
    ASSERT_TRUE(LayerMahjongGame::isLocked(lockedC, tiles));
    std::set<std::string> outcomes;
    // Seeding before each pick makes the run repeatable. Sixty seeds are meant to reach all three
    // outcomes, and the set at the end fails if one of them never came.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        engine::Random::seed(seed);
        const TileList pick = LayerMahjongGame::pickPairToRemove(tiles);
        if (pick.empty()) {
            outcomes.insert("nothing: the bucket tile has no match");
        } else if (pick[1].get() == c) {
            // The starting tile stands last and its partner first. Here the start was the free
            // tile of kind 2, and its only match is the locked one.
            EXPECT_EQ(pick[0].get(), lockedC);
            outcomes.insert("the locked partner");
        } else {
            ASSERT_EQ(pick.size(), 2u);
            EXPECT_TRUE((pick[0].get() == b && pick[1].get() == a) || (pick[0].get() == a && pick[1].get() == b));
            outcomes.insert("the free pair");
        }
    }
    EXPECT_EQ(outcomes.size(), 3u);
}

TEST_F(SearchTest, WithTwoFreePairsTheRemovalTakesOneOfThem) {
    // The pairs are interleaved, 1, 2, 1, 2, so a pick that simply took two neighbours would fail
    // the match check.
    const TileList tiles = makeTiles(spacedRow(4), {1, 2, 1, 2});
    std::set<int> kinds;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        engine::Random::seed(seed);
        const TileList pick = LayerMahjongGame::pickPairToRemove(tiles);
        ASSERT_EQ(pick.size(), 2u);
        EXPECT_TRUE(pick[0]->matches(pick[1].get()));
        EXPECT_NE(pick[0].get(), pick[1].get());
        kinds.insert(pick[0]->kind());
    }
    // Both kinds must turn up over the 30 seeds: the choice between the pairs is random and does
    // not always fall on the first.
    EXPECT_EQ(kinds, (std::set<int>{1, 2}));
    EXPECT_TRUE(LayerMahjongGame::pickPairToRemove({}).empty());
}

TEST_F(SearchTest, SameKindGroupPrefersLockedTiles) {
    // Each kind lies once in the open and once under a tile of the top layer.
    const Spots spots = {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {0, 3, 0}, {3, 3, 0}, {6, 3, 0},
                         {0, 0, 1}, {3, 0, 1}, {6, 0, 1}};
    // The result must hold for any choice of the starting tile, so the board is built anew and
    // searched with 20 different seeds.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::seed(seed);
        TileList tiles = makeTiles(spots, {1, 2, 3, 1, 2, 3, 9, 9, 9});
        // The top layer takes no part: booster tiles are skipped.
        for (std::size_t i = 6; i < 9; ++i) {
            // The 9s on the top layer are only placeholders. As normal free tiles they could form
            // a group themselves, so each is replaced by a booster at the same spot, which still
            // locks the tile below.
            NodeMahjongTile* cover = createBoosterTile(kTileHint);
            cover->setGridData(spots[i]);
            tiles[i] = cover;
        }
        const TileList group = LayerMahjongGame::pickSameKindGroup(tiles, 2);
        ASSERT_EQ(group.size(), 2u) << seed;
        EXPECT_EQ(group[0]->kind(), group[1]->kind());
        // For each kind the copy at y 0 is covered and the one at y 3 is free. The search starts
        // from a free tile, adds the locked one of its kind and puts the start last.
        EXPECT_TRUE(LayerMahjongGame::isLocked(group[0].get(), tiles)) << "the member is the locked one";
        EXPECT_FALSE(LayerMahjongGame::isLocked(group[1].get(), tiles)) << "the anchor, last, is free";
    }
}

// The group may come out smaller than asked for: with no second tile of the same kind it holds the
// starting tile alone. Kinds must be equal here, so 34 and 37, which would match in play, do not
// make a group.
TEST_F(SearchTest, SameKindGroupTakesFreeTilesOnlyWhenNothingElseWill) {
    struct Case {
        const char* what;
        std::vector<int> kinds;
        std::size_t size;
    };
    for (const Case& c : std::vector<Case>{{"all free, in pairs", {5, 6, 5, 6}, 2},
                                           {"every kind once", {1, 2, 3}, 1},
                                           {"the match rule does not count", {34, 37}, 1}}) {
        const TileList tiles = makeTiles(spacedRow(c.kinds.size()), c.kinds);
        const TileList group = LayerMahjongGame::pickSameKindGroup(tiles, 2);
        ASSERT_EQ(group.size(), c.size) << c.what;
        EXPECT_EQ(group.front()->kind(), group.back()->kind()) << c.what;
    }
    TileList boosters;
    for (int type : {kTileHint, kTileRocket}) boosters.push_back(createBoosterTile(type));
    // Moved aside, so that the two boosters lie next to each other on the row and neither covers
    // the other.
    boosters[1]->setGridData({3, 0, 0});
    // Boosters take no part, so a list of nothing else gives the same empty result as no tiles at
    // all.
    EXPECT_TRUE(LayerMahjongGame::pickSameKindGroup(boosters, 2).empty());
    EXPECT_TRUE(LayerMahjongGame::pickSameKindGroup({}, 2).empty());
}

// --- hints and the dead board on a play layer

TEST_F(SearchTest, HintBoosterShowsOneHintAndBanksTheRest) {
    LayerMahjongGame* game = start(6, normalTiles({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}}, {1, 2, 1, 2}));
    ASSERT_NE(game, nullptr);
    auto hinted = [&] {
        TileList out;
        for (const auto& t : game->tiles())
            if (t->isHinted()) out.push_back(t);
        return out;
    };
    EXPECT_EQ(game->hintsLeft(), 0);
    game->showHint();
    EXPECT_TRUE(hinted().empty()) << "no hint without hints left";

    // The booster adds two hints and spends one at once, so 1 is left.
    game->useHintBooster();
    EXPECT_EQ(game->hintsLeft(), 1);
    const TileList shown = hinted();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0]->matches(shown[1].get()));
    EXPECT_EQ(shown[0]->getLocalZOrder(), game->layerCount() * game->extent().columns * game->extent().rows);

    game->useHintBooster();
    // One hint was left and two are added, which makes 3. The pair already shown stays the only
    // one, as nothing was spent this time.
    EXPECT_EQ(game->hintsLeft(), 3) << "with hints left the booster only adds two";
    EXPECT_EQ(hinted().size(), 2u);
}

TEST_F(SearchTest, ASingleTileLeftIsTakenAndTheLevelIsWon) {
    // The lone tile of kind 2 can never be matched. Without the dead-board check the level could
    // not be finished.
    LayerMahjongGame* game = start(7, normalTiles({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}}, {1, 1, 2}));
    ASSERT_NE(game, nullptr);
    const std::string win = getNameTableString(LayerMahjongGame::kLevelWinNameId);
    ASSERT_TRUE(tap(game->tiles()[0].get()));
    ASSERT_TRUE(tap(game->tiles()[1].get()));
    EXPECT_EQ(game->tiles().size(), 1u) << "the pair leaves the list at once";
    advance(1.0);  // the pair has met; after it the dead-board check takes the last tile
    EXPECT_TRUE(game->tiles().empty());
    EXPECT_NE(game->getChildByName(win), nullptr);
    EXPECT_EQ(game->levelBar()->tilesLeft(), 0);
}

TEST_F(SearchTest, OneFreeTileOverItsPartnerIsMatchedForThePlayer) {
    // After the two 1s are gone, the two 2s lie on top of each other: one is free, its partner is
    // locked beneath it, and no tap could match them.
    LayerMahjongGame* game = start(7, normalTiles({{3, 0, 0}, {6, 0, 0}, {0, 0, 0}, {0, 0, 1}}, {1, 1, 2, 2}));
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(tap(game->tiles()[0].get()));
    ASSERT_TRUE(tap(game->tiles()[1].get()));
    advance(1.0);  // after the first pair's flight the dead-board check matches the last two
    EXPECT_TRUE(game->tiles().empty()) << "the top tile and the locked one under it went together";
    // The list of removed tiles counts both pairs, the one the player tapped and the one matched
    // by the check.
    EXPECT_EQ(game->removedTiles().size(), 4u);
    // After this second the tiles have already left the list, but the win screen has not opened
    // yet. It appears within the 1.6 seconds that follow.
    EXPECT_EQ(game->getChildByName(getNameTableString(LayerMahjongGame::kLevelWinNameId)), nullptr)
        << "the first match did not empty the board";
    advance(1.6);
    EXPECT_NE(game->getChildByName(getNameTableString(LayerMahjongGame::kLevelWinNameId)), nullptr);
}

TEST_F(SearchTest, ALevelThatStartsWithOneFreeTilePlaysItsOnlyMove) {
    // Two stacked tiles leave one free tile from the start, so the check has to run without any
    // match before it.
    writeLevel(8, {{0, 0, 0}, {0, 0, 1}});
    LayerMahjongGame* game = play(8);
    ASSERT_NE(game, nullptr);
    advance(0.7);
    // Nothing has been taken after 0.7 seconds, but both tiles are gone after 0.9. The automatic
    // move comes between these two points, and changed start timings would break this test first.
    EXPECT_EQ(game->tiles().size(), 2u);
    advance(0.2);
    EXPECT_TRUE(game->tiles().empty());
    advance(1.6);
    EXPECT_NE(game->getChildByName(getNameTableString(LayerMahjongGame::kLevelWinNameId)), nullptr);
}

// Kinds are dealt in pairs; a board whose kinds no longer pair up is paired again by the free shuffle,
// so the player can go on.
TEST_F(SearchTest, ADeadBoardIsShuffledIntoPairs) {
    // Kinds 2 and 3 occur once each, so they cannot match after the 1s are taken, although both
    // tiles are free.
    LayerMahjongGame* game = start(9, normalTiles({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}}, {1, 1, 2, 3}));
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(tap(game->tiles()[0].get()));
    ASSERT_TRUE(tap(game->tiles()[1].get()));
    ASSERT_EQ(game->tiles().size(), 2u);
    EXPECT_FALSE(game->hasMatchablePair());
    advance(1.0);  // after the pair's flight the dead-board check shuffles: new kinds at once
    EXPECT_TRUE(game->isInputBlocked()) << "while the tiles fly";
    EXPECT_TRUE(game->hasMatchablePair());
    const std::vector<int> kinds = kindsOf(game->tiles());
    // The shared kind is one of those that were left on the board, not a newly drawn one.
    EXPECT_TRUE(kinds[0] == 2 || kinds[0] == 3);
    EXPECT_EQ(kinds[0], kinds[1]);
}

TEST_F(SearchTest, TheLevelEndShowsOneScreenAndHidesTheEarlyGuides) {
    for (int level : {2, 3, 4}) {
        writeLevel(level, {{0, 0, 0}, {3, 0, 0}});
        LayerMahjongGame* game = playReady(level);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(LayerGuide::instance, nullptr);
        // Shown by hand, so that a hidden guide after the level end can only come from the calls
        // below.
        LayerGuide::instance->setVisible(true);
        // The level end is asked for three times, through both entry points. Later calls must find
        // that the screen is already open and add no second one.
        game->showPiggyBankOrWin();
        game->showPiggyBankOrWin();
        game->showWinScreen();
        int screens = 0;
        // The children are counted one by one, because a lookup by name would give back one screen
        // and not reveal another beside it.
        for (engine::Node* child : game->getChildren())
            if (child->getName() == getNameTableString(LayerMahjongGame::kLevelWinNameId)) ++screens;
        EXPECT_EQ(screens, 1) << level;
        // The guide is hidden at the end of levels 2 and 3 and left as it was in level 4.
        EXPECT_EQ(LayerGuide::instance->isVisible(), level == 4) << level;
        game->removeFromParent();
        advance(0.1);
    }
}

TEST_F(SearchTest, BoosterTilesFireWhenTaken) {
    // A saved board brings booster tiles back (the saved-board tests show how); here they are placed
    // through it to be tapped.
    writeLevel(10, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}, {12, 0, 0}, {15, 0, 0}});
    // The stage must be 10 before hasSavedBoard is called, as the stored board is compared with
    // it. The text holds a hint, a rocket and a bucket, then normal tiles of kinds 5, 5 and 7.
    writeStoredInt("game_stage", 10);
    engine::SettingsStore::instance().setString(
        kSavedBoardKey, "10*6*0*0*0*0*0*200*0*6*0*300*0*12*0*400*0*18*0*5*0*24*0*5*0*30*0*7");
    ASSERT_TRUE(LayerMahjongGame::hasSavedBoard());
    LayerMahjongGame* game = playReady(10);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->tiles().size(), 6u);
    // This reference keeps the hint tile alive after it has left the list, since its parent is
    // asked for once it has vanished. The rocket and the bucket are fetched now because the
    // indexes shift with each tile taken.
    const engine::Ref<NodeMahjongTile> hint = game->tiles()[0];
    NodeMahjongTile* rocket = game->tiles()[1].get();
    NodeMahjongTile* bucket = game->tiles()[2].get();

    EXPECT_TRUE(tap(hint.get()));
    EXPECT_EQ(game->tiles().size(), 5u) << "a taken booster tile leaves the list at once";
    EXPECT_EQ(game->hintsLeft(), 1) << "two hints, one shown at once";
    // A booster fires on a single tap and needs no partner, so it never waits in the selection.
    EXPECT_TRUE(game->selection().empty());
    advance(0.6);
    EXPECT_EQ(hint->getParent(), nullptr) << "and vanishes";

    EXPECT_TRUE(tap(bucket));
    // The most common free kind (5) replaces the kind of the last other normal tile (7), at once.
    EXPECT_EQ(kindsOf(game->tiles()), (std::vector<int>{0, 5, 5, 5}));
    EXPECT_TRUE(game->isInputBlocked()) << "while the bucket's drop flies";
    EXPECT_FALSE(engine::Log::contains("bucketEffect")) << "its skeleton knows tx_1 and tx_2";
    advance(0.6);
    EXPECT_FALSE(game->isInputBlocked());

    // One pair of the three tiles of kind 5 goes; the last tile is then taken by the dead-board rule.
    EXPECT_TRUE(tap(rocket));
    // Four tiles were left. The rocket itself goes, and a pair of 5s with it, which leaves one.
    EXPECT_EQ(game->tiles().size(), 1u);
    advance(3.0);
    EXPECT_TRUE(game->tiles().empty());
    EXPECT_NE(game->getChildByName(getNameTableString(LayerMahjongGame::kLevelWinNameId)), nullptr);
}

}  // namespace
