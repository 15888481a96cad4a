#include "game/shop/treasure_express_win_panel.h"

#include "engine/log.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/text_formatter.h"
#include "game/shop/treasure_express_layer.h"
#include "game/shop/treasure_express_level_node.h"

CountBarPanelStyle TreasureExpressWinPanel::style() {
    CountBarPanelStyle s;
    s.eventName = "treasure express";
    s.layoutId = kLayoutId;
    s.panelId = 4;
    s.titleId = 408;
    s.countLabelId = 410;
    s.barId = 412;
    s.badgeId = 144;
    s.badgeLabelId = 30;
    s.knobHolderId = 417;
    s.knobId = 135;
    s.title = TextFormatter::getCsvString(kTextTable, kTitleRow);
    s.unitsPerBar = kTicketsPerSpin;
    s.wrap = CountBarWrap::EachFullBar;
    return s;
}

void TreasureExpressWinPanel::showOn(LayerLevelWin& screen, int) {
    if (TreasureExpressLayer::secondsLeft() <= 0) return;
    // Banked first and in this frame, so the tickets count whatever becomes of the panel.
    const int before = TreasureExpressLayer::ticket();
    const int pending = TreasureExpressLevelNode::pendingCount();
    if (pending > 0) {
        TreasureExpressLayer::changeTickets(pending);
        TreasureExpressLevelNode::setPendingCount(0);
        TC_INFO("treasure express: %d tickets banked, %d now", pending, TreasureExpressLayer::ticket());
    }
    TreasureExpressWinPanel* panel = create(before, TreasureExpressLayer::ticket());
    if (!panel) TC_WARN("treasure express panel could not be made; the tickets are banked");
    placeLevelWinPanel(screen, panel, kNodeNameId, kZOrder);
}

void registerTreasureExpressWinPanel() {
    addLevelWinPanel({TreasureExpressWinPanel::kNodeNameId, &TreasureExpressWinPanel::showOn});
}
