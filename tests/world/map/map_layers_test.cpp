/*
 * Exercises the cell accessors of the global map layers. Each test begins on a 10 x 8 map of open
 * land, writes through the setters, then reads back through the getters or straight from the
 * arrays. The setters whose results are checked answer 1 when they store and 0 when they refuse.
 * The area tests put one obstacle just inside and one just outside a footprint, to pin down which
 * cells each function looks at.
 */
#include "world/map/map_layers.h"

#include <gtest/gtest.h>

#include <array>

#include "world/record/screen_layout.h"

namespace {

// A 10 x 8 map, freshly reset.
class SmallMap : public ::testing::Test {
  protected:
    // The header gets its size before RebuildMapRows, because the row offsets are worked out from
    // the width. The land goes down last, once the rows are in place.
    void SetUp() override {
        World.Reset();
        MapHeader = {};
        MapHeader.width = 10;
        MapHeader.height = 8;
        RebuildMapRows();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) SetCellLand(x, y);
    }
};

struct Cell {
    int x, y;
};
// One step past each edge, a corner and a far column. Column 10 of row 3 needs a test of x itself:
// 3 * 10 + 10 is 40, which is the cell (0, 4) of the next row.
constexpr std::array<Cell, 6> OffMap{{{-1, 3}, {10, 3}, {3, -1}, {3, 8}, {-1, -1}, {10000, 0}}};

}  // namespace

TEST_F(SmallMap, OffMapReadersAnswerTheirFixedValueAndWritersChangeNothing) {
    for (auto [x, y] : OffMap) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(SetGroundChar(5, x, y), 0);
        EXPECT_EQ(SetAirChar(5, x, y), 0);
        EXPECT_EQ(SetMineChar(5, x, y), 0);
        EXPECT_EQ(SetCellAttr(x, y, 4), 0);
        EXPECT_EQ(SetCellBlock(3, x, y), 0);
        EXPECT_EQ(SetDecoCell(3, x, y), 0);
        EXPECT_EQ(SetPlaceCell(3, x, y), 0);
        SetCropCell(x, y, 10);
        SetCellTile(x, y, 1, 7);
        EXPECT_EQ(GetGroundChar(x, y), 0);
        EXPECT_EQ(GetAirChar(x, y), 0);
        EXPECT_EQ(GetMineChar(x, y), 0);
        EXPECT_EQ(GetCharAt(x, y), 0);
        EXPECT_EQ(TestCellAttr(x, y, 0xffff), 2);
        // Off the map the zone is 0, whereas a cell on the map without a zone answers -1.
        EXPECT_EQ(GetCellBlock(x, y), 0);
        EXPECT_EQ(GetDecoCell(x, y), 0);
        EXPECT_EQ(GetPlaceCell(x, y), -1);
        EXPECT_EQ(GetCropCell(x, y), 0);
        EXPECT_EQ(GetWorkableCrop(x, y), 0);
        EXPECT_EQ(IsAirFree(x, y), 0);
        EXPECT_EQ(IsLandFree(x, y), 0);
        EXPECT_EQ(IsBuildableCell(x, y), 0);
        EXPECT_EQ(GetFreeSurface(x, y), 0);
    }
    // Nothing leaked into the layers past the map either.
    for (int i = 80; i < MapCellCount; ++i) ASSERT_EQ(World.GroundMap[i], 0) << i;
    // 80 is 10 * 8, the first index past this map's cells; the layers are always MapCellCount
    // long.
    for (int i = 80; i < MapCellCount; ++i) ASSERT_EQ(World.CropMap[i], 0) << i;
}

