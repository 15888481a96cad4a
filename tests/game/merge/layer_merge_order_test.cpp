/*
 * Checks merge orders from the draw to the paid reward. The discoveries held by LayerMergeSet
 * decide how many orders there are; generateOrders fills the static list LayerMergeOrder::datas
 * and stores it as text, and loadOrders reads that text back while a refresh period is running.
 * Delivering takes the wanted pieces from the board or the storage and either enters the reward in
 * RewardJournal or puts stones on the board. The screen tests drive the same path through button
 * presses. List and settings are shared, so tests set discoveries, period and stored orders before
 * loading or opening.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/merge/item_order_icon.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_order.h"
#include "game/merge/layer_merge_set.h"
#include "game/merge/layer_merge_storage.h"
#include "game/merge/item_tips.h"
#include "game/services/text_service.h"
#include "engine/layout.h"
#include "game/merge/layer_merge_store.h"
#include "game/services/game_clock.h"
#include "game/services/reward_journal.h"
#include "game/services/stored_int_list.h"
#include "tests/game/merge/merge_board_test_support.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"

using namespace tilecore::testing;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The parameters follow the field order of the stored text, so order(29, 1, 7, 9, 3, 2) is written
// as 29*1*7*9*3*2. The held counts are not set here; ItemOrderIcon::updateHeldCounts fills them
// from what the player holds.
MergeOrderData order(int reward, int count, int type1, int level1, int type2, int level2) {
    MergeOrderData o;
    o.rewardItem = reward;
    o.rewardCount = count;
    o.wantType1 = type1;
    o.wantLevel1 = level1;
    o.wantType2 = type2;
    o.wantLevel2 = level2;
    return o;
}

// Items and counts of a reward table are parallel lists, so both must match at the same index: an
// item of one entry with the count of another does not pass. A level without a table gives false.
bool paidByTable(const MergeOrderData& o) {
    const LayerMergeOrder::RewardTable* t = LayerMergeOrder::rewardTable(o.wantLevel1);
    if (!t) return false;
    for (std::size_t k = 0; k < t->items.size(); ++k)
        if (t->items[k] == o.rewardItem && t->counts[k] == o.rewardCount) return true;
    return false;
}

// Discoveries and order progress live in statics and settings, not in the fixture, so SetUp clears
// both. The base SetUp runs first, before those resets use the engine's settings.
class MergeOrderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LayerMergeSet::reset();
        LayerMergeOrder::resetProgress();
    }
    void discover(int type, int level) { LayerMergeSet::setUnlocked(type, level, true); }
    // A period running for a while, so a load reads what is stored.
    void runningPeriod(int left = 1000) { store().setInt(LayerMergeOrder::kEndKey, secondsNow() + left); }
    // Writes the text alone and leaves LayerMergeOrder::datas as it was until loadOrders runs.
    // Pair it with runningPeriod, or the load starts a new period and draws instead of reading
    // this text.
    void storeOrders(const std::vector<MergeOrderData>& orders) {
        store().setString(LayerMergeOrder::kOrdersKey, LayerMergeOrder::formatOrders(orders));
    }
    // Adds each comparison as 0 or 1. Every grid position is read, including those isUsableCell
    // refuses, so the board must return a cell for all of them.
    static int countOnBoard(const LayerMergeBoard* board, int type, int level) {
        int n = 0;
        for (int row = 0; row < LayerMergeBoard::kRows; ++row)
            for (int col = 0; col < LayerMergeBoard::kCols; ++col)
                n += board->cell(col, row)->type() == type && board->cell(col, row)->level() == level;
        return n;
    }
    // The map goes from {column, row} to {type, level}. Tests that need certain pieces overwrite
    // entries of this map, which keeps the board full while placing what an order wants.
    static MergeCellMap fullBoard() {
        MergeCellMap items;
        for (int row = 0; row < LayerMergeBoard::kRows; ++row)
            for (int col = 0; col < LayerMergeBoard::kCols; ++col)
                if (LayerMergeBoard::isUsableCell(col, row)) items[{col, row}] = {1, 1};
        return items;
    }
    // The wallet is changed by a difference: with a balance of 700, setCoins(499) adds -201.
    void setCoins(int n) { CoinWallet::add(n - CoinWallet::balance()); }
};

// The tiers do not add up and a higher one needs no lower one: chain 8 at level 13 alone gives 5
// orders, and all four discoveries together give 7, not 3 + 4 + 5 + 7.
TEST_F(MergeOrderTest, TheHighestDiscoveredTierWins) {
    struct Case {
        std::vector<std::pair<int, int>> found;
        int orders;
    } cases[] = {
        {{}, 0},
        {{{1, 6}}, 0},
        {{{1, 7}}, 3},
        {{{1, 7}, {7, 9}}, 4},
        {{{8, 13}}, 5},
        {{{7, 14}}, 7},
        {{{1, 7}, {7, 9}, {8, 13}, {7, 14}}, 7},
    };
    for (const Case& c : cases) {
        // Without the reset the discoveries of earlier cases would stay and could lift the count
        // of a later one.
        LayerMergeSet::reset();
        for (auto [t, l] : c.found) discover(t, l);
        EXPECT_EQ(LayerMergeOrder::unlockedOrderCount(), c.orders) << c.found.size();
    }
}

TEST_F(MergeOrderTest, ThreeOrdersAreTwoLevelSevenOrdersAroundAStoneOrder) {
    discover(1, 7);
    // A fixed seed makes each draw repeatable, and forty of them make the checks cover many draws
    // instead of a single lucky one.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::cSeed(seed);
        LayerMergeOrder::generateOrders();
        ASSERT_EQ(LayerMergeOrder::datas.size(), 3u);
        for (int i : {0, 2}) {
            const MergeOrderData& o = LayerMergeOrder::datas[static_cast<std::size_t>(i)];
            EXPECT_EQ(o.wantLevel1, 7);
            EXPECT_TRUE(paidByTable(o)) << o.rewardItem << " x" << o.rewardCount;
            EXPECT_GE(o.wantType1, 1);
            EXPECT_LE(o.wantType1, 8);
            EXPECT_GE(o.wantLevel2, 1);
            EXPECT_LE(o.wantLevel2, 5);
        }
        const MergeOrderData& stone = LayerMergeOrder::datas[1];
        EXPECT_EQ(stone.rewardItem, 29);
        // The wanted level goes with the number of stones: two stones of item 29 ask for level 10,
        // one asks for level 9.
        EXPECT_EQ(stone.wantLevel1, stone.rewardCount == 2 ? 10 : 9);
        EXPECT_TRUE(stone.wantType1 == 7 || stone.wantType1 == 8);
        EXPECT_TRUE(LayerMergeOrder::isValidOrder(stone));
    }
    // 18 numbers for three orders, as drawn.
    const std::string text = store().getString(LayerMergeOrder::kOrdersKey, "");
    EXPECT_EQ(readIntFields(text).size(), 18u);
    // generateOrders stores what it holds in memory, so the text of the last seed must equal the
    // formatted list.
    EXPECT_EQ(text, LayerMergeOrder::formatOrders(LayerMergeOrder::datas));
}

TEST_F(MergeOrderTest, SevenOrderTierLevels) {
    // A draw of 13 has no table and is served by level 7; 12 is drawn again.
    const std::pair<int, int> cases[] = {{7, 7}, {8, 8}, {11, 11}, {12, -1}, {13, 7}, {14, 14}};
    for (auto [d, level] : cases) EXPECT_EQ(LayerMergeOrder::sevenTierLevel(d), level) << d;
    EXPECT_EQ(LayerMergeOrder::rewardTable(13), nullptr);
    discover(7, 14);
    // Gathers the first wanted level of the six ordinary orders over 30 seeds, 180 values in all.
    std::set<int> levels;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        engine::Random::cSeed(seed);
        LayerMergeOrder::generateOrders();
        ASSERT_EQ(LayerMergeOrder::datas.size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) {
            const MergeOrderData& o = LayerMergeOrder::datas[i];
            // The second order is the stone order here too. Its level goes with its stone reward
            // and not with a reward table, so it stays out of the gathered levels.
            if (i == 1) {
                EXPECT_TRUE(LayerMergeOrder::isStoneReward(o.rewardItem));
                continue;
            }
            levels.insert(o.wantLevel1);
            EXPECT_TRUE(paidByTable(o)) << o.wantLevel1;
        }
    }
    EXPECT_EQ(levels.count(12), 0u);
    EXPECT_EQ(levels.count(13), 0u);
    // Levels 7 to 14 without 12 and 13 leave 7, 8, 9, 10, 11 and 14. Fewer than six would mean
    // that a level was not drawn in any seed.
    EXPECT_EQ(levels.size(), 6u);
}

TEST_F(MergeOrderTest, AnOrderNoChainServesWantsTypeZeroAndNeverDelivers) {
    // At the first build eight chains are open, and none reaches level 15.
    MergeOrderData o;
    const LayerMergeOrder::RewardTable* t = LayerMergeOrder::rewardTable(7);
    // The level 7 table just supplies rewards to pick from; the wanted level is the 15 passed in.
    // It is kept in the order even though no chain is found, and type 0 marks the failed search.
    LayerMergeOrder::setOrderDataByLevel(15, o, t->items, t->counts);
    EXPECT_EQ(o.wantType1, 0);
    EXPECT_EQ(o.wantLevel1, 15);

    openMergeBoard(scene(), {{{0, 0}, {1, 2}}});
    // The second wanted piece, type 1 at level 2, lies on the board, so the refusal can come only
    // from the type 0 want.
    LayerMergeOrder::datas = {order(14, 4000, 0, 7, 1, 2)};
    // Starts at -1 to show that deliver writes the entry on a refusal as well, setting it to 0.
    int entry = -1;
    EXPECT_EQ(LayerMergeOrder::deliver(0, &entry), LayerMergeOrder::Delivery::NotHeld);
    EXPECT_EQ(entry, 0);
}

TEST_F(MergeOrderTest, StoredOrdersRoundTripAndBadListsAreDrawnAgain) {
    discover(1, 7);
    const std::vector<MergeOrderData> good = {order(2, 5, 3, 7, 4, 1), order(29, 1, 7, 9, 3, 2),
                                              order(14, 4000, 1, 7, 8, 5)};
    EXPECT_EQ(LayerMergeOrder::formatOrders({good[1]}), "29*1*7*9*3*2");
    runningPeriod();
    storeOrders(good);
    // Emptied first, because a load that kept the list in memory would otherwise pass the
    // comparison below without reading the text.
    LayerMergeOrder::datas.clear();
    LayerMergeOrder::loadOrders();
    ASSERT_EQ(LayerMergeOrder::datas.size(), 3u);
    EXPECT_EQ(LayerMergeOrder::formatOrders(LayerMergeOrder::datas), LayerMergeOrder::formatOrders(good));

    // Each case is put between two good orders. One bad order is enough to have the whole list
    // drawn again; the good neighbours do not save it.
    struct Case {
        const char* what;
        MergeOrderData bad;
    } cases[] = {
        {"a reward the table lacks", order(14, 4001, 3, 7, 4, 1)},
        {"a level without a table", order(14, 60000, 3, 13, 4, 1)},
        {"a chain that does not reach the level", order(2, 5, 1, 8, 4, 1)},
        {"an unknown chain", order(2, 5, 99, 7, 4, 1)},
        {"a second want above level 5", order(2, 5, 3, 7, 4, 6)},
        {"a stone count no draw gives", order(29, 3, 7, 9, 3, 2)},
        {"a stone level that does not go with its reward", order(30, 1, 7, 9, 3, 2)},
    };
    for (const Case& c : cases) {
        runningPeriod();
        storeOrders({good[0], c.bad, good[2]});
        LayerMergeOrder::datas.clear();
        LayerMergeOrder::loadOrders();
        // Chain 1 at level 7 is still discovered, so the new draw has three orders again, whatever
        // the rejected list held.
        ASSERT_EQ(LayerMergeOrder::datas.size(), 3u) << c.what;
        for (const MergeOrderData& o : LayerMergeOrder::datas) EXPECT_TRUE(LayerMergeOrder::isValidOrder(o)) << c.what;
        EXPECT_NE(store().getString(LayerMergeOrder::kOrdersKey, ""), LayerMergeOrder::formatOrders({good[0], c.bad, good[2]}))
            << c.what;
    }
}

TEST_F(MergeOrderTest, AShortStoredTextKeepsTheListInMemory) {
    discover(1, 7);
    const std::vector<MergeOrderData> held = {order(2, 5, 3, 7, 4, 1), order(29, 1, 7, 9, 3, 2),
                                              order(14, 4000, 1, 7, 8, 5)};
    // Three unlocked orders need 3 x 6 = 18 numbers. Five numbers do not fill one order, and the
    // twelve of the last text fill two, so none of these texts may replace the list.
    for (const char* text : {"", "1*2*3*4*5", "2*5*3*7*4*1*29*1*7*9*3*2"}) {
        runningPeriod();
        LayerMergeOrder::datas = held;
        store().setString(LayerMergeOrder::kOrdersKey, text);
        LayerMergeOrder::loadOrders();
        EXPECT_EQ(LayerMergeOrder::formatOrders(LayerMergeOrder::datas), LayerMergeOrder::formatOrders(held)) << text;
    }
}

TEST_F(MergeOrderTest, TheRefreshPeriodLastsFourHours) {
    // Read once and used for exact comparisons, which hold as long as secondsNow gives the same
    // second throughout the test.
    const int now = secondsNow();
    // The full period is 4 x 60 x 60 = 14400 seconds. An end exactly that far ahead is still
    // accepted, one second more is not, and an end equal to now has already run out.
    struct Case {
        const char* what;
        int end;
        int left;
        bool newPeriod;
    } cases[] = {
        {"no period", 0, -1, true},
        {"running", now + 100, 100, false},
        {"a full period ahead", now + 14400, 14400, false},
        {"run out", now, -1, true},
        {"too far ahead", now + 14401, -1, true},
    };
    for (const Case& c : cases) {
        store().setInt(LayerMergeOrder::kEndKey, c.end);
        // Asking for the time left can also write: when the period is over or out of range, the
        // call stores a new end and returns -1. That -1 tells the caller a period has just begun;
        // a later call gives the seconds.
        EXPECT_EQ(LayerMergeOrder::refreshSecondsLeft(), c.left) << c.what;
        EXPECT_EQ(store().getInt(LayerMergeOrder::kEndKey, 0), c.newPeriod ? now + 14400 : c.end) << c.what;
    }
    // After a reset the first load starts a period and draws.
    discover(1, 7);
    // This reset leaves the discoveries alone, so chain 1 at level 7 still unlocks three orders
    // for the load that follows.
    LayerMergeOrder::resetProgress();
    LayerMergeOrder::loadOrders();
    EXPECT_EQ(LayerMergeOrder::datas.size(), 3u);
    EXPECT_EQ(LayerMergeOrder::refreshSecondsLeft(), 14400);
}

// Both wants name the same piece, so each held count shows the full number held. With one piece
// both counts read 1, and a check of each want by itself would wrongly let the order through.
TEST_F(MergeOrderTest, AnItemWantedTwiceNeedsTwo) {
    for (int held : {1, 2}) {
        MergeCellMap items;
        for (int i = 0; i < held; ++i) items[{i, 0}] = {3, 7};
        LayerMergeBoard* board = openMergeBoard(scene(), items);
        LayerMergeOrder::datas = {order(14, 4000, 3, 7, 3, 7)};
        // The result says whether an order can be delivered, which is what the icon's badge shows.
        // With the single order here it is true from two pieces on.
        const bool badge = ItemOrderIcon::updateHeldCounts();
        EXPECT_EQ(LayerMergeOrder::datas[0].heldCount1, held);
        EXPECT_EQ(LayerMergeOrder::datas[0].heldCount2, held);
        EXPECT_EQ(badge, held == 2) << held;
        const int pending = RewardJournal::pendingEntries();
        int entry = 0;
        const auto result = LayerMergeOrder::deliver(0, &entry);
        if (held == 1) {
            EXPECT_EQ(result, LayerMergeOrder::Delivery::NotHeld);
            EXPECT_EQ(countOnBoard(board, 3, 7), 1);
            EXPECT_EQ(RewardJournal::pendingEntries(), pending);
        } else {
            EXPECT_EQ(result, LayerMergeOrder::Delivery::Delivered);
            EXPECT_EQ(countOnBoard(board, 3, 7), 0);
            // savedAt looks at the saved board, where an emptied cell is type 0, level 0. The
            // pieces must be gone there too, not just on the open board.
            EXPECT_EQ(savedAt(0, 0), std::make_pair(0, 0));
            EXPECT_EQ(savedAt(1, 0), std::make_pair(0, 0));
            // The coins are still a journal entry at this point, found by the number that deliver
            // wrote to entry.
            EXPECT_EQ(RewardJournal::pendingCount(entry), 4000);
        }
        board->removeFromParent();
    }
}

// Stones go straight onto the board: item 30 twice becomes two pieces of kMergeMagicStone at level
// 2. Neither the journal nor the inventory may change, whether the delivery succeeds or not.
TEST_F(MergeOrderTest, AStoneOrderPlacesItsStonesOrTakesNothingOnAFullBoard) {
    const int stonesHeld = ItemInventory::count(static_cast<GameItem>(30));
    for (bool full : {true, false}) {
        MergeCellMap items = full ? fullBoard() : MergeCellMap{};
        items[{0, 0}] = {7, 12};
        items[{1, 0}] = {2, 3};
        LayerMergeBoard* board = openMergeBoard(scene(), items);
        LayerMergeOrder::datas = {order(30, 2, 7, 12, 2, 3)};
        ItemOrderIcon::updateHeldCounts();
        const int pending = RewardJournal::pendingEntries();
        const auto result = LayerMergeOrder::deliver(0, nullptr);
        if (full) {
            // Taking the two wanted pieces would free two cells, enough for the two stones, yet
            // the order is refused. Room has to be there before anything is taken, so a refusal
            // leaves both pieces in place.
            EXPECT_EQ(result, LayerMergeOrder::Delivery::NoRoom);
            EXPECT_EQ(countOnBoard(board, 7, 12), 1);
            EXPECT_EQ(countOnBoard(board, 2, 3), 1);
        } else {
            EXPECT_EQ(result, LayerMergeOrder::Delivery::Delivered);
            EXPECT_EQ(countOnBoard(board, 7, 12), 0);
            EXPECT_EQ(countOnBoard(board, kMergeMagicStone, 2), 2);
            int saved = 0;
            for (auto [t, l] : savedPlate()) saved += t == kMergeMagicStone && l == 2;
            EXPECT_EQ(saved, 2);
        }
        EXPECT_EQ(RewardJournal::pendingEntries(), pending);
        EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(30)), stonesHeld);
        board->removeFromParent();
    }
}

TEST_F(MergeOrderTest, ADeliveryTakesTheSecondItemFromTheStorage) {
    LayerMergeStorage::resetProgress();
    // One piece is in the storage and one on the board. Neither place alone covers an order that
    // wants two, so canDeliver has to count them together.
    ASSERT_TRUE(LayerMergeStorage::addItem(3, 7));
    LayerMergeBoard* board = openMergeBoard(scene(), {{{0, 0}, {3, 7}}});
    LayerMergeOrder::datas = {order(14, 4000, 3, 7, 3, 7)};
    ItemOrderIcon::updateHeldCounts();
    EXPECT_TRUE(LayerMergeOrder::datas[0].canDeliver());
    EXPECT_EQ(LayerMergeOrder::deliver(0, nullptr), LayerMergeOrder::Delivery::Delivered);
    EXPECT_EQ(countOnBoard(board, 3, 7), 0);
    LayerMergeStorage::load();
    EXPECT_EQ(std::count(LayerMergeStorage::types.begin(), LayerMergeStorage::types.end(), 3), 0);
    // The held counts follow at once.
    EXPECT_EQ(LayerMergeOrder::datas[0].heldCount1, 0);
}

// Call openBoard before openScreen: the cards show orders read from the settings and counts taken
// from the open board.
class MergeOrderScreenTest : public MergeOrderTest {
protected:
    // Three orders stored in a running period; the board holds both items of order 0 (coins) twice.
    LayerMergeBoard* openBoard() {
        discover(1, 7);
        runningPeriod(5000);
        storeOrders({order(14, 4000, 3, 7, 4, 1), order(29, 1, 7, 9, 3, 2), order(2, 5, 1, 7, 8, 5)});
        return openMergeBoard(scene(), {{{0, 0}, {3, 7}}, {{1, 0}, {4, 1}}, {{2, 0}, {3, 7}}, {{3, 0}, {4, 1}}});
    }
    LayerMergeOrder* openScreen() {
        LayerMergeOrder* layer = LayerMergeOrder::openOn(scene());
        advance(0.5);
        return layer;
    }
};

TEST_F(MergeOrderScreenTest, CardsFillTheTopOfTheList) {
    struct Case {
        std::pair<int, int> found;
        int orders;
    } cases[] = {{{1, 7}, 3}, {{7, 14}, 7}};
    for (const Case& c : cases) {
        LayerMergeSet::reset();
        // With no period running, opening the screen draws the orders for the tier discovered
        // below.
        LayerMergeOrder::resetProgress();
        discover(c.found.first, c.found.second);
        LayerMergeOrder* layer = openScreen();
        ASSERT_NE(layer->slot(6), nullptr);
        // For 0 to 7 orders, 7 ^ orders equals 7 - orders, the number of unused slots. Three
        // orders give 4, so the first card lies at 1338 - 4 x 204.18 = 521.28; seven give 0, so it
        // lies at 1338.
        const float firstY = 1338.0f - static_cast<float>(7 ^ c.orders) * 204.18f;
        EXPECT_NEAR(layer->slot(0)->getPositionY(), firstY, 0.01f) << c.orders;
        EXPECT_NEAR(layer->slot(1)->getPositionY(), firstY - 204.18f, 0.01f) << c.orders;
        for (int i = 0; i < 7; ++i) EXPECT_EQ(layer->slot(i)->isVisible(), i < c.orders) << c.orders << " slot " << i;
        // The content never gets shorter than the view.
        const float content = std::max(204.18f * static_cast<float>(c.orders) + 22, layer->scrollView()->getContentSize().height);
        // Each card takes 204.18 and 22 is added once: three orders need 634.54 and seven need
        // 1451.26, unless the view itself is higher.
        EXPECT_NEAR(layer->scrollView()->getInnerContainerSize().height, content, 0.1f);
        layer->removeFromParent();
    }
}

TEST_F(MergeOrderScreenTest, ACardShowsItsHeldCountsAndCaption) {
    openBoard();
    LayerMergeOrder* layer = openScreen();
    ItemMergeOrderCard* ready = layer->card(0);
    EXPECT_EQ(ready->heldLabel(0)->getString(), "2");
    EXPECT_EQ(ready->caption()->getString(), getStringById(437));
    // Order 2 wants type 1 at level 7 and type 8 at level 5, and the board has neither. The count
    // turns to a colour with full red and no blue, and the caption changes.
    ItemMergeOrderCard* missing = layer->card(2);
    EXPECT_EQ(missing->heldLabel(0)->getString(), "0");
    EXPECT_EQ(missing->heldLabel(0)->getTextColor().r, 255);
    EXPECT_EQ(missing->heldLabel(0)->getTextColor().b, 0);
    EXPECT_EQ(missing->caption()->getString(), getStringById(443));
}

TEST_F(MergeOrderScreenTest, ADeliveryIsKeptByTheFrameOfThePress) {
    useMemoryDisk();
    LayerMergeBoard* board = openBoard();
    LayerMergeOrder* layer = openScreen();
    const int coins = CoinWallet::balance();
    ASSERT_TRUE(press(layer->card(0)->deliverButton()));
    EXPECT_EQ(countOnBoard(board, 3, 7), 1);
    EXPECT_EQ(layer->card(0)->heldLabel(0)->getString(), "1");
    // The same order again, while the second pair is held.
    ASSERT_TRUE(press(layer->card(0)->deliverButton()));
    EXPECT_EQ(countOnBoard(board, 3, 7), 0);
    EXPECT_EQ(countOnBoard(board, 4, 1), 0);
    // A single frame has to be enough to commit the board without the pieces together with the
    // journal entries. If one were kept without the other, a restart would lose the reward or pay
    // for pieces still held.
    frame();
    // Killed before the coins land: both rewards are credited at the next start.
    restartOn(committedSettings());
    RewardJournal::creditItem = &ItemInventory::changeCount;
    // Two presses left two entries of 4000 coins each, hence the 8000 below.
    EXPECT_EQ(RewardJournal::settleAtStartUp(), 2);
    EXPECT_EQ(CoinWallet::balance(), coins + 8000);
    EXPECT_EQ(savedAt(0, 0), std::make_pair(0, 0));
}

TEST_F(MergeOrderScreenTest, TheFlightsCreditWhatThePressClaimed) {
    openBoard();
    // Order 2 now wants the same pair as order 0, so the two pairs on the board serve one press
    // each. The text has to be replaced before the screen opens, since opening loads it.
    store().setString(LayerMergeOrder::kOrdersKey, "14*4000*3*7*4*1*29*1*7*9*3*2*2*5*3*7*4*1");
    LayerMergeOrder* layer = openScreen();
    const int coins = CoinWallet::balance();
    const int boosters = ItemInventory::count(static_cast<GameItem>(2));
    const int pending = RewardJournal::pendingEntries();
    ASSERT_TRUE(press(layer->card(0)->deliverButton()));
    ASSERT_TRUE(press(layer->card(2)->deliverButton()));
    EXPECT_EQ(RewardJournal::pendingEntries(), pending + 2);
    advance(3.0);
    // Each reward is credited once, when its flight ends, and its journal entry goes with it;
    // otherwise the next start would credit it again.
    EXPECT_EQ(CoinWallet::balance(), coins + 4000);
    EXPECT_EQ(ItemInventory::count(static_cast<GameItem>(2)), boosters + 5);
    EXPECT_EQ(RewardJournal::pendingEntries(), pending);
}

TEST_F(MergeOrderScreenTest, APressWithoutTheItemsClosesTheScreenAndTakesNothing) {
    LayerMergeBoard* board = openBoard();
    LayerMergeOrder* layer = openScreen();
    const int pending = RewardJournal::pendingEntries();
    ASSERT_TRUE(press(layer->card(2)->deliverButton()));
    EXPECT_TRUE(layer->isClosing());
    EXPECT_EQ(sounds("aad_abs_ghost"), 1);
    // Closing: the other cards do nothing any more.
    press(layer->card(0)->deliverButton());
    // Order 0 had its pieces, so two left on the board shows that the closing screen ignored the
    // press.
    EXPECT_EQ(countOnBoard(board, 3, 7), 2);
    EXPECT_EQ(RewardJournal::pendingEntries(), pending);
}

TEST_F(MergeOrderScreenTest, AStoneOrderOnAFullBoardShowsTheTip) {
    discover(1, 7);
    runningPeriod(5000);
    storeOrders({order(14, 4000, 3, 7, 4, 1), order(29, 1, 7, 9, 3, 2), order(2, 5, 1, 7, 8, 5)});
    MergeCellMap items = fullBoard();
    // Both pieces wanted by order 1 are put on the full board, so the missing room is the one
    // reason left to refuse it.
    items[{0, 0}] = {7, 9};
    items[{1, 0}] = {3, 2};
    LayerMergeBoard* board = openMergeBoard(scene(), items);
    LayerMergeOrder* layer = openScreen();
    // The tip text is static; an older one left in it could satisfy the check after the press.
    ItemTips::contentString.clear();
    ASSERT_TRUE(press(layer->card(1)->deliverButton()));
    EXPECT_EQ(ItemTips::contentString, getStringById(423));
    // Missing room keeps the screen open, unlike missing pieces, which close it.
    EXPECT_FALSE(layer->isClosing());
    EXPECT_EQ(countOnBoard(board, 7, 9), 1);
    EXPECT_EQ(countOnBoard(board, kMergeMagicStone, 1), 0);
}

TEST_F(MergeOrderScreenTest, APaidRefreshCostsFiveHundredAndKeepsTheCountdown) {
    openBoard();
    LayerMergeOrder* layer = openScreen();
    const std::string countdown = layer->timerLabel()->getString();
    const int end = store().getInt(LayerMergeOrder::kEndKey, 0);
    // The order of the amounts matters: 499 coins must open the store and leave the stored text
    // untouched, so the pass with 500 still starts from the orders of openBoard.
    for (int coins : {499, 500}) {
        setCoins(coins);
        // Seeded so that the draw is the same on each run and cannot by chance repeat the three
        // old orders.
        engine::Random::cSeed(7);
        ASSERT_TRUE(press(layer->refreshButton()));
        const bool paid = coins >= 500;
        EXPECT_EQ(CoinWallet::balance(), paid ? 0 : coins);
        if (paid) {
            EXPECT_NE(store().getString(LayerMergeOrder::kOrdersKey, ""), "14*4000*3*7*4*1*29*1*7*9*3*2*2*5*1*7*8*5");
        } else {
            EXPECT_NE(scene()->getChildByName(LayerMergeStore::kNodeName), nullptr);
            EXPECT_EQ(store().getString(LayerMergeOrder::kOrdersKey, ""), "14*4000*3*7*4*1*29*1*7*9*3*2*2*5*1*7*8*5");
        }
    }
    EXPECT_EQ(store().getInt(LayerMergeOrder::kEndKey, 0), end);
    EXPECT_EQ(layer->timerLabel()->getString(), countdown);
}

TEST_F(MergeOrderScreenTest, TheIconIsLockedUntilTheFirstTierAndBadgedWhileAnOrderIsReady) {
    // The icon as the merge scene lays it out.
    engine::Node* layout = engine::Layout::loadNode("layouts/merge_scene.json");
    ASSERT_NE(layout, nullptr);
    scene()->addChild(layout);
    engine::Node* node = engine::Layout::childByPath(layout, "content/leftGroup/" + getNameTableString(3278));
    ASSERT_NE(node, nullptr);
    auto* button = engine::Layout::child<engine::Button>(node, getNameTableString(10));
    engine::Node* badge = engine::Layout::child(node, getNameTableString(144));
    engine::Node* lock = engine::Layout::child(node, getNameTableString(2404));
    ASSERT_TRUE(button && badge && lock);
    ItemOrderIcon* icon = ItemOrderIcon::attach(node, scene());
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(button->isEnabled());

    LayerMergeBoard* board = openBoard();
    // The icon is checked after this save, which brings the lock and the badge up to date with the
    // discovery and the ready order.
    board->save();
    EXPECT_FALSE(lock->isVisible());
    EXPECT_TRUE(badge->isVisible());
    EXPECT_TRUE(button->isEnabled());
    // Once no order can be delivered the next save hides the badge.
    board->removeItem(4, 1);
    // Each call takes one piece and the board held two of type 4 at level 1. With both gone order
    // 0 is no longer ready, although its other piece is still there.
    board->removeItem(4, 1);
    EXPECT_FALSE(badge->isVisible());
    // The button depends on the unlocked tier and not on the badge, so it still opens the screen.
    ASSERT_TRUE(press(button));
    EXPECT_NE(scene()->getChildByName(LayerMergeOrder::kNodeName), nullptr);
}

}  // namespace
