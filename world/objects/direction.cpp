// The eight-way facing and the sixteen-way picture direction from one point toward another.
#include "world/objects/direction.h"

#include <cstdint>
#include <cstdlib>

#include "world/objects/char_words.h"

namespace {

// Differences of any two ints, and three or six times them, fit in 64 bits.
int64_t Distance(int a, int b) { return std::llabs(int64_t{a} - b); }

}  // namespace

int GetDirection8(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2) return FACING_SOUTH;
    const int64_t dx = Distance(x1, x2);
    const int64_t dy = Distance(y1, y2);
    const int horizontal = x1 < x2 ? FACING_EAST : x1 > x2 ? FACING_WEST : 0;
    const int vertical = y1 < y2 ? FACING_SOUTH : y1 > y2 ? FACING_NORTH : 0;
    if (dy < dx && dx >= 3 * dy) return horizontal;
    if (dy > dx && dy >= 3 * dx) return vertical;
    return horizontal + vertical;
}

int GetDirection16(int x1, int y1, int x2, int y2) {
    const int64_t dx = Distance(x1, x2);
    const int64_t dy = Distance(y1, y2);
    // How far from the vertical, in sixteenths: 0 upright to 4 level.
    const int g = dy > 6 * dx ? 0 : dy > 2 * dx ? 1 : 2 * dy > dx ? 2 : 6 * dy > dx ? 3 : 4;
    if (x2 <= x1) return y2 >= y1 ? g : 8 - g;
    if (y2 < y1) return 8 + g;
    return g == 0 ? 0 : 16 - g;
}
