#pragma once
// What the benchmarks that run game screens share: a fresh game as the start-up leaves it before any
// level (the built assets, the text table, a running empty scene), with a fixed clock and seed.
#include "engine/engine.h"
#include "game/app/game_statics.h"
#include "game/services/text_service.h"
#include "platform/device.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60;

inline void freshGame() {
    platform::Device::instance().reset();
    engine::resetEngine();
    resetGameStatics();
    engine::SettingsStore::instance().useMemory();
    engine::WallClock::setFixed(2026, 6, 15, 12, 0, 0);
    engine::Random::seed(7);
    engine::Files::instance().reset();
    engine::Files::instance().setDefaultSearchPaths({TILECORE_ASSET_DIR});
    loadTextTable();
    engine::Director::instance().runWithScene(engine::Scene::create());
    engine::Director::instance().step(kFrame);
}

}  // namespace bench
