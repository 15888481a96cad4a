/*
 * Supplies the dream dash's settings to the shared level-win panel and banks the awarded stars as
 * pieces. showOn() is registered as the panel's entry; it puts the stars into the static
 * startCount, which bankAndShow() reaches through the callbacks.
 */
#include "game/dice_events/dream_dash_win_layer.h"

#include "game/dice_events/dream_dash_board.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/text_service.h"

CountBarPanelStyle DreamDashWinLayer::style() {
    CountBarPanelStyle s = CountBarPanelStyle::ticketPanel("dream dash", kLayoutId, getStringById(kTitleTextId),
                                                           DreamDashBoard::kPiecesForDice,
                                                           CountBarWrap::WhenBarEndsLower);
    s.badgeOf = &DreamDashBoard::badgeDiceOf;
    return s;
}

void DreamDashWinLayer::showOn(LayerLevelWin& screen, int stars) {
    // A return here banks nothing: with 11 pieces held the stars are still added, with 12 they are
    // not.
    if (DreamDashBoard::secondsLeft() <= 0 || DreamDashBoard::pieceCount() > kMostPiecesHeld) return;
    static const BankedCount kPieces{.eventName = "dream dash",
                                     .secondsLeft = &DreamDashBoard::secondsLeft,
                                     .held = &DreamDashBoard::pieceCount,
                                     .pending = [] { return startCount; },
                                     .setPending = [](int n) { startCount = n; },
                                     .bank = &DreamDashBoard::addPieces};
    // Must be set before bankAndShow(), whose pending callback reads this static; otherwise a
    // count left from an earlier call would be used.
    startCount = stars;
    bankAndShow(screen, kPieces, kNodeNameId, kZOrder,
                [](int oldPieces, int newPieces) -> engine::Node* { return create(oldPieces, newPieces); });
}

void registerDreamDashWinPanel() {
    addLevelWinPanel({DreamDashWinLayer::kNodeNameId, &DreamDashWinLayer::showOn});
}
