#include "engine/sqlite_backend.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Runs a statement that needs no parameters to its end; firstText gets the first column of the
// first row, if any. Returns the result code (SQLITE_DONE when all went well).
int runOnce(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstText) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            *firstText = t ? reinterpret_cast<const char*>(t) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
    int n = sqlite3_column_bytes(stmt, col);
    return p && n > 0 ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// Only these say the file itself is bad. Anything else (I/O, a full disk, a lock, memory, permissions)
// is about the disk or the moment and may be gone at the next start.
bool fileIsBad(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// The message of the last failure, with its extended code.
std::string failure(sqlite3* db, int code) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return std::string(msg ? msg : "unknown error") + " (code " + std::to_string(code) + ")";
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

SqliteBackend::~SqliteBackend() { closeDb(); }

void SqliteBackend::closeDb() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &erase_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteBackend::prepare(const char* sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
}

bool SqliteBackend::run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) error_ = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

std::string SqliteBackend::tryOpen(const std::string& path, bool& damaged) {
    damaged = false;
    int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (db_) sqlite3_extended_result_codes(db_, 1);
    if (code != SQLITE_OK) {
        damaged = fileIsBad(code);
        return std::string("cannot be opened: ") + failure(db_, code);
    }

    // Everything is checked before anything is written, so a file moved aside (or left alone) is the
    // file as found.
    std::string check;
    code = runOnce(db_, "PRAGMA quick_check", &check);
    if (code != SQLITE_DONE) {
        damaged = fileIsBad(code);
        return std::string("cannot be read: ") + failure(db_, code);
    }
    if (check != "ok") {
        for (char& ch : check)
            if (ch == '\n') ch = ' ';  // one log line
        damaged = true;
        return "is damaged: " + check;
    }
    std::string tables;
    code = runOnce(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'settings'", &tables);
    if (code != SQLITE_DONE) {
        damaged = fileIsBad(code);
        return std::string("cannot be read: ") + failure(db_, code);
    }
    const bool fresh = tables == "0";
    if (!fresh) {
        std::string why = prepareAll(damaged);
        if (why.empty()) why = readAll(damaged);
        if (!why.empty()) return why;
        // The quick check does not read every page: a file can pass it, give all its rows and still
        // refuse every write. The full check runs once the rows are in, so such a file keeps them.
        std::string full;
        code = runOnce(db_, "PRAGMA integrity_check", &full);
        if (code != SQLITE_DONE || full != "ok") {
            damaged = true;
            readable_ = true;
            for (char& ch : full)
                if (ch == '\n') ch = ' ';
            return "fails the full check: " + (code != SQLITE_DONE ? failure(db_, code) : full);
        }
    }

    // From here on a failure keeps what was read: the file was readable, it is the disk (full, read
    // only, locked) that refuses the set-up.
    std::string mode;
    code = runOnce(db_, "PRAGMA journal_mode=WAL", &mode);
    if (code != SQLITE_DONE) {
        damaged = fileIsBad(code);
        return std::string("cannot be set up: ") + failure(db_, code);
    }
    if (mode != "wal")
        TC_WARN("settings: %s keeps journal mode %s (no WAL here)", path.c_str(), mode.c_str());
    // NORMAL: with WAL a committed frame survives a crash of the process, and a power cut can only
    // lose the last frames, never damage the file. FULL would sync the disk on every frame that
    // changed something, which costs frame time and flash wear on a phone for little gain.
    code = runOnce(db_, "PRAGMA synchronous=NORMAL");
    if (code != SQLITE_DONE) {
        damaged = fileIsBad(code);
        return std::string("cannot be set up: ") + failure(db_, code);
    }
    if (fresh) {
        code = runOnce(db_, "CREATE TABLE settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
        if (code != SQLITE_DONE) {
            damaged = fileIsBad(code);
            return std::string("cannot be set up: ") + failure(db_, code);
        }
        return prepareAll(damaged);
    }
    return "";
}

std::string SqliteBackend::prepareAll(bool& damaged) {
    // An older or foreign table of the same name fails here (missing columns, no key to upsert on).
    if (!prepare("SELECT key, type, value FROM settings", &select_) ||
        !prepare("INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 &upsert_) ||
        !prepare("DELETE FROM settings WHERE key = ?1", &erase_) || !prepare("BEGIN IMMEDIATE", &begin_) ||
        !prepare("COMMIT", &commit_) || !prepare("ROLLBACK", &rollback_)) {
        const int code = sqlite3_extended_errcode(db_);
        // A plain SQL error is the schema not matching; anything else is reading it.
        damaged = (code & 0xff) == SQLITE_ERROR || fileIsBad(code);
        return std::string(damaged ? "has the wrong table layout: " : "cannot be read: ") + failure(db_, code);
    }
    damaged = false;
    return "";
}

std::string SqliteBackend::readAll(bool& damaged) {
    loaded_.clear();
    std::string why;
    for (;;) {
        const int code = sqlite3_step(select_);
        if (code == SQLITE_DONE) break;
        if (code != SQLITE_ROW) {
            damaged = fileIsBad(code);
            why = std::string("cannot be read: ") + failure(db_, code);
            break;
        }
        if (sqlite3_column_type(select_, 0) != SQLITE_TEXT) {
            TC_WARN("settings: a row whose key is not text was skipped");
            continue;
        }
        std::string key = columnText(select_, 0);
        const int typeKind = sqlite3_column_type(select_, 1);
        const sqlite3_int64 type = typeKind == SQLITE_INTEGER ? sqlite3_column_int64(select_, 1) : -1;
        int stored = sqlite3_column_type(select_, 2);
        if (typeKind != SQLITE_INTEGER || type < kBool || type > kString) {
            // Perhaps written by a newer build. The row stays in the file until the game sets the key.
            const std::string shown =
                typeKind == SQLITE_INTEGER ? std::to_string(type) : printable(columnText(select_, 1), 40);
            TC_WARN("settings: \"%s\" is stored with a type this build does not know (%s); skipped, the row "
                    "is kept",
                    printable(key).c_str(), shown.c_str());
            continue;
        }
        sqlite3_int64 i = sqlite3_column_int64(select_, 2);
        if (type == kBool && stored == SQLITE_INTEGER && (i == 0 || i == 1))
            loaded_[key] = i == 1;
        else if (type == kInt && stored == SQLITE_INTEGER)
            loaded_[key] = static_cast<int64_t>(i);
        else if (type == kDouble && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER))
            loaded_[key] = sqlite3_column_double(select_, 2);
        else if (type == kString && stored == SQLITE_TEXT)
            loaded_[key] = columnText(select_, 2);
        else
            TC_WARN("settings: stored value of \"%s\" does not match its type %d; skipped", printable(key).c_str(),
                    static_cast<int>(type));
    }
    sqlite3_reset(select_);
    // Half a save is not a save: the game would run with a level but no coins.
    if (!why.empty()) loaded_.clear();
    return why;
}

void SqliteBackend::closeUntouched() {
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    closeDb();
}

bool SqliteBackend::open(const std::string& path) {
    closeDb();
    loaded_.clear();
    keptInMemory_ = false;
    failing_ = false;
    if (path.empty()) {
        TC_ERROR("settings: no database path given; keeping the settings in memory");
        return false;
    }
    const bool existed = exists(path);
    bool damaged = false;
    readable_ = false;
    std::string why = tryOpen(path, damaged);
    if (why.empty()) return true;
    closeUntouched();
    // Why a file was refused may quote what it holds (a key, the text of its schema).
    why = printable(why, 240);
    if (!damaged) {
        // A full disk, a lock held by another program, a missing permission: the save is fine and
        // the next start reads it again, so nothing here may rename or write it. A file this open
        // made itself (a first start on a full disk) is kept the same way: what the run sets must
        // not count as saved.
        if (existed || exists(path)) {
            keptInMemory_ = true;
            TC_ERROR("settings: database %s %s; the file is left as it is and nothing is written to it in "
                     "this run (%zu values read are kept in memory)",
                     path.c_str(), why.c_str(), loaded_.size());
        } else {
            loaded_.clear();
            TC_ERROR("settings: database %s %s; keeping the settings in memory", path.c_str(), why.c_str());
        }
        return false;
    }
    // All the rows of a file that reads but fails the full check go into the fresh file.
    std::map<std::string, SettingValue> rescued;
    if (readable_) rescued = std::move(loaded_);
    readable_ = false;
    loaded_.clear();
    if (!exists(path)) {
        TC_ERROR("settings: database %s %s; keeping the settings in memory", path.c_str(), why.c_str());
        return false;
    }

    std::string aside;
    for (int n = 1; n < 100000; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        if (!exists(candidate) && !exists(candidate + "-wal") && !exists(candidate + "-shm")) {
            aside = candidate;
            break;
        }
    }
    std::error_code ec;
    if (!aside.empty()) fs::rename(path, aside, ec);
    // What is left of its journal belongs with it, not beside the fresh file.
    for (const char* companion : {"-wal", "-shm"})
        if (!aside.empty() && !ec && exists(path + companion))
            fs::rename(path + companion, aside + companion, ec);
    if (aside.empty() || ec) {
        TC_ERROR("settings: database %s %s and cannot be moved aside (%s); keeping the settings in memory",
                 path.c_str(), why.c_str(), aside.empty() ? "no free name" : ec.message().c_str());
        return false;
    }
    TC_WARN("settings: database %s %s; moved it to %s and started a fresh one", path.c_str(), why.c_str(),
            aside.c_str());

    why = tryOpen(path, damaged);
    if (why.empty()) {
        if (!rescued.empty()) {
            std::vector<Change> rows;
            rows.reserve(rescued.size());
            for (const auto& [key, value] : rescued) rows.push_back({key, value});
            if (commit(rows))
                TC_WARN("settings: the %zu values read from the damaged file are kept in the fresh one", rows.size());
            else
                TC_ERROR("settings: the %zu values read from the damaged file could not be written to the fresh "
                         "one; they are kept in memory", rows.size());
            loaded_ = std::move(rescued);
        }
        return true;
    }
    closeUntouched();
    loaded_.clear();
    why = printable(why, 240);
    TC_ERROR("settings: fresh database %s %s; keeping the settings in memory", path.c_str(), why.c_str());
    return false;
}

bool SqliteBackend::load(std::map<std::string, SettingValue>& values) {
    if (!db_ && !keptInMemory_) return false;
    values = std::move(loaded_);
    loaded_.clear();
    return true;
}

bool SqliteBackend::commit(const std::vector<Change>& changes) {
    if (keptInMemory_) {
        // Nothing of this run counts as saved; the file is read again at the next start.
        if (!failing_) TC_WARN("settings: the database was left untouched at start-up; changes stay in memory");
        failing_ = true;
        return false;
    }
    if (!db_) return false;
    if (changes.empty()) return true;
    auto fail = [&](const char* step) {
        // Logged once per run of failures; the store retries every frame.
        if (!failing_) TC_WARN("settings: database write failed (%s): %s", step, printable(error_, 240).c_str());
        failing_ = true;
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        return false;
    };
    if (!run(begin_)) return fail("begin");
    for (const Change& c : changes) {
        sqlite3_stmt* stmt = c.value ? upsert_ : erase_;
        int rc = sqlite3_bind_text64(stmt, 1, c.key.data(), c.key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (c.value) {
            const SettingValue& v = *c.value;
            if (auto* b = std::get_if<bool>(&v)) {
                rc |= sqlite3_bind_int(stmt, 2, kBool);
                rc |= sqlite3_bind_int(stmt, 3, *b ? 1 : 0);
            } else if (auto* i = std::get_if<int64_t>(&v)) {
                rc |= sqlite3_bind_int(stmt, 2, kInt);
                rc |= sqlite3_bind_int64(stmt, 3, *i);
            } else if (auto* d = std::get_if<double>(&v)) {
                rc |= sqlite3_bind_int(stmt, 2, kDouble);
                rc |= sqlite3_bind_double(stmt, 3, *d);
            } else {
                const auto& s = std::get<std::string>(v);
                rc |= sqlite3_bind_int(stmt, 2, kString);
                rc |= sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        if (rc != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            sqlite3_clear_bindings(stmt);
            return fail("bind");
        }
        if (!run(stmt)) return fail(c.value ? "write" : "remove");
    }
    if (!run(commit_)) return fail("commit");
    failing_ = false;
    return true;
}

}  // namespace engine
