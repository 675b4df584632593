/*
 * Checks that the game palette's design serves the way the game draws: valid bytes, frame codes
 * left unused by blending, player bands that shade and differ, and interface colours that look
 * right. Before each test the fixture copies the design into the global GamePalette and then has
 * the game build its colour and shade tables. The copy must come first, because the builders take
 * no argument. The tests can therefore examine the derived tables beside the palette itself.
 */
#include "tools/mkdata/art_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "platform/colour_tables.h"
#include "platform/palette.h"
#include "tools/mkdata/palette_writer.h"

namespace {

using tools::GamePaletteDesign;
using tools::PaletteBytes;

// Adds the three components that start at byte 3 * i. With six bits each the sum runs from 0 for
// black to 189 for white.
int Brightness(const PaletteBytes& p, int i) { return p[3 * i] + p[3 * i + 1] + p[3 * i + 2]; }

// The entries each player's colour table puts in place of 176-191.
struct Band {
    // Both ends belong to the band. Player 6 has only eleven entries, 48-58, where the others have
    // sixteen.
    const char* player;
    int first, last;
};
constexpr std::array<Band, 7> Bands{
    {{"1", 176, 191}, {"2", 64, 79}, {"3", 16, 31}, {"4", 32, 47}, {"5", 160, 175}, {"6", 48, 58}, {"7", 96, 111}}};

// The game's own tables, built from the design.
class PaletteDesign : public testing::Test {
  protected:
    void SetUp() override {
        palette = GamePaletteDesign();
        std::copy(palette.begin(), palette.end(), GamePalette.begin());
        BuildColorTables();
        BuildShadeTable();
    }
    PaletteBytes palette;
};

TEST_F(PaletteDesign, IsAValidPaletteFileWithBlackCodesAndWhiteLast) {
    const std::vector<uint8_t> file = tools::PaletteFileBytes(palette);
    ASSERT_EQ(file.size(), 768u);
    EXPECT_TRUE(std::all_of(file.begin(), file.end(), [](uint8_t v) { return v <= 63; }));
    for (int i : {0, 1, 2}) EXPECT_EQ(Brightness(palette, i), 0) << i;
    EXPECT_EQ(Brightness(palette, 255), 3 * 63);
}

TEST_F(PaletteDesign, NoBlendOrShadeEverAnswersAFrameCode) {
    // Entries 1 and 2 repeat black, so the lowest index wins every tie.
    EXPECT_TRUE(std::none_of(RgbToIndex.begin(), RgbToIndex.end(), [](uint8_t v) { return v == 1 || v == 2; }));
    EXPECT_TRUE(std::none_of(ShadeTable.begin(), ShadeTable.end(), [](uint8_t v) { return v == 1 || v == 2; }));
}

TEST_F(PaletteDesign, PlayerBandsRunLightToDarkAndShadeOneStepDown) {
    for (const Band& band : Bands) {
        // Stops one short of the end because each entry is compared with the next.
        for (int i = band.first; i < band.last; ++i) {
            EXPECT_GT(Brightness(palette, i), Brightness(palette, i + 1)) << "player " << band.player << " entry " << i;
            // Entries with a brightness of 15 or less are exempt, as so near black there may be no
            // darker entry to shade to.
            if (Brightness(palette, i) > 15) {
                EXPECT_LT(Brightness(palette, ShadeTable[i]), Brightness(palette, i))
                    << "player " << band.player << " entry " << i;
            }
        }
    }
}

TEST_F(PaletteDesign, PlayersCanBeToldApart) {
    // The middle entry stands for the whole band: 183 for 176-191, 53 for 48-58.
    auto mid = [&](const Band& b) { return (b.first + b.last) / 2; };
    for (size_t a = 0; a < Bands.size(); ++a)
        for (size_t b = a + 1; b < Bands.size(); ++b) {
            const int i = mid(Bands[a]), j = mid(Bands[b]);
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(palette[3 * i + k] - palette[3 * j + k]);
            EXPECT_GT(d, 20) << "players " << Bands[a].player << " and " << Bands[b].player;
        }
}

TEST_F(PaletteDesign, TheFixedInterfaceColoursLookTheirPart) {
    auto rgb = [&](int i) { return std::array<int, 3>{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]}; };
    const auto good = rgb(136), warn = rgb(50), bad = rgb(70);
    EXPECT_TRUE(good[1] > good[0] + 10 && good[1] > good[2] + 10) << "136 is green";
    EXPECT_TRUE(warn[0] > warn[2] + 20 && warn[1] > warn[2] + 20) << "50 is yellow";
    EXPECT_TRUE(bad[0] > bad[1] + 20 && bad[0] > bad[2] + 20) << "70 is red";
    for (int marker : {180, 70, 23, 36, 164, 50, 98, 136}) EXPECT_GT(Brightness(palette, marker), 40) << marker;
}

TEST_F(PaletteDesign, TheTitlePaletteDiffersOnlyInItsSky) {
    const PaletteBytes title = tools::TitlePaletteDesign();
    for (int i = 0; i < 256; ++i) {
        const bool same = std::equal(title.begin() + 3 * i, title.begin() + 3 * i + 3, palette.begin() + 3 * i);
        // Only 240-254 may change. Entry 255 must stay the same, though it follows directly on the
        // sky.
        if (i < 240 || i == 255) {
            EXPECT_TRUE(same) << i;
        }
    }
    EXPECT_NE(title, palette);
}

}  // namespace
