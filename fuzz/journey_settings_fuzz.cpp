// Stores raw bytes as the journey event's settings and loads them, then saves them and spends and gains
// dice: what was read must survive a save and a load, and the dice never go below zero. Every reader
// answers within its range however the slots were damaged, and no time left is ever negative.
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

bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }

int boostSecondsLeft(JourneyState::Boost boost) {
    return boost == JourneyState::Boost::ExtraCoins ? JourneyState::extraCoinsSecondsLeft()
                                                    : JourneyState::superDiceSecondsLeft();
}

// A purchase that the shop may sell runs the boost once delivered.
void buyIfSold(JourneyState::Boost boost) {
    const bool sold = JourneyState::canBuyBoost(boost);
    if (boost == JourneyState::Boost::ExtraCoins)
        JourneyState::addExtraCoinsTime();
    else
        JourneyState::addSuperDiceTime();
    FUZZ_TRAP_IF(sold && boostSecondsLeft(boost) == 0);
}

void readEverything() {
    using J = JourneyState;
    FUZZ_TRAP_IF(J::pieces() < 0);
    FUZZ_TRAP_IF(J::dice() < 0);
    FUZZ_TRAP_IF(!within(J::lastFace(), 0, J::kFaceCount));
    for (int face = -1; face <= J::kFaceCount; ++face) FUZZ_TRAP_IF(!within(J::facePoints(face), 1, 40));
    FUZZ_TRAP_IF(!within(J::tokenCell(), 0, J::kLastCell));
    FUZZ_TRAP_IF(!within(J::extraCoinsSecondsLeft(), 0, J::kExtraCoinsWindow));
    FUZZ_TRAP_IF(!within(J::superDiceSecondsLeft(), 0, J::kSuperDiceWindow - 1));
    for (int i = -1; i <= J::kBuildingCount; ++i) {
        const int top = i == J::kFinalBuilding ? J::kFinalBuildingTopLevel : J::kBuildingTopLevel;
        FUZZ_TRAP_IF(!within(J::buildingLevel(i), 0, top));
        FUZZ_TRAP_IF(!within(J::buildingTimerLeft(i), 0, J::kBuildingTimerSeconds - 1));
    }
    FUZZ_TRAP_IF(J::journeyCoins() < 0);
    FUZZ_TRAP_IF(!within(J::taskType(), 0, J::kTaskTypeCount - 1));
    FUZZ_TRAP_IF(J::taskTarget() < 1);
    FUZZ_TRAP_IF(!within(J::taskProgress(), 0, J::taskTarget()));
    FUZZ_TRAP_IF(!within(J::taskSecondsLeft(), 0, J::kTaskSeconds));
    FUZZ_TRAP_IF(J::finishedTasks() < 0);
    for (const J::Boost boost : {J::Boost::ExtraCoins, J::Boost::SuperDice}) {
        FUZZ_TRAP_IF(J::pendingBoostPurchases(boost) != 0);
        // Half an hour more fits while the boost runs with at least that much room in its window.
        const int window = boost == J::Boost::ExtraCoins ? J::kExtraCoinsWindow : J::kSuperDiceWindow - 1;
        const int left = boostSecondsLeft(boost);
        FUZZ_TRAP_IF(left > 0 && left <= window - J::kBoostSeconds && !J::canBuyBoost(boost));
    }
    J::shouldAutoShow();
}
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

    JourneyState::resetCache();
    JourneyState::load();
    readEverything();

    // The changes keep the readers in range too.
    const int face = JourneyState::lastFace();
    JourneyState::setLastFace(face + 1);
    JourneyState::addPieces(-13);
    JourneyState::addTaskProgress(static_cast<EAsiaJourneyTaskType>(JourneyState::taskType()), 7);
    buyIfSold(JourneyState::Boost::ExtraCoins);
    buyIfSold(JourneyState::Boost::SuperDice);
    JourneyState::setBuildingLevel(face, 1000);
    JourneyState::startBuildingTimer(face);
    readEverything();

    fuzzing::finishRun();
    return 0;
}
