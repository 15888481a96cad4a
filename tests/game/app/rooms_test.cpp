// The rooms of game/ read bottom-up: a room includes only rooms below it (docs/rooms.md). Reads the
// include lines of every source file of game/ and fails on an include that reaches up, apart from
// the few upward ones that are still left (listed here by the header they name, so that moving code
// between files of a room does not matter, and a new upward header does).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The rooms from the bottom; the events' folders share one floor.
const std::map<std::string, int> kFloor = {
    {"services", 0}, {"inventory", 1},   {"puzzle", 2},     {"map", 3},      {"shop", 4},     {"dice_events", 4},
    {"journey", 4},  {"minigames", 4},   {"building", 4},   {"merge", 4},    {"app", 5},
};

// Upward includes that are left, by the including room.
const std::map<std::string, std::set<std::string>> kLeftUpward = {
    {"inventory",
     {"building/scene_villa.h", "map/main_map_scene.h"}},
    {"puzzle",
     {"map/main_map_scene.h", "map/play_scene.h", "map/quest_icon.h", "map/layer_guide.h", "map/map_popups.h",
      "building/scene_villa.h", "minigames/layer_tournament.h", "minigames/layer_magic_pair_start.h",
      "minigames/layer_wish_wheel.h", "merge/scene_merge.h", "shop/monthly_collection_layer.h",
      "shop/piggy_bank_layer.h", "shop/piggy_bank_save_layer.h", "shop/treasure_express_layer.h"}},
    {"map",
     {"building/node_build_button.h", "building/scene_build_island.h", "building/scene_villa.h",
      "journey/journey_state.h", "merge/node_merge_ticket.h", "merge/scene_merge.h", "minigames/layer_jigsaw_board.h",
      "minigames/node_magic_pair_ticket.h", "minigames/node_wish_wheel_ticket.h", "shop/monthly_collection_layer.h",
      "shop/treasure_express_layer.h", "shop/treasure_express_level_node.h"}},
};

struct Include {
    std::string file;
    std::string room;
    std::string header;  // "room/name.h"
};

// Every include of a game/ header by a file of a room of game/.
std::vector<Include> gameIncludes() {
    std::vector<Include> out;
    const std::regex line(R"(^\s*#\s*include\s*"game/(\w+)/([^"]+)\")");
    const fs::path root = fs::path(TILECORE_SOURCE_DIR) / "game";
    for (const auto& [room, floor] : kFloor) {
        const fs::path dir = root / room;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::string text;
            std::smatch m;
            while (std::getline(in, text))
                if (std::regex_search(text, m, line))
                    out.push_back({fs::relative(entry.path(), root).string(), room, m[1].str() + "/" + m[2].str()});
        }
    }
    return out;
}

int floorOf(const std::string& room) {
    const auto it = kFloor.find(room);
    return it == kFloor.end() ? -1 : it->second;
}

TEST(RoomsTest, EveryRoomIncludesOnlyRoomsBelowItApartFromTheListedLeftovers) {
    const std::vector<Include> includes = gameIncludes();
    // The scan reads real files: a moved tree would pass with nothing read.
    ASSERT_GT(includes.size(), 500u);
    for (const Include& inc : includes) {
        const std::string target = inc.header.substr(0, inc.header.find('/'));
        ASSERT_NE(floorOf(target), -1) << inc.file << " includes " << inc.header << ", a room not in the list";
        if (floorOf(target) <= floorOf(inc.room)) continue;
        const auto left = kLeftUpward.find(inc.room);
        const bool listed = left != kLeftUpward.end() && left->second.count(inc.header) > 0;
        EXPECT_TRUE(listed) << inc.file << " includes " << inc.header << ", a room above it";
    }
}

TEST(RoomsTest, ServicesIncludeNothingOfTheGameAboveThem) {
    int services = 0;
    for (const Include& inc : gameIncludes()) {
        if (inc.room != "services") continue;
        ++services;
        EXPECT_EQ(inc.header.rfind("services/", 0), 0u) << inc.file << " includes " << inc.header;
    }
    EXPECT_GT(services, 50);
}

}  // namespace
