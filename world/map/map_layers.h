#pragma once
// The per-cell layers of the map and the bounds-tested accessors nearly all
// code reaches them through. A reader answers a fixed value (0 unless said)
// for a cell off the map; a writer does nothing there and gives 0.
#include <array>
#include <cstddef>
#include <cstdint>

#include "world/record/char_id.h"
#include "world/record/map_size.h"
#include "world/record/world.h"

// Tile 0-299 of each cell within its sheet; kept outside the world record.
extern std::array<int32_t, MapCellCount> TileMap;

// Which cells hold a ground object and which an air object, a bit a cell
// in rows of MapMaxSide: kept by the writers below, for the searches round
// an object to pass over empty cells. It is derived and never saved. A bit
// may stay set on a cell the layer no longer holds an id for (a reader
// looks at the layer again), and after the layers were replaced whole
// RebuildLayerBits makes it again from them.
struct OccupancyBits {
    static constexpr int WordsPerRow = (MapMaxSide + 63) / 64;
    std::array<uint64_t, MapMaxSide * WordsPerRow> ground{};
    std::array<uint64_t, MapMaxSide * WordsPerRow> air{};

    // For a cell on the map: x and y are not negative.
    static size_t Word(int x, int y) { return static_cast<size_t>(y) * WordsPerRow + static_cast<size_t>(x) / 64; }
    static uint64_t Bit(int x) { return uint64_t{1} << (static_cast<unsigned>(x) % 64); }
};
extern OccupancyBits Occupancy;
// The occupancy bits and the fog's explored bits (fog.h) made again from
// the layers, for when they were replaced whole or the map's shape changed.
void RebuildLayerBits();

// Ground kinds of AttrMap.
constexpr int32_t ATTR_LAND = 32;
constexpr int32_t ATTR_ROUGH = 1;
constexpr int32_t ATTR_WATER = 4;
constexpr int32_t ATTR_WATER2 = 512;
constexpr int32_t ATTR_BLOCKED = 2;
constexpr int32_t ATTR_UNIT = 8;
constexpr int32_t ATTR_MOVING = 16;
constexpr int32_t GroundMoveMask = 2 + 4 + 8 + 512;

