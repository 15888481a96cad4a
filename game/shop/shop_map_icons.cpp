#include "game/shop/shop_map_icons.h"

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/map/map_popups.h"
#include "game/services/display_helpers.h"
#include "game/shop/piggy_bank_layer.h"
#include "game/shop/treasure_express_layer.h"

namespace {
// The bank shows on the map while its period runs and it is not bought yet.
int piggyIconSecondsLeft() {
    // The clock first: it starts a new period (not bought) when one is due.
    const int left = PiggyBankLayer::secondsLeft();
    return PiggyBankLayer::isBought() ? -1 : left;
}

constexpr int kPiggyIconLayoutId = 2431;
constexpr int kTreasureExpressIconLayoutId = 2662;
constexpr int kLastDayTextId = 583;
constexpr int kTicketsPerSpin = 10;

// The badge counts the spins the tickets pay; a tap opens the sale layer (one at a time), silently.
const MapEventIconStyle kTreasureExpressIcon{
    .eventName = "treasure express",
    .nodeName = "TreasureExpressIcon",
    .secondsLeft = &TreasureExpressLayer::secondsLeft,
    .timelineLayoutId = kTreasureExpressIconLayoutId,
    .badgeCount = [] { return TreasureExpressLayer::ticket() / kTicketsPerSpin; },
    .open = [](engine::Node* map) { TreasureExpressLayer::openOn(map); },
    .opensNameId = TreasureExpressLayer::kNameId,
};

// The badge is the last-day note; a full bank shakes.
const MapEventIconStyle kPiggyBankIcon{
    .eventName = "piggy bank",
    .nodeName = "PiggyBankIcon",
    .secondsLeft = &piggyIconSecondsLeft,
    .timelineLayoutId = kPiggyIconLayoutId,
    .badgeCount = [] { return piggyIconSecondsLeft() <= PiggyBankLayer::kLastDaySeconds ? 1 : 0; },
    .badgeTextId = kLastDayTextId,
    .badgePath = {36, 2434, 1128},
    .loopFrom = 0,
    .loopTo = 200,
    .loopWhile = [] { return PiggyBankLayer::coins() > PiggyBankLayer::fullCoinsCount - 1; },
    .open =
        [](engine::Node*) {
            playSoundEffect("aad_far_if");
            MainMapScene::showLayer(kLayerPiggyBank);
        },
};
}  // namespace

const MapEventIconStyle& treasureExpressIconStyle() { return kTreasureExpressIcon; }
const MapEventIconStyle& piggyBankIconStyle() { return kPiggyBankIcon; }

void registerTreasureExpressMapIcon() {
    addMapIcon({.row = 14,
                .group = MapIconGroup::Left,
                .nodeNameId = 2950,
                .columnOrder = 9,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kTreasureExpressIcon);
                },
                .redraw = nullptr});
}

void registerPiggyBankMapEntries() {
    addMapIcon({.row = 30,
                .group = MapIconGroup::Right,
                .nodeNameId = 2966,
                .columnOrder = 3,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kPiggyBankIcon);
                },
                .redraw = nullptr});
    addMapLayer({.layer = kLayerPiggyBank,
                 .nodeNameId = PiggyBankLayer::kNameId,
                 .create = []() -> engine::Node* { return PiggyBankLayer::create(); }});
}
