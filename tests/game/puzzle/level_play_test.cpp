// A level played as a person plays it: taps at the tiles' places, the simulated clock running, the
// boosters acting on small boards of given tiles, and what a kill leaves on disk.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/scripted_player.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/map/quest_icon.h"
#include "game/merge/node_merge_ticket.h"
#include "game/merge/scene_merge.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_level_start.h"
#include "game/puzzle/mahjong_config.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "game/services/utility_helpers.h"
#include "tests/game/puzzle/puzzle_test_support.h"

namespace {

using tilecore::testing::PuzzleTest;
using tilecore::testing::Spots;

using LevelPlayTest = PuzzleTest;

bool won(LayerMahjongGame* game) {
    return game->getChildByName(getNameTableString(LayerMahjongGame::kLevelWinNameId)) != nullptr;
}

// Frames of 1/60 s with the player tapping, until the level is won or the time is up.
bool playToTheEnd(LayerMahjongGame* game, double seconds) {
    ScriptedPlayer player;
    for (int f = 0; f < static_cast<int>(seconds * 60) && !won(game); ++f) {
        player.step(*game);
        engine::Director::instance().step(1.0f / 60);
    }
    return won(game);
}

std::multiset<int> kindSet(const TileList& tiles) {
    std::multiset<int> kinds;
    for (const auto& t : tiles) kinds.insert(t->kind());
    return kinds;
}

TEST_F(LevelPlayTest, ALevelIsPlayedFromTheDealToTheWinByTapsAlone) {
    for (int level : {1, 12, 79, 741}) {
        const int gold = CoinWallet::balance();
        LayerMahjongGame* game = play(level);
        ASSERT_NE(game, nullptr);
        const std::size_t dealt = game->tiles().size();
        ASSERT_TRUE(playToTheEnd(game, 600)) << "level " << level << ", tiles left " << game->tiles().size();
        EXPECT_TRUE(game->tiles().empty());
        EXPECT_EQ(game->removedTiles().size(), dealt) << "every tile left through a match";
        EXPECT_GE(LayerLevelBar::coinsCount, static_cast<int>(dealt / 2)) << "a match pays at least a coin";
        EXPECT_EQ(CoinWallet::balance() - gold, LayerLevelBar::coinsCount) << "the wallet got what the level shows";
        EXPECT_FALSE(LayerMahjongGame::hasSavedBoard()) << "a won level leaves no board to resume";
        scene()->removeAllChildren();
        advance(0.1);
    }
}

// The database after every frame of a level, read as the next start would read it after a kill: the
// board and the coins always agree, so no pair can be replayed to pay twice.
TEST_F(LevelPlayTest, AKillAfterAnyFrameLeavesTheBoardAndTheCoinsAgreeing) {
    useMemoryDisk();
    const int gold = CoinWallet::balance();
    LayerMahjongGame* game = play(20);
    ASSERT_NE(game, nullptr);
    const std::size_t dealt = game->tiles().size();
    ScriptedPlayer player(3);
    int checked = 0;
    for (int f = 0; f < 60 * 120 && !won(game); ++f) {
        player.step(*game);
        engine::Director::instance().step(1.0f / 60);
        if (f % 7) continue;
        const SettingsCopy disk = committedSettings();
        const auto text = disk.find(kSavedBoardKey);
        if (text == disk.end()) continue;
        const std::string& saved = std::get<std::string>(text->second);
        const SavedBoardRead board = decodeSavedBoard(saved, 20);
        // The level's coins are the third piece, also in the text of an emptied board.
        const std::vector<std::string> pieces = splitString(saved, "*", false);
        ASSERT_GE(pieces.size(), 4u) << saved;
        const int savedCoins = std::stoi(pieces[2]);
        const auto balance = disk.find("goldCount");
        const int diskGold = balance == disk.end() ? gold : static_cast<int>(std::get<int64_t>(balance->second));
        ASSERT_EQ(diskGold - gold, savedCoins) << "frame " << f << ": " << saved.substr(0, 40);
        const std::size_t onDisk = board.valid ? board.board.tiles.size() : 0;
        ASSERT_LE(dealt - onDisk, 2 * static_cast<std::size_t>(savedCoins)) << "each pair gone was paid";
        ++checked;
    }
    EXPECT_TRUE(won(game));
    EXPECT_GT(checked, 10);
}

// Tickets collected in a level wait in their counters' stored counts until their event's panel banks
// them; a resumed board and a fresh level both start from them.
TEST_F(LevelPlayTest, ALevelKeepsTheTicketsThatNoPanelHasBanked) {
    writeStoredInt("game_stage", 40);
    engine::SettingsStore::instance().setDouble(SceneMerge::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
    for (const bool resumes : {true, false}) {
        engine::SettingsStore::instance().setInt("merge_pending_ticket", 5);
        engine::SettingsStore::instance().setString(kSavedBoardKey, resumes ? "40*2*0*0*0*0*0*1*0*6*0*1" : "");
        EXPECT_EQ(LayerMahjongGame::hasSavedBoard(), resumes);
        LayerMahjongGame* game = play(40);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->isRestored(), resumes);
        EXPECT_EQ(NodeMergeTicket::pendingCount(), 5) << (resumes ? "resumed" : "fresh");
        scene()->removeAllChildren();
        advance(0.1);
    }
}

// A match of the quest's kind group adds 2 to the quest's pending count in its own frame, and the saved
// board carries it; a resumed board does not hand its copy back (the map may have counted it since).
TEST_F(LevelPlayTest, TheQuestCountIsStoredByTheMatchAndNotCountedAgainOnResume) {
    engine::SettingsStore::instance().setInt(QuestIcon::kTypeKey, 1);  // kinds 9..17
    const std::vector<SavedTile> tiles = {
        {0, 0, 0, kTileNormal, 12}, {3, 0, 0, kTileNormal, 12}, {6, 0, 0, kTileNormal, 2}, {9, 0, 0, kTileNormal, 2},
    };
    LayerMahjongGame* game = board(25, tiles);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(tap(game->tiles()[0].get()));
    EXPECT_TRUE(tap(game->tiles()[1].get()));
    EXPECT_EQ(QuestIcon::tempCount, 2);
    EXPECT_EQ(engine::SettingsStore::instance().getInt(QuestIcon::kPendingKey, 0), 2);
    EXPECT_EQ(decodeSavedBoard(engine::SettingsStore::instance().getString(kSavedBoardKey, ""), 25).board.questCount, 2);
    EXPECT_TRUE(tap(game->tiles()[0].get()));
    EXPECT_TRUE(tap(game->tiles()[1].get()));
    EXPECT_EQ(QuestIcon::tempCount, 2) << "kind 2 is not of the quest's group";
    scene()->removeAllChildren();
    advance(0.1);

    // The map counts the pending tiles; the level, left with a saved board, is resumed.
    engine::SettingsStore::instance().setString(kSavedBoardKey, "25*2*0*2*0*0*0*12*0*6*0*12");
    QuestIcon::setPending(0);
    ASSERT_TRUE(LayerMahjongGame::hasSavedBoard());
    ASSERT_NE(play(25), nullptr);
    EXPECT_EQ(QuestIcon::tempCount, 0);
}

// The tickets a matched tile carries go to their event's counter in the level bar in the match's frame.
TEST_F(LevelPlayTest, TicketsOfAMatchedTileReachTheirCounter) {
    engine::SettingsStore::instance().setDouble(SceneMerge::kEndTimeKey, static_cast<double>(secondsNow()) + 3600);
    const std::vector<SavedTile> tiles = {{0, 0, 0, kTileNormal, 4}, {3, 0, 0, kTileNormal, 4}};
    LayerMahjongGame* game = board(40, tiles);
    ASSERT_NE(game, nullptr);
    auto* carrier = static_cast<NodeNormalTile*>(game->tiles()[1].get());
    carrier->setTickets(TileTicket::Merge, 3);
    carrier->refresh();
    ASSERT_EQ(NodeMergeTicket::pendingCount(), 0);
    EXPECT_TRUE(tap(game->tiles()[0].get()));
    EXPECT_TRUE(tap(carrier));
    EXPECT_EQ(NodeMergeTicket::pendingCount(), 3) << "stored in the frame of the match";
    EXPECT_EQ(carrier->tickets(TileTicket::Merge), 0);
    EXPECT_EQ(carrier->ticketMarker(TileTicket::Merge), nullptr);
}

// --- boosters on boards of given tiles

// Eight free tiles spaced on a row, kinds in pairs.
std::vector<SavedTile> spacedPairs() {
    std::vector<SavedTile> tiles;
    for (int i = 0; i < 8; ++i) tiles.push_back({3.0f * static_cast<float>(i), 0, 0, kTileNormal, i / 2 + 1});
    return tiles;
}

TEST_F(LevelPlayTest, TheShuffleKeepsEveryPlaceAndSavesTheNewKindsAtOnce) {
    LayerMahjongGame* game = board(7, spacedPairs());
    ASSERT_NE(game, nullptr);
    std::vector<MahjongData> places;
    for (const auto& t : game->tiles()) places.push_back(t->gridData());
    const std::multiset<int> before = kindSet(game->tiles());
    const std::string savedBefore = engine::SettingsStore::instance().getString(kSavedBoardKey, "");
    game->useShuffleBooster();
    EXPECT_TRUE(game->isInputBlocked());
    EXPECT_NE(engine::SettingsStore::instance().getString(kSavedBoardKey, ""), savedBefore) << "saved in the press's frame";
    advance(3.0);
    EXPECT_FALSE(game->isInputBlocked());
    EXPECT_EQ(kindSet(game->tiles()), before);
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(game->tiles()[i]->gridX(), places[i].x);
        EXPECT_NEAR(game->tiles()[i]->getPositionY(), game->screenPosition(game->tiles()[i].get()).y, 1e-3) << "landed";
    }
    EXPECT_TRUE(game->hasMatchablePair());
}

