#pragma once
// The journal of rewards that are claimed now and credited later (a flight that credits on landing, a
// popup that grants when it closes). A claim writes the pending item and count to the settings store in
// the same frame; every credit lowers what is pending in the same frame as it changes the balance, so a
// frame's commit never holds one without the other. What a crash left pending is credited at the next
// start (settleAtStartUp); what is pending when its owner node goes is credited then.
#include <string>

#include "engine/node.h"
#include "game/services/game_item.h"

class RewardJournal {
public:
    // Settings keys: one per pending entry (kEntryPrefix + id, holding "item*count") and the last id
    // handed out. kEntriesKey is where an older build kept every entry in one text ("id*item*count"
    // joined by ";"); start-up settles what it still holds and removes it.
    static constexpr const char* kEntryPrefix = "pending_reward_";
    static constexpr const char* kSerialKey = "pending_rewards_serial";
    static constexpr const char* kEntriesKey = "pending_rewards";

    // The inventory's item ids are 0..kLastItem.
    static constexpr int kLastItem = 43;
    // Above the largest reward any screen grants (coin packs of 170,000 are the largest sale), so a
    // larger stored amount can only be damage.
    static constexpr int kMaxCoinsPerEntry = 1000000;
    static constexpr int kMaxItemsPerEntry = 100000;
    // Where a credit goes: the inventory's change of an item's count. The inventory lies above the
    // journal, so the wiring hands it in at start-up; until then nothing is credited and every entry
    // stays pending in the store.
    static inline void (*creditItem)(GameItem item, int count) = nullptr;

    // The most one entry of item may hold; 0 for an unknown item.
    static int maxPerEntry(int item);
    static std::string entryKey(int entry);

    // Writes a pending reward; the entry's id (1 or more). A negative count is logged and taken as 0, a
    // count above maxPerEntry is logged and lowered to it; an unknown item is logged and not written
    // (0, which credit and settle ignore).
    static int claim(GameItem item, int count);
    // Credits up to count of what the entry still holds (through creditItem, also when that is 0);
    // nothing when the entry is settled or unknown.
    static void credit(int entry, int count);
    // Credits what the entry still holds and removes it.
    static void settle(int entry);
    // Removes the entry without crediting it: what it held was paid out another way (a stake that
    // bought its prize).
    static void discard(int entry);
    static bool isPending(int entry);
    // What the entry still holds; 0 when it is settled.
    static int pendingCount(int entry);
    static int pendingEntries();
    // Start-up: credits and removes every entry found in the store (those a crash left behind); entries
    // that do not parse or lie outside the bounds are logged and dropped. Returns how many entries were
    // credited.
    static int settleAtStartUp();
};

// A node that owns one journal entry: when it is destroyed (its screen closed, the scene torn down),
// what the entry still holds is credited.
class PendingRewardNode : public engine::Node {
public:
    static PendingRewardNode* create(GameItem item, int count) {
        return engine::makeObject<PendingRewardNode>(item, count);
    }
    // A node that takes over an entry claimed earlier; a settled entry (or 0) holds nothing to credit.
    static PendingRewardNode* adopt(int entry) { return engine::makeObject<PendingRewardNode>(entry); }
    bool init(GameItem item, int count);
    bool init(int entry);
    ~PendingRewardNode() override;
    int entry() const { return entry_; }
    void credit(int count) { RewardJournal::credit(entry_, count); }
    void settle() { RewardJournal::settle(entry_); }
    void discard() { RewardJournal::discard(entry_); }

private:
    int entry_ = 0;
};
