// One move on a full merge board, headless: a drag of 20 steps from one cell to an equal item, the
// drop that merges them, and the save it makes (the board's text, the owned-item list, the hint pairs
// and the notification its observers hear), against a bare 7 x 9 grid of ints doing the same merge
// and writing the same 63-record text to the same store, in the same run. Reported are the ratio and
// the move's time (goal: at most 1 % of a 16.67 ms frame). The same move runs again on the open merge
// scene, where the order icon (seven orders) and the build icon recount on every save, with 100
// storage slots held.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "bench/bench_support.h"
#include "engine/engine.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_order.h"
#include "game/merge/layer_merge_set.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/scene_merge.h"
#include "game/puzzle/level_store.h"

namespace {

using bench::freshGame;
using Clock = std::chrono::steady_clock;

constexpr int kMoves = 400;
constexpr int kDragSteps = 20;
// The pair that merges: two level-3 flowers at the top left.
constexpr int kType = kMergeFlower;
constexpr int kLevel = 3;

double since(Clock::time_point start) { return std::chrono::duration<double, std::micro>(Clock::now() - start).count(); }

// Every usable cell holds an item; equal items lie apart so the hint list has pairs to find.
std::string fullPlate() {
    std::string text;
    for (int i = 0; i < LayerMergeBoard::kCellCount; ++i) {
        const int col = i % LayerMergeBoard::kCols;
        const int row = i / LayerMergeBoard::kCols;
        int type = 0, level = 0;
        if (LayerMergeBoard::isUsableCell(col, row)) {
            type = 1 + i % 8;
            level = 1 + (i / 8) % 5;
        }
        if (i < 2) type = kType, level = kLevel;
        text += std::to_string(type);
        text += '*';
        text += std::to_string(level);
        text += '*';
    }
    return text;
}

// The same work on a bare grid: the drag's target found at each step, the equal test, the merge and
// the 63 records written.
struct BareGrid {
    std::array<std::array<int, 9>, 7> type{}, level{};
    std::string text;
    int target(engine::Vec2 p) const {
        const int col = std::clamp(static_cast<int>(p.x - 12) / 86, 0, 6);
        const int row = std::clamp(8 - static_cast<int>(p.y - 16) / 86, 0, 8);
        return col * 9 + row;
    }
    void move(engine::Vec2 from, engine::Vec2 to, int& highlights) {
        for (int k = 1; k <= kDragSteps; ++k) {
            const int t = target(from + (to - from) * (static_cast<float>(k) / kDragSteps));
            highlights += type[t / 9][t % 9] == type[0][0] && level[t / 9][t % 9] == level[0][0];
        }
        const int t = target(to);
        if (type[t / 9][t % 9] == type[0][0] && level[t / 9][t % 9] == level[0][0]) {
            ++level[t / 9][t % 9];
            type[0][0] = 0;
        }
        text.clear();
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 7; ++col) {
                text += std::to_string(type[col][row]);
                text += '*';
                text += std::to_string(level[col][row]);
                text += '*';
            }
        engine::SettingsStore::instance().setString("bare_plate", text);
    }
};

// The mean time of kMoves moves of the top-left pair onto its twin, and the slowest; false when a drop
// did not merge.
bool timeMoves(LayerMergeBoard* board, double& mean, double& busiest) {
    ItemMergeCell* source = board->cell(0, 0);
    ItemMergeCell* target = board->cell(1, 0);
    const engine::Vec2 from = board->convertToWorldSpace(LayerMergeBoard::cellPosition(0, 0));
    const engine::Vec2 to = board->convertToWorldSpace(LayerMergeBoard::cellPosition(1, 0));
    double total = 0;
    for (int m = 0; m < kMoves; ++m) {
        source->set(kType, kLevel);
        target->set(kType, kLevel);
        const auto start = Clock::now();
        for (int k = 1; k <= kDragSteps; ++k)
            board->onItemDragged(0, 0, from + (to - from) * (static_cast<float>(k) / kDragSteps));
        board->onItemDropped(0, 0, to);
        const double us = since(start);
        total += us;
        busiest = std::max(busiest, us);
        if (target->level() != kLevel + 1 || !source->isEmpty()) return false;
    }
    mean = total / kMoves;
    return true;
}

