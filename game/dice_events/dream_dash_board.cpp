#include "game/dice_events/dream_dash_board.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/map/purchase_delivery.h"
#include "game/services/event_clock.h"
#include "game/services/game_clock.h"

int32_t DreamDashBoard::endTime = -1;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Keys of the board cycle and of a board, by number.
std::string numbered(const char* prefix, int n) {
    std::string key = prefix;
    key += std::to_string(n);
    return key;
}

}  // namespace

void DreamDashBoard::addDice(int n) {
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(diceCount()) + n, 0, INT_MAX);
    store().setInt(kDiceKey, static_cast<int>(next));
    engine::NotificationCenter::instance().post("add_dice_num");
}

int DreamDashBoard::diceCount() { return store().getIntInRange(kDiceKey, kStartDice, 0, INT_MAX); }

void DreamDashBoard::setDiceCount(int n) { store().setInt(kDiceKey, std::max(0, n)); }

int DreamDashBoard::pieceCount() { return store().getIntInRange(kPiecesKey, 0, 0, INT_MAX); }

int DreamDashBoard::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

void DreamDashBoard::startRound() {
    store().setInt("m_arrowIndex", 0);
    store().setInt("show_reward_times", 0);
    store().setInt("dice_index", 1);
    store().setInt(numbered("dice_level_", 1), 0);
    const int board = store().getIntInRange(numbered("dice_level_", 1), 0, 0, 4);
    store().setBool("initDeamData", false);
    store().setInt(kDiceKey, kStartDice);
    store().setInt(kPiecesKey, 0);
    store().setInt("collect_money", 0);
    // The schedule has just set the end; writing the same value keeps the cache and the store alike.
    openEventWindow(endTime, kEndTimeKey, kWindowSeconds);
    store().setInt("dice_level_old", 0);
    store().setBool("showDiceLevelAni", false);
    store().setInt(numbered("gold_star_", board), 0);
    store().setDouble("giftTime_endTime", static_cast<double>(secondsNow()) + kGiftSeconds);
}

bool DreamDashBoard::shouldAutoShow() {
    const bool twelvePieces = store().getInt(kPiecesKey, 0) == kPiecesForDice;
    return eventAutoShowGate(cachedEndTime(endTime, kEndTimeKey), kWindowSeconds, kFreshSeconds, twelvePieces,
                             kShownKey, kShowIntervalSeconds);
}

namespace {

std::string deliverOffer(engine::Scene&, int slot) {
    std::string granted;
    switch (slot) {
        case 20:
            granted = delivery::grantItems({{kItemDreamDashDice, 6}, {kItemRocket, 5}, {kItemHint, 9}});
            break;
        case 21:
            granted = delivery::grantItems({{kItemDreamDashDice, 12}, {kItemLightning, 9}, {kItemShuffle, 9}});
            break;
        case 22:
            granted = delivery::grantItems(
                {{kItemDreamDashDice, 20}, {kItemPreLevel6, 15}, {kItemRocket, 11}, {kItemShuffle, 11}});
            break;
        default: break;
    }
    delivery::popupNotBuilt(slot, "dream-dash offer popup");
    return granted;
}

}  // namespace

void registerDreamDashDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::DreamDash;
    entry.slots = {20, 21, 22};
    entry.deliver = deliverOffer;
    addPurchaseDelivery(entry);
}
