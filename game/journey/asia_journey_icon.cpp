/*
 * Adds the journey to the main map's icons by filling a style table for the shared MapEventIcon
 * code. The table points at functions, so the countdown and the badge are worked out from
 * JourneyState when they are asked for, and nothing is cached here. A tap goes through
 * MainMapScene instead of making the board directly.
 */
#include "game/journey/asia_journey_icon.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/journey/journey_board_view.h"
#include "game/journey/journey_state.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_event_icon.h"
#include "game/map/map_icons.h"
#include "game/services/display_helpers.h"

namespace {

constexpr int kRow = 18;
constexpr int kColumnOrder = 13;

// The badge and the wobble wait for a die to roll; a tap opens the board through the layer switch, so
// one board is ever open.
const MapEventIconStyle kStyle{
    .eventName = "journey",
    .nodeName = AsiaJourneyIcon::kControllerName,
    .secondsLeft = &JourneyState::secondsLeft,
    .timelineLayoutId = AsiaJourneyIcon::kTimelineLayoutId,
    .badgeCount = &AsiaJourneyIcon::diceToRoll,
    .loopFrom = AsiaJourneyIcon::kLoopFrom,
    .loopTo = AsiaJourneyIcon::kLoopTo,
    .open =
        [](engine::Node*) {
            playSoundEffect("aad_far_if");
            MainMapScene::showLayer(kLayerJourneyBoard);
        },
    .opensNameId = JourneyBoardView::kNameId,
};

}  // namespace

int AsiaJourneyIcon::diceToRoll() { return diceToRollWithPieces(JourneyState::pieces()); }

int AsiaJourneyIcon::diceToRollWithPieces(int pieces) {
    // Whole bars come first, so a part-filled bar adds nothing: 30 pieces and 4 dice give 30 / 12
    // * 3 + 4 = 10. Negative counts read as 0, and the 64-bit sum is capped at INT_MAX before it
    // is narrowed.
    const int64_t dice =
        int64_t{std::max(0, pieces)} / kPiecesPerBar * kDicePerBar + std::max(0, JourneyState::dice());
    return static_cast<int>(std::min<int64_t>(dice, INT_MAX));
}

const MapEventIconStyle& AsiaJourneyIcon::style() { return kStyle; }

void registerJourneyMapIcon() {
    addMapIcon({.row = kRow,
                .group = MapIconGroup::Left,
                .nodeNameId = AsiaJourneyIcon::kNodeNameId,
                .columnOrder = kColumnOrder,
                .bind = [](engine::Node* node, MainMapScene& map) -> engine::Node* {
                    return MapEventIcon::bind(node, &map, kStyle);
                },
                .redraw = nullptr});
}
