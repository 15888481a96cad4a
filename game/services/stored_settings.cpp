/*
 * Forwards typed reads and writes to the single settings store and builds numbered keys for it.
 */
#include "game/services/stored_settings.h"

#include "engine/settings_store.h"

namespace {
engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
}  // namespace

bool readStoredBool(const std::string& key, bool def) { return store().getBool(key, def); }
int readStoredInt(const std::string& key, int def) { return store().getInt(key, def); }
int readStoredIntInRange(const std::string& key, int def, int lo, int hi) {
    return store().getIntInRange(key, def, lo, hi);
}
void writeStoredBool(const std::string& key, bool value) { store().setBool(key, value); }
void writeStoredInt(const std::string& key, int value) { store().setInt(key, value); }

// Nothing separates prefix and number, so "a1" with 2 and "a" with 12 both give "a12"; prefixes
// must not collide this way.
std::string numberedKey(const char* prefix, int n) {
    std::string key = prefix;
    key += std::to_string(n);
    return key;
}
