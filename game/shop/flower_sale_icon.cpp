/*
 * Puts the flower sale's icon into the map's left column. The registered entry binds the map's
 * node to a shared event icon, which takes its seconds left and its tap action from one style
 * record.
 */
#include "game/shop/flower_sale_icon.h"

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/services/display_helpers.h"
#include "game/shop/flower_sale_layer.h"

namespace {

constexpr int kRow = 16;
constexpr int kColumnOrder = 10;

// The icon receives this record by reference, so it lives at namespace scope and lasts as long as
// the program.
const MapEventIconStyle kStyle{
    .eventName = "flower sale",
    .secondsLeft = &FlowerSaleLayer::secondsLeft,
    .timelineLayoutId = FlowerSaleIcon::kTimelineLayoutId,
    .open =
        [](engine::Node*) {
            playSoundEffect("aad_far_if");
            MainMapScene::showLayer(kLayerFlowerSale);
        },
    .nodeNameId = FlowerSaleIcon::kNodeNameId,
};

}  // namespace

const MapEventIconStyle& FlowerSaleIcon::style() { return kStyle; }

void registerFlowerSaleMapIcon() {
    addMapIcon({.row = kRow,
                .group = MapIconGroup::Left,
                .nodeNameId = FlowerSaleIcon::kNodeNameId,
                .columnOrder = kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kStyle);
                },
                .redraw = nullptr});
}
