/*
 * Follows a granted reward from the moment it is written to the settings store until it stands in
 * the inventory. claim stores an item and a count under an id, credit moves part of the count into
 * the inventory, settle moves the rest and removes the entry, and settleAtStartUp does the same
 * for what an earlier run left behind. The tests call these directly, through a coin burst on a
 * node, and after restarts from simulated disk copies. The numbers start from a balance of 5000
 * coins and 3 hints, which useMemory brings back between table rows.
 */
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/app/room_links.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/services/reward_journal.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::EngineTest;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// What a disk would hold: the values of every finished frame, and a copy after each commit.
struct Disk {
    std::map<std::string, engine::SettingValue> values;
    std::vector<std::map<std::string, engine::SettingValue>> afterEachCommit;
};

class DiskBackend : public engine::SettingsBackend {
public:
    explicit DiskBackend(std::shared_ptr<Disk> disk) : disk_(std::move(disk)) {}
    bool load(std::map<std::string, engine::SettingValue>& values) override {
        values = disk_->values;
        return true;
    }
    // A change without a value is a removal. The copy is taken after the whole batch, so a
    // snapshot holds a full commit, as a crash between two commits would leave it.
    bool commit(const std::vector<Change>& changes) override {
        for (const Change& c : changes) {
            if (c.value)
                disk_->values[c.key] = *c.value;
            else
                disk_->values.erase(c.key);
        }
        disk_->afterEachCommit.push_back(disk_->values);
        return true;
    }

private:
    std::shared_ptr<Disk> disk_;
};

// A new process starting from what was on disk.
void restartFrom(const std::map<std::string, engine::SettingValue>& values) {
    // A Disk of its own, so that what the recovery commits goes here and the caller's snapshot
    // stays as it was.
    auto disk = std::make_shared<Disk>();
    disk->values = values;
    store().useBackend(std::make_unique<DiskBackend>(disk));
}

class RewardJournalTest : public EngineTest {};

TEST_F(RewardJournalTest, WithoutTheInventorysCreditHandedInEveryEntryStaysPending) {
    const int entry = RewardJournal::claim(kItemCoins, 100);
    const int balance = CoinWallet::balance();
    // The pointer is static, so it stays null until connectRooms() below sets it again; without
    // that call the expectations after it could not hold.
    RewardJournal::creditItem = nullptr;
    engine::Log::clearHistory();
    RewardJournal::credit(entry, 40);
    RewardJournal::settle(entry);
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    EXPECT_EQ(RewardJournal::pendingCount(entry), 100);
    EXPECT_EQ(CoinWallet::balance(), balance);
    EXPECT_EQ(tilecore::testing::warningsAbout("no credit of items is handed in"), 3);

    // Once the wiring hands it in, the next start credits what was kept.
    connectRooms();
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 1);
    EXPECT_FALSE(RewardJournal::isPending(entry));
    EXPECT_EQ(CoinWallet::balance(), balance + 100);
}

