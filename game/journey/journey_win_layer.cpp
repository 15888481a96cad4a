#include "game/journey/journey_win_layer.h"

#include <algorithm>

#include "engine/log.h"
#include "game/journey/asia_journey_icon.h"
#include "game/journey/journey_state.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/text_formatter.h"

CountBarPanelStyle JourneyWinLayer::style() {
    CountBarPanelStyle s = CountBarPanelStyle::ticketPanel(
        "journey", kLayoutId, TextFormatter::getCsvString(kTextTable, kTitleRow), kPiecesPerBar,
        // The bar wraps only when it ends lower: whole bars at once leave it where it stood.
        CountBarWrap::WhenBarEndsLower);
    s.badgeOf = &AsiaJourneyIcon::diceToRollWithPieces;
    return s;
}

void JourneyWinLayer::showOn(LayerLevelWin& screen, int stars) {
    if (JourneyState::secondsLeft() <= 0) return;
    // Banked first and in this frame, so the pieces hold whatever becomes of the panel.
    const int before = std::max(0, JourneyState::pieces());
    JourneyState::addPieces(stars);
    const int after = JourneyState::pieces();
    TC_INFO("journey: %d star(s) won, %d pieces now", stars, after);
    JourneyWinLayer* panel = create(before, after);
    if (!panel) TC_WARN("journey panel could not be made; the pieces are banked");
    placeLevelWinPanel(screen, panel, kNodeNameId, kZOrder);
}

void registerJourneyWinPanel() { addLevelWinPanel({JourneyWinLayer::kNodeNameId, &JourneyWinLayer::showOn}); }
