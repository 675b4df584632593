/*
 * Runs the staff roll on a screen held in memory with a fake clock and checks where its text
 * lands, how fast it rises and which key ends it. InitStaffRoll resets the roll, and each
 * StaffRoll call then moves it by the time passed, draws it and returns 1 once Enter is down. The
 * tests find the text by its palette index in the visible surface.
 */
#include "ui/staff_roll.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "os/clock.h"
#include "os/window.h"
#include "platform/device_context.h"
#include "platform/fst_image.h"
#include "platform/palette.h"
#include "tests/support/fixtures.h"
#include "ui/ui_state.h"

namespace {

constexpr uint8_t Black = 4, Yellow = 9, Picture = 30;

class StaffRollScreen : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CreateGameFonts()) << "no Hangul font: run scripts/setup"; }
    static void TearDownTestSuite() { ReleaseGameFonts(); }
    void SetUp() override {
        testing_support::OpenMemoryScreen();
        ResetUiState();
        // All other entries are blue, so black and yellow text can only come out as indexes 4 and
        // 9, which the pixel checks rely on.
        PalEntries.fill({0, 0, 255, 0});
        PalEntries[Black] = {0, 0, 0, 0};
        PalEntries[Yellow] = {255, 255, 0, 0};
        ScreenImage.header.width = 640;
        ScreenImage.header.height = 480;
        ScreenImage.pixels.assign(640 * 480, Picture);
    }
    void TearDown() override {
        // A test may end with Enter still held, which would end the next roll at once.
        os::HoldHeadlessKey(os::vk::Return, false);
        FreeFst(&ScreenImage);
        PalEntries.fill({});
        ResetUiState();
        testing_support::ResetDisplayGlobals();
    }
    static uint8_t At(int x, int y) { return lpDDSPrimary->Pixels()[static_cast<size_t>(y) * 640 + x]; }
    // The first screen row with yellow ink, -1 for none.
    static int FirstYellowRow() {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (At(x, y) == Yellow) return y;
        return -1;
    }

    os::FakeClock clock{90'000};
};

TEST_F(StaffRollScreen, TheLinesStartLowOnThePictureWithTheirShadows) {
    InitStaffRoll();
    EXPECT_EQ(Ui.staffRoll.lines.size(), StaffRollLines.size() - 1) << "the closing \"*\" is not shown";
    EXPECT_EQ(StaffRollLines.back(), "*");
    EXPECT_EQ(StaffRoll(), 0);
    const int first = FirstYellowRow();
    EXPECT_GE(first, StaffRollStartY);
    EXPECT_LT(first, StaffRollStartY + 8);
    int shadow = 0;
    for (int y = first; y < 480; ++y)
        for (int x = 50; x < 300; ++x) shadow += At(x, y) == Black;
    EXPECT_GT(shadow, 20);
    EXPECT_EQ(At(20, 300), Picture);
}

TEST_F(StaffRollScreen, ItRisesAPixelEvery30MsHowEverOftenItIsDrawn) {
    for (uint32_t every : {5u, 10u, 45u, 100u, 300u}) {
        InitStaffRoll();
        StaffRoll();
        for (uint32_t passed = 0; passed < 900; passed += every) {
            clock.Advance(every);
            StaffRoll();
        }
        // Rounds 900 up to whole passes; each interval listed divides it, so it stays 900. Then
        // 899 / 30 = 29 rows: a step needs its 30 ms to be over, not just reached.
        const uint32_t elapsed = (900 + every - 1) / every * every;
        EXPECT_EQ(Ui.staffRoll.top, StaffRollStartY - static_cast<int>((elapsed - 1) / StaffRollStepMs)) << every;
    }
    // Long after the last line has gone it stops, off the screen.
    clock.Advance(600'000);
    StaffRoll();
    EXPECT_EQ(FirstYellowRow(), -1);
    // Ten minutes would be about 20000 steps, so this bound shows that the roll stops moving.
    EXPECT_GT(Ui.staffRoll.top, -StaffRollLineHeight * 40);
}

TEST_F(StaffRollScreen, OnlyEnterEndsIt) {
    InitStaffRoll();
    for (uint32_t key : {os::vk::Escape, os::vk::Space}) {
        os::HoldHeadlessKey(key, true);
        EXPECT_EQ(StaffRoll(), 0);
        os::HoldHeadlessKey(key, false);
    }
    os::HoldHeadlessKey(os::vk::Return, true);
    EXPECT_EQ(StaffRoll(), 1);
}

}  // namespace
