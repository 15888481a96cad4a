/*
 * Checks how a board in play is turned into text, stored, read back and resumed, and how the list
 * of settings slots is stored in a similar text. A board goes through encodeSavedBoard into the
 * settings store; hasSavedBoard decodes it for the level in "game_stage" and leaves the result in
 * static members, which the next play layer takes up. That makes the order matter: the stage and
 * the text are stored first, then hasSavedBoard is asked, then the level is started. The remaining
 * tests feed damaged, oversized or foreign texts to the readers and check what is refused, clamped
 * or read as 0.
 */
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/map/quest_icon.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_level_lose.h"
#include "game/puzzle/mahjong_config.h"
#include "game/services/game_clock.h"
#include "game/services/utility_helpers.h"
#include "tests/game/puzzle/puzzle_test_support.h"

namespace {

using tilecore::testing::PuzzleTest;
using tilecore::testing::Spots;

using SavedBoardTest = PuzzleTest;

std::string stored(const char* key) { return engine::SettingsStore::instance().getString(key, ""); }
void store(const char* key, const std::string& text) { engine::SettingsStore::instance().setString(key, text); }

// The text is four header pieces, level, tile count, coins and quest count, followed by four
// pieces per tile: layer, doubled x, doubled y, and type times 100 plus kind. The first tile at
// 3.5, 1.0 on layer 0 with kind 17 becomes 0*7*2*17, and the rocket at 0, 2.5 on layer 2 becomes
// 2*0*5*300. Doubling keeps half steps as whole numbers.
TEST_F(SavedBoardTest, TheTextFormRoundTrips) {
    SavedBoard board;
    board.level = 12;
    board.coins = 31;
    board.questCount = -4;
    board.tiles = {{3.5f, 1.0f, 0, kTileNormal, 17}, {0.0f, 2.5f, 2, kTileRocket, 0}};
    const std::string text = encodeSavedBoard(board);
    EXPECT_EQ(text, "12*2*31*0*0*7*2*17*2*0*5*300") << "a negative quest count is written as the reader takes it";
    // Four header pieces and two tiles of four pieces each make 12.
    EXPECT_EQ(splitString(text, "*", false).size(), 12u);

    const SavedBoardRead read = decodeSavedBoard(text, 12);
    ASSERT_TRUE(read.valid);
    EXPECT_EQ(read.board.coins, 31);
    // The count of -4 was already written as 0, so this field does not come back as it went in.
    EXPECT_EQ(read.board.questCount, 0);
    // Stops the test here if tiles are missing, since the lines below index into the list.
    ASSERT_EQ(read.board.tiles.size(), 2u);
    EXPECT_FLOAT_EQ(read.board.tiles[0].x, 3.5f);
    EXPECT_FLOAT_EQ(read.board.tiles[0].y, 1.0f);
    EXPECT_EQ(read.board.tiles[0].kind, 17);
    EXPECT_EQ(read.board.tiles[1].type, kTileRocket);
    EXPECT_FLOAT_EQ(read.board.tiles[1].layer, 2.0f);
    EXPECT_FLOAT_EQ(read.board.tiles[1].y, 2.5f);
}

// A text can be refused in two stages. Without a usable header nothing is taken from it; with a
// header but a bad level, count or tile, the board is refused while the header still counts as
// read.
TEST_F(SavedBoardTest, TheReaderTakesOnlyABoardOfThisLevel) {
    struct Case {
        const char* what;
        std::string text;
        bool header, valid;
    };
    // All rows are read for level 5. A tile count must agree with the number of pieces, so 2 tiles
    // need exactly 4 + 2 * 4 = 12. The count 1073741824 is there because four times it is 2 to the
    // power of 32, which would wrap to 0 in 32-bit arithmetic. The last piece of a tile splits
    // into hundreds and rest: 105 is type 1 and 500 is type 5, both refused, and 42 is a normal
    // tile with a kind above 41.
    const std::vector<Case> cases = {
        {"nothing stored", "", false, false},
        {"four pieces", "5*2*10*3", false, false},
        {"one tile", "5*1*10*3*0*0*0*1", true, false},
        {"two tiles", "5*2*10*3*0*0*0*1*0*2*0*1", true, true},
        {"another level", "6*2*10*3*0*0*0*1*0*2*0*1", true, false},
        {"a piece more", "5*2*10*3*0*0*0*1*0*2*0*1*0", true, false},
        {"a separator at the end", "5*2*10*3*0*0*0*1*0*2*0*1*", true, false},
        {"a piece less", "5*2*10*3*0*0*0*1*0*2*0", true, false},
        {"a count past the int range", "5*99999999999*10*3*0*0*0*1*0*2*0*1", true, false},
        {"a count whose pieces would overflow", "5*1073741824*10*3*0*0*0*1*0*2*0*1", true, false},
        {"words read as 0", "5*2*abc*x*0*0*0*1*0*2*0*1", true, true},
        {"a layer past the last", "5*2*10*3*64*0*0*1*0*2*0*1", true, false},
        {"a negative layer", "5*2*10*3*-1*0*0*1*0*2*0*1", true, false},
        {"a kind past 41", "5*2*10*3*0*0*0*42*0*2*0*1", true, false},
        {"type 1", "5*2*10*3*0*0*0*105*0*2*0*1", true, false},
        {"type 5", "5*2*10*3*0*0*0*500*0*2*0*1", true, false},
        {"a negative value", "5*2*10*3*0*0*0*-5*0*2*0*1", true, false},
        {"far off the board", "5*2*10*3*0*513*0*1*0*2*0*1", true, false},
    };
    for (const Case& c : cases) {
        const SavedBoardRead read = decodeSavedBoard(c.text, 5);
        EXPECT_EQ(read.hasHeader, c.header) << c.what;
        EXPECT_EQ(read.valid, c.valid) << c.what;
        // A refused board hands out no tiles at all, not even those that were read before the bad
        // piece.
        EXPECT_EQ(read.board.tiles.empty(), !c.valid) << c.what;
    }
}

// Three texts are read in turn for level 5: one of another level, a good one, and one too short
// for a header. The good one stands in the middle so that the last read has two tiles to throw
// away.
TEST_F(SavedBoardTest, TheHeaderIsTakenOverEvenWhenTheBoardIsNot) {
    writeStoredInt("game_stage", 5);
    store(kSavedBoardKey, "6*2*44*7*0*0*0*1*0*2*0*1");
    EXPECT_FALSE(LayerMahjongGame::hasSavedBoard());
    EXPECT_TRUE(LayerMahjongGame::saveData.empty());
    // Coins and quest count come from the header of the level 6 board, although its tiles were
    // refused. Code that calls hasSavedBoard must expect these statics to change even when the
    // answer is false.
    EXPECT_EQ(LayerLevelBar::coinsCount, 44);
    EXPECT_EQ(LayerMahjongGame::changeQuestTmp, 7);

    store(kSavedBoardKey, "5*2*12*3*0*0*0*1*0*2*0*1");
    EXPECT_TRUE(LayerMahjongGame::hasSavedBoard());
    EXPECT_EQ(LayerMahjongGame::saveData.size(), 2u);

    store(kSavedBoardKey, "5*2*12");
    EXPECT_FALSE(LayerMahjongGame::hasSavedBoard());
    EXPECT_TRUE(LayerMahjongGame::saveData.empty()) << "every read starts afresh";
    // Without a header the quest count goes back to 0 rather than keeping the 3 of the read
    // before.
    EXPECT_EQ(LayerMahjongGame::changeQuestTmp, 0);
}

TEST_F(SavedBoardTest, EveryMatchSavesTheBoardAndAWonLevelLeavesNone) {
    // The tiles at 0 and 9 on the bottom layer, both of kind 3, lie under the two tiles of kind 1.
    // Only the two of kind 2 and the two tops can be taken at first.
    LayerMahjongGame* game =
        start(8, normalTiles({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}, {0.5f, 0, 1}, {9.5f, 0, 1}}, {3, 2, 2, 3, 1, 1}));
    ASSERT_NE(game, nullptr);
    // Starting from 9 makes the order visible: a save made before the match paid its coin would
    // hold 9, not 10.
    LayerLevelBar::coinsCount = 9;
    NodeMahjongTile* b = game->tiles()[1].get();
    NodeMahjongTile* c = game->tiles()[2].get();
    ASSERT_TRUE(tap(b));
    ASSERT_TRUE(tap(c));
    const SavedBoardRead read = decodeSavedBoard(stored(kSavedBoardKey), 8);
    ASSERT_TRUE(read.valid) << stored(kSavedBoardKey);
    EXPECT_EQ(read.board.coins, 10) << "saved in the frame that paid the match's coin";
    ASSERT_EQ(read.board.tiles.size(), 4u);
    // The saved tiles stand in the order of the layer's own list, so they can be compared index by
    // index.
    for (std::size_t i = 0; i < 4; ++i) {
        const NodeMahjongTile* t = game->tiles()[i].get();
        EXPECT_FLOAT_EQ(read.board.tiles[i].x, t->gridX());
        EXPECT_FLOAT_EQ(read.board.tiles[i].layer, t->layer());
        EXPECT_EQ(read.board.tiles[i].kind, t->kind());
    }

