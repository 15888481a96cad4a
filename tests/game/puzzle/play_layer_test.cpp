// The play layer on levels started on boards of given tiles: what a booster pays and shows, the tiles
// left, the dead-board check, the saved board of a given-up level, and the layer's timings.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/node_booster_slot.h"
#include "game/map/quest_icon.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_level_start.h"
#include "game/puzzle/mahjong_config.h"
#include "game/puzzle/node_combo_meter.h"
#include "game/services/text_service.h"
#include "tests/game/puzzle/puzzle_test_support.h"
#include "tests/support/test_doubles.h"

namespace {

using tilecore::testing::PuzzleTest;
using tilecore::testing::Spots;
using tilecore::testing::warningsAbout;

constexpr double kFrame = 1.0 / 60;

double now() { return engine::Director::instance().totalTime(); }

// Normal tiles spaced on a row, all free, the kinds in order.
std::vector<SavedTile> row(const std::vector<int>& kinds) {
    std::vector<SavedTile> tiles;
    for (std::size_t i = 0; i < kinds.size(); ++i) tiles.push_back({3.0f * static_cast<float>(i), 0, 0, kTileNormal, kinds[i]});
    return tiles;
}

// How many sounds of the cue were played so far.
int played(const std::string& cue) {
    const auto& sounds = engine::AudioEngine::played();
    return static_cast<int>(std::count_if(sounds.begin(), sounds.end(),
                                          [&](const engine::PlayedSound& s) { return s.file == "light/" + cue + ".ogg"; }));
}
int playedStartingWith(const std::string& prefix) {
    const auto& sounds = engine::AudioEngine::played();
    return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](const engine::PlayedSound& s) {
        return s.file.rfind("light/" + prefix, 0) == 0;
    }));
}

class PlayLayerTest : public PuzzleTest {
public:
    // The timing rows drive the layer through these.
    using PuzzleTest::advance;
    using PuzzleTest::start;
    using PuzzleTest::tap;

    void tapSlot(LayerMahjongGame* game, GameItem id) {
        ASSERT_NE(game->levelBar(), nullptr);
        NodeBoosterSlot* slot = game->levelBar()->slot(id);
        ASSERT_NE(slot, nullptr);
        engine::Director::instance().tap(slot->button()->worldPosition());
    }
    // Frames of 1/60 s until cond holds (checked after each frame); the time it first held, or -1.
    double until(const std::function<bool()>& cond, double limit) {
        const double end = now() + limit;
        while (now() < end) {
            frame();
            if (cond()) return now();
        }
        return -1;
    }
};

// --- what the rocket pays and when the meter shows it

