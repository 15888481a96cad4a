// The villa room and the island view behind the main map, headless. The map's frame with villa 1's room,
// idle and during a build's sequence, and with the first island's view (its 19 items built, one of them
// selected with its "stars", and the smoke of a confirm), idle and across a style change's refresh,
// each against the same map's frame once the room or the view is taken away, in the same run; and the
// room's set-up (its layout made, its nodes bound, its pieces shown) against a bare load of the same
// layout from a cold cache. Reported are the ratios and the busiest frames (goal: at most 1 % of a
// 16.67 ms frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/bench_support.h"
#include "engine/engine.h"
#include "engine/layout.h"
#include "game/building/scene_build_island.h"
#include "game/building/scene_villa.h"
#include "game/building/villa_data.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/services/stored_settings.h"

namespace {

using bench::freshGame;
using bench::kFrame;
using Clock = std::chrono::steady_clock;

constexpr int kVilla = 1;
constexpr int kStepsBuilt = 10;
constexpr int kIdleFrames = 240;
// A build's sequence lasts under four seconds.
constexpr int kBuildFrames = 240;

double since(Clock::time_point start) { return std::chrono::duration<double, std::micro>(Clock::now() - start).count(); }

void freshVilla(int stars) {
    freshGame();
    auto& store = engine::SettingsStore::instance();
    store.setInt(SceneVilla::kMaxPetKey, kVilla);
    store.setInt(numberedKey(SceneVilla::kFurnitureKeyPrefix, kVilla), kStepsBuilt);
    store.setInt(SceneVilla::kStarKey, stars);
    store.setBool(SceneVilla::kFirstClearKey, true);
    // The map's chain would put its popups over the room.
    clearPopupChainSteps();
}

MainMapScene* runMap() {
    MainMapScene::fromType = kEnterAfterStartUp;
    MainMapScene* map = MainMapScene::create();
    if (!map) return nullptr;
    auto& director = engine::Director::instance();
    director.runSceneNow(map);
    for (int f = 0; f < 120; ++f) director.step(kFrame);
    return map;
}

// Mean and largest time of frames frames, in microseconds.
struct Frames {
    double mean = 0, most = 0;
};
Frames timeFrames(int frames) {
    Frames out;
    auto& director = engine::Director::instance();
    for (int f = 0; f < frames; ++f) {
        auto start = Clock::now();
        director.step(kFrame);
        const double us = since(start);
        out.mean += us / frames;
        out.most = std::max(out.most, us);
    }
    return out;
}

void BM_VillaMapFrame(benchmark::State& state) {
    double withRoom = 0, withoutRoom = 0, building = 0, busiest = 0;
    int runs = 0;
    for (auto _ : state) {
        freshVilla(SceneVilla::stepCost(kVilla) * 2);
        MainMapScene* map = runMap();
        if (!map || !SceneVilla::instance || SceneVilla::instance->villa() != kVilla) {
            state.SkipWithError("the map did not show villa 1's room");
            return;
        }
        withRoom += timeFrames(kIdleFrames).mean;
        if (!SceneVilla::instance->startBuild()) {
            state.SkipWithError("the build did not start");
            return;
        }
        const Frames build = timeFrames(kBuildFrames);
        building += build.mean;
        busiest = std::max(busiest, build.most);
        // The same map without its room.
        map->removeChildByName(getNameTableString(MainMapScene::kVillaViewId));
        engine::ReleasePool::instance().drain();
        withoutRoom += timeFrames(kIdleFrames).mean;
        ++runs;
    }
    state.counters["idle_with_room_us"] = withRoom / runs;
    state.counters["idle_without_room_us"] = withoutRoom / runs;
    state.counters["idle_ratio"] = withRoom / std::max(withoutRoom, 1e-9);
    state.counters["build_frame_us"] = building / runs;
    state.counters["build_ratio"] = building / std::max(withoutRoom, 1e-9);
    state.counters["build_busiest_us"] = busiest;
    state.counters["build_busiest_pct"] = 100 * busiest / (1e6 * kFrame);
}
BENCHMARK(BM_VillaMapFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IslandMapFrame(benchmark::State& state) {
    double withView = 0, withoutView = 0, styling = 0, busiest = 0;
    int runs = 0;
    for (auto _ : state) {
        freshGame();
        engine::SettingsStore::instance().setBool(numberedKey(SceneVilla::kCompleteKeyPrefix, 4), true);
        clearPopupChainSteps();
        for (int item = 0; item < SceneBuildIsland::itemCouns[0]; ++item) SceneBuildIsland::setItemValue(0, item, 1 + item % 3);
        MainMapScene* map = runMap();
        SceneBuildIsland* view = map ? map->buildIsland() : nullptr;
        if (!view || view->itemNode(0) == nullptr) {
            state.SkipWithError("the map did not show the island");
            return;
        }
        view->takeBoughtItem(3);
        withView += timeFrames(kIdleFrames).mean;
        // A style change: the highlight, the pictures and the "stars" skeleton are redrawn.
        double most = 0, total = 0;
        for (int style = 0; style < 3 * 20; ++style) {
            auto start = Clock::now();
            view->onButton(view->styleButton(style % 3), engine::TouchEventType::Ended);
            engine::Director::instance().step(kFrame);
            const double us = since(start);
            total += us;
            most = std::max(most, us);
        }
        styling += total / 60;
        busiest = std::max(busiest, most);
        map->removeChild(view);
        engine::ReleasePool::instance().drain();
        withoutView += timeFrames(kIdleFrames).mean;
        ++runs;
    }
    state.counters["idle_with_view_us"] = withView / runs;
    state.counters["idle_without_view_us"] = withoutView / runs;
    state.counters["idle_ratio"] = withView / std::max(withoutView, 1e-9);
    state.counters["style_frame_us"] = styling / runs;
    state.counters["style_ratio"] = styling / std::max(withoutView, 1e-9);
    state.counters["style_busiest_us"] = busiest;
    state.counters["style_busiest_pct"] = 100 * busiest / (1e6 * kFrame);
}
BENCHMARK(BM_IslandMapFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VillaRoomSetUp(benchmark::State& state) {
    double loadUs = 0, setUpUs = 0;
    int runs = 0;
    const std::string file = engine::Layout::fileOf(villa::roomSpec(kVilla).layoutFile);
    for (auto _ : state) {
        freshVilla(0);
        auto start = Clock::now();
        engine::Node* bare = engine::Layout::loadNode(file);
        loadUs += since(start);
        freshVilla(0);
        SceneVilla::prepareVillaData();
        start = Clock::now();
        SceneVilla* room = SceneVilla::create();
        setUpUs += since(start);
        if (!bare || !room || room->stepCount() != SceneVilla::villaStepCount(kVilla)) {
            state.SkipWithError("the room's layout could not be used");
            return;
        }
        ++runs;
    }
    state.counters["bare_load_us"] = loadUs / runs;
    state.counters["set_up_us"] = setUpUs / runs;
    state.counters["set_up_vs_load"] = setUpUs / std::max(loadUs, 1.0);
}
BENCHMARK(BM_VillaRoomSetUp)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
