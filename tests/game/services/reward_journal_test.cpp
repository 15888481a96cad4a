#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/services/reward_journal.h"
#include "tests/support/fixture.h"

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
    auto disk = std::make_shared<Disk>();
    disk->values = values;
    store().useBackend(std::make_unique<DiskBackend>(disk));
}

class RewardJournalTest : public EngineTest {};

TEST_F(RewardJournalTest, CreditsAreCappedAndSettleRemovesTheEntry) {
    int entry = RewardJournal::claim(kItemCoins, 100);
    EXPECT_TRUE(RewardJournal::isPending(entry));
    EXPECT_EQ(RewardJournal::pendingCount(entry), 100);
    EXPECT_EQ(CoinWallet::balance(), 5000);

    RewardJournal::credit(entry, 30);
    EXPECT_EQ(CoinWallet::balance(), 5030);
    EXPECT_EQ(RewardJournal::pendingCount(entry), 70);
    RewardJournal::credit(entry, 500);
    RewardJournal::credit(entry, -5);
    EXPECT_EQ(CoinWallet::balance(), 5100);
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
        EXPECT_LT(CoinWallet::balance(), 6000);
        screen->removeFromParent();
        EXPECT_EQ(CoinWallet::balance(), 6000);
        advance(3.0);
        EXPECT_EQ(CoinWallet::balance(), 6000);
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
    }
}

TEST_F(RewardJournalTest, BurstOnAScreenKeptAfterItClosesCreditsWhenItGoes) {
    engine::Ref<engine::Node> screen = engine::Node::create();
    scene()->addChild(screen.get());
    CoinWallet::flyCoins(screen.get(), {0, 0}, {300, 900}, 600);
    advance(0.2);
    screen->removeFromParent();
    advance(3.0);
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
        if (before > 5000 && before < 6000) ++partial;
        EXPECT_EQ(RewardJournal::settleAtStartUp() > 0, before < 6000) << "frame " << i;
        EXPECT_EQ(CoinWallet::balance(), 6000) << "frame " << i;
        EXPECT_EQ(RewardJournal::settleAtStartUp(), 0);
        EXPECT_EQ(CoinWallet::balance(), 6000);
    }
    // Some of those crashes came while the coins were landing.
    EXPECT_GT(partial, 0);
}

TEST_F(RewardJournalTest, StartUpDropsEntriesThatDoNotParse) {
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

}  // namespace