// Five pairs picked in the press's frame pay the combo levels that the picks, meeting half a second
// apart, reach one after another: 1 + 2 + 3 + 4 + 5. The coins are stored in the press's frame, so a
// kill right after it keeps them.
TEST_F(PlayLayerTest, TheRocketPaysEachPickAtTheComboLevelOfItsOwnMoment) {
    useMemoryDisk();
    LayerMahjongGame* game = start(40, row({1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isLevelStartDone());
    const int gold = CoinWallet::balance();
    tapSlot(game, kItemRocket);
    EXPECT_TRUE(game->tiles().empty()) << "the five pairs are decided at once";
    EXPECT_EQ(LayerLevelBar::coinsCount, 15);
    EXPECT_EQ(CoinWallet::balance() - gold, 15);
    frame();
    const auto disk = committedSettings();

    // The meter shows the levels as the pairs meet.
    NodeComboMeter* meter = game->levelBar()->comboMeter();
    ASSERT_NE(meter, nullptr);
    advance(0.3 + 0.4833 + 4 * 0.5 + kFrame);
    EXPECT_EQ(meter->level(), 5);
    EXPECT_EQ(playedStartingWith("scorebar_"), 5);

    restartOn(disk);
    EXPECT_EQ(CoinWallet::balance() - gold, 15) << "stored in the press's frame";
    EXPECT_FALSE(LayerMahjongGame::hasSavedBoard()) << "and the board without the pairs";
}

// A match pays in the frame of the tap, and the meter fills, with its needle and its cue, when the tiles
// meet (0.4833 s later), not before.
TEST_F(PlayLayerTest, TheComboBarFillsWhenTheTilesMeet) {
    LayerMahjongGame* game = start(40, row({1, 1, 2, 2}));
    ASSERT_NE(game, nullptr);
    NodeComboMeter* meter = game->levelBar()->comboMeter();
    ASSERT_NE(meter, nullptr);
    ASSERT_TRUE(tap(game->tiles()[0].get()));
    ASSERT_TRUE(tap(game->tiles()[1].get()));
    EXPECT_EQ(LayerLevelBar::coinsCount, 1);
    advance(0.45);
    EXPECT_EQ(meter->percent(), 0) << "the tiles have not met yet";
    EXPECT_FALSE(meter->needle()->isVisible());
    EXPECT_EQ(played("scorebar_1"), 0);
    advance(0.4833 - 0.45 + 0.2 + 2 * kFrame);
    EXPECT_NEAR(meter->percent(), 70.0f, 1.0f);
    EXPECT_TRUE(meter->needle()->isVisible());
    EXPECT_EQ(played("scorebar_1"), 1);
}

// --- the tiles left

TEST_F(PlayLayerTest, TakingASpecialTileLowersTheTilesLeft) {
    for (int type : {kTileHint, kTileRocket, kTileBucket}) {
        SCOPED_TRACE(type);
        std::vector<SavedTile> tiles = row({1, 1, 2, 2, 3, 3, 4});
        tiles[6] = {18, 0, 0, type, 0};
        LayerMahjongGame* game = start(40, tiles);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->levelBar()->tilesLeftText(), nullptr);
        EXPECT_EQ(game->levelBar()->tilesLeftText()->getString(), "7");
        ASSERT_TRUE(tap(game->tiles()[6].get()));
        EXPECT_EQ(game->levelBar()->tilesLeftText()->getString(), "6") << "the tile went at once";
        advance(3.0);
        EXPECT_EQ(game->levelBar()->tilesLeftText()->getString(), std::to_string(game->tiles().size()));
        game->removeFromParent();
        advance(0.1);
    }
}

// --- the dead board

// Once the last pair has gone, only special tiles are left: no move can make a pair, so the board is
// shuffled once and then waits for the player, who can still use the booster slots.
TEST_F(PlayLayerTest, ABoardOfSpecialTilesOnlyIsShuffledOnce) {
    std::vector<SavedTile> tiles = row({1, 1});
    for (int i = 0; i < 3; ++i) tiles.push_back({6.0f + 3 * static_cast<float>(i), 0, 0, kTileHint, 0});
    LayerMahjongGame* game = start(40, tiles);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(tap(game->tiles()[0].get()));
    ASSERT_TRUE(tap(game->tiles()[1].get()));
    advance(10.0);
    EXPECT_EQ(played("aad_win_virtual"), 1) << "shuffled once";
    EXPECT_FALSE(game->isInputBlocked());
    const int hints = ItemInventory::count(kItemHint);
    tapSlot(game, kItemHint);
    EXPECT_EQ(ItemInventory::count(kItemHint), hints - 1) << "the slot takes the press";
}

// A hint tile takes no input, so nothing released runs the check after it: the two stacked tiles it
// left, with no pair and nothing to fire, still go, and the level ends.
TEST_F(PlayLayerTest, AHintTileThatLeavesNoMoveStillEndsTheLevel) {
    std::vector<SavedTile> tiles = {{0, 0, 1, kTileNormal, 5}, {0, 0, 0, kTileNormal, 6}, {6, 0, 0, kTileHint, 0}};
    LayerMahjongGame* game = start(40, tiles);
    ASSERT_NE(game, nullptr);
    advance(3.0);
    ASSERT_EQ(game->tiles().size(), 3u) << "the hint tile is a move: nothing is mended before it is fired";
    ASSERT_TRUE(tap(game->tiles()[2].get()));
    advance(3.0);
    EXPECT_TRUE(game->tiles().empty());
}

// A board that was left with no move while the input was blocked gets its move when the input is
// released, and not before.
TEST_F(PlayLayerTest, ADeadBoardWaitsForTheReleaseOfTheInput) {
    LayerMahjongGame* game = start(40, row({1, 1, 2, 3, 4, 5}));
    ASSERT_NE(game, nullptr);
    game->setInputBlocked(true);
    game->removeTile(game->tiles()[0].get());
    EXPECT_EQ(game->tiles().size(), 5u);
    EXPECT_EQ(game->levelBar()->tilesLeft(), 5);
    EXPECT_FALSE(game->hasMatchablePair());
    advance(3.0);
    EXPECT_EQ(played("aad_win_virtual"), 0) << "nothing runs on a timer";
    game->setInputBlocked(false);
    EXPECT_EQ(played("aad_win_virtual"), 1);
}

// --- the saved board

// The quest's pending count may stand below 0 after the map's count-up; a level played then, given up
// and resumed reads its board back as it was written, with no repair and no warning.
TEST_F(PlayLayerTest, AGivenUpLevelIsResumedWithoutAWarning) {
    writeLevel(25, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}});
    QuestIcon::setPending(-1);
    LayerMahjongGame* game = play(25);
    ASSERT_NE(game, nullptr);
    game->finishLevelStart();
    const TileList pairs = game->findMatchablePairs();
    ASSERT_GE(pairs.size(), 2u);
    ASSERT_TRUE(tap(pairs[0].get()));
    ASSERT_TRUE(tap(pairs[1].get()));
    advance(1.0);
    // Given up: the player leaves the level for the map, which resumes it.
    runScene(engine::Scene::create());
    advance(0.1);
    engine::Log::clearHistory();
    ASSERT_TRUE(LayerMahjongGame::hasSavedBoard());
    LayerMahjongGame* again = play(25);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isRestored());
    EXPECT_EQ(again->tiles().size(), 2u);
    EXPECT_EQ(warningsAbout("saved board"), 0);
}

