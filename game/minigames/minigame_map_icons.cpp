/*
 * Describes three map icons as constant style records and registers each with the map. An entry's
 * bind callback receives the icon's node and the map and passes them to MapEventIcon::bind with
 * that game's style, whose callbacks supply the time left, the badge count and the action on a
 * tap. The styles are namespace-scope constants, so the references given out here stay valid until
 * the program exits.
 */
#include "game/minigames/minigame_map_icons.h"

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/minigames/magic_pair_screens.h"

namespace {

// A tap opens the game's start layer on the map, never a second one.
const MapEventIconStyle kMonkeyRunIcon{
    .eventName = "run game",
    .nodeName = "MonkeyRunIcon",
    .secondsLeft = &LayerMonkeyRunStart::secondsLeft,
    .timelineLayoutId = kMonkeyRunIconLayoutId,
    .badgeCount = [] { return LayerMonkeyRunStart::hasTicketsForLevel() ? LayerMonkeyRunStart::playsAffordable().plays : 0; },
    .open = [](engine::Node* map) { openMonkeyRunStart(map); },
    .opensNameId = kMonkeyRunStartNameId,
};

// The badge asks hasTicketsForLevel first and counts 0 when that is false, whatever
// playsAffordable would answer. opensNameId has to stay the name id under which openMagicPairStart
// puts its layer on the map.
const MapEventIconStyle kMagicPairIcon{
    .eventName = "magic pair",
    .nodeName = "MagicPairIcon",
    .secondsLeft = &LayerMagicPairStart::secondsLeft,
    .timelineLayoutId = kMagicPairIconLayoutId,
    .badgeCount = [] { return LayerMagicPairStart::hasTicketsForLevel() ? LayerMagicPairStart::playsAffordable().plays : 0; },
    .open = [](engine::Node* map) { openMagicPairStart(map); },
    .opensNameId = kMagicPairStartNameId,
};

// The badge counts the spins to hand; a tap opens the wheel on the map (never a second one).
const MapEventIconStyle kWishWheelIcon{
    .eventName = "wish wheel",
    .nodeName = "WishWheelIcon",
    .secondsLeft = &LayerWishWheel::secondsLeft,
    .timelineLayoutId = kWishWheelIconLayoutId,
    .badgeCount = [] { return LayerWishWheel::ticketCount() / LayerWishWheel::kSpinCost; },
    .loopFrom = 1,
    .loopTo = 120,
    .open = [](engine::Node* map) { LayerWishWheel::openOnMap(map); },
    .titleTable = "exciting_sales.csv",
    .titleRow = 13,
};

engine::Node* bindIcon(engine::Node* node, MainMapScene& map, const MapEventIconStyle& style) {
    return MapEventIcon::bind(node, &map, style);
}

// The cast gives null for a null controller or another node type, and the call then does nothing.
void redrawTitle(engine::Node* controller) {
    if (auto* icon = dynamic_cast<MapEventIcon*>(controller)) icon->redrawTitle();
}

}  // namespace

const MapEventIconStyle& monkeyRunIconStyle() { return kMonkeyRunIcon; }
const MapEventIconStyle& magicPairIconStyle() { return kMagicPairIcon; }
const MapEventIconStyle& wishWheelIconStyle() { return kWishWheelIcon; }

void registerMonkeyRunMapIcon() {
    addMapIcon({.row = 7,
                .group = MapIconGroup::Left,
                .nodeNameId = 2943,
                .columnOrder = 5,
                .bind = [](engine::Node* node, MainMapScene& map) { return bindIcon(node, map, kMonkeyRunIcon); },
                .redraw = nullptr});
}

// Column order does not follow the row numbers: this icon is row 8 with columnOrder 4, while the
// run game's is row 7 with 5.
void registerMagicPairMapIcon() {
    addMapIcon({.row = 8,
                .group = MapIconGroup::Left,
                .nodeNameId = 2944,
                .columnOrder = 4,
                .bind = [](engine::Node* node, MainMapScene& map) { return bindIcon(node, map, kMagicPairIcon); },
                .redraw = nullptr});
}

// The only entry here with a redraw, matching the only style that names a title table and row.
void registerWishWheelMapIcon() {
    addMapIcon({.row = 13,
                .group = MapIconGroup::Left,
                .nodeNameId = 2949,
                .columnOrder = 8,
                .bind = [](engine::Node* node, MainMapScene& map) { return bindIcon(node, map, kWishWheelIcon); },
                .redraw = &redrawTitle});
}
