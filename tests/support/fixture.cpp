#include "tests/support/fixture.h"

namespace tilecore::testing {

void EngineTest::SetUp() {
    engine::resetEngine();
    engine::SettingsStore::instance().useMemory();
    engine::WallClock::setFixed(2026, 6, 15, 12, 0, 0);
    engine::Random::seed(12345);
    engine::Files::instance().reset();
    engine::Files::instance().setDefaultSearchPaths({TILECORE_ASSET_DIR});
}

void EngineTest::TearDown() {
    engine::resetEngine();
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
