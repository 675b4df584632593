#pragma once
// Turning one step at a time, for the families whose pictures turn through
// the compass gradually: a hull through the eight facings with a picture
// between two of them, a turret or a ship's hull through sixteen
// directions (0 south, 4 west, 8 north, 12 east, clockwise on the screen).
#include <cstdint>

// One step of 22.5 degrees from `current` toward `wanted`, the shorter way:
// down when wanted lies 1-7 steps below, up when 9-15; exactly opposite it
// goes down for a wanted direction 0-7 and up for 8-15. Either value may be
// any number and is read modulo 16; the answer is 0-15, `current` itself
// when the two agree.
int32_t StepDirection16(int32_t current, int32_t wanted);

// The direction of a facing: S 0, SW 2, W 4, NW 6, N 8, NE 10, E 12, SE 14;
// -1 for a value that is no facing.
int32_t DirectionOfFacing(int32_t facing);

// One hull step from one facing toward another.
struct HullStep {
    int32_t facing;        // the new facing
    int32_t betweenIndex;  // the picture between the two: 0 S-SW, 1 SW-W, 2 W-NW, 3 NW-N
    int32_t mirrored;      // 1 on the east side
};
// The shorter way round; exactly opposite, counter-clockwise from N and W
// and clockwise from the other six. A current value that is no facing goes
// straight to the wanted one. Nothing turns (facing = current, between -1)
// when the wanted value is no facing or already reached.
HullStep StepFacing(int32_t current, int32_t wanted);

// The eight facings clockwise on the screen from north: the index of a
// facing (-1 for a value that is no facing), and the facing at any index
// (read modulo 8).
constexpr int CompassPoints = 8;
int CompassIndex(int32_t facing);
int32_t CompassAt(int index);

// The facing of a step of dx, dy cells (signs only); 0 for no step.
int32_t FacingOfStep(int64_t dx, int64_t dy);
