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
    if (!skeleton) __builtin_trap();
    scene->addChild(skeleton.get());
    int completions = 0;
    skeleton->setCompleteListener([&](int, const std::string&) { ++completions; });

    int track = 0;
    for (const auto& [name, seconds] : skeleton->getAnimations()) {
        if (!(seconds >= 0)) __builtin_trap();
        if (skeleton->getAnimationDuration(name) != seconds) __builtin_trap();
        // Track 0 loops, the others play once and queue a second play after a short delay.
        const bool loop = track == 0;
        if (!skeleton->setAnimation(track, name, loop)) __builtin_trap();
        if (!skeleton->addAnimation(track, name, false, 0.25f)) __builtin_trap();
        if (skeleton->getCurrentAnimationName(track) != name || skeleton->isLooping(track) != loop)
            __builtin_trap();
        if (++track == 3) break;
    }
    // A name the descriptor does not hold is refused and changes nothing.
    const std::string before = skeleton->getCurrentAnimationName(0);
    if (!skeleton->hasAnimation("\x01none") && skeleton->setAnimation(0, "\x01none", false)) __builtin_trap();
    if (skeleton->getCurrentAnimationName(0) != before) __builtin_trap();

    fuzzing::stepFrames(3);
    skeleton->setTimeScale(2.5f);
    fuzzing::stepFrames(2);
    if (track == 0 && completions != 0) __builtin_trap();

    skeleton->removeFromParent();
    skeleton.reset();
    fuzzing::finishRun();
    return 0;
}
