#include "world/objects/direction.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct Case {
    int x1, y1, x2, y2, want;
};

}  // namespace

TEST(Direction8, FacesTheNearestOfEightWithTheThreeToOneRule) {
    // clang-format off
    for (auto [x1, y1, x2, y2, want] : std::to_array<Case>({
             {0, 0, 0, 0, 16},      // equal points face south
             {7, -3, 7, -3, 16},
             {0, 0, 0, -5, 1},      // every octant
             {0, 0, 5, -5, 5},
             {0, 0, 5, 0, 4},
             {0, 0, 5, 5, 20},
             {0, 0, 0, 5, 16},
             {0, 0, -5, 5, 80},
             {0, 0, -5, 0, 64},
             {0, 0, -5, -5, 65},
             {0, 0, 3, 1, 4},       // horizontal at exactly three to one
             {0, 0, -3, -1, 64},
             {0, 0, 2, 1, 20},      // below it a diagonal
             {0, 0, 5, -2, 5},
             {0, 0, 6, -2, 4},
             {0, 0, 1, 3, 16},      // vertical at exactly three to one
             {0, 0, -1, -3, 1},
             {0, 0, -2, 5, 80},
             {0, 0, -2, 6, 16},
             {10, 10, 13, 11, 4},   // only the differences count
             {10, 10, 9, 9, 65},
         }))
        // clang-format on
        EXPECT_EQ(GetDirection8(x1, y1, x2, y2), want) << x1 << "," << y1 << " -> " << x2 << "," << y2;
}

TEST(Direction16, RunsClockwiseFromSouthInSixteenths) {
    // clang-format off
    for (auto [x1, y1, x2, y2, want] : std::to_array<Case>({
             {0, 0, 0, 10, 0},      // south-west quadrant, south included
             {0, 0, -1, 7, 0},      // dy > 6 dx
             {0, 0, -1, 6, 1},      // dy = 6 dx is not
             {0, 0, -2, 10, 1},
             {0, 0, -10, 10, 2},
             {0, 0, -10, 3, 3},
             {0, 0, -10, 1, 4},
             {0, 0, -10, 0, 4},
             {0, 0, -10, -1, 4},    // north-west quadrant
             {0, 0, -10, -3, 5},
             {0, 0, -10, -10, 6},
             {0, 0, -2, -10, 7},
             {0, 0, 0, -10, 8},
             {0, 0, 2, -10, 9},     // north-east quadrant
             {0, 0, 10, -10, 10},
             {0, 0, 10, -3, 11},
             {0, 0, 10, -1, 12},
             {0, 0, 10, 0, 12},     // south-east quadrant, east included
             {0, 0, 10, 3, 13},
             {0, 0, 10, 10, 14},
             {0, 0, 2, 10, 15},
             {0, 0, 1, 10, 0},      // upright south-east is south, not 16
             {0, 0, 0, 0, 4},       // equal points fall in the level south-west case
             {20, 30, 30, 20, 10},  // only the differences count
         }))
        // clang-format on
        EXPECT_EQ(GetDirection16(x1, y1, x2, y2), want) << x1 << "," << y1 << " -> " << x2 << "," << y2;
}
