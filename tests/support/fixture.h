#pragma once
// The shared test fixture: a fresh engine with the in-memory store, a fixed local time, seeded
// randomness and the built assets in strict mode, as a fresh process would start.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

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
    // Makes s the running scene at once (the old one exits), without waiting for the next frame.
    void runScene(engine::Scene* s) { engine::Director::instance().runSceneNow(s); }

    // --- a game that is killed
    using SettingsCopy = std::map<std::string, engine::SettingValue>;
    // From now on the store commits each finished frame to a disk in memory, as to the database.
    void useMemoryDisk();
    // The settings as the last finished frame committed them: what a kill now would leave on disk.
    // Empty until useMemoryDisk.
    SettingsCopy committedSettings() const;
    // A new process started on a copy: the scenes, the engine's and the game's class-wide state and
    // the log are gone, and the store reads the copy (and commits to a disk in memory again). The
    // clock, the random seed and the test's assets stay.
    void restartOn(const SettingsCopy& copy);

    // A folder of this test's own, searched before the built assets: made on first use, removed when
    // the test ends.
    const std::filesystem::path& assetFolder();
    // Writes bytes as the asset name (relative to assetFolder(); folders are made as needed).
    void writeAsset(const std::string& name, const std::string& bytes);

private:
    std::filesystem::path assetFolder_;
    std::shared_ptr<SettingsCopy> disk_;
};

// Leaves only the main map's auto-popup steps of the orders in keep, so that a test of one screen sees
// no other popup come up on the map (a calendar, a bank, a guide) in front of it.
void keepOnlyChainSteps(std::initializer_list<int> keep = {});

}  // namespace tilecore::testing
