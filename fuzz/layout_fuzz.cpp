// Feeds raw bytes to the layout loader as a layout file, then builds what it accepts into the running
// scene and plays its timeline: the whole range, then each named range, over a few frames.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/layout.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr const char* kFile = "layouts/fuzzed.json";

// A timeline played once over from..to stands on to and has stopped after (to - from) / 60 s.
void playToEnd(engine::Timeline* timeline, int from, int to) {
    timeline->gotoFrameAndPlay(from, to, false);
    fuzzing::stepFrames(2);
    engine::Director::instance().step(static_cast<float>(to - from) / engine::Timeline::kFrameRate + 1.0f);
    FUZZ_TRAP_IF(timeline->isPlaying() || timeline->getCurrentFrame() != to);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("layout");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::writeScratch(kFile, std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Scene* scene = fuzzing::runningScene();

    // Held here so that they can be looked at once the scene has let go of them.
    engine::Ref<engine::Node> root = engine::Layout::loadNode(kFile);
    engine::Ref<engine::Timeline> timeline = engine::Layout::loadTimeline(kFile);
    // Both come from the same checked file: one is made exactly when the other is.
    FUZZ_TRAP_IF(!root != !timeline);
    if (root) {
        scene->addChild(root.get());
        root->runAction(timeline.get());
        // The cached form builds a second, equal tree.
        engine::Node* again = engine::Layout::loadNode(kFile);
        FUZZ_TRAP_IF(!again || again->getChildrenCount() != root->getChildrenCount());

        int last = timeline->getDuration();
        FUZZ_TRAP_IF(last < 0);
        playToEnd(timeline.get(), 0, last);
        int played = 0;
        for (const auto& [name, range] : timeline->data().ranges) {
            FUZZ_TRAP_IF(range.first < 0 || range.first > range.second || range.second > last);
            FUZZ_TRAP_IF(!timeline->play(name, true));
            fuzzing::stepFrames(3);
            if (++played == 4) break;
        }
        root->removeFromParent();
        FUZZ_TRAP_IF(root->getParent() || scene->getChildrenCount() != 0);
        fuzzing::stepFrames(1);
    }
    timeline.reset();
    root.reset();
    fuzzing::finishRun();
    return 0;
}
