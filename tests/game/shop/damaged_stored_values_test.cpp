// Damaged numbers in the saved settings, as a broken write or an edited save leaves them: each is
// read in its range, and the replacement is logged once for its key, however often it is read.
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/dice_events/dice_board_layer.h"
#include "game/inventory/coin_wallet.h"
#include "game/minigames/layer_tournament.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/shop/farm_pass_layer.h"
#include "game/shop/piggy_bank_layer.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using tilecore::testing::DiskCopy;
using tilecore::testing::EngineTest;
using tilecore::testing::warningsAbout;

namespace {

class DamagedStoredValuesTest : public EngineTest {};

// Each row puts one damaged value alone in a fresh store and reads it through the game's own
// static getter, so no screen has to be built.
TEST_F(DamagedStoredValuesTest, EachIsReadInRangeAndLoggedOnce) {
    struct Case {
        const char* what;
        const char* key;
        engine::SettingValue stored;
        std::function<int()> read;
        int expected;
    };
    // The same damage is stored as a double and as a 64-bit integer, since both must be cut to the
    // int range: 5e9 becomes INT_MAX. A fraction loses its decimals, 7.9 to 7. Text has no number
    // to cut, so it falls back to the start balance rather than 0. The VIP track bottoms out at
    // -1, not 0, because -1 is a legal value there.
    const Case cases[] = {
        {"coins as 5e9", "goldCount", 5e9, CoinWallet::balance, INT_MAX},
        {"coins past the int range", "goldCount", int64_t{5'000'000'000}, CoinWallet::balance, INT_MAX},
        {"coins as 7.9", "goldCount", 7.9, CoinWallet::balance, 7},
        {"coins below 0", "goldCount", int64_t{-40}, CoinWallet::balance, 0},
        {"coins as text", "goldCount", std::string("lots"), CoinWallet::balance, CoinWallet::kStartBalance},
        {"piggy coins as 5e9", "piggy_coins", 5e9, PiggyBankLayer::coins, PiggyBankLayer::fullCoinsCount},
        {"piggy coins below 0", "piggy_coins", int64_t{-3}, PiggyBankLayer::coins, 0},
        {"spins at the int cap", "ww_spin_times", int64_t{INT_MAX}, LayerWishWheel::spinTimes,
         LayerWishWheel::kMaxSpinTimes},
        {"spins below 0", "ww_spin_times", int64_t{-1}, LayerWishWheel::spinTimes, 0},
        {"wheel tickets below 0", "wwt", int64_t{-20}, LayerWishWheel::ticketCount, 0},
        {"percent past the wheel", "wwreward", int64_t{500}, LayerWishWheel::prizePercent,
         LayerWishWheel::kHighestPercent},
        {"token past the board", "monopoly_user_pos", int64_t{999}, DiceBoardLayer::tokenCell,
         DiceBoardLayer::kCellCount - 1},
        {"tournament index below 0", "tournament_idx", -2.5, LayerTournament::index, 0},
        {"pass steps past the track", "flower_collect_index", int64_t{99}, FarmPassLayer::collectIndex, 20},
        {"pass steps below 0", "flower_collect_index", int64_t{-5}, FarmPassLayer::collectIndex, 0},
        {"VIP steps past the track", "flower_vcollect_index", int64_t{50}, FarmPassLayer::vipCollectIndex, 20},
        {"VIP steps below none", "flower_vcollect_index", int64_t{-7}, FarmPassLayer::vipCollectIndex, -1},
        {"season below 0", "flower_show_index", int64_t{-3}, FarmPassLayer::season, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // goldCount comes up in five rows and each expects its own warning, so both the log and
        // the store are renewed: a key already reported for an earlier store has to be reported
        // again for the new one.
        engine::Log::clearHistory();
        engine::SettingsStore::instance().useBackend(
            std::make_unique<DiskCopy>(std::map<std::string, engine::SettingValue>{{c.key, c.stored}}));
        EXPECT_EQ(c.read(), c.expected);
        // The second read has to give the same number without adding a warning; the count of 1
        // below covers both reads.
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(warningsAbout(std::string("\"") + c.key + "\""), 1) << "logged once for the key";
    }
    // The store is shared by the whole process, so the last row's damaged copy is taken out before
    // another test reads from it.
    engine::SettingsStore::instance().useMemory();
}

}  // namespace
