#include "game/dice_events/dice_board_layer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/settings_store.h"
#include "game/puzzle/level_store.h"
#include "game/services/event_clock.h"

int32_t DiceBoardLayer::endTime = -1;

namespace {
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
}  // namespace

void DiceBoardLayer::addDice(int n) {
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(diceCount()) + n, 0, INT_MAX);
    store().setInt(kDiceKey, static_cast<int>(next));
}

int DiceBoardLayer::diceCount() { return store().getIntInRange(kDiceKey, kStartDice, 0, INT_MAX); }

int DiceBoardLayer::pieceCount() { return store().getIntInRange(kPiecesKey, 0, 0, INT_MAX); }

void DiceBoardLayer::addPieces(int n) {
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(pieceCount()) + n, 0, INT_MAX);
    store().setInt(kPiecesKey, static_cast<int>(next));
}

int DiceBoardLayer::cashCount() { return store().getIntInRange(kCashKey, 0, 0, INT_MAX); }

int DiceBoardLayer::extraCoins() { return store().getIntInRange(kExtraCoinsKey, 0, 0, INT_MAX); }

int DiceBoardLayer::buildingsDone() { return store().getIntInRange(kFinishKey, 0, 0, kBuildingCount); }

int DiceBoardLayer::tokenCell() { return store().getIntInRange(kTokenKey, 0, 0, kCellCount - 1); }

int DiceBoardLayer::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

bool DiceBoardLayer::isActive() {
    const int64_t d = static_cast<int64_t>(cachedEndTime(endTime, kEndTimeKey)) - secondsNow();
    return LevelStore::currentLevel() >= kMinLevel && d >= 0 && d <= kWindowSeconds;
}

void DiceBoardLayer::startRound() {
    store().setInt(kTokenKey, 0);
    store().setInt(kFinishKey, 0);
    store().setInt(kExtraCoinsKey, 0);
    store().setInt(kCashKey, 0);
    if (store().getInt(kDiceKey, kStartDice) <= 2) store().setInt(kDiceKey, kStartDice);
}

bool DiceBoardLayer::shouldAutoShow() {
    const bool twelvePieces = store().getInt(kPiecesKey, 0) == kPiecesForDice;
    return eventAutoShowGate(cachedEndTime(endTime, kEndTimeKey), kWindowSeconds, kFreshSeconds, twelvePieces,
                             kShownKey, kShowIntervalSeconds);
}

void DiceBoardLayer::markShown() { storeShownNow(kShownKey); }
