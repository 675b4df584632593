// The header of the map being played, and the row offsets every cell index is taken from.
#include "world/record/map_size.h"

TerrainHeader MapHeader{};
std::array<int32_t, MapMaxSide> MapRows{};

void RebuildMapRows() {
    MapRows.fill(0);
    const int width = MapHeader.width > 0 && MapHeader.width <= MapMaxSide ? MapHeader.width : 0;
    for (int y = 0; y < MapMaxSide && y < MapHeader.height; ++y) MapRows[y] = y * width;
}
