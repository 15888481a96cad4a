/*
 * Checks the grouping of digits in numbers and the lookup of texts in event tables. A lookup takes
 * a file name and a row, and the language selected beforehand picks the cell. One table is cached
 * at a time, so a changed file is seen only after a different table has been asked for, and the
 * tests that rewrite files depend on that order of reads.
 */
#include <climits>
#include <string>

#include "engine/log.h"
#include "game/services/text_formatter.h"
#include "tests/game/services/services_fixture.h"

using tilecore::testing::ServicesTest;
using tilecore::testing::dataFile;
using tilecore::testing::storedTextTable;

namespace {

class TextFormatterTest : public ServicesTest {};

// Each value goes through both the integer and the text version, which must agree. The sign is not
// counted as a digit, so -999 gets no separator and -123456 does not become "-,123,456". INT_MIN
// is included because its magnitude, 2147483648, does not fit an int and a plain negation would
// overflow.
TEST(TextFormatterNumbers, ThousandsSeparators) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, "0"},           {7, "7"},           {999, "999"},
                 {1000, "1,000"},    {12345, "12,345"},  {999999, "999,999"},
                 {1234567, "1,234,567"}, {-1, "-1"},     {-999, "-999"},
                 {-1000, "-1,000"},  {-123456, "-123,456"}, {INT_MAX, "2,147,483,647"},
                 {INT_MIN, "-2,147,483,648"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TextFormatter::formatNumber(c.value), c.text) << c.value;
        EXPECT_EQ(TextFormatter::formatNumberText(std::to_string(c.value)), c.text) << c.value;
    }
    EXPECT_EQ(TextFormatter::formatNumberText(""), "");
    // The text version groups the characters it is given and does not turn them into a number, so
    // the leading zeros stay: seven digits split as 0, 012 and 345.
    EXPECT_EQ(TextFormatter::formatNumberText("0012345"), "0,012,345");
}

// Language 2 has no cell of its own for row 1 and reads the English one. A row past the end or
// below zero gives an empty text.
TEST_F(TextFormatterTest, RowsInTheCurrentLanguage) {
    writeTextTable("exciting_sales.csv", dataFile("event_a.tsv"));
    struct Case {
        int language, row;
        std::string text;
    } cases[] = {{0, 0, "First event, row 0"}, {1, 1, "Premier"}, {2, 1, "First event, row 1"},
                 {0, 2, ""},                   {0, -1, ""},       {29, 0, "First event, row 0"}};
    for (const Case& c : cases) {
        selectLanguage(c.language);
        EXPECT_EQ(TextFormatter::getCsvString("exciting_sales.csv", c.row), c.text)
            << "row " << c.row << " language " << c.language;
    }
}

// The fallback to English comes from the packer, which fills missing cells. This table goes around
// the packer, so language 1 finds the second cell, while language 5 finds nothing and gets an
// empty text, not "zero".
TEST_F(TextFormatterTest, ShortRowsGiveEmptyCellsBeyondTheirEnd) {
    // A hand-made table whose row has two cells only.
    writeAsset("one_to_one/exciting_short.csv", storedTextTable("zero\tnull\n"));
    selectLanguage(1);
    EXPECT_EQ(TextFormatter::getCsvString("exciting_short.csv", 0), "null");
    selectLanguage(5);
    EXPECT_EQ(TextFormatter::getCsvString("exciting_short.csv", 0), "");
}

TEST_F(TextFormatterTest, TwoTablesReadAlternatelyAreReloadedAtEverySwitch) {
    writeTextTable("exciting_a.csv", dataFile("event_a.tsv"));
    writeTextTable("exciting_b.csv", dataFile("event_b.tsv"));
    EXPECT_EQ(TextFormatter::getCsvString("exciting_a.csv", 0), "First event, row 0");
    EXPECT_EQ(TextFormatter::getCsvString("exciting_b.csv", 2), "Second event, row 2");

    // Changed on disk: the cached table keeps its rows until another table is asked for.
    writeTextTable("exciting_a.csv", "0\tA changed\n1\tA changed too\n");
    writeTextTable("exciting_b.csv", "0\tB changed\n1\tB changed too\n2\tB changed, row 2\n");
    EXPECT_EQ(TextFormatter::getCsvString("exciting_b.csv", 1), "Second event, row 1");
    // Asking for the first table pushes the second out of the cache, so this read and the later
    // one of the second table both come from the rewritten files.
    EXPECT_EQ(TextFormatter::getCsvString("exciting_a.csv", 1), "A changed too");
    EXPECT_EQ(TextFormatter::getCsvString("exciting_a.csv", 0), "A changed");
    EXPECT_EQ(TextFormatter::getCsvString("exciting_b.csv", 2), "B changed, row 2");
}

TEST_F(TextFormatterTest, AMissingTableIsNamedEscaped) {
    engine::Log::clearHistory();
    EXPECT_EQ(TextFormatter::getCsvString("event\n\x1b[2J.csv", 0), "");
    ASSERT_EQ(engine::Log::history().size(), 1u);
    const std::string& line = engine::Log::history()[0].text;
    EXPECT_NE(line.find("one_to_one/event\\x0a\\x1b[2J.csv"), std::string::npos) << line;
    // A raw line feed would split the log entry and a raw escape byte could steer a terminal, so
    // neither may appear anywhere in the line.
    EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
}

// Rows 619 and 620 lie on either side of the main table's limit, 699 is the last row and 700 is
// one past it.
TEST_F(TextFormatterTest, EventTablesKeepTheirRowsPastTheMainTablesCount) {
    std::string source;
    for (int id = 0; id < 700; ++id) source += std::to_string(id) + "\tEvent row " + std::to_string(id) + "\tLigne\n";
    writeTextTable("exciting_long.csv", source);
    struct Case {
        int language, row;
        std::string text;
    } cases[] = {{0, 619, "Event row 619"}, {0, 620, "Event row 620"}, {0, 699, "Event row 699"},
                 {1, 650, "Ligne"},         {2, 650, "Event row 650"},  {0, 700, ""}};
    for (const Case& c : cases) {
        selectLanguage(c.language);
        EXPECT_EQ(TextFormatter::getCsvString("exciting_long.csv", c.row), c.text)
            << "row " << c.row << " language " << c.language;
    }
}

TEST_F(TextFormatterTest, MissingTableLogsOncePerTableAskedFor) {
    engine::Log::clearHistory();
    // The failed load is remembered under its name, so five reads leave one error.
    for (int row = 0; row < 5; ++row) EXPECT_EQ(TextFormatter::getCsvString("exciting_nowhere.csv", row), "");
    int errors = 0;
    for (const auto& line : engine::Log::history()) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    // Once the file exists, asking for it again after another table finds it.
    writeTextTable("exciting_nowhere.csv", "0\tfound\n");
    writeTextTable("exciting_a.csv", dataFile("event_a.tsv"));
    // This read of another table replaces the remembered failure; the next line then loads the
    // file that has been written since.
    EXPECT_EQ(TextFormatter::getCsvString("exciting_a.csv", 0), "First event, row 0");
    EXPECT_EQ(TextFormatter::getCsvString("exciting_nowhere.csv", 0), "found");
}

}  // namespace
