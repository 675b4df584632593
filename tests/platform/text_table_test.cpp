/*
 * Checks that texts come out of the right fixed-width cells of the language table, and that bad
 * indexes, short files and missing files do no harm to it. A test fills an image of the table with
 * Put, and Load writes it to a temporary folder and has LoadLanguage read it into the global
 * TextTable, from which the text functions then read. DataPath must point at that folder before
 * loading.
 */
#include "platform/text_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "os/gdi_text.h"
#include "os/message_box.h"
#include "platform/paths.h"
#include "tests/support/temp_files.h"

using testing_support::TempDir;
using Box = os::MessageRecorder::Box;

namespace {

class TextTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        DataPath = dir.Prefix();
        TextTable.fill('\0');
        // All zeros, so a text put in without a terminator ends at the next byte, and cells left
        // alone read as empty.
        file.assign(TextTableSize, 0);
    }
    // DataPath and TextTable are globals, and later tests must not find this folder or these texts
    // in them.
    void TearDown() override {
        DataPath.clear();
        TextTable.fill('\0');
    }
    // Writes `text` into the fixture at `offset`, without a terminator.
    void Put(int offset, std::string_view text) { std::memcpy(file.data() + offset, text.data(), text.size()); }
    void Load() {
        dir.Write("language.gtf", file);
        LoadLanguage();
    }

    TempDir dir;
    std::vector<uint8_t> file;
};

TEST_F(TextTableTest, FirstAndLastCellOfEveryRegion) {
    struct Case {
        const char* name;
        std::string_view (*text)(int);
        int index;
        int offset;
    };
    // The first and last cells together pin down a region's start and cell width. Briefings are
    // 1024 wide, as 4160 + 20 * 1024 = 24640, and labels count from the table's start, as 1516 *
    // 24 = 36384. Messages are named by their byte offset, so index and offset are equal.
    const std::vector<Case> cases{
        {"briefing-screen title, stage 0", StageTitleText, 0, 128},
        {"briefing-screen title, stage 20", StageTitleText, 20, 1408},
        {"in-game title, stage 0", StageObjectiveText, 0, 1472},
        {"in-game title, stage 20", StageObjectiveText, 20, 4032},
        {"briefing, stage 0", BriefingText, 0, 4160},
        {"briefing, stage 20", BriefingText, 20, 24640},
        {"result name 0", ResultNameText, 0, 29184},
        {"result name 1", ResultNameText, 1, 29216},
        {"tooltip 0", TooltipText, 0, 29248},
        {"tooltip 23", TooltipText, 23, 29984},
        {"kind name 0", KindNameText, 0, 30016},
        {"kind name 66", KindNameText, 66, 32128},
        {"message line, no money", MessageText, MSG_NO_MONEY, 32480},
        {"message line, last cell", MessageText, 35040, 35040},
        {"label 1516", LabelText, 1516, 36384},
        {"label 1539", LabelText, 1539, 36936},
    };
    // All texts go in before the one load and differ by their number, so reading a neighbour's
    // cell or another region gives the wrong text.
    for (size_t i = 0; i < cases.size(); ++i) Put(cases[i].offset, "text" + std::to_string(i));
    Load();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].text(cases[i].index), "text" + std::to_string(i)) << cases[i].name;
}

// The same stage number leads to two places with different steps, 64 and 128 bytes, so neither
// title may stand in for the other.
TEST_F(TextTableTest, TheTwoStageTitlesAreDifferentCells) {
    Put(StageTitleCells.offset + 64 * 5, "briefing title");
    Put(StageObjectiveCells.offset + 128 * 5, "in-game title");
    Load();
    EXPECT_EQ(StageTitleText(5), "briefing title");
    EXPECT_EQ(StageObjectiveText(5), "in-game title");
}

TEST_F(TextTableTest, SharedMessagesReadTheirOwnCells) {
    struct Case {
        int offset;
        const char* text;
    };
    const auto cases = std::to_array<Case>({
        {MSG_NO_MONEY, "money"},
        {MSG_CANNOT_BUILD, "cannot build"},
        {MSG_NO_ROOM, "room"},
        {MSG_LIMIT, "limit"},
        {MSG_LOW_POWER, "power"},
        {MSG_TORPEDO_HIT, "torpedo"},
        {MSG_NO_CROP, "crop"},
        {MSG_CONVERTED, "converted"},
        {MSG_MINE_HIT, "mine"},
        {MSG_TAKEN_OVER, "taken"},
    });
    // The constant is both where the text is written and what MessageText is asked for.
    for (auto [offset, text] : cases) Put(offset, text);
    Load();
    for (auto [offset, text] : cases) EXPECT_EQ(MessageText(offset), text) << offset;
}

