#pragma once
// The shared test fixture: a fresh engine with the in-memory store, a fixed local time, seeded
// randomness and the built assets in strict mode, as a fresh process would start.
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace tilecore::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames of 1/60 s until seconds have passed.
    void advance(double seconds) { engine::Director::instance().advance(seconds); }
    void frame(float dt = 1.0f / 60.0f) { engine::Director::instance().step(dt); }
    // A running scene to hang nodes on.
    engine::Scene* scene();
};

}  // namespace tilecore::testing
