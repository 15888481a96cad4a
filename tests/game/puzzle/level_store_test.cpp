/*
 * Checks how level files become a board layout: which of two file forms is read for a level, what
 * each parser accepts, and what a refused file leaves behind. Most tests write a scrambled level
 * file into the test's own asset folder, call a loader, and then compare LevelStore's static
 * layout, its star scores and the log. Since those statics and the log outlive a single load, the
 * table tests reset them before each case, or a result could come from the case before. The
 * parsers are also called directly where only the numbers matter.
 */
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game/app/game_statics.h"
#include "game/puzzle/level_key.h"
#include "game/puzzle/level_store.h"
#include "game/services/stored_settings.h"
#include "tests/support/fixture.h"

namespace {

// Reads a layout back as "layer: (x,y,layer) ..." per list position, so a failure shows the whole of it.
std::string describe(const MahjongLayout& layout) {
    std::string out;
    // Empty layers are printed too, so a gap in the layer indexes shows. Tiles on layers 0 and 2
    // alone give "0: (1,1,0) | 1: | 2: (1.5,1.5,2)". The number before the colon is the list
    // position and the third number of a tile is its own layer field, so a tile filed under the
    // wrong layer is visible.
    for (std::size_t l = 0; l < layout.size(); ++l) {
        out += (l ? " | " : "") + std::to_string(l) + ":";
        // %g drops trailing zeros, which lets the expected strings say 1 and 0.5, but it keeps
        // only six significant digits. Tests that need the exact float compare the fields
        // themselves.
        for (const MahjongData& d : layout[l])
            out += " (" + engine::formatText("%g,%g,%g", d.x, d.y, d.layer) + ")";
    }
    return out;
}

// A layout no file below produces, to show that a rejected file leaves the loaded one in place.
const MahjongLayout kEarlier = {{{7.0f, 7.0f, 0.0f}, {8.0f, 7.0f, 0.0f}}};

// The tests write files under level numbers within the game's own range, such as 3, 9, 80 and 90,
// so the lookup order set here decides which file a load sees.
class LevelStoreTest : public tilecore::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Level files of the test's own are found before the shipped ones.
        assetFolder();
    }

    // Stores plain text scrambled, as the shipped files are.
    void writeLevel(const std::string& name, std::string plain) {
        // The bytes are scrambled in place, which is why the text is taken by value: the caller's
        // string stays readable.
        scrambleLevelBytes(plain);
        writeAsset(name, plain);
    }

};

// The stored number may lie outside the levels that exist, and the clamp to 1..1760 is applied on
// reading only. The cases sit on both sides of each end: 0 reads as 1, 1760 as itself and 1761 as
// 1760.
TEST_F(LevelStoreTest, CurrentLevelIsClampedWhenRead) {
    EXPECT_EQ(LevelStore::currentLevel(), 1);  // nothing stored
    struct Case {
        int stored, read;
    };
    for (const Case& c : std::vector<Case>{{0, 1}, {-7, 1}, {1, 1}, {42, 42}, {1760, 1760}, {1761, 1760}, {5000, 1760}}) {
        // Written straight to the settings, not through setCurrentLevel, so that the read is
        // tested on its own.
        writeStoredInt("game_stage", c.stored);
        EXPECT_EQ(LevelStore::currentLevel(), c.read) << c.stored;
        EXPECT_EQ(readStoredInt("game_stage", 0), c.stored) << "the read writes nothing back";
    }
}

// The counterpart of the clamped read: 5000 is kept as 5000 in the settings and becomes 1760 only
// when currentLevel returns it.
TEST_F(LevelStoreTest, SetCurrentLevelStoresTheLevelUnclamped) {
    LevelStore::setCurrentLevel(5000);
    EXPECT_EQ(readStoredInt("game_stage", 0), 5000);
    EXPECT_EQ(LevelStore::currentLevel(), 1760);
    LevelStore::setCurrentLevel(81);
    EXPECT_EQ(LevelStore::currentLevel(), 81);
}

