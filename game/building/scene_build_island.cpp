#include "game/building/scene_build_island.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/building/scene_villa.h"

namespace {

// A piece as the C library's decimal conversion reads it: what is not a number gives 0; a value past
// 32 bits reads as the nearest bound.
int32_t pieceValue(const std::string& piece) {
    const long long v = std::strtoll(piece.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

void SceneBuildIsland::loadConfig() {
    configs.clear();
    const std::string text = engine::SettingsStore::instance().getString(kConfigKey, "");
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (true) {
        const auto star = text.find('*', start);
        pieces.push_back(text.substr(start, star == std::string::npos ? std::string::npos : star - start));
        if (star == std::string::npos) break;
        start = star + 1;
    }
    // A record of one piece is no record.
    if (pieces.size() >= 2)
        for (const std::string& p : pieces) configs.push_back(pieceValue(p));
    while (configs.size() < kConfigSlots) configs.push_back(0);
}

void SceneBuildIsland::saveConfig() {
    if (configs.empty()) loadConfig();
    std::string text;
    for (std::size_t i = 0; i < configs.size(); ++i) {
        if (i) text += '*';
        text += std::to_string(configs[i]);
    }
    engine::SettingsStore::instance().setString(kConfigKey, text);
}

int32_t& SceneBuildIsland::slot(int index) {
    if (configs.empty()) loadConfig();
    return configs[static_cast<std::size_t>(index)];
}

int SceneBuildIsland::currentIsland() {
    const int32_t island = slot(kIslandSlot);
    return island >= 0 && island < kIslandCount ? island : 0;
}

int SceneBuildIsland::canBuildItem() {
    int budget = SceneVilla::getStarCount();
    const int island = currentIsland();
    const int first = island == 0 ? kFirstIslandItemSlot : kSecondIslandItemSlot;
    int n = 0;
    for (int i = 0; i < itemCouns[island]; ++i) {
        if (slot(first + i) >= 1) continue;
        if (budget >= kItemStars[island]) {
            ++n;
            budget -= kItemStars[island];
        }
    }
    return n;
}

int SceneBuildIsland::getIslandFinishedCount(int island) {
    if (island < 0 || island >= kIslandCount) return 0;
    const int first = island == 0 ? kFirstIslandItemSlot : kSecondIslandItemSlot;
    int n = 0;
    for (int i = 0; i < itemCouns[island]; ++i)
        if (slot(first + i) > 0) ++n;
    return n;
}

bool SceneBuildIsland::isButtonGuideDone() { return slot(kButtonGuideSlot) > 0; }

void SceneBuildIsland::setButtonGuideDone() {
    slot(kButtonGuideSlot) = 1;
    saveConfig();
}

bool SceneBuildIsland::isUnboxGuideDone() { return slot(kUnboxGuideSlot) > 0; }

void SceneBuildIsland::setUnboxGuideDone() {
    slot(kUnboxGuideSlot) = 1;
    saveConfig();
}

bool SceneBuildIsland::shouldShowButtonGuide() { return slot(kButtonGuideSlot) < 1 && canBuildItem() > 1; }

// --- placeholders until the record's rules are written
const std::vector<int>& SceneBuildIsland::buildOrder(int) {
    static const std::vector<int> none;
    return none;
}
std::string SceneBuildIsland::getHallFrameName(int, int, int) { return ""; }
void SceneBuildIsland::setCurrentSystemIndex(int) {}
bool SceneBuildIsland::isItemBuilt(int, int) { return false; }
int SceneBuildIsland::itemValue(int, int) { return 0; }
void SceneBuildIsland::setItemValue(int, int, int) {}
int SceneBuildIsland::itemCost(int, int) { return 0; }
std::vector<int> SceneBuildIsland::offeredItems() { return {}; }
int SceneBuildIsland::itemSlot(int, int) { return kFirstIslandItemSlot; }