TEST_F(RewardJournalTest, CreditsAreCappedAndSettleRemovesTheEntry) {
    int entry = RewardJournal::claim(kItemCoins, 100);
    EXPECT_TRUE(RewardJournal::isPending(entry));
    EXPECT_EQ(RewardJournal::pendingCount(entry), 100);
    EXPECT_EQ(CoinWallet::balance(), 5000);

    RewardJournal::credit(entry, 30);
    EXPECT_EQ(CoinWallet::balance(), 5030);
    EXPECT_EQ(RewardJournal::pendingCount(entry), 70);
    // 500 is capped to the 70 still in the entry, giving 5100, and the -5 is ignored rather than
    // taken from the balance.
    RewardJournal::credit(entry, 500);
    RewardJournal::credit(entry, -5);
    EXPECT_EQ(CoinWallet::balance(), 5100);
    // An entry drained to 0 is still pending; it takes settle to remove it.
    EXPECT_TRUE(RewardJournal::isPending(entry));

    RewardJournal::settle(entry);
    EXPECT_FALSE(RewardJournal::isPending(entry));
    RewardJournal::credit(entry, 10);
    RewardJournal::settle(entry);
    RewardJournal::settle(12345);
    EXPECT_EQ(CoinWallet::balance(), 5100);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

TEST_F(RewardJournalTest, EntriesAreKeptApartAndNeverReuseAnId) {
    int coins = RewardJournal::claim(kItemCoins, 40);
    int hints = RewardJournal::claim(kItemHint, 2);
    EXPECT_NE(coins, hints);
    RewardJournal::settle(hints);
    EXPECT_EQ(ItemInventory::count(kItemHint), 5);
    EXPECT_EQ(RewardJournal::pendingCount(coins), 40);
    RewardJournal::settle(coins);
    // Both earlier entries are gone by now, so a fresh id here shows that ids come from a stored
    // serial and not from the entries still pending.
    int next = RewardJournal::claim(kItemCoins, 1);
    EXPECT_NE(next, coins);
    EXPECT_NE(next, hints);
    int negative = RewardJournal::claim(kItemCoins, -9);
    EXPECT_EQ(RewardJournal::pendingCount(negative), 0);
}

TEST_F(RewardJournalTest, OwnerNodeCreditsWhatIsLeftWhenItGoes) {
    {
        engine::Ref<PendingRewardNode> owner = PendingRewardNode::create(kItemCoins, 90);
        owner->credit(20);
        EXPECT_EQ(CoinWallet::balance(), 5020);
        frame();
    }
    // Leaving the block drops the Ref, and the node credits the 70 left of its 90 as it is
    // destroyed: 5020 + 70 = 5090.
    EXPECT_EQ(CoinWallet::balance(), 5090);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

// The three ends of a coin burst.

TEST_F(RewardJournalTest, BurstLandingSettlesItsEntry) {
    CoinWallet::flyCoins(scene(), {0, 0}, {300, 900}, 1000);
    EXPECT_EQ(RewardJournal::pendingEntries(), 1);
    advance(1.7);
    EXPECT_EQ(RewardJournal::pendingEntries(), 1);
    advance(1.0);
    EXPECT_EQ(CoinWallet::balance(), 6000);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

TEST_F(RewardJournalTest, BurstCutShortByItsScreenCreditsTheWholeAmountOnce) {
    struct Case {
        const char* what;
        double flown;
    } cases[] = {{"before any coin lands", 0.5}, {"while coins land", 1.6}, {"between the last coin and the rest", 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        engine::Node* screen = engine::Node::create();
        scene()->addChild(screen);
        CoinWallet::flyCoins(screen, {0, 0}, {300, 900}, 1000);
        advance(c.flown);
        // Below 6000 in all three cases: the cut really falls inside the burst, so the jump to
        // 6000 comes from removing the screen.
        EXPECT_LT(CoinWallet::balance(), 6000);
        screen->removeFromParent();
        EXPECT_EQ(CoinWallet::balance(), 6000);
        advance(3.0);
        EXPECT_EQ(CoinWallet::balance(), 6000);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    }
}

TEST_F(RewardJournalTest, BurstOnAScreenKeptAfterItClosesCreditsWhenItGoes) {
    // The Ref keeps the screen alive after it leaves the scene, so the burst's nodes are not
    // destroyed with removeFromParent as in the test above.
    engine::Ref<engine::Node> screen = engine::Node::create();
    scene()->addChild(screen.get());
    CoinWallet::flyCoins(screen.get(), {0, 0}, {300, 900}, 600);
    advance(0.2);
    screen->removeFromParent();
    advance(3.0);
    // Off the scene the burst does not advance, so even after 3 s the 600 coins wait in the entry;
    // they are credited when reset() drops the last reference.
    EXPECT_EQ(CoinWallet::balance(), 5000);
    screen.reset();
    EXPECT_EQ(CoinWallet::balance(), 5600);
}

TEST_F(RewardJournalTest, BurstCutShortByTheAppStoppingIsCredited) {
    CoinWallet::flyCoins(scene(), {0, 0}, {300, 900}, 1000);
    advance(1.6);
    engine::Director::instance().reset();
    EXPECT_EQ(CoinWallet::balance(), 6000);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

TEST_F(RewardJournalTest, CrashAtAnyFrameOfABurstIsCreditedAtTheNextStartOnce) {
    auto disk = std::make_shared<Disk>();
    store().useBackend(std::make_unique<DiskBackend>(disk));
    CoinWallet::flyCoins(scene(), {0, 0}, {300, 900}, 1000);
    advance(2.5);
    ASSERT_EQ(CoinWallet::balance(), 6000);
    std::vector<std::map<std::string, engine::SettingValue>> frames = disk->afterEachCommit;
    // A frame that changed nothing commits nothing: the disk then holds the last commit's values.
    ASSERT_GE(frames.size(), 3u);

    int partial = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        restartFrom(frames[i]);
        int before = CoinWallet::balance();
        // Counts the snapshots with some coins landed; without one, the loop would prove nothing
        // about a half-credited burst.
        if (before > 5000 && before < 6000) ++partial;
        // Balance and entry must change in the same commit. A snapshot with 5300 coins, say, needs
        // 700 pending to reach 6000, and one with 6000 may hold no entry at all, since even an
        // entry of 0 counts as settled in the returned number.
        EXPECT_EQ(RewardJournal::settleAtStartUp() > 0, before < 6000) << "frame " << i;
        EXPECT_EQ(CoinWallet::balance(), 6000) << "frame " << i;
        EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
        EXPECT_EQ(CoinWallet::balance(), 6000);
    }
    // Some of those crashes came while the coins were landing.
    EXPECT_GT(partial, 0);
}

TEST_F(RewardJournalTest, StartUpDropsEntriesThatDoNotParse) {
    // The stored text is a list of id*item*count pieces parted by semicolons.
    // "2*14*100;junk;3*2*2" gives 100 coins (item 14) and 2 hints (item 2), skips the middle piece
    // and returns 2. An id of 0, a negative item or count, a fourth field or a count too big for
    // int drops the piece; empty pieces are passed over.
    struct Case {
        const char* stored;
        int balance;
        int hints;
        int credited;
    } cases[] = {
        {"", 5000, 3, 0},
        {"abc", 5000, 3, 0},
        {"1*14", 5000, 3, 0},
        {"1*14*-5", 5000, 3, 0},
        {"0*14*5", 5000, 3, 0},
        {"1*-3*5", 5000, 3, 0},
        {"1*14*5*7", 5000, 3, 0},
        {"1*14*99999999999", 5000, 3, 0},
        {"2*14*100;junk;3*2*2", 5100, 5, 2},
        {";;4*14*7;", 5007, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().useMemory();
        store().setString(RewardJournal::kEntriesKey, c.stored);
        EXPECT_EQ(RewardJournal::settleAtStartUp(), c.credited);
        EXPECT_EQ(CoinWallet::balance(), c.balance);
        EXPECT_EQ(ItemInventory::count(kItemHint), c.hints);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    }
}

int warnings(const std::string& fragment) {
    int n = 0;
    for (const auto& l : engine::Log::history())
        if (l.level == engine::LogLevel::Warning && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

TEST_F(RewardJournalTest, EachEntryHasAKeyOfItsOwn) {
    int coins = RewardJournal::claim(kItemCoins, 100);
    int hints = RewardJournal::claim(kItemHint, 2);
    // The id is in the key, the value is item*count. A credit rewrites the value in place, here
    // 14*100 to 14*70, and leaves the other entry alone.
    EXPECT_EQ(store().getString(RewardJournal::entryKey(coins), ""), "14*100");
    EXPECT_EQ(store().getString(RewardJournal::entryKey(hints), ""), "2*2");
    EXPECT_EQ(store().getInt(RewardJournal::kSerialKey, 0), hints);
    RewardJournal::credit(coins, 30);
    EXPECT_EQ(store().getString(RewardJournal::entryKey(coins), ""), "14*70");
    RewardJournal::settle(coins);
    EXPECT_FALSE(store().has(RewardJournal::entryKey(coins)));
    // The serial is in the store as well and is not listed, so its key must not begin with
    // kEntryPrefix, or start-up would take it for an entry.
    EXPECT_EQ(store().keysWithPrefix(RewardJournal::kEntryPrefix),
              std::vector<std::string>{RewardJournal::entryKey(hints)});
    EXPECT_FALSE(store().has(RewardJournal::kEntriesKey));
}

TEST_F(RewardJournalTest, ClaimsAreHeldToWhatAnyScreenCanGrant) {
    // Too large a count is lowered to the bound and still claimed; an item below 0 or above
    // kLastItem (43) is refused, and claim returns 0 without an entry.
    struct Case {
        const char* what;
        int item;
        int count;
        int journalled;  // -1: not written at all
        const char* logged;
    } cases[] = {
        {"coins at the bound", kItemCoins, RewardJournal::kMaxCoinsPerEntry, RewardJournal::kMaxCoinsPerEntry, nullptr},
        {"coins above the bound", kItemCoins, INT_MAX, RewardJournal::kMaxCoinsPerEntry, "lowered to 1000000"},
        {"a booster at the bound", kItemHint, RewardJournal::kMaxItemsPerEntry, RewardJournal::kMaxItemsPerEntry,
         nullptr},
        {"a booster above the bound", kItemHint, RewardJournal::kMaxItemsPerEntry + 1,
         RewardJournal::kMaxItemsPerEntry, "lowered to 100000"},
        {"the last item id", RewardJournal::kLastItem, 7, 7, nullptr},
        {"an item past the inventory", RewardJournal::kLastItem + 1, 5, -1, "unknown item 44"},
        {"a far item id", 9999, 5, -1, "unknown item 9999"},
        {"a negative item id", -1, 5, -1, "unknown item -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        engine::Log::clearHistory();
        int entry = RewardJournal::claim(static_cast<GameItem>(c.item), c.count);
        EXPECT_EQ(warnings("reward journal"), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_EQ(warnings(c.logged), 1);
        }
        if (c.journalled < 0) {
            EXPECT_EQ(entry, 0);
            EXPECT_EQ(RewardJournal::pendingEntries(), 0);
            // An entry of 0 is nothing: crediting or settling it changes nothing and writes nothing.
            RewardJournal::credit(entry, 5);
            RewardJournal::settle(entry);
            // Size 0 right after useMemory: the refused claim did not store a serial either.
            EXPECT_EQ(store().size(), 0u);
            continue;
        }
        EXPECT_EQ(RewardJournal::pendingCount(entry), c.journalled);
        // Read first because the starting counts differ by item: coins go from 5000 to 1005000,
        // hints from 3 to 100003.
        int before = ItemInventory::count(static_cast<GameItem>(c.item));
        RewardJournal::settle(entry);
        EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(c.item)), before + c.journalled);
    }
}

TEST_F(RewardJournalTest, StoredEntriesOutsideTheBoundsAreDroppedNotCredited) {
    const std::string p = RewardJournal::kEntryPrefix;
    // Reading is stricter than claiming: a count above the bound is dropped, not lowered, so
    // 14*1000001 pays nothing while 14*1000000 pays in full. The id in the key must be a plain
    // positive number: 0, -3, x, an empty one and even 007 are refused, 2147483647 is accepted. An
    // item outside the range is refused even with a count of 0.
    struct Case {
        std::string key;
        engine::SettingValue stored;
        int balance;
        int hints;
        int credited;
        int dropped;
    } cases[] = {
        {p + "1", std::string("14*2147483647"), 5000, 3, 0, 1},
        {p + "1", std::string("14*1000001"), 5000, 3, 0, 1},
        {p + "1", std::string("14*1000000"), 1005000, 3, 1, 0},
        {p + "1", std::string("2*100001"), 5000, 3, 0, 1},
        {p + "1", std::string("2*100000"), 5000, 100003, 1, 0},
        {p + "1", std::string("9999*5"), 5000, 3, 0, 1},
        {p + "1", std::string("44*5"), 5000, 3, 0, 1},
        {p + "1", std::string("-1*5"), 5000, 3, 0, 1},
        {p + "1", std::string("-1*0"), 5000, 3, 0, 1},
        {p + "1", std::string("44*0"), 5000, 3, 0, 1},
        {p + "1", std::string("14*-5"), 5000, 3, 0, 1},
        {p + "1", std::string("14*5*7"), 5000, 3, 0, 1},
        {p + "1", std::string("14"), 5000, 3, 0, 1},
        {p + "1", std::string(""), 5000, 3, 0, 1},
        {p + "1", int64_t{14}, 5000, 3, 0, 1},
        {p + "0", std::string("14*5"), 5000, 3, 0, 1},
        {p + "-3", std::string("14*5"), 5000, 3, 0, 1},
        {p + "007", std::string("14*5"), 5000, 3, 0, 1},
        {p + "x", std::string("14*5"), 5000, 3, 0, 1},
        {p, std::string("14*5"), 5000, 3, 0, 1},
        {p + "2147483647", std::string("14*5"), 5005, 3, 1, 0},
        {RewardJournal::kEntriesKey, std::string("1*14*2147483647"), 5000, 3, 0, 1},
        {RewardJournal::kEntriesKey, std::string("1*9999*5"), 5000, 3, 0, 1},
        {RewardJournal::kEntriesKey, std::string("1*2*100001;2*14*7"), 5007, 3, 1, 1},
    };
    for (const Case& c : cases) {
        const auto* text = std::get_if<std::string>(&c.stored);
        SCOPED_TRACE(c.key + " = " + (text ? *text : "an int"));
        store().useMemory();
        if (text) {
            store().setString(c.key, *text);
        } else {
            store().setInt(c.key, static_cast<int>(std::get<int64_t>(c.stored)));
        }
        engine::Log::clearHistory();
        EXPECT_EQ(RewardJournal::settleAtStartUp(), c.credited);
        EXPECT_EQ(CoinWallet::balance(), c.balance);
        EXPECT_EQ(ItemInventory::count(kItemHint), c.hints);
        // In the older list each piece is judged by itself: of 1*2*100001;2*14*7 the first is
        // dropped and the 7 coins are paid.
        EXPECT_EQ(warnings("dropped"), c.dropped);
        EXPECT_FALSE(store().has(c.key));
        // Nothing is written under a key built from a damaged item id.
        EXPECT_EQ(store().keysWithPrefix("booster_count").size(), c.hints == 3 ? 0u : 1u);
    }
}

TEST_F(RewardJournalTest, AnEntryDamagedWhilePendingIsDroppedWhenRead) {
    using Op = std::function<void(int)>;
    // Whichever call reads the damaged entry first has to drop it, so each row runs one of them
    // alone on a fresh store.
    struct Case {
        const char* what;
        Op op;
    } cases[] = {
        {"credit", [](int e) { RewardJournal::credit(e, 5); }},
        {"settle", [](int e) { RewardJournal::settle(e); }},
        {"isPending", [](int e) { EXPECT_FALSE(RewardJournal::isPending(e)); }},
        {"pendingCount", [](int e) { EXPECT_EQ(RewardJournal::pendingCount(e), 0); }},
        {"pendingEntries", [](int) { EXPECT_EQ(RewardJournal::pendingEntries(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        int entry = RewardJournal::claim(kItemCoins, 10);
        // The count is above the bound, and the newline and escape byte would break the log line
        // or colour a terminal if written raw.
        store().setString(RewardJournal::entryKey(entry), "14*2147483647\n\x1b[31m");
        engine::Log::clearHistory();
        c.op(entry);
        EXPECT_EQ(CoinWallet::balance(), 5000);
        EXPECT_FALSE(store().has(RewardJournal::entryKey(entry)));
        // The stored text reaches the line escaped.
        ASSERT_EQ(warnings("dropped"), 1);
        EXPECT_EQ(warnings("\"14*2147483647\\x0a\\x1b[31m\""), 1);
        for (const auto& l : engine::Log::history()) EXPECT_EQ(l.text.find_first_of("\n\x1b"), std::string::npos);
        // The entry is gone after the first call, so the second finds nothing to read and the
        // count stays at 1.
        c.op(entry);
        EXPECT_EQ(warnings("dropped"), 1);
    }
}

TEST_F(RewardJournalTest, StartUpSettlesAnOlderBuildsJournalBesideTheNewEntries) {
    store().setString(RewardJournal::kEntriesKey, "5*14*100;6*2*2");
    store().setInt(RewardJournal::kSerialKey, 6);
    store().setString(RewardJournal::entryKey(7), "14*40");
    store().setString(RewardJournal::entryKey(8), "2*0");
    // Two from the old list and two with keys of their own. The entry of 0 hints counts as settled
    // though it pays nothing: 100 + 40 coins, 3 + 2 hints.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 4);
    EXPECT_EQ(CoinWallet::balance(), 5140);
    EXPECT_EQ(ItemInventory::count(kItemHint), 5);
    EXPECT_FALSE(store().has(RewardJournal::kEntriesKey));
    EXPECT_TRUE(store().keysWithPrefix(RewardJournal::kEntryPrefix).empty());
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
    EXPECT_EQ(CoinWallet::balance(), 5140);
}

TEST_F(RewardJournalTest, AStartUpWithManyBadEntriesNamesAFewAndCountsTheRest) {
    for (int i = 1; i <= 25; ++i) store().setString(RewardJournal::entryKey(i), "14*9999999");
    store().setString(RewardJournal::entryKey(26), "14*1");
    engine::Log::clearHistory();
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 1);
    EXPECT_EQ(CoinWallet::balance(), 5001);
    // Of 25 bad entries ten are named and one line sums up the other 15, which keeps the log
    // short; the good entry is still paid.
    EXPECT_EQ(warnings("dropped the unreadable"), 10);
    EXPECT_EQ(warnings("15 more unreadable"), 1);
}

TEST_F(RewardJournalTest, ALostOrDamagedSerialNeverHandsOutAnIdThatIsPending) {
    // claim may not rely on the serial alone: whatever it says, an id whose entry is still stored
    // has to be passed over. With the serial at INT_MAX, adding 1 would overflow, so the search
    // starts again at the bottom, where ids are also taken.
    struct Case {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"serial removed", [] { store().remove(RewardJournal::kSerialKey); }},
        {"serial stored as text", [] { store().setString(RewardJournal::kSerialKey, "seven"); }},
        {"serial behind", [] { store().setInt(RewardJournal::kSerialKey, 1); }},
        {"serial at the top wraps to a taken id",
         [] {
             store().setInt(RewardJournal::kSerialKey, INT_MAX);
             store().setString(RewardJournal::entryKey(INT_MAX), "14*1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        std::vector<int> ids = {RewardJournal::claim(kItemCoins, 1), RewardJournal::claim(kItemCoins, 2),
                                RewardJournal::claim(kItemCoins, 3)};
        c.damage();
        int next = RewardJournal::claim(kItemHint, 4);
        EXPECT_GE(next, 1);
        for (int id : ids) EXPECT_NE(next, id);
        // Had the new claim reused this id, its 4 hints would have replaced the 2 coins.
        EXPECT_EQ(RewardJournal::pendingCount(ids[1]), 2);
        EXPECT_EQ(RewardJournal::pendingCount(next), 4);
    }
}

}  // namespace
