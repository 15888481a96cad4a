/*
 * Describes the event's map icon as one constant style and registers it with the map's icons. The
 * style holds functions for the time left and the badge, so those values are read when the icon
 * asks for them and are not fixed at registration.
 */
#include "game/dice_events/layer_dream_icon.h"

#include "game/dice_events/dream_dash_board.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/services/display_helpers.h"

namespace {

constexpr int kRow = 12;
constexpr int kColumnOrder = 6;

const MapEventIconStyle kStyle{
    .eventName = "dream dash",
    .nodeName = LayerDreamIcon::kNodeName,
    .secondsLeft = &DreamDashBoard::secondsLeft,
    .timelineLayoutId = LayerDreamIcon::kTimelineLayoutId,
    .badgeCount = &DreamDashBoard::badgeDice,
    .countdownLabelId = LayerDreamIcon::kCountdownLabelId,
    .open =
        [](engine::Node*) {
            playSoundEffect("aad_far_if");
            // The map node passed to the callback is not needed: the entry layer is opened through
            // the board class.
            DreamDashBoard::showEntryLayer();
        },
};

}  // namespace

const MapEventIconStyle& LayerDreamIcon::style() { return kStyle; }

void registerDreamDashMapIcon() {
    addMapIcon({.row = kRow,
                .group = MapIconGroup::Left,
                .nodeNameId = LayerDreamIcon::kNodeNameId,
                .columnOrder = kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kStyle);
                },
                .redraw = nullptr});
}
