#include "game/merge/merge_map_icon.h"

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/merge/scene_merge.h"

namespace {
constexpr int kRow = 20;
constexpr int kNodeId = 2956;
}  // namespace

void registerMergeMapIcon() {
    addMapIcon({.row = kRow,
                .group = MapIconGroup::Bottom,
                .nodeNameId = kNodeId,
                .columnOrder = -1,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, "merge event", &SceneMerge::secondsLeft);
                },
                .redraw = nullptr});
}