TEST_F(TextTableTest, UnterminatedCellsAreCutAtTheirWidth) {
    file.assign(TextTableSize, 'A');  // not a zero anywhere
    Load();
    EXPECT_EQ(LabelText(LastLabel), std::string(24, 'A'));  // the cell that ends the table
    EXPECT_EQ(MessageText(MSG_MINE_HIT).size(), 64u);
    EXPECT_EQ(BriefingText(3).size(), 1024u);
    // Three bytes remain before the end, so a width of 64 is cut to 3.
    EXPECT_EQ(TextCell(TextTableSize - 3, 64).size(), 3u);  // never past the table
}

TEST_F(TextTableTest, OutOfRangeReadsAreEmpty) {
    // With no zeros in the table, a read that wrongly got through would return text and not pass
    // for an empty cell.
    file.assign(TextTableSize, 'A');
    Load();
    struct Case {
        const char* name;
        std::string_view got;
    };
    // Messages must start exactly on a cell: 32416 and 35104 are one 64-byte cell before the first
    // and after the last. The smallest int must be refused before it is multiplied by the cell
    // width, which would overflow.
    for (auto [name, got] : std::to_array<Case>({
             {"stage 21", StageTitleText(21)},
             {"stage -1", StageObjectiveText(-1)},
             {"briefing 21", BriefingText(21)},
             {"result name 2", ResultNameText(2)},
             {"tooltip 24", TooltipText(24)},
             {"kind 67", KindNameText(67)},
             {"label 1515", LabelText(1515)},
             {"label 1540", LabelText(1540)},
             {"label of a huge number", LabelText(-2147483647 - 1)},
             {"message inside a cell", MessageText(MSG_NO_MONEY + 1)},
             {"message past the region", MessageText(35104)},
             {"message before the region", MessageText(32416)},
             {"negative offset", TextCell(-1, 10)},
             {"offset at the end", TextCell(TextTableSize, 1)},
             {"width 0", TextCell(100, 0)},
         }))
        EXPECT_TRUE(got.empty()) << name;
}

TEST_F(TextTableTest, MissingFileRaisesOneBoxAndKeepsTheTable) {
    TextTable[200] = 'k';
    // Made before the load, so that the box is recorded here. The folder holds no language.gtf at
    // this point.
    os::MessageRecorder boxes;
    LoadLanguage();
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"990857", "90748"}}));
    EXPECT_EQ(TextTable[200], 'k');
}

TEST_F(TextTableTest, AShortFileLeavesNoStaleTextAndALongOneIsCut) {
    // Old text throughout, so any byte that the three-byte file does not overwrite and the load
    // does not clear would be seen.
    TextTable.fill('s');
    dir.Write("language.gtf", std::vector<uint8_t>{'h', 'i', 0});
    LoadLanguage();
    EXPECT_EQ(TextCell(0, 64), "hi");
    EXPECT_TRUE(LabelText(LastLabel).empty());
    EXPECT_EQ(std::count(TextTable.begin() + 3, TextTable.end(), '\0'), TextTableSize - 3);

    file.assign(TextTableSize + 100, 'L');
    // Marks the last byte that belongs to the table; the 100 bytes after it must be dropped, not
    // shift the rest.
    Put(TextTableSize - 1, "Z");
    Load();
    EXPECT_EQ(TextTable.back(), 'Z');
    EXPECT_EQ(LabelText(LastLabel), std::string(23, 'L') + "Z");
}

TEST_F(TextTableTest, KoreanTextsStayCp949Bytes) {
    const std::string cp949 = os::Utf8ToCp949("확인");
    ASSERT_EQ(cp949.size(), 4u);  // two bytes a syllable
    // The bytes go in and come out unchanged. Reading does no conversion, and a caller who wants
    // UTF-8 has to convert the cell's text itself.
    Put(1531 * 24, cp949);
    Load();
    EXPECT_EQ(LabelText(1531), cp949);
    EXPECT_EQ(os::Cp949ToUtf8(LabelText(1531)), "확인");
}

}  // namespace
