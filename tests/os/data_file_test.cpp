#include "os/data_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace os {
namespace {

namespace fs = std::filesystem;

// A fresh directory tree per test, removed afterwards.
class DataFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tovan_data_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Creates `relative` under the root, with any directories it needs.
    void MakeFile(const std::string& relative, const std::string& bytes = "x") {
        const fs::path path = fs::path(root_) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void MakeDir(const std::string& relative) { fs::create_directories(fs::path(root_) / relative); }

    std::string root_;
};

TEST_F(DataFileTest, ResolvesNamesWrittenWithOtherCaseOrBackslashes) {
    MakeFile("Data/Stage/stage01.stg");
    MakeFile("Data/Music/Track02.ogg");
    MakeDir("Save");
    struct Case {
        std::string name, want;
    };
    for (const auto& [name, want] : std::to_array<Case>({
             {"/Data/Stage/stage01.stg", "/Data/Stage/stage01.stg"},      // exact
             {"/DATA/stage/STAGE01.STG", "/Data/Stage/stage01.stg"},      // every level
             {"\\data\\STAGE\\Stage01.stg", "/Data/Stage/stage01.stg"},   // backslashes
             {"/data//music\\\\track02.OGG", "/Data/Music/Track02.ogg"},  // doubled separators collapse
             {"/data/./music/../Stage/stage01.stg", "/Data/./Music/../Stage/stage01.stg"},
             {"/save/GAME1.SAV", "/Save/GAME1.SAV"},                  // new file in a matched directory
             {"/NOPE/Stage/stage01.stg", "/NOPE/Stage/stage01.stg"},  // rest kept once nothing matches
             {"/data/stage/", "/Data/Stage/"},
         })) {
        EXPECT_EQ(ResolveDataPath(root_ + name), root_ + want) << name;
    }
}

TEST_F(DataFileTest, ResolvesRelativeNamesFromTheCurrentDirectory) {
    MakeFile("Data/Font.bmp");
    const fs::path before = fs::current_path();
    ASSERT_EQ(chdir(root_.c_str()), 0);
    EXPECT_EQ(ResolveDataPath("data\\FONT.BMP"), "Data/Font.bmp");
    EXPECT_EQ(ResolveDataPath("DATA/new.bmp"), "Data/new.bmp");
    EXPECT_EQ(ResolveDataPath("missing\\x"), "missing/x");
    EXPECT_EQ(ResolveDataPath(""), "");
    fs::current_path(before);
}

TEST_F(DataFileTest, PicksTheSameEntryAmongSeveralCaseVariants) {
    // Created in an order other than byte order, so the directory listing
    // order cannot hide a choice that is not sorted.
    MakeFile("maps/a.map");
    MakeFile("Maps/a.map");
    MakeFile("MAPS/a.map");
    EXPECT_EQ(ResolveDataPath(root_ + "/mApS/A.MAP"), root_ + "/MAPS/a.map");
}

TEST_F(DataFileTest, CreatesANewFileInACaseMatchedDirectory) {
    MakeDir("Save");
    {
        FileHandle out = OpenDataFile(root_ + "\\SAVE\\slot1.sav", "wb");
        ASSERT_TRUE(out);
        ASSERT_EQ(std::fputs("saved", out.get()), 1);
    }
    EXPECT_TRUE(fs::is_regular_file(root_ + "/Save/slot1.sav"));
    EXPECT_FALSE(OpenDataFile(root_ + "/nodir/slot1.sav", "wb"));
}

TEST_F(DataFileTest, ReadsWholeFilesUpToTheCap) {
    MakeFile("Text/Table.dat", std::string("ab\0c", 4));
    const std::string name = root_ + "/TEXT/table.DAT";
    EXPECT_EQ(ReadDataFile(name, 4), (std::vector<uint8_t>{'a', 'b', 0, 'c'}));
    EXPECT_FALSE(ReadDataFile(name, 3));
    MakeFile("empty.dat", "");
    EXPECT_EQ(ReadDataFile(root_ + "/EMPTY.DAT", 0), std::vector<uint8_t>{});
    EXPECT_FALSE(ReadDataFile(root_ + "/missing.dat", 100));
    EXPECT_FALSE(ReadDataFile(root_ + "/text", 1 << 20));  // a directory is not a data file
}

TEST_F(DataFileTest, ReadsAFileLargerThanOneChunk) {
    std::string bytes(200 * 1024 + 7, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
    MakeFile("big.bin", bytes);
    const auto got = ReadDataFile(root_ + "/BIG.BIN", bytes.size());
    ASSERT_TRUE(got);
    EXPECT_TRUE(std::equal(got->begin(), got->end(), bytes.begin(), bytes.end(),
                           [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));
    EXPECT_FALSE(ReadDataFile(root_ + "/big.bin", bytes.size() - 1));
}

}  // namespace
}  // namespace os
