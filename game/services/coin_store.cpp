#include "game/services/coin_store.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/services/platform_bridge.h"
#include "game/services/stored_settings.h"

std::string CoinStore::pendingKey(int slot) { return numberedKey(kPendingPrefix, slot); }

int CoinStore::pendingCount(int slot) {
    if (!isValidSlot(slot)) return 0;
    return std::max(0, engine::SettingsStore::instance().getInt(pendingKey(slot), 0));
}

void CoinStore::setItemBought(int slot, bool add) {
    if (!isValidSlot(slot)) {
        TC_WARN("purchase: store slot %d is not sold; dropped", slot);
        return;
    }
    const int count = pendingCount(slot);
    engine::SettingsStore::instance().setInt(pendingKey(slot), add ? count + 1 : std::max(0, count - 1));
}

void CoinStore::requestPurchase(int slot) {
    if (!isValidSlot(slot)) {
        TC_WARN("purchase: store slot %d is not sold; nothing sent", slot);
        return;
    }
    TC_INFO("purchase: store slot %d asked for", slot);
    sendMessageToJava(kMessagePurchaseBase + slot);
}
