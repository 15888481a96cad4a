// The dice board played headless from a fresh round to its complete-board collect: seeded rolls, a
// build whenever the cash reaches the next price, every walk, plane, reward and flight run frame by
// frame at 60 Hz of simulated time. Reported: the CPU time against the simulated time (goal: at least
// 1,000 times faster than real time) and the busiest frame's game logic (goal: at most 1 % of a
// 16.67 ms frame). The reference in the same run is the same board's idle frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/bench_support.h"
#include "engine/engine.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/dice_events/dice_board_gift_box.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/dice_board_three_item_reward.h"
#include "game/services/event_clock.h"

namespace {

using bench::freshGame;
using bench::kFrame;
using Clock = std::chrono::steady_clock;
using L = DiceBoardLayer;

L* freshBoard() {
    freshGame();
    L::startRound();
    openEventWindow(L::endTime, L::kEndTimeKey, L::kWindowSeconds);
    engine::SettingsStore::instance().setInt(L::kDiceKey, 1000);
    engine::Random::cSeed(11);
    L* board = L::create();
    if (board) engine::Director::instance().getRunningScene()->addChild(board, 0, L::kNodeName);
    engine::Director::instance().step(kFrame);
    return board;
}

void tap(L& board, engine::Button* button) {
    if (!button || !button->isEnabled()) return;
    board.onButtonTouch(button, engine::TouchEventType::Began);
    board.onButtonTouch(button, engine::TouchEventType::Ended);
}

// A popup's button, pressed as a finger would.
void press(engine::Button* button) {
    if (button && button->isEnabled() && button->isVisible()) engine::Director::instance().tap(button->worldPosition());
}

// One frame's move: the open popup's, or collect, build or roll, whichever the board offers at rest.
void play(L& board) {
    if (auto* gift = board.getChildByName<DiceBoardGiftBox>(DiceBoardGiftBox::kNodeName)) {
        if (gift->isClosing()) return;
        for (int i = 0; i < DiceBoardGiftBox::kBoxCount && gift->openedCount() < DiceBoardGiftBox::kMostOpened; ++i)
            if (!gift->box(i).opened) return press(gift->box(i).button);
        return press(gift->collectButton());
    }
    if (auto* reward = board.getChildByName<DiceBoardThreeItemReward>(DiceBoardThreeItemReward::kNodeName)) {
        if (!reward->isClosing()) press(reward->collectButton());
        return;
    }
    if (board.isWalking() || board.isBuilding() || board.isRewardOpen()) return;
    if (board.completePanel()) {
        tap(board, board.collectButton());
    } else if (!L::boardComplete() && L::cashCount() >= L::nextBuildCost() && board.buildPanelShown()) {
        tap(board, board.buildButton());
    } else if (board.rollButtonShown()) {
        tap(board, board.rollButton());
    }
}

void BM_DiceBoardToCollect(benchmark::State& state) {
    double maxUs = 0, totalUs = 0, idleUs = 0;
    int frames = 0, idleFrames = 0;
    bool collected = false;
    for (auto _ : state) {
        L* board = freshBoard();
        if (!board) {
            state.SkipWithError("the board could not be made");
            return;
        }
        auto& director = engine::Director::instance();
        // The reference: the same board at rest.
        for (int f = 0; f < 600; ++f) {
            const auto start = Clock::now();
            director.step(kFrame);
            idleUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            ++idleFrames;
        }
        bool wasComplete = false;
        collected = false;
        for (int f = 0; f < 60 * 60 * 60 && !collected; ++f) {
            const auto start = Clock::now();
            play(*board);
            director.step(kFrame);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            maxUs = std::max(maxUs, us);
            totalUs += us;
            ++frames;
            wasComplete = wasComplete || L::boardComplete();
            collected = wasComplete && L::buildingsDone() == 0 && !board->completePanel();
        }
    }
    if (!collected) {
        state.SkipWithError("the board was not completed");
        return;
    }
    const double simulatedUs = frames * 1e6 / 60;
    const double idle = idleUs / std::max(idleFrames, 1);
    state.counters["max_frame_us"] = maxUs;
    state.counters["max_frame_share_pct"] = maxUs / (1e6 / 60) * 100;
    state.counters["idle_frame_us"] = idle;
    state.counters["max_to_idle"] = maxUs / std::max(idle, 1e-3);
    state.counters["simulated_s"] = simulatedUs / 1e6 / std::max<double>(state.iterations(), 1);
    state.counters["faster_than_real"] = simulatedUs / std::max(totalUs, 1.0);
}
BENCHMARK(BM_DiceBoardToCollect)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
