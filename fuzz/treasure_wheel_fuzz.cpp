// Stores raw bytes as the treasure wheel's elite sectors ("treasure_wheel_elite"; the first byte also
// gives the spins bought in the run and the spins that wait), then reads and spins it: 1..8 elite
// sectors with sector 0 always one, every draw ends on a sector of the wheel and keeps to its rule,
// each spin uses one waiting spin and leaves its right sector elite, and a marked text is eight fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/seams.h"
#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/shop/treasure_wheel_layer.h"

namespace {

using W = TreasureWheelLayer;

int eliteCountByHand() {
    int n = 0;
    for (int i = 0; i < W::kSectors; ++i) n += W::isEliteSector(i);
    return n;
}

void checkCount() {
    const int count = W::eliteCount();
    FUZZ_TRAP_IF(count < 1 || count > W::kSectors);
    FUZZ_TRAP_IF(count != eliteCountByHand());
    FUZZ_TRAP_IF(!W::isEliteSector(0));
}

bool isMarkedText(const std::string& text) {
    if (text.size() != 2 * W::kSectors - 1) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i % 2 ? c != '*' : c != '0' && c != '1') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("treasure_wheel");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    auto& store = engine::SettingsStore::instance();
    store.setString(W::kEliteKey, input);
    const int first = size ? data[0] : 0;
    store.setInt(W::kBoughtTimesKey, first % 7);
    store.setInt(W::kBoughtKey, 1 + first / 64);
    engine::Random::seed(static_cast<uint32_t>(size));
    checkCount();

    // Every bought count's draw ends on a sector of its kind.
    for (int bought = 0; bought <= 6; ++bought) {
        bool openLeft = false;
        for (int i = 0; i < W::kSectors; ++i) openLeft = openLeft || !W::isEliteSector(i);
        const int r = W::drawRightSector(bought);
        FUZZ_TRAP_IF(r < 0 || r >= W::kSectors);
        if (bought <= 3 && openLeft) FUZZ_TRAP_IF(W::isEliteSector(r));
        if (bought == 4) FUZZ_TRAP_IF(!W::isEliteSector(r));
    }

    // The waiting spins, each decided and stored.
    while (W::isBought()) {
        const int waiting = W::waitingSpins();
        const int count = W::eliteCount();
        const bool openLeft = count < W::kSectors;
        const int bought = W::boughtTimes();
        FUZZ_TRAP_IF(!W::decideSpin());
        FUZZ_TRAP_IF(W::waitingSpins() != waiting - 1);
        FUZZ_TRAP_IF(W::rewardIndexLeft < 0 || W::rewardIndexLeft >= W::kSectors);
        FUZZ_TRAP_IF(W::rewardIndexRight < 0 || W::rewardIndexRight >= W::kSectors);
        FUZZ_TRAP_IF(!W::isEliteSector(W::rewardIndexRight));
        if (bought <= 3 && openLeft) {
            FUZZ_TRAP_IF(W::rewardRightElite);
            FUZZ_TRAP_IF(W::eliteCount() != count + 1);
            FUZZ_TRAP_IF(!isMarkedText(store.getString(W::kEliteKey, "")));
        }
        FUZZ_TRAP_IF(W::boosterPrize() != (W::rewardRightElite ? 100 : W::rewardBoosterCount[static_cast<std::size_t>(W::rewardIndexRight)]));
        FUZZ_TRAP_IF(W::coinPrize() != W::rewardCoinsCount[static_cast<std::size_t>(W::rewardIndexLeft)]);
        checkCount();
        store.setInt(W::kBoughtTimesKey, bought + 1);
    }
    FUZZ_TRAP_IF(W::decideSpin());

    // A mark keeps every elite sector and adds its own.
    const int before = W::eliteCount();
    const int sector = static_cast<int>(size % W::kSectors);
    const bool was = W::isEliteSector(sector);
    W::markEliteSector(sector);
    FUZZ_TRAP_IF(!isMarkedText(store.getString(W::kEliteKey, "")));
    FUZZ_TRAP_IF(W::eliteCount() != before + (was ? 0 : 1));
    checkCount();

    fuzzing::finishRun();
    return 0;
}
