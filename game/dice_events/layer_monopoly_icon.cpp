/*
 * Describes the dice board's map icon, registers it, and opens the board when it is tapped. The
 * style's tap callback passes the map to openBoard(), which hands back a board already there or
 * makes one; the badge comes from badgeDice(), which feeds the current piece count to
 * badgeDiceOf().
 */
#include "game/dice_events/layer_monopoly_icon.h"

#include "engine/log.h"
#include "engine/object.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/services/display_helpers.h"

namespace {

constexpr int kRow = 10;
constexpr int kColumnOrder = 3;

const MapEventIconStyle kStyle{
    .eventName = "dice board",
    .nodeName = LayerMonopolyIcon::kNodeName,
    .secondsLeft = &DiceBoardLayer::secondsLeft,
    .timelineLayoutId = LayerMonopolyIcon::kTimelineLayoutId,
    .badgeCount = &LayerMonopolyIcon::badgeDice,
    .countdownLabelId = LayerMonopolyIcon::kCountdownLabelId,
    .countdownBoxId = LayerMonopolyIcon::kCountdownBoxId,
    .open =
        [](engine::Node* map) {
            playSoundEffect("aad_far_if");
            LayerMonopolyIcon::openBoard(map);
        },
};

}  // namespace

const MapEventIconStyle& LayerMonopolyIcon::style() { return kStyle; }

// The division comes first and drops the remainder, so only full sets of twelve count: 23 pieces
// give 23 / 12 * 3 = 3 dice, not 5, and with 4 dice held the result is 7.
int LayerMonopolyIcon::badgeDiceOf(int pieces) {
    return pieces / DiceBoardLayer::kPiecesForDice * kDicePerTwelvePieces + DiceBoardLayer::diceCount();
}

int LayerMonopolyIcon::badgeDice() { return badgeDiceOf(DiceBoardLayer::pieceCount()); }

engine::Node* LayerMonopolyIcon::openBoard(engine::Node* map) {
    if (!map) return nullptr;
    if (engine::Node* open = map->getChildByName(DiceBoardLayer::kNodeName)) return open;
    DiceBoardLayer* board = DiceBoardLayer::create();
    if (!board) {
        TC_ERROR("dice board: the board cannot be made");
        return nullptr;
    }
    // Added under the same name the lookup above uses; under another name each tap would put a
    // further board on the map.
    map->addChild(board, 0, DiceBoardLayer::kNodeName);
    return board;
}

void registerDiceBoardMapIcon() {
    addMapIcon({.row = kRow,
                .group = MapIconGroup::Left,
                .nodeNameId = LayerMonopolyIcon::kNodeNameId,
                .columnOrder = kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kStyle);
                },
                .redraw = nullptr});
}
