#pragma once
// The pending purchases: a payment the phone's side reported raises the count of its store slot
// ("item_bought" followed by the slot), and the purchase delivery lowers it as it hands the goods out.
//
// The phone's store reports a payment again until the game acknowledges its purchase token, so a
// counted token is remembered ("purchase_token_" followed by the token) in the same frame as the
// count it raised: a report of a token already counted raises nothing. The game forgets the token
// once the store has been told.
#include <string>

class CoinStore {
public:
    static constexpr int kFirstSlot = 1;
    static constexpr int kLastSlot = 46;
    static constexpr const char* kPendingPrefix = "item_bought";
    // More than anyone buys before the delivery hands a pack out; a larger stored count is damage.
    static constexpr int kMaxPending = 1000000;
    static constexpr const char* kCountedTokenPrefix = "purchase_token_";
    // The serial number of the last token remembered, to forget the oldest first.
    static constexpr const char* kCountedSerialKey = "purchase_tokens_counted";
    // Tokens are forgotten once acknowledged; a kill between the two can leave one behind, so the
    // oldest go beyond this many.
    static constexpr int kMaxCountedTokens = 64;
    static constexpr std::size_t kMaxTokenLength = 64;

    static bool isValidSlot(int slot) { return slot >= kFirstSlot && slot <= kLastSlot; }
    static std::string pendingKey(int slot);
    // The stored pending count, read within 0..kMaxPending.
    static int pendingCount(int slot);
    static bool isItemBought(int slot) { return pendingCount(slot) > 0; }
    // One more pending (add) or one fewer, never below 0. A slot outside 1..46 builds no key.
    static void setItemBought(int slot, bool add);
    // Asks the phone's side to sell slot (message 50 + slot); the goods come with the delivery once
    // the payment is reported. A slot outside 1..46 is logged and not sent.
    static void requestPurchase(int slot);

    // A token of at most 64 letters, digits and ". _ : -" names its own key; any other token is
    // kept under a digest of its bytes, so no key is built from what the phone's side sent.
    static bool isSafeToken(const std::string& token);
    static std::string countedTokenKey(const std::string& token);
    static bool isCounted(const std::string& token);
    // Counts the paid purchase of token for slot (a valid slot): raises the slot's pending count and
    // remembers the token. False, changing nothing, when the token was counted before.
    static bool countPurchase(int slot, const std::string& token);
    static void forgetCountedToken(const std::string& token);
};
