/*
 * Hooks the wonder deals into the main map's icon column. registerWonderDealsMapIcon adds one row
 * to the map's icons; its bind step passes the icon's node to MapEventIcon together with kStyle, a
 * constant record of values and callbacks. Through that record come the time left, the opening of
 * the layer and the call of addLight, so the code here keeps no state of its own.
 */
#include "game/shop/wonder_deals_icon.h"

#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/services/text_service.h"
#include "game/shop/wonder_deals_layer.h"

namespace {

constexpr int kRow = 19;
constexpr int kColumnOrder = 14;

// The icon opens the layer through the map's switch, which never opens a second one.
const MapEventIconStyle kStyle{
    .eventName = "wonder deals",
    .nodeName = WonderDealsIcon::kNodeName,
    .secondsLeft = &WonderDealsLayer::secondsLeft,
    .timelineLayoutId = WonderDealsIcon::kTimelineLayoutId,
    .loopFrom = 0,
    .loopTo = WonderDealsIcon::kLoopTo,
    .loopWhile = [] { return true; },
    .open = [](engine::Node*) { MainMapScene::showLayer(kLayerWonderDeals); },
    .onAttach = &WonderDealsIcon::addLight,
};

}  // namespace

const MapEventIconStyle& WonderDealsIcon::style() { return kStyle; }

// The light is decoration: without a button or a holder it is left out silently, and a skeleton
// that cannot be made costs one warning and leaves the icon without it.
void WonderDealsIcon::addLight(MapEventIcon& icon) {
    engine::Node* holder =
        icon.button() ? engine::Layout::child(icon.button(), getNameTableString(kLightHolderId)) : nullptr;
    if (!holder) return;
    engine::SkeletonAnimation* light = engine::SkeletonAnimation::create(kLightSkeleton, kLightAtlas, 1.0f);
    if (!light) {
        TC_WARN("wonder deals: the icon's light could not be made");
        return;
    }
    light->setPosition({0, 0});
    holder->addChild(light, 0, kLightName);
    light->setAnimation(0, "animation", true);
}

void registerWonderDealsMapIcon() {
    addMapIcon({.row = kRow,
                .group = MapIconGroup::Left,
                .nodeNameId = WonderDealsIcon::kNodeNameId,
                .columnOrder = kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kStyle);
                },
                .redraw = nullptr});
}
