/*
 * Keeps the dream dash event's progress in the settings store, behind static functions that need
 * no open board. Won pieces gather until convertPieces turns them into dice, while the cycle
 * number selects the key that holds the current board and advanceBoard moves both on. Gifts and
 * the all-boards prize are stored as due first and paid by a separate claim, so they can wait
 * between sessions. Only the event's end time is also cached in memory.
 */
#include "game/dice_events/dream_dash_board.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/inventory/item_inventory.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/puzzle/level_store.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"
#include "game/services/text_service.h"

int32_t DreamDashBoard::endTime = -1;

namespace {

using B = DreamDashBoard;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Keys of the board cycle and of a board, by number.
std::string numbered(const char* prefix, int n) {
    std::string key = prefix;
    key += std::to_string(n);
    return key;
}

// Each cycle has its own key: cycle 2 reads "dice_level_2", and a cycle with nothing stored starts
// on board 0.
int boardOfCycle(int cycle) { return store().getIntInRange(numbered(B::kBoardKeyPrefix, cycle), 0, 0, B::kBoardCount - 1); }

// The sum is made in 64 bits, so INT_MAX + 3 stops at INT_MAX instead of overflowing, and 2 + (-5)
// gives 0.
int addClamped(int a, int b) { return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, 0, INT_MAX)); }

}  // namespace

void DreamDashBoard::addDice(int n) {
    store().setInt(kDiceKey, addClamped(diceCount(), n));
    engine::NotificationCenter::instance().post("add_dice_num");
}

int DreamDashBoard::diceCount() { return store().getIntInRange(kDiceKey, kStartDice, 0, INT_MAX); }

// Unlike addDice this posts no notice, so listeners to "add_dice_num" are not told of the change.
void DreamDashBoard::setDiceCount(int n) { store().setInt(kDiceKey, std::max(0, n)); }

int DreamDashBoard::pieceCount() { return store().getIntInRange(kPiecesKey, 0, 0, INT_MAX); }

void DreamDashBoard::addPieces(int n) { store().setInt(kPiecesKey, addClamped(pieceCount(), n)); }

void DreamDashBoard::convertPieces() {
    const int pieces = pieceCount();
    if (pieces < kPiecesForDice) return;
    // The rest is stored first, so that the dice's notice already sees the pieces that are left.
    store().setInt(kPiecesKey, pieces % kPiecesForDice);
    // Whole groups only: 30 pieces leave 6 and add 30 / 12 * 3 = 6 dice.
    addDice(pieces / kPiecesForDice * kDicePerPieces);
}

int DreamDashBoard::badgeDiceOf(int pieces) {
    // Uses the same rounding as convertPieces, so the badge does not jump on conversion: 30 pieces
    // with 4 dice show 10, and so do the 6 pieces and 10 dice left afterwards.
    return addClamped(std::max(0, pieces) / kPiecesForDice * kDicePerPieces, diceCount());
}

int DreamDashBoard::badgeDice() { return badgeDiceOf(pieceCount()); }

int DreamDashBoard::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

void DreamDashBoard::startRound() {
    store().setInt(kTokenKey, 0);
    store().setInt(kStagesKey, 0);
    store().setInt(kCycleKey, 1);
    store().setInt(numbered(kBoardKeyPrefix, 1), 0);
    // Read after the write above, otherwise an earlier run's board for cycle 1 could come back and
    // the wrong board's gold stars would be cleared.
    const int board = boardOfCycle(1);
    store().setBool(kDealtKey, false);
    store().setInt(kDiceKey, kStartDice);
    store().setInt(kPiecesKey, 0);
    store().setInt(kMoneyKey, 0);
    // The schedule has just set the end; writing the same value keeps the cache and the store alike.
    openEventWindow(endTime, kEndTimeKey, kWindowSeconds);
    store().setInt(kLastBoardKey, 0);
    store().setBool(kUnlockKey, false);
    store().setInt(numbered(kGoldStarsPrefix, board), 0);
    store().setDouble(kGiftEndKey, static_cast<double>(secondsNow()) + kGiftSeconds);
}

bool DreamDashBoard::shouldAutoShow() {
    const bool twelvePieces = pieceCount() == kPiecesForDice;
    return eventAutoShowGate(cachedEndTime(endTime, kEndTimeKey), kWindowSeconds, kFreshSeconds, twelvePieces,
                             kShownKey, kShowIntervalSeconds);
}

void DreamDashBoard::markShown() { storeShownNow(kShownKey); }

void DreamDashBoard::markShownIfNever() {
    if (store().getInt(kShownKey, 0) == 0) markShown();
}

bool DreamDashBoard::showEntryLayer() {
    const int layer = levelGuideShown() ? kLayerDreamDashBoard : kLayerDreamDashLevel;
    // The map's switch logs a layer that is not built yet and opens nothing for it.
    MainMapScene::showLayer(layer);
    const MapLayerEntry* entry = findMapLayer(layer);
    MainMapScene* map = MainMapScene::instance;
    // The outcome is judged by finding the layer's node on the map, since the switch may have
    // opened nothing.
    return entry && map && map->getChildByName(getNameTableString(entry->nodeNameId));
}

int DreamDashBoard::cycle() { return store().getIntInRange(kCycleKey, 1, 1, INT_MAX); }

int DreamDashBoard::currentBoard() { return boardOfCycle(cycle()); }

int DreamDashBoard::lastBoard() { return store().getIntInRange(kLastBoardKey, 0, 0, kBoardCount - 1); }

