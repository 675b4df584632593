#pragma once
#include <array>
#include <cstdint>

// The largest map every per-cell layer is sized for.
constexpr int MapMaxSide = 150;
constexpr int MapCellCount = MapMaxSide * MapMaxSide;  // 22,500
constexpr int CellPixels = 32;

// The terrain file's 52-byte header as read: width and height are the map
// size for the whole game.
struct TerrainHeader {
    int32_t width;
    int32_t height;
    int32_t unused;
    int32_t terrainSet;
    int32_t reserved[9];
};
static_assert(sizeof(TerrainHeader) == 52);

extern TerrainHeader MapHeader;  // the header of the map being played
extern std::array<int32_t, MapMaxSide> MapRows;

inline int MapWidth() { return MapHeader.width; }
inline int MapHeight() { return MapHeader.height; }
// Also false while the header holds a size the layers cannot hold, so a
// stale or hostile header never indexes past them.
inline bool IsOnMap(int x, int y) {
    return x >= 0 && y >= 0 && x < MapHeader.width && y < MapHeader.height && x < MapMaxSide && y < MapMaxSide;
}
inline int CellIndex(int x, int y) { return MapRows[y] + x; }
// MapRows[y] := y x width for every row below the height.
void RebuildMapRows();
