#pragma once
// The star chest of the main map: it fills by one for each star earned. For now its stored progress,
// which the map's star flight adds to; the icon with its effects comes with the chests' own screens.
#include "engine/node.h"

class StarChestIcon : public engine::Node {
public:
    static constexpr const char* kProgressKey = "star_chest_star";
    static inline int starNeeded = 20;

    // Stores min(starNeeded, max(0, stars + n)).
    static void addStars(int n);
    // The stored progress, read within 0..starNeeded.
    static int count();
    // One star flown into the chest.
    static void addOneStar() { addStars(1); }
    static void resetStatics() { starNeeded = 20; }
    const char* typeName() const override { return "StarChestIcon"; }
};
