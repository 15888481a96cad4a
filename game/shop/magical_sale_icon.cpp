/*
 * Puts the magical sale's icon on the map and keeps a particle effect on a moving marker inside
 * it. registerMagicalSaleMapIcon adds a map entry whose bind hands the node to MapEventIcon
 * together with kStyle. From there the work runs through the callbacks of kStyle: addSpark creates
 * the effect when the icon is attached, followMarker updates it per frame, and open brings up the
 * sale layer.
 */
#include "game/shop/magical_sale_icon.h"

#include "engine/effects.h"
#include "engine/layout.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"
#include "game/shop/magical_sale_layer.h"

namespace {

constexpr int kRow = 15;
constexpr int kColumnOrder = 11;

engine::Node* buttonChild(MapEventIcon& icon, int nameId) {
    return icon.button() ? engine::Layout::child(icon.button(), getNameTableString(nameId)) : nullptr;
}

void addSpark(MapEventIcon& icon) {
    engine::Node* holder = buttonChild(icon, MagicalSaleIcon::kSparkHolderId);
    if (!holder) return;
    if (engine::ParticleSystem* spark = engine::ParticleSystem::create(MagicalSaleIcon::kSpark))
        holder->addChild(spark, 0, MagicalSaleIcon::kSparkName);
    // Placed at once, so the spark does not wait at the holder's origin for the first onFrame
    // call.
    MagicalSaleIcon::followMarker(icon);
}

const MapEventIconStyle kStyle{
    .eventName = "magical sale",
    .secondsLeft = &MagicalSaleLayer::secondsLeft,
    .timelineLayoutId = MagicalSaleIcon::kTimelineLayoutId,
    .loopFrom = 0,
    .loopTo = MagicalSaleIcon::kLoopTo,
    .loopWhile = [] { return true; },
    .open =
        [](engine::Node*) {
            playSoundEffect("aad_far_if");
            MainMapScene::showLayer(kLayerMagicalSale);
        },
    .nodeNameId = MagicalSaleIcon::kNodeNameId,
    .onAttach = &addSpark,
    .onFrame = &MagicalSaleIcon::followMarker,
};

}  // namespace

const MapEventIconStyle& MagicalSaleIcon::style() { return kStyle; }

void MagicalSaleIcon::followMarker(MapEventIcon& icon) {
    engine::Node* marker = buttonChild(icon, kMarkerId);
    engine::Node* holder = buttonChild(icon, kSparkHolderId);
    engine::Node* spark = holder ? holder->getChildByName(kSparkName) : nullptr;
    // The spark is missing when its holder is or when its creation failed; the icon then works
    // without it.
    if (!marker || !spark || !marker->getParent()) return;
    // Marker and spark have different parents, so the position goes from the marker's parent to
    // world space and from there into the holder's space.
    spark->setPosition(holder->convertToNodeSpace(marker->getParent()->convertToWorldSpace(marker->getPosition())));
    spark->setVisible(marker->isVisible());
}

void registerMagicalSaleMapIcon() {
    addMapIcon({.row = kRow,
                .group = MapIconGroup::Left,
                .nodeNameId = MagicalSaleIcon::kNodeNameId,
                .columnOrder = kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kStyle);
                },
                .redraw = nullptr});
}
