// Feeds raw bytes to the skeleton loader as the descriptor next to a skeleton file, then plays what it
// knows on a few tracks of a skeleton in the running scene.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/effects.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("skeleton");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::writeScratch("skel/fuzzed.json", std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Scene* scene = fuzzing::runningScene();

    engine::Ref<engine::SkeletonAnimation> skeleton =
        engine::SkeletonAnimation::create("skel/fuzzed.skel", "skel/fuzzed.atlas");
    // A descriptor only adds animations: the node is made whatever the file holds.
    FUZZ_TRAP_IF(!skeleton);
    scene->addChild(skeleton.get());
    int completions = 0;
    skeleton->setCompleteListener([&](int, const std::string&) { ++completions; });

    // The ordered list holds each known name once, and the look-up by index answers it.
    FUZZ_TRAP_IF(skeleton->getAnimationNames().size() != skeleton->getAnimations().size());
    for (int i = 0; i < skeleton->getAnimationCount(); ++i)
        FUZZ_TRAP_IF(!skeleton->hasAnimation(skeleton->getAnimationName(i)));
    FUZZ_TRAP_IF(!skeleton->getAnimationName(skeleton->getAnimationCount()).empty());
    FUZZ_TRAP_IF(!skeleton->getAnimationName(-1).empty());

    int track = 0;
    for (const auto& [name, seconds] : skeleton->getAnimations()) {
        FUZZ_TRAP_IF(!(seconds >= 0));
        FUZZ_TRAP_IF(skeleton->getAnimationDuration(name) != seconds);
        // Track 0 loops, the others play once and queue a second play after a short delay.
        const bool loop = track == 0;
        FUZZ_TRAP_IF(!skeleton->setAnimation(track, name, loop));
        FUZZ_TRAP_IF(!skeleton->addAnimation(track, name, false, 0.25f));
        FUZZ_TRAP_IF(skeleton->getCurrentAnimationName(track) != name || skeleton->isLooping(track) != loop);
        if (++track == 3) break;
    }
    // A name the descriptor does not hold is refused and changes nothing.
    const std::string before = skeleton->getCurrentAnimationName(0);
    FUZZ_TRAP_IF(!skeleton->hasAnimation("\x01none") && skeleton->setAnimation(0, "\x01none", false));
    FUZZ_TRAP_IF(skeleton->getCurrentAnimationName(0) != before);

    fuzzing::stepFrames(3);
    skeleton->setTimeScale(2.5f);
    fuzzing::stepFrames(2);
    FUZZ_TRAP_IF(track == 0 && completions != 0);

    skeleton->removeFromParent();
    skeleton.reset();
    fuzzing::finishRun();
    return 0;
}
