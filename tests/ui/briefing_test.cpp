/*
 * Checks how a briefing text is cut into lines and how the screen scrolls those lines over its
 * picture. The wrap tests call the line breaker alone and join its output again to show that no
 * byte is lost. The screen tests put text in the global table, call SetBriefing to draw it into an
 * off-screen image, then call ShowBriefing pass by pass under a fake clock and read pixels back
 * from the primary surface. Table, palette, picture and key state are globals, so the fixture sets
 * them up and puts them back around each test.
 */
#include "ui/briefing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "os/clock.h"
#include "os/gdi_text.h"
#include "os/message_box.h"
#include "os/window.h"
#include "platform/device_context.h"
#include "platform/fst_image.h"
#include "platform/palette.h"
#include "platform/text_table.h"
#include "tests/support/fixtures.h"
#include "tests/ui/screen_fixtures.h"
#include "ui/ui_state.h"
#include "world/record/stage.h"

namespace {

std::string Join(const std::vector<std::string>& lines) {
    return std::accumulate(lines.begin(), lines.end(), std::string());
}

// The width of a line as the wrap counts it.
int Units(const std::string& line) { return static_cast<int>(line.size()) * BriefingCharPixels; }

TEST(BriefingWrap, BreaksAtTheLastSpaceOnceALinePassesTheColumn) {
    const std::string word53(53, 'a');
    const std::string word54(54, 'a');
    // Each syllable is two bytes in CP949, so this is 62 bytes and the doubled text below is 124.
    // An odd limit of 53 bytes would split the 27th character, hence lines of 52, 52 and 20 bytes.
    const std::string hangul = os::Utf8ToCp949("가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다");  // 31
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> want;
    };
    // In the case of 30 a's, a space and 30 b's, the 54th byte passes the column, so the break
    // goes back to the space at index 30 and the second line is 31 bytes long. A line's own
    // leading space is no place to break, or that line would come out empty. The last case passes
    // its length, 13, because a plain literal would end at the zero.
    for (const Case& c : std::vector<Case>{
             {"a short line", "Go now.", {"Go now."}},
             {"nothing", "", {""}},
             {"53 bytes fill the column", word53, {word53}},
             {"a space after them passes it and starts the next line", word53 + " b", {word53, " b"}},
             {"the 54th byte passes it; a space next ends the line there", word54 + " b", {word54, " b"}},
             {"else back to the last space, which starts the next line",
              std::string(30, 'a') + " " + std::string(30, 'b'),
              {std::string(30, 'a'), " " + std::string(30, 'b')}},
             {"a word wider than the column breaks inside the column",
              std::string(120, 'x'),
              {std::string(53, 'x'), std::string(53, 'x'), std::string(14, 'x')}},
             {"and never inside a two-byte character",
              hangul + hangul,
              {(hangul + hangul).substr(0, 52), (hangul + hangul).substr(52, 52), (hangul + hangul).substr(104)}},
             {"a line that starts with its space and then runs on",
              "a " + std::string(100, 'b'),
              {"a", " " + std::string(52, 'b'), std::string(48, 'b')}},
             {"a zero ends the text", std::string("short\0 hidden", 13), {"short"}},
         }) {
        const std::vector<std::string> lines = WrapBriefingText(c.text, BriefingCharPixels);
        EXPECT_EQ(lines, c.want) << c.what;
        // Without a zero, find gives npos and substr keeps the whole text.
        EXPECT_EQ(Join(lines), c.text.substr(0, c.text.find('\0'))) << c.what << ": every byte once, in order";
    }
}

TEST(BriefingWrap, AKoreanBriefingFillsItsLinesWithoutPassingTheColumnButAtASpace) {
    const std::string text = os::Utf8ToCp949(
        "장군, 급보입니다. 바다 건너 적의 배들이 서쪽 해안의 어촌에 상륙했습니다. 놈들은 마을을 불태우고 해안에 "
        "진지를 쌓고 있습니다. 농부들에게 곡식을 거두게 하여 군자금을 모으고, 병영을 세워 병사를 길러 내십시오.");
    const std::vector<std::string> lines = WrapBriefingText(text, BriefingCharPixels);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Join(lines), text);
    // The last line is left out, as no line follows it to be compared with.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        // A line ends where the next begins with its space; only a line whose
        // own last byte passed the column and met a space goes one byte over.
        EXPECT_EQ(lines[i + 1].front(), ' ') << i;
        EXPECT_LE(Units(lines[i]), BriefingColumnPixels + BriefingCharPixels) << i;
        // The next line's first word would not have fitted here. The search starts at 1 to skip
        // the leading space, and if there is no second space the whole next line is taken.
        EXPECT_GT(Units(lines[i] + lines[i + 1].substr(0, lines[i + 1].find(' ', 1))), BriefingColumnPixels) << i;
    }
}

// A palette where the text's colours have entries of their own.
constexpr uint8_t Black = 4, Grey = 7, Yellow = 9, Picture = 30;

