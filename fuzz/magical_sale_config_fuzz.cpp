// Stores raw bytes as the magical sale's progress, then reads and plays it: always four entries, the
// level within 0..4 and the bar within 0..3 at every step, pending stars never negative, each run of
// the progress one level up with an empty bar, at most four runs before the sale stands at its top, and
// a saved list that reads back as it was.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/shop/magical_sale_layer.h"

namespace {

using M = MagicalSaleLayer;

void checkRanges() {
    FUZZ_TRAP_IF(M::configs.size() != static_cast<std::size_t>(M::kEntryCount));
    FUZZ_TRAP_IF(M::level() < 0 || M::level() > M::kTopLevel);
    FUZZ_TRAP_IF(M::barStars() < 0 || M::barStars() > M::kBarSize);
    FUZZ_TRAP_IF(M::pendingStars() < 0);
    const int bonus = M::bonusPercent(M::level());
    FUZZ_TRAP_IF(bonus < 0 || bonus > 210);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("magical_sale_config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    auto& store = engine::SettingsStore::instance();
    store.setString(M::kConfigKey, input);
    M::configs.clear();
    M::loadConfig();
    checkRanges();
    M::shouldShow();

    // Won stars on top of what is stored, as the level-complete screen adds them.
    if (size % 3 == 0) {
        const int64_t won = static_cast<int64_t>(size % 7);
        M::setPendingStars(static_cast<int>(std::min<int64_t>(int64_t{M::pendingStars()} + won, INT_MAX)));
    }
    checkRanges();

    int runs = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int before = M::level();
        const bool wasTop = M::configs[0] > M::kTopLevel - 1;
        const bool waited = M::configs[2] >= 1;
        M::Pour pour;
        const bool ran = M::pourPendingStars(pour);
        checkRanges();
        FUZZ_TRAP_IF(ran != (waited && !wasTop));
        if (!ran) {
            FUZZ_TRAP_IF(M::level() != before);
            // Stars for a later level; none here.
            M::setPendingStars(1);
            continue;
        }
        ++runs;
        FUZZ_TRAP_IF(pour.fromLevel != before || M::level() != before + 1);
        FUZZ_TRAP_IF(M::barStars() != 0);
        FUZZ_TRAP_IF(pour.barShown < pour.barBefore || pour.barShown > M::kBarSize);
        M::markShown();
    }
    FUZZ_TRAP_IF(runs > M::kTopLevel);
    FUZZ_TRAP_IF(M::level() != M::kTopLevel);

    // The saved list reads back entry for entry.
    const std::vector<int> kept = M::configs;
    M::configs.clear();
    M::loadConfig();
    FUZZ_TRAP_IF(M::configs != kept);

    M::reset();
    FUZZ_TRAP_IF(store.getString(M::kConfigKey, "") != "0*0*0*0");
    checkRanges();

    fuzzing::finishRun();
    return 0;
}
