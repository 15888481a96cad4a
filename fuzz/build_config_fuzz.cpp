// Stores raw bytes as the island's build record and reads it back: the record always has its slots,
// survives a save and a load unchanged, and every question the map asks of it answers within range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/building/scene_build_island.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("build_config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& store = engine::SettingsStore::instance();
    store.setString(SceneBuildIsland::kConfigKey, std::string(reinterpret_cast<const char*>(data), size));
    SceneBuildIsland::resetStatics();
    SceneBuildIsland::loadConfig();
    const std::vector<int32_t> loaded = SceneBuildIsland::configs;
    FUZZ_TRAP_IF(loaded.size() < static_cast<std::size_t>(SceneBuildIsland::kConfigSlots));

    const int island = SceneBuildIsland::currentIsland();
    FUZZ_TRAP_IF(island < 0 || island >= SceneBuildIsland::kIslandCount);
    FUZZ_TRAP_IF(SceneBuildIsland::canBuildItem() < 0);
    for (int i = 0; i < SceneBuildIsland::kIslandCount; ++i) {
        const int done = SceneBuildIsland::getIslandFinishedCount(i);
        FUZZ_TRAP_IF(done < 0 || done > SceneBuildIsland::itemCouns[i]);
    }
    (void)SceneBuildIsland::shouldShowButtonGuide();

    SceneBuildIsland::saveConfig();
    SceneBuildIsland::resetStatics();
    SceneBuildIsland::loadConfig();
    FUZZ_TRAP_IF(SceneBuildIsland::configs != loaded);
    return 0;
}
