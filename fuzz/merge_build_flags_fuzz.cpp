// Stores raw bytes as the merge build track's index and part flags (split at newlines: the index, then
// builds 0 to 4), then reads them: every count is in its build's range, the flags hold 29 entries, a
// save and a load keep them, and the ready list only takes unplaced parts of the current build, once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/layer_merge_build.h"
#include "game/services/stored_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("merge_build_flags");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::resetState();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() < 6) {
        const std::size_t cut = input.find('\n', start);
        parts.push_back(input.substr(start, cut == std::string::npos ? cut : cut - start));
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    auto& store = engine::SettingsStore::instance();
    store.setString(LayerMergeBuild::kIndexKey, parts[0]);
    for (std::size_t b = 1; b < parts.size(); ++b)
        store.setString(numberedKey(LayerMergeBuild::kFinishedKeyPrefix, static_cast<int>(b - 1)), parts[b]);

    const int current = LayerMergeBuild::currentBuild();
    FUZZ_TRAP_IF(current < 0 || current > LayerMergeBuild::kBuildCount);
    FUZZ_TRAP_IF(LayerMergeBuild::currentBuildSize() < 13 || LayerMergeBuild::currentBuildSize() > 29);
    const int chains = LayerMergeBuild::unlockedChainCount();
    FUZZ_TRAP_IF(chains != 8 && chains != 10 && chains != 12 && chains != 14);
    for (int b = 0; b < LayerMergeBuild::kBuildCount; ++b) {
        const int n = LayerMergeBuild::finishedCount(b);
        FUZZ_TRAP_IF(n < 0 || n > LayerMergeBuild::counts[b]);
        FUZZ_TRAP_IF(LayerMergeBuild::finished.size() != static_cast<std::size_t>(LayerMergeBuild::kSlots));
        const std::vector<bool> flags = LayerMergeBuild::finished;
        LayerMergeBuild::saveFinished();
        LayerMergeBuild::resetStatics();
        FUZZ_TRAP_IF(LayerMergeBuild::finishedCount(b) != n);
        FUZZ_TRAP_IF(LayerMergeBuild::finished != flags);
    }
    // Every item of the current build offered twice: the list holds each unplaced pair once.
    if (current < LayerMergeBuild::kBuildCount) {
        for (int round = 0; round < 2; ++round)
            for (int j = 0; j < LayerMergeBuild::counts[current]; ++j)
                ItemMergeBuildIcon::addReadyItem(LayerMergeBuild::buildItems[current][j].first,
                                                 LayerMergeBuild::buildItems[current][j].second);
        for (const auto& [type, level] : ItemMergeBuildIcon::finishedItems) {
            FUZZ_TRAP_IF(!LayerMergeBuild::isOpenBuildItem(type, level));
            FUZZ_TRAP_IF(std::count(ItemMergeBuildIcon::finishedItems.begin(), ItemMergeBuildIcon::finishedItems.end(),
                                    std::pair{type, level}) != 1);
        }
        // No item is held: nothing is placed.
        for (int j = 0; j < LayerMergeBuild::counts[current]; ++j) FUZZ_TRAP_IF(LayerMergeBuild::placePart(j));
    } else {
        FUZZ_TRAP_IF(LayerMergeBuild::isOpenBuildItem(14, 16));
    }
    fuzzing::trapOnRawLogBytes();
    return 0;
}
