#include "game/shop/shop_map_icons.h"

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/map/map_popups.h"
#include "game/shop/piggy_bank_layer.h"
#include "game/shop/treasure_express_layer.h"

namespace {
// The bank shows on the map while its period runs and it is not bought yet.
int piggyIconSecondsLeft() {
    // The clock first: it starts a new period (not bought) when one is due.
    const int left = PiggyBankLayer::secondsLeft();
    return PiggyBankLayer::isBought() ? -1 : left;
}
}  // namespace

void registerTreasureExpressMapIcon() {
    addMapIcon({.row = 14,
                .group = MapIconGroup::Left,
                .nodeNameId = 2950,
                .columnOrder = 9,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, "treasure express", &TreasureExpressLayer::secondsLeft);
                },
                .redraw = nullptr});
}

void registerPiggyBankMapEntries() {
    addMapIcon({.row = 30,
                .group = MapIconGroup::Right,
                .nodeNameId = 2966,
                .columnOrder = 3,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, "piggy bank", &piggyIconSecondsLeft, kLayerPiggyBank);
                },
                .redraw = nullptr});
    addMapLayer({.layer = kLayerPiggyBank,
                 .nodeNameId = PiggyBankLayer::kNameId,
                 .create = []() -> engine::Node* { return PiggyBankLayer::create(); }});
}
