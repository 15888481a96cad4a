/*
 * Plugs the run game's tickets into the shared ticket row and the shared banking code.
 * Registration puts showOn in the level-complete table; showOn passes bankAndShow the ticket
 * functions and a factory, which builds the row with rowStyle.
 */
#include "game/minigames/node_monkey_run_win_row.h"

#include "game/minigames/layer_monkey_run_start.h"
#include "game/minigames/node_monkey_run_ticket.h"
#include "game/puzzle/count_bar_win_panel.h"
#include "game/puzzle/level_win_panels.h"

const TicketWinRowStyle& NodeMonkeyRunWinRow::rowStyle() {
    static const TicketWinRowStyle style{"run game", kLayoutId, kTitleTextId, &LayerMonkeyRunStart::level};
    return style;
}

void NodeMonkeyRunWinRow::showOn(LayerLevelWin& screen, int) {
    // Holds addresses, not counts, so building it once is enough: the numbers are fetched through
    // them when a row is shown.
    static const BankedCount kTickets{.eventName = "run game",
                                      .secondsLeft = &LayerMonkeyRunStart::secondsLeft,
                                      .held = &LayerMonkeyRunStart::ticketCount,
                                      .pending = &NodeMonkeyRunTicket::pendingCount,
                                      .setPending = &NodeMonkeyRunTicket::setPendingCount,
                                      .bank = &LayerMonkeyRunStart::addTickets};
    CountBarWinPanel::bankAndShow(screen, kTickets, kNodeNameId, kZOrder,
                                  [](int oldTickets, int newTickets) -> engine::Node* { return create(oldTickets, newTickets); });
}

void registerMonkeyRunWinRow() { addLevelWinPanel({NodeMonkeyRunWinRow::kNodeNameId, &NodeMonkeyRunWinRow::showOn}); }