// --- the layer's timings, one row each: a row drives the layer and checks the moment or outcome

struct TimingRow {
    const char* what;
    std::function<void(PlayLayerTest&)> run;
};

void PrintTo(const TimingRow& row, std::ostream* os) { *os << row.what; }

class PlayTimingTest : public PlayLayerTest, public ::testing::WithParamInterface<TimingRow> {};

std::vector<int> kindsOf(const TileList& tiles) {
    std::vector<int> kinds;
    for (const auto& t : tiles) kinds.push_back(t->kind());
    return kinds;
}

// The flash sprite of every match effect on the board: which effect file each came from.
std::vector<std::string> effectFrames(const LayerMahjongGame* game) {
    std::vector<std::string> frames;
    for (engine::Node* child : game->boardNode()->getChildren()) {
        if (child->getName() != "matchEffect") continue;
        if (auto* flash = dynamic_cast<engine::Sprite*>(engine::Layout::findByPath(child, "flash")))
            frames.push_back(flash->getSpriteFrameName());
    }
    return frames;
}

// A chosen pre-level booster is applied when its item is spent; the next comes its pause plus 0.1 s
// after it.
void checkPause(PlayLayerTest& t, GameItem first, GameItem second, double expected, bool secondByVideo) {
    ItemInventory::changeCount(first, 2);
    ItemInventory::changeCount(second, 2);
    const int firstCount = ItemInventory::count(first);
    LayerLevelStart::setSelected(first, true);
    if (secondByVideo)
        LayerLevelStart::storeWonVideoBooster(second);
    else
        LayerLevelStart::setSelected(second, true);
    LayerMahjongGame* game = t.start(40, row({1, 1, 2, 2, 3, 3, 4, 4}), false);
    ASSERT_NE(game, nullptr);
    const double t1 = t.until([&] { return ItemInventory::count(first) < firstCount; }, 3);
    ASSERT_GE(t1, 0);
    const double t2 = t.until([&] {
        return secondByVideo ? LayerLevelStart::wonVideoBooster() == -1 : !LayerLevelStart::isSelected(second);
    }, 5);
    ASSERT_GE(t2, 0);
    EXPECT_NEAR(t2 - t1, expected, 1.5 * kFrame);
}

