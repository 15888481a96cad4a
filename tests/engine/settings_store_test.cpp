/*
 * Tests the settings store end to end: typed reads and writes, one commit per frame, and recovery
 * from bad files. Sets change the values in memory at once and wait as pending changes until
 * frame() or commitFrame() hands them to the backend. A backend may be memory, a database file or
 * a recording double, and a test shows that data reached the file by dropping the store's state
 * and opening the same path again. The store is one shared instance, so the fixture resets it
 * after a test and gives each test its own folder. Log history serves as evidence too: tests count
 * warnings to prove that a problem is reported, and not repeated.
 */
#include <sqlite3.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sqlite_backend.h"
#include "tests/support/fixture.h"
#include "tests/support/test_doubles.h"

using namespace engine;
using tilecore::testing::EngineTest;
namespace fs = std::filesystem;

namespace {

// The same instance is returned on each call, so values, pending changes and the backend carry
// over between calls and between tests until something such as useMemory() replaces them.
SettingsStore& store() { return SettingsStore::instance(); }

// Picks the setter from the alternative the variant holds; the four tests exclude one another, so
// exactly one setter runs. setInt takes an int, so an int64_t outside that range would be cut by
// the cast. Wide values such as 5000000000 are therefore planted through a backend or raw SQL
// instead.
void put(SettingsStore& s, const std::string& key, const SettingValue& v) {
    if (auto* b = std::get_if<bool>(&v)) s.setBool(key, *b);
    if (auto* i = std::get_if<int64_t>(&v)) s.setInt(key, static_cast<int>(*i));
    if (auto* d = std::get_if<double>(&v)) s.setDouble(key, *d);
    if (auto* str = std::get_if<std::string>(&v)) s.setString(key, *str);
}

// Reads key with the getter of def's type.
SettingValue read(const SettingsStore& s, const std::string& key, const SettingValue& def) {
    if (auto* b = std::get_if<bool>(&def)) return s.getBool(key, *b);
    // The int is widened back to int64_t because variants compare their alternative before their
    // value, and SettingValue keeps integers as int64_t. Without it the result might not compare
    // equal to an expected int64_t{7}.
    if (auto* i = std::get_if<int64_t>(&def))
        return static_cast<int64_t>(s.getInt(key, static_cast<int>(*i)));
    if (auto* d = std::get_if<double>(&def)) return s.getDouble(key, *d);
    return s.getString(key, std::get<std::string>(def));
}

// Reads in binary so that nulls and line ends survive. A file that can't be opened yields an empty
// string, not an error, so callers that need the file to be there must check for that themselves.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file is closed before the caller opens it with SQLite. Truncation replaces any
    // earlier content.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The standard fixes the sequence mt19937 yields for a seed, so the same n and seed give the same
// bytes on every run and a failure can be reproduced. Different seeds keep the files of one case
// distinguishable.
std::string randomBytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(gen() & 0xff);
    return out;
}

