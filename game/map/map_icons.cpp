/*
 * Keeps the map's icon entries in one table, sorted on insertion, so readers need not sort.
 */
#include "game/map/map_icons.h"

#include <algorithm>

namespace {
std::vector<MapIconEntry>& table() {
    static std::vector<MapIconEntry> icons;
    return icons;
}
}  // namespace

void addMapIcon(const MapIconEntry& entry) {
    auto& t = table();
    t.erase(std::remove_if(t.begin(), t.end(), [&](const MapIconEntry& e) { return e.nodeNameId == entry.nodeNameId; }),
            t.end());
    // upper_bound puts an equal row last: a new 3 goes after the 3 in 1, 3, 5.
    t.insert(std::upper_bound(t.begin(), t.end(), entry,
                              [](const MapIconEntry& a, const MapIconEntry& b) { return a.row < b.row; }),
             entry);
}

const std::vector<MapIconEntry>& mapIcons() { return table(); }

void clearMapIcons() { table().clear(); }
