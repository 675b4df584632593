/*
 * Checks the small map picture from its geometry to the finished drawing. InitMiniMap derives
 * scale and position from the map size and paints the terrain layer; cells are then painted as
 * square blocks into the view and object layers, subject to the local player's fog, and
 * DrawMiniMap shows one of those two layers. The geometry sits in the world record and can come
 * from a save, so several tests overwrite it after InitMiniMap. They compare whole-layer snapshots
 * to catch stray writes.
 */
#include "world/map/minimap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/world/map/terrain_fixtures.h"
#include "world/map/fog.h"

namespace {

using testing_support::Canvas;
using testing_support::Sentinel;

class MiniMap : public testing_support::TerrainFixture {
  protected:
    // Pixel rows lie miniMapWidth apart, not a fixed distance, so the same coordinates name
    // another byte once the geometry changes.
    static uint8_t& Pixel(uint8_t* picture, int x, int y) { return picture[y * World.miniMapWidth + x]; }
    // Every pixel of the cell's block in `picture`, or -1 when they differ.
    static int BlockColour(const uint8_t* picture, int x, int y) {
        const int s = World.miniMapScaleX;
        const int first = picture[y * s * World.miniMapWidth + x * s];
        for (int r = 0; r < s; ++r)
            for (int c = 0; c < s; ++c)
                if (picture[(y * s + r) * World.miniMapWidth + x * s + c] != first) return -1;
        return first;
    }
    // Copies all MapCellCount bytes, including those after the used picture, so that a write past
    // its end shows in a comparison.
    static std::vector<uint8_t> Layer(const uint8_t* picture) { return {picture, picture + MapCellCount}; }
};

}  // namespace

TEST_F(MiniMap, GeometryFitsTheMapIntoTheBoxCentredInThePanel) {
    struct Case {
        int w, h, scale, width, height, x;
    };
    // The scale is 150 divided by the longer side, rounded down. For 64 x 40 that is 2, giving 128
    // x 80 pixels, and x is 5 + (150 - 128) / 2 = 16. For 7 x 150 the spare 143 pixels halve to
    // 71, so x is 76. The picture is centred across only; y stays 40.
    for (auto [w, h, scale, width, height, x] : std::to_array<Case>({
             {150, 150, 1, 150, 150, 5},
             {64, 40, 2, 128, 80, 16},
             {1, 1, 150, 150, 150, 5},
             {150, 1, 1, 150, 1, 5},
             {7, 150, 1, 7, 150, 76},
             {75, 30, 2, 150, 60, 5},
         })) {
        SetMap(w, h);
        EXPECT_EQ(InitMiniMap(), 1);
        EXPECT_EQ(World.miniMapScaleX, scale) << w << "x" << h;
        EXPECT_EQ(World.miniMapScaleY, scale) << w << "x" << h;
        EXPECT_EQ(World.miniMapWidth, width) << w << "x" << h;
        EXPECT_EQ(World.miniMapHeight, height) << w << "x" << h;
        EXPECT_EQ(World.miniMapX, x) << w << "x" << h;
        EXPECT_EQ(World.miniMapY, 40) << w << "x" << h;
    }
    // A header with no usable size gives no picture (and no division by 0).
    for (auto [w, h] : std::to_array<std::pair<int, int>>({{0, 5}, {5, 0}, {151, 10}, {-3, 10}})) {
        SetMap(w, h);
        EXPECT_EQ(InitMiniMap(), 0) << w << "x" << h;
        // The last good case left scale 2 and width 150 behind, so zeros here show that a failed
        // call also wipes the old geometry.
        EXPECT_EQ(World.miniMapScaleX, 0);
        EXPECT_EQ(World.miniMapWidth, 0);
    }
}

