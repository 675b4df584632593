/*
 * Draws text on 8-bit surfaces through SurfaceDC and checks the palette index it leaves, the
 * surface lock it holds and the extents it reports. The fonts are made once for the suite, while
 * the palette is rebuilt for each test because text colours are matched against it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "os/gdi_text.h"
#include "platform/device_context.h"
#include "platform/palette.h"

namespace {

class DeviceContext : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CreateGameFonts()) << "no Hangul font: run scripts/setup"; }
    static void TearDownTestSuite() { ReleaseGameFonts(); }
    void SetUp() override {
        PalEntries.fill({0, 0, 0, PC_NOCOLLAPSE});
        PalEntries[7] = {200, 200, 200, PC_NOCOLLAPSE};
        PalEntries[9] = {255, 255, 0, PC_NOCOLLAPSE};
    }
    void TearDown() override { PalEntries.fill({}); }
};

TEST_F(DeviceContext, TextTakesTheNearestPaletteEntryAndLeavesTheRest) {
    os::Surface surface(nullptr, 120, 30, 8, false);
    std::fill(surface.Pixels().begin(), surface.Pixels().end(), uint8_t{3});
    {
        // The context keeps the surface locked for its lifetime; the inner scope ends it so that
        // the release can be checked.
        SurfaceDC dc(&surface);
        ASSERT_TRUE(dc.Valid());
        EXPECT_TRUE(surface.IsLocked());
        dc.SelectFont(GameFont::Bold15);
        dc.SetTextColor(os::Rgb(250, 250, 10));  // nearest: the yellow at 9
        dc.TextOut(2, 2, os::Utf8ToCp949("한글 OK"));
    }
    EXPECT_FALSE(surface.IsLocked());
    auto ink = std::count(surface.Pixels().begin(), surface.Pixels().end(), uint8_t{9});
    auto untouched = std::count(surface.Pixels().begin(), surface.Pixels().end(), uint8_t{3});
    EXPECT_GT(ink, 20);
    // Each pixel is either 9 or the old 3, so glyph edges are not blended into other palette
    // entries.
    EXPECT_EQ(ink + untouched, static_cast<long>(surface.Pixels().size()));
}

TEST_F(DeviceContext, NoContextOnALockedSurfaceAndExtentsFollowTheFont) {
    os::Surface surface(nullptr, 64, 16, 8, false);
    os::SurfaceView view;
    ASSERT_EQ(surface.Lock(view), os::SurfaceStatus::Ok);
    EXPECT_FALSE(SurfaceDC(&surface).Valid());
    surface.Unlock();
    EXPECT_FALSE(SurfaceDC(nullptr).Valid());

    // The same surface accepts a context once its own lock has been released.
    SurfaceDC dc(&surface);
    dc.SelectFont(GameFont::Normal13);
    os::TextSize small = dc.TextExtent("Menu");
    dc.SelectFont(GameFont::Bold15);
    os::TextSize large = dc.TextExtent("Menu");
    EXPECT_GT(small.cx, 0);
    EXPECT_GE(large.cx, small.cx);
    EXPECT_GT(large.cy, small.cy);
}

}  // namespace
