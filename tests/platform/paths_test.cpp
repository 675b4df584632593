/*
 * Tests how the data and CD directories are read from a registry kept in an INI file, and how file
 * names are joined to them. The fixture points TOVAN_REGISTRY at a scratch file, each test writes
 * the text it needs, and the results arrive in output strings or in the globals DataPath and
 * CdPath.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths.h"

namespace {

class RegistryPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() / ("tovan-reg-" + std::to_string(::getpid()) + ".ini");
        // The old value is copied because setenv may invalidate the pointer; an unset variable is
        // remembered as nullopt, so TearDown can unset it again.
        const char* old = std::getenv("TOVAN_REGISTRY");
        saved = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TOVAN_REGISTRY", file.c_str(), 1);
    }
    void TearDown() override {
        std::filesystem::remove(file);
        if (saved)
            setenv("TOVAN_REGISTRY", saved->c_str(), 1);
        else
            unsetenv("TOVAN_REGISTRY");
    }
    void Write(const std::string& text) { std::ofstream(file) << text; }
    std::filesystem::path file;
    std::optional<std::string> saved;
};

TEST_F(RegistryPaths, BothValuesOrNothing) {
    const std::string key = "[SOFTWARE\\Norvik\\QEL Ostrevane\\1.0]\n";
    struct Case {
        const char* name;
        std::string text;
        int want;
        std::string wantData, wantCd;
    };
    const std::string longPath(300, 'x');
    // The answer is 1 only when both values are found, yet a CD value found alone is still handed
    // back. In the last case CDROM PATH is the ninth value and TOVAN5 PATH the eleventh, one past
    // the limit of ten.
    for (const Case& c : std::vector<Case>{
             {"no file", "", 0, "", ""},
             {"both values", key + "TOVAN5 PATH=/games/tovan/\nCDROM PATH=/media/cd/\n", 1, "/games/tovan/",
              "/media/cd/"},
             {"only the CD value", key + "CDROM PATH=/media/cd/\n", 0, "", "/media/cd/"},
             {"names are matched with case", key + "tovan5 path=/a/\nCDROM PATH=/b/\n", 0, "", "/b/"},
             {"another key", "[SOFTWARE\\Other]\nTOVAN5 PATH=/a/\nCDROM PATH=/b/\n", 0, "", ""},
             {"a value too long for its buffer is passed over", key + "TOVAN5 PATH=" + longPath + "\nCDROM PATH=/b/\n",
              0, "", "/b/"},
             {"only the first ten values are looked at",
              key + "a=1\nb=2\nc=3\nd=4\ne=5\nf=6\ng=7\nh=8\nCDROM PATH=/b/\nj=10\nTOVAN5 PATH=/a/\n", 0, "", "/b/"},
         }) {
        // Each case starts without a file, and an empty text leaves it that way.
        std::filesystem::remove(file);
        if (!c.text.empty()) Write(c.text);
        std::string data, cd;
        EXPECT_EQ(ReadRegistryPaths(cd, data), c.want) << c.name;
        EXPECT_EQ(data, c.wantData) << c.name;
        EXPECT_EQ(cd, c.wantCd) << c.name;
    }
}

TEST_F(RegistryPaths, OneValueAloneLeavesBothDirectoriesEmpty) {
    Write("[SOFTWARE\\Norvik\\QEL Ostrevane\\1.0]\nCDROM PATH=/media/cd/\n");
    // An old value shows that a failed read empties the directory and does not keep it.
    DataPath = "stale/";
    ReadDataPaths();
    EXPECT_EQ(DataPath, "");
    EXPECT_EQ(CdPath, "");
    Write("[SOFTWARE\\Norvik\\QEL Ostrevane\\1.0]\nCDROM PATH=/media/cd/\nTOVAN5 PATH=/games/\n");
    ReadDataPaths();
    EXPECT_EQ(DataPath, "/games/");
    EXPECT_EQ(CdPath, "/media/cd/");
    DataPath.clear();
    CdPath.clear();
}

TEST(DataFiles, NamesArePlainSuffixesOfTheDirectories) {
    DataPath = "/games/tovan/";
    CdPath = "";
    // Nothing is inserted or converted: the directory must bring its own separator, and the
    // backslash stays.
    EXPECT_EQ(DataFile("fnt1\\knight.pal"), "/games/tovan/fnt1\\knight.pal");
    EXPECT_EQ(CdFile("cdani\\open.avi"), "cdani\\open.avi");
    DataPath.clear();
}

}  // namespace