TEST_F(MiniMap, TerrainPictureTakesEachCellsTileColour) {
    // The first index is the sheet and the second the tile. Colours and tiles must be set before
    // InitMiniMap, which reads them while it paints the terrain picture.
    TileColors[0][1] = 31;
    TileColors[3][299] = 32;
    TileColors[1][0] = 33;
    SetMap(2, 2);
    SetCellTile(0, 0, 0, 1);
    SetCellTile(1, 0, 3, 299);
    SetCellTile(0, 1, 1, 0);
    World.SheetMap[CellIndex(1, 1)] = 7;  // no such sheet: a saved layer
    // The old content differs from every expected colour, so a block that was skipped instead of
    // painted would show 55. The cell with the bad sheet must become 0.
    std::fill(std::begin(World.MiniMapTerrain), std::end(World.MiniMapTerrain), uint8_t{55});

    ASSERT_EQ(InitMiniMap(), 1);
    ASSERT_EQ(World.miniMapScaleX, 75);
    EXPECT_EQ(BlockColour(World.MiniMapTerrain, 0, 0), 31);
    EXPECT_EQ(BlockColour(World.MiniMapTerrain, 1, 0), 32);
    EXPECT_EQ(BlockColour(World.MiniMapTerrain, 0, 1), 33);
    EXPECT_EQ(BlockColour(World.MiniMapTerrain, 1, 1), 0);
}

TEST_F(MiniMap, ObjectsShowOnlyOnExploredCellsInTheirOwnersColour) {
    SetMap(64, 40);
    ASSERT_EQ(InitMiniMap(), 1);
    Stage.players[1].colour = LocalPlayerColour;
    Stage.players[3].colour = 23;

    // Player 1's fog layer still hides this cell, so neither picture takes the object.
    PaintMiniMapChar(5, 5, 1, 0);
    EXPECT_EQ(BlockColour(World.MiniMapView, 5, 5), 0);
    EXPECT_EQ(BlockColour(World.MiniMapChars, 5, 5), 0);

    Fog(1, 5, 5) = 0;
    Fog(1, 6, 5) = FOG_SOUTH;  // edge bits count as explored
    PaintMiniMapChar(5, 5, 1, 0);
    EXPECT_EQ(BlockColour(World.MiniMapView, 5, 5), 136);
    EXPECT_EQ(BlockColour(World.MiniMapChars, 5, 5), 136);
    PaintMiniMapChar(6, 5, 3, 0);
    EXPECT_EQ(BlockColour(World.MiniMapView, 6, 5), 23);
    // A last argument of 0 takes the owner's colour; any other value is used as the colour itself.
    PaintMiniMapChar(6, 5, 3, 90);
    EXPECT_EQ(BlockColour(World.MiniMapChars, 6, 5), 90);

    // An owner outside the table has no colour to take.
    Fog(1, 7, 5) = 0;
    PaintMiniMapChar(7, 5, 8, 0);
    PaintMiniMapChar(7, 5, -1, 0);
    EXPECT_EQ(BlockColour(World.MiniMapView, 7, 5), 0);
    // With a colour given, the owner is not looked up, so player 8 paints too.
    PaintMiniMapChar(7, 5, 8, 44);
    EXPECT_EQ(BlockColour(World.MiniMapView, 7, 5), 44);

    // No local player: nothing counts as explored.
    World.localPlayer = 8;
    // The cell was explored for player 1, but 8 is outside the table, so the paint is dropped and
    // 136 stays.
    PaintMiniMapChar(5, 5, 1, 12);
    EXPECT_EQ(BlockColour(World.MiniMapView, 5, 5), 136);
}

