// The briefing pictures leave the briefing's buttons clear: where a button
// is drawn, with its shadow and pressed, and a few pixels round it, the
// picture shows only its backdrop (the board, the frame and the bands, the
// colours that cover a large part of it), no figure half hidden behind it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/fst_image.h"
#include "ui/briefing.h"
#include "ui/menu.h"

namespace {

constexpr int ScreenW = 640, ScreenH = 480;
// A colour that covers at least this share of the picture is its backdrop.
constexpr int BackdropShare = 100;
constexpr int Gap = 4;

struct Rect {
    int x1, y1, x2, y2;  // x2 and y2 not included
};

// Every button of the briefing screen, as the screen places and draws it.
std::vector<Rect> Buttons() {
    const int x = ScreenW - BriefingOkFromRight, y = ScreenH - BriefingOkFromBottom;
    const int reach = MenuButtonShadow + MenuButtonPressShift;
    return {{x, y, x + MenuButtonWidth + reach, y + MenuButtonHeight + reach}};
}

TEST(BriefingPictures, LeaveTheButtonsClear) {
    for (const char* name : {"brief1.fst", "brief2.fst"}) {
        FstImage picture;
        const std::string file = std::string(TOVAN_DATA_DIR) + "/fst/" + name;
        ASSERT_EQ(LoadFst(&picture, file.c_str()), 1) << file;
        ASSERT_EQ(picture.header.width, ScreenW);
        ASSERT_EQ(picture.header.height, ScreenH);
        std::array<int, 256> counts{};
        for (uint8_t p : picture.pixels) ++counts[p];
        const auto backdrop = [&](uint8_t p) {
            return counts[p] * BackdropShare >= static_cast<int>(picture.pixels.size());
        };
        for (const Rect& b : Buttons()) {
            int figure = 0;
            for (int y = b.y1 - Gap; y < b.y2 + Gap; ++y)
                for (int x = b.x1 - Gap; x < b.x2 + Gap; ++x)
                    figure += !backdrop(picture.pixels[static_cast<size_t>(y) * ScreenW + x]);
            EXPECT_EQ(figure, 0) << name << ": pixels of a figure round the button at " << b.x1 << "," << b.y1;
        }
    }
}

}  // namespace
