#include "tests/support/fixture.h"

#include "engine/layout.h"
#include "game/services/game_statics.h"
#include "platform/device.h"

namespace tilecore::testing {

void EngineTest::SetUp() {
    platform::Device::instance().reset();
    engine::resetEngine();
    resetGameStatics();
    // A layout, child or timeline range that is asked for and missing fails the test.
    engine::Layout::setStrict(true);
    engine::SettingsStore::instance().useMemory();
    engine::WallClock::setFixed(2026, 6, 15, 12, 0, 0);
    engine::Random::seed(12345);
    engine::Files::instance().reset();
    engine::Files::instance().setDefaultSearchPaths({TILECORE_ASSET_DIR});
}

void EngineTest::TearDown() {
    EXPECT_EQ(engine::Layout::strictFailures(), 0) << "a layout, child or range that was asked for is missing";
    // The device's worker stops before the game-thread queue is cleared.
    platform::Device::instance().reset();
    engine::resetEngine();
    resetGameStatics();
    engine::SettingsStore::instance().useMemory();
    engine::WallClock::useReal();
    engine::Random::useReal();
}

engine::Scene* EngineTest::scene() {
    auto& d = engine::Director::instance();
    if (!d.getRunningScene()) d.runWithScene(engine::Scene::create());
    return d.getRunningScene();
}

}  // namespace tilecore::testing
