// Stores raw bytes as the merge storage's slots and, after the first newline, its slot count, then
// reads them: the count stays within 3..100, every slot holds nothing or an item its chain has, a save
// and a load keep the slots, and storing and taking an item change only the slot they use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_storage.h"
#include "game/services/stored_int_list.h"

namespace {

void checkSlots() {
    const int count = LayerMergeStorage::slotCount();
    FUZZ_TRAP_IF(count < LayerMergeStorage::kFreeSlots || count > LayerMergeStorage::kMostSlots);
    const auto& types = LayerMergeStorage::types;
    const auto& levels = LayerMergeStorage::levels;
    FUZZ_TRAP_IF(types.size() != levels.size());
    FUZZ_TRAP_IF(types.size() < static_cast<size_t>(count) || types.size() > static_cast<size_t>(LayerMergeStorage::kMostSlots));
    for (size_t i = 0; i < types.size(); ++i) {
        FUZZ_TRAP_IF(types[i] < 0 || types[i] >= ItemMergeCell::kTypeCount);
        if (types[i] == kMergeEmpty) {
            FUZZ_TRAP_IF(levels[i] != 0);
        } else {
            FUZZ_TRAP_IF(levels[i] < 1 || levels[i] > ItemMergeCell::maxLevels[static_cast<size_t>(types[i])]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("merge_storage");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::resetState();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    auto& store = engine::SettingsStore::instance();
    store.setString(LayerMergeStorage::kStorageKey, input.substr(0, cut));
    if (cut != std::string::npos) store.setInt(LayerMergeStorage::kCountKey, atoiSaturating(input.substr(cut + 1)));

    LayerMergeStorage::load();
    checkSlots();

    // What is saved reads back as the same slots and saves the same text.
    LayerMergeStorage::save();
    const std::string saved = store.getString(LayerMergeStorage::kStorageKey);
    const std::vector<int> types = LayerMergeStorage::types;
    const std::vector<int> levels = LayerMergeStorage::levels;
    LayerMergeStorage::load();
    checkSlots();
    FUZZ_TRAP_IF(LayerMergeStorage::types != types || LayerMergeStorage::levels != levels);
    LayerMergeStorage::save();
    FUZZ_TRAP_IF(store.getString(LayerMergeStorage::kStorageKey) != saved);

    // Storing an item fills the first empty owned slot, and taking it back empties that slot only.
    const int count = LayerMergeStorage::slotCount();
    size_t firstEmpty = types.size();
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        if (types[i] == kMergeEmpty) {
            firstEmpty = i;
            break;
        }
    }
    FUZZ_TRAP_IF(LayerMergeStorage::hasSpace() != (firstEmpty < types.size()));
    const bool stored = LayerMergeStorage::addItem(kMergeFood, 3);
    FUZZ_TRAP_IF(stored != (firstEmpty < types.size()));
    std::vector<int> expected = types;
    if (stored) expected[firstEmpty] = kMergeFood;
    LayerMergeStorage::load();
    FUZZ_TRAP_IF(LayerMergeStorage::types != expected);
    if (stored) {
        FUZZ_TRAP_IF(!LayerMergeStorage::removeItem(kMergeFood, 3));
        LayerMergeStorage::load();
        // The food taken is the first one held, which is no later than the one just stored.
        int removed = 0;
        for (size_t i = 0; i < types.size(); ++i) removed += LayerMergeStorage::types[i] != expected[i];
        FUZZ_TRAP_IF(removed != 1);
    }
    LayerMergeStorage::addSlots(1);
    FUZZ_TRAP_IF(LayerMergeStorage::slotCount() != (count < LayerMergeStorage::kMostSlots ? count + 1 : count));
    LayerMergeStorage::load();
    checkSlots();
    LayerMergeStorage::resetProgress();
    LayerMergeStorage::load();
    for (int t : LayerMergeStorage::types) FUZZ_TRAP_IF(t != kMergeEmpty);
    fuzzing::trapOnRawLogBytes();
    fuzzing::finishRun();
    return 0;
}
