#include "game/minigames/minigame_map_icons.h"

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/layer_wish_wheel.h"

void registerMonkeyRunMapIcon() {
    addMapIcon({.row = 7,
                .group = MapIconGroup::Left,
                .nodeNameId = 2943,
                .columnOrder = 5,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, "run game", &LayerMonkeyRunStart::secondsLeft);
                },
                .redraw = nullptr});
}

void registerMagicPairMapIcon() {
    addMapIcon({.row = 8,
                .group = MapIconGroup::Left,
                .nodeNameId = 2944,
                .columnOrder = 4,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, "magic pair", &LayerMagicPairStart::secondsLeft);
                },
                .redraw = nullptr});
}

void registerWishWheelMapIcon() {
    addMapIcon({.row = 13,
                .group = MapIconGroup::Left,
                .nodeNameId = 2949,
                .columnOrder = 8,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, "wish wheel", &LayerWishWheel::secondsLeft);
                },
                .redraw = nullptr});
}
