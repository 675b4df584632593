/*
 * Tests the palette code from its lookup tables to the screen. The table tests fill the global
 * GamePalette with chosen colours, build the tables from it and compare entries with values worked
 * out by hand or by a plain scan. The file tests load palettes of 6-bit components from a scratch
 * folder. The screen tests attach a palette to an in-memory display and check the 8-bit entries,
 * the presented frames and the message boxes. GamePalette and the display are shared by all tests,
 * so those that change them reset them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "os/message_box.h"
#include "tests/support/fixtures.h"

using testing_support::FakeDisplay;
using testing_support::ResetDisplayGlobals;
using Box = os::MessageRecorder::Box;

namespace {

void SetEntry(Palette6& p, int i, uint8_t r, uint8_t g, uint8_t b) {
    p[3 * i] = r;
    p[3 * i + 1] = g;
    p[3 * i + 2] = b;
}

TEST(ColourTables, BlendValues) {
    BuildBlendTables();
    BuildBlendLevelTables();
    struct Case {
        const char* name;
        int got, want;
    };
    // The destination comes first and the source second, after the level if there is one. The
    // wanted values fit a truncated share being taken off the source: at level 9, 31 * 9 / 10 = 27
    // and 31 - 27 = 4; at level 5, 63 * 5 / 10 = 31 and 63 - 31 = 32.
    for (auto [name, got, want] : std::to_array<Case>({
             {"Blend32 takes the larger", Blend32[10][20], 20},
             {"Blend32 either way round", Blend32[20][10], 20},
             {"Blend64 lightens the destination", Blend64[50][50], 55},
             {"Blend64 darkens the source", Blend64[0][63], 57},
             {"Blend64 never passes 63", Blend64[63][0], 63},
             {"level 9 darkens the source by 90%", BlendLevel32[9][0][31], 4},
             {"level 0 is the larger", BlendLevel64[0][12][40], 40},
             {"level 0 keeps a larger destination", BlendLevel64[0][41][40], 41},
             {"level 5 halves the source", BlendLevel64[5][0][63], 32},
         }))
        EXPECT_EQ(got, want) << name;
}

class ColourTablesFromPalette : public ::testing::Test {
  protected:
    void SetUp() override {
        GamePalette.fill(40);                 // every entry a light grey...
        SetEntry(GamePalette, 3, 2, 1, 2);    // ...but a near-black at 3,
        SetEntry(GamePalette, 7, 2, 1, 2);    // the same again at 7,
        SetEntry(GamePalette, 9, 60, 0, 0);   // a red at 9,
        SetEntry(GamePalette, 10, 54, 0, 0);  // a darker red at 10,
        SetEntry(GamePalette, 12, 5, 5, 4);   // a dark entry at 12,
        SetEntry(GamePalette, 255, 0, 0, 0);  // and black in the last entry.
        // This has to run before BuildShadeTable, because it turns entry 255 white and the shades
        // are expected to reflect that.
        BuildColorTables();
        BuildShadeTable();
        BuildBlendTables();
        BuildBlendLevelTables();
    }
    // Later tests would otherwise see these colours in the global palette.
    void TearDown() override { GamePalette.fill(0); }
};

TEST_F(ColourTablesFromPalette, LastEntryIsWhiteAndTiesGoToTheLowestIndex) {
    // Entry 255 starts at 3 * 255 = 765.
    EXPECT_EQ(GamePalette[765], 63);
    EXPECT_EQ(GamePalette[766], 63);
    EXPECT_EQ(GamePalette[767], 63);
    // Black in 5:6:5 is nearest to the near-black entries 3 and 7 (the file's
    // black at 255 became white).
    EXPECT_EQ(RgbToIndex[0], 3);
    // Five-bit red and blue are doubled for comparison, so the brightest colour is (62, 63, 62),
    // only 2 away from white.
    EXPECT_EQ(RgbToIndex[(31 << 11) | (63 << 5) | 31], 255);
    // Red 30 doubles to 60, which is exactly entry 9.
    EXPECT_EQ(RgbToIndex[(30 << 11)], 9);
    // Every other grey entry is 40,40,40: ties of the light grey go to index 0.
    EXPECT_EQ(RgbToIndex[(20 << 11) | (40 << 5) | 20], 0);
    // HalfPalette holds half of each component: 60 becomes 30.
    EXPECT_EQ(HalfPalette[3 * 9], 30);
    EXPECT_EQ(HalfPalette[3 * 9 + 1], 0);
}

TEST_F(ColourTablesFromPalette, ShadesAreFiveStepsDarkerAndDarkEntriesGoToBlack) {
    EXPECT_EQ(ShadeTable[12], 3);  // all components at most 5: the entry nearest black
    EXPECT_EQ(ShadeTable[3], 3);
    // 60 - 5 = 55 is 1 away from the 54 of entry 10 and 5 away from entry 9 itself.
    EXPECT_EQ(ShadeTable[9], 10);     // (55, 0, 0): the darker red
    EXPECT_EQ(ShadeTable[10], 10);    // (49, 0, 0): nothing darker is nearer
    EXPECT_EQ(ShadeTable[0], 0);      // (35, 35, 35): the lowest of the equal greys
    EXPECT_EQ(ShadeTable[255], 255);  // white, not black: the file's last entry was replaced first
}

TEST_F(ColourTablesFromPalette, TranslucentPixelUsesThreeBlendsAndTheLookup) {
    // Red over the near-black: red 30 wins, green max(0+0, 1-0)=1, blue 1.
    uint8_t expected = RgbToIndex[(30 << 11) | (1 << 5) | 1];
    EXPECT_EQ(BlendPixel(3, 9, -1), expected);
    // Level 0 takes the larger of each component. The halved reds are 1 and 30, the greens 1 and
    // 0, the halved blues 1 and 0, which gives (30, 1, 1) again.
    EXPECT_EQ(BlendPixel(3, 9, 0), RgbToIndex[(30 << 11) | (1 << 5) | 1]);
    EXPECT_EQ(BlendPixel(3, 9, 42), BlendPixel(3, 9, 9));  // levels are clamped
}

// The lookup as the rule states it, one colour at a time.
uint8_t NearestByScan(int r, int g, int b) {
    // With components of at most 63 the distance cannot pass 4 * 3 * 63 = 756, so the first entry
    // always replaces this start value.
    int best = 1000, bestIndex = 0;
    for (int i = 0; i < 256; ++i) {
        // Red and blue have 5 bits and are doubled to the palette's 0 to 63 range; green has 6
        // bits already. The factor 4 does not change which entry is nearest.
        int d = 4 * (std::abs(2 * r - GamePalette[3 * i]) + std::abs(g - GamePalette[3 * i + 1]) +
                     std::abs(2 * b - GamePalette[3 * i + 2]));
        // Strictly less, so the lowest index wins a tie.
        if (d < best) best = d, bestIndex = i;
    }
    return static_cast<uint8_t>(bestIndex);
}

TEST(ColourTables, EveryColourFindsWhatAPlainScanFinds) {
    // Few distinct values, so that ties are everywhere.
    std::mt19937 random(7);
    // The components are multiples of 9 from 0 to 63, and the fixed seed gives the same palette on
    // every run.
    for (uint8_t& c : GamePalette) c = static_cast<uint8_t>(random() % 8 * 9);
    // The scan below must come after this call, since it has to see entry 255 as the white that
    // the tables were built with.
    BuildColorTables();
    // Counting the mismatches gives one result for all 32 * 64 * 32 = 65536 colours, not a message
    // for each.
    int wrong = 0;
    for (int r = 0; r < 32; ++r)
        for (int g = 0; g < 64; ++g)
            for (int b = 0; b < 32; ++b) wrong += RgbToIndex[(r << 11) | (g << 5) | b] != NearestByScan(r, g, b);
    EXPECT_EQ(wrong, 0);
    GamePalette.fill(0);
}

class PaletteFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("tovan-pal-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before the path is returned.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    }
    std::filesystem::path dir;
};

TEST_F(PaletteFiles, ComponentsAreClampedAndAShortFileLeavesZeros) {
    std::vector<uint8_t> full(768, 20);
    full[0] = 64;
    full[1] = 255;
    Palette6 p{};
    ASSERT_EQ(LoadPalette(Write("full.pal", full).c_str(), p), 1);
    EXPECT_EQ(p[0], 63);
    EXPECT_EQ(p[1], 63);
    EXPECT_EQ(p[767], 20);

    // p still holds the first file, where entry 767 was 20, so the zeros below show that the load
    // clears what a short file does not reach.
    ASSERT_EQ(LoadPalette(Write("short.pal", std::vector<uint8_t>(10, 7)).c_str(), p), 1);
    EXPECT_EQ(p[9], 7);
    EXPECT_EQ(p[10], 0);
    EXPECT_EQ(p[767], 0);
}

TEST_F(PaletteFiles, MissingFileAnswersZeroAndChangesNothing) {
    Palette6 p;
    // A value that stands out, so that a partial write would show.
    p.fill(33);
    EXPECT_EQ(LoadPalette((dir / "none.pal").c_str(), p), 0);
    EXPECT_EQ(p[0], 33);
    EXPECT_EQ(p[767], 33);
}

TEST(StaticColours, TwentyStaticColoursReplaceTheFirstTenAndTheLastTwenty) {
    Palette6 palette;
    palette.fill(1);
    std::array<os::PaletteEntry, 256> system;
    // System entries have 8-bit components and the merged palette 6-bit ones: 200 / 4 = 50 and 40
    // / 4 = 10.
    system.fill({200, 100, 40, 0});
    Palette6 merged = MergeStaticColours(palette, system, 20);
    for (int i = 0; i < 256; ++i) {
        bool fromSystem = i < 10 || i >= 236;
        EXPECT_EQ(merged[3 * i], fromSystem ? 50 : 1) << i;
        EXPECT_EQ(merged[3 * i + 2], fromSystem ? 10 : 1) << i;
    }
    // With no static colours the palette comes back unchanged.
    EXPECT_EQ(MergeStaticColours(palette, system, 0), palette);
}

class ScreenPalette : public ::testing::Test {
  protected:
    void SetUp() override { testing_support::OpenMemoryScreen(false); }
    void TearDown() override { ResetDisplayGlobals(); }
    os::MessageRecorder boxes;
};

TEST_F(ScreenPalette, EntriesAreTimesFourAndChangesShowAtOnce) {
    Palette6 p{};
    SetEntry(p, 1, 63, 32, 1);
    lpDDPal = SetSurfacePalette(lpDD.get(), lpDDSPrimary.get(), p);
    ASSERT_NE(lpDDPal, nullptr);
    EXPECT_EQ(lpDDSPrimary->GetPalette(), lpDDPal.get());
    os::PaletteEntry e = lpDDPal->Entries()[1];
    // 63, 32 and 1 times four are 252, 128 and 4, so full brightness ends at 252 and not 255.
    EXPECT_EQ((std::array{e.red, e.green, e.blue, e.flags}), (std::array<uint8_t, 4>{252, 128, 4, PC_NOCOLLAPSE}));
    EXPECT_EQ(SysColorPalette, p);  // no static colours on this desktop

    uint32_t before = lpDD->PresentCount();
    std::array<uint8_t, 768> rgb{};
    // Index 3 is the red of entry 1. ApplyPalette takes 8-bit components, so the 10 arrives as 10
    // and is not multiplied.
    rgb[3] = 10;
    ApplyPalette(rgb);
    // Changing the palette presents one frame by itself, with nothing drawn.
    EXPECT_EQ(lpDD->PresentCount(), before + 1);
    e = lpDDPal->Entries()[1];
    EXPECT_EQ((std::array{e.red, e.green, e.blue, e.flags}), (std::array<uint8_t, 4>{10, 0, 0, PC_NOCOLLAPSE}));
    // The table holds opaque ARGB values, and 0x0A is the red of 10.
    EXPECT_EQ(lpDDPal->ColourTable()[1], 0xFF0A0000u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ScreenPalette, DialogPaletteClearsTheScreenAndGamePaletteComesBack) {
    GamePalette.fill(0);
    SetEntry(GamePalette, 2, 10, 20, 30);
    lpDDPal = SetSurfacePalette(lpDD.get(), lpDDSPrimary.get(), GamePalette);
    // A pixel other than 0 is needed to see that SetDialogPalette clears the screen.
    lpDDSPrimary->Pixels()[5] = 9;
    SetDialogPalette();
    EXPECT_EQ(lpDDSPrimary->Pixels()[5], 0);
    EXPECT_EQ(lpDDPal->Entries()[2].blue, 120);
    // SetGamePalette reads GamePalette at the time of the call, so the changed blue arrives as 1 *
    // 4 = 4.
    SetEntry(GamePalette, 2, 1, 1, 1);
    SetGamePalette();
    EXPECT_EQ(lpDDPal->Entries()[2].blue, 4);
}

TEST_F(ScreenPalette, FailuresShowTheirBoxes) {
    Palette6 p{};
    EXPECT_EQ(SetSurfacePalette(nullptr, lpDDSPrimary.get(), p), nullptr);
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"팔레트를 설정할 수 없습니다.", "SetAllPalette()"}}));
    // The recorder collects boxes until it is cleared, and the next check expects only its own.
    boxes.Clear();
    auto kept = SetSurfacePalette(lpDD.get(), nullptr, p);
    EXPECT_NE(kept, nullptr);  // still handed back when it could not be attached
    EXPECT_EQ(boxes.Boxes(), (std::vector<Box>{{"SetPalette()가 제대로 작동하지 않습니다.", "SetPalette()"}}));
}

}  // namespace
