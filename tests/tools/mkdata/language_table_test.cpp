/*
 * Builds the game's table of texts with the tool and checks it from the reading side: the cells
 * the game looks up are filled, each text decodes back to its source, and the bytes between
 * regions stay zero. Further tests measure the texts against the places where they are drawn, and
 * feed the builder bad lists, which must give an empty table and a message naming the cell. The
 * last test writes the table to a temporary folder and loads it through the game's loader, so it
 * borrows the global DataPath and TextTable and puts them back in order afterwards.
 */
#include "tools/mkdata/language_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "os/gdi_text.h"
#include "os/message_box.h"
#include "platform/paths.h"
#include "platform/text_table.h"
#include "tools/mkdata/file_writer.h"

namespace {

using tools::BuildLanguageTable;
using tools::LanguageText;

// The result is a view into the caller's text, so that text must outlive it.
std::string_view AsChars(std::u8string_view text) { return {reinterpret_cast<const char*>(text.data()), text.size()}; }

// The bytes of a cell up to its first zero, or all of them when it has none.
std::string_view CellText(const std::vector<uint8_t>& table, int offset, int width) {
    // A cell without a zero comes back at its full width. The tests use this to tell a text that
    // ends in its cell from one that fills it. The view points into the table, and the offset and
    // width must lie inside it.
    const char* cell = reinterpret_cast<const char*>(table.data()) + offset;
    const void* zero = std::memchr(cell, 0, static_cast<size_t>(width));
    return {cell, zero ? static_cast<size_t>(static_cast<const char*>(zero) - cell) : static_cast<size_t>(width)};
}

// The regions whose cells are walked one by one to check their terminators.
constexpr auto Regions =
    std::to_array<TextRegion>({StageTitleCells, StageObjectiveCells, BriefingCells, ResultNameCells, TooltipCells,
                               KindNameCells, MessageCells, LabelCells});

// The name appears in failure messages; offset and width are in bytes from the start of the table.
struct NamedCell {
    std::string name;
    int offset;
    int width;
};

// Every cell some screen, panel or script reads, listed from the game's side
// rather than from the texts, so a forgotten text shows up as an empty cell.
std::vector<NamedCell> CellsTheGameReads() {
    std::vector<NamedCell> cells;
    // Both ends are included. The cell index counts from the region's start, so first = 1 leaves
    // cell 0 unchecked, as for the stage texts, whose cell number is the stage number.
    auto addRegion = [&](const char* name, const TextRegion& region, int first, int last) {
        for (int i = first; i <= last; ++i)
            cells.push_back({name + std::to_string(i), region.offset + region.width * i, region.width});
    };
    addRegion("briefing-screen title of stage ", StageTitleCells, 1, 20);
    addRegion("in-game title of stage ", StageObjectiveCells, 1, 20);
    addRegion("briefing of stage ", BriefingCells, 1, 20);
    addRegion("result name ", ResultNameCells, 0, 1);
    addRegion("tooltip ", TooltipCells, 0, 23);
    addRegion("kind name ", KindNameCells, 0, 66);
    struct Message {
        int offset;
        const char* shownBy;
    };
    // Message cells are listed by byte offset, not by index, and all take the width of the message
    // region. The second field goes into the failure text so that an empty cell can be traced to
    // its user.
    for (auto [offset, shownBy] : std::to_array<Message>({
             {MSG_NO_MONEY, "named"},    {MSG_CANNOT_BUILD, "named"}, {MSG_NO_ROOM, "named"},
             {MSG_LIMIT, "named"},       {MSG_LOW_POWER, "named"},    {MSG_TORPEDO_HIT, "named"},
             {MSG_NO_CROP, "named"},     {MSG_CONVERTED, "named"},    {MSG_MINE_HIT, "named"},
             {MSG_TAKEN_OVER, "named"},  {32928, "stage 14"},         {32992, "stage 14"},
             {33056, "stage 14"},        {33120, "stage 14"},         {33248, "stage 6"},
             {33504, "stages 7 and 17"}, {33696, "stage 6"},          {33760, "stage 6"},
             {33824, "stage 9"},         {33888, "stage 9"},          {33952, "stage 9"},
             {34016, "stage 9"},         {34080, "stage 12"},         {34144, "stage 12"},
             {34208, "stage 12"},        {34272, "stage 12"},         {34336, "stage 12"},
             {34464, "auto-attack on"},  {34528, "auto-attack off"},  {34912, "auto-attack refused"},
             {34976, "a player left"},   {35040, "network given up"},
         }))
        cells.push_back({"message " + std::to_string(offset) + " (" + shownBy + ")", offset, MessageCells.width});
    // Labels are found at label * LabelWidth from the start of the whole table, not from the start
    // of their region. Labels 1535 to 1537 are not required to hold a text.
    for (int label = FirstLabel; label <= LastLabel; ++label)
        if (label < 1535 || label > 1537)
            cells.push_back({"label " + std::to_string(label), label * LabelWidth, LabelWidth});
    return cells;
}

// Lines of the briefing screen's wrap: every byte 10 pixels in a 530-pixel
// column, a line broken at its last space. -1 for a word wider than the column.
int WrappedLines(std::string_view text) {
    // Empty text counts as one line. 53 bytes fill the column exactly (530 pixels), and the 54th
    // takes the width to 540 and forces a break.
    int lines = 1;
    int width = 0;
    size_t lineStart = 0;
    size_t lastSpace = std::string_view::npos;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') lastSpace = i;
        width += 10;
        if (width <= 530) {
            ++i;
            continue;
        }
        size_t next;
        // When the byte after the overflowing one is a space, the word ends there and stays on
        // this line, which then holds 54 bytes. Otherwise the line goes back to its last space.
        if (i + 1 < text.size() && text[i + 1] == ' ')
            next = i + 1;
        else if (lastSpace != std::string_view::npos && lastSpace > lineStart)
            next = lastSpace;
        else
            return -1;
        ++lines;
        width = 0;
        lastSpace = std::string_view::npos;
        // The new line begins with the space it was broken at, and that space counts 10 pixels
        // again. Since a break needs lastSpace > lineStart, this leading space can't be chosen a
        // second time, so the loop moves forward or returns -1.
        lineStart = i = next;
    }
    return lines;
}

