#include "game/minigames/node_wish_wheel_win_panel.h"

#include "engine/log.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/minigames/node_wish_wheel_ticket.h"
#include "game/puzzle/layer_level_win.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/text_formatter.h"

CountBarPanelStyle NodeWishWheelWinPanel::style() {
    CountBarPanelStyle s;
    s.eventName = "wish wheel";
    s.layoutId = kLayoutId;
    s.panelId = 4;
    s.titleId = 408;
    s.countLabelId = 410;
    s.barId = 412;
    s.badgeId = 144;
    s.badgeLabelId = 30;
    s.knobHolderId = 417;
    s.knobId = 135;
    s.title = TextFormatter::getCsvString(LayerWishWheel::kTextTable, kTitleRow);
    s.unitsPerBar = LayerWishWheel::kSpinCost;
    // The wheel's bar wraps only when it ends lower than it started.
    s.wrap = CountBarWrap::WhenBarEndsLower;
    return s;
}

void NodeWishWheelWinPanel::showOn(LayerLevelWin& screen, int) {
    if (LayerWishWheel::secondsLeft() <= 0) return;
    // Banked first and in this frame, so the tickets count whatever becomes of the panel.
    const int before = LayerWishWheel::ticketCount();
    const int pending = NodeWishWheelTicket::pendingCount();
    if (pending > 0) {
        LayerWishWheel::addTickets(pending);
        NodeWishWheelTicket::setPendingCount(0);
        TC_INFO("wish wheel: %d tickets banked, %d now", pending, LayerWishWheel::ticketCount());
    }
    NodeWishWheelWinPanel* panel = create(before, LayerWishWheel::ticketCount());
    if (!panel) TC_WARN("wish wheel panel could not be made; the tickets are banked");
    placeLevelWinPanel(screen, panel, kNodeNameId, kZOrder);
}

void registerWishWheelWinPanel() { addLevelWinPanel({NodeWishWheelWinPanel::kNodeNameId, &NodeWishWheelWinPanel::showOn}); }
