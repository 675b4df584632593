/*
 * Takes registry lookups from text in memory to a file on disk. The parser is fed strings first;
 * then the file's path is derived from environment variables, and a fixture points one of them at
 * a file in a temporary folder, so that ReadRegistryKey finds what the test wrote. The environment
 * belongs to the whole process, so changes go through a helper that undoes them when it is
 * destroyed. Throughout, a missing key (nullopt) differs from a key without values.
 */
#include "os/registry.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace os {
namespace {

constexpr std::string_view kKey = "SOFTWARE\\Norvik\\QEL Ostrevane\\1.0";

using Values = std::vector<RegistryValue>;

// Turns both sides of a comparison into text, so a failure prints readably. A missing key becomes
// "nullopt" and a key without values "{}", and the brackets make stray blanks visible.
std::string Show(const std::optional<Values>& values) {
    if (!values) return "nullopt";
    std::string out = "{";
    for (const auto& v : *values) out += "[" + v.name + "]=[" + v.data + "] ";
    return out + "}";
}

// A line is split at its first '=', so "A=b=c" gives the name A and the data "b=c". An unclosed
// "[Other" opens no section and has no '=', so it is skipped and B=2 still belongs to the key
// before it. The explicit lengths 6 and 3 count the NUL, which would otherwise end the strings.
TEST(RegistryText, FindsTheValuesOfOneKey) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<Values> want;
    };
    const std::string header = "[SOFTWARE\\Norvik\\QEL Ostrevane\\1.0]\n";
    for (const auto& [what, text, want] : std::to_array<Case>({
             {"empty text", "", std::nullopt},
             {"only another key", "[SOFTWARE\\Other]\nA=1\n", std::nullopt},
             {"key with no values", header, Values{}},
             {"key with only comments", header + "; note\n# note\n\n", Values{}},
             {"names with inner spaces, blanks trimmed",
              header + "  TOVAN5 PATH = /games/tovan/ \nCDROM PATH=/media/cd/\n",
              Values{{"TOVAN5 PATH", "/games/tovan/"}, {"CDROM PATH", "/media/cd/"}}},
             {"'=' inside a value", header + "A=b=c\n", Values{{"A", "b=c"}}},
             {"empty value and empty name", header + "A=\n=b\n", Values{{"A", ""}, {"", "b"}}},
             {"CRLF lines", "[SOFTWARE\\Norvik\\QEL Ostrevane\\1.0]\r\nA=1\r\nB=2\r\n", Values{{"A", "1"}, {"B", "2"}}},
             {"no trailing newline", header + "A=1", Values{{"A", "1"}}},
             {"comments and lines without '=' skipped", header + ";A=1\n#B=2\n  ;C=3\njunk\nD=4\n", Values{{"D", "4"}}},
             {"key compared without case, blanks in brackets trimmed",
              "[ software\\NORVIK\\qel ostrevane\\1.0 ]\nA=1\n", Values{{"A", "1"}}},
             {"forward slashes are a different key", "[SOFTWARE/Norvik/QEL Ostrevane/1.0]\nA=1\n", std::nullopt},
             {"values end at the next section", header + "A=1\n[Other]\nB=2\n", Values{{"A", "1"}}},
             {"repeated section adds in file order", header + "A=1\n[Other]\nB=2\n" + header + "C=3\n",
              Values{{"A", "1"}, {"C", "3"}}},
             {"values before any section belong to no key", "A=0\n" + header + "B=1\n", Values{{"B", "1"}}},
             {"unclosed header ignored", header + "A=1\n[Other\nB=2\n", Values{{"A", "1"}, {"B", "2"}}},
             {"NUL bytes are ordinary bytes", header + std::string("A=x\0y\n", 6),
              Values{{"A", std::string("x\0y", 3)}}},
         }))
        EXPECT_EQ(Show(ParseRegistryText(text, kKey)), Show(want)) << what;
}

