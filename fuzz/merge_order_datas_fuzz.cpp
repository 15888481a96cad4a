// Feeds raw bytes to the stored merge orders ("merge_order_datas"; the first byte picks the discovered
// tier) and checks: the orders read are ones the tables give, at most seven, they survive a save and a
// load, and delivering each takes only its wanted items and pays only its table's reward.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/merge/item_order_icon.h"
#include "game/merge/layer_merge_board.h"
#include "game/merge/layer_merge_order.h"
#include "game/merge/layer_merge_set.h"
#include "game/services/game_clock.h"
#include "game/services/reward_journal.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// Counts the board's items by (type, level). Empty cells are skipped, so an item that has left the
// board is missing from the map rather than held with a zero.
std::map<std::pair<int, int>, int> boardCounts(const LayerMergeBoard* board) {
    std::map<std::pair<int, int>, int> n;
    for (int row = 0; row < LayerMergeBoard::kRows; ++row)
        for (int col = 0; col < LayerMergeBoard::kCols; ++col)
            if (!board->cell(col, row)->isEmpty()) ++n[{board->cell(col, row)->type(), board->cell(col, row)->level()}];
    return n;
}

// The table's items and counts run in parallel, so a reward passes only when its item and its
// count match at the same index.
bool paidByTable(const MergeOrderData& o) {
    const LayerMergeOrder::RewardTable* t = LayerMergeOrder::rewardTable(o.wantLevel1);
    if (!t) return false;
    for (std::size_t k = 0; k < t->items.size(); ++k)
        if (t->items[k] == o.rewardItem && t->counts[k] == o.rewardCount) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("merge_order_datas");
    engine::Files::instance().addSearchPath(TILECORE_ASSET_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte is read as the tier choice below, so an empty input has to stop here.
    if (size == 0) return 0;
    static const std::pair<int, int> kTiers[] = {{1, 7}, {7, 9}, {8, 13}, {7, 14}};
    // Flags set by an earlier input are cleared first, then one tier is opened: a first byte of 6
    // gives 6 % 4 = 2, which is {8, 13}.
    LayerMergeSet::reset();
    const auto tier = kTiers[data[0] % 4];
    LayerMergeSet::setUnlocked(tier.first, tier.second, true);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    store().setString(LayerMergeOrder::kOrdersKey, text);
    store().setInt(LayerMergeOrder::kEndKey, secondsNow() + 100);

    // The list is static and outlives a run, so it is emptied to make the stored text the source
    // of what is checked.
    LayerMergeOrder::datas.clear();
    LayerMergeOrder::loadOrders();
    // Even text that holds no readable order must leave at least one order after the load.
    FUZZ_TRAP_IF(LayerMergeOrder::datas.empty());
    FUZZ_TRAP_IF(LayerMergeOrder::datas.size() > static_cast<std::size_t>(kMostMergeOrders));
    for (const MergeOrderData& o : LayerMergeOrder::datas) FUZZ_TRAP_IF(!LayerMergeOrder::isValidOrder(o));

    // A save and a load give the same orders.
    LayerMergeOrder::saveOrders();
    const std::string saved = store().getString(LayerMergeOrder::kOrdersKey, "");
    LayerMergeOrder::datas.clear();
    LayerMergeOrder::loadOrders();
    FUZZ_TRAP_IF(LayerMergeOrder::formatOrders(LayerMergeOrder::datas) != saved);

    // A board that holds one of each wanted item, then every order delivered once.
    std::string plate;
    // Counts wanted items over all orders: next / 2 is the order and next % 2 picks its first or
    // second item, so 5 means the second item of order 2.
    std::size_t next = 0;
    for (int row = 0; row < LayerMergeBoard::kRows; ++row) {
        for (int col = 0; col < LayerMergeBoard::kCols; ++col) {
            int type = 0;
            int level = 0;
            if (LayerMergeBoard::isUsableCell(col, row) && next < LayerMergeOrder::datas.size() * 2) {
                const MergeOrderData& o = LayerMergeOrder::datas[next / 2];
                type = next % 2 == 0 ? o.wantType1 : o.wantType2;
                level = next % 2 == 0 ? o.wantLevel1 : o.wantLevel2;
                ++next;
                if (type == 0) level = 0;
            }
            // Every cell is written, unusable and leftover ones as "0*0*", because a cell is known
            // only by its place in the text, row by row.
            plate += std::to_string(type) + "*" + std::to_string(level) + "*";
        }
    }
    store().setString(LayerMergeBoard::kPlateKey, plate);
    engine::Scene* scene = fuzzing::runningScene();
    LayerMergeBoard* board = LayerMergeBoard::create();
    scene->addChild(board);
    for (std::size_t i = 0; i < LayerMergeOrder::datas.size(); ++i) {
        // A copy, so the checks after the delivery still compare with the order as it was,
        // whatever deliver does to the list.
        const MergeOrderData o = LayerMergeOrder::datas[i];
        const auto before = boardCounts(board);
        const int pending = RewardJournal::pendingEntries();
        // Starts at 0 for each order, so the stone check below can't see an entry number from the
        // round before.
        int entry = 0;
        const auto result = LayerMergeOrder::deliver(static_cast<int>(i), &entry);
        const auto after = boardCounts(board);
        if (result != LayerMergeOrder::Delivery::Delivered) {
            // A refused delivery must leave both the board and the journal as they were.
            FUZZ_TRAP_IF(after != before);
            FUZZ_TRAP_IF(RewardJournal::pendingEntries() != pending);
            continue;
        }
        int taken = 0;
        for (const auto& [item, n] : before) {
            const auto it = after.find(item);
            const int left = it == after.end() ? 0 : it->second;
            // Magic stones are left out of the comparison, so a change in their number neither
            // traps nor counts towards the items taken.
            if (item.first == kMergeMagicStone) continue;
            const bool wanted = item == std::make_pair(o.wantType1, o.wantLevel1) || item == std::make_pair(o.wantType2, o.wantLevel2);
            FUZZ_TRAP_IF(!wanted && left != n);
            taken += n - left;
        }
        // Two items go per delivery; if both wants are the same pair, a drop from 3 to 1 gives the
        // full 2.
        FUZZ_TRAP_IF(taken != 2);
        if (LayerMergeOrder::isStoneReward(o.rewardItem)) {
            // A stone reward bypasses the journal: no entry is handed back and the pending number
            // stays put.
            FUZZ_TRAP_IF(entry != 0 || RewardJournal::pendingEntries() != pending);
        } else {
            FUZZ_TRAP_IF(!paidByTable(o));
            FUZZ_TRAP_IF(RewardJournal::pendingCount(entry) != o.rewardCount);
        }
    }
    board->removeFromParent();
    fuzzing::stepFrames(1);
    fuzzing::finishRun();
    return 0;
}
