// A vehicle's walk: the unit's cell-by-cell move, with the hull turned
// toward each step before it rolls, two pixels a tick, and more patience
// with the path search.
#include <algorithm>
#include <cstdlib>

#include "kinds/cell_step.h"
#include "kinds/vehicles/vehicles.h"
#include "kinds/vehicles/vehicles_turning.h"
#include "world/map/map_layers.h"
#include "world/record/saturate.h"

namespace {

constexpr int32_t PathGiveUp = 10;  // failed searches in a row that end the move
constexpr int32_t HullSteps = 2;    // walking pictures per facing

}  // namespace

int _Tank::MoveStep() {
    if (!MovePaceDue()) return 0;

    if (const int over = SeekWaypoint(PathGiveUp); over >= 0) return over;

    // The hull faces the step before the vehicle rolls.
    if (TurnToward(FacingOfStep(int64_t{nextX} - x, int64_t{nextY} - y)) == 0) return 0;

    const int32_t oldX = x;
    const int32_t oldY = y;
    const int32_t oldOffsetX = offsetX;
    const int32_t oldOffsetY = offsetY;
    const AxisStep column = StepAxis(x, offsetX, nextX, stepPixels, FACING_EAST, FACING_WEST, sightDue);
    const AxisStep row = StepAxis(y, offsetY, nextY, stepPixels, FACING_SOUTH, FACING_NORTH, sightDue);
    const int32_t bits = column.facingBits + row.facingBits;
    if (bits != 0) facing = bits;

    if (TestCellAttr(column.testCell, row.testCell, moveMask | ATTR_MOVING) != 0) {
        TakeBackBlockedStep(oldX, oldY, oldOffsetX, oldOffsetY);
        return 0;
    }

    animStep = ((animStep % HullSteps) + HullSteps + 1) % HullSteps;
    if (const FacingRow picture = FacingRowOf(facing); picture.row >= 0) {
        frame = baseFrame + HullSteps * picture.row + animStep;
        mirrored = picture.mirrored;
    }
    return 0;
}

int _Tank::TurnTo(int direction) {
    const HullStep turn = StepFacing(facing, direction);
    if (turn.facing == facing) return 1;  // nothing to turn
    facing = turn.facing;
    mirrored = turn.mirrored;
    turnFrame = turn.betweenIndex >= 0 ? Saturate(int64_t{firstBetweenFrame} + turn.betweenIndex) : 0;
    return 1;
}