TEST_F(LevelPlayTest, ARocketWithNoFreeMatchTakesAFreeTileWithItsLockedPartner) {
    // The free ends hold kinds 1 and 2; their partners lie locked in the middle of the row.
    const std::vector<SavedTile> tiles = {
        {0, 0, 0, kTileNormal, 1}, {1, 0, 0, kTileNormal, 2}, {2, 0, 0, kTileNormal, 1}, {3, 0, 0, kTileNormal, 2},
    };
    LayerMahjongGame* game = board(7, tiles);
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->hasMatchablePair());
    const int coins = LayerLevelBar::coinsCount;
    game->useRocketBooster(1);
    EXPECT_EQ(game->tiles().size(), 2u) << "a pair went at once, a locked tile with it";
    EXPECT_GT(LayerLevelBar::coinsCount, coins) << "the rocket's match pays like any";
    advance(2.0);
    EXPECT_FALSE(game->isInputBlocked());
}

TEST_F(LevelPlayTest, ABucketWithNothingToChangeLeavesTheBoardAndInputAsTheyWere) {
    const std::vector<SavedTile> tiles = {
        {0, 0, 0, kTileNormal, 5}, {3, 0, 0, kTileNormal, 5}, {6, 0, 0, kTileBucket, 0},
    };
    LayerMahjongGame* game = board(7, tiles);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(tap(game->tiles()[2].get()));
    ASSERT_EQ(game->tiles().size(), 2u);
    EXPECT_EQ(kindSet(game->tiles()), (std::multiset<int>{5, 5}));
    EXPECT_FALSE(game->isInputBlocked());
    EXPECT_TRUE(tap(game->tiles()[0].get()));
    EXPECT_TRUE(tap(game->tiles()[1].get()));
    EXPECT_TRUE(game->tiles().empty());
}

