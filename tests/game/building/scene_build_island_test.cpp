#include <string>

#include "engine/settings_store.h"
#include "game/building/scene_build_island.h"
#include "game/building/scene_villa.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::string zeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += i ? "*0" : "0";
    return s;
}

using SceneBuildIslandTest = EngineTest;

TEST_F(SceneBuildIslandTest, TheRecordReadsAndWritesItsSlots) {
    struct Case {
        const char* what;
        std::string stored;
        std::size_t slots;
    } cases[] = {
        {"none", "", 37},
        {"a single number", "5", 37},
        {"a damaged piece", "1*x*3", 37},
        {"forty numbers", zeros(40), 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().useMemory();
        if (!c.stored.empty()) store().setString(SceneBuildIsland::kConfigKey, c.stored);
        SceneBuildIsland::loadConfig();
        EXPECT_EQ(SceneBuildIsland::configs.size(), c.slots);
        SceneBuildIsland::saveConfig();
        const std::string saved = store().getString(SceneBuildIsland::kConfigKey, "");
        if (c.stored == "1*x*3") {
            EXPECT_EQ(saved.substr(0, 6), "1*0*3*");
        } else if (c.slots == 40) {
            EXPECT_EQ(saved, zeros(40));
        } else {
            EXPECT_EQ(saved, zeros(37));
        }
    }
}

TEST_F(SceneBuildIslandTest, TheButtonGuideWantsTwoAffordableBuilds) {
    struct Case {
        int island, stars, built;
        int affordable;
        bool guide;
    } cases[] = {
        {0, 5, 0, 1, false}, {0, 6, 0, 2, true}, {0, 8, 2, 2, true}, {1, 11, 0, 1, false}, {0, 999, 0, 19, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        store().useMemory();
        SceneBuildIsland::resetStatics();
        SceneBuildIsland::loadConfig();
        SceneBuildIsland::configs[0] = c.island;
        for (int i = 0; i < c.built; ++i) SceneBuildIsland::configs[static_cast<std::size_t>(2 + i)] = 1 + i;
        SceneVilla::setStarCount(c.stars);
        EXPECT_EQ(SceneBuildIsland::canBuildItem(), c.affordable);
        EXPECT_EQ(SceneBuildIsland::shouldShowButtonGuide(), c.guide);
        SceneBuildIsland::setButtonGuideDone();
        EXPECT_TRUE(SceneBuildIsland::isButtonGuideDone());
        EXPECT_FALSE(SceneBuildIsland::shouldShowButtonGuide());
        SceneBuildIsland::resetStatics();
        EXPECT_TRUE(SceneBuildIsland::isButtonGuideDone()) << "stored";
    }
}

}  // namespace
