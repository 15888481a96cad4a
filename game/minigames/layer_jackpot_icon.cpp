/*
 * Plugs the jackpot into the main map by two routes: a style record that the map's icon controller
 * reads, and a popup chain step that can open the drop without a tap. Both end in
 * SceneJackpotDrop::enter(). Countdown, badge count and ticket conversion come from that scene's
 * static functions, so no state is kept here.
 */
#include "game/minigames/layer_jackpot_icon.h"

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/map/map_popups.h"
#include "game/minigames/scene_jackpot_drop.h"

namespace {

const MapEventIconStyle kJackpotIcon{
    .eventName = "jackpot",
    .nodeName = LayerJackpotIcon::kNodeName,
    .secondsLeft = &SceneJackpotDrop::secondsLeft,
    .timelineLayoutId = LayerJackpotIcon::kLayoutId,
    .badgeCount = &SceneJackpotDrop::freeDrops,
    // The drop has a scene of its own: it takes the map's place.
    .open = [](engine::Node*) { SceneJackpotDrop::enter(); },
    .tapSound = LayerJackpotIcon::kTapSound,
    // Tickets won since the last map turn into a drop before the badge is drawn.
    .onBind = [] { SceneJackpotDrop::convertTickets(); },
};

}  // namespace

// The record has static storage, so the reference stays valid for as long as an icon needs it.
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

void registerJackpotChainStep() {
    // markShown comes before enter, so the showing is already recorded when the scene changes.
    addPopupChainStep({.order = LayerJackpotIcon::kChainStep,
                       .due = [] { return SceneJackpotDrop::shouldAutoShow(); },
                       .show = [](MainMapScene&) {
                           SceneJackpotDrop::markShown();
                           return SceneJackpotDrop::enter();
                       }});
}
