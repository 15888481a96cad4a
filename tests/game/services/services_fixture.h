#pragma once
// Fixture of the game-services tests: the engine fixture with a folder of the test's own in front of
// the search paths, into which a test writes the tables and layouts it reads.
#include <unistd.h>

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
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        folder_ = std::filesystem::temp_directory_path() /
                  ("tilecore_services_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::create_directories(folder_ / "one_to_one");
        engine::Files::instance().addSearchPath(folder_.string(), true);
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Writes bytes as the file name (relative to the test's folder).
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Packs a text table's source and writes it as "one_to_one/<csvName>".
    void writeTextTable(const std::string& csvName, const std::string& source) {
        PackedTable packed = packTextTable(source);
        ASSERT_TRUE(packed.ok) << packed.error;
        writeFile("one_to_one/" + csvName, packed.bytes);
    }
    void writeNameTable(const std::string& source) {
        PackedTable packed = packNameTable(source);
        ASSERT_TRUE(packed.ok) << packed.error;
        writeFile(kNameTableFile, packed.bytes);
    }
    std::filesystem::path folder_;
};

}  // namespace tilecore::testing