// Makes a database by hand, as another program or an older build might have left it.
void makeDatabase(const std::string& path, const std::vector<std::string>& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Each statement runs by itself and commits by itself, so the rows are in the file once the
    // handle is closed, before the store opens the path.
    for (const auto& sql : statements)
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// The type column holds 0 for bool, 1 for int, 2 for double and 3 for string. The value column has
// no declared type, so SQLite keeps what is inserted as it is: the text '7' stays text and isn't
// turned into 7. SQLite also allows NULL in a TEXT primary key, which the row tests use.
const char* kTable = "CREATE TABLE settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)";

// Compares the level for equality, so an Error isn't counted as a Warning. An empty fragment is
// found in any text and so counts all lines of the level. Counts cover the whole history, which is
// why many tests clear it just before the step they measure.
int countLines(LogLevel level, const std::string& fragment) {
    int n = 0;
    for (const auto& l : Log::history())
        if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

// Records every commit it is handed; fails the first failCommits of them.
class CountingBackend : public SettingsBackend {
public:
    // The record lives in the test, apart from the backend, because ownership of the backend moves
    // into the store. The test fills initial and failCommits beforehand and reads commits
    // afterwards.
    struct Record {
        std::vector<std::vector<Change>> commits;
        std::map<std::string, SettingValue> initial;
        int failCommits = 0;
    };
    explicit CountingBackend(Record& r) : r_(r) {}
    bool load(std::map<std::string, SettingValue>& values) override {
        values = r_.initial;
        return true;
    }
    bool commit(const std::vector<Change>& changes) override {
        // Recorded before the failure check, so failed attempts count too. With failCommits at 2,
        // three attempts leave three entries and the one at index 2 is the first that succeeded.
        r_.commits.push_back(changes);
        if (r_.failCommits > 0) {
            --r_.failCommits;
            return false;
        }
        return true;
    }

private:
    Record& r_;
};

class SettingsStoreTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp overwrites the trailing X characters in place, so the template needs its own
        // writable string, and dir_ is taken from it only after the call. The random part keeps
        // parallel runs from sharing a folder.
        std::string tmpl = (fs::temp_directory_path() / "tilecore-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/settings.db";
    }
    void TearDown() override {
        // Detaches the store from the database before its folder is deleted, and clears the values
        // that the shared instance would otherwise carry into the next test. The error_code
        // overload of remove_all reports failure without throwing, so the base TearDown still
        // runs.
        store().useMemory();
        std::error_code ec;
        fs::remove_all(dir_, ec);
        EngineTest::TearDown();
    }
    // As a new process would: what was not committed is gone.
    void restart() {
        // useMemory() discards pending changes, it doesn't commit them. A test that wants a value
        // to survive must therefore call frame() or commitFrame() first; a value set after the
        // last commit reads back as its older one.
        store().useMemory();
        ASSERT_TRUE(store().openDatabase(path_));
    }

    std::string dir_;
    std::string path_;
};

TEST_F(SettingsStoreTest, EveryTypeRoundTripsAndMissingKeysReadTheirDefault) {
    auto& s = store();
    // Reading the missing key with both defaults shows that the result is the caller's argument
    // and not a fixed false. The reads must not create entries either, which has("i") checks
    // below.
    EXPECT_FALSE(s.getBool("b", false));
    EXPECT_TRUE(s.getBool("b", true));
    EXPECT_EQ(s.getInt("i", -7), -7);
    EXPECT_EQ(s.getDouble("d", 2.5), 2.5);
    EXPECT_EQ(s.getString("s", "none"), "none");
    EXPECT_FALSE(s.has("i"));

    s.setBool("b", true);
    s.setInt("i", INT_MIN);
    s.setDouble("d", -0.125);
    // The explicit length keeps the null byte in the middle; built from the literal alone, the
    // string would end after "a". The doubles here have exact binary forms, so comparing them with
    // EXPECT_EQ is sound.
    s.setString("s", std::string("a\0b", 3));
    EXPECT_TRUE(s.getBool("b", false));
    EXPECT_EQ(s.getInt("i", 0), INT_MIN);
    EXPECT_EQ(s.getDouble("d", 0), -0.125);
    EXPECT_EQ(s.getString("s", ""), std::string("a\0b", 3));
    EXPECT_TRUE(s.has("i"));
    EXPECT_EQ(s.size(), 4u);

    // A set of another type replaces the value and its type.
    s.setString("i", "text");
    EXPECT_EQ(s.getInt("i", 5), 5);
    EXPECT_EQ(s.getString("i", ""), "text");
    EXPECT_EQ(s.size(), 4u);
}

TEST_F(SettingsStoreTest, NumbersConvertAndStringsDoNot) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // One row stores a value with one type and reads it with another; the type of
    // readAsWithDefault selects the getter.
    struct Case {
        const char* name;
        SettingValue stored;
        SettingValue readAsWithDefault;  // the getter of this type, with this default
        SettingValue expected;
    };
    // In the rows that convert, the default differs from the expected result, so falling back
    // can't pass as converting: 0.0 as bool must give false against a default of true. In the
    // string rows the default differs from what parsing would give, such as -1 against "42".
    // Clamping matters because C++ leaves converting a double like 3e10 to int undefined.
    const std::vector<Case> cases = {
        {"int as double", int64_t{7}, 0.0, 7.0},
        {"negative int as double", int64_t{INT_MIN}, 0.0, static_cast<double>(INT_MIN)},
        {"double as int truncates", 2.9, int64_t{0}, int64_t{2}},
        {"negative double truncates toward zero", -2.9, int64_t{0}, int64_t{-2}},
        {"double above int range clamps", 3e10, int64_t{0}, int64_t{INT_MAX}},
        {"double below int range clamps", -3e10, int64_t{0}, int64_t{INT_MIN}},
        {"infinity clamps", -kInf, int64_t{0}, int64_t{INT_MIN}},
        {"double as bool", 0.25, false, true},
        {"zero double as bool", 0.0, true, false},
        {"bool true as int", true, int64_t{-1}, int64_t{1}},
        {"bool false as int", false, int64_t{-1}, int64_t{0}},
        {"bool as double", true, 0.0, 1.0},
        {"int as bool", int64_t{-3}, false, true},
        {"zero int as bool", int64_t{0}, true, false},
        {"string as int gives default", std::string("42"), int64_t{-1}, int64_t{-1}},
        {"string as double gives default", std::string("2.5"), 9.0, 9.0},
        {"string as bool gives default", std::string("1"), false, false},
        {"int as string gives default", int64_t{42}, std::string("dflt"), std::string("dflt")},
        {"double as string gives default", 1.5, std::string("dflt"), std::string("dflt")},
        {"bool as string gives default", true, std::string("dflt"), std::string("dflt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the store so that each case starts without the previous value under "k".
        store().useMemory();
        put(store(), "k", c.stored);
        EXPECT_EQ(read(store(), "k", c.readAsWithDefault), c.expected);
    }
}

// A damaged number reads as something usable, and says so once per key, not on every read.
TEST_F(SettingsStoreTest, ReplacedValuesAreLoggedOncePerKey) {
    struct Case {
        const char* name;
        SettingValue stored;
        int lo, hi;
        int expected;
        bool logged;
    };
    // A warning is due only when the number returned differs from the one stored: 7.0 reads as 7
    // silently, while 7.9 loses its fraction and 5000000000 is cut to INT_MAX. Both ends of the
    // range are allowed results, so 9 in the range 0 to 4 reads as 4, and -2 reads as 0.
    const std::vector<Case> cases = {
        {"whole double", 7.0, INT_MIN, INT_MAX, 7, false},
        {"fraction truncated", 7.9, INT_MIN, INT_MAX, 7, true},
        {"int past the int range", int64_t{5000000000}, INT_MIN, INT_MAX, INT_MAX, true},
        {"double past the int range", 5e9, INT_MIN, INT_MAX, INT_MAX, true},
        {"inside the range", int64_t{3}, 0, 4, 3, false},
        {"above the range", int64_t{9}, 0, 4, 4, true},
        {"below the range", int64_t{-2}, 0, 4, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clearHistory();
        // As found on disk: a row can hold what no set of this build would write.
        store().useBackend(std::make_unique<tilecore::testing::DiskCopy>(
            std::map<std::string, SettingValue>{{"count", c.stored}}));
        // Three reads are made so that a warning on each read would show up as a count of 3. The
        // default of -1 matches no expected value, so it can't be mistaken for a clamped result.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(store().getIntInRange("count", -1, c.lo, c.hi), c.expected);
        EXPECT_EQ(countLines(LogLevel::Warning, "\"count\""), c.logged ? 1 : 0);
        EXPECT_EQ(store().pendingChangeCount(), 0u);  // a read writes nothing back
    }
    store().useMemory();
    // The default is returned as given, without clamping: -1 comes back although the range is 0 to
    // 4. Callers can thus use a default outside the range to detect a missing key.
    EXPECT_EQ(store().getIntInRange("missing", -1, 0, 4), -1);
    store().setDouble("end", 1e12);
    EXPECT_EQ(store().getDoubleInRange("end", 0, 0, 86400), 86400);
    EXPECT_EQ(store().getDoubleInRange("end", 0, 0, 86400), 86400);
    EXPECT_EQ(countLines(LogLevel::Warning, "\"end\""), 1);
}

TEST_F(SettingsStoreTest, NotANumberIsRefusedAndTheOldValueStays) {
    store().setDouble("ratio", 1.5);
    // Committing first brings the pending count to zero, so the check below can show that the
    // refused set left no change behind.
    store().commitFrame();
    store().setDouble("ratio", std::nan(""));
    EXPECT_EQ(store().getDouble("ratio", 0), 1.5);
    EXPECT_EQ(store().pendingChangeCount(), 0u);
    EXPECT_TRUE(Log::contains("ratio", LogLevel::Warning));
}

TEST_F(SettingsStoreTest, EveryTypePersistsAcrossCloseAndReopen) {
    // Values chosen to break a careless encoding. 0.1 has no exact binary form, and 5e-324 and
    // -1.7976931348623157e308 lie at the edges of what a double can hold, so too few digits in a
    // text form would lose them. The quoted string would end an SQL literal if pasted into a
    // statement, and the binary one holds a null and a byte that isn't valid UTF-8.
    const std::vector<std::pair<std::string, SettingValue>> values = {
        {"flag on", true},
        {"flag off", false},
        {"zero", int64_t{0}},
        {"max", int64_t{INT_MAX}},
        {"min", int64_t{INT_MIN}},
        {"tenth", 0.1},
        {"tiny", 5e-324},
        {"huge", -1.7976931348623157e308},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"empty", std::string()},
        {"quoted", std::string("it's'); DROP TABLE settings; --")},
        {"binary", std::string("x\0y\n\xff", 5)},
        {"unicode \xc3\xbc", std::string("\xe6\xbc\xa2\xe5\xad\x97")},
        {"long", std::string(100000, 'q')},
        {"", std::string("empty key")},
    };
    ASSERT_TRUE(store().openDatabase(path_));
    for (const auto& [k, v] : values) put(store(), k, v);
    frame();
    store().close();

    ASSERT_TRUE(store().openDatabase(path_));
    EXPECT_EQ(store().size(), values.size());
    for (const auto& [k, v] : values) {
        SCOPED_TRACE(k);
        EXPECT_EQ(read(store(), k, v), v);
    }
    // Reads with the matching type must be silent. The count also covers the reopening, since the
    // history isn't cleared in between, and it gives the mismatched reads below a start from zero.
    EXPECT_EQ(countLines(LogLevel::Warning, ""), 0);
    for (const auto& [k, v] : values) {
        SCOPED_TRACE(k);
        // Strings stay strings and numbers stay numbers.
        if (std::holds_alternative<std::string>(v)) {
            EXPECT_EQ(store().getInt(k, -5), -5);
        } else {
            EXPECT_EQ(store().getString(k, "dflt"), "dflt");
        }
    }
    // Only the reads of the other type warned, one line each.
    EXPECT_EQ(countLines(LogLevel::Warning, ""), static_cast<int>(values.size()));
    // The total and the count of this message are both equal to the number of keys, so together
    // they rule out a key that warned twice and a warning of some other kind.
    EXPECT_EQ(countLines(LogLevel::Warning, "but is read as"), static_cast<int>(values.size()));
}

TEST_F(SettingsStoreTest, AReadOfTheWrongTypeWarnsOnceAndTheStoredRowIsKept) {
    struct Case {
        const char* key;
        SettingValue stored;
        SettingValue readAsWithDefault;
        const char* storedType;
        const char* shown;  // the stored value as the warning shows it
    };
    // The first row checks escaping: newline, escape byte and backslash are shown as \x0a, \x1b
    // and \x5c, while printable characters stay. Escaping the backslash too keeps a stored newline
    // distinct from stored text that spells out \x0a. Each default differs from the stored value,
    // so getting it back proves that nothing was converted.
    const std::vector<Case> cases = {
        {"goldCount", std::string("5x\n\x1b[2J\\"), int64_t{5000}, "a string", "5x\\x0a\\x1b[2J\\x5c"},
        {"ratio", std::string("half"), 0.5, "a string", "half"},
        {"tutorial_done", std::string("yes"), true, "a string", "yes"},
        {"player_name", int64_t{-42}, std::string("guest"), "an int", "-42"},
        {"hero", 1.5, std::string("fox"), "a double", "1.5"},
        {"motto", true, std::string("none"), "a bool", "true"},
    };
    ASSERT_TRUE(store().openDatabase(path_));
    for (const Case& c : cases) put(store(), c.key, c.stored);
    frame();
    // The first pass reads values just set, the second reads the same values loaded from the file.
    // The second expects a warning per key again, so the memory of which keys have warned must not
    // outlive a reopening.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "fresh store" : "after a commit and a reopen");
        Log::clearHistory();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            // Reads happen every frame: one line per key, not one per read.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(read(store(), c.key, c.readAsWithDefault), c.readAsWithDefault);
            ASSERT_EQ(countLines(LogLevel::Warning, std::string("\"") + c.key + "\""), 1);
            // Checks each line that names the key, not just the warnings, for the type and value
            // shown, and for raw control bytes that could break up or recolour a log.
            for (const auto& l : Log::history()) {
                if (l.text.find(std::string("\"") + c.key + "\"") == std::string::npos) continue;
                EXPECT_NE(l.text.find(std::string("holds ") + c.storedType + " (\"" + c.shown + "\")"),
                          std::string::npos)
                    << l.text;
                EXPECT_EQ(l.text.find_first_of("\n\x1b"), std::string::npos) << l.text;
            }
            // The row is untouched: it reads back with its own type.
            EXPECT_EQ(read(store(), c.key, c.stored), c.stored);
        }
        EXPECT_EQ(store().pendingChangeCount(), 0u);
        // An unrelated change makes the frame commit something. The mismatched rows must then
        // survive a real write to the file as well as the reads.
        store().setInt("other", pass);
        frame();
        restart();
    }

    // A set by the game replaces the row as usual.
    store().setInt("goldCount", 70);
    frame();
    restart();
    Log::clearHistory();
    EXPECT_EQ(store().getInt("goldCount", 5000), 70);
    EXPECT_EQ(store().getString("player_name", "guest"), "guest");
    // goldCount now holds an int and reads without a warning, so the single line left belongs to
    // player_name, which still holds an int read as a string.
    EXPECT_EQ(countLines(LogLevel::Warning, ""), 1);
}

