// The activity schedule's start check against a huge stored start-count text (a damaged save): the
// text is parsed once, so a check costs reading the stored text back, not splitting it again.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/services/activity_schedule_loader.h"

namespace {

void BM_StartCountOfA10MbStoredList(benchmark::State& state) {
    auto& store = engine::SettingsStore::instance();
    store.useMemory();
    std::string text = "1*2*3*4*5*6*7*8*9*10*11*12*13*14*15";
    text.reserve(10'000'040);
    while (text.size() < 10'000'000) text += "*7";
    store.setString(ActivityScheduleLoader::kCountsKey, text);
    ActivityScheduleLoader::resetStatics();
    for (auto _ : state) benchmark::DoNotOptimize(ActivityScheduleLoader::startCount(EActivitiesType::Journey));
    ActivityScheduleLoader::resetStatics();
    store.useMemory();
    engine::Log::clearHistory();
}
BENCHMARK(BM_StartCountOfA10MbStoredList)->Unit(benchmark::kMillisecond);

}  // namespace
