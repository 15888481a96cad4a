#pragma once
// Shared pieces of the reward popup tests: where flown rewards land, and a kill of the process with the
// next start, which reads the database as the last finished frame left it.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/sqlite_backend.h"
#include "game/services/reward_journal.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/support/test_doubles.h"

namespace tilecore::testing {

inline int timesPlayed(const std::string& cue) {
    const auto files = playedFiles();
    return static_cast<int>(std::count(files.begin(), files.end(), "light/" + cue + ".ogg"));
}

// Where each flown item was when it was credited: the position, in its screen's space, of the flying
// icon whose journal claim has just been settled.
class LandingRecorder {
public:
    explicit LandingRecorder(engine::Node* screen) : screen_(screen) {
        for (const char* name : {"booster_count_change", "gold_count_change"})
            engine::NotificationCenter::instance().addObserver(this, name, [this](engine::Object*) { record(); });
    }
    ~LandingRecorder() { engine::NotificationCenter::instance().removeAllObservers(this); }
    LandingRecorder(const LandingRecorder&) = delete;
    LandingRecorder& operator=(const LandingRecorder&) = delete;

    std::vector<engine::Vec2> landings;

private:
    void record() {
        for (engine::Node* icon : screen_->getChildren())
            for (engine::Node* child : icon->getChildren())
                if (auto* claim = dynamic_cast<PendingRewardNode*>(child); claim && !RewardJournal::isPending(claim->entry()))
                    landings.push_back(icon->getPosition());
    }
    engine::Node* screen_;
};

// The database at path as the next start finds it.
inline std::map<std::string, engine::SettingValue> readDatabase(const std::string& path) {
    std::map<std::string, engine::SettingValue> values;
    engine::SqliteBackend reader;
    if (reader.open(path)) reader.load(values);
    return values;
}

// Kills the running process after its last finished frame and starts a new one on what the database
// holds: the old nodes go without a trace (what they would still write is lost with the process), then
// the start-up settles the journal. Returns how many entries the start credited.
inline int killAndRestart(const std::string& path) {
    std::map<std::string, engine::SettingValue> disk = readDatabase(path);
    engine::SettingsStore::instance().useMemory();
    engine::Director::instance().reset();
    engine::ActionManager::instance().clear();
    engine::Scheduler::instance().clear();
    engine::ReleasePool::instance().drain();
    engine::SettingsStore::instance().useBackend(std::make_unique<DiskCopy>(std::move(disk)));
    return RewardJournal::settleAtStartUp();
}

}  // namespace tilecore::testing