TEST_F(MiniMap, ClearingAnObjectRestoresTheTerrainColourAndRevealCopiesTheBlock) {
    SetMap(64, 40);
    ASSERT_EQ(InitMiniMap(), 1);
    PaintMiniMapTerrain(3, 3, 31);
    // At scale 2 the block covers pixels 6 and 7 both ways. One odd pixel tells a flat fill from a
    // pixel-by-pixel copy.
    Pixel(World.MiniMapTerrain, 7, 7) = 99;  // bottom-right pixel of block (3, 3)
    Fog(1, 3, 3) = 0;
    PaintMiniMapChar(3, 3, 0, 60);

    // Clearing fills the block with a single colour, so pixel (7, 7) becomes 31. RevealMiniMapCell
    // further down copies the block and keeps its 99.
    ClearMiniMapChar(3, 3);
    EXPECT_EQ(BlockColour(World.MiniMapView, 3, 3), 31);  // the top-left pixel's colour, not black
    EXPECT_EQ(BlockColour(World.MiniMapChars, 3, 3), 0);

    PaintMiniMapChar(3, 3, 0, 60);
    RevealMiniMapCell(3, 3);
    EXPECT_EQ(Pixel(World.MiniMapView, 6, 6), 31);
    EXPECT_EQ(Pixel(World.MiniMapView, 7, 7), 99);
    EXPECT_EQ(BlockColour(World.MiniMapChars, 3, 3), 0);

    // An unexplored cell keeps what it shows.
    PaintMiniMapTerrain(4, 3, 31);
    // PaintMiniMapCell does not ask the fog: 70 lands in the view although the cell is unexplored.
    // ClearMiniMapChar does ask, and leaves it there.
    PaintMiniMapCell(4, 3, 70);
    ClearMiniMapChar(4, 3);
    EXPECT_EQ(BlockColour(World.MiniMapView, 4, 3), 70);
}

// Buildings paint and clear their used rectangle whole: it must leave the
// layers exactly as its cells taken one by one would, at the map's edges,
// over unexplored cells, for an owner with no colour and with a saved
// geometry whose right-hand blocks leave the picture.
TEST_F(MiniMap, ARectangleLeavesWhatItsCellsOneByOneWouldLeave) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        int player, colour;
        // These defaults are what InitMiniMap gives for 64 x 40; only the last three cases replace
        // them.
        int scale = 2, width = 128;
    };
    SetMap(64, 40);
    ASSERT_EQ(InitMiniMap(), 1);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            // Colours run from 1 to 200 and change from cell to cell, so a block restored from the
            // wrong cell or left black is noticed.
            PaintMiniMapTerrain(x, y, 1 + (x * 7 + y * 3) % 200);
            // Two cells in three are explored, and those whose x + y divides by 5 hold an edge
            // bit. (10, 10) stays hidden since 30 % 3 is 0; (13, 12) gets FOG_EAST since 37 % 3 is
            // 1 and 25 % 5 is 0.
            if ((x + 2 * y) % 3 != 0) Fog(1, x, y) = (x + y) % 5 == 0 ? FOG_EAST : 0;
        }
    Stage.players[2].colour = 77;
    Stage.players[3].colour = 55;
    for (const Case& c : std::to_array<Case>({
             {"inside the map", 10, 10, 13, 12, 2, 0},
             {"across the top-left corner", -2, -1, 1, 2, 2, 0},
             {"across the bottom-right corner", 62, 38, 66, 41, 2, 0},
             {"wholly off the map", 70, 5, 72, 6, 2, 0},
             {"a colour of its own", 20, 5, 22, 7, 9, 41},
             {"an owner with no colour", 20, 5, 22, 7, 8, 0},
             {"blocks past a narrower saved picture", 40, 5, 45, 7, 2, 0, 3, 128},
             {"the right edge with room in a wider saved picture", 61, 20, 66, 21, 2, 0, 2, 150},
             {"rows past a taller saved picture", 5, 35, 7, 39, 2, 0, 4, 150},
         })) {
        SCOPED_TRACE(c.what);
        // At scale 3 column 42 would take pixels 126 to 128, one more than a row of 128 holds, so
        // such blocks must be treated alike by both ways of painting.
        World.miniMapScaleX = c.scale;
        World.miniMapWidth = c.width;
        for (int y = c.y1; y <= c.y2; ++y)
            for (int x = c.x1; x <= c.x2; ++x) PaintMiniMapChar(x, y, 3, 0);  // something to clear
        const auto view = Layer(World.MiniMapView), chars = Layer(World.MiniMapChars);
        // Puts back the two compared layers, so that the single-cell run and the rectangle run
        // start from equal pixels. Fog and terrain stay as they are.
        auto restore = [&] {
            std::copy(view.begin(), view.end(), World.MiniMapView);
            std::copy(chars.begin(), chars.end(), World.MiniMapChars);
        };
        for (int y = c.y1; y <= c.y2; ++y)
            for (int x = c.x1; x <= c.x2; ++x) PaintMiniMapChar(x, y, c.player, c.colour);
        const auto paintedView = Layer(World.MiniMapView), paintedChars = Layer(World.MiniMapChars);
        restore();
        PaintMiniMapChars(c.x1, c.y1, c.x2, c.y2, c.player, c.colour);
        EXPECT_EQ(Layer(World.MiniMapView), paintedView);
        EXPECT_EQ(Layer(World.MiniMapChars), paintedChars);

        restore();
        for (int y = c.y1; y <= c.y2; ++y)
            for (int x = c.x1; x <= c.x2; ++x) ClearMiniMapChar(x, y);
        const auto clearedView = Layer(World.MiniMapView), clearedChars = Layer(World.MiniMapChars);
        restore();
        ClearMiniMapChars(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Layer(World.MiniMapView), clearedView);
        EXPECT_EQ(Layer(World.MiniMapChars), clearedChars);
        // Only the case with x1 = 70 may leave everything as it was. In the others clearing must
        // change something, or two runs that did nothing would pass as equal.
        EXPECT_EQ(clearedView == view && clearedChars == chars, c.x1 >= 64)
            << "only a rectangle off the map clears nothing";
    }
}

