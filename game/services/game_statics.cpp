/*
 * Resets the state that levels, texts, display helpers, the journey and the coin wallet keep
 * outside single objects, all in one call.
 */
#include "game/services/game_statics.h"

#include "game/inventory/coin_wallet.h"
#include "game/journey/journey_state.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

void resetGameStatics() {
    LevelStore::reset();
    resetTextService();
    TextFormatter::resetCache();
    resetDisplayHelpers();
    JourneyState::resetCache();
    CoinWallet::endPos = engine::Vec2();
}