class BriefingScreen : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CreateGameFonts()) << "no Hangul font: run scripts/setup"; }
    static void TearDownTestSuite() { ReleaseGameFonts(); }
    void SetUp() override {
        testing_support::OpenMemoryScreen();
        ResetUiState();
        // All other entries are blue, so black and grey text can only land on the entries set
        // below, and a pixel's index tells what was drawn there.
        PalEntries.fill({0, 0, 255, 0});
        PalEntries[Black] = {0, 0, 0, 0};
        PalEntries[Grey] = {200, 200, 200, 0};
        PalEntries[Yellow] = {255, 255, 0, 0};
        testing_support::NameLabelCells();
        ScreenImage.header.width = 640;
        ScreenImage.header.height = 480;
        // One flat index for the whole picture, so that text pixels can't be confused with it.
        ScreenImage.pixels.assign(640 * 480, Picture);
        testing_support::PointAt(5, 5, false);
    }
    void TearDown() override {
        // A test may end with Return still held, by design or through a failed assertion, and the
        // key would then end the next test's briefing.
        os::HoldHeadlessKey(os::vk::Return, false);
        FreeFst(&ScreenImage);
        PalEntries.fill({});
        // SetBriefingText copies no closing zero, so a shorter text needs a cleared cell to end in
        // the right place.
        TextTable.fill('\0');
        CurStage = 0;
        ResetUiState();
        testing_support::ResetDisplayGlobals();
    }
    // Cells are indexed by the stage number itself: stage 2 starts two widths past the offset.
    // Both texts must fit their cells, as the length is not checked here.
    static void SetBriefingText(int stage, const std::string& utf8) {
        const std::string text = os::Utf8ToCp949(utf8);
        std::memcpy(TextTable.data() + BriefingCells.offset + BriefingCells.width * stage, text.data(), text.size());
        const std::string title = os::Utf8ToCp949("제1장 시험");
        std::memcpy(TextTable.data() + StageTitleCells.offset + StageTitleCells.width * stage, title.data(),
                    title.size());
    }
    static uint8_t At(int x, int y) { return lpDDSPrimary->Pixels()[static_cast<size_t>(y) * 640 + x]; }
    // The rows and leftmost column of text on the screen around the band.
    struct Ink {
        // A top of -1 means no text was found; left starts one past the last column so that the
        // first hit replaces it.
        int top = -1, bottom = -1, left = 640;
    };
    static Ink TextOnScreen() {
        Ink ink;
        for (int y = 100; y < 400; ++y)
            for (int x = 0; x < 640; ++x)
                if (At(x, y) == Black || At(x, y) == Grey) {
                    if (ink.top < 0) ink.top = y;
                    ink.bottom = y;
                    ink.left = std::min(ink.left, x);
                }
        return ink;
    }
    // The rows of the text image that hold text.
    static Ink TextInImage() {
        // Index 1 marks the image's empty pixels. Only the rows are filled in here; left keeps its
        // starting value.
        Ink ink;
        const BriefingState& s = Ui.briefing;
        for (int y = 0; y < s.imageHeight; ++y)
            for (int x = 0; x < s.imageWidth; ++x)
                if (s.textImage[static_cast<size_t>(y) * s.imageWidth + x] != 1) {
                    if (ink.top < 0) ink.top = y;
                    ink.bottom = y;
                }
        return ink;
    }
    // One pass a step later.
    int Step() {
        clock.Advance(BriefingStepMs);
        return ShowBriefing();
    }

    // Built before SetUp and destroyed after TearDown, so it covers the whole test.
    os::FakeClock clock{70'000};
    os::MessageRecorder boxes;
};

