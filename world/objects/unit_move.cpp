// Walking: a unit moves stepPixels at a time toward its waypoint, crossing
// into the next cell half-way, and asks the path search for a new waypoint
// only when it stands on the centre of the old one.
#include <algorithm>

#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/path_finder.h"
#include "world/objects/unit.h"
#include "world/record/saturate.h"

namespace {

constexpr int32_t CrossPixels = 16;  // half a cell: the offset where a unit crosses
constexpr int32_t PathRetryWait = 10;
constexpr int32_t PathGiveUp = 2;  // failed searches in a row that end the move
constexpr int32_t BlockRetryWait = 5;
constexpr int32_t BlockRetryLimit = 2;  // retries before a fresh route

struct AxisStep {
    int32_t facingBits;  // gathered for the new facing
    int testCell;        // the column (or row) checked for blocking
};

// One step along one axis toward `wanted`. `cell` and `offset` are the
// unit's cell and pixel offset on that axis; `forward` and `back` are the
// facing bits of the growing and shrinking direction. A crossing into a
// cell that sums even with `other` asks for a sight refresh.
AxisStep StepAxis(int32_t& cell, int32_t& offset, int32_t wanted, int32_t stepPixels, int32_t forward, int32_t back,
                  int32_t other, int32_t& sightDue) {
    const int32_t before = offset;
    if (wanted > cell) {
        const int testCell = before >= 0 ? cell + 1 : cell;
        if (offset >= CrossPixels) {
            ++cell;
            offset += stepPixels - 2 * CrossPixels;
            if ((cell + other) % 2 == 0) sightDue = 1;
        } else {
            offset += stepPixels;
        }
        return {forward, testCell};
    }
    if (wanted < cell) {
        const int testCell = before <= 0 ? cell - 1 : cell;
        if (offset <= -CrossPixels) {
            --cell;
            offset += 2 * CrossPixels - stepPixels;
            if ((cell + other) % 2 == 0) sightDue = 1;
        } else {
            offset -= stepPixels;
        }
        return {back, testCell};
    }
    if (offset == 0) return {0, cell};
    // Back to the centre of the waypoint's cell, never past it, facing the
    // way it moves.
    const int32_t toward = std::min(std::abs(offset), std::max(stepPixels, int32_t{1}));
    offset += offset > 0 ? -toward : toward;
    return {before > 0 ? back : forward, cell};
}

}  // namespace

int _Unit::MoveStep() {
    if (pathWait > 0) {
        --pathWait;
        return 0;
    }
    // Saturating: a saved count at its limit still comes round.
    CountUp(moveCount);
    if (moveCount < moveTicks) return 0;
    moveCount = 0;

    if (const int over = SeekWaypoint(PathGiveUp); over >= 0) return over;

    const int32_t oldX = x;
    const int32_t oldY = y;
    const int32_t oldOffsetX = offsetX;
    const int32_t oldOffsetY = offsetY;
    const AxisStep column = StepAxis(x, offsetX, nextX, stepPixels, FACING_EAST, FACING_WEST, oldY, sightDue);
    const AxisStep row = StepAxis(y, offsetY, nextY, stepPixels, FACING_SOUTH, FACING_NORTH, x, sightDue);
    const int32_t bits = column.facingBits + row.facingBits;
    if (bits != 0) facing = bits;

    // Its own cells were unmarked at the start of the tick; a unit between
    // two cells marks both with 16, which blocks too.
    if (TestCellAttr(column.testCell, row.testCell, moveMask | ATTR_MOVING) != 0) {
        TakeBackBlockedStep(oldX, oldY, oldOffsetX, oldOffsetY);
        return 0;
    }

    animStep = ((animStep % WalkRowFrames) + WalkRowFrames + 1) % WalkRowFrames;
    const FacingRow picture = FacingRowOf(facing);
    if (picture.row >= 0) {
        frame = baseFrame + WalkRowFrames * picture.row + animStep;
        mirrored = picture.mirrored;
    }
    return 0;
}

bool _Unit::MovePaceDue() {
    if (pathWait > 0) {
        --pathWait;
        return false;
    }
    CountUp(moveCount);
    if (moveCount < moveTicks) return false;
    moveCount = 0;
    return true;
}

int _Unit::SeekWaypoint(int32_t giveUp) {
    if (BetweenCells() || x != nextX || y != nextY) return -1;
    if (PathFinder.NextStep(x, y, goalX, goalY, nextX, nextY, id) == 0) {
        // The waypoint written may still be the end of the route: the unit
        // walks there after the wait.
        if (x == goalX && y == goalY) return 1;
        pathWait = PathRetryWait;
        CountUp(pathFailures);
        return pathFailures >= giveUp ? 1 : 0;
    }
    pathWait = 0;
    pathFailures = 0;
    return -1;
}

void _Unit::TakeBackBlockedStep(int32_t oldX, int32_t oldY, int32_t oldOffsetX, int32_t oldOffsetY) {
    x = oldX;
    y = oldY;
    offsetX = oldOffsetX;
    offsetY = oldOffsetY;
    sightDue = 0;
    if (blockRetries > 0) {
        blockWait = Saturate(int64_t{blockWait} - 1);
        if (blockWait > 0) return;
    }
    if (blockRetries > BlockRetryLimit) {
        blockRetries = 0;
        blockWait = 0;
        MoveTo(goalX, goalY);
    } else {
        CountUp(blockRetries);
        blockWait = BlockRetryWait;
    }
}
