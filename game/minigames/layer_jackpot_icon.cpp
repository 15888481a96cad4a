#include "game/minigames/layer_jackpot_icon.h"

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/minigames/scene_jackpot_drop.h"

namespace {

// The drop scene is not built yet: a tap logs that (no open).
const MapEventIconStyle kJackpotIcon{
    .eventName = "jackpot",
    .nodeName = LayerJackpotIcon::kNodeName,
    .secondsLeft = &SceneJackpotDrop::secondsLeft,
    .timelineLayoutId = LayerJackpotIcon::kLayoutId,
    .badgeCount = &SceneJackpotDrop::freeDrops,
    .tapSound = LayerJackpotIcon::kTapSound,
    // Tickets won since the last map turn into a drop before the badge is drawn.
    .onBind = [] { SceneJackpotDrop::convertTickets(); },
};

}  // namespace

const MapEventIconStyle& LayerJackpotIcon::style() { return kJackpotIcon; }

void registerJackpotMapIcon() {
    addMapIcon({.row = LayerJackpotIcon::kRow,
                .group = MapIconGroup::Left,
                .nodeNameId = LayerJackpotIcon::kNodeId,
                .columnOrder = LayerJackpotIcon::kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, LayerJackpotIcon::style());
                },
                .redraw = nullptr});
}
