// The demo data's briefings on the briefing screen: every line the screen
// makes of them, drawn in its font, stays inside the part of the text that
// is shown, and the text's colours are not the one the screen leaves out.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "os/gdi_text.h"
#include "platform/device_context.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/text_table.h"
#include "tests/platform/demo_texts_fixture.h"
#include "ui/briefing.h"

namespace {

// A text's size in the briefing's font.
os::TextSize Extent(std::string_view cp949) {
    SurfaceDC dc(nullptr);
    dc.SelectFont(GameFont::Bold14);
    return dc.TextExtent(cp949);
}

class DemoBriefings : public DemoTextsTest {};

TEST_F(DemoBriefings, EveryLineFitsItsCampaignsColumnAndTheTextFitsItsImage) {
    constexpr int ScreenW = 640, ScreenH = 480;
    for (int stage = 1; stage <= 20; ++stage) {
        const std::string_view text = BriefingText(stage);
        ASSERT_FALSE(text.empty()) << "stage " << stage;
        const std::vector<std::string> lines = WrapBriefingText(text, BriefingCharPixels);
        // The last line stands wholly in the text image, drawn 25 rows apart.
        const int lastTop = BriefingLineTop + BriefingLineHeight * static_cast<int>(lines.size() - 1);
        EXPECT_LE(lastTop + BriefingLineHeight, ScreenH) << "stage " << stage << ": " << lines.size() << " lines";
        // Only the image's first 640 - x columns are shown; the shadow is one
        // pixel to the right.
        const int shown = ScreenW - BriefingColumnX(stage);
        for (const std::string& line : lines) {
            const os::TextSize size = Extent(line);
            EXPECT_LE(size.cx + 1, shown) << "stage " << stage << ": " << os::Cp949ToUtf8(line);
            EXPECT_LE(size.cy + 1, BriefingLineHeight) << "stage " << stage;
        }
        const os::TextSize title = Extent(StageTitleText(stage));
        EXPECT_LE(152 + title.cx, ScreenW) << "stage " << stage;
    }
}

TEST_F(DemoBriefings, TheTextsColoursAreNotTheScreensTransparentOne) {
    Palette6 title{};
    ASSERT_EQ(LoadPalette(DataFile("fst\\title.pal").c_str(), title), 1);
    std::array<os::PaletteEntry, 256> entries{};
    for (int i = 0; i < 256; ++i)
        entries[i] = {static_cast<uint8_t>(title[3 * i] * 4), static_cast<uint8_t>(title[3 * i + 1] * 4),
                      static_cast<uint8_t>(title[3 * i + 2] * 4), 0};
    for (os::ColorRef colour : {os::Rgb(0, 0, 0), os::Rgb(0xC8, 0xC8, 0xC8)})
        EXPECT_NE(os::NearestPaletteIndex(entries, colour), 1) << std::hex << colour;
}

}  // namespace