// Level 80 is the last in the JSON form and 81 the first in the text form. The four files hold
// different coordinates, so the layout tells which one was read: (1,1) for level 80 means JSON,
// where its text file would have given (5,5).
TEST_F(LevelStoreTest, LoadLevelPicksTheFormByLevel) {
    // Both forms exist for both levels; only the one of the level's form may be read.
    writeLevel(jsonLevelFile(80), R"({"layers":[{"index":0,"stones":[{"x":"1","y":"1"},{"x":"2","y":"1"}]}]})");
    writeLevel(textLevelFile(80), "80*2*1*0*0*5*5*0*0*6*5*0");
    writeLevel(jsonLevelFile(81), R"({"layers":[{"index":0,"stones":[{"x":"5","y":"5"},{"x":"6","y":"5"}]}]})");
    writeLevel(textLevelFile(81), "81*2*1*0*0*3*0.5*0*0*4*0.5*0");

    EXPECT_TRUE(LevelStore::loadLevel(80));
    EXPECT_EQ(describe(LevelStore::mahjongDatas), "0: (1,1,0) (2,1,0)");
    EXPECT_TRUE(LevelStore::loadLevel(81));
    EXPECT_EQ(describe(LevelStore::mahjongDatas), "0: (3,0.5,0) (4,0.5,0)");

    // Numbers outside 1..1760 fail with an error that names the level, and the layout of level 81
    // loaded just above must survive them.
    for (int level : {0, -1, 1761}) {
        engine::Log::clearHistory();
        EXPECT_FALSE(LevelStore::loadLevel(level)) << level;
        EXPECT_TRUE(engine::Log::contains(std::to_string(level), engine::LogLevel::Error)) << level;
        EXPECT_EQ(describe(LevelStore::mahjongDatas), "0: (3,0.5,0) (4,0.5,0)") << level;
    }
}

// A row of the tables for both file forms: the unscrambled file content and the outcome expected
// of it.
struct FileCase {
    const char* name;
    const char* plain;
    const char* layout;  // what the load gives; null: the file is rejected
};

// Text files of level 90; the first group is the stored form's own cases.
const FileCase kTextCases[] = {
    {"the example", "9*2*1*0*0*1*1*0*0*2*1*0", "0: (1,1,0) (2,1,0)"},
    {"one field more", "9*2*1*0*0*1*1*0*0*2*1*0*0", nullptr},
    {"one field less", "9*2*1*0*0*1*1*0*0*2*1", nullptr},
    {"a single tile", "9*1*1*0*0*1*1*0", nullptr},
    {"layers 0 and 2 only", "9*2*3*0*0*1*1*0*2*1.5*1.5*0", "0: (1,1,0) | 1: | 2: (1.5,1.5,2)"},
    {"fields that are no number read 0", "9*2*1*0*zz*a*1*0*0*2*b*0", "0: (0,1,0) (2,0,0)"},
    {"layers in any order", "9*3*2*0*1*1*1*0*0*1*1*0*0*2*1*0", "0: (1,1,0) (2,1,0) | 1: (1,1,1)"},
    // Outside input.
    {"an empty file", "", nullptr},
    {"a truncated file", "9*2*1*0*0*1*1", nullptr},
    {"a count past int", "9*99999999999999999999*1*0*0*1*1*0*0*2*1*0", nullptr},
    {"a count whose 4n + 4 wraps to 12", "9*1073741826*1*0*0*1*1*0*0*2*1*0", nullptr},
    {"a negative count", "9*-2*1*0*0*1*1*0*0*2*1*0", nullptr},
    {"a negative layer", "9*2*1*0*-1*1*1*0*0*2*1*0", nullptr},
    {"a layer past the bound", "9*2*1*0*64*1*1*0*0*2*1*0", nullptr},
    {"a layer past int", "9*2*1*0*4294967296*1*1*0*0*2*1*0", nullptr},
    {"an infinite x", "9*2*1*0*0*inf*1*0*0*2*1*0", nullptr},
    {"a y that is not a number", "9*2*1*0*0*1*nan*0*0*2*1*0", nullptr},
    {"a far-off x", "9*2*1*0*0*1e30*1*0*0*2*1*0", nullptr},
};

// The text form has four header fields, the second being the tile count n, then four fields per
// tile that start with layer, x and y. A file must therefore have 4n + 4 fields: 12 for two tiles,
// so 11 or 13 are refused. The wrapping case has 12 fields as well: 4 * 1073741826 + 4 is
// 4294967308, which is 12 in 32 bits, so the count has to be bounded or computed wider before the
// comparison.
TEST_F(LevelStoreTest, TextFiles) {
    for (const FileCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        writeLevel(textLevelFile(90), c.plain);
        // A known layout goes in first, so that a refused file can be told from one that cleared
        // or half filled the layout.
        LevelStore::mahjongDatas = kEarlier;
        LevelStore::starScores.clear();
        engine::Log::clearHistory();
        const bool loaded = LevelStore::loadTextLevel(90);
        EXPECT_EQ(loaded, c.layout != nullptr);
        EXPECT_EQ(describe(LevelStore::mahjongDatas), c.layout ? c.layout : describe(kEarlier));
        // The error must name the file, and a good file must log no such error. This holds only
        // because the history was cleared for this case.
        EXPECT_EQ(engine::Log::contains(textLevelFile(90), engine::LogLevel::Error), !loaded);
        // The scores are set whether or not the file was accepted; they were cleared above, so
        // this load must have filled them.
        EXPECT_EQ(LevelStore::starScores, (std::vector<int>{100, 200, 300}));
    }
}

