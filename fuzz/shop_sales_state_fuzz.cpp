// Stores raw bytes as the stored state of the wonder deals, the flower sale and the treasure express and
// as their purchase records (one line each), then reads and delivers them: every entry reads within its
// range, and a delivery, whatever its record holds, grants exactly the goods of one row or one pick of
// the tables, nothing else.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/shop/flower_sale_layer.h"
#include "game/shop/treasure_express_layer.h"
#include "game/shop/wonder_deals_layer.h"

namespace {

using Deals = WonderDealsLayer;
using Flower = FlowerSaleLayer;
using Express = TreasureExpressLayer;
using Goods = std::vector<std::pair<GameItem, int>>;

// What the player owns of the items these sales give: coins, plain boosters and the minutes of the
// timed ones.
std::map<int, int64_t> holdings() {
    std::map<int, int64_t> h;
    h[kItemCoins] = CoinWallet::balance();
    for (GameItem id : {kItemShuffle, kItemRocket, kItemHint, kItemLightning, kItemPreLevel4, kItemPreLevel5,
                        kItemPreLevel6, kItemLivesRefill})
        h[id] = ItemInventory::count(id);
    for (GameItem id : {kItemUnlimitedLightning, kItemUnlimitedPreLevel4})
        h[id] = ItemInventory::unlimitedSecondsLeft(id) / 60;
    return h;
}

// The holdings moved by exactly the goods.
void checkGranted(const std::map<int, int64_t>& before, const Goods& goods) {
    std::map<int, int64_t> expected = before;
    for (const auto& [id, n] : goods) {
        FUZZ_TRAP_IF(!expected.count(id));
        expected[id] += n;
    }
    FUZZ_TRAP_IF(holdings() != expected);
}

// The deal after d; the chain stops at the largest index.
int nextDeal(int d) { return d == INT_MAX ? d : d + 1; }

std::vector<std::string> lines(const std::string& input, std::size_t count) {
    std::vector<std::string> out(count);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count && at <= input.size(); ++i) {
        const std::size_t end = input.find('\n', at);
        out[i] = input.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

void fuzzDeals(const std::string& config) {
    auto& store = engine::SettingsStore::instance();
    store.setString(Deals::kConfigKey, config);
    Deals::configs.clear();
    Deals::loadConfig();
    FUZZ_TRAP_IF(Deals::configs.size() != static_cast<std::size_t>(Deals::kEntryCount));
    const int deal = Deals::dealIndex();
    const int pending = Deals::pendingDeal();
    FUZZ_TRAP_IF(deal < 0 || pending < 0);
    for (int d : {deal, pending}) {
        const int row = Deals::rowOfDeal(d);
        FUZZ_TRAP_IF(row < 0 || row >= Deals::kRowCount);
        const int items = Deals::itemCount(d);
        FUZZ_TRAP_IF(items != 1 && items != 2 && items != 4);
        FUZZ_TRAP_IF(Deals::priceCents(d) != 0 && Deals::priceCents(d) != 299);
    }
    Deals::shouldShow();

    Goods goods;
    for (int k = 0; k < Deals::itemCount(pending); ++k) goods.push_back(Deals::dealItem(pending, k));
    const auto before = holdings();
    const Deals::Delivered delivered = Deals::deliverPendingDeal();
    FUZZ_TRAP_IF(delivered.deal != pending);
    FUZZ_TRAP_IF(delivered.moved != (deal == pending));
    FUZZ_TRAP_IF(Deals::dealIndex() != (delivered.moved ? nextDeal(deal) : deal));
    checkGranted(before, goods);

    // A free deal taken moves the chain by one; a paid one is only asked for.
    const int now = Deals::dealIndex();
    const bool free = Deals::priceCents(now) == 0;
    const auto beforeTake = holdings();
    if (free) {
        Goods freeGoods;
        for (int k = 0; k < Deals::itemCount(now); ++k) freeGoods.push_back(Deals::dealItem(now, k));
        FUZZ_TRAP_IF(!Deals::takeFreeDeal(now));
        FUZZ_TRAP_IF(Deals::dealIndex() != nextDeal(now));
        checkGranted(beforeTake, freeGoods);
    } else {
        FUZZ_TRAP_IF(!Deals::requestDeal(now));
        FUZZ_TRAP_IF(Deals::pendingDeal() != now || Deals::dealIndex() != now);
        checkGranted(beforeTake, {});
    }

    // The saved list reads back entry for entry.
    const std::vector<int> kept = Deals::configs;
    Deals::configs.clear();
    Deals::loadConfig();
    FUZZ_TRAP_IF(Deals::configs != kept);
}

// Whether the pick is one the bundle's table offers, slot by slot (a slot the bundle lacks is never read).
bool isOffered(int bundle, const Flower::Choices& picked) {
    for (int k = 0; k < Flower::itemSlots(bundle); ++k) {
        const int c = picked[static_cast<std::size_t>(k)];
        if (c < -1 || c >= Flower::choiceCount(bundle)) return false;
    }
    return true;
}

// The goods are the bundle's coins and, for each picked slot, that slot's pick of the table.
void checkBundleGoods(int bundle, const Flower::Choices& picked, const Goods& goods) {
    Goods expected = {{kItemCoins, Flower::rewardCoins[bundle]}};
    for (int k = 0; k < Flower::itemSlots(bundle); ++k) {
        const int c = picked[static_cast<std::size_t>(k)];
        if (c < 0) continue;
        const int n = Flower::selectItemsCounts[bundle][k][c];
        if (n > 0) expected.emplace_back(static_cast<GameItem>(Flower::selectItems[bundle][k][c]), n);
    }
    FUZZ_TRAP_IF(goods != expected);
}

void fuzzFlower(const std::string& config, const std::vector<std::string>& records) {
    auto& store = engine::SettingsStore::instance();
    store.setString(Flower::kConfigKey, config);
    Flower::configs.clear();
    Flower::loadConfig();
    for (int n = 0; n < Flower::kBundleCount; ++n) {
        FUZZ_TRAP_IF(!isOffered(n, Flower::choices(n)));
        FUZZ_TRAP_IF(Flower::boughtCount(n) < 0 || Flower::boughtCount(n) > Flower::kMaxBuys);
        store.setString(Flower::purchaseKey(n), records[static_cast<std::size_t>(n)]);
    }
    Flower::shouldShow();

    for (int n = 0; n < Flower::kBundleCount; ++n) {
        const Flower::Choices recorded = Flower::purchasedChoices(n);
        FUZZ_TRAP_IF(!isOffered(n, recorded));
        const int bought = Flower::boughtCount(n);
        const auto before = holdings();
        const Flower::Choices granted = Flower::deliverPurchase(n);
        FUZZ_TRAP_IF(granted != recorded);
        const Goods goods = Flower::bundleGoods(n, granted);
        checkBundleGoods(n, granted, goods);
        checkGranted(before, goods);
        FUZZ_TRAP_IF(Flower::boughtCount(n) != std::min(bought + 1, Flower::kMaxBuys));
        // The record is used once.
        FUZZ_TRAP_IF(!store.getString(Flower::purchaseKey(n), "").empty());
    }
}

void checkExpressRanges() {
    FUZZ_TRAP_IF(Express::configs.size() < static_cast<std::size_t>(Express::kEntryCount));
    FUZZ_TRAP_IF(Express::ticket() < 0 || Express::roundNumber() < 0);
    FUZZ_TRAP_IF(Express::index() < 0 || Express::index() >= Express::kCellCount);
    FUZZ_TRAP_IF(Express::ItemCount() < 0 || Express::ItemCount() > Express::kCargoSlots);
    for (int i = 0; i < Express::kCargoSlots; ++i)
        FUZZ_TRAP_IF(Express::cargoCell(i) < 0 || Express::cargoCell(i) >= Express::kCellCount);
}

void fuzzExpress(const std::string& config, const std::string& record) {
    auto& store = engine::SettingsStore::instance();
    store.setString(Express::kConfigKey, config);
    store.setString(Express::kPurchaseKey, record);
    Express::configs.clear();
    Express::loadConfig();
    checkExpressRanges();

    // A spin spends ten tickets and loads the cell it lands on, all at once; or changes nothing.
    const int tickets = Express::ticket();
    const int loaded = Express::ItemCount();
    Express::Spin spin;
    const bool spun = Express::decideSpin(spin);
    FUZZ_TRAP_IF(spun != (tickets >= Express::kTicketsPerSpin && loaded < Express::kCargoSlots));
    if (spun) {
        FUZZ_TRAP_IF(Express::ticket() != tickets - Express::kTicketsPerSpin);
        FUZZ_TRAP_IF(Express::ItemCount() != loaded + 1 || spin.slot != loaded);
        FUZZ_TRAP_IF(Express::index() != spin.cell || Express::cargoCell(spin.slot) != spin.cell);
        FUZZ_TRAP_IF(spin.cell != Express::landingCell(spin.from, spin.offset));
    } else {
        FUZZ_TRAP_IF(Express::ticket() != tickets || Express::ItemCount() != loaded);
    }
    checkExpressRanges();

    // The delivery grants one train of the ring's cells at its round's counts, whatever the record held.
    const auto before = holdings();
    Express::Train granted;
    Express::settlePurchase(granted);
    Goods goods;
    for (int cell : granted.cells) {
        FUZZ_TRAP_IF(cell < 0 || cell >= Express::kCellCount);
        goods.emplace_back(static_cast<GameItem>(Express::rewardItems[cell]), Express::rewardCountOn(cell, granted.round));
    }
    checkGranted(before, goods);
    FUZZ_TRAP_IF(!store.getString(Express::kPurchaseKey, "").empty());
    checkExpressRanges();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("shop_sales_state");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> parts = lines(input, 7);
    fuzzDeals(parts[0]);
    fuzzFlower(parts[1], {parts[2], parts[3], parts[4]});
    fuzzExpress(parts[5], parts[6]);
    fuzzing::finishRun();
    return 0;
}