TEST_F(LevelPlayTest, LightningStrikesTwoPairsInTwoPassesAndPaysNothing) {
    LayerMahjongGame* game = board(7, spacedPairs());
    ASSERT_NE(game, nullptr);
    const int coins = LayerLevelBar::coinsCount;
    const int gold = CoinWallet::balance();
    game->useLightningBooster();
    EXPECT_EQ(game->tiles().size(), 4u) << "both passes take their tiles off at once";
    EXPECT_NE(game->getChildByName("LayerBubbleLightning"), nullptr);
    EXPECT_TRUE(game->isInputBlocked());
    advance(3.0);
    EXPECT_EQ(game->getChildByName("LayerBubbleLightning"), nullptr);
    EXPECT_FALSE(game->isInputBlocked());
    EXPECT_EQ(game->boardNode()->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(LayerLevelBar::coinsCount, coins);
    EXPECT_EQ(CoinWallet::balance(), gold);
    EXPECT_FALSE(LayerMahjongGame::hasSavedBoard() && LayerMahjongGame::saveData.size() != 4u);
}

TEST_F(LevelPlayTest, ABoardOfOnlySpecialTilesEndsWhenTheLastIsFired) {
    const std::vector<SavedTile> tiles = {{0, 0, 0, kTileHint, 0}, {3, 0, 0, kTileHint, 0}};
    LayerMahjongGame* game = board(7, tiles);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(tap(game->tiles()[0].get()));
    EXPECT_TRUE(tap(game->tiles()[0].get()));
    EXPECT_TRUE(game->tiles().empty());
    EXPECT_FALSE(won(game));
    advance(2.0);
    EXPECT_TRUE(won(game));
}

// A rocket tile whose pairs empty the board ends the level once, through its last match.
TEST_F(LevelPlayTest, ARocketTileThatEmptiesTheBoardEndsTheLevelOnce) {
    const std::vector<SavedTile> tiles = {{0, 0, 0, kTileRocket, 0}, {3, 0, 0, kTileNormal, 1}, {6, 0, 0, kTileNormal, 1}};
    LayerMahjongGame* game = board(7, tiles);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(tap(game->tiles()[0].get()));
    EXPECT_TRUE(game->tiles().empty());
    advance(3.0);
    EXPECT_TRUE(won(game));
    const auto& lines = engine::Log::history();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const engine::LogLine& l) { return l.text.find("the board is cleared") != std::string::npos; }), 1);
}