TEST_F(SettingsStoreTest, KeysWithAPrefixAreListedInOrder) {
    for (const char* key : {"pending_reward_2", "pending_rewards", "pending_reward_10", "pending_reward",
                            "pending_reward_1", "pending_reward_\xff", "pendinh", "a"})
        store().setInt(key, 1);
    // Order is by bytes, not by number, so "10" comes before "2", and \xff sorts last because
    // string comparison treats chars as unsigned. That key also catches an upper bound that stops
    // short of the highest byte. "pending_reward" and "pending_rewards" lack the final underscore
    // and stay out.
    EXPECT_EQ(store().keysWithPrefix("pending_reward_"),
              (std::vector<std::string>{"pending_reward_1", "pending_reward_10", "pending_reward_2",
                                        "pending_reward_\xff"}));
    EXPECT_EQ(store().keysWithPrefix("pending_rewards"), std::vector<std::string>{"pending_rewards"});
    EXPECT_TRUE(store().keysWithPrefix("zzz").empty());
    EXPECT_EQ(store().keysWithPrefix("").size(), store().size());
    store().remove("pending_reward_10");
    EXPECT_EQ(store().keysWithPrefix("pending_reward_").size(), 3u);
}

TEST_F(SettingsStoreTest, TakingAPrefixRemovesItsKeysAndTheRemovalPersists) {
    ASSERT_TRUE(store().openDatabase(path_));
    store().setString("journal_2", "b");
    store().setInt("journal_1", 1);
    store().setString("journal", "not under the prefix");
    store().setString("journam", "after it");
    frame();
    store().setString("journal_3", "c");  // still pending when taken
    store().setInt("aaa", 1);
    store().setInt("zzz", 1);

    // Taking returns the pairs in key order with their types, and removes them in the same call.
    // It works on current values, so the uncommitted journal_3 is included. The neighbours
    // "journal" and "journam" sort just before and after the range and guard its two ends.
    auto taken = store().takeWithPrefix("journal_");
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0], (std::pair<std::string, SettingValue>{"journal_1", int64_t{1}}));
    EXPECT_EQ(taken[1], (std::pair<std::string, SettingValue>{"journal_2", std::string("b")}));
    EXPECT_EQ(taken[2], (std::pair<std::string, SettingValue>{"journal_3", std::string("c")}));
    EXPECT_TRUE(store().keysWithPrefix("journal_").empty());
    EXPECT_TRUE(store().takeWithPrefix("journal_").empty());
    // Three removes and the two other sets of the frame.
    EXPECT_EQ(store().pendingChangeCount(), 5u);
    frame();
    restart();
    EXPECT_TRUE(store().keysWithPrefix("journal_").empty());
    EXPECT_EQ(store().getString("journal", ""), "not under the prefix");
    EXPECT_EQ(store().getString("journam", ""), "after it");
    EXPECT_EQ(store().size(), 4u);
}

