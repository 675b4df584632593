#pragma once
// The cells of a rectangle that hold an object, found from the occupancy
// bits: the searches that look round an object every few frames pass over
// the empty cells, most of them, a word of a row at a time.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "world/map/map_layers.h"
#include "world/record/map_size.h"
#include "world/record/world.h"

// visit(x, y) for every cell from (x1, y1) to (x2, y2) on the map whose
// ground layer holds an id, or with `air` whose air layer does, row by row
// from the top and each row from the left, while visit answers true; false
// when a visit answered false. The layers are not to change meanwhile.
template <typename Visit>
bool ForEachOccupiedCell(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool air, Visit&& visit) {
    // The bounds IsOnMap keeps.
    const int64_t left = std::max<int64_t>(x1, 0), right = std::min<int64_t>(x2, std::min(MapWidth(), MapMaxSide) - 1);
    const int64_t top = std::max<int64_t>(y1, 0), bottom = std::min<int64_t>(y2, std::min(MapHeight(), MapMaxSide) - 1);
    if (left > right) return true;
    for (int64_t cy = top; cy <= bottom; ++cy) {
        const int y = static_cast<int>(cy);
        const int16_t* ground = World.GroundMap + CellIndex(0, y);
        const int16_t* flyers = World.AirMap + CellIndex(0, y);
        const size_t row = OccupancyBits::Word(0, y);
        for (int64_t first = left / 64 * 64; first <= right; first += 64) {
            const size_t word = row + static_cast<size_t>(first / 64);
            uint64_t bits = Occupancy.ground[word] | (air ? Occupancy.air[word] : 0);
            // Only the columns from left to right.
            if (first < left) bits &= ~uint64_t{0} << (left - first);
            if (right - first < 63) bits &= ~uint64_t{0} >> (63 - (right - first));
            for (; bits != 0; bits &= bits - 1) {
                const int x = static_cast<int>(first) + std::countr_zero(bits);
                // A bit can outlive its object: the layer has the last word.
                if (ground[x] == 0 && (!air || flyers[x] == 0)) continue;
                if (!visit(x, y)) return false;
            }
        }
    }
    return true;
}