TEST_F(BriefingScreen, AShortBriefingRisesThroughTheBandAndLeavesAtItsTop) {
    CurStage = 1;
    SetBriefingText(1, "출격하라.");
    SetBriefing();
    const Ink image = TextInImage();
    ASSERT_GE(image.top, BriefingLineTop);
    ASSERT_LT(image.bottom, BriefingLineTop + BriefingLineHeight);
    EXPECT_EQ(ShowBriefing(), -1);
    EXPECT_EQ(TextOnScreen().top, -1) << "one row of the image is up, and it is empty";

    // Starts at 2 because the first ShowBriefing already revealed a row without any time passing.
    // It stops with rows 0 to image.top - 1 revealed, all of them empty.
    for (int step = 2; step <= image.top; ++step) Step();
    EXPECT_EQ(TextOnScreen().top, -1) << "nothing has risen yet";
    // While rising, image row r stands at 380 - revealed + r.
    for (int step = image.top + 1; step <= BriefingBandRows; ++step) {
        // If the text began at image row 5, step 6 would put it at 380 - 6 + 5 = 379, the band's
        // last row. Rows not yet revealed are cut off below, hence the min on the bottom.
        Step();
        const Ink ink = TextOnScreen();
        ASSERT_EQ(ink.top, BriefingBandBottom - step + image.top) << step;
        ASSERT_EQ(ink.bottom, std::min(BriefingBandBottom - 1, BriefingBandBottom - step + image.bottom)) << step;
        ASSERT_GE(ink.left, BriefingColumnX(1)) << step;
    }
    EXPECT_EQ(TextOnScreen().top, BriefingBandTop + image.top) << "at the top of the band";
    // Then it moves up through the band's top, cut off there.
    for (int up = 1; up <= image.bottom; ++up) {
        // Each step drops one more image row at the top. At the last one only row image.bottom is
        // left, standing on the band's first row.
        Step();
        const Ink ink = TextOnScreen();
        ASSERT_EQ(ink.top, BriefingBandTop + std::max(image.top - up, 0)) << up;
        ASSERT_EQ(ink.bottom, BriefingBandTop + image.bottom - up) << up;
    }
    Step();
    EXPECT_EQ(TextOnScreen().top, -1) << "gone through the top";
    for (int more = 0; more < 800; ++more) Step();
    EXPECT_EQ(TextOnScreen().top, -1) << "and it stays gone";
    EXPECT_LE(Ui.briefing.firstRow, Ui.briefing.revealed);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(BriefingScreen, TheTextMovesOnlyOnceATenthOfASecondHowEverOftenTheScreenRuns) {
    CurStage = 2;
    SetBriefingText(2, "전진.");
    SetBriefing();
    ShowBriefing();
    for (int pass = 0; pass < 9; ++pass) {
        clock.Advance(10);
        ShowBriefing();
    }
    // Nine passes of 10 ms make 90 ms, short of a step; the tenth completes it.
    EXPECT_EQ(Ui.briefing.revealed, 1);
    clock.Advance(10);
    ShowBriefing();
    EXPECT_EQ(Ui.briefing.revealed, 2);
    // A slow screen still takes one step a pass: the text never jumps.
    clock.Advance(1000);
    ShowBriefing();
    EXPECT_EQ(Ui.briefing.revealed, 3);
    // Between steps nothing is shown, so the screen keeps the last step's picture.
    lpDDSPrimary->Pixels()[200 * 640 + 300] = 77;
    // The late pass above restarted the wait from its own time. If the missed steps were still
    // owed, this pass would draw and overwrite the 77.
    clock.Advance(50);
    ShowBriefing();
    EXPECT_EQ(At(300, 200), 77);
}

TEST_F(BriefingScreen, EachCampaignHasItsColumnAndTheTitleStandsAboveTheBand) {
    // Stages 13 and 14 lie on either side of the change of campaign, where the column moves from x
    // 280 to 60.
    for (int stage : {13, 14}) {
        CurStage = stage;
        // Forty bytes without a space stay on one line, and a wide letter at its start makes the
        // left edge easy to measure.
        SetBriefingText(stage, std::string(40, 'W'));
        SetBriefing();
        ShowBriefing();
        for (int step = 0; step < BriefingBandRows; ++step) Step();
        const Ink ink = TextOnScreen();
        EXPECT_GE(ink.left, BriefingColumnX(stage)) << stage;
        EXPECT_LT(ink.left, BriefingColumnX(stage) + 4) << stage;
        EXPECT_EQ(BriefingColumnX(stage), stage == 13 ? 280 : 60);
        // The picture shows between the letters.
        EXPECT_EQ(At(639, 200), Picture);
        int yellow = 0;
        for (int y = 80; y < 100; ++y)
            for (int x = 150; x < 300; ++x) yellow += At(x, y) == Yellow;
        EXPECT_GT(yellow, 30) << stage;
    }
}

TEST_F(BriefingScreen, OkOrEnterEndsItAndNothingElseDoes) {
    CurStage = 1;
    SetBriefingText(1, "출격하라.");
    SetBriefing();
    EXPECT_EQ(ShowBriefing(), -1);
    // This gives 454, 426, inside the button; 70 pixels to the left is 384, outside it.
    const int okX = 640 - 250 + 64, okY = 480 - 70 + 16;
    EXPECT_EQ(testing_support::ClickOn(okX, okY, ShowBriefing), 1);
    // The briefing is not set up again after the click that returned 1, so this also shows that
    // the result is not kept from one pass to the next.
    EXPECT_EQ(testing_support::ClickOn(okX - 70, okY, ShowBriefing), -1) << "beside the button";
    os::HoldHeadlessKey(os::vk::Return, true);
    EXPECT_EQ(ShowBriefing(), 1);
    os::HoldHeadlessKey(os::vk::Return, false);

    // Held on the very first pass, it ends the briefing at once.
    SetBriefing();
    os::HoldHeadlessKey(os::vk::Return, true);
    EXPECT_EQ(ShowBriefing(), 1);
    FreeBriefing();
    EXPECT_TRUE(Ui.briefing.textImage.empty());
}

}  // namespace