TEST_F(SettingsStoreTest, RemovePersistsAndASetAfterItInTheSameFrameWins) {
    ASSERT_TRUE(store().openDatabase(path_));
    store().setInt("gone", 1);
    store().setInt("back", 2);
    store().setInt("kept", 3);
    frame();
    store().remove("gone");
    // The later set must replace the pending removal of the same key. If both were kept and
    // applied in the wrong order, "back" would be missing after the restart instead of holding 4.
    store().remove("back");
    store().setInt("back", 4);
    EXPECT_FALSE(store().has("gone"));
    EXPECT_EQ(store().getInt("gone", -1), -1);
    frame();

    restart();
    EXPECT_FALSE(store().has("gone"));
    EXPECT_EQ(store().getInt("back", 0), 4);
    EXPECT_EQ(store().getInt("kept", 0), 3);
    EXPECT_EQ(store().size(), 2u);
}

TEST_F(SettingsStoreTest, EachFrameHandsItsChangesToTheBackendInOneCommit) {
    CountingBackend::Record rec;
    rec.initial = {{"coins", int64_t{100}}, {"name", std::string("ann")}};
    store().useBackend(std::make_unique<CountingBackend>(rec));
    EXPECT_EQ(store().getInt("coins", 0), 100);
    EXPECT_EQ(store().getString("name", ""), "ann");

    int frameNo = 0;
    Node* n = Node::create();
    scene()->addChild(n);
    // The writes come from a scheduled callback, so they happen inside frame(), as game code would
    // make them. The commit must follow the callbacks of the same frame, or the checks right after
    // the first frame() would find no commit.
    n->schedule(
        [&](float) {
            ++frameNo;
            if (frameNo == 1) {
                // Adds 40 keys; with coins and the removed name the commit must hold 42 changes.
                // coins goes 100, 105, 110, and as the second addition reads the pending 105, the
                // one change recorded for it holds 110.
                for (int i = 0; i < 40; ++i) store().setInt(std::string("k").append(std::to_string(i)), i);
                store().setInt("coins", store().getInt("coins", 0) + 5);
                store().setInt("coins", store().getInt("coins", 0) + 5);  // sees the first set
                store().remove("name");
            } else if (frameNo == 2) {
                store().setBool("k3", true);
            }
        },
        0.0f, "writer");
    frame();
    ASSERT_EQ(rec.commits.size(), 1u);
    // One change per key, holding the value at the end of the frame.
    ASSERT_EQ(rec.commits[0].size(), 42u);
    std::map<std::string, std::optional<SettingValue>> first;
    // Collecting the changes by key exposes duplicates: the commit holds 42 entries and the map
    // must too. A removal is carried as a change whose value is empty, which is how the backend
    // tells it from a set.
    for (const auto& c : rec.commits[0]) first[c.key] = c.value;
    EXPECT_EQ(first.size(), 42u);
    EXPECT_EQ(first["coins"], SettingValue(int64_t{110}));
    EXPECT_EQ(first["k39"], SettingValue(int64_t{39}));
    EXPECT_FALSE(first["name"].has_value());

    frame();
    ASSERT_EQ(rec.commits.size(), 2u);
    // k3 goes from the int 3 to true. The single entry shows that a successful commit clears the
    // pending changes, so the 42 earlier ones aren't sent again.
    ASSERT_EQ(rec.commits[1].size(), 1u);
    EXPECT_EQ(rec.commits[1][0].value, SettingValue(true));
    // Frames that change nothing make no commit at all.
    advance(1.0);
    EXPECT_EQ(rec.commits.size(), 2u);
}

