/*
 * Holds the islands' build progress as one row of 32-bit numbers, saved in the settings as a
 * single text with '*' between the numbers. slot loads the row on first use; the getters read
 * through it, and the setters change one slot and then write the whole row back with saveConfig.
 * Item state goes through itemSlot, which maps an island and item to a place in the row, and
 * itemValue, which limits what was stored to the valid range. The prices, pictures and build
 * orders are fixed tables, and canBuildItem and offeredItems combine them with the record.
 */
#include "game/building/scene_build_island.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/building/scene_villa.h"

namespace {

// The slots whose stored item value was out of range, warned about once per load.
std::set<int> warnedSlots;

// Each item's style pictures, island 0 then island 1, in the folder "to/french/".
constexpr const char* kPictureFolder = "to/french/";
constexpr std::array<std::array<const char*, SceneBuildIsland::kStyles>, 19> kFirstIslandPictures{{
    {"boar_write.png", "boar_million.png", "cust_callback.png"},
    {"boar_handler.png", "boar_mother.png", "cust_subobject.png"},
    {"boar_hide.png", "boar_hardware.png", "cust_implementation.png"},
    {"boar_pole.png", "boar_build.png", "cust_hook.png"},
    {"boar_icecream.png", "boar_rank.png", "cust_quickly.png"},
    {"boar_cube.png", "boar_traffic.png", "cust_pet.png"},
    {"boar_office.png", "boar_hold.png", "cust_improve.png"},
    {"boar_distributed.png", "cust_fifth.png", "cust_everyone.png"},
    {"boar_enumerators.png", "cust_player.png", "cust_discrete.png"},
    {"boar_building.png", "boar_old.png", "cust_slowly.png"},
    {"boar_telephone.png", "boar_debug.png", "cust_viable.png"},
    {"boar_directive.png", "boar_cross.png", "cust_woman.png"},
    {"boar_splitter.png", "boar_traveling.png", "cust_conversation.png"},
    {"boar_support.png", "boar_configuration.png", "cust_compete.png"},
    {"boar_chess.png", "boar_more.png", "cust_persistence.png"},
    {"boar_numerical.png", "boar_constraint.png", "cust_there.png"},
    {"boar_wait.png", "boar_well.png", "cust_bee.png"},
    {"boar_inheritance.png", "boar_silently.png", "cust_traverse.png"},
    {"boar_bread.png", "boar_edi.png", "cust_path.png"},
}};
constexpr std::array<std::array<const char*, SceneBuildIsland::kStyles>, 15> kSecondIslandPictures{{
    {"cust_immutable.png", "cust_station.png", "cust_bitmap.png"},
    {"cust_paris.png", "cust_secret.png", "cust_operand.png"},
    {"cust_certainly.png", "cust_disassembler.png", "cust_qualified.png"},
    {"cust_nurse.png", "cust_dollar.png", "cust_polygon.png"},
    {"cust_each.png", "cust_authorization.png", "cust_commit.png"},
    {"cust_slider.png", "cust_partner.png", "cust_journalist.png"},
    {"cust_capital.png", "cust_queue.png", "cust_dirty.png"},
    {"cust_multithreaded.png", "cust_someone.png", "cust_composition.png"},
    {"cust_deaf.png", "cust_lifeboat.png", "cust_border.png"},
    {"cust_assignment.png", "cust_save.png", "cust_butter.png"},
    {"cust_appear.png", "cust_log.png", "cust_bring.png"},
    {"cust_shape.png", "cust_fourth.png", "cust_client_server.png"},
    {"cust_http.png", "cust_flash.png", "cust_knapsack.png"},
    {"cust_shortest.png", "cust_alone.png", "cust_russia.png"},
    {"cust_pull.png", "cust_micro.png", "cust_mangled.png"},
}};
// These let getHallFrameName index the tables with any item that knownItem accepts. They compare
// the declared sizes, not the rows filled in: a row left out would hold null pointers, so a new
// item needs its row as well as the new count.
static_assert(kFirstIslandPictures.size() == SceneBuildIsland::itemCouns[0]);
static_assert(kSecondIslandPictures.size() == SceneBuildIsland::itemCouns[1]);

// The island is tested first because the last test uses it as an index.
bool knownItem(int island, int item) {
    return island >= 0 && island < SceneBuildIsland::kIslandCount && item >= 0 &&
           item < SceneBuildIsland::itemCouns[island];
}

// A piece as the C library's decimal conversion reads it: what is not a number gives 0; a value past
// 32 bits reads as the nearest bound.
int32_t pieceValue(const std::string& piece) {
    // Reading into 64 bits first makes the 32-bit limits testable. Digits followed by other text
    // count up to that text, so "12x" gives 12.
    const long long v = std::strtoll(piece.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

// Replaces the row in memory with the stored one. "1*0*7" gives 1, 0, 7 and then zeros up to
// kConfigSlots, so a shorter record still fills every slot. A longer one keeps its extra numbers,
// and saveConfig writes them back.
void SceneBuildIsland::loadConfig() {
    configs.clear();
    warnedSlots.clear();
    const std::string text = engine::SettingsStore::instance().getString(kConfigKey, "");
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    // Each pass takes the text up to the next star, and the last takes the rest. Text without a
    // star gives exactly one piece, which the size test below then drops.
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
    // Without this, saving before the first load would overwrite the stored record with an empty
    // text.
    if (configs.empty()) loadConfig();
    std::string text;
    for (std::size_t i = 0; i < configs.size(); ++i) {
        if (i) text += '*';
        text += std::to_string(configs[i]);
    }
    engine::SettingsStore::instance().setString(kConfigKey, text);
}

// The index isn't checked here, so a -1 from itemSlot must be caught by the caller. The reference
// points into configs and must not be kept across a loadConfig, which refills it.
int32_t& SceneBuildIsland::slot(int index) {
    if (configs.empty()) loadConfig();
    return configs[static_cast<std::size_t>(index)];
}

// A stored island out of range reads as island 0 while the record stays as it is. Callers rely on
// this to index the per-island tables.
int SceneBuildIsland::currentIsland() {
    const int32_t island = slot(kIslandSlot);
    return island >= 0 && island < kIslandCount ? island : 0;
}

// Spends the stars on paper, going through the unbuilt items by number, not by price or build
// order. One that is too dear is passed over and the search goes on: 10 stars against prices 4, 8
// and 5 buy the first and the third, so the result is 2.
int SceneBuildIsland::canBuildItem() {
    int budget = SceneVilla::getStarCount();
    const int island = currentIsland();
    int n = 0;
    for (int i = 0; i < itemCouns[island]; ++i) {
        if (isItemBuilt(island, i)) continue;
        const int cost = itemCost(island, i);
        if (budget >= cost) {
            ++n;
            budget -= cost;
        }
    }
    return n;
}

int SceneBuildIsland::getIslandFinishedCount(int island) {
    if (island < 0 || island >= kIslandCount) return 0;
    int n = 0;
    for (int i = 0; i < itemCouns[island]; ++i)
        if (isItemBuilt(island, i)) ++n;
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

// At least two items must be payable together from the present stars, since canBuildItem takes
// each price off before it looks at the next.
bool SceneBuildIsland::shouldShowButtonGuide() { return slot(kButtonGuideSlot) < 1 && canBuildItem() > 1; }

// offeredItems sees only what is listed here, so an item left out of its island's list would never
// be offered. Item 3 leads the first list, which makes it the single offer for a new player on
// island 0. The lists are static, so the returned reference stays valid.
const std::vector<int>& SceneBuildIsland::buildOrder(int island) {
    static const std::vector<int> first{3, 17, 18, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    static const std::vector<int> second{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    static const std::vector<int> none;
    if (island == 0) return first;
    if (island == 1) return second;
    return none;
}

// Island 0, item 0, style 2 gives "to/french/cust_callback.png". An unknown island, item or style
// gives an empty name.
std::string SceneBuildIsland::getHallFrameName(int island, int item, int style) {
    if (!knownItem(island, item) || style < 0 || style >= kStyles) return "";
    const auto u = static_cast<std::size_t>(item);
    const auto k = static_cast<std::size_t>(style);
    std::string path = kPictureFolder;
    path += island == 0 ? kFirstIslandPictures[u][k] : kSecondIslandPictures[u][k];
    return path;
}

void SceneBuildIsland::setCurrentSystemIndex(int island) {
    if (island < 0 || island >= kIslandCount) {
        TC_WARN("build record: no island %d; the current island stays", island);
        return;
    }
    slot(kIslandSlot) = island;
    saveConfig();
}

// Each island has its own run of consecutive slots. The runs must stay clear of each other and of
// the island and guide slots, and moving a start would make saved records read wrongly.
int SceneBuildIsland::itemSlot(int island, int item) {
    if (!knownItem(island, item)) return -1;
    return (island == 0 ? kFirstIslandItemSlot : kSecondIslandItemSlot) + item;
}

int SceneBuildIsland::itemValue(int island, int item) {
    const int index = itemSlot(island, item);
    if (index < 0) return 0;
    const int32_t stored = slot(index);
    const int value = std::clamp<int32_t>(stored, 0, kMaxItemValue);
    // The insert succeeds only the first time for a slot, so a bad value that is read on every
    // redraw is logged once until the next load. The stored number itself is not corrected: -4
    // reads as 0, not built, and stays -4 in the record.
    if (value != stored && warnedSlots.insert(index).second)
        TC_WARN("build record: slot %d holds %d, read as %d", index, static_cast<int>(stored), value);
    return value;
}

bool SceneBuildIsland::isItemBuilt(int island, int item) { return itemValue(island, item) > 0; }

void SceneBuildIsland::setItemValue(int island, int item, int value) {
    const int index = itemSlot(island, item);
    if (index < 0) {
        TC_WARN("build record: no item %d on island %d; nothing stored", item, island);
        return;
    }
    // Limited on the way in as well, so a value set here reads back unchanged and without a
    // warning.
    slot(index) = std::clamp(value, 0, kMaxItemValue);
    saveConfig();
}

// An unknown item costs 0, which any budget covers, so a caller must not take a zero price as
// proof that the item exists.
int SceneBuildIsland::itemCost(int island, int item) {
    if (!knownItem(island, item)) return 0;
    const auto u = static_cast<std::size_t>(item);
    return island == 0 ? buildItemNeedStars[u] : buildItemNeedStars2[u];
}

// Collects the first three unbuilt items in build order, or fewer near the end of the island. With
// items 3 and 17 built on island 0 the offers are 18, 0 and 1; a finished island gives an empty
// list.
std::vector<int> SceneBuildIsland::offeredItems() {
    const int island = currentIsland();
    std::vector<int> offers;
    for (int item : buildOrder(island)) {
        if (isItemBuilt(island, item)) continue;
        offers.push_back(item);
        if (offers.size() == 3) break;
    }
    // A new player is offered the first island's item 3 alone, until it is built.
    if (!isItemBuilt(0, 3) && offers.size() > 1) offers.erase(offers.begin() + 1, offers.end());
    return offers;
}
