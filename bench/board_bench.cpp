// The board: the searches the play layer runs after every match (free tiles and free pairs), on the
// largest generated level and on a 144-tile turtle, at the start and half way through, built afresh
// and kept up to date through one match; the deal, seeded and unseeded.
//
// The reference is a plain textbook method of the same work: blocker counters (each tile counts the
// tiles on it and on its sides) built once, updated through per-tile neighbour lists, and read by a
// scan of every tile with the free tiles bucketed by kind.
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>

#include "engine/files.h"
#include "engine/object.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/puzzle/board_index.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_key.h"
#include "game/puzzle/level_store.h"

namespace {

struct Largest {
    int level = 0;
    MahjongLayout layout;
};

void setUpAssets() {
    static const bool done = [] {
        engine::Files::instance().setDefaultSearchPaths({TILECORE_ASSET_DIR});
        engine::SettingsStore::instance().useMemory();
        engine::Random::seed(1);
        return true;
    }();
    (void)done;
}

const Largest& largestLevel() {
    static const Largest found = [] {
        setUpAssets();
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

// The classic turtle: 87 + 36 + 16 + 4 + 1 tiles.
MahjongLayout turtle() {
    MahjongLayout layout(5);
    const int rowFrom[8] = {1, 3, 2, 1, 1, 2, 3, 1};
    for (int y = 0; y < 8; ++y)
        for (int x = rowFrom[y]; x <= 13 - rowFrom[y]; ++x)
            layout[0].push_back({static_cast<float>(x), static_cast<float>(y), 0});
    layout[0].push_back({0, 3.5f, 0});
    layout[0].push_back({13, 3.5f, 0});
    layout[0].push_back({14, 3.5f, 0});
    for (int l = 1; l <= 3; ++l)
        for (int y = l; y <= 7 - l; ++y)
            for (int x = 3 + l; x <= 10 - l; ++x) layout[static_cast<std::size_t>(l)].push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(l)});
    layout[4].push_back({6.5f, 3.5f, 4});
    return layout;
}

// --- the reference: blocker counters

struct Counters {
    std::vector<BoardIndex::Tile> tiles;
    std::vector<int> above, left, right;
    std::vector<char> alive;
    struct Link {
        int other;
        int relation;  // 0 lies on other, 1 closes other's left, 2 closes other's right
    };
    std::vector<std::vector<Link>> links;  // what each tile does to the others

    static int group(int kind) { return kind <= 33 ? kind : kind <= 37 ? 34 : 35; }

    explicit Counters(const std::vector<BoardIndex::Tile>& t)
        : tiles(t), above(t.size()), left(t.size()), right(t.size()), alive(t.size(), 1), links(t.size()) {
        for (std::size_t i = 0; i < t.size(); ++i)
            for (std::size_t j = 0; j < t.size(); ++j) {
                if (i == j) continue;
                const float dx = t[j].x - t[i].x, dy = t[j].y - t[i].y;
                if (t[j].layer > t[i].layer && std::fabs(dx) <= 0.5f && std::fabs(dy) <= 0.5f) {
                    ++above[i];
                    links[j].push_back({static_cast<int>(i), 0});
                }
                if (t[j].layer == t[i].layer && std::fabs(dy) <= 0.5f) {
                    if (dx == -1.0f) {
                        ++left[i];
                        links[j].push_back({static_cast<int>(i), 1});
                    }
                    if (dx == 1.0f) {
                        ++right[i];
                        links[j].push_back({static_cast<int>(i), 2});
                    }
                }
            }
    }
    void remove(int i) {
        alive[static_cast<std::size_t>(i)] = 0;
        for (const Link& l : links[static_cast<std::size_t>(i)]) {
            auto o = static_cast<std::size_t>(l.other);
            (l.relation == 0 ? above[o] : l.relation == 1 ? left[o] : right[o])--;
        }
    }
    // Free count and pairs, in list order of their first tile.
    int search(std::vector<int>& pairs) const {
        int open[36];
        std::fill(std::begin(open), std::end(open), -1);
        pairs.clear();
        int free = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (!alive[i] || above[i] > 0 || (left[i] > 0 && right[i] > 0)) continue;
            ++free;
            int& at = open[group(tiles[i].kind)];
            if (at < 0) {
                at = static_cast<int>(pairs.size());
                pairs.push_back(static_cast<int>(i));
                pairs.push_back(-1);
            } else {
                pairs[static_cast<std::size_t>(at) + 1] = static_cast<int>(i);
                at = -1;
            }
        }
        pairs.erase(std::remove(pairs.begin(), pairs.end(), -1), pairs.end());
        return free;
    }
};