class LanguageTable : public ::testing::Test {
  protected:
    // googletest makes a new fixture object for each test, so each one gets a freshly built table.
    std::vector<uint8_t> table = BuildLanguageTable();
};

TEST_F(LanguageTable, IsAsLongAsTheTextTable) { EXPECT_EQ(table.size(), static_cast<size_t>(TextTableSize)); }

TEST_F(LanguageTable, EveryCellTheGameReadsHoldsAText) {
    // The builder returns an empty table when it refuses a text. Stopping here keeps the cell
    // lookups below from reading outside it; the other table tests begin the same way.
    ASSERT_EQ(table.size(), static_cast<size_t>(TextTableSize));
    for (const NamedCell& cell : CellsTheGameReads()) {
        // The width the tool gives for this offset must match the game's side of the list, which
        // also shows that the offset is the start of a cell.
        ASSERT_EQ(tools::LanguageCellWidth(cell.offset), cell.width) << cell.name;
        EXPECT_FALSE(CellText(table, cell.offset, cell.width).empty()) << cell.name;
    }
}

TEST_F(LanguageTable, EveryTextReadsBackAsItWasWritten) {
    ASSERT_EQ(table.size(), static_cast<size_t>(TextTableSize));
    for (const LanguageText& text : tools::LanguageTexts()) {
        const int width = tools::LanguageCellWidth(text.offset);
        ASSERT_GT(width, 0) << text.offset;
        // The comparison is made in UTF-8 after decoding, so a character that changed on its way
        // through CP949 shows up here.
        EXPECT_EQ(os::Cp949ToUtf8(CellText(table, text.offset, width)), AsChars(text.text)) << text.offset;
        // Some texts are pasted into printf-style formats, where a '%' would
        // be taken for a conversion.
        EXPECT_EQ(AsChars(text.text).find('%'), std::string_view::npos) << text.offset;
    }
}

