#include "engine/settings_store.h"

// Placeholder (memory only) until the SQLite backend lands.
namespace engine {
SettingsStore& SettingsStore::instance() {
    static SettingsStore s;
    return s;
}
namespace {
template <class T>
T numeric(const SettingValue& v, T def) {
    if (auto* b = std::get_if<bool>(&v)) return static_cast<T>(*b);
    if (auto* i = std::get_if<int64_t>(&v)) return static_cast<T>(*i);
    if (auto* d = std::get_if<double>(&v)) return static_cast<T>(*d);
    return def;
}
}  // namespace
bool SettingsStore::getBool(const std::string& k, bool def) const {
    auto it = values_.find(k);
    return it == values_.end() ? def : numeric<int64_t>(it->second, def) != 0;
}
int SettingsStore::getInt(const std::string& k, int def) const {
    auto it = values_.find(k);
    return it == values_.end() ? def : static_cast<int>(numeric<int64_t>(it->second, def));
}
double SettingsStore::getDouble(const std::string& k, double def) const {
    auto it = values_.find(k);
    return it == values_.end() ? def : numeric<double>(it->second, def);
}
std::string SettingsStore::getString(const std::string& k, const std::string& def) const {
    auto it = values_.find(k);
    if (it == values_.end()) return def;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return def;
}
void SettingsStore::setBool(const std::string& k, bool v) { values_[k] = v; dirty_[k] = true; }
void SettingsStore::setInt(const std::string& k, int v) { values_[k] = static_cast<int64_t>(v); dirty_[k] = true; }
void SettingsStore::setDouble(const std::string& k, double v) { values_[k] = v; dirty_[k] = true; }
void SettingsStore::setString(const std::string& k, const std::string& v) { values_[k] = v; dirty_[k] = true; }
bool SettingsStore::has(const std::string& k) const { return values_.count(k) != 0; }
void SettingsStore::remove(const std::string& k) { values_.erase(k); dirty_[k] = false; }
void SettingsStore::useMemory() { values_.clear(); dirty_.clear(); backend_.reset(); }
bool SettingsStore::openDatabase(const std::string&) { return false; }
void SettingsStore::commitFrame() { dirty_.clear(); }
std::size_t SettingsStore::pendingChangeCount() const { return dirty_.size(); }
std::size_t SettingsStore::size() const { return values_.size(); }
void SettingsStore::close() { backend_.reset(); }
}  // namespace engine