// Tries the limit itself, which loads, and one tile more, which does not. The larger file comes
// second, so the size checked after the loop also shows that its refusal left the full layout in
// place.
TEST_F(LevelStoreTest, TextFileWithTooManyTilesIsRejected) {
    for (int n : {LevelStore::kMaxTiles, LevelStore::kMaxTiles + 1}) {
        std::string plain = "9*" + std::to_string(n) + "*1*0";
        // Tiles fill rows of 200, so each has a place of its own and x stays small: tile 201 lies
        // at x 1, y 1. Ever larger x values could be refused for their distance instead of the
        // count.
        for (int k = 0; k < n; ++k) plain += "*0*" + std::to_string(k % 200) + "*" + std::to_string(k / 200) + "*0";
        writeLevel(textLevelFile(90), plain);
        EXPECT_EQ(LevelStore::loadTextLevel(90), n <= LevelStore::kMaxTiles) << n;
    }
    ASSERT_EQ(LevelStore::mahjongDatas.size(), 1u);
    EXPECT_EQ(LevelStore::mahjongDatas[0].size(), static_cast<std::size_t>(LevelStore::kMaxTiles));
}

// The brackets are left out so that a case can use the pair as a whole stones array or put further
// stones after it. Coordinates are quoted because the JSON form takes them as text; a bare number
// is refused.
const char* const kPair = R"({"x":"1","y":"1"},{"x":"2","y":"1"})";

std::string withPair(const std::string& text) {
    std::string out = text;
    const std::string mark = "PAIR";
    // The search starts over after each replacement. It ends because the inserted stones do not
    // contain the mark themselves.
    for (std::size_t at; (at = out.find(mark)) != std::string::npos;) out.replace(at, mark.size(), kPair);
    return out;
}

// JSON files of level 9; "PAIR" stands for two good stones.
const FileCase kJsonCases[] = {
    {"two layers", R"({"layers":[{"index":0,"stones":[PAIR]},{"index":1,"stones":[{"x":"1.5","y":"0.5"}]}]})",
     "0: (1,1,0) (2,1,0) | 1: (1.5,0.5,1)"},
    {"an empty stones array", R"({"layers":[{"index":0,"stones":[PAIR]},{"index":1,"stones":[]}]})",
     "0: (1,1,0) (2,1,0) | 1:"},
    {"other members ignored", R"({"level":9,"layers":[{"index":0,"name":"a","stones":[{"x":"1","y":"1","k":2},{"x":"2","y":"1"}]}]})",
     "0: (1,1,0) (2,1,0)"},
    {"an index beyond the layers so far", R"({"layers":[{"index":0,"stones":[PAIR]},{"index":2,"stones":[PAIR]}]})",
     "0: (1,1,0) (2,1,0) | 1: | 2: (1,1,2) (2,1,2)"},
    {"layers out of order", R"({"layers":[{"index":1,"stones":[PAIR]},{"index":0,"stones":[{"x":"0","y":"0"}]}]})",
     "0: (0,0,0) | 1: (1,1,1) (2,1,1)"},
    {"stones that are no number read 0", R"({"layers":[{"index":0,"stones":[{"x":"q","y":"1"},{"x":"2","y":""}]}]})",
     "0: (0,1,0) (2,0,0)"},
    // Outside input.
    {"an empty file", "", nullptr},
    {"not JSON", "layers", nullptr},
    {"a truncated file", R"({"layers":[{"index":0,"stones":[{"x":"1","y":"1"},{"x":"2")", nullptr},
    {"an array at the top", R"([{"layers":[{"index":0,"stones":[PAIR]}]}])", nullptr},
    {"no layers", R"({"stones":[PAIR]})", nullptr},
    {"layers named in another case", R"({"Layers":[{"index":0,"stones":[PAIR]}]})", nullptr},
    {"layers of the wrong type", R"({"layers":{"index":0,"stones":[PAIR]}})", nullptr},
    {"a layer that is no object", R"({"layers":[{"index":0,"stones":[PAIR]},3]})", nullptr},
    {"no index", R"({"layers":[{"stones":[PAIR]}]})", nullptr},
    {"an index as text", R"({"layers":[{"index":"0","stones":[PAIR]}]})", nullptr},
    {"a negative index", R"({"layers":[{"index":-1,"stones":[PAIR]}]})", nullptr},
    {"a fractional index", R"({"layers":[{"index":0.5,"stones":[PAIR]}]})", nullptr},
    {"an index past the bound", R"({"layers":[{"index":64,"stones":[PAIR]}]})", nullptr},
    {"a huge index", R"({"layers":[{"index":1e300,"stones":[PAIR]}]})", nullptr},
    {"a layer listed twice", R"({"layers":[{"index":0,"stones":[PAIR]},{"index":0,"stones":[PAIR]}]})", nullptr},
    {"no stones", R"({"layers":[{"index":0,"stones":[PAIR]},{"index":1}]})", nullptr},
    {"stones of the wrong type", R"({"layers":[{"index":0,"stones":{"x":"1","y":"1"}}]})", nullptr},
    {"a stone without x", R"({"layers":[{"index":0,"stones":[PAIR,{"y":"1"}]}]})", nullptr},
    {"an x as a number", R"({"layers":[{"index":0,"stones":[PAIR,{"x":3,"y":"1"}]}]})", nullptr},
    {"a y of null", R"({"layers":[{"index":0,"stones":[PAIR,{"x":"3","y":null}]}]})", nullptr},
    {"a stone that is no object", R"({"layers":[{"index":0,"stones":[PAIR,"3"]}]})", nullptr},
    {"an infinite x", R"({"layers":[{"index":0,"stones":[PAIR,{"x":"1e999","y":"1"}]}]})", nullptr},
    {"a far-off y", R"({"layers":[{"index":0,"stones":[PAIR,{"x":"3","y":"-257"}]}]})", nullptr},
    {"a single stone", R"({"layers":[{"index":0,"stones":[{"x":"1","y":"1"}]}]})", nullptr},
    {"no stones at all", R"({"layers":[]})", nullptr},
};

