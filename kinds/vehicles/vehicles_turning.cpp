// Turning a step at a time: a hull through the eight facings, a turret or ship's hull through sixteen directions.
#include "kinds/vehicles/vehicles_turning.h"

#include <algorithm>
#include <array>

#include "world/objects/char_words.h"
#include "world/objects/unit.h"

namespace {

constexpr int32_t Directions = 16;
constexpr int32_t Opposite = Directions / 2;

// The second remainder lifts negative values into 0-15: -1 gives -1, then 15. The 64-bit parameter
// lets callers subtract or add without overflow.
constexpr int32_t Modulo16(int64_t value) {
    return static_cast<int32_t>(((value % Directions) + Directions) % Directions);
}

// Clockwise on the screen, from north.
constexpr std::array<int32_t, CompassPoints> Compass{FACING_NORTH, FACING_NORTHEAST, FACING_EAST, FACING_SOUTHEAST,
                                                     FACING_SOUTH, FACING_SOUTHWEST, FACING_WEST, FACING_NORTHWEST};
constexpr int CompassWest = 6;

}  // namespace

int CompassIndex(int32_t facing) {
    const auto* at = std::find(Compass.begin(), Compass.end(), facing);
    return at == Compass.end() ? -1 : static_cast<int>(at - Compass.begin());
}

// Adding a full round before the second remainder keeps negative indices inside the table, so -1
// reads the last entry, northwest.
int32_t CompassAt(int index) {
    return Compass[static_cast<size_t>(((index % CompassPoints) + CompassPoints) % CompassPoints)];
}

int32_t StepDirection16(int32_t current, int32_t wanted) {
    const int32_t c = Modulo16(current);
    const int32_t d = Modulo16(wanted);
    const int32_t below = Modulo16(int64_t{c} - d);  // steps down from c to d
    if (below == 0) return c;
    // From 1 to 14, below is 3, so the turret steps down through 0 and 15. A tie is settled by the
    // wanted direction alone; after that first step the distance is 7 or 9, so later calls keep
    // turning the same way.
    const bool down = below < Opposite || (below == Opposite && d < Opposite);
    return Modulo16(int64_t{c} + (down ? -1 : 1));
}

int32_t DirectionOfFacing(int32_t facing) {
    switch (facing) {
        case FACING_SOUTH: return 0;
        case FACING_SOUTHWEST: return 2;
        case FACING_WEST: return 4;
        case FACING_NORTHWEST: return 6;
        case FACING_NORTH: return 8;
        case FACING_NORTHEAST: return 10;
        case FACING_EAST: return 12;
        case FACING_SOUTHEAST: return 14;
        // TurretStep takes a negative direction as a wish to hold still, so an unknown facing
        // leaves the turret where it is.
        default: return -1;
    }
}

HullStep StepFacing(int32_t current, int32_t wanted) {
    const int to = CompassIndex(wanted);
    const int from = CompassIndex(current);
    if (to < 0 || current == wanted) return {current, -1, 0};
    // With no known starting point there is no picture between; TurnTo then clears turnFrame.
    if (from < 0) return {wanted, -1, FacingRowOf(wanted).mirrored};
    // From northwest (7) to northeast (1) this gives 2, so the turn passes through north.
    const int clockwise = (to - from + 8) % 8;
    const bool turnsClockwise = clockwise < 4 || (clockwise == 4 && from != 0 && from != CompassWest);
    // Adding 7 modulo 8 is one step back without going negative.
    const int32_t next = Compass[static_cast<size_t>((from + (turnsClockwise ? 1 : 7)) % 8)];
    // Neighbouring facings lie on neighbouring picture rows; the picture
    // between them belongs to the lower row.
    const int32_t between = std::min(FacingRowOf(current).row, FacingRowOf(next).row);
    // Either end may carry the east bit: between north and northeast only the second does.
    const int32_t east = ((current | next) & FACING_EAST) != 0 ? 1 : 0;
    return {next, between, east};
}

int32_t FacingOfStep(int64_t dx, int64_t dy) {
    const int32_t column = dx > 0 ? FACING_EAST : dx < 0 ? FACING_WEST : 0;
    const int32_t row = dy > 0 ? FACING_SOUTH : dy < 0 ? FACING_NORTH : 0;
    return column + row;
}
