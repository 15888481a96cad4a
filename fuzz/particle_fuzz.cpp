// Feeds raw bytes to the particle loader as a particle descriptor, then runs the system in the running
// scene until its duration has passed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/effects.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("particle");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::writeScratch("fx/fuzzed.plist", std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Scene* scene = fuzzing::runningScene();

    engine::Ref<engine::ParticleSystem> system = engine::ParticleSystem::create("fx/fuzzed.plist");
    // A descriptor only gives the duration: the system is made whatever the file holds.
    if (!system) __builtin_trap();
    const float duration = system->getDuration();
    if (std::isnan(duration)) __builtin_trap();
    if (system->isForever() != (duration < 0) || (duration < 0 && duration != engine::ParticleSystem::kDurationForever))
        __builtin_trap();

    system->setAutoRemoveOnFinish(true);
    scene->addChild(system.get());
    fuzzing::stepFrames(2);
    if (system->isForever() || duration > 1e6f) {
        // Still emitting: it stays until it is stopped.
        if (!system->isActive() || system->getParent() != scene) __builtin_trap();
        system->stopSystem();
    } else {
        engine::Director::instance().step(duration + 1.0f);
    }
    fuzzing::stepFrames(1);
    // Stopped, it has left the scene by itself.
    if (system->isActive() || system->getParent()) __builtin_trap();

    system.reset();
    fuzzing::finishRun();
    return 0;
}
