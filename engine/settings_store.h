#pragma once
// The typed settings store (bool, int, double, string) with a default per read.
//
// Numeric types read each other by conversion: a bool is the number 0 or 1, an int reads as a double
// and back, a double read as an int is truncated toward zero and clamped to the int range (a value
// changed so is logged once per key). A string
// read as a number, or a number read as a string, gives the default and a warning (once per key): the
// stored row is left as it is until the game sets that key again. A set changes the map at once;
// the backend receives each frame's changes in one commit at the end of the frame, and a commit that
// fails keeps them pending for the next frame.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using SettingValue = std::variant<bool, int64_t, double, std::string>;

// Where the store keeps its values between runs.
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    // Fills values with what was stored; false when nothing could be read.
    virtual bool load(std::map<std::string, SettingValue>& values) = 0;
    // Writes one frame's changes atomically (a missing value means the key was removed).
    struct Change {
        std::string key;
        std::optional<SettingValue> value;
    };
    virtual bool commit(const std::vector<Change>& changes) = 0;
};

class SettingsStore {
public:
    static SettingsStore& instance();

    bool getBool(const std::string& key, bool def = false) const;
    int getInt(const std::string& key, int def = 0) const;
    double getDouble(const std::string& key, double def = 0.0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    // A stored count, level, index or step kept within lo..hi: a value outside reads as the nearest
    // bound, with a warning once per key (the stored row is left as it is). A missing key reads def.
    int getIntInRange(const std::string& key, int def, int lo, int hi) const;
    // As getIntInRange for a double (an end time, a fraction); a NaN reads def.
    double getDoubleInRange(const std::string& key, double def, double lo, double hi) const;
    void setBool(const std::string& key, bool v);
    void setInt(const std::string& key, int v);
    // A NaN is refused with a log line (it has no stored form and would come back as nothing).
    void setDouble(const std::string& key, double v);
    void setString(const std::string& key, const std::string& v);
    bool has(const std::string& key) const;
    void remove(const std::string& key);
    // The keys that start with prefix, in order (the map is ordered, so this costs the matches only).
    std::vector<std::string> keysWithPrefix(const std::string& prefix) const;
    // Removes every key that starts with prefix and hands back their values, in key order; as a
    // remove of each, in one pass.
    std::vector<std::pair<std::string, SettingValue>> takeWithPrefix(const std::string& prefix);

    // A fresh, empty store in memory only (tests). Pending changes of the old backend are dropped,
    // as a new process would not have them.
    void useMemory();
    // Commits what is pending to the current backend, then takes values from backend (null: an
    // empty store in memory). The store owns the backend from then on.
    void useBackend(std::unique_ptr<SettingsBackend> backend);
    // Opens (or creates) the SQLite database at path. A damaged database is moved aside with a log
    // line and a fresh one is started. On any other error (I/O, a full disk, a busy file) the file
    // is left as it is: the store plays on the values read before the error (if the read itself
    // failed, on none), writes nothing to the file in this run and keeps every change pending.
    // Returns false then, and when no database can be made at all (the store works in memory).
    bool openDatabase(const std::string& path);
    // Hands this frame's changes to the backend in one commit (called at the end of every frame).
    void commitFrame();
    std::size_t pendingChangeCount() const;
    // Commits the backend has taken since this process started (never reset), and whether there is a
    // backend at all: a change made before a count was read is on disk once the count has moved on,
    // or once nothing is pending.
    uint64_t successfulCommits() const { return successfulCommits_; }
    bool hasBackend() const { return backend_ != nullptr; }
    std::size_t size() const;
    // Commits what is pending, then lets the backend go; the values stay readable in memory.
    void close();

private:
    std::map<std::string, SettingValue> values_;
    std::set<std::string> pending_;  // keys changed since the last successful commit
    std::unique_ptr<SettingsBackend> backend_;
    int failedCommits_ = 0;  // in a row
    uint64_t successfulCommits_ = 0;
    // Keys already warned about for a read of the wrong type; reads happen every frame.
    mutable std::set<std::string> wrongTypeWarned_;
    // Keys already warned about for a value the read had to replace (out of range, not whole).
    mutable std::set<std::string> replacedWarned_;

    void warnWrongType(const std::string& key, const SettingValue& stored, const char* readAs) const;
    void warnReplaced(const std::string& key, const SettingValue& stored, const std::string& readAs) const;
};

}  // namespace engine