// --- the boards

struct Board {
    std::string name;
    BoardIndex full;    // the dealt board
    BoardIndex middle;  // with the first half of its peel order taken off
    std::vector<BoardIndex::Tile> fullTiles, middleTiles;
    TileList fullList, middleList;  // the same as tile nodes, for the searches over a list
};

std::vector<BoardIndex::Tile> tilesOf(const BoardIndex& index) {
    std::vector<BoardIndex::Tile> out;
    for (int s = 0; s < index.slotCount(); ++s)
        if (index.isOnBoard(s)) out.push_back(index.tile(s));
    return out;
}

TileList nodesOf(const std::vector<BoardIndex::Tile>& tiles) {
    TileList out;
    for (const auto& t : tiles) out.push_back(NodeMahjongTile::create({t.x, t.y, t.layer}, t.kind));
    return out;
}

Board makeBoard(const std::string& name, int level, const MahjongLayout& layout) {
    setUpAssets();
    engine::Random::seed(1);
    Board b;
    b.name = name;
    LayerMahjongGame::dealOnIndex(level, layout, b.full);
    b.middle = b.full;
    const std::vector<int> peel = b.full.peelOrder([](std::vector<int>&) {});
    for (std::size_t i = 0; i < peel.size() / 2; ++i) b.middle.remove(peel[i]);
    b.fullTiles = tilesOf(b.full);
    b.middleTiles = tilesOf(b.middle);
    b.fullList = nodesOf(b.fullTiles);
    b.middleList = nodesOf(b.middleTiles);
    return b;
}

const Board& board(bool turtleBoard) {
    static const Board largest = makeBoard("largest level", largestLevel().level, largestLevel().layout);
    static const Board shell = makeBoard("turtle", 200, turtle());
    return turtleBoard ? shell : largest;
}

const BoardIndex& indexOf(const Board& b, bool middle) { return middle ? b.middle : b.full; }

std::string label(const Board& b, bool middle) {
    return b.name + (middle ? ", middle, " : ", start, ") + std::to_string(indexOf(b, middle).tileCount()) + " tiles";
}

// The first free pair of the index, for "one match".
std::pair<int, int> firstPair(const BoardIndex& index) {
    std::vector<int> pairs;
    index.matchablePairs(pairs);
    return pairs.size() >= 2 ? std::pair{pairs[0], pairs[1]} : std::pair{-1, -1};
}

// Searches on the kept index: what the play layer pays after every match.
void BM_IndexSearch(benchmark::State& state) {
    const Board& b = board(state.range(0) != 0);
    const bool middle = state.range(1) != 0;
    const BoardIndex& index = indexOf(b, middle);
    std::vector<int> pairs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.freeCount());
        index.matchablePairs(pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetLabel(label(b, middle));
}

void BM_CountersSearch(benchmark::State& state) {
    const Board& b = board(state.range(0) != 0);
    const bool middle = state.range(1) != 0;
    const Counters counters(middle ? b.middleTiles : b.fullTiles);
    std::vector<int> pairs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(counters.search(pairs));
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetLabel(label(b, middle));
}