// Items 3 and 6 chosen: the bucket tiles come first, the lightning about 2.27 s later; each takes
// one of the player's boosters.
TEST_F(LevelPlayTest, PreLevelBoostersApplyInTheOrderSixFiveFourThree) {
    ItemInventory::changeCount(kItemLightning, 2);
    ItemInventory::changeCount(kItemPreLevel6, 2);
    const int lightning = ItemInventory::count(kItemLightning), buckets = ItemInventory::count(kItemPreLevel6);
    LayerLevelStart::setSelected(kItemLightning, true);
    LayerLevelStart::setSelected(kItemPreLevel6, true);
    LayerMahjongGame* game = play(741);
    ASSERT_NE(game, nullptr);
    advance(0.85);
    EXPECT_NE(game->getChildByName("LayerBubbleAdd3Boosters"), nullptr);
    EXPECT_EQ(game->getChildByName("LayerBubbleLightning"), nullptr);
    EXPECT_EQ(ItemInventory::count(kItemPreLevel6), buckets - 1);
    EXPECT_EQ(ItemInventory::count(kItemLightning), lightning);
    const auto specials = [&] {
        return std::count_if(game->tiles().begin(), game->tiles().end(), [](const auto& t) { return t->type() == kTileBucket; });
    };
    EXPECT_EQ(specials(), 2) << "the group became bucket tiles at once";
    advance(2.4);
    EXPECT_NE(game->getChildByName("LayerBubbleLightning"), nullptr);
    EXPECT_EQ(ItemInventory::count(kItemLightning), lightning - 1);
    advance(4.0);
    EXPECT_FALSE(game->isInputBlocked());
    EXPECT_FALSE(LayerLevelStart::isSelected(kItemLightning));
    EXPECT_FALSE(LayerLevelStart::isSelected(kItemPreLevel6));
}

// The booster won by the level-start video costs none of the player's own.
TEST_F(LevelPlayTest, TheVideoBoosterIsAppliedWithoutSpendingOne) {
    ItemInventory::changeCount(kItemPreLevel5, 1);
    const int rockets = ItemInventory::count(kItemPreLevel5);
    LayerLevelStart::storeWonVideoBooster(kItemPreLevel5);
    LayerMahjongGame* game = play(741);
    ASSERT_NE(game, nullptr);
    advance(0.85);
    EXPECT_EQ(LayerLevelStart::wonVideoBooster(), kItemPreLevel5) << "kept until it is applied";
    advance(0.15);
    EXPECT_NE(game->getChildByName("LayerBubbleAdd3Boosters"), nullptr);
    EXPECT_EQ(ItemInventory::count(kItemPreLevel5), rockets);
    EXPECT_EQ(LayerLevelStart::wonVideoBooster(), -1);
    EXPECT_FALSE(engine::SettingsStore::instance().has(LayerLevelStart::kWonBoosterKey));
    EXPECT_EQ(LayerLevelStart::videoFinalBooster, -1);
}

}  // namespace