    // The rest of the board: the two tops, then the tiles they covered.
    ASSERT_TRUE(tap(game->tiles()[2].get()));
    // The first tap of a pair only selects its tile and the list keeps its length, so index 3 is
    // still the other top tile. Once both are gone, indexes 0 and 1 are the tiles they covered.
    ASSERT_TRUE(tap(game->tiles()[3].get()));
    ASSERT_TRUE(tap(game->tiles()[0].get()));
    ASSERT_TRUE(tap(game->tiles()[1].get()));
    EXPECT_TRUE(game->tiles().empty());
    EXPECT_GT(LayerLevelBar::coinsCount, 10);
    EXPECT_EQ(stored(kSavedBoardKey), "8*0*" + std::to_string(LayerLevelBar::coinsCount) + "*0")
        << "the key stays, with no tiles";
    // The text left behind has just the four header pieces, which the reader does not accept as a
    // board.
    EXPECT_FALSE(LayerMahjongGame::hasSavedBoard());
}

// The quest count of a board that was read but not resumed stays with that board.
TEST_F(SavedBoardTest, AFreshBoardSavesNoQuestCountOfAnotherBoard) {
    struct Case {
        const char* what;
        int readAt;  // the level for which the board was read
        bool accepted;
    };
    // The stored board belongs to level 5 and is read once for level 5 and once for level 8. Both
    // reads leave 7 as the quest count, and level 8 is then started with a board of its own.
    for (const Case& c : {Case{"a board of level 5, accepted", 5, true}, Case{"a board of level 5, refused", 8, false}}) {
        writeLevel(8, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}});
        writeStoredInt("game_stage", c.readAt);
        store(kSavedBoardKey, "5*2*0*7*0*0*0*1*0*6*0*1");
        EXPECT_EQ(LayerMahjongGame::hasSavedBoard(), c.accepted) << c.what;
        EXPECT_EQ(LayerMahjongGame::changeQuestTmp, 7) << c.what;
        LayerMahjongGame* game = playReady(8);
        ASSERT_NE(game, nullptr) << c.what;
        ASSERT_FALSE(game->isRestored()) << c.what;
        // The dealt kinds are replaced by known ones, so that the first two tiles make a pair. The
        // two tiles left over are enough for the save to be read back; a save without tiles would
        // not be.
        setKinds(game, {1, 1, 2, 2});
        ASSERT_TRUE(tap(game->tiles()[0].get())) << c.what;
        ASSERT_TRUE(tap(game->tiles()[1].get())) << c.what;
        const SavedBoardRead read = decodeSavedBoard(stored(kSavedBoardKey), 8);
        ASSERT_TRUE(read.valid) << c.what << ": " << stored(kSavedBoardKey);
        // Starting a fresh board has to drop the 7 that hasSavedBoard left behind, or the first
        // match would store it as the progress of level 8.
        EXPECT_EQ(read.board.questCount, 0) << c.what;
        game->removeFromParent();
    }
}

