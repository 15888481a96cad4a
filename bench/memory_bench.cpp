// Memory over a long session: the game played from a first start by the app's scripted player, as
// `tilecore` plays it (videos and purchases answered by the device), for 40,000 simulated seconds.
// Goal: what the process holds after 40,000 s is at most 1.2 times what it held after 1,000 s, so
// nothing grows with play. The reference is the same session's own first 1,000 s. Reported: the heap
// in use and the resident size at both moments, and their ratios.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>

#include "app/game_player.h"
#include "bench/bench_support.h"
#include "engine/engine.h"
#include "game/app/game_application.h"
#include "platform/device.h"

namespace {

// The resident set of this process now, in KiB (0 where it cannot be read).
double residentKiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::atof(line + 6);
    std::fclose(f);
    return kib;
}

double heapInUseKiB() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

void BM_LongSessionMemory(benchmark::State& state) {
    for (auto _ : state) {
        bench::freshGame();
        // As the app runs: its log goes out through its sink and keeps a short history.
        engine::Log::setHistoryLimit(1000);
        platform::Device::instance().setAutomatic(true);
        GameApplication app;
        app.launch();
        GamePlayer player(GamePlayer::Options::asTheAppPlays());
        auto& director = engine::Director::instance();
        auto play = [&](double seconds) {
            for (double t = 0; t < seconds; t += bench::kFrame) {
                player.step();
                director.step(bench::kFrame);
            }
        };
        play(1000);
        const double heapShort = heapInUseKiB(), rssShort = residentKiB();
        play(39000);
        const double heapLong = heapInUseKiB(), rssLong = residentKiB();
        state.counters["heap_1000s_kib"] = heapShort;
        state.counters["heap_40000s_kib"] = heapLong;
        state.counters["heap_ratio"] = heapShort > 0 ? heapLong / heapShort : 0;
        state.counters["rss_1000s_kib"] = rssShort;
        state.counters["rss_40000s_kib"] = rssLong;
        state.counters["rss_ratio"] = rssShort > 0 ? rssLong / rssShort : 0;
        director.reset();
        engine::ReleasePool::instance().drain();
        platform::Device::instance().reset();
        engine::Log::setHistoryLimit(engine::Log::kDefaultHistoryLimit);
        bench::freshGame();
    }
}
BENCHMARK(BM_LongSessionMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
