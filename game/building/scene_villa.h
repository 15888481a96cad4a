#pragma once
// The villa view. For now what the rest of the game asks of it: the villa stars the player owns
// (three per won level) and whether the view is shown on the map, which it is not until the villa's
// own screens exist (the map then shows the island build view).
#include "engine/node.h"

class SceneVilla : public engine::Layer {
public:
    static constexpr const char* kStarKey = "top_star_num";
    static constexpr const char* kFirstClearKey = "firstClearHouse";
    static inline bool isShow = false;

    static int getStarCount();
    static void setStarCount(int stars);
    // Decides isShow on entering the map.
    static void prepareVillaData();
    // The chain's star wave: the villa shown, more than two stars, and the first villa not cleared.
    static bool shouldShowStarWave();
    static void resetStatics() { isShow = false; }
    const char* typeName() const override { return "SceneVilla"; }
};
