/*
 * Describes the wheel's map icon as one constant style, which ties it to the wheel layer's clock,
 * its paid-spin test and a tap that opens the layer. Registration gives the map a bind function
 * that passes this style to the shared icon code.
 */
#include "game/shop/treasure_wheel_icon.h"

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/services/display_helpers.h"
#include "game/shop/treasure_wheel_layer.h"

namespace {

constexpr int kRow = 6;
constexpr int kColumnOrder = 7;

const MapEventIconStyle kStyle{
    .eventName = "treasure wheel",
    .nodeName = TreasureWheelIcon::kControllerName,
    .secondsLeft = &TreasureWheelLayer::secondsLeft,
    .shownPastClock = &TreasureWheelLayer::isBought,
    .timelineLayoutId = TreasureWheelIcon::kTimelineLayoutId,
    .open =
        [](engine::Node*) {
            playSoundEffect("aad_far_if");
            MainMapScene::showLayer(kLayerTreasureWheel);
        },
};

}  // namespace

// The style is a namespace constant, so the returned reference stays valid while the program runs.
const MapEventIconStyle& TreasureWheelIcon::style() { return kStyle; }

void registerTreasureWheelMapIcon() {
    addMapIcon({.row = kRow,
                .group = MapIconGroup::Left,
                .nodeNameId = TreasureWheelIcon::kNodeNameId,
                .columnOrder = kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kStyle);
                },
                .redraw = nullptr});
}
