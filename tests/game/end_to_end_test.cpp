// The whole game from a first start, played by touches as a person plays it: levels 1 to 5 back to
// back in the play scene, then the map after each level, through level 7.
#include <string>
#include <vector>

#include "app/game_player.h"
#include "engine/director.h"
#include "engine/settings_store.h"
#include "game/app/game_application.h"
#include "game/building/scene_villa.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/level_chest_icon.h"
#include "game/inventory/star_chest_icon.h"
#include "game/map/layer_daily_reward.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/scene_merge.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_store.h"
#include "game/services/reward_journal.h"
#include "game/services/text_service.h"
#include "game/shop/farm_pass_layer.h"
#include "game/shop/monthly_collection_layer.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;

namespace {

using EndToEndTest = EngineTest;

TEST_F(EndToEndTest, AFirstStartPlaysThroughLevelSevenByTouches) {
    GameApplication app;
    ASSERT_TRUE(app.launch());
    GamePlayer player;
    auto& director = engine::Director::instance();

    // What the player went through: "play N" or "map N" for each scene, with the level stored then.
    std::vector<std::string> scenes;
    engine::Scene* last = nullptr;
    int levelCoins = 0;
    int countedLevel = 0;
    const std::string winName = getNameTableString(LayerMahjongGame::kLevelWinNameId);
    for (int frame = 0; frame < 60 * 60 * 30; ++frame) {
        player.step();
        director.step(1.0f / 60);
        engine::Scene* running = director.getRunningScene();
        if (running != last) {
            last = running;
            const std::string level = std::to_string(LevelStore::currentLevel());
            if (dynamic_cast<PlayScene*>(running)) scenes.push_back("play " + level);
            else if (dynamic_cast<MainMapScene*>(running)) scenes.push_back("map " + level);
            else scenes.push_back("other");
        }
        if (auto* play = dynamic_cast<PlayScene*>(running); play && play->game()) {
            const engine::Node* win = play->game()->getChildByName(winName);
            // The coins of the level as the screen counts them, once per won level.
            if (win && countedLevel != LevelStore::currentLevel()) {
                countedLevel = LevelStore::currentLevel();
                levelCoins += LayerLevelBar::coinsCount;
            }
        }
        if (LevelStore::currentLevel() == 8 && dynamic_cast<PlayScene*>(running) && !director.isInTransition()) break;
    }

    EXPECT_EQ(scenes, (std::vector<std::string>{"play 1", "play 2", "play 3", "play 4", "play 5", "map 6", "play 6",
                                                "map 7", "play 7", "map 8", "play 8"}));
    EXPECT_EQ(LevelStore::currentLevel(), 8);
    EXPECT_GT(levelCoins, 0);
    // The start balance, 100 won coins for each of the seven levels, the coins of the matches, and the
    // first day of the daily reward, claimed on the first visit of the map.
    EXPECT_EQ(CoinWallet::balance(), CoinWallet::kStartBalance + 7 * 100 + levelCoins + LayerDailyReward::coinsOfDay(0));
    EXPECT_TRUE(LayerDailyReward::isClaimedToday());
    EXPECT_EQ(LevelChestIcon::count(), 7);
    // Three stars a won level; the player spends them on the first villa's pieces.
    const int built = SceneVilla::builtSteps(0);
    EXPECT_GT(built, 0);
    EXPECT_EQ(SceneVilla::getStarCount() + built * SceneVilla::stepCost(0), 21);
    // Stars fly into the chest on the map only: after levels 5, 6 and 7.
    EXPECT_EQ(StarChestIcon::count(), 9);
    EXPECT_EQ(engine::SettingsStore::instance().getInt("start_times", 0), 1);
    EXPECT_NE(engine::SettingsStore::instance().getInt("last_win_time", 0), 0);
    EXPECT_GT(player.taps(), 7 * 4);
}

}  // namespace

// A player at level 80 with ten levels won this month finds rewards on both tracks: the map's icons
// show their red dots, and the player opens each track from its icon and claims.
TEST_F(EndToEndTest, APlayerClaimsBothRewardTracksFromTheirIcons) {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    LevelStore::setCurrentLevel(80);
    store.setInt(MonthlyCollectionLayer::kFinishedLevelKey, 10);
    GameApplication app;
    ASSERT_TRUE(app.launch());
    GamePlayer player;
    auto& director = engine::Director::instance();
    const int coins = CoinWallet::balance();
    int frame = 0;
    for (; frame < 60 * 60 * 3; ++frame) {
        player.step();
        director.step(1.0f / 60);
        if (FarmPassLayer::collectIndex() == 7 && MonthlyCollectionLayer::claimableCount() == 0 &&
            RewardJournal::pendingEntries() == 0)
            break;
    }
    EXPECT_LT(frame, 60 * 60 * 3) << "both tracks claimed";
    EXPECT_EQ(LevelStore::currentLevel(), 80) << "before the next level";
    EXPECT_EQ(player.trackClaims(), 2) << "one claim on the pass, one on the month's step 0";
    MonthlyCollectionLayer::loadCollected();
    EXPECT_TRUE(MonthlyCollectionLayer::collected[0]);
    EXPECT_GE(CoinWallet::balance(), coins + 1000);
}

// A player at level 23 meets the merge event: the icon's guide leads into the scene, the help is read,
// and equal items are dragged together by touches until the player closes the board again.
TEST_F(EndToEndTest, APlayerAtLevelTwentyThreeMergesItemsOnTheMergeBoard) {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    LevelStore::setCurrentLevel(23);
    GameApplication app;
    ASSERT_TRUE(app.launch());
    GamePlayer player;
    auto& director = engine::Director::instance();
    bool opened = false;
    int frame = 0;
    for (; frame < 60 * 60 * 3; ++frame) {
        player.step();
        director.step(1.0f / 60);
        opened = opened || SceneMerge::instance != nullptr;
        if (opened && player.mergesMade() >= 3 && !SceneMerge::instance) break;
    }
    EXPECT_LT(frame, 60 * 60 * 3) << "the board opened, took merges and closed";
    EXPECT_GE(store.getInt(SceneMerge::kGuideKey, 0), 2) << "the help was shown";
    // What the merges made is on the stored board: an item above level 1.
    LayerMergeBoard::PlateRecords plate;
    ASSERT_TRUE(LayerMergeBoard::parsePlate(store.getString(LayerMergeBoard::kPlateKey), plate));
    int above = 0;
    for (const auto& [type, level] : plate) above += type != 0 && level > 1;
    EXPECT_GE(above, 1);
}