// The same contract as for text files: a refusal returns false, logs the file name and keeps the
// earlier layout, while the star scores are set either way. The pair is put in before writeLevel
// scrambles the text, as the mark could not be found afterwards.
TEST_F(LevelStoreTest, JsonFiles) {
    for (const FileCase& c : kJsonCases) {
        SCOPED_TRACE(c.name);
        writeLevel(jsonLevelFile(9), withPair(c.plain));
        LevelStore::mahjongDatas = kEarlier;
        LevelStore::starScores.clear();
        engine::Log::clearHistory();
        const bool loaded = LevelStore::loadJsonLevel(9);
        EXPECT_EQ(loaded, c.layout != nullptr);
        EXPECT_EQ(describe(LevelStore::mahjongDatas), c.layout ? c.layout : describe(kEarlier));
        EXPECT_EQ(engine::Log::contains(jsonLevelFile(9), engine::LogLevel::Error), !loaded);
        EXPECT_EQ(LevelStore::starScores, (std::vector<int>{100, 200, 300}));
    }
}

TEST_F(LevelStoreTest, JsonFileWithTooManyTilesIsRejected) {
    for (int n : {LevelStore::kMaxTiles, LevelStore::kMaxTiles + 1}) {
        std::string plain = R"({"layers":[{"index":0,"stones":[)";
        // Only the number of stones matters here: y stays 0 and x starts again at 0 after 199.
        for (int k = 0; k < n; ++k) plain.append(k ? "," : "").append(R"({"x":")").append(std::to_string(k % 200)).append(R"(","y":"0"})");
        writeLevel(jsonLevelFile(9), plain + "]}]}");
        EXPECT_EQ(LevelStore::loadJsonLevel(9), n <= LevelStore::kMaxTiles) << n;
    }
    ASSERT_EQ(LevelStore::mahjongDatas.size(), 1u);
    EXPECT_EQ(LevelStore::mahjongDatas[0].size(), static_cast<std::size_t>(LevelStore::kMaxTiles));
}

