// Making the tile nodes of a 144-tile deal, against bare engine nodes and plain allocations of the
// same size made and freed the same way. Each reports the time per tile ("per_tile"); the ratios are
// per_tile of the tile run over per_tile of either reference.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "game/puzzle/mahjong_tile.h"

namespace {

constexpr int kTiles = 144;

void freshEngine() {
    engine::resetEngine();
    engine::SettingsStore::instance().useMemory();
}

void perTile(benchmark::State& state) {
    state.counters["per_tile"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTiles,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// As the deal makes them: a kind for each, a position on the board, held in a list, then let go.
void BM_TileNodes144(benchmark::State& state) {
    freshEngine();
    std::vector<engine::Ref<NodeMahjongTile>> tiles;
    tiles.reserve(kTiles);
    for (auto _ : state) {
        for (int k = 0; k < kTiles; ++k) {
            const MahjongData data{static_cast<float>(k % 12), static_cast<float>(k / 12 % 8), static_cast<float>(k / 96)};
            tiles.emplace_back(NodeMahjongTile::create(data, k % NodeMahjongTile::kKindCount));
        }
        benchmark::DoNotOptimize(tiles.data());
        tiles.clear();
        engine::ReleasePool::instance().drain();
    }
    perTile(state);
    freshEngine();
}

void BM_BareNodes144(benchmark::State& state) {
    freshEngine();
    std::vector<engine::Ref<engine::Node>> nodes;
    nodes.reserve(kTiles);
    for (auto _ : state) {
        for (int k = 0; k < kTiles; ++k) nodes.emplace_back(engine::Node::create());
        benchmark::DoNotOptimize(nodes.data());
        nodes.clear();
        engine::ReleasePool::instance().drain();
    }
    perTile(state);
    freshEngine();
}

struct TileSized {
    unsigned char bytes[sizeof(NodeNormalTile)];
};

void BM_PlainNew144(benchmark::State& state) {
    std::vector<std::unique_ptr<TileSized>> blocks;
    blocks.reserve(kTiles);
    for (auto _ : state) {
        for (int k = 0; k < kTiles; ++k) {
            blocks.emplace_back(new TileSized);
            benchmark::DoNotOptimize(blocks.back().get());
        }
        blocks.clear();
    }
    perTile(state);
}

BENCHMARK(BM_TileNodes144)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareNodes144)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainNew144)->Unit(benchmark::kMicrosecond);

}  // namespace
