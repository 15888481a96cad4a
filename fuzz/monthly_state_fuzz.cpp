// Stores raw bytes as the monthly collection's state: the collected steps of both tracks, the stored
// month, its year and the count of won levels (pieces split at newlines; a piece that reads as a number
// is stored as one, any other as text), then reads and plays it: always 30 flags a track, claimable
// counts within 0..60, no claim of a step not reached, each claim once, and a saved list that reads
// back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/puzzle/level_store.h"
#include "game/shop/monthly_collection_layer.h"

namespace {

using M = MonthlyCollectionLayer;

std::vector<std::string> pieces(const std::string& input, std::size_t count) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (out.size() + 1 < count) {
        const std::size_t cut = input.find('\n', start);
        if (cut == std::string::npos) break;
        out.push_back(input.substr(start, cut - start));
        start = cut + 1;
    }
    out.push_back(start <= input.size() ? input.substr(start) : std::string());
    out.resize(count);
    return out;
}

// A number as a number (a double, so values past the int range come too), anything else as text.
void storeRaw(const char* key, const std::string& text) {
    auto& store = engine::SettingsStore::instance();
    if (text.empty()) return;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end && *end == '\0' && value == value)
        store.setDouble(key, value);
    else
        store.setString(key, text);
}

void checkFlags() {
    FUZZ_TRAP_IF(M::collected.size() != static_cast<std::size_t>(M::kSteps));
    FUZZ_TRAP_IF(M::collectedVip.size() != static_cast<std::size_t>(M::kSteps));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("monthly_state");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> p = pieces(input, 6);
    auto& store = engine::SettingsStore::instance();
    store.setString(M::kCollectedKey, p[0]);
    store.setString(M::kCollectedVipKey, p[1]);
    storeRaw(M::kMonthKey, p[2]);
    storeRaw(M::kYearKey, p[3]);
    storeRaw(M::kFinishedLevelKey, p[4]);
    storeRaw(M::kVipKey, p[5]);
    LevelStore::setCurrentLevel(60 + static_cast<int>(size % 20));

    M::loadCollected();
    checkFlags();
    const int month = M::monthIndex();
    FUZZ_TRAP_IF(month < 1 || month > 12);
    FUZZ_TRAP_IF(M::finishedLevels() < 0 || M::reachedSteps() < 0);
    int claimable = M::claimableCount();
    FUZZ_TRAP_IF(claimable < 0 || claimable > 2 * M::kSteps);

    if (size % 2) {
        M::checkMonth();
        if (LevelStore::currentLevel() >= M::kFirstLevel) FUZZ_TRAP_IF(M::isNewMonth());
        M::countFinishedLevel();
        claimable = M::claimableCount();
        FUZZ_TRAP_IF(claimable < 0 || claimable > 2 * M::kSteps);
    }

    // Every claim the state allows, once; none of a step not reached.
    const int k = M::reachedSteps();
    int taken = 0;
    for (int step = -1; step <= M::kSteps; ++step) {
        for (bool vip : {false, true}) {
            const bool took = M::takeStep(step, vip);
            checkFlags();
            FUZZ_TRAP_IF(took && (step < 0 || step >= k || step >= M::kSteps));
            FUZZ_TRAP_IF(took && vip && !M::isVip());
            FUZZ_TRAP_IF(took && M::takeStep(step, vip));
            taken += took;
        }
    }
    FUZZ_TRAP_IF(taken != claimable);
    FUZZ_TRAP_IF(M::claimableCount() != 0);

    // The saved lists read back flag for flag.
    const std::vector<bool> free = M::collected, paid = M::collectedVip;
    M::clearLoaded();
    M::loadCollected();
    FUZZ_TRAP_IF(M::collected != free || M::collectedVip != paid);
    // A claim writes both lists whole: 30 fields of one digit each.
    for (const char* key : {M::kCollectedKey, M::kCollectedVipKey})
        FUZZ_TRAP_IF(taken > 0 && store.getString(key, "").size() != static_cast<std::size_t>(2 * M::kSteps - 1));

    fuzzing::finishRun();
    return 0;
}