// Positions are whole half units. A quarter would make a tile free above two tiles it overlaps and
// move to the half unit below when the saved board (twice the value, as a whole number) is resumed.
struct GridCase {
    // Kept as text because the spelling itself is tested. As a float, 2.999999999995 would already
    // be 3 and the case would be lost.
    const char* x;
    const char* y;
    bool taken;
};
const GridCase kGridCases[] = {
    {"6.5", "1", true},
    {"-0.5", "2", true},
    {"6", "0.5", true},
    {"6.75", "1", false},
    {"6", "1.25", false},
    {"0.1", "1", false},
    // Off the grid as written, though the nearest float is on it.
    {"2.999999999995", "1", false},
    {"-6.75", "1", false},
};

// A position is on the grid when twice its value is whole: 6.5 gives 13 and is taken, 6.75 gives
// 13.5 and is refused. Both forms must agree on each case.
TEST_F(LevelStoreTest, PositionsOffTheHalfUnitGridAreRefusedNamingTheTile) {
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y);
        const std::string xy = std::string(c.x) + "*" + c.y;
        // The tested tile is the second of three, and in the JSON file the second stone of the
        // second layer. Its index in the error is then 1, counted from zero, which a message that
        // always named the first tile would fail.
        writeLevel(textLevelFile(90), "9*3*1*0*0*1*1*0*0*" + xy + "*0*0*2*1*0");
        writeLevel(jsonLevelFile(9), withPair(R"({"layers":[{"index":0,"stones":[PAIR]},{"index":1,"stones":[{"x":"0","y":"0"},{"x":")" +
                                              std::string(c.x) + R"(","y":")" + c.y + R"("}]}]})"));
        for (bool json : {false, true}) {
            LevelStore::mahjongDatas = kEarlier;
            engine::Log::clearHistory();
            const bool loaded = json ? LevelStore::loadJsonLevel(9) : LevelStore::loadTextLevel(90);
            EXPECT_EQ(loaded, c.taken) << (json ? "json" : "text");
            if (c.taken) {
                const MahjongData& d = json ? LevelStore::mahjongDatas.at(1).at(1) : LevelStore::mahjongDatas.at(0).at(1);
                EXPECT_EQ(d.x, static_cast<float>(std::strtod(c.x, nullptr)));
                EXPECT_EQ(d.y, static_cast<float>(std::strtod(c.y, nullptr)));
                // An accepted position ends here; the checks below are for refusals only.
                continue;
            }
            EXPECT_EQ(describe(LevelStore::mahjongDatas), describe(kEarlier));
            const std::string place = json ? "layer entry 1: stone 1 at" : "tile 1 at";
            const std::string file = json ? jsonLevelFile(9) : textLevelFile(90);
            EXPECT_TRUE(engine::Log::contains(file + ": " + place + " x \"" + c.x + "\", y \"" + c.y + "\" is off the half-unit grid",
                                              engine::LogLevel::Error))
                << (engine::Log::history().empty() ? "" : engine::Log::history().back().text);
        }
    }
}

// The fields that the files use are read without strtod, and must read exactly as strtod reads them.
TEST_F(LevelStoreTest, CoordinatesReadAsStrtodReadsThem) {
    // Besides plain decimals the list holds forms that strtod also takes, such as a sign, a
    // leading space, an exponent and hex: "0x10" is 16 and "2500000000e-9" is 2.5. Text without a
    // number, such as "zz" or "-", gives 0. Each value lies on the half-unit grid, or the parse
    // would be refused before the comparison.
    const char* const texts[] = {"7", "7.5", "-0.5", "-0", "3.0", "007", "123.5", "+2", " 3", "4.50", "5.",
                                 ".5", "1e1", "0x10", "zz", "", "-", "0000000000005", "2500000000e-9"};
    for (const char* text : texts) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        MahjongLayout layout;
        std::string error;
        ASSERT_TRUE(LevelStore::parseTextLayout(std::string("9*2*1*0*0*") + text + "*" + text + "*0*0*1*1*0", layout, error))
            << error;
        const float expected = static_cast<float>(std::strtod(text, nullptr));
        const MahjongData& d = layout.at(0).at(0);
        // The bytes are compared because == takes -0 and 0 as equal, and "-0" must keep its sign.
        EXPECT_EQ(std::memcmp(&d.x, &expected, sizeof expected), 0) << d.x << " against " << expected;
        EXPECT_EQ(std::memcmp(&d.y, &expected, sizeof expected), 0);

        ASSERT_TRUE(LevelStore::parseJsonLayout(withPair(std::string(R"({"layers":[{"index":0,"stones":[PAIR,{"x":")") + text +
                                                         R"(","y":")" + text + R"("}]}]})"),
                                                layout, error))
            << error;
        // The pair takes places 0 and 1, so the tested stone is at 2. The layout still held the
        // text form's tiles before this parse, so the index is right only if parsing replaces
        // them.
        EXPECT_EQ(std::memcmp(&layout.at(0).at(2).x, &expected, sizeof expected), 0);
    }
}

