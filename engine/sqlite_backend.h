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

    // Opens or creates the database at path and reads it. A row of a type this build does not know
    // is skipped with a warning (and left in the file). A damaged file (not a database, failing
    // SQLite's quick check, another table layout) is moved aside (with its -wal and -shm companions)
    // to path + ".corrupt-<n>" and a fresh database is started. Any other error (I/O, a full disk, a
    // busy or locked file, no permission, no memory) may be gone at the next start: the file is left
    // as it is, open logs an error and returns false, and keptInMemory() tells so. False as well
    // (logged as an error) when no database can be made at all.
    bool open(const std::string& path);
    // After an open that left an existing file untouched: load hands over what was read before the
    // error (nothing if the read itself failed) and every commit fails without touching the file.
    bool keptInMemory() const { return keptInMemory_; }
    // The values read by open (once).
    bool load(std::map<std::string, SettingValue>& values) override;
    bool commit(const std::vector<Change>& changes) override;

private:
    // Empty when the database was opened and read; otherwise why not, and damaged tells whether the
    // file itself is bad (rather than the disk, a lock or memory).
    std::string tryOpen(const std::string& path, bool& damaged);
    std::string prepareAll(bool& damaged);
    std::string readAll(bool& damaged);
    bool prepare(const char* sql, sqlite3_stmt** stmt);
    bool run(sqlite3_stmt* stmt);
    void closeDb();
    // Lets go of the connection without the checkpoint a last connection makes on close.
    void closeUntouched();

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
    bool keptInMemory_ = false;
    // Set by tryOpen when the file gave all its rows but failed the full check.
    bool readable_ = false;
};

}  // namespace engine
