/*
 * Checks how the map view is sized and placed for each screen mode and layout. The tests fill the
 * global screen size, map header and view position, call SetScreenLayout, and read the globals it
 * derives, so those inputs must be set before the call.
 */
#include "world/record/screen_layout.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/display.h"
#include "world/map/map_layers.h"

// The lower bound wins: a map of 12 under a view of 20 would give -8, and the answer is 0.
TEST(ViewClamp, StaysInsideTheMapAtBothEnds) {
    struct Case {
        int origin, view, map, want;
    };
    for (auto [origin, view, map, want] : std::to_array<Case>({
             {-3, 20, 100, 0},
             {95, 20, 100, 80},
             {80, 20, 100, 80},
             {40, 20, 100, 40},
             {5, 20, 12, 0},  // map narrower than the view
         }))
        EXPECT_EQ(ClampViewOrigin(origin, view, map), want) << origin << " " << view << " " << map;
}

// Cells are 32 pixels and only whole ones count, so 600 lines give 18 rows. Layout 2 gives up 160
// pixels on the left, five columns.
TEST(ScreenLayout, ViewSizesPerModeAndLayout) {
    struct Case {
        int width, height, layout, viewWidth, viewHeight, pixelX;
    };
    MapHeader = {};
    MapHeader.width = 150;
    MapHeader.height = 150;
    for (auto [w, h, layout, vw, vh, px] : std::to_array<Case>({
             {640, 480, 1, 20, 15, 0},
             {640, 480, 2, 15, 15, 160},
             {800, 600, 1, 25, 18, 0},
             {800, 600, 2, 20, 18, 160},
             {1024, 768, 1, 32, 24, 0},
             {1024, 768, 2, 27, 24, 160},
         })) {
        ScreenWidth = w;
        ScreenHeight = h;
        SetScreenLayout(layout);
        EXPECT_EQ(ViewWidth, vw) << w << " " << layout;
        EXPECT_EQ(ViewHeight, vh) << w << " " << layout;
        EXPECT_EQ(ViewPixelX, px);
        EXPECT_EQ(PinnedBarY, h - 40);
        int l, t, r, b;
        GetClipRect(l, t, r, b);
        EXPECT_EQ(l, px);
        // The clip edges are inclusive, hence the -1.
        EXPECT_EQ(r, px + vw * 32 - 1);
        EXPECT_EQ(b, vh * 32 - 1);
    }
}

TEST(ScreenLayout, KeepsTheViewOnTheMapAndIgnoresOtherLayouts) {
    ScreenWidth = 640;
    ScreenHeight = 480;
    MapHeader = {};
    MapHeader.width = 40;
    MapHeader.height = 10;
    World.viewX = 38;
    World.viewY = 4;
    SetScreenLayout(1);
    // The last origin that fits is 40 - 20 = 20.
    EXPECT_EQ(World.viewX, 20);
    EXPECT_EQ(World.viewY, 0);  // the map is lower than the view
    SetScreenLayout(3);
    EXPECT_EQ(ScreenLayout, 1);
    EXPECT_EQ(ViewWidth, 20);
}