TEST_F(SettingsStoreTest, AFailedCommitKeepsItsChangesForTheNextFrame) {
    CountingBackend::Record rec;
    // The first two frames fail and the third succeeds without any new set, so the retry must be
    // driven by what is still pending. coins was 1 in the first attempt and 2 in the second; only
    // the latest value may be sent, as one change.
    rec.failCommits = 2;
    store().useBackend(std::make_unique<CountingBackend>(rec));
    store().setInt("coins", 1);
    frame();
    EXPECT_EQ(store().pendingChangeCount(), 1u);
    EXPECT_EQ(store().getInt("coins", 0), 1);
    store().setInt("coins", 2);
    store().setString("gift", "box");
    frame();
    EXPECT_EQ(store().pendingChangeCount(), 2u);
    frame();
    EXPECT_EQ(store().pendingChangeCount(), 0u);
    ASSERT_EQ(rec.commits.size(), 3u);
    // The successful commit carries everything the failed ones did, at its latest value.
    std::map<std::string, std::optional<SettingValue>> last;
    for (const auto& c : rec.commits[2]) last[c.key] = c.value;
    EXPECT_EQ(last.size(), 2u);
    EXPECT_EQ(last["coins"], SettingValue(int64_t{2}));
    EXPECT_EQ(last["gift"], SettingValue(std::string("box")));
    // Logged once for the run of failures, and once when it recovers.
    EXPECT_EQ(countLines(LogLevel::Warning, "retried next frame"), 1);
    EXPECT_EQ(countLines(LogLevel::Info, "after 2 failed attempts"), 1);
}

TEST_F(SettingsStoreTest, ACommitBlockedByAnotherWriterIsRetriedNextFrame) {
    ASSERT_TRUE(store().openDatabase(path_));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without needing a write, so the store's
    // commit finds the database busy. It comes after the store has opened the file, so that the
    // open itself isn't what is blocked.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store().setInt("coins", 7);
    frame();
    EXPECT_EQ(store().pendingChangeCount(), 1u);
    EXPECT_TRUE(Log::contains("database write failed", LogLevel::Warning));
    // Ends the other transaction and releases the lock. The next frame() then writes the change
    // kept from the blocked one, with no further set.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    frame();
    EXPECT_EQ(store().pendingChangeCount(), 0u);
    restart();
    EXPECT_EQ(store().getInt("coins", 0), 7);
}

using SettingsStoreDeathTest = SettingsStoreTest;

