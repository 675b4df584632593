// How a ship moves and turns: the unit's cell-by-cell move with the facing
// turned toward each step first and the footprint tested for blocking, the
// facing's steps with their pictures between, the hull that follows the
// facing slowly, the broadside the attack turns to, and a whirlpool's spin.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "kinds/cell_step.h"
#include "kinds/ships/ships.h"
#include "kinds/vehicles/vehicles_turning.h"
#include "platform/display.h"
#include "world/map/map_layers.h"
#include "world/record/saturate.h"

namespace {

constexpr int32_t PathGiveUp = 4;     // failed searches in a row that end the move
constexpr int32_t BetweenFrames = 5;  // the pictures between two facings follow the five rows
constexpr int32_t SpinWear = 2;       // hit points a whirlpool's turn costs

constexpr int QuarterTurn = 2;  // compass steps

}  // namespace

// --- the move ----------------------------------------------------------------------------

int _Ship::MoveStep() {
    if (pathWait > 0) {
        --pathWait;
        return 0;
    }
    if (const int over = SeekWaypoint(PathGiveUp); over >= 0) return over;

    // The facing turns toward the step, a step or a picture between two a
    // tick, before the ship moves on.
    if (TurnToward(FacingOfStep(int64_t{nextX} - x, int64_t{nextY} - y)) == 0) return 0;
    CountUp(moveCount);
    if (moveCount < moveTicks) return 0;
    moveCount = 0;

    const int32_t oldX = x;
    const int32_t oldY = y;
    const int32_t oldOffsetX = offsetX;
    const int32_t oldOffsetY = offsetY;
    const AxisStep column = StepAxis(x, offsetX, nextX, stepPixels, FACING_EAST, FACING_WEST, sightDue);
    const AxisStep row = StepAxis(y, offsetY, nextY, stepPixels, FACING_SOUTH, FACING_NORTH, sightDue);
    const int32_t bits = column.facingBits + row.facingBits;
    if (bits != 0) facing = bits;

    const int32_t mask = moveMask;
    moveMask |= ATTR_MOVING;  // a ship between cells blocks too
    const int blocked = IsBlocked(column.testCell, row.testCell);
    moveMask = mask;
    if (blocked != 0) {
        TakeBackBlockedStep(oldX, oldY, oldOffsetX, oldOffsetY);
        return 0;
    }

    if (const FacingRow picture = FacingRowOf(facing); picture.row >= 0) {
        frame = Saturate(int64_t{baseFrame} + picture.row);
        mirrored = picture.mirrored;
    }
    return 0;
}

int _Ship::IsBlocked(int cellX, int cellY) {
    // A footprint from a damaged save is held to what a map could hold.
    const int64_t w = std::clamp<int64_t>(footW, 1, MapMaxSide);
    const int64_t h = std::clamp<int64_t>(footH, 1, MapMaxSide);
    const int64_t left = int64_t{cellX} - w / 2;
    const int64_t top = int64_t{cellY} - h / 2;
    for (int64_t cy = top; cy < top + h; ++cy)
        for (int64_t cx = left; cx < left + w; ++cx) {
            if (cx < 0 || cy < 0 || cx >= MapWidth() || cy >= MapHeight()) return 1;
            if ((GetCellAttr(static_cast<int>(cx), static_cast<int>(cy)) & moveMask) != 0) return 1;
        }
    return 0;
}

// --- turning -------------------------------------------------------------------------------

int _Ship::TurnTo(int direction) {
    const HullStep turn = StepFacing(facing, direction);
    if (turn.facing == facing) return 1;  // nothing to turn
    facing = turn.facing;
    mirrored = turn.mirrored;
    turnFrame = turn.betweenIndex >= 0 ? Saturate(int64_t{baseFrame} + BetweenFrames + turn.betweenIndex) : 0;
    return 1;
}

int _Ship::TurnStep(int32_t toward) {
    CountUp(hullTurnCount);
    if (hullTurnCount < hullTurnPeriod) return 0;
    hullTurnCount = 0;
    const int32_t wanted = DirectionOfFacing(toward);
    if (wanted < 0) return 0;
    if (hullDirection == wanted) return 1;
    hullDirection = StepDirection16(hullDirection, wanted);
    // Directions 9-15 are the pictures of 7-1 mirrored.
    const bool west = hullDirection <= 8;
    hullFrame = Saturate(int64_t{baseFrame} + HullPictures + (west ? hullDirection : 16 - hullDirection));
    hullMirrored = west ? 0 : 1;
    return 0;
}

// The two broadsides race from the current facing, one turning
// counter-clockwise toward the side clockwise of the target, the other
// clockwise toward the other side; the first to get there wins, the first
// of the two on a tie.
int _Ship::GetFirePosition(int32_t direction) {
    const int target = CompassIndex(direction);
    const int current = CompassIndex(facing);
    if (target >= 0 && current >= 0) {
        int back = current;
        int on = current;
        for (int steps = 0; steps < CompassPoints; ++steps) {
            if (back == (target + QuarterTurn) % 8) return CompassAt(back);
            if (on == (target + 8 - QuarterTurn) % 8) return CompassAt(on);
            back = (back + 7) % 8;
            on = (on + 1) % 8;
        }
    }
    ErrorBox(MainWnd.get(), "0000 _Ship::GetFirePosition()");
    return facing;
}

void _Ship::SpinStep() {
    int from = CompassIndex(wantedFacing);
    if (from < 0) from = CompassIndex(facing);
    if (from >= 0) wantedFacing = CompassAt(from + 1);
    TurnToward(wantedFacing);
    hullTurnPeriod = 1;
    TurnStep(wantedFacing);
    hullTurnPeriod = HullTurnTicks;
    if (hp > SpinWear)
        hp -= SpinWear;
    else if (hp > 0)
        --hp;
}