TEST_F(LanguageTable, EveryCellEndsInsideItsWidth) {
    ASSERT_EQ(table.size(), static_cast<size_t>(TextTableSize));
    for (const TextRegion& region : Regions)
        for (int i = 0; i < region.cells; ++i) {
            const int offset = region.offset + region.width * i;
            // Strictly less: CellText returns the full width when there is no zero, so a text that
            // fills its cell to the last byte fails.
            EXPECT_LT(CellText(table, offset, region.width).size(), static_cast<size_t>(region.width)) << offset;
        }
}

TEST_F(LanguageTable, NothingIsWrittenBesideTheTexts) {
    ASSERT_EQ(table.size(), static_cast<size_t>(TextTableSize));
    // The unread head and the gaps between regions.
    struct Span {
        int begin, end;
    };
    // Each pair is half open, from the end of one region to the start of the next, so the first
    // byte of a region is not tested.
    for (auto [begin, end] : std::to_array<Span>({{0, StageTitleCells.offset},
                                                  {BriefingCells.End(), ResultNameCells.offset},
                                                  {KindNameCells.End(), MessageCells.offset},
                                                  {MessageCells.End(), LabelCells.offset}}))
        for (int i = begin; i < end; ++i) ASSERT_EQ(table[static_cast<size_t>(i)], 0) << "byte " << i;
    // Every text reads back at its cell, so with as many non-zero bytes as the
    // texts hold there is nothing else anywhere, also not after a terminator.
    size_t textBytes = 0;
    // Counted in CP949 bytes, as stored, not in UTF-8 bytes: a Hangul syllable takes two bytes in
    // the table but three in the source text.
    for (const LanguageText& text : tools::LanguageTexts()) textBytes += os::Utf8ToCp949(AsChars(text.text)).size();
    EXPECT_EQ(static_cast<size_t>(std::count_if(table.begin(), table.end(), [](uint8_t b) { return b != 0; })),
              textBytes);
}

TEST_F(LanguageTable, TheTwoTitlesOfAStageDiffer) {
    ASSERT_EQ(table.size(), static_cast<size_t>(TextTableSize));
    for (int stage = 1; stage <= 20; ++stage)
        EXPECT_NE(
            CellText(table, StageTitleCells.offset + StageTitleCells.width * stage, StageTitleCells.width),
            CellText(table, StageObjectiveCells.offset + StageObjectiveCells.width * stage, StageObjectiveCells.width))
            << "stage " << stage;
}

// The fixture's table and a second build must agree byte for byte.
TEST_F(LanguageTable, ComesOutTheSameEveryTime) { EXPECT_EQ(BuildLanguageTable(), table); }

TEST_F(LanguageTable, TextsFitWhereTheyAreShown) {
    ASSERT_EQ(table.size(), static_cast<size_t>(TextTableSize));
    // A briefing is drawn 25 rows a line from row 10 into a 480-row image in
    // a 14-pixel font: 19 lines at the most.
    for (int stage = 1; stage <= 20; ++stage) {
        const int lines =
            WrappedLines(CellText(table, BriefingCells.offset + BriefingCells.width * stage, BriefingCells.width));
        // Also catches the -1 of a word that can't be broken, which the upper limit alone would
        // let through.
        EXPECT_GE(lines, 1) << "stage " << stage;
        EXPECT_LE(lines, 19) << "stage " << stage;
    }
    // The in-game title runs from x 160 on a 640-pixel screen in the 15-pixel
    // font, about 7.5 pixels a byte.
    for (int stage = 1; stage <= 20; ++stage)
        EXPECT_LE(
            CellText(table, StageObjectiveCells.offset + StageObjectiveCells.width * stage, StageObjectiveCells.width)
                .size(),
            64u)
            << "stage " << stage;
    // Menu items keep a copy of their label in 20 bytes.
    for (int label = FirstLabel; label <= LastLabel; ++label)
        EXPECT_LE(CellText(table, label * LabelWidth, LabelWidth).size(), 19u) << "label " << label;
}