TEST_F(SmallMap, ObjectIdsOutsideTheTableAreRefused) {
    // Valid ids run from 1 to 599. Zero is what an empty cell reads as, so it is refused as an
    // object and removal goes through ClearGroundChar.
    for (int id : {0, -1, 600, 32767}) {
        EXPECT_EQ(SetGroundChar(id, 2, 2), 0) << id;
        EXPECT_EQ(SetAirChar(id, 2, 2), 0) << id;
        EXPECT_EQ(SetMineChar(id, 2, 2), 0) << id;
    }
    EXPECT_EQ(GetGroundChar(2, 2), 0);
    EXPECT_EQ(SetGroundChar(599, 2, 2), 1);
    EXPECT_EQ(GetGroundChar(2, 2), 599);
    EXPECT_EQ(ClearGroundChar(2, 2), 1);
    EXPECT_EQ(GetGroundChar(2, 2), 0);
    // A mine answers where nothing stands.
    SetMineChar(7, 2, 2);
    EXPECT_EQ(GetCharAt(2, 2), 7);
    // With both layers filled, the ground object is answered before the mine.
    SetGroundChar(9, 2, 2);
    EXPECT_EQ(GetCharAt(2, 2), 9);
}

TEST_F(SmallMap, DecorationSlotsFitTheTable) {
    EXPECT_EQ(SetDecoCell(0, 1, 1), 0);
    EXPECT_EQ(SetDecoCell(200, 1, 1), 0);
    EXPECT_EQ(SetDecoCell(199, 1, 1), 1);
    EXPECT_EQ(GetDecoCell(1, 1), 199);
}

TEST_F(SmallMap, ZonesAreSignedAndNoZoneIsMinusOne) {
    EXPECT_EQ(GetCellBlock(4, 4), -1);
    SetCellBlock(9, 4, 4);
    EXPECT_EQ(GetCellBlock(4, 4), 9);
}

// States 10 and 13 can be worked, 11 and 12 cannot. Only the low byte is compared and returned, so
// 0x0a00 | 13 still gives 13.
TEST_F(SmallMap, WorkableCropsAreRipeAndUnblocked) {
    struct Case {
        int crop;
        int32_t attr;
        int want;
    };
    for (auto [crop, attr, want] : std::to_array<Case>({
             {10, ATTR_LAND, 10},
             {11, ATTR_LAND, 0},
             {12, ATTR_LAND, 0},
             {13, ATTR_LAND, 13},
             {10, ATTR_UNIT, 0},            // a unit stands on it
             {0x0a00 | 13, ATTR_LAND, 13},  // a crop mark in the high byte is not the state
         })) {
        SetCropCell(3, 3, crop);
        SetCellAttr(3, 3, attr);
        EXPECT_EQ(GetWorkableCrop(3, 3), want) << crop << " " << attr;
    }
}

// The cell is put back between checks, so that each refusal has a single cause.
TEST_F(SmallMap, BuildableNeedsOpenLandWithNoCropAndNothingStanding) {
    EXPECT_EQ(IsBuildableCell(3, 3), 1);
    SetCropCell(3, 3, 10);
    EXPECT_EQ(IsBuildableCell(3, 3), 0);
    SetCropCell(3, 3, 0);
    // Rough ground is still free land to walk on, yet it cannot be built on.
    SetCellAttr(3, 3, ATTR_ROUGH);
    EXPECT_EQ(IsBuildableCell(3, 3), 0);
    EXPECT_EQ(IsLandFree(3, 3), 1);
    SetCellLand(3, 3);
    SetGroundChar(4, 3, 3);
    EXPECT_EQ(IsBuildableCell(3, 3), 0);
}

TEST_F(SmallMap, ShoreAreaNeedsLandAndWaterAndNothingStanding) {
    EXPECT_EQ(IsShoreArea(4, 4, 3, 3), 0);  // land only
    SetCellAttr(5, 5, ATTR_WATER2);
    EXPECT_EQ(IsShoreArea(4, 4, 3, 3), 1);
    SetGroundChar(3, 3, 3);
    EXPECT_EQ(IsShoreArea(4, 4, 3, 3), 0);
    // A block without width is no shore, although IsBuildableArea accepts an empty block.
    EXPECT_EQ(IsShoreArea(4, 4, 0, 3), 0);
}

