// The island build view: the island with its built items, the two build panels and the style panel.
#include "engine/effects.h"
#include "game/building/scene_build_island.h"
#include "game/inventory/node_villa_stars.h"

// Placeholders until the view is written.
bool SceneBuildIsland::init() { return Layer::init(); }
void SceneBuildIsland::showBank() {}
void SceneBuildIsland::hidePanels() {}
void SceneBuildIsland::showFixStyle() {}
void SceneBuildIsland::refresh() {}
void SceneBuildIsland::onButton(engine::Widget*, engine::TouchEventType) {}
void SceneBuildIsland::takeBoughtItem(int) {}
engine::SkeletonAnimation* SceneBuildIsland::itemNode(int) const { return nullptr; }
