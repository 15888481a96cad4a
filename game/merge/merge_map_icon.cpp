#include "game/merge/merge_map_icon.h"

#include <string>

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/map/map_popups.h"
#include "game/merge/scene_merge.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"

namespace {
constexpr int kRow = 20;
constexpr int kNodeId = 2956;
constexpr int kIconLayoutId = 3283;
constexpr int kDaysTextId = 438;
constexpr int kDay = 86400;
constexpr int kSceneNameId = 3260;

// More than a day left reads as the days begun ("2 days"); a day or less counts down.
std::string mergeCountdown(int seconds) {
    if (seconds <= kDay) return formatCountdown(seconds);
    std::string text = std::to_string(seconds / kDay + 1);
    text += ' ';
    text += getStringById(kDaysTextId);
    return text;
}

void openScene(engine::Node* map) { SceneMerge::openOn(map); }

// The icon stays on the map while the event rests, greyed; its timeline runs all the time.
const MapEventIconStyle kMergeIcon{
    .eventName = "merge event",
    .nodeName = "ItemMergeIcon",
    .secondsLeft = &SceneMerge::secondsLeft,
    .timelineLayoutId = kIconLayoutId,
    .loopFrom = 0,
    .loopTo = 110,
    .loopWhile = [] { return true; },
    .countdownText = &mergeCountdown,
    .open = &openScene,
    .tapSound = "aad_far_if",
    .greyWhileClosed = true,
    .opensNameId = kSceneNameId,
};
}  // namespace

const MapEventIconStyle& mergeIconStyle() { return kMergeIcon; }

void registerMergeChainStep() {
    addPopupChainStep({.order = SceneMerge::kChainStep,
                       .due = &SceneMerge::shouldAutoShow,
                       .show = [](MainMapScene& map) {
                           // The scene stores its own showing time when it opens.
                           return showChainLayer(map, [] { return static_cast<engine::Node*>(SceneMerge::create()); },
                                                 SceneMerge::kNodeName, "merge scene");
                       }});
}

void registerMergeMapIcon() {
    addMapIcon({.row = kRow,
                .group = MapIconGroup::Bottom,
                .nodeNameId = kNodeId,
                .columnOrder = -1,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kMergeIcon);
                },
                .redraw = [](engine::Node* controller) {
                    if (auto* icon = dynamic_cast<MapEventIcon*>(controller)) icon->refresh();
                }});
}
