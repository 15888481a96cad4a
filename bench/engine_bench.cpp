// The engine's per-frame work: stepping many running actions, and posting a notification.
#include <benchmark/benchmark.h>

#include "engine/actions.h"
#include "engine/engine.h"

namespace {

void freshEngine() {
    engine::resetEngine();
    engine::SettingsStore::instance().useMemory();
    engine::WallClock::setFixed(2026, 6, 15, 12, 0, 0);
}

// One frame of a scene in which 1,000 nodes each loop a move and a scale.
void BM_FrameOf1000NodesRunningActions(benchmark::State& state) {
    using namespace engine;
    freshEngine();
    Director& director = Director::instance();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < 1000; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 40) * 18, static_cast<float>(i / 40) * 50);
        scene->addChild(n);
        n->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, Vec2(30, 0)), ScaleTo::create(0.5f, 1.0f + static_cast<float>(i % 3) * 0.25f)})));
    }
    director.step(1.0f / 60);  // every action has started
    for (auto _ : state) director.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
    freshEngine();
}
BENCHMARK(BM_FrameOf1000NodesRunningActions);

// One post that reaches 100 observers.
void BM_PostTo100Observers(benchmark::State& state) {
    using namespace engine;
    freshEngine();
    NotificationCenter& center = NotificationCenter::instance();
    static int targets[100];
    long calls = 0;
    for (int& t : targets) center.addObserver(&t, "coins_changed", [&calls](Object*) { ++calls; });
    center.addObserver(&calls, "other_name", [](Object*) {});
    for (auto _ : state) benchmark::DoNotOptimize(center.post("coins_changed"));
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * 100);
    freshEngine();
}
BENCHMARK(BM_PostTo100Observers);

}  // namespace
