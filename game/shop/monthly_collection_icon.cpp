/*
 * Describes the collection's icon to the shared MapEventIcon class as a table of callbacks,
 * kStyle, and adds one map entry that binds and redraws with it. The callbacks ask
 * MonthlyCollectionLayer for its stored progress each time they run, and nothing is kept here, so
 * a change in the layer shows at the next redraw. The bind hook looks at the calendar month, which
 * may clear that progress.
 */
#include "game/shop/monthly_collection_icon.h"

#include "engine/layout.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"
#include "game/shop/monthly_collection_layer.h"

namespace {

constexpr int kRow = 23;

bool isOpen() { return LevelStore::currentLevel() >= MonthlyCollectionLayer::kFirstLevel; }

// Once the map is built in a new month the track starts again.
void checkMonth() {
    // Without this return, monthIndex below would store a month for a player who has not reached
    // the event's first level.
    if (!isOpen()) return;
    MonthlyCollectionLayer::checkMonth();
    // Reading the month stores the current one when a reset left it unset.
    MonthlyCollectionLayer::monthIndex();
}

// The count wraps: a multiple of kProgressSteps reads as 0, so a step just completed starts the
// display afresh.
int progress() { return MonthlyCollectionLayer::finishedLevels() % MapEventIcon::kProgressSteps; }

// Every step reached: nothing left to count towards.
bool allReached() { return MonthlyCollectionLayer::reachedSteps() >= MonthlyCollectionLayer::kSteps; }

// The mark stays as the layout has it while the VIP is owned; without it, it hides.
void hideVipMarkWithoutVip(MapEventIcon& icon) {
    if (MonthlyCollectionLayer::isVip() || !icon.button()) return;
    engine::Node* holder = engine::Layout::child(icon.button(), getNameTableString(MonthlyCollectionIcon::kVipHolderId));
    engine::Node* mark = holder ? engine::Layout::child(holder, getNameTableString(MonthlyCollectionIcon::kVipMarkId)) : nullptr;
    if (mark) mark->setVisible(false);
}

// The icon is visible at every level; being too low for the event only disables it, through
// disabledWhile.
const MapEventIconStyle kStyle{
    .eventName = "monthly collection",
    .visible = [] { return true; },
    .timelineLayoutId = MonthlyCollectionIcon::kTimelineLayoutId,
    .badgeCount = &MonthlyCollectionLayer::claimableCount,
    .loopFrom = MonthlyCollectionIcon::kLoopFrom,
    .loopTo = MonthlyCollectionIcon::kLoopTo,
    .open =
        [](engine::Node*) {
            playSoundEffect("aad_far_if");
            MainMapScene::showLayer(kLayerMonthlyCollection);
        },
    .nodeNameId = MonthlyCollectionIcon::kNodeNameId,
    .progress = &progress,
    .progressDone = &allReached,
    .progressDoneTextId = MonthlyCollectionIcon::kCompleteTextId,
    .disabledWhile = [] { return !isOpen(); },
    .onBind = &checkMonth,
    .onRefresh = &hideVipMarkWithoutVip,
    .notice = MonthlyCollectionIcon::kNotice,
};

}  // namespace

const MapEventIconStyle& MonthlyCollectionIcon::style() { return kStyle; }

void registerMonthlyCollectionMapIcon() {
    addMapIcon({.row = kRow,
                .group = MapIconGroup::Bottom,
                .nodeNameId = MonthlyCollectionIcon::kNodeNameId,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kStyle);
                },
                .redraw =
                    [](engine::Node* controller) {
                        // The controller arrives as a plain node, so the cast finds the icon
                        // again; a null or another type is passed over.
                        if (auto* icon = dynamic_cast<MapEventIcon*>(controller)) icon->refresh();
                    }});
}
