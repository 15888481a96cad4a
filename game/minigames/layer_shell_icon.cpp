/*
 * Describes the shell event's map icon as one constant table of ids and callbacks and registers it
 * with the map. The icon controller gets the table through style() when the map binds the icon's
 * node. Live values such as the time left and the ticket count come from LayerShellEvent's static
 * functions, so no event state is kept here.
 */
#include "game/minigames/layer_shell_icon.h"

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/minigames/layer_shell_event.h"

namespace {

const MapEventIconStyle kShellIcon{
    .eventName = "shell",
    .nodeName = LayerShellIcon::kNodeName,
    .secondsLeft = &LayerShellEvent::secondsLeft,
    .timelineLayoutId = LayerShellIcon::kLayoutId,
    // Ten tickets start a climb for free.
    .badgeCount = [] { return LayerShellEvent::ticketCount() >= LayerShellEvent::kTicketsForClimb ? 1 : 0; },
    .badgeLabelled = false,
    .countdownLabelId = LayerShellIcon::kCountdownLabelId,
    .countdownBoxId = LayerShellIcon::kCountdownBoxId,
    .open = [](engine::Node* map) { LayerShellEvent::openOnMap(map, LayerShellIcon::kLayerZ); },
    .tapSound = LayerShellIcon::kTapSound,
    .opensNameId = LayerShellEvent::kNodeNameId,
};

}  // namespace

const MapEventIconStyle& LayerShellIcon::style() { return kShellIcon; }

void registerShellMapIcon() {
    addMapIcon({.row = LayerShellIcon::kRow,
                .group = MapIconGroup::Left,
                .nodeNameId = LayerShellIcon::kNodeId,
                .columnOrder = LayerShellIcon::kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    // The table has static lifetime, so a reference to it stays valid for as long
                    // as the icon exists.
                    return MapEventIcon::bind(node, &map, LayerShellIcon::style());
                },
                .redraw = nullptr});
}
