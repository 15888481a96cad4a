#include "game/minigames/node_jigsaw_win_panel.h"

#include <algorithm>

#include "engine/log.h"
#include "game/minigames/jigsaw_icon.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/text_formatter.h"

CountBarPanelStyle NodeJigsawWinPanel::style() {
    CountBarPanelStyle s = CountBarPanelStyle::ticketPanel(
        "jigsaw", kLayoutId, TextFormatter::getCsvString(kTextTable, kTitleRow),
        LayerJigsawBoard::kTicketsPerConversion,
        // The bar wraps only when it ends lower than it starts; a win never brings ten stars.
        CountBarWrap::WhenBarEndsLower);
    s.badgeOf = &JigsawIcon::badgeWithTickets;
    return s;
}

void NodeJigsawWinPanel::showOn(LayerLevelWin& screen, int stars) {
    if (LayerJigsawBoard::secondsLeft() <= 0) return;
    // Banked first and in this frame, so the tickets hold whatever becomes of the panel.
    const int before = LayerJigsawBoard::ticketCount();
    if (stars > 0) LayerJigsawBoard::addTickets(stars);
    const int after = LayerJigsawBoard::ticketCount();
    TC_INFO("jigsaw: %d star(s) won, %d tickets now", std::max(0, stars), after);
    NodeJigsawWinPanel* panel = create(before, after);
    if (!panel) TC_WARN("jigsaw panel could not be made; the tickets are banked");
    placeLevelWinPanel(screen, panel, kNodeNameId, kZOrder);
}

void registerJigsawWinPanel() { addLevelWinPanel({NodeJigsawWinPanel::kNodeNameId, &NodeJigsawWinPanel::showOn}); }
