// The crop searches: the cell a worker works next round it, and the nearest workable crop of a computer's zone.
#include <algorithm>
#include <cstdint>

#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/rules.h"
#include "world/objects/search_metrics.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

constexpr int CropRings = 6;

int WorkableAround(int x, int y) {
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (GetWorkableCrop(x + dx, y + dy) != 0) ++count;
    return count;
}

// The first value start + 2k that is not below `low`, so that clamping a
// rectangle to the map keeps the columns and rows it samples.
int64_t FirstSampleFrom(int64_t start, int64_t low) { return start >= low ? start : start + (low - start + 1) / 2 * 2; }

}  // namespace

int FindCropCell(int x, int y, int& outX, int& outY) {
    // Coordinates from a saved record may be anything; far off the map no
    // ring can reach a cell, and the ring bounds must not overflow.
    constexpr int Far = MapMaxSide + CropRings + 2;
    if (x < -Far || x > Far || y < -Far || y > Far) return 0;
    for (int r = 0; r <= CropRings; ++r) {
        int bestCount = 10;  // more than any 3 x 3 block holds
        for (int row = y - r; row <= y + r; ++row) {
            const bool fullRow = row == y - r || row == y + r;
            const int step = fullRow ? 1 : 2 * r;
            for (int column = x - r; column <= x + r; column += step) {
                if (GetWorkableCrop(column, row) == 0) continue;
                const int count = WorkableAround(column, row);
                if (count < bestCount) {
                    bestCount = count;
                    outX = column;
                    outY = row;
                }
            }
        }
        if (bestCount < 10) return 1;
    }
    return 0;
}

int FindNearestCropCell(int id, int& outX, int& outY) {
    const _Char* worker = CharAt(id);
    if (!worker) return 0;
    // BlockMap comes back raw from a saved world: a value is used as a zone
    // only inside the zone table.
    const int zone = GetCellBlock(worker->x, worker->y);
    if (zone < 0 || zone >= MoveBlockCapacity) return 0;
    const _MoveBlock& block = Stage.moveBlocks[zone];
    const int64_t width = std::min(MapWidth(), MapMaxSide), height = std::min(MapHeight(), MapMaxSide);
    const int64_t fromX = worker->x, fromY = worker->y;
    int64_t best = 1000;
    bool found = false;
    const int rects = std::clamp(block.blockNumber, 0, SubBlockCapacity);
    for (int i = 0; i < rects; ++i) {
        const BlockRect& r = block.subBlock[i];
        const int64_t lastRow = std::min<int64_t>(r.y2, height - 1), lastColumn = std::min<int64_t>(r.x2, width - 1);
        for (int64_t row = FirstSampleFrom(r.y1, 0); row <= lastRow; row += 2) {
            // Most cells grow nothing: their crop is read straight from the
            // row before the cell is asked whether it can be worked.
            const int16_t* crops = World.CropMap + CellIndex(0, static_cast<int>(row));
            for (int64_t column = FirstSampleFrom(r.x1, 0); column <= lastColumn; column += 2) {
                if ((crops[column] & 0xff) == 0) continue;
                const int cx = static_cast<int>(column), cy = static_cast<int>(row);
                if (GetWorkableCrop(cx, cy) == 0) continue;
                const int64_t distance = ManhattanDistance(column, row, fromX, fromY);
                if (distance < best) {
                    best = distance;
                    outX = cx;
                    outY = cy;
                    found = true;
                }
            }
        }
    }
    return found ? 1 : 0;
}
