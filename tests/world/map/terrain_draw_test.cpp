#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/world/map/terrain_fixtures.h"
#include "world/map/fog.h"
#include "world/map/minimap.h"
#include "world/map/terrain.h"

namespace {

using testing_support::Canvas;
using testing_support::Sentinel;
using testing_support::SheetBuilder;

constexpr int FogColour = 100;  // fog frame f is solid colour 100 + f; frame 0 is the black tile
constexpr int Black = FogColour;
constexpr int Untouched = Sentinel;
constexpr int Mixed = -1;

class TerrainDraw : public testing_support::TerrainFixture {
  protected:
    // A view of w x h cells at screen (8, 4) with a margin of sentinel round it.
    Canvas& View(int w, int h) {
        canvas.emplace(8 + CellPixels * w + 8, 4 + CellPixels * h + 4);
        ViewPixelX = 8;
        ViewPixelY = 4;
        ViewWidth = w;
        ViewHeight = h;
        testing_support::MakeSolidSpriteSet(SPR_DEFAULT1, 32, 32, 0, 18, FogColour);
        return *canvas;
    }
    // The colour of every pixel of view cell (j, i), or Mixed.
    int CellColour(int j, int i) const {
        const int x0 = ViewPixelX + CellPixels * j, y0 = ViewPixelY + CellPixels * i;
        const int first = canvas->At(x0, y0);
        for (int y = 0; y < CellPixels; ++y)
            for (int x = 0; x < CellPixels; ++x)
                if (canvas->At(x0 + x, y0 + y) != first) return Mixed;
        return first;
    }
    void ExpectView(const std::vector<std::vector<int>>& want) const {
        for (size_t i = 0; i < want.size(); ++i)
            for (size_t j = 0; j < want[i].size(); ++j)
                EXPECT_EQ(CellColour(static_cast<int>(j), static_cast<int>(i)), want[i][j])
                    << "view cell " << j << "," << i;
    }
    // Every cell of the map explored for the local player.
    void ExploreAll() {
        for (int y = 0; y < MapHeight(); ++y)
            for (int x = 0; x < MapWidth(); ++x) Fog(World.localPlayer, x, y) = 0;
    }

    std::optional<Canvas> canvas;
};

}  // namespace

TEST_F(TerrainDraw, ExploredCellsShowTheirTilesAndUnusableTilesShowBlack) {
    // Tile 0 has one colour per row, so a copy with the wrong stride shows.
    std::vector<uint8_t> rows;
    for (int r = 0; r < 32; ++r) rows.insert(rows.end(), 32, static_cast<uint8_t>(30 + r));
    SheetBuilder sheet;
    sheet.Tile(0, rows).Solid(1, 21).Solid(2, 22);
    sheet.Install(0);
    SetMap(3, 2);
    for (int t = 0; t < 3; ++t) SetCellTile(t, 0, 0, t);
    ExploreAll();
    World.SheetMap[CellIndex(0, 1)] = 9;  // no such sheet (a saved layer)
    SetCellTile(1, 1, 0, 1);
    Fog(1, 1, 1) = FogUnexplored;
    SetCellTile(2, 1, 1, 0);  // sheet 1 is not loaded

    Canvas& c = View(3, 2);
    ASSERT_TRUE(c.Locked());
    EXPECT_EQ(DrawTerrain(), 1);
    ExpectView({{Mixed, 21, 22}, {Black, Untouched, Black}});
    for (int r = 0; r < 32; ++r) EXPECT_EQ(c.At(8 + 31, 4 + r), 30 + r) << r;
    // Nothing outside the view.
    EXPECT_EQ(c.At(7, 4), Sentinel);
    EXPECT_EQ(c.At(8 + 96, 4), Sentinel);
    EXPECT_EQ(c.At(8, 3), Sentinel);
    EXPECT_EQ(c.At(8, 4 + 64), Sentinel);
}

TEST_F(TerrainDraw, FogDrawsEdgesAndTurnsUndrawableEdgesBackToUnexplored) {
    SetMap(6, 3);
    ExploreAll();
    Fog(1, 0, 0) = FogUnexplored;
    Fog(1, 1, 1) = 3;    // no edge frame for it
    Fog(1, 4, 1) = 2;    // frame 1
    Fog(1, 5, 2) = 300;  // past the table (a saved layer)
    ASSERT_EQ(InitMiniMap(), 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) PaintMiniMapCell(x, y, 77);

    View(6, 3);
    EXPECT_EQ(DrawFog(), 1);

    // Neighbours of a cell turned unexplored that come later in the pass are
    // drawn with the bits they gained.
    ExpectView({
        {Black, Untouched, Untouched, Untouched, Untouched, Untouched},
        {Untouched, Black, FogColour + 4, Untouched, FogColour + 1, Untouched},
        {FogColour + 10, FogColour + 1, FogColour + 9, Untouched, Untouched, Black},
    });
    const std::vector<std::vector<int>> fog = {
        {-1, FOG_SOUTH, FOG_SOUTH_WEST, 0, 0, 0},
        {FOG_EAST, -1, FOG_WEST, 0, 2 | FOG_SOUTH_EAST, FOG_SOUTH},
        {FOG_NORTH_EAST, FOG_NORTH, FOG_NORTH_WEST, 0, FOG_EAST, -1},
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(Fog(1, x, y), fog[y][x]) << x << "," << y;

    // The minimap blocks of the cells turned unexplored are black, the rest as they were.
    const int scale = World.miniMapScaleX;
    ASSERT_EQ(scale, 25);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool hidden = (x == 1 && y == 1) || (x == 5 && y == 2);
            const int row = y * scale, column = x * scale;
            for (int r : {row, row + scale - 1})
                for (int col : {column, column + scale - 1})
                    EXPECT_EQ(World.MiniMapView[r * World.miniMapWidth + col], hidden ? 0 : 77) << x << "," << y;
        }
}

TEST_F(TerrainDraw, AMapSmallerThanTheViewIsDrawnClippedWithBlackRound) {
    SheetBuilder().Solid(0, 20).Install(0);
    SetMap(2, 2);
    ExploreAll();
    World.viewX = -1;  // where the view clamp leaves a narrow map
    const std::vector<int16_t> fogBefore(std::begin(World.FogMap[1]), std::end(World.FogMap[1]));

    View(4, 3);
    DrawTerrain();
    ExpectView(
        {{Untouched, 20, 20, Untouched}, {Untouched, 20, 20, Untouched}, {Untouched, Untouched, Untouched, Untouched}});
    DrawFog();
    ExpectView({{Black, 20, 20, Black}, {Black, 20, 20, Black}, {Black, Black, Black, Black}});
    EXPECT_EQ(std::vector<int16_t>(std::begin(World.FogMap[1]), std::end(World.FogMap[1])), fogBefore);
}

TEST_F(TerrainDraw, ALocalPlayerOutsideTheTableSeesNothingAndChangesNothing) {
    SheetBuilder().Solid(0, 20).Install(0);
    SetMap(2, 2);
    for (int p = 0; p < 8; ++p)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) Fog(p, x, y) = 3;
    for (int local : {-1, 8, 1000}) {
        SCOPED_TRACE(local);
        World.localPlayer = local;
        View(2, 2);
        DrawTerrain();
        ExpectView({{Untouched, Untouched}, {Untouched, Untouched}});
        DrawFog();
        ExpectView({{Black, Black}, {Black, Black}});
        for (int p = 0; p < 8; ++p) EXPECT_EQ(Fog(p, 1, 1), 3) << p;
        canvas.reset();
    }
}
