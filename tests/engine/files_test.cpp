/*
 * Checks how Files turns a name into a path and reads it: the order of the search paths, names
 * that are missing, that contain a parent step or that are absolute, and the writable path. Each
 * test works in its own temporary folder and starts from a reset Files, since that object is
 * shared by the whole process. The tests add paths relative to that folder, write small files
 * below them and compare the path found, the bytes read and the warnings logged.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;
namespace fs = std::filesystem;

namespace {

class FilesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "tilecore-files-XXXXXX").string();
        // Replaces the X characters in tmpl itself, so root_ may take the name only after this
        // call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        files().reset();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
        EngineTest::TearDown();
    }
    static Files& files() { return Files::instance(); }
    // Writes root/rel (making its folders) and returns the full path.
    std::string write(const std::string& rel, const std::string& bytes) {
        fs::path p = fs::path(root_) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string dir(const std::string& rel) { return root_ + "/" + rel; }

    std::string root_;
};

TEST_F(FilesTest, FrontPathsThenDefaultsThenAppendedPathsAreSearchedInOrder) {
    // The trailing slash on d2 is deliberate input: searchPaths returns it unchanged, while the
    // full path of a file below has a single slash.
    files().setDefaultSearchPaths({dir("d1"), dir("d2") + "/"});
    files().addSearchPath(dir("e1"));
    files().addSearchPath(dir("f1"), true);
    // Each front path goes before the earlier ones, so f2 ends up ahead of f1.
    files().addSearchPath(dir("f2"), true);
    EXPECT_EQ(files().searchPaths(),
              (std::vector<std::string>{dir("f2"), dir("f1"), dir("d1"), dir("d2") + "/", dir("e1")}));

    write("d2/both.txt", "default");
    write("e1/both.txt", "appended");
    write("e1/late.txt", "appended only");
    write("d1/sub/deep.txt", "deep");
    // both.txt lies in d2 and e1; d2 is a default path and comes before the appended e1.
    EXPECT_EQ(files().fullPathFor("both.txt"), dir("d2") + "/both.txt");
    EXPECT_EQ(files().readAll("both.txt"), "default");
    EXPECT_EQ(files().readAll("late.txt"), "appended only");
    EXPECT_EQ(files().readAll("sub/deep.txt"), "deep");

    // f1 is a front path, so the new file hides the one that was just read from d2.
    write("f1/both.txt", "front");
    EXPECT_EQ(files().readAll("both.txt"), "front");
    // Defaults set later keep their place behind the front paths.
    files().setDefaultSearchPaths({dir("e1")});
    // Two front paths, the new default e1 and the appended e1 make four: a path given twice is
    // kept twice.
    EXPECT_EQ(files().searchPaths().size(), 4u);
    EXPECT_EQ(files().searchPaths()[2], dir("e1"));
}

TEST_F(FilesTest, MissingFilesAndFoldersAreNotFound) {
    files().setDefaultSearchPaths({dir("d1")});
    write("d1/folder/inside.txt", "x");
    // The loop variable is a std::string, so each literal is converted once and can be passed to
    // SCOPED_TRACE and to Files alike.
    for (const std::string name : {"nothing.txt", "folder", "", "folder/"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files().fullPathFor(name), "");
        EXPECT_FALSE(files().exists(name));
        EXPECT_FALSE(files().readAll(name).has_value());
    }
    // An empty file exists and reads as empty, not as missing.
    write("d1/empty.txt", "");
    EXPECT_EQ(files().readAll("empty.txt"), "");
}

TEST_F(FilesTest, NamesThatClimbOutOfTheSearchPathsAreRefused) {
    files().setDefaultSearchPaths({dir("assets")});
    write("secret.txt", "secret");
    write("assets/a.txt", "a");
    write("assets/sub/b.txt", "b");
    // A parent step is refused wherever it stands: sub/../a.txt would end up inside assets and is
    // still turned down.
    for (const std::string name : {"../secret.txt", "sub/../a.txt", "sub/..", "..", "sub/../../secret.txt"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the warning found below was logged for this one.
        Log::clearHistory();
        EXPECT_FALSE(files().exists(name));
        EXPECT_FALSE(files().readAll(name).has_value());
        EXPECT_TRUE(Log::contains(name, LogLevel::Warning));
    }
    // Dots that are part of a name are no climb.
    write("assets/a..b.txt", "dots");
    write("assets/..hidden", "hidden");
    write("assets/sub/.x", "dot");
    Log::clearHistory();
    EXPECT_EQ(files().readAll("a..b.txt"), "dots");
    EXPECT_EQ(files().readAll("..hidden"), "hidden");
    EXPECT_EQ(files().readAll("./sub/.x"), "dot");
    EXPECT_FALSE(Log::contains("", LogLevel::Warning));
}

TEST_F(FilesTest, AbsoluteNamesAreUsedAsTheyAre) {
    files().setDefaultSearchPaths({dir("assets")});
    // The length 3 is needed because the data begins with a zero byte; a plain literal would give
    // an empty string.
    std::string outside = write("data/save.bin", std::string("\0\x01\xff", 3));
    EXPECT_EQ(files().fullPathFor(outside), outside);
    EXPECT_EQ(files().readAll(outside), std::string("\0\x01\xff", 3));
    EXPECT_EQ(files().fullPathFor(dir("data/none.bin")), "");
    // An absolute path to a folder exists on disk but is no file to read.
    EXPECT_FALSE(files().readAll(dir("data")).has_value());
}

TEST_F(FilesTest, TheWritablePathIsEmptyUntilSetAndResetClearsEverything) {
    EXPECT_EQ(files().writablePath(), "");
    files().setWritablePath(dir("data"));
    files().addSearchPath(dir("x"));
    files().addSearchPath(dir("y"), true);
    EXPECT_EQ(files().writablePath(), dir("data"));
    files().reset();
    EXPECT_EQ(files().writablePath(), "");
    EXPECT_TRUE(files().searchPaths().empty());
}

}  // namespace
