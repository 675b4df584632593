/*
 * Checks how the player's display globals change as modes are set, surfaces are locked or cleared,
 * memory becomes the drawing target and palettes are loaded. Tests call the player functions
 * directly, then read shared state such as DrawTarget, SurfaceLocked, lpDDPal and the recorded
 * message boxes. The fixture resets the player's globals around its tests, but steps inside a test
 * build on each other: lpDD must hold a display before a mode is set, and the mode makes the
 * primary that a palette is attached to.
 */
#include "movie/player_display.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "movie/player_colours.h"
#include "movie/player_palette.h"
#include "movie/player_pixels.h"
#include "tests/movie/player/player_fakes.h"
#include "tests/support/temp_files.h"

namespace {

using Box = os::MessageRecorder::Box;
using os::SurfaceStatus;
using player_testing::PlayerTest;
using player_testing::ScriptedSurface;
using player_testing::TestDisplay;
using Bytes = std::vector<uint8_t>;

using PlayerDisplayMembers = PlayerTest;

TEST_F(PlayerDisplayMembers, ANewModeLetsGoOfThePaletteAndThePrimaryFirst) {
    lpDD = os::Display::Create(nullptr);
    ASSERT_EQ(SetVideoMode(6, LevelExclusiveFullScreen), 1);
    std::array<os::PaletteEntry, 256> entries{};
    lpDDPal = lpDD->CreatePalette(entries);
    lpDDSPrimary->SetPalette(lpDDPal.get());

    // Mode 6 is 640 x 480 at 16 bits and mode 3 is 800 x 600 at 8 bits, so a width or depth kept
    // from the old surfaces would show below.
    EXPECT_EQ(ReinitVideoMode(3, LevelNormal), 1);
    EXPECT_FALSE(lpDDPal);
    ASSERT_TRUE(lpDDSPrimary);
    EXPECT_EQ(lpDDSPrimary->Width(), 800);
    EXPECT_EQ(lpDDSPrimary->BitsPerPixel(), 8);
    ASSERT_NE(lpDDSBack, nullptr);
    EXPECT_EQ(lpDDSBack->Width(), 800);
    EXPECT_EQ(DrawTarget.pitch, 800);
    EXPECT_TRUE(boxes.Boxes().empty());

    // A mode the display refuses leaves nothing behind, the back buffer
    // that went with the primary included.
    player_testing::ResetPlayer();
    auto display = std::make_unique<TestDisplay>();
    TestDisplay* refusing = display.get();
    lpDD = std::move(display);
    ASSERT_EQ(SetVideoMode(7, LevelExclusiveFullScreen), 1);
    lpDDPal = lpDD->CreatePalette(entries);
    // Refusing only now matters: the first mode must succeed, or there would be no primary, back
    // buffer or palette to let go of.
    refusing->refuseMode = true;
    EXPECT_EQ(ReinitVideoMode(8, LevelExclusiveFullScreen), 0);
    EXPECT_FALSE(lpDDSPrimary);
    EXPECT_EQ(lpDDSBack, nullptr);
    EXPECT_FALSE(lpDDPal);
}

TEST_F(PlayerDisplayMembers, TheLockFlagIsReadAndTheTargetGoesWithTheUnlock) {
    // Six pixels in rows of 8 bytes: the two gap bytes keep the pitch and the width from being
    // mistaken for each other.
    ScriptedSurface surface(nullptr, 6, 3, 8, false, 8);
    EXPECT_EQ(IsSurfaceLocked(), 0);
    ASSERT_EQ(LockSurface(&surface), 1);
    EXPECT_EQ(IsSurfaceLocked(), 1);
    EXPECT_EQ(DrawTarget.bits, surface.Pixels().data());
    EXPECT_EQ(DrawTarget.width, 6);
    UnlockSurface(&surface);
    EXPECT_EQ(IsSurfaceLocked(), 0);
    // The pixels are no longer the target's; its pitch and height stay.
    EXPECT_EQ(DrawTarget.bits, nullptr);
    EXPECT_EQ(DrawTarget.pitch, 8);
    EXPECT_EQ(DrawTarget.height, 3);
    // With no pixels in the target, drawing has to do nothing; a pointer kept past the unlock
    // would put 9 into the surface here.
    PutPixel(0, 0, 9);
    EXPECT_EQ(surface.Pixels()[0], 0);
}

TEST_F(PlayerDisplayMembers, MemoryTargetsKeepToTheRowsTheMemoryHolds) {
    struct Case {
        const char* name;
        // Sizes and pitches go in as bytes, while wantPitch counts pixels. The rows are limited by
        // the pitch after it is cut: 17 bytes at 16 bits become 8 pixels or 16 bytes, and 64 / 16
        // gives 4 rows where 64 / 17 would give 3.
        int bits, size, pitch, height;
        int wantPitch, wantHeight;
        bool drawable;
    };
    for (const Case& c : std::vector<Case>{
             {"8 bits", 8, 64, 16, 4, 16, 4, true},
             {"more rows than the memory holds", 8, 64, 16, 10, 16, 4, true},
             {"16 bits: the pitch in pixels", 16, 64, 16, 4, 8, 4, true},
             {"an odd pitch at 16 bits is cut to whole pixels", 16, 64, 17, 9, 8, 4, true},
             {"no pitch", 8, 64, 0, 4, 0, 0, false},
             {"no rows", 8, 64, 16, -2, 16, 0, false},
             {"a row longer than the memory", 8, 10, 16, 4, 16, 0, false},
         }) {
        ScreenBitsPerPixel = c.bits;
        // A screen far larger than each of the memories leaves the target's own pitch and height
        // as the limits on the fill.
        ScreenWidth = 1000;
        ScreenHeight = 1000;
        // The memory with a guard on each side.
        Bytes memory(static_cast<size_t>(c.size) + 32, 0xEE);
        const std::span<uint8_t> pixels = std::span(memory).subspan(16, static_cast<size_t>(c.size));
        SetDrawTarget(pixels, c.pitch, c.height);
        EXPECT_EQ(DrawTarget.pitch, c.wantPitch) << c.name;
        EXPECT_EQ(DrawTarget.height, c.wantHeight) << c.name;
        EXPECT_EQ(DrawTarget.bits != nullptr, c.drawable) << c.name;
        EXPECT_EQ(DrawTarget.bytesPerPixel, c.bits / 8) << c.name;
        // Whatever the screen's size, a fill stays inside the memory.
        if (c.bits == 16)
            FillScreen565(1, 1, 1);
        else
            FillScreen(7);
        for (size_t i = 0; i < 16; ++i) {
            EXPECT_EQ(memory[i], 0xEE) << c.name;
            EXPECT_EQ(memory[memory.size() - 1 - i], 0xEE) << c.name;
        }
        EXPECT_EQ(memory[16] != 0xEE, c.drawable) << c.name;
    }
}

TEST_F(PlayerDisplayMembers, ClearingASurfaceZeroesItWithoutTheLockFlag) {
    struct Case {
        const char* name;
        std::vector<SurfaceStatus> script;
        int want;
        std::vector<Box> wantBoxes;
    };
    for (const Case& c : std::vector<Case>{
             {"free", {}, 1, {}},
             {"still drawing, then free", {SurfaceStatus::StillDrawing}, 1, {}},
             {"lost, restored", {SurfaceStatus::Lost}, 1, {}},
             {"busy", {SurfaceStatus::Busy}, 0, {{"887601ae", "000"}, {"SurfaceBusy Error", "Error"}}},
         }) {
        boxes.Clear();
        // Five pixels of two bytes fill 10 of the 14 bytes in a row, leaving a gap of 4.
        ScriptedSurface surface(nullptr, 5, 3, 16, false, 14);
        std::fill(surface.Pixels().begin(), surface.Pixels().end(), uint8_t{7});
        surface.script.assign(c.script.begin(), c.script.end());
        // ClearSurface locks the surface for itself and does not publish its pixels, so the
        // drawing target must come out as it went in.
        const DrawTargetRecord before = DrawTarget;
        EXPECT_EQ(ClearSurface(&surface), c.want) << c.name;
        EXPECT_EQ(boxes.Boxes(), c.wantBoxes) << c.name;
        EXPECT_EQ(SurfaceLocked, 0) << c.name;
        EXPECT_FALSE(surface.IsLocked()) << c.name;
        EXPECT_EQ(DrawTarget.bits, before.bits) << c.name;
        EXPECT_EQ(DrawTarget.pitch, before.pitch) << c.name;
        // The pitch gaps too.
        const Bytes want(surface.Pixels().size(), c.want ? 0 : 7);
        EXPECT_EQ(Bytes(surface.Pixels().begin(), surface.Pixels().end()), want) << c.name;
    }
    EXPECT_EQ(ClearSurface(nullptr), 0);
}

// Red and blue lose three bits, green two: 200 >> 3 is 25, 100 >> 2 is 25 and 50 >> 3 is 6. 8, 4
// and 8 are the smallest values that reach 1.
TEST(PlayerColourSplit, ComponentsAreCutTo565) {
    struct Case {
        int r, g, b, wantR, wantG, wantB;
    };
    for (auto [r, g, b, wantR, wantG, wantB] : std::to_array<Case>({
             {255, 255, 255, 31, 63, 31},
             {8, 4, 8, 1, 1, 1},
             {7, 3, 7, 0, 0, 0},
             {200, 100, 50, 25, 25, 6},
         })) {
        int outR = -1, outG = -1, outB = -1;
        SplitRgb(r, g, b, outR, outG, outB);
        EXPECT_EQ(outR, wantR) << r;
        EXPECT_EQ(outG, wantG) << g;
        EXPECT_EQ(outB, wantB) << b;
    }
}

// Bytes run from 255 down to 0, three times over. Neighbours differ, so swapped components show,
// and values above 63 show a cut to 6 bits: entry 100 starts at byte 300 and is 211, 210, 209.
std::array<uint8_t, 768> EightBitPalette() {
    std::array<uint8_t, 768> p{};
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(255 - i % 256);
    return p;
}

TEST_F(PlayerDisplayMembers, PalettesHoldEightBitComponentsAsTheyAre) {
    lpDD = os::Display::Create(nullptr);
    ASSERT_EQ(SetVideoMode(2, LevelExclusiveFullScreen), 1);
    const auto palette = EightBitPalette();
    std::unique_ptr<os::Palette> made = SetAllPalette(lpDD.get(), palette);
    ASSERT_TRUE(made);
    for (int i : {0, 1, 100, 255}) {
        EXPECT_EQ(PalEntries[i].red, palette[3 * i]) << i;
        EXPECT_EQ(PalEntries[i].green, palette[3 * i + 1]) << i;
        EXPECT_EQ(PalEntries[i].blue, palette[3 * i + 2]) << i;
        EXPECT_EQ(PalEntries[i].flags, PC_NOCOLLAPSE) << i;
        EXPECT_EQ(made->Entries()[i].red, palette[3 * i]) << i;
    }
    // A null display gives no palette and, as the empty list of boxes further down shows, no
    // message from this function.
    EXPECT_FALSE(SetAllPalette(nullptr, palette));

    // Attached to the primary, and changed through ApplyPalette with the
    // flags left alone.
    lpDDPal = SetSurfacePalette(lpDD.get(), lpDDSPrimary.get(), palette);
    ASSERT_TRUE(lpDDPal);
    EXPECT_EQ(lpDDSPrimary->GetPalette(), lpDDPal.get());
    std::array<uint8_t, 768> grey{};
    grey.fill(128);
    EXPECT_EQ(ApplyPalette(grey), 1);
    EXPECT_EQ(lpDDPal->Entries()[7].green, 128);
    EXPECT_EQ(PalEntries[7].flags, PC_NOCOLLAPSE);
    EXPECT_TRUE(boxes.Boxes().empty());

    // Without a display there is no palette to return. Without a surface the palette is still made
    // and returned, and only attaching it fails; the boxes appear in that order.
    EXPECT_FALSE(SetSurfacePalette(nullptr, lpDDSPrimary.get(), palette));
    EXPECT_TRUE(SetSurfacePalette(lpDD.get(), nullptr, palette));
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"팔레트를 설정할 수 없습니다.", "SetAllPalette()"},
                                               {"SetPalette()가 제대로 작동하지 않습니다.", "SetPalette()"}}));
}

TEST_F(PlayerDisplayMembers, PaletteFilesAreReadAsTheyAre) {
    testing_support::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    std::array<uint8_t, 768> buffer;
    buffer.fill(9);
    EXPECT_EQ(LoadPalette(dir.PathOf("missing.pal").c_str(), buffer), 0);
    EXPECT_EQ(buffer[0], 9);  // untouched

    // No component is cut to 6 bits; what a short file lacks is black.
    const std::string path = dir.Write("short.pal", Bytes{200, 255, 64, 7});
    // The file has four bytes, so bytes 4 to 767 must become zero rather than keep the 9 from
    // above.
    EXPECT_EQ(LoadPalette(path.c_str(), buffer), 1);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 6), (Bytes{200, 255, 64, 7, 0, 0}));
    EXPECT_EQ(buffer[767], 0);
}

}  // namespace
