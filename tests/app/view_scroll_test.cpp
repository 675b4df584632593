/*
 * Checks how the view over the map scrolls. ArrowScrollRequest and EdgeScrollRequest turn held
 * keys and a cursor position into direction bits, the second also setting the cursor's shape, and
 * ScrollView applies such bits to World.viewX and World.viewY. The fixture puts a 20 x 15 view on
 * a 40 x 30 map, so the view's corner may range from (0, 0) to (20, 15). Map, view and cursor are
 * globals, so they are set before a test and put back after it.
 */
#include "app/view_scroll.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/platform_state.h"
#include "platform/sprite_set.h"
#include "tests/support/fixtures.h"
#include "world/map/map_layers.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

class ViewScroll : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::OpenMemoryScreen();  // 640 x 480
        saved = MapHeader;
        MapHeader.width = 40;
        MapHeader.height = 30;
        SetScreenLayout(1);  // a view of 20 x 15 cells
        ClearCursorLatch();
    }
    void TearDown() override {
        MapHeader = saved;
        World.viewX = World.viewY = 0;
        ClearCursorLatch();
        testing_support::ResetDisplayGlobals();
    }
    TerrainHeader saved{};
};

TEST_F(ViewScroll, TheEdgesAndCornersAskWhereTheViewHasRoom) {
    struct Case {
        const char* what;
        int viewX, viewY;
        int request;  // before the edge test: the arrow keys
        int x, y;
        int expected;
        int shape;
    };
    constexpr int N = SCROLL_NORTH, E = SCROLL_EAST, S = SCROLL_SOUTH, W = SCROLL_WEST;
    // A corner replaces the keys' request, while a plain edge adds its bit to it. The top-left
    // corner asks for both directions when just one has room, as at view (0, 5). Without room the
    // keys pass through unchanged and the shape is 8 higher: 5 becomes 13, 8 becomes 16.
    for (const auto& c : std::to_array<Case>({
             {"top-left corner with room", 5, 5, E, 0, 1, N | W, 5},
             {"top-left corner, room only north", 0, 5, 0, 1, 0, N | W, 5},
             {"top-left corner, no room keeps the keys", 0, 0, S, 0, 0, S, 13},
             {"bottom-left corner", 5, 5, 0, 0, 476, S | W, 3},
             {"top-right corner", 5, 5, 0, 636, 0, N | E, 7},
             {"bottom-right corner at the far end", 20, 15, E, 639, 479, E, 17},
             {"left edge adds to the keys", 5, 5, N, 1, 200, N | W, 4},
             {"left edge without room", 0, 5, N, 0, 200, N, 12},
             {"right edge", 5, 5, 0, 636, 200, E, 8},
             {"right edge at the far end", 20, 5, 0, 639, 200, 0, 16},
             {"top edge", 5, 5, 0, 300, 1, N, 6},
             {"bottom edge", 5, 5, 0, 300, 476, S, 2},
             {"bottom edge at the far end", 5, 15, 0, 300, 479, 0, 10},
             {"inside: nothing changes", 5, 5, E, 2, 2, E, -1},
             {"just inside the right edge", 5, 5, 0, 635, 200, 0, -1},
         })) {
        World.viewX = c.viewX;
        World.viewY = c.viewY;
        ClearCursorLatch();
        // No edge has the shape -1, so finding it afterwards shows that the call set no shape.
        Platform.cursorShape = -1;
        EXPECT_EQ(EdgeScrollRequest(c.request, c.x, c.y), c.expected) << c.what;
        EXPECT_EQ(Platform.cursorShape, c.shape) << c.what;
    }
}

TEST_F(ViewScroll, TheViewMovesByTheSpeedAndStaysOnTheMap) {
    struct Case {
        const char* what;
        int viewX, viewY, request, cells;
        int expectedX, expectedY;
    };
    constexpr int N = SCROLL_NORTH, E = SCROLL_EAST, S = SCROLL_SOUTH, W = SCROLL_WEST;
    // The result is clamped and a full step isn't required: 19 + 2 gives 20 and 14 + 2 gives 15,
    // the map's size less the view's.
    for (const auto& c : std::to_array<Case>({
             {"north and west", 5, 5, N | W, 2, 3, 3},
             {"south and east", 5, 5, S | E, 1, 6, 6},
             {"north wins over south", 5, 5, N | S, 1, 5, 4},
             {"east wins over west", 5, 5, E | W, 1, 6, 5},
             {"never below zero", 1, 1, N | W, 2, 0, 0},
             {"never past the far edges", 19, 14, S | E, 2, 20, 15},
             {"at the far edge south does nothing", 5, 15, S, 2, 5, 15},
         })) {
        World.viewX = c.viewX;
        World.viewY = c.viewY;
        ScrollView(c.request, c.cells);
        EXPECT_EQ((std::array{World.viewX, World.viewY}), (std::array{c.expectedX, c.expectedY})) << c.what;
    }
}

// Map less view is 12 - 20 = -8 across and 10 - 15 = -5 down, so the lower bound of 0 has to win
// over the far edge, or the view would go negative.
TEST_F(ViewScroll, AMapNarrowerThanTheViewNeverScrolls) {
    MapHeader.width = 12;
    MapHeader.height = 10;
    World.viewX = World.viewY = 0;
    ScrollView(SCROLL_SOUTH | SCROLL_EAST, 2);
    EXPECT_EQ((std::array{World.viewX, World.viewY}), (std::array{0, 0}));
}

TEST(ArrowKeys, EachHeldArrowAddsItsDirection) {
    EXPECT_EQ(ArrowScrollRequest(true, false, false, true), SCROLL_EAST | SCROLL_NORTH);
    EXPECT_EQ(ArrowScrollRequest(false, true, true, false), SCROLL_WEST | SCROLL_SOUTH);
    EXPECT_EQ(ArrowScrollRequest(false, false, false, false), 0);
}

}  // namespace
