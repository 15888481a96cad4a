#pragma once
// The settings store's backend on disk: one SQLite table (key TEXT PRIMARY KEY, type INTEGER, value)
// in WAL journal mode, written one transaction per commit.
#include <map>
#include <string>
#include <vector>

#include "engine/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteBackend : public SettingsBackend {
public:
    // The type column: how a value is stored.
    enum Type : int { kBool = 0, kInt = 1, kDouble = 2, kString = 3 };

    SqliteBackend() = default;
    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    // Opens or creates the database at path and reads it. A file that cannot be opened or read is
    // moved aside (with its -wal and -shm companions) to path + ".corrupt-<n>" and a fresh database
    // is started. False (logged as an error) when even that fails.
    bool open(const std::string& path);
    // The values read by open (once).
    bool load(std::map<std::string, SettingValue>& values) override;
    bool commit(const std::vector<Change>& changes) override;

private:
    // Empty when the database was opened and read; otherwise why not.
    std::string tryOpen(const std::string& path, int& code);
    std::string prepareAll(int& code);
    std::string readAll(int& code);
    bool prepare(const char* sql, sqlite3_stmt** stmt);
    bool run(sqlite3_stmt* stmt);
    void closeDb();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::map<std::string, SettingValue> loaded_;
    std::string error_;  // of the last statement that failed in run
    bool failing_ = false;
};

}  // namespace engine
