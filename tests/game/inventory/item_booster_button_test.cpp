#include <array>

#include "engine/settings_store.h"
#include "game/inventory/item_booster_button.h"
#include "game/inventory/item_inventory.h"
#include "game/puzzle/layer_level_start.h"
#include "game/services/game_clock.h"
#include "game/services/game_statics.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;

namespace {

class BoosterUseTest : public EngineTest {};

TEST_F(BoosterUseTest, UseOneTakesOneUnlessNoneIsOwnedOrAnUnlimitedPeriodRuns) {
    struct Case {
        const char* what;
        GameItem item;
        int owned;
        int unlimitedSeconds;  // 0: none; negative: one that has ended
        int left;
    } cases[] = {
        {"owned", kItemLightning, 2, 0, 1},
        {"the last one", kItemPreLevel6, 1, 0, 0},
        {"none owned", kItemPreLevel5, 0, 0, 0},
        {"unlimited running", kItemLightning, 3, 600, 3},
        {"unlimited running, none owned", kItemPreLevel4, 0, 600, 0},
        {"unlimited ended", kItemPreLevel4, 3, -60, 2},
    };
    for (const Case& c : cases) {
        engine::SettingsStore::instance().useMemory();
        engine::SettingsStore::instance().setInt(ItemInventory::countKey(c.item), c.owned);
        const GameItem timed = static_cast<GameItem>(c.item + 4);
        if (c.unlimitedSeconds > 0) ItemInventory::addUnlimitedTime(timed, c.unlimitedSeconds);
        if (c.unlimitedSeconds < 0)
            engine::SettingsStore::instance().setInt(ItemInventory::unlimitedEndKey(timed),
                                                     secondsNow() + c.unlimitedSeconds);
        EXPECT_EQ(ItemBoosterButton::useOne(c.item), c.left) << c.what;
        EXPECT_EQ(ItemInventory::count(c.item), c.left) << c.what;
    }
}

TEST_F(BoosterUseTest, ChoicesAreKeptByBoosterAndClearedTogether) {
    EXPECT_EQ(LayerLevelStart::videoFinalBooster, -1);
    for (int item = 3; item <= 6; ++item) EXPECT_FALSE(LayerLevelStart::isSelected(item)) << item;
    LayerLevelStart::setSelected(kItemPreLevel5, true);
    EXPECT_TRUE(LayerLevelStart::isSelect[2]);
    EXPECT_TRUE(LayerLevelStart::isSelected(kItemPreLevel5));
    EXPECT_FALSE(LayerLevelStart::isSelected(kItemPreLevel6));
    // Items that are not pre-level boosters have no flag.
    for (int item : {2, 7, -1, 42}) {
        LayerLevelStart::setSelected(item, true);
        EXPECT_FALSE(LayerLevelStart::isSelected(item)) << item;
    }
    EXPECT_EQ(LayerLevelStart::isSelect, (std::array<bool, 4>{false, false, true, false}));

    LayerLevelStart::videoFinalBooster = 4;
    LayerLevelStart::clearChoices();
    EXPECT_EQ(LayerLevelStart::isSelect, (std::array<bool, 4>{}));
    EXPECT_EQ(LayerLevelStart::videoFinalBooster, -1);

    LayerLevelStart::setSelected(kItemLightning, true);
    LayerLevelStart::videoFinalBooster = 6;
    resetGameStatics();
    EXPECT_FALSE(LayerLevelStart::isSelected(kItemLightning));
    EXPECT_EQ(LayerLevelStart::videoFinalBooster, -1);
}

}  // namespace
