// Stores raw bytes as the journey event's settings and loads them, then saves them and spends and gains
// dice: what was read must survive a save and a load, and the dice never go below zero.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/journey/journey_state.h"

namespace {
constexpr const char* kKey = "asiajourney_config";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("journey_settings");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& store = engine::SettingsStore::instance();
    store.setString(kKey, std::string(reinterpret_cast<const char*>(data), size));
    JourneyState::resetCache();
    JourneyState::load();
    const std::vector<int> loaded = JourneyState::configs;
    // Padded or cut to its slots, however many fields were stored.
    FUZZ_TRAP_IF(loaded.size() != static_cast<std::size_t>(JourneyState::kSlotCount));

    JourneyState::save();
    JourneyState::resetCache();
    JourneyState::load();
    FUZZ_TRAP_IF(JourneyState::configs != loaded);

    // A spend never leaves less than none, and a gain counts from what is left (a stored negative
    // count is none).
    const int64_t held = std::max(0, loaded[JourneyState::kDiceSlot]);
    const int64_t afterSpend = std::max<int64_t>(0, held - 7);
    JourneyState::addDice(-7);
    FUZZ_TRAP_IF(JourneyState::configs[JourneyState::kDiceSlot] != afterSpend);
    const int64_t afterGain = std::min<int64_t>(afterSpend + 3, INT_MAX);
    JourneyState::addDice(3);
    FUZZ_TRAP_IF(JourneyState::configs[JourneyState::kDiceSlot] != afterGain);
    JourneyState::resetCache();
    JourneyState::load();
    FUZZ_TRAP_IF(JourneyState::configs.size() != loaded.size());
    FUZZ_TRAP_IF(JourneyState::configs[JourneyState::kDiceSlot] != afterGain);

    fuzzing::finishRun();
    return 0;
}