double timeBareMoves() {
    BareGrid grid;
    int highlights = 0;
    double total = 0;
    for (int m = 0; m < kMoves; ++m) {
        grid.type[0][0] = grid.type[1][0] = kType;
        grid.level[0][0] = grid.level[1][0] = kLevel;
        const auto start = Clock::now();
        grid.move({53, 8 * 86.33f + 55}, {139, 8 * 86.33f + 55}, highlights);
        total += since(start);
    }
    benchmark::DoNotOptimize(highlights);
    return total / kMoves;
}

// The mean move against the bare grid's, and the slowest move, in microseconds.
void reportMoves(benchmark::State& state, double move, double bareMove, double busiest) {
    state.counters["move_us"] = move;
    state.counters["bare_move_us"] = bareMove;
    state.counters["ratio"] = move / std::max(bareMove, 1e-9);
    state.counters["move_pct_of_frame"] = 100 * move / (1e6 / 60);
    state.counters["busiest_move_us"] = busiest;
}

void BM_MergeMove(benchmark::State& state) {
    double real = 0, bare = 0, busiest = 0;
    int runs = 0;
    for (auto _ : state) {
        freshGame();
        auto& store = engine::SettingsStore::instance();
        store.setString(LayerMergeBoard::kPlateKey, fullPlate());
        int heard = 0;
        engine::Object listener;
        engine::NotificationCenter::instance().addObserver(&listener, LayerMergeBoard::kChangedNotification,
                                                           [&heard](engine::Object*) { ++heard; });
        LayerMergeBoard* board = LayerMergeBoard::create();
        engine::Director::instance().getRunningScene()->addChild(board);
        double mean = 0;
        if (!timeMoves(board, mean, busiest)) {
            state.SkipWithError("the drop did not merge");
            return;
        }
        if (heard < kMoves) {
            state.SkipWithError("the save was not heard");
            return;
        }
        real += mean;
        engine::NotificationCenter::instance().removeAllObservers(&listener);
        board->removeFromParent();
        bare += timeBareMoves();
        ++runs;
    }
    reportMoves(state, real / runs, bare / runs, busiest);
}
BENCHMARK(BM_MergeMove)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MergeMoveOnScene(benchmark::State& state) {
    double real = 0, bare = 0, busiest = 0;
    int runs = 0;
    for (auto _ : state) {
        freshGame();
        auto& store = engine::SettingsStore::instance();
        LevelStore::setCurrentLevel(30);
        SceneMerge::secondsLeft();
        store.setString(LayerMergeBoard::kPlateKey, fullPlate());
        // Every item discovered: the orders' top tier of seven.
        for (int chain = 1; chain < ItemMergeCell::kTypeCount; ++chain)
            for (int level = 1; level <= ItemMergeCell::maxLevels[static_cast<std::size_t>(chain)]; ++level)
                LayerMergeSet::setUnlocked(chain, level, true);
        store.setInt(LayerMergeStorage::kCountKey, 100);
        for (int i = 0; i < 100; ++i) LayerMergeStorage::addItem(1 + i % 8, 1 + i % 5);
        SceneMerge* scene = SceneMerge::openOn(engine::Director::instance().getRunningScene());
        for (int f = 0; f < 120; ++f) engine::Director::instance().step(bench::kFrame);
        LayerMergeOrder::loadOrders();
        if (!scene || !scene->board() || LayerMergeOrder::datas.size() != 7) {
            state.SkipWithError("the scene did not open with seven orders");
            return;
        }
        double mean = 0;
        if (!timeMoves(scene->board(), mean, busiest)) {
            state.SkipWithError("the drop did not merge");
            return;
        }
        real += mean;
        bare += timeBareMoves();
        ++runs;
    }
    reportMoves(state, real / runs, bare / runs, busiest);
}
BENCHMARK(BM_MergeMoveOnScene)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
