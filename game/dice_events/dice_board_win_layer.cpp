/*
 * Banks the stars of a won level as dice board pieces and shows the bar going from the old count
 * to the new one. The stars travel through the static startCount, which the banking callbacks read
 * and write.
 */
#include "game/dice_events/dice_board_win_layer.h"

#include "game/dice_events/dice_board_layer.h"
#include "game/dice_events/layer_monopoly_icon.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/text_service.h"

CountBarPanelStyle DiceBoardWinLayer::style() {
    CountBarPanelStyle s = CountBarPanelStyle::ticketPanel("dice board", kLayoutId, getStringById(kTitleTextId),
                                                           DiceBoardLayer::kPiecesForDice,
                                                           CountBarWrap::WhenBarEndsLower);
    s.panelId = kPanelId;
    // The badge shows dice, while the bar counts pieces, so it gets its own counting function.
    s.badgeOf = &LayerMonopolyIcon::badgeDiceOf;
    return s;
}

void DiceBoardWinLayer::showOn(LayerLevelWin& screen, int stars) {
    // Built once and reused for each win; its callbacks capture nothing and read startCount when
    // called.
    static const BankedCount kPieces{.eventName = "dice board",
                                     .secondsLeft = &DiceBoardLayer::secondsLeft,
                                     .held = &DiceBoardLayer::pieceCount,
                                     .pending = [] { return startCount; },
                                     .setPending = [](int n) { startCount = n; },
                                     .bank = &DiceBoardLayer::addPieces};
    // Must come before bankAndShow, whose pending callback reads this value.
    startCount = stars;
    bankAndShow(screen, kPieces, kNodeNameId, kZOrder,
                [](int oldPieces, int newPieces) -> engine::Node* { return create(oldPieces, newPieces); });
}

void registerDiceBoardWinPanel() { addLevelWinPanel({DiceBoardWinLayer::kNodeNameId, &DiceBoardWinLayer::showOn}); }