// Text from a file goes into the log, so bytes outside printable ASCII and the backslash appear as
// \x and two hex digits. A long field is cut after 32 characters: the last case has 40 zeros
// before 7.25, and only 32 of them are shown, followed by dots.
TEST_F(LevelStoreTest, FieldsQuotedInErrorsAreEscaped) {
    struct Case {
        std::string plain;
        std::string quoted;  // as the error line must show it
    };
    const Case cases[] = {
        {std::string("9*\x01\xff\\2*1*0*0*1*1*0*0*2*1*0"), "tile count \"\\x01\\xff\\x5c2\""},
        {std::string("9*2*1*0*0*6.75\x7f*1*0*0*2*1*0"), "x \"6.75\\x7f\""},
        {std::string("9*2*1*0*0*1*1*0*0*2*") + std::string(40, '0') + "7.25*0", "y \"" + std::string(32, '0') + "...\""},
    };
    for (const Case& c : cases) {
        writeLevel(textLevelFile(90), c.plain);
        engine::Log::clearHistory();
        EXPECT_FALSE(LevelStore::loadTextLevel(90));
        // Stops the test on an empty history, since back() on it would be undefined.
        ASSERT_FALSE(engine::Log::history().empty());
        const std::string& line = engine::Log::history().back().text;
        EXPECT_NE(line.find(c.quoted), std::string::npos) << line;
        // A raw 0xff is caught whether char is signed or not: it is either negative, and so below
        // 0x20, or 255, and so above 0x7e.
        for (char ch : line) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "a raw byte in " << line;
    }
}

TEST_F(LevelStoreTest, UnreadableFilesAreErrorsAndKeepTheLayout) {
    // Not in the test folder nor among the built assets.
    struct Case {
        // The loaders are called through a pointer and not by loadLevel, which turns away numbers
        // above 1760.
        bool (*load)(int);
        std::string file;
    };
    for (const Case& c : {Case{LevelStore::loadJsonLevel, jsonLevelFile(5000)}, Case{LevelStore::loadTextLevel, textLevelFile(5000)}}) {
        LevelStore::mahjongDatas = kEarlier;
        LevelStore::starScores.clear();
        engine::Log::clearHistory();
        EXPECT_FALSE(c.load(5000)) << c.file;
        EXPECT_TRUE(engine::Log::contains(c.file, engine::LogLevel::Error)) << c.file;
        EXPECT_EQ(describe(LevelStore::mahjongDatas), describe(kEarlier));
        EXPECT_EQ(LevelStore::starScores, (std::vector<int>{100, 200, 300}));
    }
    // An unscrambled file does not read as the level it spells.
    writeAsset(textLevelFile(90), "9*2*1*0*0*1*1*0*0*2*1*0");
    // writeAsset is used without the scrambling step, so the loader's unscrambling turns good text
    // into something it must refuse. The layout is still the earlier one from the loop's last
    // pass.
    EXPECT_FALSE(LevelStore::loadTextLevel(90));
    EXPECT_EQ(describe(LevelStore::mahjongDatas), describe(kEarlier));
}

// The scores are static and each load sets them, so a load that appended would leave six entries
// here. One load of each form is used, as both have to replace the set.
TEST_F(LevelStoreTest, StarScoresHoldOneSetAfterTwoLoads) {
    writeLevel(textLevelFile(90), "9*2*1*0*0*1*1*0*0*2*1*0");
    writeLevel(jsonLevelFile(3), withPair(R"({"layers":[{"index":0,"stones":[PAIR]}]})"));
    EXPECT_TRUE(LevelStore::loadJsonLevel(3));
    EXPECT_TRUE(LevelStore::loadTextLevel(90));
    EXPECT_EQ(LevelStore::starScores, (std::vector<int>{100, 200, 300}));
}

// The load has to succeed first; otherwise the layout could be empty without the reset having done
// anything.
TEST_F(LevelStoreTest, ResetEmptiesTheLoadedLevel) {
    writeLevel(textLevelFile(90), "9*2*1*0*0*1*1*0*0*2*1*0");
    ASSERT_TRUE(LevelStore::loadTextLevel(90));
    resetGameStatics();
    EXPECT_TRUE(LevelStore::mahjongDatas.empty());
    EXPECT_TRUE(LevelStore::starScores.empty());
}

}  // namespace