TEST_F(SmallMap, AreaTestsCoverTheirStatedCells) {
    // Margin: a 2 x 2 footprint at (5, 4) with its ring spans columns 3..7 and rows 2..6.
    EXPECT_EQ(IsBuildableAreaMargin(5, 4, 2, 2), 1);
    // (7, 6) is the far corner of the ring and (8, 6) lies one column outside it, so only the
    // first may spoil the area.
    SetCellAttr(7, 6, ATTR_BLOCKED);
    EXPECT_EQ(IsBuildableAreaMargin(5, 4, 2, 2), 0);
    SetCellLand(7, 6);
    SetCellAttr(8, 6, ATTR_BLOCKED);
    EXPECT_EQ(IsBuildableAreaMargin(5, 4, 2, 2), 1);

    EXPECT_EQ(IsBuildableArea(0, 0, 3, 3), 1);
    EXPECT_EQ(IsBuildableArea(8, 6, 0, 5), 1);  // an empty block
    // The block starts at its top-left corner: one column by two rows from (8, 5) reaches (8, 6),
    // which is still blocked.
    EXPECT_EQ(IsBuildableArea(8, 5, 1, 2), 0);

    // Water area 3: columns x-1 .. x+2, four wide.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) SetCellAttr(x, y, ATTR_WATER);
    EXPECT_EQ(IsWaterAreaFree(4, 4, 3, 3), 1);
    // Column 6 is x + 2, the last of the four columns.
    SetGroundChar(3, 6, 4);
    EXPECT_EQ(IsWaterAreaFree(4, 4, 3, 3), 0);
    EXPECT_EQ(IsWaterAreaFree(4, 4, -1, 3), 1);

    // Air area from the corner, both ends inclusive.
    SetAirChar(5, 8, 7);
    // Size 3 from (4, 4) covers 4 to 7 both ways and just misses column 8. From (5, 5), sizes 3
    // and 2 end exactly at (8, 7).
    EXPECT_EQ(IsAirAreaFree(4, 4, 3, 3), 1);
    EXPECT_EQ(IsAirAreaFree(5, 5, 3, 2), 0);
}

TEST_F(SmallMap, TilesNameOneOfTheFourSheets) {
    SetCellTile(2, 2, 3, 299);
    EXPECT_EQ(TileMap[CellIndex(2, 2)], 299);
    EXPECT_EQ(World.SheetMap[CellIndex(2, 2)], 3);
    // A bad sheet with a good tile, then a good sheet with a bad tile: either one refuses the
    // whole write, so sheet and tile stay a matching pair.
    SetCellTile(2, 2, 4, 5);
    SetCellTile(2, 2, 1, 300);
    EXPECT_EQ(TileMap[CellIndex(2, 2)], 299);
    EXPECT_EQ(World.SheetMap[CellIndex(2, 2)], 3);
}

TEST_F(SmallMap, RowsFollowTheWidthAndAnImpossibleHeaderIndexesNothing) {
    EXPECT_EQ(MapRows[7], 70);
    EXPECT_EQ(MapRows[8], 0);
    // 151 exceeds the largest side of 150, so even column 150, which is below the header's width,
    // does not count as on the map.
    MapHeader.width = 151;
    MapHeader.height = 200;
    RebuildMapRows();
    EXPECT_FALSE(IsOnMap(150, 0));
    EXPECT_FALSE(IsOnMap(0, 150));
    EXPECT_EQ(GetGroundChar(149, 149), 0);
}

TEST_F(SmallMap, CellsInViewLieOnTheMapAndInsideTheView) {
    // The view covers columns 2 to 16 and rows 1 to 15, so it reaches past the map on the right
    // and below.
    World.viewX = 2;
    World.viewY = 1;
    ViewWidth = 15;
    ViewHeight = 15;
    EXPECT_EQ(IsCellInView(2, 1), 1);
    EXPECT_EQ(IsCellInView(1, 1), 0);
    EXPECT_EQ(IsCellInView(9, 7), 1);
    EXPECT_EQ(IsCellInView(10, 7), 0);  // off the map although inside the view
}
