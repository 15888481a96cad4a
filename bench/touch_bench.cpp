// The touch dispatcher under screens with many buttons: registering n listeners, opening the mail inbox
// with 1,000 and 10,000 mails (a row with two buttons each), and a frame with 10,000 rows open.
// Goals: adding n listeners grows linearly; the inbox opens in at most 5 ms with 1,000 mails and 60 ms
// with 10,000; a frame with 10,000 rows open takes at most 0.5 ms. The references in the same run are
// the same nodes made without listeners, and a frame of the scene without the inbox.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "engine/engine.h"
#include "game/app/game_statics.h"
#include "game/map/layer_inbox.h"
#include "game/map/mail_inbox.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "platform/device.h"

namespace {

using bench::freshGame;
using bench::kFrame;

// n nodes in the running scene, each with a listener (or none, for the reference).
void addNodes(benchmark::State& state, bool listeners) {
    using namespace engine;
    freshGame();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Scene* scene = Scene::create();
        Director::instance().runWithScene(scene);
        Director::instance().step(kFrame);
        std::vector<Node*> nodes;
        for (int i = 0; i < n; ++i) {
            Node* node = Node::create();
            scene->addChild(node);
            nodes.push_back(node);
        }
        std::vector<TouchListener*> made;
        for (int i = 0; i < n; ++i) made.push_back(TouchListener::create());
        state.ResumeTiming();
        if (listeners) {
            for (int i = 0; i < n; ++i) TouchDispatcher::instance().addListenerWithSceneGraphPriority(made[i], nodes[i]);
        } else {
            // The same references held in a plain list.
            std::vector<Ref<TouchListener>> held;
            for (int i = 0; i < n; ++i) held.emplace_back(made[i]);
            benchmark::DoNotOptimize(held.data());
        }
        state.PauseTiming();
        TouchDispatcher::instance().clear();
        ReleasePool::instance().drain();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    freshGame();
}
void BM_AddListeners(benchmark::State& state) { addNodes(state, true); }
void BM_AddListenersReference(benchmark::State& state) { addNodes(state, false); }
BENCHMARK(BM_AddListeners)->RangeMultiplier(4)->Range(1000, 64000)->Complexity();
BENCHMARK(BM_AddListenersReference)->RangeMultiplier(4)->Range(1000, 64000)->Complexity();

void storeMails(int n) {
    MailInbox::mails.clear();
    for (int i = 0; i < n; ++i) MailInbox::mails.push_back({i % 10 + 1, 1000, i % 3 == 0, secondsNow() - 3600});
    MailInbox::loaded = true;
    MailInbox::saveMails();
}

// Opening the inbox: the layer with a row per mail added to the running scene, and the frame it opens in.
void BM_OpenInbox(benchmark::State& state) {
    using namespace engine;
    freshGame();
    storeMails(static_cast<int>(state.range(0)));
    Scene* scene = Director::instance().getRunningScene();
    for (auto _ : state) {
        LayerInbox* inbox = LayerInbox::create();
        scene->addChild(inbox);
        Director::instance().step(kFrame);
        state.PauseTiming();
        inbox->removeFromParent();
        Director::instance().step(kFrame);
        state.ResumeTiming();
    }
    freshGame();
}
BENCHMARK(BM_OpenInbox)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One frame with the inbox open (rows: 10,000), against one frame of the same scene without it (0).
void BM_FrameWithInboxOpen(benchmark::State& state) {
    using namespace engine;
    freshGame();
    const int n = static_cast<int>(state.range(0));
    storeMails(n);
    if (n > 0) Director::instance().getRunningScene()->addChild(LayerInbox::create());
    Director::instance().step(kFrame);
    for (auto _ : state) Director::instance().step(kFrame);
    freshGame();
}
BENCHMARK(BM_FrameWithInboxOpen)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
