/*
 * Covers the player's graphics set-up: choosing a mode and making its surfaces, listing modes,
 * locking a surface and turning colours into pixel values. Most tests put a real or a refusing
 * display in lpDD, call a step and compare the globals and message boxes it leaves. The steps
 * depend on each other, since a mode sets the depth and PixelFormat, and these, with the palette
 * at 8 bits, decide what MatchColor and BuildColorCube produce.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/movie/player/player_fakes.h"

namespace {

using Box = os::MessageRecorder::Box;
using os::SurfaceStatus;
using player_testing::PlayerTest;
using player_testing::ScriptedSurface;
using player_testing::TestDisplay;

using PlayerGraphics = PlayerTest;

TEST_F(PlayerGraphics, ModeTableSetsSizeAndDepthEvenWhenTheDisplayRefuses) {
    struct Case {
        int mode, width, height, bits;
    };
    auto display = std::make_unique<TestDisplay>();
    display->refuseMode = true;
    lpDD = std::move(display);
    // Row order matters, because each row starts from the globals the row before it left: 9 keeps
    // the 640 x 480 at 16 bits of mode 6, and 0 keeps the 1024 x 768 of mode 8.
    for (auto [mode, width, height, bits] : std::to_array<Case>({
             {1, 320, 200, 8},
             {5, 1280, 1024, 8},
             {6, 640, 480, 16},
             {9, 640, 480, 16},  // not in the table: the previous values stay
             {8, 1024, 768, 16},
             {0, 1024, 768, 16},
             {2, 640, 480, 8},
             {7, 800, 600, 16},
             {3, 800, 600, 8},
             {4, 1024, 768, 8},
         })) {
        EXPECT_EQ(SetVideoMode(mode, LevelExclusiveFullScreen), 0) << mode;
        EXPECT_EQ(VideoMode, mode);
        EXPECT_EQ(ScreenWidth, width) << mode;
        EXPECT_EQ(ScreenHeight, height) << mode;
        EXPECT_EQ(ScreenBitsPerPixel, bits) << mode;
    }
    EXPECT_TRUE(boxes.Boxes().empty());  // a refused mode is not reported
    EXPECT_FALSE(lpDDSPrimary);
}

TEST_F(PlayerGraphics, SixteenBitModeHasAFlippingPrimaryAndItsBackBuffer) {
    lpDD = os::Display::Create(nullptr);
    ASSERT_EQ(SetVideoMode(6, LevelExclusiveFullScreen), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    ASSERT_TRUE(lpDDSPrimary);
    EXPECT_EQ(lpDD->CurrentMode(), (os::DisplayMode{640, 480, 16}));
    EXPECT_EQ(lpDDSPrimary->BitsPerPixel(), 16);
    ASSERT_NE(lpDDSBack, nullptr);
    // In full screen lpDDSBack points at the primary's own back buffer; in a window, below, it is
    // a separate surface.
    EXPECT_EQ(lpDDSBack, lpDDSPrimary->BackBuffer());
    EXPECT_EQ(lpDDSBack->BitsPerPixel(), 16);
    // The lock published the pitch in pixels, and the lock is given back.
    EXPECT_EQ(DrawTarget.pitch, 640);
    EXPECT_EQ(DrawTarget.height, 480);
    EXPECT_EQ(SurfaceLocked, 0);
    // Three shifts, then three scales, for red, green and blue. A scale is 256 over the number of
    // levels: 5 bits give 256 / 32 = 8 and 6 bits give 256 / 64 = 4.
    EXPECT_EQ(PixelFormat, (PixelFormatRecord{11, 5, 0, 8, 4, 8}));

    // An 8-bit mode reads its byte as 3:3:2, and has no back buffer in a window.
    ASSERT_EQ(SetVideoMode(2, LevelNormal), 1);
    EXPECT_EQ(PixelFormat, (PixelFormatRecord{5, 2, 0, 32, 32, 64}));
    EXPECT_EQ(lpDDSPrimary->BackBuffer(), nullptr);
    ASSERT_NE(lpDDSBack, nullptr);
    EXPECT_EQ(lpDDSBack->Width(), 640);
    EXPECT_EQ(lpDDSBack->BitsPerPixel(), 8);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PlayerGraphics, EachRefusedSurfaceHasItsBox) {
    struct Case {
        const char* name;
        int level;
        bool refusePrimary, withoutBackBuffer, refuseSurfaces;
        std::vector<Box> want;
    };
    for (const Case& c : std::vector<Case>{
             {"primary", LevelExclusiveFullScreen, true, false, false, {{"12000", "Error"}, {"80004005", "code"}}},
             {"back buffer", LevelExclusiveFullScreen, false, true, false, {{"GetAttachedSurface", "Error"}}},
             {"windowed primary", LevelNormal, true, false, false, {{"Create Surface", "Error"}}},
             {"windowed back", LevelNormal, false, false, true, {{"Create Surface2", "Error"}}},
             {"another level", 7, false, false, false, {}},
         }) {
        // The fixture resets once before the whole test, so each row has to drop the surfaces and
        // display of the one before.
        player_testing::ResetPlayer();
        boxes.Clear();
        auto display = std::make_unique<TestDisplay>();
        display->refusePrimary = c.refusePrimary;
        // The primary itself is still made in this case, but with no back buffers, so the failure
        // comes from asking for the attached surface.
        display->withoutBackBuffer = c.withoutBackBuffer;
        display->refuseSurfaces = c.refuseSurfaces;
        lpDD = std::move(display);
        EXPECT_EQ(SetVideoMode(6, c.level), 0) << c.name;
        EXPECT_EQ(boxes.Boxes(), c.want) << c.name;
        EXPECT_EQ(lpDDSBack, nullptr) << c.name;
        EXPECT_EQ(lpDD->CurrentMode().bitsPerPixel, 16) << c.name;  // the mode stays set
    }
}

TEST_F(PlayerGraphics, EnumerationKeepsAtMostNineteenModes) {
    auto display = std::make_unique<TestDisplay>();
    // Twenty-five modes of widths 640 to 664; the nineteen kept end at index 18, width 658.
    for (int i = 0; i < 25; ++i) display->modes.push_back({640 + i, 480, 16});
    lpDD = std::move(display);
    EXPECT_EQ(EnumVideoModes(), 19);
    EXPECT_EQ(Platform.videoModeCount, 19);
    EXPECT_EQ(Platform.videoModes[18].width, 658);
    EXPECT_EQ(HasVideoMode(658, 480, 16), 1);
    EXPECT_EQ(HasVideoMode(659, 480, 16), 0);  // the 20th
    lpDD.reset();
    EXPECT_EQ(EnumVideoModes(), -1);
}

TEST_F(PlayerGraphics, LockGivesUpOnABusySurfaceAndCountsThePitchInPixels) {
    struct Case {
        const char* name;
        std::vector<SurfaceStatus> script;
        // Still drawing and lost lead to another attempt, so attempts is the length of the script
        // plus the one that succeeds; busy and failed end it at the first.
        int want, attempts;
        std::vector<Box> wantBoxes;
    };
    for (const Case& c : std::vector<Case>{
             {"free", {}, 1, 1, {}},
             {"still drawing, then free", {SurfaceStatus::StillDrawing, SurfaceStatus::StillDrawing}, 1, 3, {}},
             {"lost, restored", {SurfaceStatus::Lost}, 1, 2, {}},
             {"busy", {SurfaceStatus::Busy}, 0, 1, {{"887601ae", "000"}, {"SurfaceBusy Error", "Error"}}},
             {"refused", {SurfaceStatus::Failed}, 0, 1, {{"80004005", "000"}}},
         }) {
        boxes.Clear();
        ScriptedSurface surface(nullptr, 20, 6, 16, false, 56);  // 28 pixels a row
        surface.script.assign(c.script.begin(), c.script.end());
        EXPECT_EQ(LockSurface(&surface), c.want) << c.name;
        EXPECT_EQ(surface.lockAttempts, c.attempts) << c.name;
        EXPECT_EQ(boxes.Boxes(), c.wantBoxes) << c.name;
        EXPECT_EQ(SurfaceLocked, c.want) << c.name;
        if (c.want) {
            EXPECT_EQ(DrawTarget.bits, surface.Pixels().data()) << c.name;
            EXPECT_EQ(DrawTarget.pitch, 28) << c.name;
            EXPECT_EQ(DrawTarget.height, 6) << c.name;
            // DrawTarget points into this local surface, so the lock has to be given back before
            // the row ends and the surface is destroyed.
            UnlockSurface(&surface);
        }
    }
}

TEST(PlayerPixelFormat, ShiftsAndScalesFollowTheMasks) {
    struct Case {
        const char* name;
        int bits;
        uint32_t red, green, blue;
        // Each shift is the position of the mask's lowest bit. A component without a mask takes
        // its 5:6:5 values by itself, so a missing green gives shift 5 and scale 4 beside red at
        // 10. Ten bits have 1024 levels, more than 256, and the scale stops at 1 so that it can
        // still divide.
        PixelFormatRecord want;
    };
    for (const Case& c : std::vector<Case>{
             {"5:6:5", 16, 0xF800, 0x07E0, 0x001F, {11, 5, 0, 8, 4, 8}},
             {"5:5:5", 16, 0x7C00, 0x03E0, 0x001F, {10, 5, 0, 8, 8, 8}},
             {"blue high", 16, 0x001F, 0x07E0, 0xF800, {0, 5, 11, 8, 4, 8}},
             {"8 bits reads 3:3:2", 8, 0xF800, 0x07E0, 0x001F, {5, 2, 0, 32, 32, 64}},
             {"no masks", 16, 0, 0, 0, {11, 5, 0, 8, 4, 8}},
             {"no green mask", 16, 0x7C00, 0, 0x001F, {10, 5, 0, 8, 4, 8}},
             {"a 10-bit component", 16, 0x3FF00000, 0x000FFC00, 0x000003FF, {20, 10, 0, 1, 1, 1}},
         }) {
        EXPECT_EQ(PixelFormatFromMasks(c.bits, c.red, c.green, c.blue), c.want) << c.name;
    }
}

TEST_F(PlayerGraphics, SixteenBitColoursArePixelsOfTheFormat) {
    lpDD = os::Display::Create(nullptr);
    ASSERT_EQ(SetVideoMode(6, LevelExclusiveFullScreen), 1);
    EXPECT_EQ(MatchColor(255, 255, 255), 0xFFFF);
    EXPECT_EQ(MatchColor(8, 4, 8), 0x0821);
    EXPECT_EQ(MatchColor(7, 3, 7), 0);
    BuildColorCube();
    for (auto [r, g, b] : std::to_array<std::array<int, 3>>({{0, 0, 0}, {31, 63, 31}, {1, 2, 3}, {16, 0, 9}}))
        EXPECT_EQ(ColourCube[ColourCubeIndex(r, g, b)], (r << 11) | (g << 5) | b) << r << " " << g << " " << b;

    // The same cube on a 5:5:5 screen drops the lowest green bit.
    PixelFormat = PixelFormatFromMasks(16, 0x7C00, 0x03E0, 0x001F);
    // The cube keeps the pixels worked out when it was built, so a new format shows in it only
    // after another build. Green 63 loses a bit and becomes 31, giving 31 << 10 | 31 << 5 | 31 =
    // 0x7FFF.
    BuildColorCube();
    EXPECT_EQ(ColourCube[ColourCubeIndex(31, 63, 31)], 0x7FFF);
    EXPECT_EQ(ColourCube[ColourCubeIndex(0, 1, 0)], 0);
    EXPECT_EQ(ColourCube[ColourCubeIndex(0, 2, 0)], 1 << 5);
}

TEST_F(PlayerGraphics, EightBitColoursAreTheNearestPaletteIndex) {
    std::array<os::PaletteEntry, 256> entries{};
    // The fixture leaves the depth at 8 bits, which makes MatchColor search the palette. White
    // fills the unused entries so that ties exist and the lowest index must win.
    entries.fill({255, 255, 255, 0});
    entries[0] = {0, 0, 0, 0};
    entries[7] = {200, 0, 0, 0};
    entries[9] = {200, 0, 0, 0};  // the same colour later: never chosen
    entries[12] = {0, 0, 250, 0};
    entries[40] = {100, 100, 100, 0};
    struct Case {
        int r, g, b;
        uint16_t want;
    };
    // Without a palette every entry is black.
    EXPECT_EQ(MatchColor(200, 0, 0), 0);
    lpDDPal = std::make_unique<os::Palette>(entries);
    for (auto [r, g, b, want] : std::to_array<Case>({
             {0, 0, 0, 0},
             {190, 10, 0, 7},
             {10, 0, 255, 12},
             {90, 110, 100, 40},
             {250, 250, 250, 1},  // the first of the white entries
         }))
        EXPECT_EQ(MatchColor(r, g, b), want) << r << " " << g << " " << b;
    // Cube parts are scaled back up before the search: blue 31 * 8 is 248, closest to the 250 at
    // entry 12, and 31, 63, 31 becomes 248, 252, 248, closest to white.
    BuildColorCube();
    EXPECT_EQ(ColourCube[ColourCubeIndex(25, 0, 0)], 7);  // red 200
    EXPECT_EQ(ColourCube[ColourCubeIndex(0, 0, 31)], 12);
    EXPECT_EQ(ColourCube[ColourCubeIndex(31, 63, 31)], 1);
}

}  // namespace