// One match on a copy, then the searches; BM_*Copy is the copy alone, to subtract.
void BM_IndexMatchAndSearch(benchmark::State& state) {
    const Board& b = board(state.range(0) != 0);
    const bool middle = state.range(1) != 0;
    const BoardIndex& index = indexOf(b, middle);
    const auto [first, second] = firstPair(index);
    std::vector<int> pairs;
    for (auto _ : state) {
        BoardIndex copy = index;
        copy.remove(first);
        copy.remove(second);
        benchmark::DoNotOptimize(copy.freeCount());
        copy.matchablePairs(pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetLabel(label(b, middle));
}

void BM_IndexCopy(benchmark::State& state) {
    const Board& b = board(state.range(0) != 0);
    const bool middle = state.range(1) != 0;
    const BoardIndex& index = indexOf(b, middle);
    for (auto _ : state) {
        BoardIndex copy = index;
        benchmark::DoNotOptimize(copy.freeCount());
    }
    state.SetLabel(label(b, middle));
}

void BM_CountersMatchAndSearch(benchmark::State& state) {
    const Board& b = board(state.range(0) != 0);
    const bool middle = state.range(1) != 0;
    const Counters counters(middle ? b.middleTiles : b.fullTiles);
    std::vector<int> pairs;
    counters.search(pairs);
    const int first = pairs[0], second = pairs[1];
    for (auto _ : state) {
        Counters copy = counters;
        copy.remove(first);
        copy.remove(second);
        benchmark::DoNotOptimize(copy.search(pairs));
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetLabel(label(b, middle));
}

void BM_CountersCopy(benchmark::State& state) {
    const Board& b = board(state.range(0) != 0);
    const bool middle = state.range(1) != 0;
    const Counters counters(middle ? b.middleTiles : b.fullTiles);
    for (auto _ : state) {
        Counters copy = counters;
        benchmark::DoNotOptimize(copy.above.data());
    }
    state.SetLabel(label(b, middle));
}

// The searches over a tile list with no kept index (each builds one), and the rule tile by tile.
void BM_ListSearch(benchmark::State& state) {
    const Board& b = board(state.range(0) != 0);
    const bool middle = state.range(1) != 0;
    const TileList& tiles = middle ? b.middleList : b.fullList;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LayerMahjongGame::countFreeTiles(tiles));
        benchmark::DoNotOptimize(LayerMahjongGame::findMatchablePairs(tiles));
    }
    state.SetLabel(label(b, middle));
}

void BM_FreeRuleTileByTile(benchmark::State& state) {
    const Board& b = board(state.range(0) != 0);
    const bool middle = state.range(1) != 0;
    const TileList& tiles = middle ? b.middleList : b.fullList;
    for (auto _ : state) {
        int free = 0;
        for (const auto& t : tiles) free += LayerMahjongGame::isLocked(t.get(), tiles) ? 0 : 1;
        benchmark::DoNotOptimize(free);
    }
    state.SetLabel(label(b, middle));
}

// A layout the grid could not hold before: 1,024 tiles, one of them far out and one off the grid.
void BM_IndexBuildWideBoard(benchmark::State& state) {
    std::vector<BoardIndex::Tile> tiles;
    for (int i = 0; i < 1022; ++i)
        tiles.push_back({static_cast<float>(i % 32), static_cast<float>(i / 32 % 16), static_cast<float>(i / 512), i % 34, true});
    tiles.push_back({250, 250, 0, 1, true});
    tiles.push_back({6.75f, 3, 0, 1, true});
    for (auto _ : state) {
        BoardIndex index;
        index.reserve(tiles.size());
        for (const auto& t : tiles) index.add(t);
        std::vector<int> pairs;
        index.matchablePairs(pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetLabel("1,024 tiles, one far out, one off the grid");
}

// The deal as data (kinds, peel order, reassigned kinds), seeded and from the real random device.
void deal(benchmark::State& state, bool seeded) {
    const Largest& largest = largestLevel();
    if (seeded)
        engine::Random::seed(1);
    else
        engine::Random::useReal();
    BoardIndex index;
    for (auto _ : state) {
        LayerMahjongGame::dealOnIndex(largest.level, largest.layout, index);
        benchmark::DoNotOptimize(index.freeCount());
    }
    engine::Random::seed(1);
    state.SetLabel("level " + std::to_string(largest.level));
}
void BM_DealSeeded(benchmark::State& state) { deal(state, true); }
void BM_DealUnseeded(benchmark::State& state) { deal(state, false); }

// The deal with its tile nodes, as the old benchmark measured it.
void BM_DealWithNodes(benchmark::State& state) {
    const Largest& largest = largestLevel();
    for (auto _ : state) {
        TileList tiles = LayerMahjongGame::createDealtTiles(largest.level, largest.layout);
        benchmark::DoNotOptimize(LayerMahjongGame::reassignKinds(tiles, LayerMahjongGame::orderingFactor(largest.level)));
        tiles.clear();
        engine::ReleasePool::instance().drain();
    }
    state.SetLabel("level " + std::to_string(largest.level));
}

// The model's part of a level load, as the play layer runs it: read, unscramble, parse, deal the
// kinds with the peel order into the index. The reference is a bare cJSON parse of the same text.
void BM_ModelLoad(benchmark::State& state) {
    setUpAssets();
    const int level = static_cast<int>(state.range(0));
    BoardIndex index;
    for (auto _ : state) {
        if (!LevelStore::loadLevel(level)) {
            state.SkipWithError("no level file");
            return;
        }
        LayerMahjongGame::dealOnIndex(level, LevelStore::mahjongDatas, index);
        benchmark::DoNotOptimize(index.freeCount());
    }
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(index.tileCount()) + " tiles");
}

void BM_BareJsonParse(benchmark::State& state) {
    setUpAssets();
    const int level = static_cast<int>(state.range(0));
    std::optional<std::string> text = engine::Files::instance().readAll(jsonLevelFile(level));
    if (!text) {
        state.SkipWithError("no level file");
        return;
    }
    scrambleLevelBytes(*text);
    for (auto _ : state) {
        cJSON* root = cJSON_ParseWithLength(text->data(), text->size());
        benchmark::DoNotOptimize(root);
        cJSON_Delete(root);
    }
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(text->size()) + " bytes");
}

// Parts of the deal, on the largest level.
void BM_IndexBuild(benchmark::State& state) {
    const Board& b = board(false);
    BoardIndex index;
    for (auto _ : state) {
        index.build(b.fullTiles);
        benchmark::DoNotOptimize(index.freeCount());
    }
}
void BM_IndexPeel(benchmark::State& state) {
    const Board& b = board(false);
    for (auto _ : state) benchmark::DoNotOptimize(b.full.peelOrder([](std::vector<int>&) {}));
}
void BM_DealLevel(benchmark::State& state) {
    setUpAssets();
    const int level = static_cast<int>(state.range(0));
    if (!LevelStore::loadLevel(level)) {
        state.SkipWithError("no level file");
        return;
    }
    const MahjongLayout layout = LevelStore::mahjongDatas;
    BoardIndex index;
    for (auto _ : state) {
        LayerMahjongGame::dealOnIndex(level, layout, index);
        benchmark::DoNotOptimize(index.freeCount());
    }
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(index.tileCount()) + " tiles");
}
BENCHMARK(BM_DealLevel)->Arg(79)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexPeel)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_ModelLoad)->Arg(79)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareJsonParse)->Arg(79)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arguments: {turtle, middle}.
#define BOARDS(b) b->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kNanosecond)
BOARDS(BENCHMARK(BM_IndexSearch));
BOARDS(BENCHMARK(BM_CountersSearch));
BOARDS(BENCHMARK(BM_IndexMatchAndSearch));
BOARDS(BENCHMARK(BM_IndexCopy));
BOARDS(BENCHMARK(BM_CountersMatchAndSearch));
BOARDS(BENCHMARK(BM_CountersCopy));
BOARDS(BENCHMARK(BM_ListSearch));
BOARDS(BENCHMARK(BM_FreeRuleTileByTile));
BENCHMARK(BM_IndexBuildWideBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DealSeeded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DealUnseeded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DealWithNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
