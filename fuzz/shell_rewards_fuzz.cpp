// Stores raw bytes as the shell climb's bank and loads it: there are always 13 counts within their
// bound, they survive a save and a load, and collecting them claims and credits only amounts that fit
// the reward journal, coin for coin.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/inventory/coin_wallet.h"
#include "game/minigames/layer_shell_event.h"
#include "game/services/reward_journal.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("shell_rewards");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    auto& store = engine::SettingsStore::instance();
    store.setString(LayerShellEvent::kRewardsKey, input);
    // The floor the collect starts from: 1..29, the top included.
    store.setInt(LayerShellEvent::kFloorKey, static_cast<int>(size % 29) + 1);

    {
        engine::Ref<LayerShellEvent> layer(new LayerShellEvent());
        layer->release();
        layer->loadRewards();
        const LayerShellEvent::Bank bank = layer->rewards();
        for (int32_t count : bank) FUZZ_TRAP_IF(count < 0 || count > LayerShellEvent::kMaxBankCount);

        layer->saveRewards();
        FUZZ_TRAP_IF(LayerShellEvent::storedRewards() != bank);
        layer->loadRewards();
        FUZZ_TRAP_IF(layer->rewards() != bank);

        const bool top = LayerShellEvent::topReached();
        const int coinsBefore = CoinWallet::balance();
        const std::vector<LayerShellEvent::Grant> grants = layer->collectRewards();
        FUZZ_TRAP_IF(grants != LayerShellEvent::collectGrants(bank, top));
        int coins = 0;
        for (const LayerShellEvent::Grant& g : grants) {
            FUZZ_TRAP_IF(g.count <= 0 || g.count > RewardJournal::maxPerEntry(g.item));
            if (g.item == kItemCoins) coins += g.count;
        }
        FUZZ_TRAP_IF(RewardJournal::pendingEntries() != static_cast<int>(grants.size()));
        FUZZ_TRAP_IF(LayerShellEvent::storedRewards() != LayerShellEvent::Bank{});
        FUZZ_TRAP_IF(LayerShellEvent::floor() != -1);
        layer->settleCollect();
        FUZZ_TRAP_IF(RewardJournal::pendingEntries() != 0);
        FUZZ_TRAP_IF(CoinWallet::balance() != coinsBefore + coins);
    }
    FUZZ_TRAP_IF(RewardJournal::pendingEntries() != 0);

    fuzzing::finishRun();
    return 0;
}
