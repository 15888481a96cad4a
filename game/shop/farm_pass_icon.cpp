/*
 * Plugs the season pass into the shared map icon code. kStyle gathers the callbacks that decide
 * when the icon shows, what its badge and bar say and what a tap opens; registerFarmPassMapIcon
 * hands it to MapEventIcon::bind through the map's icon list. The numbers come from FarmPassLayer,
 * so the icon holds no state of its own.
 */
#include "game/shop/farm_pass_icon.h"

#include "engine/effects.h"
#include "engine/layout.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"
#include "game/shop/farm_pass_layer.h"

namespace {

constexpr int kRow = 29;
constexpr int kColumnOrder = 2;
constexpr float kLightScale = 0.9f;

void addLight(MapEventIcon& icon) {
    // The glow is optional: without a button, a holder or the skeleton the icon simply goes
    // without it.
    engine::Node* holder =
        icon.button() ? engine::Layout::child(icon.button(), getNameTableString(FarmPassIcon::kLightHolderId)) : nullptr;
    if (!holder) return;
    engine::SkeletonAnimation* light =
        engine::SkeletonAnimation::create(FarmPassIcon::kLightSkeleton, FarmPassIcon::kLightAtlas);
    if (!light) return;
    light->setScale(kLightScale);
    holder->addChild(light, 0, FarmPassIcon::kLightName);
    light->setAnimation(0, "animation", true);
}

const MapEventIconStyle kStyle{
    .eventName = "season pass",
    .visible = [] { return LevelStore::currentLevel() > FarmPassLayer::kLastClosedLevel; },
    .timelineLayoutId = FarmPassIcon::kTimelineLayoutId,
    .badgeCount = &FarmPassLayer::claimableCount,
    .badgeWhile = [] { return FarmPassLayer::hasUnclaimedReward(false); },
    .open =
        [](engine::Node*) {
            playSoundEffect("aad_far_if");
            MainMapScene::showLayer(kLayerFarmPass);
        },
    .nodeNameId = FarmPassIcon::kNodeNameId,
    .progress = &FarmPassIcon::shownProgress,
    .progressDone = &FarmPassLayer::seasonComplete,
    .progressDoneTextId = FarmPassIcon::kCompleteTextId,
    .onAttach = &addLight,
    .notice = FarmPassIcon::kNotice,
};

}  // namespace

const MapEventIconStyle& FarmPassIcon::style() { return kStyle; }

int FarmPassIcon::shownProgress() {
    // A finished season shows a full bar; without this the block count would start over as the
    // player goes on through later levels.
    return FarmPassLayer::seasonComplete() ? MapEventIcon::kProgressSteps : FarmPassLayer::blockProgress();
}

void registerFarmPassMapIcon() {
    addMapIcon({.row = kRow,
                .group = MapIconGroup::Right,
                .nodeNameId = FarmPassIcon::kNodeNameId,
                .columnOrder = kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kStyle);
                },
                .redraw =
                    [](engine::Node* controller) {
                        // The controller comes back as a plain node, so the cast skips a redraw
                        // for null or any other type.
                        if (auto* icon = dynamic_cast<MapEventIcon*>(controller)) icon->refresh();
                    }});
}
