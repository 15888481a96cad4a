// The dream-dash board played headless from a fresh round until its third stage completes it and its
// prize is paid: seeded rolls pressed through the touch dispatcher whenever the board takes a press,
// every walk and money flight run frame by frame at 60 Hz of simulated time. Reported: the largest
// single frame's game logic (goal: at most 1 % of a 16.67 ms frame) and the round's CPU time against
// its simulated time (goal: at least 1,000 times faster than real time). The reference in the same run
// is the same number of idle frames of the same board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/bench_support.h"
#include "engine/engine.h"
#include "engine/settings_store.h"
#include "game/dice_events/dream_dash_board.h"
#include "game/dice_events/dream_dash_board_complete.h"
#include "game/dice_events/dream_dash_free_dice_gift.h"
#include "game/dice_events/dream_dash_stage_reward.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"

namespace {

using bench::freshGame;
using bench::kFrame;
using Clock = std::chrono::steady_clock;
using B = DreamDashBoard;

struct Run {
    double maxFrameUs = 0;
    double totalUs = 0;
    int frames = 0;
    int rolls = 0;
    bool complete = false;
};

B* boardInFreshRound() {
    freshGame();
    engine::SettingsStore::instance().setDouble(B::kEndTimeKey, static_cast<double>(secondsNow()) + 400000);
    B::endTime = -1;
    B::startRound();
    B::setDiceCount(1000);
    B* board = B::create();
    if (board) engine::Director::instance().getRunningScene()->addChild(board, 0, getNameTableString(B::kNameId));
    return board;
}

// Plays (or, idle, only runs) frames; an idle run lasts frames frames.
Run play(B* board, bool idle, int frames) {
    Run r;
    auto& director = engine::Director::instance();
    const int limit = idle ? frames : 60 * 60 * 30;
    for (int f = 0; f < limit && !r.complete; ++f) {
        const auto start = Clock::now();
        if (!idle) {
            // The board's popups first: a stage's reward and the free dice are claimed; the board
            // complete's collect, once its count has run, ends the round.
            auto* stage = board->getChildByName<DreamDashStageReward>(DreamDashStageReward::kNodeName);
            auto* gift = board->getChildByName<DreamDashFreeDiceGift>(DreamDashFreeDiceGift::kNodeName);
            auto* done = board->getChildByName<DreamDashBoardComplete>(DreamDashBoardComplete::kNodeName);
            if (stage || gift) {
                engine::Button* claim = stage ? stage->claimButton() : gift->claimButton();
                if (!(stage ? stage->isClosing() : gift->isClosing()) && claim && claim->isEnabled())
                    director.tap(claim->worldPosition());
            } else if (done) {
                engine::Button* collect = done->collectButton();
                if (!done->isCounting() && collect && collect->isEnabled() && collect->isVisible() &&
                    director.tap(collect->worldPosition()))
                    r.complete = true;
            } else if (!board->isBusy() && board->rollButton()->isVisible()) {
                director.tap(board->rollButton()->worldPosition());
                ++r.rolls;
            }
        }
        director.step(kFrame);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        r.maxFrameUs = std::max(r.maxFrameUs, us);
        r.totalUs += us;
        ++r.frames;
    }
    if (idle) r.complete = true;
    return r;
}

void BM_DreamDashBoardToItsPrize(benchmark::State& state) {
    Run played, idle;
    for (auto _ : state) {
        B* board = boardInFreshRound();
        if (!board) {
            state.SkipWithError("the board could not be made");
            return;
        }
        played = play(board, false, 0);
        board = boardInFreshRound();
        idle = play(board, true, played.frames);
    }
    if (!played.complete) {
        state.SkipWithError("the board was not completed");
        return;
    }
    const double simulatedUs = played.frames * 1e6 / 60;
    state.counters["rolls"] = played.rolls;
    state.counters["max_frame_us"] = played.maxFrameUs;
    state.counters["max_frame_share_pct"] = played.maxFrameUs / (1e6 / 60) * 100;
    state.counters["round_cpu_ms"] = played.totalUs / 1000;
    state.counters["simulated_s"] = simulatedUs / 1e6;
    state.counters["faster_than_real"] = simulatedUs / std::max(played.totalUs, 1.0);
    state.counters["idle_max_frame_us"] = idle.maxFrameUs;
    state.counters["idle_cpu_ms"] = idle.totalUs / 1000;
    state.counters["cpu_vs_idle"] = played.totalUs / std::max(idle.totalUs, 1.0);
}
BENCHMARK(BM_DreamDashBoardToItsPrize)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
