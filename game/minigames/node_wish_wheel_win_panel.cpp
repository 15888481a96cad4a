/*
 * Connects the wish wheel's ticket store to the shared count-up panel. showOn, reached through the
 * registered table entry, hands bankAndShow the wheel's functions and a factory; the factory's
 * init then asks style for the look and the bar's rules.
 */
#include "game/minigames/node_wish_wheel_win_panel.h"

#include "game/minigames/layer_wish_wheel.h"
#include "game/minigames/node_wish_wheel_ticket.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/text_formatter.h"

// Built afresh on each call, so the title is read from the text table every time a panel is made.
CountBarPanelStyle NodeWishWheelWinPanel::style() {
    // The wheel's bar wraps only when it ends lower than it started.
    return CountBarPanelStyle::ticketPanel("wish wheel", kLayoutId,
                                           TextFormatter::getCsvString(LayerWishWheel::kTextTable, kTitleRow),
                                           LayerWishWheel::kSpinCost, CountBarWrap::WhenBarEndsLower);
}

void NodeWishWheelWinPanel::showOn(LayerLevelWin& screen, int) {
    static const BankedCount kTickets{.eventName = "wish wheel",
                                      .secondsLeft = &LayerWishWheel::secondsLeft,
                                      .held = &LayerWishWheel::ticketCount,
                                      .pending = &NodeWishWheelTicket::pendingCount,
                                      .setPending = &NodeWishWheelTicket::setPendingCount,
                                      .bank = &LayerWishWheel::addTickets};
    // The lambda captures nothing and widens the result to a plain node, so the shared code needs
    // no knowledge of this class.
    bankAndShow(screen, kTickets, kNodeNameId, kZOrder,
                [](int oldTickets, int newTickets) -> engine::Node* { return create(oldTickets, newTickets); });
}

void registerWishWheelWinPanel() { addLevelWinPanel({NodeWishWheelWinPanel::kNodeNameId, &NodeWishWheelWinPanel::showOn}); }
