// A whole level played as a person plays it: the scripted player taps free pairs through the touch
// dispatcher, every flight, zoom, combo and effect runs frame by frame at 60 Hz of simulated time.
// Reported: the largest single frame's game logic (goal: at most 1 % of a 16.67 ms frame) and the
// level's CPU time against its simulated time (goal: at least 1,000 times faster than real time).
// The reference in the same run is the same number of frames of an empty scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/scripted_player.h"
#include "bench/bench_support.h"
#include "engine/engine.h"
#include "engine/layout.h"
#include "game/app/game_statics.h"
#include "game/puzzle/board_index.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_key.h"
#include "game/puzzle/level_store.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "platform/device.h"

namespace {

using bench::freshGame;
using bench::kFrame;

using Clock = std::chrono::steady_clock;
int largestLevel() {
    static const int level = [] {
        freshGame();
        int best = 1;
        std::size_t most = 0;
        for (int l = kFirstLevel; l <= kLastLevel; ++l) {
            if (!LevelStore::loadLevel(l)) continue;
            std::size_t n = 0;
            for (const auto& layer : LevelStore::mahjongDatas) n += layer.size();
            if (n > most) {
                most = n;
                best = l;
            }
        }
        return best;
    }();
    return level;
}

// The classic 144-tile turtle, dealt as a level's board would be.
std::vector<SavedTile> turtleBoard() {
    MahjongLayout layout(5);
    const int rowFrom[8] = {1, 3, 2, 1, 1, 2, 3, 1};
    for (int y = 0; y < 8; ++y)
        for (int x = rowFrom[y]; x <= 13 - rowFrom[y]; ++x) layout[0].push_back({static_cast<float>(x), static_cast<float>(y), 0});
    layout[0].push_back({0, 3.5f, 0});
    layout[0].push_back({13, 3.5f, 0});
    layout[0].push_back({14, 3.5f, 0});
    for (int l = 1; l <= 3; ++l)
        for (int y = l; y <= 7 - l; ++y)
            for (int x = 3 + l; x <= 10 - l; ++x)
                layout[static_cast<std::size_t>(l)].push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(l)});
    layout[4].push_back({6.5f, 3.5f, 4});
    BoardIndex index;
    LayerMahjongGame::dealOnIndex(200, layout, index);
    std::vector<SavedTile> tiles;
    for (int s = 0; s < index.slotCount(); ++s) {
        const BoardIndex::Tile& t = index.tile(s);
        tiles.push_back({t.x, t.y, t.layer, kTileNormal, t.kind});
    }
    return tiles;
}

struct PlayResult {
    double maxFrameUs = 0;
    double totalUs = 0;
    int frames = 0;
    bool won = false;
};

PlayResult playToTheEnd(LayerMahjongGame* game) {
    PlayResult r;
    ScriptedPlayer player;
    const std::string win = getNameTableString(LayerMahjongGame::kLevelWinNameId);
    auto& director = engine::Director::instance();
    for (int f = 0; f < 60 * 60 * 20 && !r.won; ++f) {
        const auto start = Clock::now();
        player.step(*game);
        director.step(kFrame);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        r.maxFrameUs = std::max(r.maxFrameUs, us);
        r.totalUs += us;
        ++r.frames;
        r.won = game->getChildByName(win) != nullptr;
    }
    return r;
}

// Per play: its largest frame and its whole time. The median play is reported (one frame that the
// machine itself held up says nothing of the game), with the worst frame of all plays beside it.
void report(benchmark::State& state, std::vector<PlayResult> plays, const std::string& what) {
    if (plays.empty() || std::any_of(plays.begin(), plays.end(), [](const PlayResult& r) { return !r.won; })) {
        state.SkipWithError("the level was not won");
        return;
    }
    double worst = 0;
    for (const PlayResult& r : plays) worst = std::max(worst, r.maxFrameUs);
    std::sort(plays.begin(), plays.end(), [](const PlayResult& a, const PlayResult& b) { return a.maxFrameUs < b.maxFrameUs; });
    const PlayResult& r = plays[plays.size() / 2];
    const double simulatedUs = r.frames * 1e6 / 60;
    state.counters["max_frame_us"] = r.maxFrameUs;
    state.counters["max_frame_share_pct"] = r.maxFrameUs / (1e6 / 60) * 100;
    state.counters["worst_frame_us"] = worst;
    state.counters["level_cpu_ms"] = r.totalUs / 1000;
    state.counters["simulated_s"] = simulatedUs / 1e6;
    state.counters["faster_than_real"] = simulatedUs / std::max(r.totalUs, 1.0);
    state.SetLabel(what);
}

// The play layer of level in a fresh game, on the running scene.
LayerMahjongGame* levelInFreshGame(int level) {
    freshGame();
    writeStoredInt("game_stage", level);
    LayerMahjongGame* game = LayerMahjongGame::create();
    engine::Director::instance().getRunningScene()->addChild(game);
    return game;
}

void BM_PlayLargestLevel(benchmark::State& state) {
    const int level = largestLevel();
    std::vector<PlayResult> plays;
    for (auto _ : state) {
        state.PauseTiming();
        LayerMahjongGame* game = levelInFreshGame(level);
        state.ResumeTiming();
        plays.push_back(playToTheEnd(game));
    }
    report(state, plays, "level " + std::to_string(level));
}

void BM_PlayTurtle(benchmark::State& state) {
    const std::vector<SavedTile> board = turtleBoard();
    std::vector<PlayResult> plays;
    for (auto _ : state) {
        state.PauseTiming();
        freshGame();
        writeStoredInt("game_stage", 200);
        LayerMahjongGame* game = LayerMahjongGame::createWithTiles(board);
        engine::Director::instance().getRunningScene()->addChild(game);
        state.ResumeTiming();
        plays.push_back(playToTheEnd(game));
    }
    report(state, plays, "144-tile turtle");
}

// The reference: frames of an empty scene.
void BM_EmptyFrames(benchmark::State& state) {
    freshGame();
    auto& director = engine::Director::instance();
    for (auto _ : state) director.step(kFrame);
}

BENCHMARK(BM_PlayLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_PlayTurtle)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_EmptyFrames)->Unit(benchmark::kNanosecond);

}  // namespace

namespace {

// The level-complete screen built and shown as the last frame of a level does, from layouts not yet
// read (a level's own frames read none of them), in a fresh game. The reference is a tree of as many bare nodes.
void BM_BuildLevelWinScreen(benchmark::State& state) {
    const int level = largestLevel();
    for (auto _ : state) {
        state.PauseTiming();
        LayerMahjongGame* game = levelInFreshGame(level);
        state.ResumeTiming();
        game->showWinScreen();
    }
}

void BM_BuildBareNodes(benchmark::State& state) {
    freshGame();
    auto* scene = engine::Director::instance().getRunningScene();
    for (auto _ : state) {
        engine::Node* root = engine::Node::create();
        for (int i = 0; i < 60; ++i) root->addChild(engine::Node::create());
        scene->addChild(root);
        state.PauseTiming();
        root->removeFromParent();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BuildLevelWinScreen)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK(BM_BuildBareNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
