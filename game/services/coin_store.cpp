/*
 * Keeps two kinds of record in the settings store: how many paid purchases of each slot await
 * delivery, and which payment tokens have been counted. requestPurchase only sends a message and
 * changes no count; the count rises when countPurchase accepts a new token. Counting, looking up
 * and forgetting a token all build its key through countedTokenKey, so they agree on the entry.
 */
#include "game/services/coin_store.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/services/platform_bridge.h"
#include "game/services/stored_settings.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

bool isTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == ':' || c == '-';
}

// 64-bit FNV-1a: a stable name for bytes that may not go into a key as they are.
uint64_t digest(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;
    // Taking the bytes as unsigned keeps values above 127 from being sign-extended into the upper
    // bits of the hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string CoinStore::pendingKey(int slot) { return numberedKey(kPendingPrefix, slot); }

int CoinStore::pendingCount(int slot) {
    if (!isValidSlot(slot)) return 0;
    return store().getIntInRange(pendingKey(slot), 0, 0, kMaxPending);
}

void CoinStore::setItemBought(int slot, bool add) {
    if (!isValidSlot(slot)) {
        TC_WARN("purchase: store slot %d is not sold; dropped", slot);
        return;
    }
    // The count is read within 0..kMaxPending, so count + 1 cannot overflow. At 1000000 a further
    // add leaves 1000000, and at 0 a removal leaves 0.
    const int count = pendingCount(slot);
    store().setInt(pendingKey(slot), add ? std::min(kMaxPending, count + 1) : std::max(0, count - 1));
}

void CoinStore::requestPurchase(int slot) {
    if (!isValidSlot(slot)) {
        TC_WARN("purchase: store slot %d is not sold; nothing sent", slot);
        return;
    }
    TC_INFO("purchase: store slot %d asked for", slot);
    sendMessageToJava(kMessagePurchaseBase + slot);
}

bool CoinStore::isSafeToken(const std::string& token) {
    return !token.empty() && token.size() <= kMaxTokenLength && std::all_of(token.begin(), token.end(), isTokenChar);
}

std::string CoinStore::countedTokenKey(const std::string& token) {
    if (isSafeToken(token)) return kCountedTokenPrefix + token;
    // "#" is never part of a safe token, so a digest cannot name a safe token's key.
    char hex[24];
    // "#" and 16 hex digits take 17 characters, 18 with the terminator, so the 24-byte buffer
    // holds them.
    std::snprintf(hex, sizeof hex, "#%016llx", static_cast<unsigned long long>(digest(token)));
    return kCountedTokenPrefix + std::string(hex);
}

bool CoinStore::isCounted(const std::string& token) { return store().has(countedTokenKey(token)); }

bool CoinStore::countPurchase(int slot, const std::string& token) {
    // An invalid slot gives false as a repeated token does, and its token is not remembered.
    if (!isValidSlot(slot)) return false;
    const std::string key = countedTokenKey(token);
    if (store().has(key)) return false;
    setItemBought(slot, true);
    // The cap of INT_MAX - 1 leaves room for the + 1. The first token gets serial 1.
    const int serial = store().getIntInRange(kCountedSerialKey, 0, 0, INT_MAX - 1) + 1;
    store().setInt(kCountedSerialKey, serial);
    // The value stored under the token is its serial, so a smaller value means an older token.
    store().setInt(key, serial);
    // The token just counted is never the one forgotten, whatever a damaged serial says.
    std::vector<std::string> keys = store().keysWithPrefix(kCountedTokenPrefix);
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
    // The new key is already out of the list, so the loop stops at 63 others, 64 with the new one.
    while (keys.size() >= static_cast<std::size_t>(kMaxCountedTokens)) {
        auto oldest = std::min_element(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
            return store().getInt(a, 0) < store().getInt(b, 0);
        });
        TC_WARN("purchase: more than %d purchase tokens remembered; the oldest, %s, is forgotten",
                kMaxCountedTokens, engine::printable(*oldest).c_str());
        store().remove(*oldest);
        keys.erase(oldest);
    }
    return true;
}

void CoinStore::forgetCountedToken(const std::string& token) { store().remove(countedTokenKey(token)); }
