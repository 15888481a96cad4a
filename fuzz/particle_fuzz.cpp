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
    FUZZ_TRAP_IF(!system);
    const float duration = system->getDuration();
    FUZZ_TRAP_IF(std::isnan(duration));
    FUZZ_TRAP_IF(system->isForever() != (duration < 0));
    FUZZ_TRAP_IF(duration < 0 && duration != engine::ParticleSystem::kDurationForever);

    system->setAutoRemoveOnFinish(true);
    scene->addChild(system.get());
    fuzzing::stepFrames(2);
    if (system->isForever() || duration > 1e6f) {
        // Still emitting: it stays until it is stopped.
        FUZZ_TRAP_IF(!system->isActive() || system->getParent() != scene);
        system->stopSystem();
    } else {
        engine::Director::instance().step(duration + 1.0f);
    }
    fuzzing::stepFrames(1);
    // Stopped, it has left the scene by itself.
    FUZZ_TRAP_IF(system->isActive() || system->getParent());

    system.reset();
    fuzzing::finishRun();
    return 0;
}