const TimingRow kTimingRows[] = {
    {"the level ends 0.7 s after the last pair has shrunk",
     [](PlayLayerTest& t) {
         LayerMahjongGame* game = t.start(40, row({1, 1}));
         ASSERT_NE(game, nullptr);
         ASSERT_TRUE(t.tap(game->tiles()[0].get()));
         ASSERT_TRUE(t.tap(game->tiles()[1].get()));
         const double tapped = now();
         const double end = t.until([] { return engine::Log::contains("the board is cleared"); }, 3);
         ASSERT_GE(end, 0);
         EXPECT_NEAR(end - tapped, 0.4833333 + 0.1 + 0.25 + 0.7, 1.5 * kFrame);
     }},
    {"tile boosters pause 2.1666667 s before the next",
     [](PlayLayerTest& t) { checkPause(t, kItemPreLevel6, kItemPreLevel5, 2.1666667 + 0.1, false); }},
    {"the lightning pauses 2.2166667 s before the next (here the video's)",
     [](PlayLayerTest& t) { checkPause(t, kItemLightning, kItemPreLevel6, 2.2166667 + 0.1 + 0.1, true); }},
    {"the shuffle releases the input 0.8 s after the tiles start landing",
     [](PlayLayerTest& t) {
         LayerMahjongGame* game = t.start(40, row({1, 1, 2, 2, 3, 3, 4, 4}));
         ASSERT_NE(game, nullptr);
         t.tapSlot(game, kItemShuffle);
         ASSERT_TRUE(game->isInputBlocked());
         const double landing = t.until([] { return played("aad_pas_statement") > 0; }, 3);
         ASSERT_GE(landing, 0);
         const double released = t.until([&] { return !game->isInputBlocked(); }, 3);
         ASSERT_GE(released, 0);
         EXPECT_NEAR(released - landing, 0.8, 1.5 * kFrame);
     }},
    {"the rocket's pairs meet 0.5 s apart",
     [](PlayLayerTest& t) {
         LayerMahjongGame* game = t.start(40, row({1, 1, 2, 2, 3, 3, 4, 4}));
         ASSERT_NE(game, nullptr);
         t.tapSlot(game, kItemRocket);
         std::vector<double> meetings;
         for (int k = 1; k <= 4; ++k) {
             const double at = t.until([k] { return playedStartingWith("scorebar_") >= k; }, 3);
             ASSERT_GE(at, 0) << k;
             meetings.push_back(at);
         }
         for (std::size_t k = 1; k < meetings.size(); ++k) EXPECT_NEAR(meetings[k] - meetings[k - 1], 0.5, 1.5 * kFrame) << k;
     }},
    {"the bucket takes the lowest of the most common free kinds",
     [](PlayLayerTest& t) {
         std::vector<SavedTile> tiles = row({0, 7, 7, 3, 3, 9, 9});
         tiles[0] = {0, 0, 0, kTileBucket, 0};
         LayerMahjongGame* game = t.start(40, tiles);
         ASSERT_NE(game, nullptr);
         ASSERT_TRUE(t.tap(game->tiles()[0].get()));
         EXPECT_EQ(kindsOf(game->tiles()), (std::vector<int>{7, 7, 3, 3, 3, 3}));
     }},
    {"the match effect goes by the match count: 1 xml, 2 authentication, 3 tomb",
     [](PlayLayerTest& t) {
         LayerMahjongGame* game = t.start(40, row({1, 1, 2, 2, 3, 3, 4, 4}));
         ASSERT_NE(game, nullptr);
         for (const char* effect : {"tire_xml", "tire_authentication", "tire_tomb"}) {
             ASSERT_TRUE(t.tap(game->tiles()[0].get()));
             ASSERT_TRUE(t.tap(game->tiles()[1].get()));
             t.advance(0.4833 + 2 * kFrame);
             const std::vector<std::string> frames = effectFrames(game);
             ASSERT_EQ(frames.size(), 2u) << effect;
             for (const std::string& f : frames) EXPECT_NE(f.find(effect), std::string::npos) << f;
             t.advance(2.5);
         }
     }},
    {"a matched pair steps 390 to each side",
     [](PlayLayerTest& t) {
         LayerMahjongGame* game = t.start(40, row({1, 1, 2, 2}));
         ASSERT_NE(game, nullptr);
         const engine::Ref<NodeMahjongTile> left = game->tiles()[0], right = game->tiles()[1];
         const float midX = (left->getPositionX() + right->getPositionX()) / 2;
         ASSERT_TRUE(t.tap(left.get()));
         ASSERT_TRUE(t.tap(right.get()));
         // Out in 0.2333 s, then still for the 0.05 s of the tint.
         t.advance(0.25);
         EXPECT_NEAR(left->getPositionX(), midX - 390, 0.5f);
         EXPECT_NEAR(right->getPositionX(), midX + 390, 0.5f);
     }},
};

TEST_P(PlayTimingTest, PinsThePlayLayersTimings) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(Rows, PlayTimingTest, ::testing::ValuesIn(kTimingRows),
                         [](const ::testing::TestParamInfo<TimingRow>& info) {
                             std::string name = "row" + std::to_string(info.index);
                             return name;
                         });

}  // namespace
