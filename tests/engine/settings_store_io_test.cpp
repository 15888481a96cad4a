// The settings database when the disk or another program is in the way: a full disk, read errors, a
// lock held elsewhere. The save must come through untouched and be read in full at the next start.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;
namespace fs = std::filesystem;

namespace {

// What the faulty file system does wrong; all off by default.
struct Faults {
    int readsLeft = -1;  // reads that still succeed before every later one fails; -1: none fails
    int readError = SQLITE_IOERR_READ;
    int writeError = SQLITE_OK;        // every write and truncate fails with this
    int syncError = SQLITE_OK;         // every sync fails with this
    int companionOpenError = SQLITE_OK;  // opening a journal, -wal or -shm fails with this
    int shmError = SQLITE_OK;          // mapping the -shm index fails with this
    int mainWrites = 0;                // writes that reached a main database file
};

Faults& faults() {
    static Faults f;
    return f;
}

// A file of the faulty file system: the real file sits right behind it.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool main;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->real; }
const sqlite3_io_methods* io(sqlite3_file* f) { return real(f)->pMethods; }

int fClose(sqlite3_file* f) { return io(f)->xClose(real(f)); }
int fRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    Faults& x = faults();
    if (x.readsLeft == 0) return x.readError;
    if (x.readsLeft > 0) --x.readsLeft;
    return io(f)->xRead(real(f), buf, n, off);
}
int fWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (faults().writeError != SQLITE_OK) return faults().writeError;
    if (reinterpret_cast<FaultyFile*>(f)->main) ++faults().mainWrites;
    return io(f)->xWrite(real(f), buf, n, off);
}
int fTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (faults().writeError != SQLITE_OK) return faults().writeError;
    if (reinterpret_cast<FaultyFile*>(f)->main) ++faults().mainWrites;
    return io(f)->xTruncate(real(f), size);
}
int fSync(sqlite3_file* f, int flags) {
    if (faults().syncError != SQLITE_OK) return faults().syncError;
    return io(f)->xSync(real(f), flags);
}
int fFileSize(sqlite3_file* f, sqlite3_int64* size) { return io(f)->xFileSize(real(f), size); }
int fLock(sqlite3_file* f, int level) { return io(f)->xLock(real(f), level); }
int fUnlock(sqlite3_file* f, int level) { return io(f)->xUnlock(real(f), level); }
int fCheckReservedLock(sqlite3_file* f, int* out) { return io(f)->xCheckReservedLock(real(f), out); }
int fFileControl(sqlite3_file* f, int op, void* arg) { return io(f)->xFileControl(real(f), op, arg); }
int fSectorSize(sqlite3_file* f) { return io(f)->xSectorSize(real(f)); }
int fDeviceCharacteristics(sqlite3_file* f) { return io(f)->xDeviceCharacteristics(real(f)); }
int fShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (faults().shmError != SQLITE_OK) return faults().shmError;
    return io(f)->xShmMap(real(f), region, size, extend, out);
}
int fShmLock(sqlite3_file* f, int offset, int n, int flags) { return io(f)->xShmLock(real(f), offset, n, flags); }
void fShmBarrier(sqlite3_file* f) { io(f)->xShmBarrier(real(f)); }
int fShmUnmap(sqlite3_file* f, int deleteFlag) { return io(f)->xShmUnmap(real(f), deleteFlag); }

