/*
 * Puts the process-wide engine, device and game state back to a known start around each test, and
 * can simulate a kill and restart within one test. Settings go to plain memory until a test asks
 * for a disk, whose map the fixture shares with the store's backend, so it can be read back and
 * handed to a new run. The asset folder is made only when first needed and is removed at the end.
 */
#include "tests/support/fixture.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/layout.h"
#include "game/app/game_statics.h"
#include "game/map/map_popups.h"
#include "platform/device.h"
#include "tests/support/test_doubles.h"

namespace tilecore::testing {

void EngineTest::SetUp() {
    platform::Device::instance().reset();
    engine::resetEngine();
    resetGameStatics();
    // A layout, child or timeline range that is asked for and missing fails the test.
    engine::Layout::setStrict(true);
    // The store, clock, random seed and search paths are set after the resets, so nothing from an
    // earlier test decides what this one reads.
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
    // Empty means the test never asked for a folder. A failed removal lands in ec and does not
    // fail the test.
    if (!assetFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(assetFolder_, ec);
        assetFolder_.clear();
    }
}

const std::filesystem::path& EngineTest::assetFolder() {
    if (assetFolder_.empty()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized tests have '/' in their names, which would otherwise split the folder name
        // into nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        assetFolder_ = std::filesystem::temp_directory_path() /
                       ("tilecore_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::create_directories(assetFolder_);
        engine::Files::instance().addSearchPath(assetFolder_.string(), true);
    }
    return assetFolder_;
}

void EngineTest::writeAsset(const std::string& name, const std::string& bytes) {
    std::filesystem::path path = assetFolder() / name;
    // A name such as "a/b.json" needs its folder "a" before the file can be opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

void EngineTest::useMemoryDisk() {
    // Shared ownership lets the fixture read the map while the store owns the backend that writes
    // to it.
    disk_ = std::make_shared<SettingsCopy>();
    engine::SettingsStore::instance().useBackend(std::make_unique<MemoryDisk>(disk_));
}

EngineTest::SettingsCopy EngineTest::committedSettings() const { return disk_ ? *disk_ : SettingsCopy{}; }

void EngineTest::restartOn(const SettingsCopy& copy) {
    EXPECT_EQ(engine::Layout::strictFailures(), 0) << "a layout, child or range that was asked for is missing";
    platform::Device::instance().reset();
    // What the killed run had pending never reached the disk.
    engine::SettingsStore::instance().useMemory();
    engine::resetEngine();
    resetGameStatics();
    engine::Layout::setStrict(true);
    // A fresh map is made from the copy, so commits of the new run leave the caller's copy as it
    // was and it can be used for another restart.
    disk_ = std::make_shared<SettingsCopy>(copy);
    engine::SettingsStore::instance().useBackend(std::make_unique<MemoryDisk>(disk_));
}

engine::Scene* EngineTest::scene() {
    auto& d = engine::Director::instance();
    // A scene that is already running is kept, so repeated calls return the same one until another
    // is run.
    if (!d.getRunningScene()) d.runWithScene(engine::Scene::create());
    return d.getRunningScene();
}

void keepOnlyChainSteps(std::initializer_list<int> keep) {
    // Copied before the clear, since the kept steps are added back from this list. They keep their
    // relative order, and an empty keep leaves no steps at all.
    const std::vector<PopupChainStep> steps = popupChainSteps();
    clearPopupChainSteps();
    for (const PopupChainStep& step : steps)
        if (std::find(keep.begin(), keep.end(), step.order) != keep.end()) addPopupChainStep(step);
}

}  // namespace tilecore::testing
