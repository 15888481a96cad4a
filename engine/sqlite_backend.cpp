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

std::string SqliteBackend::tryOpen(const std::string& path, int& code) {
    code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return std::string("cannot be opened: ") + sqlite3_errstr(code);

    // Everything is checked before anything is written, so a file moved aside is the file as found.
    std::string check;
    code = runOnce(db_, "PRAGMA quick_check", &check);
    if (code != SQLITE_DONE) return std::string("cannot be read: ") + sqlite3_errmsg(db_);
    if (check != "ok") {
        for (char& ch : check)
            if (ch == '\n') ch = ' ';  // one log line
        code = SQLITE_CORRUPT;
        return "is damaged: " + check;
    }
    std::string tables;
    code = runOnce(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'settings'", &tables);
    if (code != SQLITE_DONE) return std::string("cannot be read: ") + sqlite3_errmsg(db_);
    const bool fresh = tables == "0";
    if (!fresh) {
        std::string why = prepareAll(code);
        if (why.empty()) why = readAll(code);
        if (!why.empty()) return why;
    }

    std::string mode;
    code = runOnce(db_, "PRAGMA journal_mode=WAL", &mode);
    if (code != SQLITE_DONE) return std::string("cannot be set up: ") + sqlite3_errmsg(db_);
    if (mode != "wal")
        TC_WARN("settings: %s keeps journal mode %s (no WAL here)", path.c_str(), mode.c_str());
    // NORMAL: with WAL a committed frame survives a crash of the process, and a power cut can only
    // lose the last frames, never damage the file. FULL would sync the disk on every frame that
    // changed something, which costs frame time and flash wear on a phone for little gain.
    code = runOnce(db_, "PRAGMA synchronous=NORMAL");
    if (code != SQLITE_DONE) return std::string("cannot be set up: ") + sqlite3_errmsg(db_);
    if (fresh) {
        code = runOnce(db_, "CREATE TABLE settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
        if (code != SQLITE_DONE) return std::string("cannot be set up: ") + sqlite3_errmsg(db_);
        return prepareAll(code);
    }
    return "";
}

std::string SqliteBackend::prepareAll(int& code) {
    // An older or foreign table of the same name fails here (missing columns, no key to upsert on).
    if (!prepare("SELECT key, type, value FROM settings", &select_) ||
        !prepare("INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 &upsert_) ||
        !prepare("DELETE FROM settings WHERE key = ?1", &erase_) || !prepare("BEGIN IMMEDIATE", &begin_) ||
        !prepare("COMMIT", &commit_) || !prepare("ROLLBACK", &rollback_)) {
        code = sqlite3_errcode(db_);
        return std::string("has the wrong table layout: ") + sqlite3_errmsg(db_);
    }
    code = SQLITE_OK;
    return "";
}

std::string SqliteBackend::readAll(int& code) {
    loaded_.clear();
    std::string why;
    for (;;) {
        code = sqlite3_step(select_);
        if (code == SQLITE_DONE) break;
        if (code != SQLITE_ROW) {
            why = std::string("cannot be read: ") + sqlite3_errmsg(db_);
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
    if (!why.empty()) loaded_.clear();
    return why;
}

bool SqliteBackend::open(const std::string& path) {
    closeDb();
    loaded_.clear();
    if (path.empty()) {
        TC_ERROR("settings: no database path given; keeping the settings in memory");
        return false;
    }
    int code = SQLITE_OK;
    std::string why = tryOpen(path, code);
    if (why.empty()) return true;
    closeDb();
    // Why a file was refused may quote what it holds (a key, the text of its schema).
    why = printable(why, 240);
    // Another connection holding the file is no reason to throw its data away.
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        TC_ERROR("settings: database %s is in use (%s); keeping the settings in memory", path.c_str(),
                 why.c_str());
        return false;
    }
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

    why = tryOpen(path, code);
    if (why.empty()) return true;
    closeDb();
    why = printable(why, 240);
    TC_ERROR("settings: fresh database %s %s; keeping the settings in memory", path.c_str(), why.c_str());
    return false;
}

bool SqliteBackend::load(std::map<std::string, SettingValue>& values) {
    if (!db_) return false;
    values = std::move(loaded_);
    loaded_.clear();
    return true;
}

bool SqliteBackend::commit(const std::vector<Change>& changes) {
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