// Version 2: no memory-mapped reads, so every read goes through fRead.
const sqlite3_io_methods kMethods = {2,         fClose,        fRead,         fWrite,       fTruncate,
                                     fSync,     fFileSize,     fLock,         fUnlock,      fCheckReservedLock,
                                     fFileControl, fSectorSize, fDeviceCharacteristics, fShmMap, fShmLock,
                                     fShmBarrier, fShmUnmap,   nullptr,       nullptr};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs faultyVfs;

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultyFile*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    file->pMethods = nullptr;
    if (!f->main && faults().companionOpenError != SQLITE_OK) return faults().companionOpenError;
    const int rc = realVfs->xOpen(realVfs, name, f->real, flags, outFlags);
    if (f->real->pMethods) file->pMethods = &kMethods;
    return rc;
}
int vDelete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs->xAccess(realVfs, name, flags, out);
}
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return realVfs->xFullPathname(realVfs, name, n, out);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int countLines(LogLevel level, const std::string& fragment) {
    int n = 0;
    for (const auto& l : Log::history())
        if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void exec(const std::string& path, const std::vector<std::string>& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const auto& sql : statements)
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

SettingsStore& store() { return SettingsStore::instance(); }

class SettingsStoreIoTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        faults() = Faults();
        // Every connection of this process, the store's included, goes through the faulty file
        // system, which does what the real one does until a fault is set.
        realVfs = sqlite3_vfs_find(nullptr);
        ASSERT_NE(realVfs, nullptr);
        faultyVfs = *realVfs;
        faultyVfs.zName = "faulty";
        faultyVfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + realVfs->szOsFile;
        faultyVfs.pNext = nullptr;
        faultyVfs.xOpen = vOpen;
        faultyVfs.xDelete = vDelete;
        faultyVfs.xAccess = vAccess;
        faultyVfs.xFullPathname = vFullPathname;
        ASSERT_EQ(sqlite3_vfs_register(&faultyVfs, 1), SQLITE_OK);

        std::string tmpl = (fs::temp_directory_path() / "tilecore-store-io-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/settings.db";
    }
    void TearDown() override {
        faults() = Faults();
        store().useMemory();
        sqlite3_vfs_unregister(&faultyVfs);
        sqlite3_vfs_register(realVfs, 1);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        EngineTest::TearDown();
    }

    // A player well into the game: level 170, 23 million coins, a row of stars per level.
    void makeSave() {
        ASSERT_TRUE(store().openDatabase(path_));
        store().setInt("level", 170);
        store().setInt("goldCount", 23000000);
        store().setDouble("unlimited_lives_end", 1.7825e9);
        store().setBool("tutorial_done", true);
        store().setString("activities_valid", "1,0,1,1,0,1,1,1,0,1");
        for (int i = 1; i <= 170; ++i) store().setInt("level_stars_" + std::to_string(i), 1 + i % 3);
        for (int i = 0; i < 40; ++i) store().setString("mail_" + std::to_string(i), std::string(120, 'm'));
        frame();
        save_ = std::map<std::string, SettingValue>();
        for (const auto& key : store().keysWithPrefix("")) {
            if (key == "unlimited_lives_end") {
                save_[key] = store().getDouble(key);
            } else if (key == "tutorial_done") {
                save_[key] = store().getBool(key);
            } else if (key == "activities_valid" || key.rfind("mail_", 0) == 0) {
                save_[key] = store().getString(key);
            } else {
                save_[key] = static_cast<int64_t>(store().getInt(key));
            }
        }
        store().close();
        store().useMemory();
    }

    // Every key of the save, with its value.
    void expectWholeSave() {
        EXPECT_EQ(store().size(), save_.size());
        for (const auto& [key, v] : save_) {
            SCOPED_TRACE(key);
            if (auto* i = std::get_if<int64_t>(&v)) {
                EXPECT_EQ(store().getInt(key, -1), *i);
            } else if (auto* d = std::get_if<double>(&v)) {
                EXPECT_EQ(store().getDouble(key, -1), *d);
            } else if (auto* b = std::get_if<bool>(&v)) {
                EXPECT_EQ(store().getBool(key, !*b), *b);
            } else {
                EXPECT_EQ(store().getString(key, ""), std::get<std::string>(v));
            }
        }
    }

    // The store was refused the file: it is exactly as it was, nothing was moved aside, and what the
    // game does now is not written. The next clean start reads the whole save.
    void expectUntouchedAndReadNextTime(const std::map<std::string, std::string>& before) {
        EXPECT_EQ(countLines(LogLevel::Error, path_), 1);
        EXPECT_EQ(countLines(LogLevel::Error, "left as it is"), 1);
        EXPECT_EQ(countLines(LogLevel::Warning, "moved it to"), 0);
        store().setInt("goldCount", 5);
        store().setInt("level", 1);
        advance(0.5);
        EXPECT_GT(store().pendingChangeCount(), 0u);  // nothing of this run counts as saved
        EXPECT_EQ(faults().mainWrites, 0);
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_EQ(e.path().string().find(".corrupt"), std::string::npos) << e.path();
        for (const auto& [file, bytes] : before) {
            SCOPED_TRACE(file);
            ASSERT_TRUE(fs::exists(file));
            EXPECT_TRUE(fileBytes(file) == bytes) << "the file changed";
        }

        // The next start, on a disk that works again.
        faults() = Faults();
        store().useMemory();
        Log::clearHistory();
        ASSERT_TRUE(store().openDatabase(path_));
        expectWholeSave();
        EXPECT_EQ(countLines(LogLevel::Warning, ""), 0);
    }

    std::map<std::string, std::string> snapshot() {
        std::map<std::string, std::string> files;
        for (const std::string& f : {path_, path_ + "-wal", path_ + "-journal"})
            if (fs::exists(f)) files[f] = fileBytes(f);
        return files;
    }

    std::string dir_;
    std::string path_;
    std::map<std::string, SettingValue> save_;
};

