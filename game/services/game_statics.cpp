#include "game/services/game_statics.h"

#include "game/services/display_helpers.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

void resetGameStatics() {
    resetTextService();
    TextFormatter::resetCache();
    resetDisplayHelpers();
}
