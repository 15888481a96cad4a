/*
 * Packs tab-separated sources into binary tables and parses the bytes back, so that packer and
 * parser are held to one format. A refused source is recognised by ok being false and by an error
 * that starts with the line at fault. Text tables come first, then event tables with their higher
 * id limit, then the name table with its fixed slots.
 */
#include <string>

#include "game/services/table_packing.h"
#include "game/services/text_service.h"
#include "tests/game/services/services_fixture.h"

using tilecore::testing::ServicesTest;

namespace {

// The parse uses the default row limit, that of the main table. A packing failure is reported with
// EXPECT, since ASSERT cannot be used in a function that returns a value.
TextRows roundTrip(const std::string& source) {
    PackedTable packed = packTextTable(source);
    EXPECT_TRUE(packed.ok) << packed.error;
    return parseTextTable(reinterpret_cast<const uint8_t*>(packed.bytes.data()), packed.bytes.size());
}

// Each language starts out as the English text and only the listed ones are replaced, which is the
// row the packer should give when cells are left out. The language index is not checked, so it
// must stay below kLanguageCount.
TextRow row(const std::string& english, std::initializer_list<std::pair<std::size_t, std::string>> others = {}) {
    TextRow r(kLanguageCount, english);
    for (const auto& [language, text] : others) r[language] = text;
    return r;
}

TEST(TextTablePacking, RowsInIdOrderWithEnglishFallback) {
    TextRows rows = roundTrip(
        "\xEF\xBB\xBF"
        "# comment lines and blank lines are skipped\n"
        "\n"
        "3\tThree\r\n"
        "1\tOne\tUn\t\tDrei\n"
        "0\tA#B\n");
    // The highest id, 3, decides the count: ids 0 to 3 make four rows, and id 2, which the source
    // never gives, becomes an empty one.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], row("A\nB"));
    // An empty cell takes English as a missing one does.
    EXPECT_EQ(rows[1], row("One", {{1, "Un"}, {3, "Drei"}}));
    EXPECT_EQ(rows[2], row(""));
    EXPECT_EQ(rows[3], row("Three"));
}

TEST(TextTablePacking, ARowCountPadsWithEmptyRowsButNeverPastTheTable) {
    PackedTable packed = packTextTable("2\tTwo\n", 5);
    ASSERT_TRUE(packed.ok) << packed.error;
    TextRows rows = parseTextTable(reinterpret_cast<const uint8_t*>(packed.bytes.data()), packed.bytes.size());
    // Id 2 alone would need three rows; the requested count of 5 adds rows 3 and 4 as empty ones.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2], row("Two"));
    EXPECT_EQ(rows[4], row(""));
    packed = packTextTable("2\tTwo\n", 100000);
    rows = parseTextTable(reinterpret_cast<const uint8_t*>(packed.bytes.data()), packed.bytes.size());
    EXPECT_EQ(rows.size(), kTextTableRows);
}

TEST(TextTablePacking, AnEmptySourceGivesAnEmptyTable) {
    PackedTable packed = packTextTable("");
    ASSERT_TRUE(packed.ok);
    // The three leading bytes are written even when no row follows them.
    EXPECT_EQ(packed.bytes.size(), 3u);
    EXPECT_TRUE(roundTrip("# nothing\n").empty());
}

TEST(TextTablePacking, FaultsNameTheirLine) {
    // The id is followed by 31 tabs, so the line has 31 cells, one more than there are languages.
    std::string tooMany = "0";
    for (int i = 0; i < 31; ++i) tooMany += "\tx";
    struct Case {
        std::string source;
        std::string error;
    } cases[] = {
        {"0\tA\nx\tB\n", "line 2: the text id \"x\""},
        {"0\tA\n620\tB\n", "line 2: the text id \"620\" is not a number in 0..619"},
        {"\n-1\tB\n", "line 2: the text id \"-1\""},
        {"5\tA\n\n5\tB\n", "line 3: text id 5 was already given on line 1"},
        {tooMany + "\n", "line 1: 31 cells, at most 30"},
        {"0\tbad \xC3(\n", "line 1: a cell is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        PackedTable packed = packTextTable(c.source);
        EXPECT_FALSE(packed.ok) << c.source;
        EXPECT_EQ(packed.error.rfind(c.error, 0), 0u) << packed.error;
    }
}

TEST(TextTablePacking, EventTablesTakeIdsPastTheMainTable) {
    PackedTable packed = packEventTextTable("0\tFirst\n700\tLate\n");
    ASSERT_TRUE(packed.ok) << packed.error;
    TextRows rows =
        parseTextTable(reinterpret_cast<const uint8_t*>(packed.bytes.data()), packed.bytes.size(), kAllRows);
    // Id 700 makes 701 rows, and the parse needs kAllRows to reach them, because its default limit
    // stops at 620.
    ASSERT_EQ(rows.size(), 701u);
    EXPECT_EQ(rows[0], row("First"));
    EXPECT_EQ(rows[620], row(""));
    EXPECT_EQ(rows[700], row("Late"));
    // The main table keeps its cap; an event table still refuses a runaway id.
    EXPECT_FALSE(packTextTable("700\tLate\n").ok);
    PackedTable runaway = packEventTextTable("100000\tLate\n");
    EXPECT_FALSE(runaway.ok);
    EXPECT_EQ(runaway.error, "line 1: the text id \"100000\" is not a number in 0..99999");
}

TEST(NameTablePacking, SlotsAndFaults) {
    // Covers both ends of the table: the first and last slot, and a name of 63 bytes, the longest
    // accepted, since the zero byte after it needs room in the slot too.
    PackedTable packed = packNameTable("0\tfirst\n3799\t" + std::string(63, 'n') + "\n");
    ASSERT_TRUE(packed.ok) << packed.error;
    ASSERT_EQ(packed.bytes.size(), kNameTableBytes);
    std::vector<char> names =
        parseNameTable(reinterpret_cast<const uint8_t*>(packed.bytes.data()), packed.bytes.size());
    EXPECT_STREQ(names.data(), "first");
    EXPECT_STREQ(names.data() + 3799 * kNameSlotSize, std::string(63, 'n').c_str());

    struct Case {
        std::string source;
        std::string error;
    } cases[] = {
        {"0\ta\n1\t" + std::string(64, 'n') + "\n", "line 2: the name of id 1 is 64 bytes long"},
        {"3800\tlate\n", "line 1: the name id \"3800\" is not a number in 0..3799"},
        {"7\ta\n7\tb\n", "line 2: name id 7 was already given on line 1"},
        {"7\n", "line 1: expected: id TAB name"},
        {"7\ta\tb\n", "line 1: expected: id TAB name"},
        {"7\t\n", "line 1: the name of id 7 is 0 bytes long"},
        {"7\tname \n", "line 1: the name of id 7 starts or ends with a blank"},
        {"7\tna\xC3\xA9me\n", "line 1: the name of id 7 holds a byte outside printable ASCII"},
    };
    for (const Case& c : cases) {
        PackedTable bad = packNameTable(c.source);
        EXPECT_FALSE(bad.ok) << c.source;
        EXPECT_EQ(bad.error.rfind(c.error, 0), 0u) << bad.error;
    }
}

}  // namespace