TEST(LanguageTableBuilder, RefusesATextThatDoesNotBelongWhereItIsPut) {
    const std::u8string fifteenSyllables(u8"가나다라마바사아자차카타파하가");  // 30 bytes in CP949
    // 32 bytes fill a tooltip cell completely and leave no room for the terminating zero, so this
    // is the shortest text of whole syllables that must be refused.
    const std::u8string sixteenSyllables = fifteenSyllables + u8"나";
    struct Case {
        const char* name;
        std::vector<LanguageText> texts;
        int namedCell;
    };
    // Each case breaks one rule, and namedCell is the offset the error message has to mention. In
    // the last case both texts would fit alone; it is the second use of the cell that is refused.
    const std::vector<Case> cases{
        {"one byte too long for a tooltip", {{TooltipCells.offset, sixteenSyllables}}, TooltipCells.offset},
        {"too long for a label", {{1530 * LabelWidth, u8"열두글자가넘는아주긴라벨"}}, 1530 * LabelWidth},
        {"inside a cell", {{MSG_NO_MONEY + 2, u8"돈"}}, MSG_NO_MONEY + 2},
        {"in the unread head", {{0, u8"머리"}}, 0},
        {"between regions", {{BriefingCells.End(), u8"틈"}}, BriefingCells.End()},
        {"past the table", {{TextTableSize, u8"끝"}}, TextTableSize},
        {"empty", {{MSG_LIMIT, u8""}}, MSG_LIMIT},
        {"not in CP949", {{MSG_LIMIT, u8"한계 \U0001F600"}}, MSG_LIMIT},
        {"two texts in one cell", {{MSG_LIMIT, u8"하나"}, {MSG_LIMIT, u8"둘"}}, MSG_LIMIT},
    };
    for (const Case& c : cases) {
        // The capture must be ended by GetCapturedStderr before the next round starts another one,
        // so nothing between the two may leave the loop.
        testing::internal::CaptureStderr();
        const std::vector<uint8_t> built = BuildLanguageTable(c.texts);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(built.empty()) << c.name;
        // The search is for the decimal offset anywhere in the message, so the wording can change
        // freely as long as the number stays.
        EXPECT_NE(said.find(std::to_string(c.namedCell)), std::string::npos) << c.name << ": " << said;
    }
}

TEST(LanguageTableBuilder, TakesATextThatJustFits) {
    const std::u8string fifteenSyllables(u8"가나다라마바사아자차카타파하가");
    // Offset + 32 is the second tooltip cell. Its 30 bytes of text leave two for the terminator,
    // the nearest that two-byte syllables come to the limit.
    const std::vector<uint8_t> built =
        BuildLanguageTable(std::vector<LanguageText>{{TooltipCells.offset + 32, fifteenSyllables}});
    ASSERT_EQ(built.size(), static_cast<size_t>(TextTableSize));
    EXPECT_EQ(os::Cp949ToUtf8(CellText(built, TooltipCells.offset + 32, 32)), AsChars(fifteenSyllables));
    EXPECT_EQ(CellText(built, TooltipCells.offset + 32, 32).size(), 30u);
}

// The game's own loader sees the file the data set ships.
TEST(LanguageTableFile, LoadsIntoTheTextTableUnchanged) {
    const std::vector<uint8_t> bytes = BuildLanguageTable();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(TextTableSize));
    // mkdtemp replaces the six X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tovan_language_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    ASSERT_TRUE(tools::WriteDataFile(dir, "language.gtf", bytes));

    const std::string savedPath = DataPath;
    // The closing slash is part of the value, since the path is used as a prefix for file names.
    DataPath = dir.string() + "/";
    TextTable.fill('\x7f');  // stale bytes must all be replaced
    os::MessageRecorder boxes;
    LoadLanguage();
    // Put back before the checks, so that a failing one can't leave later tests reading from the
    // temporary folder.
    DataPath = savedPath;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);

    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(std::memcmp(TextTable.data(), bytes.data(), bytes.size()), 0);
    EXPECT_EQ(KindNameText(0), CellText(bytes, KindNameCells.offset, KindNameCells.width));
    EXPECT_EQ(LabelText(LastLabel), CellText(bytes, LastLabel * LabelWidth, LabelWidth));
    // The table is global; clearing it keeps these texts from reaching tests that run later in the
    // same process.
    TextTable.fill('\0');
}

}  // namespace
