// tilecore: boots the game on the engine and platform stand-ins and runs it in simulated time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/scripted_player.h"
#include "engine/engine.h"
#include "game/inventory/coin_wallet.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_store.h"
#include "game/services/text_service.h"
#include "game/map/quest_icon.h"
#include "game/services/event_hooks.h"
#include "game/services/reward_journal.h"

namespace {

void usage() {
    std::puts(
        "usage: tilecore [--data DIR] [--seconds N] [--dump] [--quiet]\n"
        "  --data DIR    folder of the saved game (default: ./tilecore-data)\n"
        "  --seconds N   simulated seconds to run (default: 10)\n"
        "  --dump        print the scene tree at the end\n"
        "  --quiet       print warnings and errors only");
}

// Until the start-up sequence and the main map exist, the app plays the current level in the first
// scene the way a person would, by taps; when the level is won it goes on to the next one (the
// level-complete screen, which moves the level on, comes with the map).
void playLevels(engine::Scene& scene, double seconds) {
    auto& director = engine::Director::instance();
    auto start = [&scene] {
        // As the map's play button does: a level left unfinished is resumed from its saved board.
        if (LayerMahjongGame::hasSavedBoard()) TC_INFO("level %d: resuming its saved board", LevelStore::currentLevel());
        LayerMahjongGame* game = LayerMahjongGame::create();
        if (game) {
            scene.addChild(game);
            TC_INFO("level %d: %zu tiles, %d coins", game->level(), game->tiles().size(), CoinWallet::balance());
        }
        return engine::Ref<LayerMahjongGame>(game);
    };
    engine::Ref<LayerMahjongGame> game = start();
    ScriptedPlayer player;
    const std::string winScreen = getNameTableString(LayerMahjongGame::kLevelWinNameId);
    const float frame = 1.0f / 60;
    for (double t = 0; t < seconds; t += frame) {
        if (game) player.step(*game);
        director.step(frame);
        if (!game || !game->getChildByName(winScreen)) continue;
        const int level = game->level();
        TC_INFO("level %d won: %d coins in the level, %d in all, %d taps", level, LayerLevelBar::coinsCount,
                CoinWallet::balance(), player.taps());
        game->removeFromParent();
        LevelStore::setCurrentLevel(level + 1);
        game = start();
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = "tilecore-data";
    double seconds = 10;
    bool dump = false;
    engine::LogLevel level = engine::LogLevel::Info;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--dump") {
            dump = true;
        } else if (a == "--quiet") {
            level = engine::LogLevel::Warning;
        } else {
            usage();
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }

    engine::Log::setMinimumLevel(level);
    engine::Log::setSink([](engine::LogLevel l, const std::string& text) {
        std::printf("[%s] %s\n", engine::Log::levelName(l), text.c_str());
    });

    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    auto& files = engine::Files::instance();
    files.setWritablePath(data);
    files.setDefaultSearchPaths({TILECORE_ASSET_DIR});
    engine::SettingsStore::instance().openDatabase(data + "/settings.db");
    // Rewards claimed before a crash are credited before anything else runs.
    if (int settled = RewardJournal::settleAtStartUp()) TC_INFO("credited %d pending rewards", settled);
    registerEventHooks();
    QuestIcon::loadPending();

    auto& director = engine::Director::instance();
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    TC_INFO("running %.0f simulated seconds", seconds);
    playLevels(*scene, seconds);
    if (dump) std::fputs(engine::dumpTree(director.getRunningScene()).c_str(), stdout);
    // Tear the scene down while the store is open, so that what its nodes still owe is credited.
    director.reset();
    engine::ReleasePool::instance().drain();
    engine::SettingsStore::instance().close();
    return 0;
}