TEST_F(SavedBoardTest, ASavedBoardOfThisLevelIsResumedAsItWas) {
    // The level itself has two tiles and the saved board four, so the tile count shows which of
    // them was used.
    writeLevel(40, {{0, 0, 0}, {1, 0, 0}});
    // An end time 1000 seconds ahead keeps the event running. Otherwise the check for tiles
    // without a ticket would hold for any board.
    engine::SettingsStore::instance().setDouble(LayerMagicPairStart::kEndTimeKey, secondsNow() + 1000);
    writeStoredInt("game_stage", 40);
    // The header says level 40, 4 tiles, 25 coins and quest count 6. The third tile, 2*3*1*30, is
    // layer 2, x 1.5, y 0.5 and kind 30, which the checks on index 2 expect.
    store(kSavedBoardKey, "40*4*25*6*0*0*0*12*0*6*0*12*2*3*1*30*1*8*0*30");
    QuestIcon::setPending(6);  // the quest stored its count as the matches were made
    ASSERT_TRUE(LayerMahjongGame::hasSavedBoard());
    LayerMahjongGame* game = play(40);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isRestored());
    EXPECT_TRUE(LayerMahjongGame::saveData.empty()) << "the restore uses the saved tiles up";
    ASSERT_EQ(game->tiles().size(), 4u);
    EXPECT_EQ(LayerLevelLose::totalTileCount, 4);
    EXPECT_EQ(game->levelBar()->tilesLeft(), 4);
    EXPECT_EQ(LayerLevelBar::coinsCount, 25);
    // The saved tiles lie on layers 0, 0, 2 and 1: three layers, but the highest number is 2.
    EXPECT_EQ(game->layerCount(), 2) << "the highest layer number, not the number of layers";
    const NodeMahjongTile* t = game->tiles()[2].get();
    EXPECT_FLOAT_EQ(t->gridX(), 1.5f);
    EXPECT_FLOAT_EQ(t->gridY(), 0.5f);
    EXPECT_FLOAT_EQ(t->layer(), 2.0f);
    EXPECT_EQ(t->kind(), 30);
    EXPECT_EQ(game->tiles()[0]->kind(), 12);
    EXPECT_EQ(game->tiles()[3]->kind(), 30);
    for (const auto& tile : game->tiles())
        EXPECT_TRUE(static_cast<NodeNormalTile*>(tile.get())->hasNoTicket()) << "a resumed board gets no event items";
    EXPECT_EQ(game->tiles()[0]->getScale(), game->boardScale());
    // Saving again without a match shows that the resumed layer took over the quest count of 6
    // instead of starting at 0.
    game->saveBoard();
    EXPECT_EQ(decodeSavedBoard(stored(kSavedBoardKey), 40).board.questCount, 6) << "the quest count goes on";
}

