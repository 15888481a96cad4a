/*
 * Awards a ticket for a won level and shows a meter that fills from the count before it to the new
 * one. showOn stores the ticket first and makes the meter afterwards, and storedBase works
 * backwards from the stored count, so that order has to stay.
 */
#include "game/minigames/layer_shell_win_meter.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/minigames/layer_shell_event.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/text_service.h"

// The count before the ticket just earned: 4 stored tickets give 3. At or above the threshold of
// ten the result stays at 9, so the bar still has its last step to fill.
int LayerShellWinMeter::storedBase() {
    const int t = LayerShellEvent::ticketCount();
    return t < LayerShellEvent::kTicketsForClimb ? t - 1 : LayerShellEvent::kTicketsForClimb - 1;
}

bool LayerShellWinMeter::init() {
    if (!Layer::init()) return false;
    TicketFillStyle style;
    style.what = "shell meter";
    style.layoutId = kLayoutId;
    style.titleTextId = kTitleTextId;
    style.ticketsPerBar = LayerShellEvent::kTicketsForClimb;
    return initMeter(style, storedBase());
}

void LayerShellWinMeter::onRedraw() {
    // Looked up on the first redraw that has a panel and reused afterwards.
    if (!full_ && panel()) full_ = engine::Layout::child(panel(), getNameTableString(kFullMarkId));
    if (full_) full_->setVisible(LayerShellEvent::ticketCount() >= LayerShellEvent::kTicketsForClimb);
}

void LayerShellWinMeter::showOn(LayerLevelWin& screen, int) {
    // An earlier meter goes first, whether or not this win earns a ticket.
    placeLevelWinPanel(screen, nullptr, kNodeNameId, kZOrder);
    if (LayerShellEvent::secondsLeft() < 1 || LayerShellEvent::ticketCount() >= LayerShellEvent::kTicketsForClimb)
        return;
    // Earned first, so the ticket holds whatever becomes of the meter.
    LayerShellEvent::addTickets(1);
    TC_INFO("shell: a ticket for the level, %d now", LayerShellEvent::ticketCount());
    LayerShellWinMeter* meter = create();
    if (!meter) {
        TC_WARN("shell meter could not be made; the ticket is kept");
        return;
    }
    placeLevelWinPanel(screen, meter, kNodeNameId, kZOrder);
}

void registerShellWinMeter() { addLevelWinPanel({LayerShellWinMeter::kNodeNameId, &LayerShellWinMeter::showOn}); }
