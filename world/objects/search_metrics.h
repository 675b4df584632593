#pragma once
// Distances for the searches. Coordinates come back raw from saved records,
// so they are measured in 64 bits and never overflow.
#include <algorithm>
#include <cstdint>

#include "world/record/map_size.h"

inline int64_t ManhattanDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return (x1 > x2 ? x1 - x2 : x2 - x1) + (y1 > y2 ? y1 - y2 : y2 - y1);
}

// A difference of 2^30 or more is taken as 2^30: its square already lies
// beyond every int limit a search compares with, and the sum still fits.
inline int64_t SquaredDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    constexpr int64_t Cap = int64_t{1} << 30;
    const int64_t dx = std::min(x1 > x2 ? x1 - x2 : x2 - x1, Cap);
    const int64_t dy = std::min(y1 > y2 ? y1 - y2 : y2 - y1, Cap);
    return dx * dx + dy * dy;
}

// Two cells of the largest map are never this far apart; a range read from a
// saved object is held to it, so the square searched stays that small.
inline int CellReach(int32_t cells) { return std::min(cells, int32_t{2 * MapMaxSide}); }