int SetCellBlock(int zone, int x, int y);
inline int GetCellBlock(int x, int y) { return IsOnMap(x, y) ? World.BlockMap[CellIndex(x, y)] : 0; }
int SetDecoCell(int slot, int x, int y);
int GetDecoCell(int x, int y);
// Objects mark and unmark their cells every tick, so the writers they use
// are inline.
inline int SetCellAttr(int x, int y, int32_t value) {
    if (!IsOnMap(x, y)) return 0;
    World.AttrMap[CellIndex(x, y)] = value;
    return 1;
}
inline int SetCellLand(int x, int y) { return SetCellAttr(x, y, ATTR_LAND); }
// 2 off the map, like TestCellAttr.
inline int32_t GetCellAttr(int x, int y) { return IsOnMap(x, y) ? World.AttrMap[CellIndex(x, y)] : ATTR_BLOCKED; }
inline int32_t TestCellAttr(int x, int y, int32_t mask) {
    return IsOnMap(x, y) ? World.AttrMap[CellIndex(x, y)] & mask : ATTR_BLOCKED;
}
inline int SetGroundChar(int id, int x, int y) {
    if (!IsCharId(id) || !IsOnMap(x, y)) return 0;
    World.GroundMap[CellIndex(x, y)] = static_cast<int16_t>(id);
    Occupancy.ground[OccupancyBits::Word(x, y)] |= OccupancyBits::Bit(x);
    return 1;
}
inline int GetGroundChar(int x, int y) { return IsOnMap(x, y) ? World.GroundMap[CellIndex(x, y)] : 0; }
inline int ClearGroundChar(int x, int y) {
    if (!IsOnMap(x, y)) return 0;
    World.GroundMap[CellIndex(x, y)] = 0;
    Occupancy.ground[OccupancyBits::Word(x, y)] &= ~OccupancyBits::Bit(x);
    return 1;
}
inline int SetAirChar(int id, int x, int y) {
    if (!IsCharId(id) || !IsOnMap(x, y)) return 0;
    World.AirMap[CellIndex(x, y)] = static_cast<int16_t>(id);
    Occupancy.air[OccupancyBits::Word(x, y)] |= OccupancyBits::Bit(x);
    return 1;
}
inline int GetAirChar(int x, int y) { return IsOnMap(x, y) ? World.AirMap[CellIndex(x, y)] : 0; }
inline int ClearAirChar(int x, int y) {
    if (!IsOnMap(x, y)) return 0;
    World.AirMap[CellIndex(x, y)] = 0;
    Occupancy.air[OccupancyBits::Word(x, y)] &= ~OccupancyBits::Bit(x);
    return 1;
}
int IsAirFree(int x, int y);
// A unit's marks, the writers above with each cell looked up once: every
// unit takes them off at the start of its tick and puts them back at its end.
// Marking: `code` in AttrMap at (x, y) and at the cell it is entering, and
// its id on the ground layer at (x, y).
inline void MarkUnitCells(int id, int x, int y, int enterX, int enterY, int32_t code) {
    const bool here = IsOnMap(x, y), entering = IsOnMap(enterX, enterY);
    const int cell = here ? CellIndex(x, y) : 0, enterCell = entering ? CellIndex(enterX, enterY) : 0;
    if (here) World.AttrMap[cell] = code;
    if (entering) World.AttrMap[enterCell] = code;
    if (here && IsCharId(id)) {
        World.GroundMap[cell] = static_cast<int16_t>(id);
        Occupancy.ground[OccupancyBits::Word(x, y)] |= OccupancyBits::Bit(x);
    }
}
// Unmarking: the ground layer's id and AttrMap back to land at (x, y), and
// AttrMap to land at the marked cell it was entering, when there is one.
inline void UnmarkUnitCells(int x, int y, bool marked, int markX, int markY) {
    if (IsOnMap(x, y)) {
        const int cell = CellIndex(x, y);
        World.GroundMap[cell] = 0;
        Occupancy.ground[OccupancyBits::Word(x, y)] &= ~OccupancyBits::Bit(x);
        World.AttrMap[cell] = ATTR_LAND;
    }
    if (marked) SetCellLand(markX, markY);
}
int SetMineChar(int id, int x, int y);
inline int GetMineChar(int x, int y) { return IsOnMap(x, y) ? World.MineMap[CellIndex(x, y)] : 0; }
// The ground object of the cell, else its mine.
inline int GetCharAt(int x, int y) {
    const int ground = GetGroundChar(x, y);
    return ground != 0 ? ground : GetMineChar(x, y);
}
int ClearMineChar(int x, int y);
int SetPlaceCell(int place, int x, int y);
int GetPlaceCell(int x, int y);  // -1 off the map, as for a cell of no placement
void SetCropCell(int x, int y, int value);
inline int GetCropCell(int x, int y) { return IsOnMap(x, y) ? World.CropMap[CellIndex(x, y)] & 0xff : 0; }
// The crop of a cell a worker can stand on and work, else 0. Inline, and
// the crop asked before the ground: the searches for work ask every other
// cell of a zone, and most cells grow nothing.
inline int GetWorkableCrop(int x, int y) {
    if (!IsOnMap(x, y)) return 0;
    const int cell = CellIndex(x, y);
    const int crop = World.CropMap[cell] & 0xff;
    if (crop == 0 || crop == 11 || crop == 12) return 0;
    return (World.AttrMap[cell] & GroundMoveMask) != 0 ? 0 : crop;
}
void SetCellTile(int x, int y, int sheet, int tile);
int IsCellInView(int x, int y);
int IsLandFree(int x, int y);
int IsWaterFree(int x, int y);
int IsBuildableCell(int x, int y);
int32_t GetFreeSurface(int x, int y);
int IsAirAreaFree(int x, int y, int dx, int dy);
int IsWaterAreaFree(int x, int y, int dx, int dy);
int IsShoreArea(int x, int y, int w, int h);
int IsBuildableArea(int x, int y, int w, int h);
int IsBuildableAreaMargin(int x, int y, int w, int h);