TEST_F(MiniMap, CellsOffTheMapArePaintedNowhere) {
    SetMap(64, 40);
    ASSERT_EQ(InitMiniMap(), 1);
    // With the corner cell explored, the fog cannot hide a coordinate that was wrongly clamped to
    // (0, 0).
    Fog(1, 0, 0) = 0;
    const auto view = Layer(World.MiniMapView), chars = Layer(World.MiniMapChars),
               terrain = Layer(World.MiniMapTerrain);
    // Column 64 would begin at pixel 128, which is the first pixel of the next row in a picture
    // 128 wide, so a bad write could land inside the layer.
    for (auto [x, y] : std::to_array<std::pair<int, int>>({{-1, 0}, {64, 0}, {0, -1}, {0, 40}, {-1, -1}, {150, 3}})) {
        PaintMiniMapCell(x, y, 70);
        PaintMiniMapTerrain(x, y, 70);
        PaintMiniMapChar(x, y, 1, 70);
        ClearMiniMapChar(x, y);
        RevealMiniMapCell(x, y);
    }
    EXPECT_EQ(Layer(World.MiniMapView), view);
    EXPECT_EQ(Layer(World.MiniMapChars), chars);
    EXPECT_EQ(Layer(World.MiniMapTerrain), terrain);
}

TEST_F(MiniMap, SavedGeometryThatLeavesThePicturesPaintsNothing) {
    SetMap(64, 40);
    ASSERT_EQ(InitMiniMap(), 1);
    const auto view = Layer(World.MiniMapView);
    struct Case {
        int scale, width;
    };
    // The last cell is painted because its block lies farthest out. At scale 2 it takes columns
    // 126 and 127, which fit a width of 200, so there the width itself is refused. At scale 3 the
    // block would start at 189, beyond 128.
    for (auto [scale, width] : std::to_array<Case>({{0, 128}, {-2, 128}, {2, 200}, {200, 128}, {3, 128}, {2, -128}})) {
        World.miniMapScaleX = scale;
        World.miniMapWidth = width;
        PaintMiniMapCell(63, 39, 70);
        EXPECT_EQ(Layer(World.MiniMapView), view) << scale << " " << width;
    }
}