// The stored coins are -30. They are raised to 0 on the way in, so the level bar does not start
// below zero.
TEST_F(SavedBoardTest, ResumedCoinsAreNeverNegative) {
    writeLevel(8, {{0, 0, 0}, {3, 0, 0}});
    writeStoredInt("game_stage", 8);
    store(kSavedBoardKey, "8*2*-30*0*0*0*0*1*0*6*0*1");
    ASSERT_TRUE(LayerMahjongGame::hasSavedBoard());
    ASSERT_NE(play(8), nullptr);
    EXPECT_EQ(LayerLevelBar::coinsCount, 0);
}

TEST_F(SavedBoardTest, BoosterTilesComeBackWithTheirType) {
    writeLevel(8, {{0, 0, 0}, {3, 0, 0}});
    writeStoredInt("game_stage", 8);
    // The values 200, 300, 400 and 9 give types by their hundreds: hint, rocket, bucket and a
    // normal tile of kind 9. The doubled x values 0, 6, 12 and 18 are the positions 0, 3, 6 and 9.
    store(kSavedBoardKey, "8*4*0*0*0*0*0*200*0*6*0*300*0*12*0*400*0*18*0*9");
    ASSERT_TRUE(LayerMahjongGame::hasSavedBoard());
    LayerMahjongGame* game = play(8);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->tiles().size(), 4u);
    const int types[] = {kTileHint, kTileRocket, kTileBucket, kTileNormal};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(game->tiles()[i]->type(), types[i]) << i;
        EXPECT_FLOAT_EQ(game->tiles()[i]->gridX(), 3.0f * static_cast<float>(i)) << i;
    }
    EXPECT_EQ(game->tiles()[1]->face()->getSpriteFrameName(), "template/french/holiday/may_shout.png");
    game->saveBoard();
    // The resumed board is written back as exactly the text it came from, so repeated saving and
    // resuming does not wear it down.
    EXPECT_EQ(stored(kSavedBoardKey), "8*4*0*0*0*0*0*200*0*6*0*300*0*12*0*400*0*18*0*9");
}