// The "[]" line opens the section that the second call reads; the long first line is never closed
// and opens none. The last line is 65536 '=' signs: the first splits it, and 65535 remain as data.
// The text is over one mebibyte, so the limit on files does not apply to the parser.
TEST(RegistryText, SurvivesHugeLinesAndStrayBrackets) {
    const std::string text = "[" + std::string(1 << 20, 'x') + "\n[]\n]\n[\n=\n" + std::string(1 << 16, '=');
    EXPECT_FALSE(ParseRegistryText(text, kKey));
    EXPECT_EQ(Show(ParseRegistryText(text, "")), Show(Values{{"", ""}, {"", std::string((1 << 16) - 1, '=')}}));
}

// Sets or clears environment variables for one test and puts them back after.
class EnvOverride {
  public:
    void Set(const char* name, const char* value) {
        // The old value must be noted before setenv or unsetenv replaces it. A null `value` clears
        // the variable.
        Remember(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        // Goes backwards because a name may be set twice. The first entry then holds the real old
        // value and the second the test's own, so the real one must be put back last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

  private:
    void Remember(const char* name) {
        // The value is copied into a string, since the pointer from getenv may no longer be good
        // after the next setenv.
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(RegistryFile, PathTakesTheFirstVariableThatIsSet) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // Copied at once, because getpwuid returns static storage that a later call may overwrite.
    const std::string passwdHome = entry->pw_dir;
    struct Case {
        const char *registry, *config, *home;
        std::string want;
    };
    for (const auto& [registry, config, home, want] : std::to_array<Case>({
             {"/r/reg.ini", "/cfg", "/home/u", "/r/reg.ini"},
             {"", "/cfg", "/home/u", "/cfg/tovan/registry.ini"},
             {nullptr, "/cfg", "/home/u", "/cfg/tovan/registry.ini"},
             {nullptr, "", "/home/u", "/home/u/.config/tovan/registry.ini"},
             {nullptr, nullptr, "/home/u", "/home/u/.config/tovan/registry.ini"},
             {nullptr, nullptr, nullptr, passwdHome + "/.config/tovan/registry.ini"},
         })) {
        // Made anew for each case, so one case's variables are put back before the next sets its
        // own.
        EnvOverride env;
        env.Set("TOVAN_REGISTRY", registry);
        env.Set("XDG_CONFIG_HOME", config);
        env.Set("HOME", home);
        EXPECT_EQ(RegistryFilePath(), want)
            << (registry ? registry : "-") << " " << (config ? config : "-") << " " << (home ? home : "-");
    }
}

class RegistryFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X's.
        char pattern[] = "/tmp/tovan_registry_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/registry.ini";
        env_.Set("TOVAN_REGISTRY", path_.c_str());
    }
    void TearDown() override {
        // With an error code remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next read. Opening it also drops what was there.
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

    EnvOverride env_;
    std::string dir_, path_;
};

TEST_F(RegistryFileTest, MissingFileMeansMissingKey) { EXPECT_FALSE(ReadRegistryKey(kKey)); }

TEST_F(RegistryFileTest, ReadsTheKeyFromTheFile) {
    Write("[SOFTWARE\\Norvik\\QEL Ostrevane\\1.0]\r\nTOVAN5 PATH=/games/tovan/\r\nCDROM PATH=/media/cd/\r\n");
    EXPECT_EQ(Show(ReadRegistryKey(kKey)),
              Show(Values{{"TOVAN5 PATH", "/games/tovan/"}, {"CDROM PATH", "/media/cd/"}}));
    EXPECT_FALSE(ReadRegistryKey("SOFTWARE\\Other"));
}

TEST_F(RegistryFileTest, RefusesFilesOverOneMebibyteAndDirectories) {
    const std::string header = "[SOFTWARE\\Norvik\\QEL Ostrevane\\1.0]\nA=1\n";
    // The header and one long comment line make exactly 1048576 bytes, which is still read and
    // gives A=1. One byte more and the whole file is refused, not cut.
    Write(header + std::string((1 << 20) - header.size(), ';'));  // exactly at the cap
    EXPECT_EQ(Show(ReadRegistryKey(kKey)), Show(Values{{"A", "1"}}));
    Write(header + std::string((1 << 20) - header.size() + 1, ';'));
    EXPECT_FALSE(ReadRegistryKey(kKey));

    env_.Set("TOVAN_REGISTRY", dir_.c_str());
    EXPECT_FALSE(ReadRegistryKey(kKey));
}

}  // namespace
}  // namespace os
