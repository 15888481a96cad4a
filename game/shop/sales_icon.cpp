#include "game/shop/sales_icon.h"

#include <array>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/map/map_popups.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"
#include "game/shop/timed_sales_manager.h"

namespace {

constexpr std::array<int, TimedSalesManager::kTypeCount> kImageOfType = {3, 1, 1, 0, 2};

std::string imageName(int i) { return getNameTableString(SalesIcon::kFirstImageId + i); }

// Each image is looked up once where it must be; the redraw every second finds them quietly.
void checkImages(MapEventIcon& icon) {
    if (!icon.button()) return;
    for (int i = 0; i < SalesIcon::kImageCount; ++i) engine::Layout::child(icon.button(), imageName(i));
}

void showTypeImage(MapEventIcon& icon) {
    if (!icon.button()) return;
    const int shown = SalesIcon::imageOf(TimedSalesManager::currentType());
    for (int i = 0; i < SalesIcon::kImageCount; ++i)
        if (engine::Node* image = engine::Layout::findByPath(icon.button(), imageName(i))) image->setVisible(i == shown);
}

const MapEventIconStyle kStyle{
    .eventName = "timed sale",
    .nodeName = SalesIcon::kNodeName,
    .secondsLeft = &TimedSalesManager::secondsLeft,
    .timelineLayoutId = SalesIcon::kTimelineLayoutId,
    .countdownText = &formatClockShort,
    // The tap leaves the chain's showing alone: the chain may still offer the same sale once.
    .open =
        [](engine::Node*) {
            playSoundEffect("aad_far_if");
            TimedSalesManager::openCurrentLayer();
        },
    .onBind = [] { TimedSalesManager::startIfDue(); },
    .onAttach = &checkImages,
    .onRefresh = &showTypeImage,
};

// Counts as shown only once the popup is on the map, so a popup that could not open lets the chain
// go on and is offered again at a later visit.
bool showSaleFromChain(MainMapScene& map) {
    if (!TimedSalesManager::currentLayerOpen(map)) TimedSalesManager::openCurrentLayer();
    if (!TimedSalesManager::currentLayerOpen(map)) {
        TC_INFO("popup chain: the timed sale's popup of type %d did not open", TimedSalesManager::currentType());
        return false;
    }
    TimedSalesManager::markShown();
    return true;
}

}  // namespace

int SalesIcon::imageOf(int type) {
    return type >= 0 && type < TimedSalesManager::kTypeCount ? kImageOfType[static_cast<std::size_t>(type)] : 0;
}

const MapEventIconStyle& SalesIcon::style() { return kStyle; }

void registerSalesMapEntries() {
    addMapIcon({.row = SalesIcon::kRow,
                .group = MapIconGroup::Right,
                .nodeNameId = SalesIcon::kNodeNameId,
                .columnOrder = SalesIcon::kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kStyle);
                },
                .redraw = nullptr});
    addPopupChainStep({.order = SalesIcon::kChainStep,
                       .due = [] { return TimedSalesManager::shouldShow(); },
                       .show = &showSaleFromChain});
}
