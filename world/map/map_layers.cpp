// The map's per-cell layers behind bounds-tested readers and writers, and the free, buildable and shore tests.
#include "world/map/map_layers.h"

#include <algorithm>

#include "world/map/fog.h"
#include "world/record/char_id.h"
#include "world/record/screen_layout.h"

// Reads and writes single cells of the world's map layers by CellIndex once the cell is known to
// be on the map, and answers placement questions that combine several layers. The area tests ask a
// single-cell test about each cell of a rectangle, so an area reaching off the map fails.
// Occupancy is derived from GroundMap and AirMap and must be rebuilt after those are replaced
// whole; the writers defined here touch neither layer.
std::array<int32_t, MapCellCount> TileMap{};
OccupancyBits Occupancy;

void RebuildLayerBits() {
    MaybeExplored.Rebuild();
    // Emptied first because the loop only sets bits; the marks of replaced layers would otherwise
    // stay.
    Occupancy = {};
    for (int y = 0; y < std::min(MapHeight(), MapMaxSide); ++y)
        for (int x = 0; x < std::min(MapWidth(), MapMaxSide); ++x) {
            const int cell = CellIndex(x, y);
            if (World.GroundMap[cell] != 0) Occupancy.ground[OccupancyBits::Word(x, y)] |= OccupancyBits::Bit(x);
            if (World.AirMap[cell] != 0) Occupancy.air[OccupancyBits::Word(x, y)] |= OccupancyBits::Bit(x);
        }
}

namespace {

template <typename Layer, typename Value>
int Write(Layer& layer, int x, int y, Value value) {
    if (!IsOnMap(x, y)) return 0;
    // The cast takes the layer's own element type, so one template serves layers of different
    // widths.
    layer[CellIndex(x, y)] = static_cast<std::remove_reference_t<decltype(layer[0])>>(value);
    return 1;
}

template <typename Layer>
int Read(const Layer& layer, int x, int y, int offMap = 0) {
    return IsOnMap(x, y) ? layer[CellIndex(x, y)] : offMap;
}

}  // namespace

int SetCellBlock(int zone, int x, int y) { return Write(World.BlockMap, x, y, zone); }

// The layer is a byte and the table has 200 slots, slot 0 unused.
int SetDecoCell(int slot, int x, int y) {
    if (slot < 1 || slot >= 200) return 0;
    return Write(World.DecoMap, x, y, slot);
}
int GetDecoCell(int x, int y) { return Read(World.DecoMap, x, y); }

int IsAirFree(int x, int y) { return IsOnMap(x, y) && World.AirMap[CellIndex(x, y)] == 0; }

int SetMineChar(int id, int x, int y) { return IsCharId(id) ? Write(World.MineMap, x, y, id) : 0; }
int ClearMineChar(int x, int y) { return Write(World.MineMap, x, y, 0); }

int SetPlaceCell(int place, int x, int y) { return Write(World.PlaceMap, x, y, place); }
int GetPlaceCell(int x, int y) { return Read(World.PlaceMap, x, y, -1); }

void SetCropCell(int x, int y, int value) { Write(World.CropMap, x, y, value); }

// SheetMap picks one of the four loaded sheets.
void SetCellTile(int x, int y, int sheet, int tile) {
    // Sheet and tile are both tested before either is stored, so a refused call leaves the old
    // pair whole.
    if (!IsOnMap(x, y) || sheet < 0 || sheet > 3 || tile < 0 || tile >= 300) return;
    TileMap[CellIndex(x, y)] = tile;
    World.SheetMap[CellIndex(x, y)] = static_cast<uint8_t>(sheet);
}

int IsCellInView(int x, int y) {
    return IsOnMap(x, y) && x >= World.viewX && x < World.viewX + ViewWidth && y >= World.viewY &&
           y < World.viewY + ViewHeight;
}

// AttrMap must equal a land kind exactly: MarkUnitCells overwrites it on the cell a unit is
// entering without putting an id there.
int IsLandFree(int x, int y) {
    if (!IsOnMap(x, y) || GetGroundChar(x, y) != 0) return 0;
    const int32_t a = World.AttrMap[CellIndex(x, y)];
    return a == ATTR_ROUGH || a == ATTR_LAND;
}

int IsWaterFree(int x, int y) {
    if (!IsOnMap(x, y) || GetGroundChar(x, y) != 0) return 0;
    const int32_t a = World.AttrMap[CellIndex(x, y)];
    return a == ATTR_WATER || a == ATTR_WATER2;
}

// Stricter than IsLandFree: rough ground and any crop fail.
int IsBuildableCell(int x, int y) {
    return IsOnMap(x, y) && GetGroundChar(x, y) == 0 && GetCropCell(x, y) == 0 &&
           World.AttrMap[CellIndex(x, y)] == ATTR_LAND;
}

// Gives the surface kind itself, with 0 for rough ground too, though IsLandFree accepts that.
int32_t GetFreeSurface(int x, int y) {
    if (!IsOnMap(x, y) || GetGroundChar(x, y) != 0) return 0;
    const int32_t a = World.AttrMap[CellIndex(x, y)];
    return a == ATTR_LAND || a == ATTR_WATER || a == ATTR_WATER2 ? a : 0;
}

namespace {

// Every cell of columns x0..x1 and rows y0..y1 (inclusive), rows outside,
// stopping at the first that fails; an empty range passes.
template <typename Test>
int AllCells(int x0, int x1, int y0, int y1, Test test) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!test(x, y)) return 0;
    return 1;
}

}  // namespace

int IsAirAreaFree(int x, int y, int dx, int dy) { return AllCells(x, x + dx, y, y + dy, IsAirFree); }

// Both ends count: dx = 2 tests the three columns x-1 to x+1.
int IsWaterAreaFree(int x, int y, int dx, int dy) {
    const int x0 = x - dx / 2, y0 = y - dy / 2;
    return AllCells(x0, x0 + dx, y0, y0 + dy, IsWaterFree);
}

// Here w is the exact number of columns: w = 4 covers x-2 to x+1. One cell without a free surface
// fails the whole area.
int IsShoreArea(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return 0;
    bool land = false, water = false;
    const int x0 = x - w / 2, y0 = y - h / 2;
    for (int cy = y0; cy < y0 + h; ++cy)
        for (int cx = x0; cx < x0 + w; ++cx) {
            const int32_t surface = GetFreeSurface(cx, cy);
            if (surface == 0) return 0;
            (surface == ATTR_LAND ? land : water) = true;
        }
    return land && water;
}

// (x, y) is the top-left corner here, not the middle.
int IsBuildableArea(int x, int y, int w, int h) { return AllCells(x, x + w - 1, y, y + h - 1, IsBuildableCell); }

// Centred, with a ring around it: w = 3 tests x-2 to x+2, and so does w = 2, since the half is
// rounded down.
int IsBuildableAreaMargin(int x, int y, int w, int h) {
    return AllCells(x - 1 - w / 2, x + w / 2 + 1, y - 1 - h / 2, y + h / 2 + 1, IsBuildableCell);
}
