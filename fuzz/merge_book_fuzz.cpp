// Stores raw bytes as the merge book's discovered and claimed lists (split at the first newline), then
// reads them: each list holds 272 flags, a save and a load keep them, the badge counts no more than the
// book's reward cells, and a discovery and a claim change only their own flag.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/merge/layer_merge_set.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("merge_book");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::resetState();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    auto& store = engine::SettingsStore::instance();
    store.setString(LayerMergeSet::kUnlockKey, input.substr(0, cut));
    store.setString(LayerMergeSet::kClaimKey, cut == std::string::npos ? std::string() : input.substr(cut + 1));

    LayerMergeSet::isUnlocked(1, 1);
    LayerMergeSet::isClaimed(1, 1);
    const int unclaimed = LayerMergeSet::unclaimedCount();
    FUZZ_TRAP_IF(unclaimed < 0 || unclaimed > 15 * 12);
    FUZZ_TRAP_IF(LayerMergeSet::unlocks.size() != static_cast<std::size_t>(LayerMergeSet::kFlagCount));
    FUZZ_TRAP_IF(LayerMergeSet::claims.size() != static_cast<std::size_t>(LayerMergeSet::kFlagCount));

    // A discovery and a claim: saved in full, read back the same, nothing else changed.
    const bool was = LayerMergeSet::isUnlocked(7, 9);
    std::vector<bool> unlocks = LayerMergeSet::unlocks;
    std::vector<bool> claims = LayerMergeSet::claims;
    LayerMergeSet::setUnlocked(7, 9, !was);
    LayerMergeSet::setClaimed(7, 9, true);
    unlocks[7 * 17 + 9] = !was;
    claims[7 * 17 + 9] = true;
    LayerMergeSet::resetStatics();
    FUZZ_TRAP_IF(LayerMergeSet::isUnlocked(7, 9) != !was);
    FUZZ_TRAP_IF(LayerMergeSet::unlocks != unlocks);
    FUZZ_TRAP_IF(!LayerMergeSet::isClaimed(7, 9));
    FUZZ_TRAP_IF(LayerMergeSet::claims != claims);
    FUZZ_TRAP_IF(LayerMergeSet::isUnlocked(16, 0) || LayerMergeSet::isClaimed(-1, 3));

    LayerMergeSet::reset();
    FUZZ_TRAP_IF(LayerMergeSet::unclaimedCount() != 0);
    fuzzing::trapOnRawLogBytes();
    return 0;
}
