#pragma once
// Small stand-ins that many tests share: a counter of one notification's posts, a count of warning
// lines, a store that starts from what a killed process left on disk, and a disk in memory.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/sqlite_backend.h"

namespace tilecore::testing {

// Counts the posts of one notification while it lives.
class PostCounter {
public:
    explicit PostCounter(const std::string& name) {
        engine::NotificationCenter::instance().addObserver(this, name, [this](engine::Object*) { ++count; });
    }
    ~PostCounter() { engine::NotificationCenter::instance().removeAllObservers(this); }
    PostCounter(const PostCounter&) = delete;
    PostCounter& operator=(const PostCounter&) = delete;
    int count = 0;
};

// The warning (or worse) lines logged so far that contain fragment.
inline int warningsAbout(const std::string& fragment) {
    int n = 0;
    for (const engine::LogLine& line : engine::Log::history())
        n += line.level >= engine::LogLevel::Warning && line.text.find(fragment) != std::string::npos;
    return n;
}

// The settings as a killed run left them on disk: loads them, and commits nothing.
class DiskCopy : public engine::SettingsBackend {
public:
    explicit DiskCopy(std::map<std::string, engine::SettingValue> values) : values_(std::move(values)) {}
    bool load(std::map<std::string, engine::SettingValue>& values) override {
        values = values_;
        return true;
    }
    bool commit(const std::vector<Change>&) override { return true; }

private:
    std::map<std::string, engine::SettingValue> values_;
};

// A disk in memory: it takes each frame's commit as the database would, and holds what was committed
// where a test can read it after the store has taken the backend. While *failing is set, every commit
// fails (a process that dies before its commit reaches the disk).
class MemoryDisk : public engine::SettingsBackend {
public:
    using Values = std::map<std::string, engine::SettingValue>;
    explicit MemoryDisk(std::shared_ptr<Values> values, std::shared_ptr<const bool> failing = nullptr)
        : values_(std::move(values)), failing_(std::move(failing)) {}
    bool load(Values& values) override {
        values = *values_;
        return true;
    }
    bool commit(const std::vector<Change>& changes) override {
        if (failing_ && *failing_) return false;
        for (const Change& c : changes) {
            if (c.value)
                (*values_)[c.key] = *c.value;
            else
                values_->erase(c.key);
        }
        return true;
    }

private:
    std::shared_ptr<Values> values_;
    std::shared_ptr<const bool> failing_;
};

// What the database at path holds.
inline std::map<std::string, engine::SettingValue> readDisk(const std::string& path) {
    std::map<std::string, engine::SettingValue> disk;
    engine::SqliteBackend reader;
    EXPECT_TRUE(reader.open(path));
    EXPECT_TRUE(reader.load(disk));
    return disk;
}

}  // namespace tilecore::testing
