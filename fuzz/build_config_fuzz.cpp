// Stores raw bytes as the island's build record and reads it back: the record always has its slots,
// survives a save and a load unchanged, every question the map asks of it answers within range, and a
// view built on it shows what it holds without changing it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "fuzz/fuzz_support.h"
#include "game/building/scene_build_island.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("build_config");
    engine::Files::instance().addSearchPath(TILECORE_ASSET_DIR);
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

    // Every item value reads within 0..3 and agrees with the built test; nothing past the islands
    // has a value, a cost or a picture.
    for (int i = 0; i < SceneBuildIsland::kIslandCount; ++i) {
        for (int item = -1; item <= SceneBuildIsland::itemCouns[i]; ++item) {
            const int value = SceneBuildIsland::itemValue(i, item);
            FUZZ_TRAP_IF(value < 0 || value > SceneBuildIsland::kMaxItemValue);
            FUZZ_TRAP_IF(SceneBuildIsland::isItemBuilt(i, item) != (value > 0));
            const bool known = item >= 0 && item < SceneBuildIsland::itemCouns[i];
            FUZZ_TRAP_IF(!known && (value != 0 || SceneBuildIsland::itemCost(i, item) != 0 ||
                                    !SceneBuildIsland::getHallFrameName(i, item, 0).empty()));
        }
    }
    // At most three offers, each an unbuilt item of the current island, in its offer order, once.
    const std::vector<int> offers = SceneBuildIsland::offeredItems();
    FUZZ_TRAP_IF(offers.size() > 3);
    const std::vector<int>& order = SceneBuildIsland::buildOrder(island);
    std::size_t at = 0;
    for (int item : offers) {
        FUZZ_TRAP_IF(item < 0 || item >= SceneBuildIsland::itemCouns[island]);
        FUZZ_TRAP_IF(SceneBuildIsland::isItemBuilt(island, item));
        while (at < order.size() && order[at] != item) ++at;
        FUZZ_TRAP_IF(at == order.size());
        ++at;
    }
    // The affordable count never passes the unbuilt items.
    const int affordable = SceneBuildIsland::canBuildItem();
    FUZZ_TRAP_IF(affordable > SceneBuildIsland::itemCouns[island] - SceneBuildIsland::getIslandFinishedCount(island));

    // A view on that record shows exactly the built items of its island, and its badge the count.
    if (SceneBuildIsland* view = SceneBuildIsland::create()) {
        fuzzing::runningScene()->addChild(view);
        view->refresh();
        for (int item = 0; item < SceneBuildIsland::itemCouns[island]; ++item) {
            const engine::Node* node = view->itemNode(item);
            FUZZ_TRAP_IF(node && node->isVisible() != SceneBuildIsland::isItemBuilt(island, item));
        }
        FUZZ_TRAP_IF(view->badgeLabel() && view->badgeLabel()->getString() != std::to_string(affordable));
        view->removeFromParent();
    }
    FUZZ_TRAP_IF(SceneBuildIsland::configs != loaded);

    SceneBuildIsland::saveConfig();
    SceneBuildIsland::resetStatics();
    SceneBuildIsland::loadConfig();
    FUZZ_TRAP_IF(SceneBuildIsland::configs != loaded);
    fuzzing::resetState();
    return 0;
}
