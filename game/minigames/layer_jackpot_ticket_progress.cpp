#include "game/minigames/layer_jackpot_ticket_progress.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/minigames/scene_jackpot_drop.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

bool LayerJackpotTicketProgress::init() {
    if (!Layer::init()) return false;
    TicketFillStyle style;
    style.what = "jackpot tickets";
    style.layoutId = kLayoutId;
    style.titleTextId = kTitleTextId;
    style.ticketsPerBar = SceneJackpotDrop::kTicketsForDrop;
    // Read once, before a conversion empties the store: the fill shows this level's ticket.
    const int t = SceneJackpotDrop::ticketCount();
    const int base = t < SceneJackpotDrop::kTicketsForDrop ? t - 1 : SceneJackpotDrop::kTicketsForDrop - 1;
    if (!initMeter(style, base)) return false;
    badge_ = engine::Layout::child(panel(), getNameTableString(kBadgeId));
    badgeLabel_ = badge_ ? engine::Layout::child<engine::Text>(badge_, "Text") : nullptr;
    refreshBadge();
    return true;
}

void LayerJackpotTicketProgress::refreshBadge() {
    const int drops = SceneJackpotDrop::freeDrops();
    if (badge_) badge_->setVisible(drops > 0);
    if (badgeLabel_) setLabelText(badgeLabel_, std::to_string(drops));
}

void LayerJackpotTicketProgress::showOn(LayerLevelWin& screen, int) {
    // An earlier panel goes first, whether or not this win earns a ticket.
    placeLevelWinPanel(screen, nullptr, kNodeNameId, kZOrder);
    if (SceneJackpotDrop::secondsLeft() < 1) return;
    // Earned first, so the ticket holds whatever becomes of the panel.
    SceneJackpotDrop::addTickets(1);
    TC_INFO("jackpot: a ticket for the level, %d now", SceneJackpotDrop::ticketCount());
    LayerJackpotTicketProgress* panel = create();
    if (panel) placeLevelWinPanel(screen, panel, kNodeNameId, kZOrder);
    else TC_WARN("jackpot ticket panel could not be made; the ticket is kept");
    // The panel has read the count it fills to; the fifth ticket becomes a drop in this frame.
    if (SceneJackpotDrop::convertTickets() && panel) panel->refreshBadge();
}

void registerJackpotTicketProgress() {
    addLevelWinPanel({LayerJackpotTicketProgress::kNodeNameId, &LayerJackpotTicketProgress::showOn});
}