// A board is only resumed for the level that hasSavedBoard answered for, and only once.
TEST_F(SavedBoardTest, NoLevelDealsAnOlderBoard) {
    // A fresh level has four tiles and the saved board two, which tells a dealt board from a
    // resumed one.
    const Spots fresh = {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}};
    writeLevel(5, fresh);
    writeLevel(6, fresh);
    writeStoredInt("game_stage", 5);
    store(kSavedBoardKey, "5*2*0*0*0*0*0*1*0*6*0*1");
    ASSERT_TRUE(LayerMahjongGame::hasSavedBoard());

    // The player goes on to level 6 without the saved board being asked for again.
    LayerMahjongGame* next = play(6);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isRestored());
    EXPECT_EQ(next->tiles().size(), 4u);
    // Starting level 6 also throws away the tiles read for level 5, so they cannot turn up in a
    // later level.
    EXPECT_TRUE(LayerMahjongGame::saveData.empty());
    next->removeFromParent();

    // Level 5 again: a resume takes the board once; the next start of the level deals afresh.
    writeStoredInt("game_stage", 5);
    // The stored text is still there, as no match was made in level 6. Asking again fills saveData
    // for the resume that follows.
    ASSERT_TRUE(LayerMahjongGame::hasSavedBoard());
    LayerMahjongGame* resumed = play(5);
    ASSERT_NE(resumed, nullptr);
    EXPECT_TRUE(resumed->isRestored());
    EXPECT_EQ(resumed->tiles().size(), 2u);
    resumed->removeFromParent();
    LayerMahjongGame* again = play(5);
    ASSERT_NE(again, nullptr);
    // The resume used up saveData and hasSavedBoard was not asked again, so this start has nothing
    // to restore.
    EXPECT_FALSE(again->isRestored());
    EXPECT_EQ(again->tiles().size(), 4u);
}

