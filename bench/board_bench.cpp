// The board of the largest generated level: the deal, and the searches the play layer runs after
// every match (free tiles and free pairs) on the full board and half way through it.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/files.h"
#include "engine/object.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_key.h"
#include "game/puzzle/level_store.h"

namespace {

struct Largest {
    int level = 0;
    MahjongLayout layout;
};

const Largest& largestLevel() {
    static const Largest found = [] {
        engine::Files::instance().setDefaultSearchPaths({TILECORE_ASSET_DIR});
        engine::SettingsStore::instance().useMemory();
        engine::Random::seed(1);
        Largest best;
        std::size_t most = 0;
        for (int level = kFirstLevel; level <= kLastLevel; ++level) {
            if (!LevelStore::loadLevel(level)) continue;
            std::size_t n = 0;
            for (const auto& layer : LevelStore::mahjongDatas) n += layer.size();
            if (n > most) {
                most = n;
                best = {level, LevelStore::mahjongDatas};
            }
        }
        return best;
    }();
    return found;
}

// A dealt board and its peel order, taken half way: the first half of the peel order removed.
struct Board {
    TileList full;
    TileList middle;
};

Board dealtBoard() {
    const Largest& largest = largestLevel();
    Board b;
    b.full = LayerMahjongGame::createDealtTiles(largest.level, largest.layout);
    const TileList peel = LayerMahjongGame::reassignKinds(b.full, 1.0f);
    const TileList gone(peel.begin(), peel.begin() + static_cast<std::ptrdiff_t>(peel.size() / 2));
    for (const auto& t : b.full)
        if (std::none_of(gone.begin(), gone.end(), [&](const auto& g) { return g.get() == t.get(); }))
            b.middle.push_back(t);
    return b;
}

void BM_DealLargestLevel(benchmark::State& state) {
    const Largest& largest = largestLevel();
    if (largest.layout.empty()) {
        state.SkipWithError("no level files");
        return;
    }
    for (auto _ : state) {
        TileList tiles = LayerMahjongGame::createDealtTiles(largest.level, largest.layout);
        benchmark::DoNotOptimize(LayerMahjongGame::reassignKinds(tiles, LayerMahjongGame::orderingFactor(largest.level)));
        tiles.clear();
        engine::ReleasePool::instance().drain();
    }
    state.SetLabel("level " + std::to_string(largest.level));
}

void searches(benchmark::State& state, bool middle) {
    if (largestLevel().layout.empty()) {
        state.SkipWithError("no level files");
        return;
    }
    const Board board = dealtBoard();
    const TileList& tiles = middle ? board.middle : board.full;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LayerMahjongGame::countFreeTiles(tiles));
        benchmark::DoNotOptimize(LayerMahjongGame::findMatchablePairs(tiles));
    }
    state.SetLabel(std::to_string(tiles.size()) + " tiles");
}

void BM_SearchesAtTheStart(benchmark::State& state) { searches(state, false); }
void BM_SearchesInTheMiddle(benchmark::State& state) { searches(state, true); }

// For comparison: the free rule tile by tile over the whole list, as the rule reads.
void BM_FreeRuleTileByTileAtTheStart(benchmark::State& state) {
    if (largestLevel().layout.empty()) {
        state.SkipWithError("no level files");
        return;
    }
    const Board board = dealtBoard();
    for (auto _ : state) {
        int free = 0;
        for (const auto& t : board.full) free += LayerMahjongGame::isLocked(t.get(), board.full) ? 0 : 1;
        benchmark::DoNotOptimize(free);
    }
}

void BM_FreeRuleByGridAtTheStart(benchmark::State& state) {
    if (largestLevel().layout.empty()) {
        state.SkipWithError("no level files");
        return;
    }
    const Board board = dealtBoard();
    for (auto _ : state) benchmark::DoNotOptimize(LayerMahjongGame::freeFlags(board.full));
}

BENCHMARK(BM_DealLargestLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchesAtTheStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchesInTheMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeRuleTileByTileAtTheStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeRuleByGridAtTheStart)->Unit(benchmark::kMicrosecond);

}  // namespace
