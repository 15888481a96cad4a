// Files remembers where it found a name; what it reads must still be what a fresh search would find.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty temporary folder with the search paths a, b and c, in that order of
// preference. The tests then change files on disk between two questions without telling Files, so
// a remembered place has to be checked again before it is used.
class FilesCacheTest : public tilecore::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp needs the six X characters at the end and overwrites them in place, which is why
        // it gets tmpl.data() and root_ is copied only afterwards.
        std::string tmpl = (fs::temp_directory_path() / "tilecore-files-cache-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        files().reset();
        files().setDefaultSearchPaths({dir("a"), dir("b"), dir("c")});
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so the base TearDown still runs when the
        // folder cannot be deleted.
        std::error_code ec;
        fs::remove_all(root_, ec);
        EngineTest::TearDown();
    }
    static Files& files() { return Files::instance(); }
    std::string dir(const std::string& rel) const { return root_ + "/" + rel; }
    void write(const std::string& rel, const std::string& bytes) {
        const fs::path p = fs::path(root_) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Every way of asking, so that none of them keeps a stale answer.
    void expectFound(const std::string& name, const std::string& folder, const std::string& bytes) {
        EXPECT_EQ(files().fullPathFor(name), dir(folder) + "/" + name);
        EXPECT_TRUE(files().exists(name));
        EXPECT_EQ(files().readAll(name), bytes);
        // Filled beforehand, so that a read which appends instead of replacing would be noticed.
        std::string out = "left over";
        EXPECT_TRUE(files().readInto(name, out));
        EXPECT_EQ(out, bytes);
    }
    void expectMissing(const std::string& name) {
        EXPECT_EQ(files().fullPathFor(name), "");
        EXPECT_FALSE(files().exists(name));
        EXPECT_FALSE(files().readAll(name).has_value());
        std::string out = "left over";
        EXPECT_FALSE(files().readInto(name, out));
        EXPECT_EQ(out, "") << "a failed read leaves nothing behind";
    }

    std::string root_;
};

TEST_F(FilesCacheTest, AFileRemovedOrTurnedIntoAFolderIsLookedForAgain) {
    write("b/level.txt", "from b");
    write("c/level.txt", "from c");
    expectFound("level.txt", "b", "from b");
    fs::remove(dir("b/level.txt"));
    expectFound("level.txt", "c", "from c");
    fs::remove(dir("c/level.txt"));
    // The name now exists in c as a folder, which must count as missing just like no entry at all.
    fs::create_directories(dir("c/level.txt"));
    expectMissing("level.txt");
    write("a/level.txt", "from a");
    expectFound("level.txt", "a", "from a");
}

TEST_F(FilesCacheTest, AFileWrittenInAnEarlierPathTakesThePlaceOfTheOneFound) {
    write("c/level.txt", "from c");
    expectFound("level.txt", "c", "from c");
    // The file found in c is still there and readable, so checking only that the remembered path
    // exists would not be enough: b comes before c and must win.
    write("b/level.txt", "from b");
    expectFound("level.txt", "b", "from b");
    write("a/level.txt", "from a");
    expectFound("level.txt", "a", "from a");
    // A later path's file changes nothing.
    fs::remove(dir("c/level.txt"));
    expectFound("level.txt", "a", "from a");
}

TEST_F(FilesCacheTest, NewSearchPathsForgetWhereNamesWereFound) {
    write("b/level.txt", "from b");
    write("d/level.txt", "from d");
    expectFound("level.txt", "b", "from b");
    // b/level.txt stays on disk; only the list of paths changes, from a, b, c to d alone.
    files().setDefaultSearchPaths({dir("d")});
    expectFound("level.txt", "d", "from d");
    files().reset();
    expectMissing("level.txt");
    files().addSearchPath(dir("b"));
    expectFound("level.txt", "b", "from b");
    // The true puts d in front of b, so the same name now resolves to the other file.
    files().addSearchPath(dir("d"), true);
    expectFound("level.txt", "d", "from d");
}

TEST_F(FilesCacheTest, AFileReadsWhollyWhateverItsSizeAndTheBufferHeldBefore) {
    std::string big(200000, '\0');
    // The pattern repeats after 251 bytes, which does not divide the usual block sizes: 4096
    // leaves a remainder of 80. A block lost, doubled or misplaced would therefore change the
    // content.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
    write("a/big.bin", big);
    write("a/small.bin", "xyz");
    write("a/empty.bin", "");
    // One buffer serves all three reads, going from 200000 bytes to 3 to 0, so leftovers of a
    // longer file would show.
    std::string out;
    ASSERT_TRUE(files().readInto("big.bin", out));
    EXPECT_EQ(out, big);
    ASSERT_TRUE(files().readInto("small.bin", out));
    EXPECT_EQ(out, "xyz");
    ASSERT_TRUE(files().readInto("empty.bin", out));
    EXPECT_EQ(out, "");
    // Files that report no size, as the kernel's own do, are read to their end.
    if (fs::exists("/proc/self/status")) {
        const std::optional<std::string> status = files().readAll("/proc/self/status");
        ASSERT_TRUE(status.has_value());
        EXPECT_NE(status->find("Pid:"), std::string::npos);
    }
}

}  // namespace