TEST_F(SettingsStoreDeathTest, AProcessKilledMidFrameKeepsEveryFinishedFrame) {
    // The statement runs in a child process, and SIGKILL can't be caught, so no destructor, exit
    // handler or TearDown there gets a chance to flush anything. What the parent then finds in the
    // file was written by the two finished frames alone.
    EXPECT_EXIT(
        {
            store().openDatabase(path_);
            store().setInt("coins", 10);
            store().setString("hero", "fox");
            frame();
            store().setBool("tutorial", true);
            frame();
            // The next frame is cut short before it ends.
            store().setInt("coins", 20);
            store().setInt("level", 3);
            kill(getpid(), SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    ASSERT_TRUE(store().openDatabase(path_));
    // 10 comes from the first finished frame; the 20 set in the interrupted one is lost together
    // with level. A frame's changes are kept or lost as a whole.
    EXPECT_EQ(store().getInt("coins", 0), 10);
    EXPECT_EQ(store().getString("hero", ""), "fox");
    EXPECT_TRUE(store().getBool("tutorial", false));
    EXPECT_FALSE(store().has("level"));
}

TEST_F(SettingsStoreTest, AnUnreadableDatabaseIsMovedAsideAndAFreshOneWorks) {
    // make builds the damaged file at the given path, and asideNumber says which suffix the moved
    // file must get.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        int asideNumber;  // the .corrupt-<n> it should land in
    };
    auto damagedPages = [](const std::string& p) {
        std::vector<std::string> sql = {kTable};
        // 300 rows of over 200 bytes give more than 60000 bytes, well past the 24576 the check
        // asks for. Overwriting 12288 bytes from offset 8192 spares the start of the file, with
        // its header and schema, so the damage lies in the content and the file still looks like a
        // database. The length stays the same.
        for (int i = 0; i < 300; ++i)
            sql.push_back("INSERT INTO settings VALUES ('key" + std::to_string(i) + "', 3, '" +
                          std::string(200, 'v') + "')");
        makeDatabase(p, sql);
        std::string bytes = fileBytes(p);
        ASSERT_GT(bytes.size(), 6u * 4096u);
        bytes.replace(2 * 4096, 3 * 4096, randomBytes(3 * 4096, 3));
        writeBytes(p, bytes);
    };
    const std::vector<Case> cases = {
        {"random bytes", [](const std::string& p) { writeBytes(p, randomBytes(8192, 1)); }, 1},
        {"random bytes with journal companions",
         [](const std::string& p) {
             writeBytes(p, randomBytes(4096, 1));
             writeBytes(p + "-wal", randomBytes(1000, 2));
             writeBytes(p + "-shm", randomBytes(1000, 3));
         },
         1},
        {"an earlier aside file is kept",
         [](const std::string& p) {
             // With .corrupt-1 taken, the damaged file must go to number 2. Reusing the name would
             // destroy what an earlier recovery had saved.
             writeBytes(p + ".corrupt-1", "older");
             writeBytes(p, randomBytes(100, 4));
         },
         2},
        {"wrong table layout",
         [](const std::string& p) {
             // A valid SQLite file whose settings table has other columns, so reading its header
             // alone would accept it. It must be treated like a damaged one.
             makeDatabase(p, {"CREATE TABLE settings (name TEXT, amount INTEGER)",
                              "INSERT INTO settings VALUES ('coins', 5)"});
         },
         1},
        {"table without a key",
         [](const std::string& p) {
             // The columns are right but key isn't unique, so one setting could have several rows
             // and a write couldn't count on replacing the old one.
             makeDatabase(p, {"CREATE TABLE settings (key TEXT, type INTEGER, value)",
                              "INSERT INTO settings VALUES ('coins', 1, 5)"});
         },
         1},
        {"damaged pages", damagedPages, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Releases the previous case's database before the folder is emptied; the files of one
        // case must not affect the aside number or journals of the next.
        store().useMemory();
        Log::clearHistory();
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        c.make(path_);
        // Taken before the store opens the path, because opening may move or rewrite these files.
        // The journal bytes are kept for the same reason.
        const std::string original = fileBytes(path_);
        const std::string aside = path_ + ".corrupt-" + std::to_string(c.asideNumber);
        const bool hadWal = fs::exists(path_ + "-wal");
        const std::string wal = hadWal ? fileBytes(path_ + "-wal") : "";

        ASSERT_TRUE(store().openDatabase(path_));
        int lines = 0;
        for (const auto& l : Log::history()) {
            if (l.level < LogLevel::Warning) continue;
            ++lines;
            EXPECT_EQ(l.level, LogLevel::Warning);
            // The space after the path matters: the aside name begins with the same path, so
            // without it a line naming only the aside file would pass.
            EXPECT_NE(l.text.find(path_ + " "), std::string::npos) << l.text;
            EXPECT_NE(l.text.find(aside), std::string::npos) << l.text;
        }
        EXPECT_EQ(lines, 1);
        // Compared inside EXPECT_TRUE so that a failure prints the short message and not kilobytes
        // of binary data.
        EXPECT_TRUE(fileBytes(aside) == original) << "the aside file differs from what was there";
        // The old journal moved along or was dropped by SQLite as unusable; it is never kept
        // beside the fresh file.
        if (hadWal) {
            // Holds both when no journal is there, as fileBytes() then returns an empty string,
            // and when a new one has been created for the fresh file. Old journal content beside a
            // new database is what must not remain.
            EXPECT_FALSE(fileBytes(path_ + "-wal") == wal);
            if (fs::exists(aside + "-wal")) {
                EXPECT_TRUE(fileBytes(aside + "-wal") == wal);
            }
        }
        if (c.asideNumber == 2) {
            EXPECT_EQ(fileBytes(path_ + ".corrupt-1"), "older");
        }

        EXPECT_EQ(store().size(), 0u);
        store().setInt("coins", 42);
        frame();
        Log::clearHistory();
        // Reopening with a cleared history shows that the replacement is a sound database: the
        // value is there and no second recovery is logged.
        restart();
        EXPECT_EQ(store().getInt("coins", 0), 42);
        EXPECT_FALSE(Log::contains("", LogLevel::Warning));
    }
}

// A file (found by fuzzing) that passes the quick check and gives every row, but whose damage shows at
// the first write: its values go into a fresh file, and the damaged one is kept aside as it was.
TEST_F(SettingsStoreTest, AFileThatFailsOnlyTheFullCheckKeepsItsValuesInAFreshFile) {
    const std::string damaged = fileBytes(TILECORE_SOURCE_DIR "/tests/engine/data/settings_fails_full_check.db");
    // fileBytes() returns an empty string for a missing file, so this stops the test before an
    // absent data file could be taken for the damaged database.
    ASSERT_FALSE(damaged.empty());
    writeBytes(path_, damaged);
    ASSERT_TRUE(store().openDatabase(path_));
    EXPECT_EQ(store().getInt("goldCount", 0), 5000);
    EXPECT_DOUBLE_EQ(store().getDouble("ratio", 0), 0.5);
    // The aside copy must equal the input in full, so neither the checks nor the rescue may have
    // written to the damaged file.
    EXPECT_EQ(fileBytes(path_ + ".corrupt-1"), damaged) << "kept aside byte for byte";
    store().setInt("fuzz_probe", 7);
    store().commitFrame();
    EXPECT_EQ(store().pendingChangeCount(), 0u) << "the fresh file takes writes";
    restart();
    EXPECT_EQ(store().getInt("goldCount", 0), 5000) << "the rescued values were written";
    EXPECT_EQ(store().getInt("fuzz_probe", 0), 7);
}

TEST_F(SettingsStoreTest, RowsThatDoNotMatchTheirTypeAreSkippedAndTheRestLoads) {
    // The first six rows are valid. 'whole' is a double stored as an integer, which is accepted,
    // and 'wide' fits int64_t though not int. The others contradict their type code: a bool of 2,
    // text or a fraction under int, an integer under string, a NULL value and a NULL key.
    makeDatabase(path_, {
                            kTable,
                            "INSERT INTO settings VALUES ('flag', 0, 1)",
                            "INSERT INTO settings VALUES ('count', 1, -12)",
                            "INSERT INTO settings VALUES ('ratio', 2, 0.5)",
                            "INSERT INTO settings VALUES ('whole', 2, 3)",
                            "INSERT INTO settings VALUES ('name', 3, 'ann')",
                            "INSERT INTO settings VALUES ('wide', 1, 5000000000)",
                            "INSERT INTO settings VALUES ('bad bool', 0, 2)",
                            "INSERT INTO settings VALUES ('bool text', 0, 'yes')",
                            "INSERT INTO settings VALUES ('int real', 1, 2.5)",
                            "INSERT INTO settings VALUES ('int text', 1, '7')",
                            "INSERT INTO settings VALUES ('double text', 2, 'x')",
                            "INSERT INTO settings VALUES ('string int', 3, 5)",
                            "INSERT INTO settings VALUES ('null', 1, NULL)",
                            "INSERT INTO settings VALUES (NULL, 1, 1)",
                        });
    ASSERT_TRUE(store().openDatabase(path_));
    // Bad rows don't make the file damaged, so it must stay in place; moving it aside would lose
    // the six good ones.
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
    EXPECT_TRUE(store().getBool("flag", false));
    EXPECT_EQ(store().getInt("count", 0), -12);
    EXPECT_EQ(store().getDouble("ratio", 0), 0.5);
    EXPECT_EQ(store().getDouble("whole", 0), 3.0);
    EXPECT_EQ(store().getString("name", ""), "ann");
    // Wider than int: clamped when read as an int, whole as a double.
    EXPECT_EQ(store().getInt("wide", 0), INT_MAX);
    EXPECT_EQ(store().getDouble("wide", 0), 5e9);
    EXPECT_EQ(store().size(), 6u);
    for (const char* bad :
         {"bad bool", "bool text", "int real", "int text", "double text", "string int", "null"}) {
        EXPECT_FALSE(store().has(bad)) << bad;
        EXPECT_EQ(countLines(LogLevel::Warning, std::string("\"") + bad + "\""), 1) << bad;
    }
    // This row has no usable key to name, so it gets a message of its own and isn't covered by the
    // loop above.
    EXPECT_EQ(countLines(LogLevel::Warning, "key is not text"), 1);

    // A new value for a skipped key replaces the bad row.
    store().setInt("int text", 8);
    frame();
    Log::clearHistory();
    restart();
    // The replaced row now loads as 8 and is no longer mentioned, while the other bad rows may
    // still warn, so the check below looks for this key alone.
    EXPECT_EQ(store().getInt("int text", 0), 8);
    EXPECT_FALSE(Log::contains("\"int text\""));
}

// A row written by a newer build (or by hand) costs that key only, never the save.
TEST_F(SettingsStoreTest, ARowOfAnUnknownTypeIsSkippedAndEveryOtherKeyIsKept) {
    // These six keys have a type that is an unknown number, or no integer at all. An INTEGER
    // column in SQLite still stores 'int' as text, 1.5 as a real and x'01' as a blob, so the
    // loader has to check the storage class before it uses the code. Read blindly as an integer,
    // 1.5 would become 1 and pass for an int.
    const std::vector<const char*> unknown = {"future", "below", "wide type", "text type", "real type", "blob type"};
    makeDatabase(path_, {
                            kTable,
                            "INSERT INTO settings VALUES ('goldCount', 1, 23000000)",
                            "INSERT INTO settings VALUES ('level', 1, 170)",
                            "INSERT INTO settings VALUES ('name', 3, 'ann')",
                            "INSERT INTO settings VALUES ('future', 9, x'00')",
                            "INSERT INTO settings VALUES ('below', -1, 1)",
                            "INSERT INTO settings VALUES ('wide type', 4294967297, 1)",  // 1 if cut to 32 bits
                            "INSERT INTO settings VALUES ('text type', 'int', 5)",
                            "INSERT INTO settings VALUES ('real type', 1.5, 5)",
                            "INSERT INTO settings VALUES ('blob type', x'01', 5)",
                        });
    ASSERT_TRUE(store().openDatabase(path_));
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
    EXPECT_EQ(store().getInt("goldCount", 0), 23000000);
    EXPECT_EQ(store().getInt("level", 0), 170);
    EXPECT_EQ(store().getString("name", ""), "ann");
    EXPECT_EQ(store().size(), 3u);
    for (const char* key : unknown) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store().has(key));
        EXPECT_EQ(countLines(LogLevel::Warning, std::string("\"") + key + "\" is stored with a type"), 1);
    }
    EXPECT_EQ(countLines(LogLevel::Warning, ""), static_cast<int>(unknown.size()));

    // The rows stay in the file as they were; a set of the key by the game replaces its row.
    auto rows = [&](const std::string& where) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, ("SELECT count(*) FROM settings WHERE " + where).c_str(), -1, &stmt, nullptr),
                  SQLITE_OK);
        // Starts at -1 so that a query that returns no row can't be mistaken for a count of zero.
        int n = -1;
        if (sqlite3_step(stmt) == SQLITE_ROW) n = sqlite3_column_int(stmt, 0);
        // The statement must be finalized before closing, since sqlite3_close refuses a connection
        // that still has one. The lambda uses its own connection, so it sees what is in the file
        // and not the store's copy in memory.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return n;
    };
    store().setInt("goldCount", 23000100);
    store().setInt("future", 4);
    frame();
    // Three known and six unknown rows were inserted. The sets of goldCount and future replace
    // their rows, so the total stays 9 and no duplicates appear.
    EXPECT_EQ(rows("1"), 9);
    EXPECT_EQ(rows("key = 'below' AND type = -1 AND value = 1"), 1);
    EXPECT_EQ(rows("key = 'blob type' AND type = x'01'"), 1);
    Log::clearHistory();
    restart();
    EXPECT_EQ(store().getInt("goldCount", 0), 23000100);
    EXPECT_EQ(store().getInt("future", 0), 4);
    EXPECT_EQ(store().size(), 4u);
    EXPECT_EQ(countLines(LogLevel::Warning, "\"future\""), 0);
    // One fewer than before, because future now has a known type. The other five are skipped and
    // reported again on each load, since their rows are left in the file.
    EXPECT_EQ(countLines(LogLevel::Warning, "is stored with a type"), static_cast<int>(unknown.size()) - 1);
}

