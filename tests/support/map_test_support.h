#pragma once
// The main map as the screens' tests enter it: made as after an entry of the given kind and run by
// the director, and held (when a list is given) as the app's scene stack would hold it until the test
// lets it go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/director.h"
#include "engine/object.h"
#include "game/map/main_map_scene.h"

namespace tilecore::testing {

inline MainMapScene* runMap(int from, std::vector<engine::Ref<MainMapScene>>* kept = nullptr) {
    MainMapScene::fromType = from;
    MainMapScene* map = MainMapScene::create();
    EXPECT_NE(map, nullptr);
    if (map) engine::Director::instance().runWithScene(map);
    if (kept) kept->emplace_back(map);
    return map;
}

}  // namespace tilecore::testing