TEST_F(SavedBoardTest, SettingsTextsRead) {
    struct Case {
        const char* text;
        std::vector<int> configs;
    };
    // The list has at least nine slots, filled up with 0. A text of fewer than two pieces counts
    // as nothing stored, so "5" gives only zeros. An empty piece keeps its place, as in 1**3, a
    // word reads as 0, and slots beyond the ninth are kept.
    const std::vector<Case> cases = {
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"5", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"1*0", {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"x*3", {0, 3, 0, 0, 0, 0, 0, 0, 0}},
        {"1*2*3*4*5*6*7*8*9*10*11", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"1**3", {1, 0, 3, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        store(kConfigKey, c.text);
        LayerMahjongGame::loadConfigs();
        EXPECT_EQ(LayerMahjongGame::configs, c.configs) << c.text;
    }
}

// A damaged or hostile stored board: counts out of range are clamped, a booster keeps its kind, and a
// text of any size is read in one pass without keeping its pieces.
TEST_F(SavedBoardTest, DamagedBoardsAreClampedOrRefused) {
    struct Case {
        std::string text;
        bool valid;
        int coins, quest;
    };
    // The header promises two tiles, but a million pieces follow it. The board must be refused
    // while the header is still read.
    std::string huge = "5*2*0*0";
    for (int i = 0; i < 1'000'000; ++i) huge += "*1";
    // The number of pieces agrees with the count of 1025, so this text is not refused for a wrong
    // length. The limit kMaxTiles is 1024, as the 5120 in the log line below is five times that.
    std::string tooMany = "5*1025*0*0";
    for (int i = 0; i < 1025; ++i) tooMany += "*0*" + std::to_string(2 * i) + "*0*1";
    const std::vector<Case> cases = {
        {"5*2*2147483647*-5*0*0*0*1*0*2*0*1", true, LevelStore::kMaxTiles * 5, 0},
        {"5*2*-2147483647*2147483647*0*0*0*1*0*2*0*1", true, 0, LevelStore::kMaxTiles},
        {"5*2*5120*1024*0*0*0*1*0*2*0*1", true, 5120, 1024},
        {huge, false, 0, 0},
        {tooMany, false, 0, 0},
    };
    writeStoredInt("game_stage", 5);
    for (const Case& c : cases) {
        const SavedBoardRead read = decodeSavedBoard(c.text, 5);
        // Only the first 40 characters go into a failure message, since one of the texts is
        // millions of characters long.
        EXPECT_TRUE(read.hasHeader) << c.text.substr(0, 40);
        EXPECT_EQ(read.valid, c.valid) << c.text.substr(0, 40);
        EXPECT_EQ(read.board.coins, c.coins) << c.text.substr(0, 40);
        EXPECT_EQ(read.board.questCount, c.quest) << c.text.substr(0, 40);
        // The same text goes through the store as well, to show that the statics receive the
        // clamped values and not the raw ones.
        store(kSavedBoardKey, c.text);
        EXPECT_EQ(LayerMahjongGame::hasSavedBoard(), c.valid);
        EXPECT_EQ(LayerLevelBar::coinsCount, c.coins);
        EXPECT_EQ(LayerMahjongGame::changeQuestTmp, c.quest);
    }
    EXPECT_TRUE(engine::Log::contains("level coins 2147483647 and quest count -5 read as 5120 and 0"));

    // A booster tile's kind is the value's rest, its type the hundreds; a normal kind above 41 is refused.
    const SavedBoardRead boosters = decodeSavedBoard("5*3*0*0*0*0*0*305*0*2*0*499*0*4*0*7", 5);
    ASSERT_TRUE(boosters.valid);
    EXPECT_EQ(boosters.board.tiles[0].type, kTileRocket);
    EXPECT_EQ(boosters.board.tiles[0].kind, 5);
    EXPECT_EQ(boosters.board.tiles[1].type, kTileBucket);
    EXPECT_EQ(boosters.board.tiles[1].kind, 99);
    EXPECT_FALSE(decodeSavedBoard("5*2*0*0*0*0*0*42*0*2*0*7", 5).valid);
}

TEST_F(SavedBoardTest, ALongSettingsTextKeepsAtMostSixtyFourSlots) {
    // This makes 5,000,001 pieces. The first 64 are kept and the rest is dropped with a warning,
    // so slot 0 is the 1 and slot 63 one of the 2s.
    std::string text = "1";
    for (int i = 0; i < 5'000'000; ++i) text += "*2";
    store(kConfigKey, text);
    LayerMahjongGame::loadConfigs();
    ASSERT_EQ(LayerMahjongGame::configs.size(), 64u);
    EXPECT_EQ(LayerMahjongGame::configs[0], 1);
    EXPECT_EQ(LayerMahjongGame::configs[63], 2);
    EXPECT_TRUE(engine::Log::contains("more than 64 slots stored", engine::LogLevel::Warning));
}

TEST_F(SavedBoardTest, SettingsLoadOnFirstUseAndWriteWhole) {
    store(kConfigKey, "0*0*0*0*0*0*0*0*1");
    EXPECT_EQ(LayerMahjongGame::getConfig(kConfigLevel17GuideShown), 1) << "loaded on first use";
    // With the list emptied, setConfig has to load the stored slots before it writes. Otherwise
    // the 1 in the last slot would be lost when the whole text is written again.
    LayerMahjongGame::configs.clear();
    LayerMahjongGame::setConfig(kConfigLevel16GuideShown, 1);
    EXPECT_EQ(stored(kConfigKey), "0*0*0*0*0*0*0*1*1");
    LayerMahjongGame::setConfig(kConfigMatchTwoGuideDone, 1);
    EXPECT_EQ(stored(kConfigKey), "1*0*0*0*0*0*0*1*1");

    // Indexes outside the nine slots read as 0 instead of reaching past the list.
    EXPECT_EQ(LayerMahjongGame::getConfig(9), 0);
    EXPECT_EQ(LayerMahjongGame::getConfig(-1), 0);
    LayerMahjongGame::setConfig(12, 5);
    EXPECT_EQ(stored(kConfigKey), "1*0*0*0*0*0*0*1*1") << "a slot that does not exist is not written";
}

}  // namespace
