// The build packs the shipped text and name tables from their sources: every entry of the sources
// reads back through the game's lookups.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/services/text_service.h"
#include "tests/game/services/services_fixture.h"

using tilecore::testing::ServicesTest;

namespace {

std::string sourceFile(const std::string& name) {
    std::ifstream in(std::string(TILECORE_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// id -> fields after the id, from a source as the packers read it.
std::map<std::size_t, std::vector<std::string>> sourceEntries(const std::string& text) {
    std::map<std::size_t, std::vector<std::string>> entries;
    for (const auto& line : table_packing::sourceLines(text)) {
        auto fields = table_packing::splitTabs(line.text);
        std::size_t id = 0;
        if (!table_packing::parseId(fields[0], 1u << 20, id)) continue;
        entries[id].assign(fields.begin() + 1, fields.end());
    }
    return entries;
}

class ShippedTablesTest : public ServicesTest {};

TEST_F(ShippedTablesTest, EveryNameOfTheSourceReadsBack) {
    std::string source = sourceFile("names.tsv");
    auto entries = sourceEntries(source);
    ASSERT_FALSE(entries.empty());
    for (const auto& [id, fields] : entries)
        EXPECT_EQ(getNameTableString(static_cast<int>(id)), fields.at(0)) << "name id " << id;
}

TEST_F(ShippedTablesTest, EveryTextOfTheMainSourceReadsBackInEveryLanguage) {
    std::string source = sourceFile("texts/exciting.tsv");
    loadTextTable();
    auto entries = sourceEntries(source);
    ASSERT_FALSE(entries.empty());
    for (const auto& [id, cells] : entries) {
        std::string english = cells.empty() ? "" : cells[0];
        for (char& c : english)
            if (c == '#') c = '\n';
        // Languages the source leaves out read as English.
        for (std::size_t language : {0u, 1u, 17u, 29u}) {
            if (language < cells.size() && !cells[language].empty()) continue;
            EXPECT_EQ(getStringByIdInLanguage(static_cast<int>(id), static_cast<int>(language)), english)
                << "text id " << id << " language " << language;
        }
    }
}

}  // namespace