TEST_F(SettingsStoreIoTest, AnIoErrorAtOpenLeavesTheSaveUntouchedForTheNextStart) {
    struct Case {
        const char* name;
        bool rollbackJournal;  // the save as an older build left it, before it used WAL
        bool walFrames;        // the last frames are still in the -wal, as a killed process leaves them
        std::function<void(Faults&)> fault;
        bool valuesRead;  // the error came after the rows were read
    };
    const std::vector<Case> cases = {
        {"every read fails", false, false, [](Faults& f) { f.readsLeft = 0; }, false},
        {"reads fail part way", false, false, [](Faults& f) { f.readsLeft = 3; }, false},
        {"reads fail with frames in the WAL", false, true,
         [](Faults& f) {
             f.readsLeft = 1;
             f.readError = SQLITE_IOERR;
         },
         false},
        {"a full disk cannot grow the WAL index", false, true, [](Faults& f) { f.shmError = SQLITE_IOERR_SHMSIZE; }, false},
        {"the WAL file cannot be made", false, false, [](Faults& f) { f.companionOpenError = SQLITE_CANTOPEN; }, false},
        {"the switch to WAL meets a full disk", true, false, [](Faults& f) { f.writeError = SQLITE_FULL; }, true},
        {"the switch to WAL cannot sync", true, false, [](Faults& f) { f.syncError = SQLITE_IOERR_FSYNC; }, true},
        {"the switch to WAL cannot make its journal", true, false,
         [](Faults& f) { f.companionOpenError = SQLITE_CANTOPEN; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().useMemory();
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        makeSave();
        if (c.rollbackJournal) exec(path_, {"PRAGMA journal_mode=DELETE"});
        if (c.walFrames) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            ASSERT_EQ(sqlite3_exec(db, "UPDATE settings SET value = 23000001 WHERE key = 'goldCount'", nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
            ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
            save_["goldCount"] = int64_t{23000001};
        }
        const auto before = snapshot();
        faults().mainWrites = 0;
        Log::clearHistory();
        c.fault(faults());

        EXPECT_FALSE(store().openDatabase(path_));
        if (c.valuesRead) {
            // The game plays on the save as it was read.
            expectWholeSave();
        } else {
            EXPECT_EQ(store().size(), 0u);
        }
        expectUntouchedAndReadNextTime(before);
    }
}

// Another program holding the file is no reason to give up on it.
TEST_F(SettingsStoreIoTest, ADatabaseLockedByAnotherConnectionIsLeftAsItIs) {
    struct Case {
        const char* name;
        bool rollbackJournal;
        std::vector<const char*> hold;
    };
    const std::vector<Case> cases = {
        {"an exclusive transaction", true, {"BEGIN EXCLUSIVE"}},
        {"an exclusive connection in WAL", false,
         {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", "UPDATE settings SET value = value WHERE 0",
          "COMMIT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().useMemory();
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        makeSave();
        if (c.rollbackJournal) exec(path_, {"PRAGMA journal_mode=DELETE"});
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
        for (const char* sql : c.hold) ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        const auto before = snapshot();
        faults().mainWrites = 0;
        Log::clearHistory();

        EXPECT_FALSE(store().openDatabase(path_));
        EXPECT_EQ(store().size(), 0u);
        EXPECT_EQ(countLines(LogLevel::Error, "locked"), 1);
        if (c.rollbackJournal) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(other);
        expectUntouchedAndReadNextTime(before);
    }
}

}  // namespace
