#pragma once
// Fixture of the game-services tests: the engine fixture with a folder of the test's own in front of
// the search paths, into which a test writes the tables and layouts it reads.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/services/table_packing.h"
#include "tests/support/fixture.h"

namespace tilecore::testing {

// A source file of the tests' data folder.
inline std::string dataFile(const std::string& name) {
    std::ifstream in(std::string(TILECORE_SOURCE_DIR) + "/tests/game/services/data/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
// Scrambles plain table text as the packer would, with the three leading bytes.
inline std::string storedTextTable(const std::string& plain) {
    std::string out(reinterpret_cast<const char*>(kTextTablePrefix), sizeof kTextTablePrefix);
    out += plain;
    for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ kTextTableKey);
    return out;
}

class ServicesTest : public EngineTest {
protected:
    // Packs a text table's source and writes it as "one_to_one/<csvName>": "exciting.csv" as the
    // main table, any other as an event table, as the build packs them.
    void writeTextTable(const std::string& csvName, const std::string& source) {
        PackedTable packed = csvName == "exciting.csv" ? packTextTable(source) : packEventTextTable(source);
        ASSERT_TRUE(packed.ok) << packed.error;
        writeAsset("one_to_one/" + csvName, packed.bytes);
    }
    void writeNameTable(const std::string& source) {
        PackedTable packed = packNameTable(source);
        ASSERT_TRUE(packed.ok) << packed.error;
        writeAsset(kNameTableFile, packed.bytes);
    }
};

}  // namespace tilecore::testing
