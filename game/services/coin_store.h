#pragma once
// The pending purchases: a payment the phone's side reported raises the count of its store slot
// ("item_bought" followed by the slot), and the purchase delivery lowers it as it hands the goods out.
#include <string>

class CoinStore {
public:
    static constexpr int kFirstSlot = 1;
    static constexpr int kLastSlot = 46;
    static constexpr const char* kPendingPrefix = "item_bought";

    static bool isValidSlot(int slot) { return slot >= kFirstSlot && slot <= kLastSlot; }
    static std::string pendingKey(int slot);
    // The stored pending count, never below 0.
    static int pendingCount(int slot);
    static bool isItemBought(int slot) { return pendingCount(slot) > 0; }
    // One more pending (add) or one fewer, never below 0. A slot outside 1..46 builds no key.
    static void setItemBought(int slot, bool add);
    // Asks the phone's side to sell slot (message 50 + slot); the goods come with the delivery once
    // the payment is reported. A slot outside 1..46 is logged and not sent.
    static void requestPurchase(int slot);
};
