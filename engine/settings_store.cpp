/*
 * Keeps typed settings in an ordered map that answers the reads, and sends changes to a backend in
 * batches. An accepted set or a remove changes the map and notes the key in pending_; commitFrame
 * then looks up what each noted key holds at that moment, so several sets of one key in a frame go
 * out as one change. Reads convert between bool, int and double without altering the stored value.
 * Changing the backend goes through close first, so that old changes are offered to the old
 * backend before the map is emptied.
 */
#include "engine/settings_store.h"

#include <climits>
#include <cmath>
#include <iterator>

#include "engine/log.h"
#include "engine/sqlite_backend.h"

namespace engine {

SettingsStore& SettingsStore::instance() {
    static SettingsStore s;
    return s;
}

namespace {

// Null means the key is missing. Otherwise the pointer leads into the map itself and holds only
// until that key is erased.
const SettingValue* find(const std::map<std::string, SettingValue>& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

const char* typeName(const SettingValue& v) {
    if (std::holds_alternative<bool>(v)) return "a bool";
    if (std::holds_alternative<int64_t>(v)) return "an int";
    if (std::holds_alternative<double>(v)) return "a double";
    return "a string";
}

std::string storedText(const SettingValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    // 17 significant digits are enough to tell any two doubles apart, so the log shows the exact
    // stored value.
    if (auto* d = std::get_if<double>(&v)) return formatText("%.17g", *d);
    return std::get<std::string>(v);
}

}  // namespace

void SettingsStore::warnWrongType(const std::string& key, const SettingValue& stored, const char* readAs) const {
    // insert reports false for a key already in the set, which ends the repeat here. The set is
    // keyed by name alone: a later read of the same key as another type, or after a new set, logs
    // nothing more.
    if (!wrongTypeWarned_.insert(key).second) return;
    TC_WARN("settings: \"%s\" holds %s (\"%s\") but is read as %s; the read gives its default and the "
            "stored value is kept",
            printable(key).c_str(), typeName(stored), printable(storedText(stored)).c_str(), readAs);
}

bool SettingsStore::getBool(const std::string& key, bool def) const {
    const SettingValue* v = find(values_, key);
    if (!v) return def;
    if (auto* b = std::get_if<bool>(v)) return *b;
    if (auto* i = std::get_if<int64_t>(v)) return *i != 0;
    // A NaN compares unequal to 0.0 and would read as true, so it is sent to the default first.
    if (auto* d = std::get_if<double>(v)) return std::isnan(*d) ? def : *d != 0.0;
    warnWrongType(key, *v, "a bool");
    return def;
}

void SettingsStore::warnReplaced(const std::string& key, const SettingValue& stored, const std::string& readAs) const {
    if (!replacedWarned_.insert(key).second) return;
    TC_WARN("settings: \"%s\" holds %s, which is not a valid value; it reads as %s (the stored value is kept)",
            printable(key).c_str(), printable(storedText(stored)).c_str(), readAs.c_str());
}

int SettingsStore::getInt(const std::string& key, int def) const {
    const SettingValue* v = find(values_, key);
    if (!v) return def;
    if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    // A stored value may be wider than int (another writer, an older build): clamp, never wrap.
    if (auto* i = std::get_if<int64_t>(v)) {
        if (*i >= INT_MIN && *i <= INT_MAX) return static_cast<int>(*i);
        const int read = *i > INT_MAX ? INT_MAX : INT_MIN;
        warnReplaced(key, *v, std::to_string(read));
        return read;
    }
    if (auto* d = std::get_if<double>(v)) {
        if (std::isnan(*d)) {
            warnReplaced(key, *v, std::to_string(def));
            return def;
        }
        int read;
        // The bounds are tested before the cast, because casting a double outside the int range is
        // undefined. So 1e10 gives INT_MAX, while -2.7 passes both tests and becomes -2.
        if (*d >= static_cast<double>(INT_MAX))
            read = INT_MAX;
        else if (*d <= static_cast<double>(INT_MIN))
            read = INT_MIN;
        else
            read = static_cast<int>(*d);  // truncates toward zero
        // Logs only when the conversion changed the value: 2.0 reads as 2 silently, 2.5 reads as 2
        // with a warning.
        if (static_cast<double>(read) != *d) warnReplaced(key, *v, std::to_string(read));
        return read;
    }
    warnWrongType(key, *v, "an int");
    return def;
}

// Needs lo <= hi. The key is looked up here as well as in getInt, so that a missing key returns
// def as it is, even outside the range. When getInt falls back to def for a string, that def is
// still held to the range. With 1..5, a stored 9 reads as 5.
int SettingsStore::getIntInRange(const std::string& key, int def, int lo, int hi) const {
    const SettingValue* v = find(values_, key);
    if (!v) return def;
    const int read = getInt(key, def);
    if (read >= lo && read <= hi) return read;
    const int kept = read < lo ? lo : hi;
    warnReplaced(key, *v, std::to_string(kept));
    return kept;
}

double SettingsStore::getDoubleInRange(const std::string& key, double def, double lo, double hi) const {
    const SettingValue* v = find(values_, key);
    if (!v) return def;
    const double read = getDouble(key, def);
    // Must come before the range test: a NaN fails every comparison, so it would fall through and
    // read as hi.
    if (std::isnan(read)) {
        warnReplaced(key, *v, formatText("%.17g", def));
        return def;
    }
    if (read >= lo && read <= hi) return read;
    const double kept = read < lo ? lo : hi;
    warnReplaced(key, *v, formatText("%.17g", kept));
    return kept;
}

double SettingsStore::getDouble(const std::string& key, double def) const {
    const SettingValue* v = find(values_, key);
    if (!v) return def;
    if (auto* b = std::get_if<bool>(v)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<int64_t>(v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(v)) return *d;
    warnWrongType(key, *v, "a double");
    return def;
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) const {
    const SettingValue* v = find(values_, key);
    if (!v) return def;
    if (auto* s = std::get_if<std::string>(v)) return *s;
    warnWrongType(key, *v, "a string");
    return def;
}

void SettingsStore::setBool(const std::string& key, bool v) {
    values_[key] = v;
    // The key is noted even when the value is the same as before, so such a set still goes out
    // with the next commit.
    pending_.insert(key);
}

void SettingsStore::setInt(const std::string& key, int v) {
    values_[key] = static_cast<int64_t>(v);
    pending_.insert(key);
}

void SettingsStore::setDouble(const std::string& key, double v) {
    if (std::isnan(v)) {
        TC_WARN("settings: not a number refused for \"%s\"; the key keeps its value", printable(key).c_str());
        return;
    }
    values_[key] = v;
    pending_.insert(key);
}

void SettingsStore::setString(const std::string& key, const std::string& v) {
    values_[key] = v;
    pending_.insert(key);
}

bool SettingsStore::has(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::remove(const std::string& key) {
    values_.erase(key);
    // The key stays noted after its value is gone: commitFrame finds nothing under it and sends an
    // empty value, which tells the backend to delete it.
    pending_.insert(key);
}

std::vector<std::string> SettingsStore::keysWithPrefix(const std::string& prefix) const {
    std::vector<std::string> keys;
    // In an ordered map the matches stand side by side, starting at the first key not less than
    // prefix. For "ab" among "aa", "ab1", "abc" and "b" the loop starts at "ab1" and stops at "b".
    // An empty prefix matches every key.
    for (auto it = values_.lower_bound(prefix); it != values_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        keys.push_back(it->first);
    }
    return keys;
}

std::vector<std::pair<std::string, SettingValue>> SettingsStore::takeWithPrefix(const std::string& prefix) {
    std::vector<std::pair<std::string, SettingValue>> taken;
    auto first = values_.lower_bound(prefix);
    auto last = first;
    auto hint = pending_.lower_bound(prefix);
    for (; last != values_.end() && last->first.compare(0, prefix.size(), prefix) == 0; ++last) {
        // The keys come in order, so each one goes in just after the one before.
        hint = std::next(pending_.insert(hint, last->first));
        // The value can be moved out because its entry is erased right after the loop. The key is
        // copied, as map keys are const.
        taken.emplace_back(last->first, std::move(last->second));
    }
    values_.erase(first, last);
    return taken;
}

void SettingsStore::useMemory() {
    // Lets the backend go without a commit, so a caller that wants pending changes written has to
    // call close first, as useBackend does. successfulCommits_ is left alone because it counts for
    // the whole process.
    backend_.reset();
    values_.clear();
    pending_.clear();
    failedCommits_ = 0;
    wrongTypeWarned_.clear();
    replacedWarned_.clear();
}

void SettingsStore::useBackend(std::unique_ptr<SettingsBackend> backend) {
    // close has to precede useMemory, which would throw away the changes still pending for the old
    // backend.
    close();
    useMemory();
    if (!backend) return;
    if (!backend->load(values_)) {
        TC_WARN("settings: the backend had nothing to read; starting empty");
        // A load that failed may have filled part of the map already; those entries must not pass
        // for settings.
        values_.clear();
    }
    // The backend is attached even when it had nothing to load, so that later commits reach it.
    backend_ = std::move(backend);
}

bool SettingsStore::openDatabase(const std::string& path) {
    // The old backend writes its changes and is released before the new file is opened. The close
    // inside useBackend then finds nothing left to do.
    close();
    auto db = std::make_unique<SqliteBackend>();
    if (db->open(path)) {
        useBackend(std::move(db));
        return true;
    }
    // The backend has logged why.
    if (db->keptInMemory()) {
        // The file is fine but cannot be used in this run: play on what was read, with every commit
        // failing, so that nothing of this run counts as saved.
        useBackend(std::move(db));
    } else {
        // No file to keep: the game goes on with what it sets from now on.
        useMemory();
    }
    return false;
}

void SettingsStore::commitFrame() {
    if (pending_.empty()) return;
    // With nowhere to write, the notes are dropped each frame; otherwise the set would grow and
    // pendingChangeCount would never return to 0.
    if (!backend_) {
        pending_.clear();
        return;
    }
    std::vector<SettingsBackend::Change> changes;
    changes.reserve(pending_.size());
    for (const auto& key : pending_) {
        const SettingValue* v = find(values_, key);
        changes.push_back({key, v ? std::optional<SettingValue>(*v) : std::nullopt});
    }
    // Keys leave pending_ only after a success. After a failure they join those of the next frame
    // and are looked up again: a key set to 1, failed, then set to 2 goes out once, as 2.
    if (backend_->commit(changes)) {
        if (failedCommits_ > 0)
            TC_INFO("settings: committed %zu changes after %d failed attempts", changes.size(),
                    failedCommits_);
        failedCommits_ = 0;
        ++successfulCommits_;
        pending_.clear();
        return;
    }
    // Logged once per run of failures: a commit is tried every frame.
    if (failedCommits_++ == 0)
        TC_WARN("settings: commit of %zu changes failed; they stay pending and are retried next frame",
                changes.size());
}

std::size_t SettingsStore::pendingChangeCount() const { return pending_.size(); }
std::size_t SettingsStore::size() const { return values_.size(); }

void SettingsStore::close() {
    // One last attempt. If it fails, the error line below is the only trace, because the pending
    // keys are then dropped with the backend. Without a backend commitFrame has already emptied
    // pending_, so nothing is logged.
    commitFrame();
    if (backend_ && !pending_.empty())
        TC_ERROR("settings: %zu changes could not be written before closing", pending_.size());
    backend_.reset();
    pending_.clear();
    failedCommits_ = 0;
}

}  // namespace engine
