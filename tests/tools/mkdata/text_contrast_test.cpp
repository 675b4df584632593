// The texts the game draws over the ground and over the briefing pictures
// stand out from what lies under them: a contrast ratio of at least 3:1
// between the relative luminances of the text's colour (the palette entry
// the text is drawn in) and of the pixels under it, averaged as light.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_texts.h"
#include "os/gdi_text.h"
#include "platform/device_context.h"
#include "platform/fst_image.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "tests/platform/demo_texts_fixture.h"
#include "tools/mkdata/terrain_tiles.h"
#include "ui/briefing.h"
#include "world/map/terrain.h"

namespace {

constexpr double Needed = 3.0;

using Entries = std::array<os::PaletteEntry, 256>;

// The entries as the display gets them: six-bit components times four.
Entries EntriesOf(const std::string& file) {
    Palette6 p{};
    EXPECT_EQ(LoadPalette((std::string(TOVAN_DATA_DIR) + "/" + file).c_str(), p), 1) << file;
    Entries e{};
    for (int i = 0; i < 256; ++i)
        e[i] = {static_cast<uint8_t>(p[3 * i] * 4), static_cast<uint8_t>(p[3 * i + 1] * 4),
                static_cast<uint8_t>(p[3 * i + 2] * 4), 0};
    return e;
}

double Linear(uint8_t c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double Luminance(const os::PaletteEntry& e) {
    return 0.2126 * Linear(e.red) + 0.7152 * Linear(e.green) + 0.0722 * Linear(e.blue);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// What a text colour is drawn in: the nearest palette entry, as the game's
// text output picks it.
double TextLuminance(const Entries& e, os::ColorRef colour) { return Luminance(e[os::NearestPaletteIndex(e, colour)]); }

double MeanLuminance(const Entries& e, const std::vector<uint8_t>& pixels) {
    double sum = 0;
    for (uint8_t p : pixels) sum += Luminance(e[p]);
    return pixels.empty() ? 0 : sum / static_cast<double>(pixels.size());
}

std::string Relative(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return std::string(TOVAN_DATA_DIR) + "/" + name;
}

struct Text {
    const char* what;
    os::ColorRef colour;
};

// Every text drawn over the view on a map of the set, in the colour the
// game gives it there (the player list, in each seat's own colour, is not
// among them).
std::vector<Text> GroundTexts(int terrainSet) {
    const bool snow = terrainSet == GameSnowTerrain;
    return {{"the stage's objective", GameTextColour},
            {"the message line", snow ? GameGreenText : GameTextColour},
            {"the chat line", snow ? GameGreenText : GameTextColour},
            {"the tooltip", snow ? GameGreenText : GameTooltipColour},
            {"the clock", GameClockColour}};
}

TEST(TextContrast, EveryInGameTextStandsOutFromEveryTileOfEveryTerrainSet) {
    const Entries entries = EntriesOf("fnt1/knight.pal");
    for (int set = 0; set < TerrainSetCount; ++set) {
        const std::vector<Text> texts = GroundTexts(set);
        for (int sheet = 0; sheet < TerrainSheetCount; ++sheet) {
            SpriteSet tiles;
            const std::string file = Relative(TerrainSheetFile(set, sheet));
            ASSERT_EQ(LoadSprite(file.c_str(), &tiles), 1) << file;
            for (int tile = 0; tile < tools::terrain::TilesPerSheet; ++tile) {
                const int32_t at = tiles.header.offsets[tile];
                const std::vector<uint8_t> pixels(tiles.data.begin() + at, tiles.data.begin() + at + 32 * 32);
                const double ground = MeanLuminance(entries, pixels);
                for (const Text& t : texts)
                    EXPECT_GE(Contrast(TextLuminance(entries, t.colour), ground), Needed)
                        << t.what << " on terrain set " << set << " sheet " << sheet << " tile " << tile;
            }
        }
    }
}

// The mean luminance of a picture's pixels in [x1, x2) x [y1, y2).
double MeanLuminance(const Entries& e, const FstImage& picture, int x1, int y1, int x2, int y2) {
    std::vector<uint8_t> pixels;
    for (int y = std::max(0, y1); y < std::min<int>(y2, picture.header.height); ++y)
        for (int x = std::max(0, x1); x < std::min<int>(x2, picture.header.width); ++x)
            pixels.push_back(picture.pixels[static_cast<size_t>(y) * picture.header.width + x]);
    return MeanLuminance(e, pixels);
}

class BriefingContrast : public DemoTextsTest {};

// Each stage's title where it is written over its campaign's picture, and
// the text's band, both in the title palette the briefing is shown in.
TEST_F(BriefingContrast, TheTitleAndTheTextStandOutFromTheBriefingPicture) {
    const Entries entries = EntriesOf("fst/title.pal");
    const double title = TextLuminance(entries, BriefingTitleColour);
    const double text = TextLuminance(entries, BriefingTextColour);
    for (int stage = 1; stage <= 20; ++stage) {
        FstImage picture;
        const std::string file = Relative(stage < 14 ? "fst\\brief1.fst" : "fst\\brief2.fst");
        ASSERT_EQ(LoadFst(&picture, file.c_str()), 1) << file;
        SurfaceDC dc(nullptr);
        dc.SelectFont(GameFont::Bold14);
        const os::TextSize size = dc.TextExtent(StageTitleText(stage));
        ASSERT_GT(size.cx, 0) << "stage " << stage;
        // The title with its shadow, two pixels right and down.
        const double underTitle = MeanLuminance(entries, picture, BriefingTitleX, BriefingTitleY,
                                                BriefingTitleX + size.cx + 2, BriefingTitleY + size.cy + 2);
        EXPECT_GE(Contrast(title, underTitle), Needed) << "the title of stage " << stage;
        const double underText =
            MeanLuminance(entries, picture, BriefingColumnX(stage), BriefingBandTop, 640, BriefingBandBottom);
        EXPECT_GE(Contrast(text, underText), Needed) << "the text of stage " << stage;
    }
}

}  // namespace