TEST_F(MiniMap, DrawShowsOutlinePictureAndShadow) {
    SetMap(64, 40);
    ASSERT_EQ(InitMiniMap(), 1);  // 128 x 80 at (16, 40)
    // Each layer gets its own flat value, so a drawn pixel tells which layer it came from.
    std::fill(std::begin(World.MiniMapView), std::end(World.MiniMapView), uint8_t{5});
    std::fill(std::begin(World.MiniMapChars), std::end(World.MiniMapChars), uint8_t{6});
    Canvas canvas(160, 200);
    ASSERT_TRUE(canvas.Locked());

    DrawMiniMap();
    // The outline runs one pixel outside the picture: 16 - 1 and 16 + 128 across, 40 - 1 and 40 +
    // 80 down.
    for (auto [x, y] :
         std::to_array<std::pair<int, int>>({{15, 39}, {144, 39}, {15, 120}, {144, 120}, {80, 39}, {15, 80}}))
        EXPECT_EQ(canvas.At(x, y), 147) << x << "," << y;
    EXPECT_EQ(canvas.At(16, 40), 5);
    EXPECT_EQ(canvas.At(143, 119), 5);
    // Below: (19, 121) to (148, 124); right: (145, 44) to (148, 124).
    for (auto [x, y] : std::to_array<std::pair<int, int>>({{19, 121}, {148, 124}, {80, 122}, {145, 44}, {146, 100}}))
        EXPECT_EQ(canvas.At(x, y), 0) << x << "," << y;
    // Points one step beyond the shadow or the outline keep the canvas's starting value. The
    // shadow begins lower and further right than the frame, so (18, 121) and (145, 43) are also
    // untouched.
    for (auto [x, y] : std::to_array<std::pair<int, int>>({{18, 121}, {145, 43}, {149, 100}, {80, 125}, {14, 80}}))
        EXPECT_EQ(canvas.At(x, y), Sentinel) << x << "," << y;

    // Mode 1 shows the object layer in place of the view; the second drawing covers the first on
    // the same canvas.
    World.miniMapMode = 1;
    DrawMiniMap();
    EXPECT_EQ(canvas.At(16, 40), 6);
    EXPECT_EQ(canvas.At(143, 119), 6);
}

TEST_F(MiniMap, APictureWidthThatIsNoMultipleOfFourIsDrawnWhole) {
    SetMap(75, 75);
    ASSERT_EQ(InitMiniMap(), 1);  // 150 x 150 at (5, 40)
    // The pattern shifts by 7 with every row, so rows read or written at a width rounded to 148 or
    // 152 would not match.
    auto value = [](int c, int r) { return static_cast<uint8_t>((r * 7 + c) % 230); };
    for (int r = 0; r < 150; ++r)
        for (int c = 0; c < 150; ++c) World.MiniMapView[r * 150 + c] = value(c, r);
    Canvas canvas(160, 200);

    DrawMiniMap();
    for (int r = 0; r < 150; ++r)
        for (int c = 0; c < 150; ++c) ASSERT_EQ(canvas.At(5 + c, 40 + r), value(c, r)) << c << "," << r;
}

TEST_F(MiniMap, TheViewIsOutlinedAtItsScale) {
    SetMap(64, 40);
    ASSERT_EQ(InitMiniMap(), 1);
    World.viewX = 3;
    World.viewY = 4;
    ViewWidth = 15;
    // 15 x 12 cells at scale 2 make a frame 30 x 24 pixels in size, so its last column is 29 and
    // its last row 23 past the first.
    ViewHeight = 12;
    Canvas canvas(160, 200);

    DrawMiniMapView();
    // From (16 + 6, 40 + 8) to (22 + 29, 48 + 23).
    for (auto [x, y] : std::to_array<std::pair<int, int>>({{22, 48}, {51, 48}, {22, 71}, {51, 71}, {30, 48}, {51, 60}}))
        EXPECT_EQ(canvas.At(x, y), 1) << x << "," << y;
    // (30, 60) lies inside and must stay untouched, as the view is framed and not filled; the
    // other three lie one pixel outside.
    for (auto [x, y] : std::to_array<std::pair<int, int>>({{30, 60}, {21, 48}, {52, 71}, {22, 72}}))
        EXPECT_EQ(canvas.At(x, y), Sentinel) << x << "," << y;
}
