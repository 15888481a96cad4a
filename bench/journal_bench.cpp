// The reward journal: a claim and its credits cost the same whatever else is pending, and start-up
// settles a crash's leftovers in one pass. Each case runs beside a plain reference: the same number of
// settings-store writes and removes on keys of their own, in a store holding as many keys.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/services/reward_journal.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

void fillEntries(int pending) {
    for (int i = 0; i < pending; ++i) RewardJournal::claim(kItemCoins, 100);
    store().commitFrame();
}

// One reward's life as a flight shows it: claimed, credited in two shares, settled; one frame each.
void BM_JournalClaimCredit(benchmark::State& state) {
    store().useMemory();
    fillEntries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int entry = RewardJournal::claim(kItemCoins, 100);
        RewardJournal::credit(entry, 40);
        RewardJournal::credit(entry, 60);
        RewardJournal::settle(entry);
        store().commitFrame();
    }
    if (RewardJournal::pendingEntries() != state.range(0)) state.SkipWithError("the journal lost an entry");
    state.SetItemsProcessed(state.iterations());
    store().useMemory();
}
BENCHMARK(BM_JournalClaimCredit)->Arg(10)->Arg(10000);

// The reference: what that life writes (serial, entry, two lowered entries, two balances, one remove)
// as plain store calls on a fresh key each time.
void BM_ReferenceStoreWrites(benchmark::State& state) {
    store().useMemory();
    for (int64_t i = 0; i < state.range(0); ++i) store().setString("other_" + std::to_string(i), "14*100");
    store().commitFrame();
    int n = 0;
    for (auto _ : state) {
        const std::string key = "fresh_" + std::to_string(++n);
        store().setInt("serial", n);
        store().setString(key, "14*100");
        store().setString(key, "14*60");
        store().setInt("balance", n);
        store().setString(key, "14*0");
        store().setInt("balance", n + 1);
        store().remove(key);
        store().commitFrame();
    }
    state.SetItemsProcessed(state.iterations());
    store().useMemory();
}
BENCHMARK(BM_ReferenceStoreWrites)->Arg(10)->Arg(10000);

// Start-up after a crash that left this many entries pending.
void BM_JournalSettleAtStartUp(benchmark::State& state) {
    const int pending = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        store().useMemory();
        fillEntries(pending);
        state.ResumeTiming();
        if (RewardJournal::settleAtStartUp() != pending) state.SkipWithError("not every entry was settled");
        store().commitFrame();
    }
    if (CoinWallet::balance() != CoinWallet::kStartBalance + 100 * pending) state.SkipWithError("wrong balance");
    state.SetItemsProcessed(state.iterations() * pending);
    store().useMemory();
}
BENCHMARK(BM_JournalSettleAtStartUp)->Arg(100000)->Unit(benchmark::kMillisecond);

// An older build's journal of this many entries in its one text.
void BM_JournalSettleOlderBuildsText(benchmark::State& state) {
    const int pending = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 1; i <= pending; ++i) text.append(i > 1 ? ";" : "").append(std::to_string(i)).append("*14*100");
    for (auto _ : state) {
        state.PauseTiming();
        store().useMemory();
        store().setString(RewardJournal::kEntriesKey, text);
        state.ResumeTiming();
        if (RewardJournal::settleAtStartUp() != pending) state.SkipWithError("not every entry was settled");
        store().commitFrame();
    }
    state.SetItemsProcessed(state.iterations() * pending);
    store().useMemory();
}
BENCHMARK(BM_JournalSettleOlderBuildsText)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference: reading the same number of keys by prefix, removing each and writing one balance per
// entry.
void BM_ReferenceStoreRemoves(benchmark::State& state) {
    const int pending = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        store().useMemory();
        for (int i = 1; i <= pending; ++i) store().setString("pending_" + std::to_string(i), "14*100");
        store().commitFrame();
        state.ResumeTiming();
        int n = 0;
        for (const std::string& key : store().keysWithPrefix("pending_")) {
            benchmark::DoNotOptimize(store().getString(key, ""));
            store().remove(key);
            store().setInt("balance", ++n);
        }
        store().commitFrame();
    }
    state.SetItemsProcessed(state.iterations() * pending);
    store().useMemory();
}
BENCHMARK(BM_ReferenceStoreRemoves)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
