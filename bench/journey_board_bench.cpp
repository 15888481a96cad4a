// The journey board headless. Opening: the board built from a cold layout cache (its 376 cells read
// with their types, the cell timelines, the first refresh) against a bare parse of the same layout file
// into the cache in the same run. The walk: a 40-point roll of the super die from cell 0, frame by frame
// at 60 Hz of simulated time; reported is its busiest frame (goal: at most 1 % of a 16.67 ms frame)
// against an idle frame of the same board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/bench_support.h"
#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/seams.h"
#include "game/journey/journey_board_layer.h"
#include "game/journey/journey_state.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"

namespace {

using bench::freshGame;
using bench::kFrame;
using Clock = std::chrono::steady_clock;
using B = JourneyBoardLayer;

double since(Clock::time_point start) { return std::chrono::duration<double, std::micro>(Clock::now() - start).count(); }

void freshJourney() {
    freshGame();
    engine::SettingsStore::instance().setDouble(JourneyState::kEndTimeKey, static_cast<double>(secondsNow()) + 400000);
    JourneyState::endTime = -1;
    JourneyState::reset();
    JourneyState::setGuideStep(10);
    JourneyState::addDice(100);
}

B* openBoard() {
    B* board = B::create();
    if (board) engine::Director::instance().getRunningScene()->addChild(board, 0, getNameTableString(JourneyBoardView::kNameId));
    return board;
}

void BM_JourneyBoardOpening(benchmark::State& state) {
    double parseUs = 0, openUs = 0;
    int runs = 0;
    for (auto _ : state) {
        freshJourney();
        auto start = Clock::now();
        const bool parsed = engine::Layout::preload(getNameTableString(B::kLayoutId));
        parseUs += since(start);
        freshJourney();
        start = Clock::now();
        B* board = openBoard();
        openUs += since(start);
        if (!parsed || !board) {
            state.SkipWithError("the board's layout could not be used");
            return;
        }
        ++runs;
    }
    state.counters["parse_us"] = parseUs / runs;
    state.counters["open_us"] = openUs / runs;
    state.counters["open_vs_parse"] = openUs / std::max(parseUs, 1.0);
}
BENCHMARK(BM_JourneyBoardOpening)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_JourneyBoardFortyPointWalk(benchmark::State& state) {
    double busiestUs = 0, idleUs = 0;
    int cells = 0;
    for (auto _ : state) {
        freshJourney();
        JourneyState::addSuperDiceTime();
        B* board = openBoard();
        auto& director = engine::Director::instance();
        for (int f = 0; f < 30; ++f) director.step(kFrame);
        if (!board) {
            state.SkipWithError("the board could not be made");
            return;
        }
        for (int f = 0; f < 60; ++f) {
            const auto start = Clock::now();
            director.step(kFrame);
            idleUs = std::max(idleUs, since(start));
        }
        // The super die's face 7: 40 points.
        for (uint32_t s = 1;; ++s) {
            engine::Random::cSeed(s);
            if (engine::Random::cRand() % JourneyState::kFaceCount == 7) {
                engine::Random::cSeed(s);
                break;
            }
        }
        if (!board->roll()) {
            state.SkipWithError("the roll did not start");
            return;
        }
        for (int f = 0; f < 60 * 10 && board->isRolling(); ++f) {
            const auto start = Clock::now();
            director.step(kFrame);
            busiestUs = std::max(busiestUs, since(start));
        }
        cells = board->shownTokenCell();
    }
    state.counters["cells"] = cells;
    state.counters["busiest_frame_us"] = busiestUs;
    state.counters["busiest_frame_share_pct"] = busiestUs / (1e6 / 60) * 100;
    state.counters["idle_frame_us"] = idleUs;
    state.counters["busiest_vs_idle"] = busiestUs / std::max(idleUs, 1.0);
}
BENCHMARK(BM_JourneyBoardFortyPointWalk)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
