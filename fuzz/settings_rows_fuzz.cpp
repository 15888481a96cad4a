// Feeds raw bytes to the settings store's database path. The first byte picks how:
//   rows:    the rest is cut into a few (key, type, value) rows of any SQLite kind, written into a
//            fresh database with our table (or, in one mode, a foreign table of the same name);
//   file:    the rest is the database file itself (and, in one mode, its -wal file as well).
// The store then opens it and every key is read back as every type. Whatever the file held, the store
// opens something it can write to, a damaged file is moved aside as it was found, and what the store
// writes after that survives closing and opening again. Rows the store writes itself are never a damaged
// file: a row of a type the store does not know is skipped, and left in the file as it was.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProbeKey = "fuzz_probe";
constexpr int kProbeValue = 7;
// Defaults that a stored value rarely has.
constexpr bool kDefaultBool = true;
constexpr int kDefaultInt = INT_MIN + 3;
constexpr double kDefaultDouble = -0.125;
constexpr const char* kDefaultText = "\x01" "default";

enum class Mode { Rows, ForeignTable, File, FileAndJournal, Count };

std::string databasePath() { return (fuzzing::scratchFolder() / "settings.db").string(); }

void clearScratch() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fuzzing::scratchFolder(), ec)) fs::remove_all(entry.path(), ec);
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void bindAny(FuzzedDataProvider& in, sqlite3_stmt* stmt, int column) {
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0: sqlite3_bind_null(stmt, column); break;
        case 1: sqlite3_bind_int64(stmt, column, in.ConsumeIntegralInRange<int64_t>(-2, 4)); break;
        case 2: sqlite3_bind_int64(stmt, column, in.ConsumeIntegral<int64_t>()); break;
        case 3: sqlite3_bind_double(stmt, column, in.ConsumeFloatingPoint<double>()); break;
        case 4: {
            std::string text = in.ConsumeRandomLengthString(24);
            sqlite3_bind_text(stmt, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            std::string blob = in.ConsumeRandomLengthString(24);
            sqlite3_bind_blob(stmt, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

// Writes the rows the input gives; returns the keys that went in as text, which the store can be asked.
std::vector<std::string> writeRows(FuzzedDataProvider& in, bool foreignTable) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    FUZZ_TRAP_IF(sqlite3_open_v2(databasePath().c_str(), &db, flags, nullptr) != SQLITE_OK);
    const char* table = foreignTable ? "CREATE TABLE settings (key TEXT, value)"
                                     : "CREATE TABLE settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)";
    // The file is made in one transaction without syncs: only what it ends up holding matters here.
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if (in.ConsumeBool()) sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    FUZZ_TRAP_IF(sqlite3_exec(db, table, nullptr, nullptr, nullptr) != SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    const char* sql = foreignTable ? "INSERT INTO settings (key, value) VALUES (?1, ?3)"
                                   : "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)";
    FUZZ_TRAP_IF(sqlite3_prepare_v2(db, sql, -1, &insert, nullptr) != SQLITE_OK);
    const int rows = in.ConsumeIntegralInRange<int>(0, 6);
    for (int r = 0; r < rows && in.remaining_bytes() > 0; ++r) {
        if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
            bindAny(in, insert, 1);  // a key that may not be text at all
        } else {
            keys.push_back(in.ConsumeRandomLengthString(24));
            sqlite3_bind_text(insert, 1, keys.back().data(), static_cast<int>(keys.back().size()), SQLITE_TRANSIENT);
        }
        if (!foreignTable) bindAny(in, insert, 2);
        bindAny(in, insert, 3);
        sqlite3_step(insert);  // a refused row (a null type) is simply not there
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    FUZZ_TRAP_IF(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK);
    sqlite3_close(db);
    return keys;
}

// The rows whose type the store does not know (not an integer, or outside 0..3), as SQLite quotes them.
std::vector<std::string> unknownRows(const std::string& path) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const char* sql = "SELECT quote(key), quote(type), quote(value) FROM settings WHERE typeof(key) = 'text' "
                          "AND NOT (typeof(type) = 'integer' AND type BETWEEN 0 AND 3) ORDER BY key";
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                std::string row;
                for (int col = 0; col < 3; ++col) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
                    row.append(text ? text : "").push_back('|');
                }
                rows.push_back(std::move(row));
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

// What the store reads for key, by every type.
struct Reading {
    bool present;
    bool asBool;
    int asInt;
    double asDouble;
    std::string asString;
    bool operator==(const Reading& o) const {
        const bool sameDouble = std::memcmp(&asDouble, &o.asDouble, sizeof asDouble) == 0 ||
                                (std::isnan(asDouble) && std::isnan(o.asDouble));
        return present == o.present && asBool == o.asBool && asInt == o.asInt && sameDouble &&
               asString == o.asString;
    }
};

Reading readBack(const std::string& key) {
    auto& store = engine::SettingsStore::instance();
    Reading r{store.has(key), store.getBool(key, kDefaultBool), store.getInt(key, kDefaultInt),
              store.getDouble(key, kDefaultDouble), store.getString(key, kDefaultText)};
    // A key the store does not hold reads as the default, whatever the type asked for.
    FUZZ_TRAP_IF(!r.present && !(r.asBool == kDefaultBool && r.asInt == kDefaultInt &&
                                 r.asDouble == kDefaultDouble && r.asString == kDefaultText));
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::start("settings_rows");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const auto mode = static_cast<Mode>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(Mode::Count) - 1));
    const std::string path = databasePath();
    std::vector<std::string> keys = {kProbeKey, "goldCount", ""};
    std::string fileBytes;
    std::vector<std::string> unknown;
    if (mode == Mode::Rows || mode == Mode::ForeignTable) {
        for (std::string& key : writeRows(in, mode == Mode::ForeignTable)) keys.push_back(std::move(key));
        if (mode == Mode::Rows) unknown = unknownRows(path);
    } else {
        fileBytes =
            mode == Mode::FileAndJournal ? in.ConsumeRandomLengthString(size) : in.ConsumeRemainingBytesAsString();
        fuzzing::writeScratch("settings.db", fileBytes);
        if (mode == Mode::FileAndJournal) fuzzing::writeScratch("settings.db-wal", in.ConsumeRemainingBytesAsString());
    }

    auto& store = engine::SettingsStore::instance();
    const bool opened = store.openDatabase(path);
    std::vector<Reading> first;
    for (const std::string& key : keys) first.push_back(readBack(key));

    // A file that could not be used is kept, byte for byte, beside the fresh one.
    const std::string aside = path + ".corrupt-1";
    FUZZ_TRAP_IF(mode == Mode::File && fs::exists(aside) && readWhole(aside) != fileBytes);
    // Our own table with any rows at all is never refused as a whole.
    FUZZ_TRAP_IF(mode == Mode::Rows && (!opened || fs::exists(aside)));

    if (opened) {
        // What a finished frame wrote is there when the database is opened again, and so is every value
        // that was read the first time.
        store.setInt(kProbeKey, kProbeValue);
        store.commitFrame();
        FUZZ_TRAP_IF(store.pendingChangeCount() != 0);
        store.close();
        FUZZ_TRAP_IF(!store.openDatabase(path));
        FUZZ_TRAP_IF(store.getInt(kProbeKey, 0) != kProbeValue);
        for (std::size_t i = 1; i < keys.size(); ++i)
            FUZZ_TRAP_IF(keys[i] != kProbeKey && !(readBack(keys[i]) == first[i]));
    }
    store.close();
    if (mode == Mode::Rows) {
        // The rows it skipped are still there as they were, but for the probe's, which it set itself.
        const std::string probe = std::string("'") + kProbeKey + "'|";
        std::vector<std::string> before, after;
        for (const auto& row : unknown)
            if (row.rfind(probe, 0) != 0) before.push_back(row);
        for (const auto& row : unknownRows(path))
            if (row.rfind(probe, 0) != 0) after.push_back(row);
        FUZZ_TRAP_IF(before != after);
    }
    clearScratch();
    fuzzing::finishRun();
    return 0;
}
