#pragma once
// The cells of a rectangle that hold an object, found from the ground and
// air layers' rows: the searches that look round an object every few
// frames pass over the empty cells, most of them, a few at a time.
#include <algorithm>
#include <cstdint>
#include <cstring>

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
    for (int64_t cy = top; cy <= bottom; ++cy) {
        const int y = static_cast<int>(cy);
        const int16_t* ground = World.GroundMap + CellIndex(0, y);
        const int16_t* flyers = World.AirMap + CellIndex(0, y);
        auto take = [&](int64_t cx) {
            return (ground[cx] == 0 && (!air || flyers[cx] == 0)) || visit(static_cast<int>(cx), y);
        };
        int64_t cx = left;
        // Four cells to a word while the row has four.
        for (; cx + 3 <= right; cx += 4) {
            uint64_t grounds = 0, flying = 0;
            std::memcpy(&grounds, ground + cx, sizeof grounds);
            if (air) std::memcpy(&flying, flyers + cx, sizeof flying);
            if ((grounds | flying) == 0) continue;
            for (int64_t k = cx; k < cx + 4; ++k)
                if (!take(k)) return false;
        }
        for (; cx <= right; ++cx)
            if (!take(cx)) return false;
    }
    return true;
}