TEST_F(SettingsStoreTest, ASkippedRowIsNamedEscaped) {
    // char(10) and char(27) put a newline and an escape byte into the key itself, and the text 'x'
    // under type 1 makes the row fail its check. Keys from a file can hold any bytes, so the
    // message that names this one must escape it.
    makeDatabase(path_, {kTable, "INSERT INTO settings VALUES ('coins' || char(10) || char(27) || '[0m', 1, 'x')"});
    ASSERT_TRUE(store().openDatabase(path_));
    ASSERT_EQ(countLines(LogLevel::Warning, "does not match its type"), 1);
    for (const auto& l : Log::history()) {
        EXPECT_EQ(l.text.find_first_of("\n\x1b"), std::string::npos) << l.text;
        if (l.text.find("does not match") != std::string::npos) {
            EXPECT_NE(l.text.find("\"coins\\x0a\\x1b[0m\""), std::string::npos) << l.text;
        }
    }
}

TEST_F(SettingsStoreTest, WhenNoDatabaseCanBeMadeTheStoreWorksInMemory) {
    // SQLite creates a missing file but not missing folders, so the first path can't be opened.
    // The empty path must fail as well, although SQLite itself would open a temporary database for
    // it.
    for (const std::string& path : {dir_ + "/missing/folder/settings.db", std::string()}) {
        SCOPED_TRACE(path);
        Log::clearHistory();
        store().setInt("before", 1);
        EXPECT_FALSE(store().openDatabase(path));
        EXPECT_TRUE(Log::contains("in memory", LogLevel::Error));
        // "before" is gone even though the open failed: the store switches to an empty memory
        // backend and doesn't keep the old values. Later sets and frames work as usual, and the
        // pending count returns to 0.
        EXPECT_EQ(store().size(), 0u);
        store().setInt("coins", 5);
        frame();
        EXPECT_EQ(store().getInt("coins", 0), 5);
        EXPECT_EQ(store().pendingChangeCount(), 0u);
    }
    // The failed open must not create the missing folders as a side effect.
    EXPECT_FALSE(fs::exists(dir_ + "/missing"));
}

TEST_F(SettingsStoreTest, TheMemoryBackendStartsEmptyAndWritesNothing) {
    ASSERT_TRUE(store().openDatabase(path_));
    store().setInt("coins", 1);
    frame();
    store().setInt("coins", 2);  // still pending when the store is reset

    // Drops the pending 2 without writing it and leaves the file alone, so the database still
    // holds the 1 from the last finished frame.
    store().useMemory();
    EXPECT_EQ(store().size(), 0u);
    EXPECT_EQ(store().pendingChangeCount(), 0u);
    store().setInt("coins", 3);
    store().setString("memo", "only here");
    EXPECT_EQ(store().pendingChangeCount(), 2u);
    // The memory backend accepts commits, so pending changes are cleared as with a file and don't
    // pile up over frames. The values stay readable until the store is reset.
    frame();
    EXPECT_EQ(store().pendingChangeCount(), 0u);
    EXPECT_EQ(store().getInt("coins", 0), 3);

    restart();
    // Neither the dropped 2 nor the 3 set in memory reached the file, and memo existed in memory
    // alone.
    EXPECT_EQ(store().getInt("coins", 0), 1);
    EXPECT_FALSE(store().has("memo"));
}

}  // namespace
