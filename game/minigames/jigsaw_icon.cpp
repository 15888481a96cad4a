/*
 * Describes the jigsaw's map icon and registers it. The map calls bind, which hands the node and
 * kStyle to the shared icon controller; through kStyle's callbacks that controller reaches the
 * countdown, the badge count and the board's opener. badgeCount reads the stored tickets and
 * passes them to badgeWithTickets, which adds the dice.
 */
#include "game/minigames/jigsaw_icon.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/minigames/jigsaw_screens.h"
#include "game/minigames/layer_jigsaw_board.h"

namespace {

// The badge shows while a die is held or ten tickets wait; a tap opens the one board on the map.
const MapEventIconStyle kStyle{
    .eventName = "jigsaw",
    .secondsLeft = &LayerJigsawBoard::secondsLeft,
    .timelineLayoutId = JigsawIcon::kLayoutId,
    .badgeCount = &JigsawIcon::badgeCount,
    .open = [](engine::Node* map) { openJigsawBoard(map); },
    .nodeNameId = JigsawIcon::kNodeNameId,
    .opensNameId = kJigsawBoardNameId,
};

}  // namespace

int JigsawIcon::badgeCount() { return badgeWithTickets(LayerJigsawBoard::ticketCount()); }

int JigsawIcon::badgeWithTickets(int tickets) {
    // Division drops an unfinished ten: 37 tickets and 2 dice give 3 + 2 = 5. The sum is 64-bit
    // because a huge dice count plus the tickets' share could overflow int.
    const int64_t badge = int64_t{std::max(0, tickets)} / LayerJigsawBoard::kTicketsPerConversion +
                          std::max(0, LayerJigsawBoard::diceCount());
    return static_cast<int>(std::min<int64_t>(badge, INT_MAX));
}

const MapEventIconStyle& JigsawIcon::style() { return kStyle; }

void registerJigsawMapIcon() {
    addMapIcon({.row = JigsawIcon::kRow,
                .group = MapIconGroup::Left,
                .nodeNameId = JigsawIcon::kNodeNameId,
                .columnOrder = JigsawIcon::kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kStyle);
                },
                .redraw = nullptr});
}
