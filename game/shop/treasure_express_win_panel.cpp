/*
 * Gives the level-complete screen a function that passes the sale's clock, its held and pending
 * ticket counts and the means to change them to the shared banking code, along with a factory for
 * the panel.
 */
#include "game/shop/treasure_express_win_panel.h"

#include "game/puzzle/level_win_panels.h"
#include "game/services/text_formatter.h"
#include "game/shop/treasure_express_layer.h"
#include "game/shop/treasure_express_level_node.h"

CountBarPanelStyle TreasureExpressWinPanel::style() {
    return CountBarPanelStyle::ticketPanel("treasure express", kLayoutId,
                                           TextFormatter::getCsvString(kTextTable, kTitleRow), kTicketsPerSpin,
                                           CountBarWrap::EachFullBar);
}

void TreasureExpressWinPanel::showOn(LayerLevelWin& screen, int) {
    static const BankedCount kTickets{.eventName = "treasure express",
                                      .secondsLeft = &TreasureExpressLayer::secondsLeft,
                                      .held = &TreasureExpressLayer::ticket,
                                      .pending = &TreasureExpressLevelNode::pendingCount,
                                      .setPending = &TreasureExpressLevelNode::setPendingCount,
                                      .bank = &TreasureExpressLayer::changeTickets};
    // A factory is passed instead of a finished panel, because the panel needs the counts from
    // before and after banking. Going from 7 to 12 tickets, it would be called with 7 and 12.
    bankAndShow(screen, kTickets, kNodeNameId, kZOrder,
                [](int oldTickets, int newTickets) -> engine::Node* { return create(oldTickets, newTickets); });
}

void registerTreasureExpressWinPanel() {
    addLevelWinPanel({TreasureExpressWinPanel::kNodeNameId, &TreasureExpressWinPanel::showOn});
}
