/*
 * Checks the lookup of texts and names by id, the parsers beneath them, and the traits of the
 * selected language. Lookup tests write small tables into the test's asset folder and read them
 * through the service, which loads a table on first use. Parser tests hand over stored bytes
 * directly and need no files. The language is kept in the settings store, so a test can select it
 * through the service or plant a bad value there.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/services/text_service.h"
#include "tests/game/services/services_fixture.h"

using tilecore::testing::ServicesTest;
using tilecore::testing::dataFile;
using tilecore::testing::storedTextTable;

namespace {

class TextServiceTest : public ServicesTest {
protected:
    // The tables are written but not loaded here, so a test can still remove a file or leave the
    // loading to its first lookup.
    void SetUp() override {
        ServicesTest::SetUp();
        writeTextTable("exciting.csv", dataFile("texts_main.tsv"));
        writeNameTable(dataFile("names.tsv"));
    }
};

// Parses with the default row limit, which is the main table's; tests that need another limit call
// parseTextTable themselves.
TextRows parse(const std::string& stored) {
    return parseTextTable(reinterpret_cast<const uint8_t*>(stored.data()), stored.size());
}

// Counts errors since the history was last cleared, so a test that expects an exact number clears
// it first.
int errorLines() {
    int n = 0;
    for (const auto& line : engine::Log::history()) n += line.level == engine::LogLevel::Error;
    return n;
}

TEST_F(TextServiceTest, LookupsByIdAndLanguage) {
    loadTextTable();
    struct Case {
        int language, id;
        std::string text;
    } cases[] = {
        {0, 0, "Text in language 0"},
        {29, 0, "Text in language 29"},
        {0, 1, "First line\nSecond line"},  // "#" is a line break
        {2, 2, "Spielen"},
        {7, 2, "Play"},  // a cell the source left out is English
        {0, 5, "Coins"},
        {3, 5, "Coins"},
    };
    // The lookup in the current language and the one that names its language must give the same
    // text.
    for (const Case& c : cases) {
        selectLanguage(c.language);
        EXPECT_EQ(currentLanguageIndex(), c.language);
        EXPECT_EQ(getStringById(c.id), c.text) << "id " << c.id << " language " << c.language;
        EXPECT_EQ(getStringByIdInLanguage(c.id, c.language), c.text);
    }
}

TEST_F(TextServiceTest, TextsTheTableLacksAreEmptyAndFailAStrictTest) {
    loadTextTable();
    struct Case {
        int id, language;
    } cases[] = {{4, 0},   // skipped by the source: an empty row
                 {6, 0},   // past the last row of the file
                 {619, 3}, {620, 0}, {-1, 0}, {100000, 0}, {0, 30}, {0, -1}};
    engine::Layout::setStrict(false);
    for (const Case& c : cases) {
        // Clearing the history for each case ties the warning to this lookup; otherwise one left
        // by an earlier case would satisfy the check.
        engine::Log::clearHistory();
        EXPECT_EQ(getStringByIdInLanguage(c.id, c.language), "") << c.id;
        EXPECT_TRUE(engine::Log::contains("text id", engine::LogLevel::Warning)) << c.id;
    }
    // In strict mode, as in every test, a missing text is a failure.
    engine::Layout::setStrict(true);
    EXPECT_EQ(getStringById(6), "");
    // The cases above ran with strict mode off, so the single lookup of id 6 is the one failure
    // counted.
    EXPECT_EQ(engine::Layout::strictFailures(), 1);
    engine::Layout::reset();
    engine::Layout::setStrict(true);
}

TEST_F(TextServiceTest, MissingTableGivesEmptyTextsAndOneLogLine) {
    std::filesystem::remove(assetFolder() / "one_to_one/exciting.csv");
    // The built assets behind the test's folder may hold a real table; search only the test's folder.
    engine::Files::instance().reset();
    engine::Files::instance().setDefaultSearchPaths({assetFolder().string()});
    engine::Log::clearHistory();
    loadTextTable();
    for (int id = 0; id < 10; ++id) EXPECT_EQ(getStringById(id), "");
    // The one error belongs to the load. The ten lookups after it return empty texts without
    // reporting the missing file again.
    EXPECT_EQ(errorLines(), 1);
    EXPECT_TRUE(engine::Log::contains("exciting.csv", engine::LogLevel::Error));
}

// No load is called here: the first lookup of a text and the first of a name must each bring in
// their own table.
TEST_F(TextServiceTest, LookupsLoadTheTableOnFirstUse) {
    EXPECT_EQ(getStringById(5), "Coins");
    EXPECT_EQ(getNameTableString(1), "popup_dim_background");
}

TEST_F(TextServiceTest, StoredLanguageOutsideTheRangeReadsAsEnglish) {
    loadTextTable();
    for (int stored : {30, -1, 1000}) {
        // The value is written straight to the store because selectLanguage ignores an index
        // outside the range. Reading must therefore check the range itself; 30 is the first index
        // past the last language, 29.
        engine::SettingsStore::instance().setInt("exciting_index", stored);
        EXPECT_EQ(currentLanguageIndex(), 0) << stored;
        EXPECT_EQ(getStringById(0), "Text in language 0");
    }
    // Selecting a language outside the range keeps the one chosen before.
    selectLanguage(12);
    selectLanguage(30);
    EXPECT_EQ(currentLanguageIndex(), 12);
}

// A cell counts only once a tab or line feed ends it, and a row only once a line feed does. In
// "a\tb\nc\td" the cell "c" is complete, but its row never ends, so both "c" and "d" are dropped
// and only the first row remains.
TEST(TextTableParse, RobustnessCases) {
    std::string thirtyTwoCells;
    for (int i = 0; i < 32; ++i) thirtyTwoCells.append("c").append(std::to_string(i)).append(i < 31 ? "\t" : "\n");
    struct Case {
        const char* what;
        std::string plain;  // before scrambling, without the three leading bytes
        TextRows rows;
    } cases[] = {
        {"cells end with tabs, rows with line feeds", "a\tb\nc\n", {{"a", "b"}, {"c"}}},
        {"an unended last cell and row are dropped", "a\tb\nc\td", {{"a", "b"}}},
        {"an unended cell after a tab is dropped with its row", "a\n\t", {{"a"}}},
        {"empty cells are kept", "\t\t\n\n", {{"", "", ""}, {""}}},
        {"carriage returns stay", "a\r\n", {{"a\r"}}},
        {"# is a line break", "a#b\n", {{"a\nb"}}},
        {"cells past 30 are ignored", thirtyTwoCells, {}},
        {"nothing after the leading bytes", "", {}},
    };
    // The row of 32 cells keeps its first 30.
    TextRow first30;
    for (int i = 0; i < 30; ++i) first30.push_back(std::string("c").append(std::to_string(i)));
    // Index 6 is the case with 32 cells, whose expected rows were left empty in the list. A case
    // inserted before it would shift that index.
    cases[6].rows = {first30};
    for (const Case& c : cases) EXPECT_EQ(parse(storedTextTable(c.plain)), c.rows) << c.what;
}

TEST(TextTableParse, RowsPast620AreIgnoredAndShortInputIsEmpty) {
    std::string plain;
    for (int i = 0; i < 700; ++i) plain += std::to_string(i) + "\n";
    TextRows rows = parse(storedTextTable(plain));
    ASSERT_EQ(rows.size(), kTextTableRows);
    EXPECT_EQ(rows.back(), TextRow{"619"});
    // Up to three bytes hold at most the leading bytes and so give no rows. The length is passed
    // to the string explicitly, which cuts the literal to each size in turn.
    for (std::size_t size = 0; size <= 3; ++size)
        EXPECT_TRUE(parse(std::string("\x48\x1C\x18\xAD", size)).empty()) << size;
    EXPECT_TRUE(parseTextTable(nullptr, 10).empty());
}

// The row limit belongs to the caller: kAllRows lets all 700 rows through, a limit of 5 keeps
// five, and leaving it out stops at 620.
TEST(TextTableParse, OnlyTheMainTableStopsAt620Rows) {
    std::string plain;
    for (int i = 0; i < 700; ++i) plain += std::to_string(i) + "\n";
    const std::string stored = storedTextTable(plain);
    const auto* bytes = reinterpret_cast<const uint8_t*>(stored.data());
    TextRows all = parseTextTable(bytes, stored.size(), kAllRows);
    ASSERT_EQ(all.size(), 700u);
    EXPECT_EQ(all[620], TextRow{"620"});
    EXPECT_EQ(all.back(), TextRow{"699"});
    EXPECT_EQ(parseTextTable(bytes, stored.size(), 5).size(), 5u);
}

TEST_F(TextServiceTest, NameTableSlots) {
    struct Case {
        int id;
        std::string name;
    } cases[] = {{0, "first_name"}, {1, "popup_dim_background"}, {3799, "last_slot_name"}};
    for (const Case& c : cases) EXPECT_EQ(getNameTableString(c.id), c.name) << c.id;
    // A slot without a name and ids outside the table.
    engine::Layout::setStrict(false);
    // Id 2 lies inside the table but has no name, 3800 is one past the last slot and -1 is below
    // the first. All three give an empty name and a warning.
    for (int id : {2, 3800, -1}) {
        engine::Log::clearHistory();
        EXPECT_EQ(getNameTableString(id), "") << id;
        EXPECT_TRUE(engine::Log::contains("name id", engine::LogLevel::Warning)) << id;
    }
    engine::Layout::setStrict(true);
}

// Whatever the input length, the parsed table has its full size and each slot can be read as a
// string of its own.
TEST(NameTableParse, ShortLongAndUnterminatedInput) {
    std::string stored = packNameTable("0\tfirst\n2\tthird\n").bytes;
    // The length search stops at the slot size, so a name without a zero byte would not run on
    // into the next slot.
    auto slot = [](const std::vector<char>& names, std::size_t id) {
        const char* p = names.data() + id * kNameSlotSize;
        return std::string(p, strnlen(p, kNameSlotSize));
    };
    // Cut inside slot 2: the bytes that are there stay, the slots after it are empty.
    std::vector<char> cut = parseNameTable(reinterpret_cast<const uint8_t*>(stored.data()), 2 * kNameSlotSize + 3);
    // The input ends three bytes into slot 2, so "third" is cut to "thi"; the rest of the table is
    // still there, filled with zeros.
    ASSERT_EQ(cut.size(), kNameTableBytes);
    EXPECT_EQ(slot(cut, 0), "first");
    EXPECT_EQ(slot(cut, 2), "thi");
    // Surplus bytes are ignored.
    std::string longer = stored + std::string(500, 'x');
    EXPECT_EQ(slot(parseNameTable(reinterpret_cast<const uint8_t*>(longer.data()), longer.size()), 2), "third");
    // A slot without a zero byte still ends inside itself.
    std::string full(kNameTableBytes, static_cast<char>('a' ^ kNameTableKey));
    std::vector<char> names = parseNameTable(reinterpret_cast<const uint8_t*>(full.data()), full.size());
    EXPECT_EQ(slot(names, 0), std::string(kNameSlotSize - 1, 'a'));
    EXPECT_EQ(slot(names, kNameSlotCount - 1), std::string(kNameSlotSize - 1, 'a'));
}

TEST_F(TextServiceTest, LanguageTraits) {
    const int byCharacter[] = {4, 5, 7, 8, 9, 11, 15, 16, 18, 28};
    // Indexed by language, giving its place in the list: language 1 comes at 2 and language 11 at
    // 24. The values 0 to 29 each appear once, so no two languages share a place.
    const int listPosition[30] = {0,  2,  1,  4,  3,  5,  6,  7,  8,  9,  10, 24, 22, 12, 20,
                                  27, 21, 13, 23, 26, 16, 11, 14, 25, 17, 18, 15, 19, 28, 29};
    for (int language = 0; language < 30; ++language) {
        selectLanguage(language);
        bool spaces = std::find(std::begin(byCharacter), std::end(byCharacter), language) == std::end(byCharacter);
        EXPECT_EQ(languageUsesSpaces(), spaces) << language;
        EXPECT_EQ(languageListPosition(), listPosition[language]) << language;
    }
}

// The accepted range runs from the space to "~". Line feeds, tabs, the byte 7F just past the range
// and the bytes of an accented letter fall outside it; an empty text has nothing to reject and
// counts as plain.
TEST(PlainText, PrintableAsciiOnly) {
    struct Case {
        std::string text;
        bool plain;
    } cases[] = {{"", true},       {"Play 123 ~!", true}, {"two\nlines", false},
                 {"tab\there", false}, {"caf\xC3\xA9", false}, {std::string("\x7F"), false}};
    for (const Case& c : cases) EXPECT_EQ(isPlainText(c.text), c.plain) << c.text;
}

}  // namespace