int DreamDashBoard::advanceBoard() {
    int c = cycle();
    // Taken before the keys below change, because it is both the stored last board and the return
    // value.
    const int board = boardOfCycle(c);
    store().setInt(kMoneyKey, 0);
    store().setBool(kDealtKey, false);
    store().setInt(kLastBoardKey, board);
    store().setBool(kUnlockKey, true);
    int next = board + 1;
    // After board 4 of cycle 1, next becomes 0, the cycle becomes 2 and the prize falls due;
    // "dice_level_2" is then set to 0. After board 2, only "dice_level_1" changes, to 3.
    if (next == kBoardCount) {
        next = 0;
        c = addClamped(c, 1);
        store().setInt(kCycleKey, c);
        store().setBool(kAllBoardsKey, true);
    }
    store().setInt(numbered(kGoldStarsPrefix, next), 0);
    store().setInt(numbered(kBoardKeyPrefix, c), next);
    return board;
}

bool DreamDashBoard::unlockPending() { return store().getBool(kUnlockKey, false); }

void DreamDashBoard::clearUnlockPending() { store().setBool(kUnlockKey, false); }

bool DreamDashBoard::allBoardsPrizeDue() { return store().getBool(kAllBoardsKey, false); }

int DreamDashBoard::claimAllBoardsPrize() {
    if (!allBoardsPrizeDue()) return 0;
    // Cleared before the coins are added, so a repeated claim finds nothing due and returns 0.
    store().setBool(kAllBoardsKey, false);
    ItemInventory::changeCount(kItemCoins, kAllBoardsPrize);
    TC_INFO("dream dash: the five boards' prize of %d coins is paid", kAllBoardsPrize);
    return kAllBoardsPrize;
}

bool DreamDashBoard::levelGuideShown() { return store().getBool(kLevelGuideKey, false); }

void DreamDashBoard::setLevelGuideShown() { store().setBool(kLevelGuideKey, true); }

int DreamDashBoard::tokenCell() { return store().getIntInRange(kTokenKey, 0, 0, kCellCount - 1); }

int DreamDashBoard::stagesReached() { return store().getIntInRange(kStagesKey, 0, 0, kMaxStages); }

int DreamDashBoard::collectedMoney() { return store().getIntInRange(kMoneyKey, 0, 0, INT_MAX); }

int DreamDashBoard::goldStars(int board) {
    // The board is clamped before the key is built, so 7 reads the stars of board 4.
    return store().getIntInRange(numbered(kGoldStarsPrefix, std::clamp(board, 0, kBoardCount - 1)), 0, 0, INT_MAX);
}

int DreamDashBoard::toolCell(int slot) {
    // A slot with nothing stored defaults to the cell of its own number, at most 30.
    return store().getIntInRange(numbered(kToolCellPrefix, slot), std::clamp(slot, 0, kCellCount), 0, kCellCount);
}

int DreamDashBoard::giftSecondsLeft() {
    if (LevelStore::currentLevel() < kGiftMinLevel) return -1;
    const int64_t now = secondsNow();
    const int64_t end = readStoredEndTime(kGiftEndKey);
    // With an end of 1000, a call at 900 returns 100 and calls from 1000 to 1599 return -1. At
    // 1600 the test fails, so the call itself stores a new end of 2200 and returns 600. A stored
    // end of 0 also restarts the clock.
    if (end != 0 && now - end <= kGiftSeconds - 1) {
        if (now >= end) return -1;
        return end - now <= kGiftSeconds ? static_cast<int>(end - now) : -1;
    }
    store().setDouble(kGiftEndKey, static_cast<double>(now + kGiftSeconds));
    return kGiftSeconds;
}

void DreamDashBoard::earnFreeDice(int dice) {
    // Gifts do not add up: the larger one stays, so a waiting 5 survives a new 1, and two gifts of
    // 5 remain 5.
    const int kept = std::max(pendingFreeDice(), std::clamp(dice, 0, kPurchaseGiftDice));
    store().setInt(kFreeDiceKey, kept);
    TC_INFO("dream dash: a gift of %d free dice waits", kept);
}

int DreamDashBoard::pendingFreeDice() { return store().getIntInRange(kFreeDiceKey, 0, 0, kPurchaseGiftDice); }

int DreamDashBoard::claimFreeDice() {
    const int dice = pendingFreeDice();
    if (dice <= 0) return 0;
    // Cleared before the dice are added, so listeners to addDice's notice no longer see a waiting
    // gift.
    store().setInt(kFreeDiceKey, 0);
    addDice(dice);
    return dice;
}

bool DreamDashBoard::earnPurchaseGift() {
    const int64_t now = secondsNow();
    // The gap must exceed 86399 s, so a gift is possible again from 86400 s on. A missing time
    // reads as 0, which lets the first purchase earn one.
    if (now - store().getInt(kLastBuyGiftKey, 0) <= kPurchaseGiftSeconds) return false;
    earnFreeDice(kPurchaseGiftDice);
    store().setInt(kLastBuyGiftKey, static_cast<int>(now));
    return true;
}

bool DreamDashBoard::earnReturnGift() {
    const int now = secondsNow();
    // A missing time reads as now, so the first show counts as no absence and earns nothing.
    const bool away = static_cast<int64_t>(now) - store().getInt(kLastBoardShowKey, now) > kReturnGiftSeconds;
    if (away) earnFreeDice(kReturnGiftDice);
    // Stored whether or not a gift was earned, so each show starts the absence anew.
    store().setInt(kLastBoardShowKey, now);
    return away;
}
