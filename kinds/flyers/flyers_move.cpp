// Flying: a flyer turns toward its next step before it takes it, moves 4
// pixels at a time at its own pace, and is blocked only by other flyers.
// Its marks cover its whole footprint, in the air layer or, landed, on the
// ground.
#include <algorithm>
#include <cstdlib>

#include "kinds/cell_step.h"
#include "kinds/flyers/flyers.h"
#include "kinds/vehicles/vehicles_turning.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/record/saturate.h"

namespace {

constexpr int32_t PathGiveUp = 10;      // failed searches in a row that end the move
constexpr int32_t InBetweenFrames = 5;  // from B: the pictures shown while turning
// Saved words can hold any footprint; no flyer covers more than this.
constexpr int FootSideCap = 4;

// Visits the cells of a footprint of w x h cells whose top-left cell is
// (left, top), row by row.
template <typename Visit>
void ForCells(int left, int top, int32_t w, int32_t h, Visit visit) {
    const int width = std::clamp(w, 0, FootSideCap), height = std::clamp(h, 0, FootSideCap);
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) visit(Saturate(int64_t{left} + j), Saturate(int64_t{top} + i));
}

// The facing bits a step along one axis gathers, as StepAxis moves.
int32_t AxisBits(int32_t cell, int32_t offset, int32_t wanted, int32_t forward, int32_t back) {
    if (wanted > cell) return forward;
    if (wanted < cell) return back;
    if (offset == 0) return 0;
    return offset > 0 ? back : forward;
}

}  // namespace

int _Flyer::MoveStep() {
    if (!MovePaceDue()) return 0;

    if (const int over = SeekWaypoint(PathGiveUp); over >= 0) return over;

    // It faces the way it is about to go before it goes.
    const int32_t heading =
        AxisBits(x, offsetX, nextX, FACING_EAST, FACING_WEST) + AxisBits(y, offsetY, nextY, FACING_SOUTH, FACING_NORTH);
    if (TurnToward(heading) == 0) return 0;

    const int32_t oldX = x, oldY = y, oldOffsetX = offsetX, oldOffsetY = offsetY;
    const AxisStep column = StepAxis(x, offsetX, nextX, stepPixels, FACING_EAST, FACING_WEST, sightDue);
    const AxisStep row = StepAxis(y, offsetY, nextY, stepPixels, FACING_SOUTH, FACING_NORTH, sightDue);
    const int32_t bits = column.facingBits + row.facingBits;
    if (bits != 0) facing = bits;

    if (IsBlocked(column.testCell, row.testCell) != 0) {
        TakeBackBlockedStep(oldX, oldY, oldOffsetX, oldOffsetY);
        return 0;
    }

    if (const FacingRow picture = FacingRowOf(facing); picture.row >= 0) {
        frame = Saturate(int64_t{baseFrame} + picture.row);
        mirrored = picture.mirrored;
    }
    return 0;
}

int _Flyer::TurnTo(int direction) {
    if (CompassIndex(direction) < 0) return 1;
    if (CompassIndex(facing) < 0) {
        // A saved word that is no facing: it simply faces the way.
        facing = direction;
        return 1;
    }
    if (facing == direction) return 1;
    // The hull's step, with the in-between picture of the two rows passed.
    const HullStep turn = StepFacing(facing, direction);
    turnFrame = Saturate(int64_t{baseFrame} + InBetweenFrames + turn.betweenIndex);
    mirrored = turn.mirrored;
    facing = turn.facing;
    return 1;
}

int _Flyer::IsBlocked(int cellX, int cellY) {
    if (!IsOnMap(cellX, cellY)) return 1;
    const int32_t w = std::clamp(footW, 0, FootSideCap), h = std::clamp(footH, 0, FootSideCap);
    bool held = false;
    ForCells(cellX - w / 2, cellY - h / 2, w, h, [&](int cx, int cy) {
        const int flyer = GetAirChar(cx, cy);
        held = held || (flyer != 0 && flyer != id);
    });
    return held ? 1 : 0;
}

// --- marks ----------------------------------------------------------------------------

void _Flyer::UnmarkTiles() {
    if (onMap != 1) return;
    // Only its own marks: another flyer may have been set down over it.
    ForCells(FootLeft(), FootTop(), footW, footH, [this](int cx, int cy) {
        ClearMiniMapChar(cx, cy);
        if (landed == 1) {
            if (GetGroundChar(cx, cy) == id) ClearGroundChar(cx, cy);
            SetCellLand(cx, cy);
        } else if (GetAirChar(cx, cy) == id) {
            ClearAirChar(cx, cy);
        }
    });
}

void _Flyer::MarkFootprint() {
    if (onMap != 1) return;
    ForCells(FootLeft(), FootTop(), footW, footH, [this](int cx, int cy) {
        if (visible == 1) PaintMiniMapChar(cx, cy, owner, 0);
        if (landed == 1) {
            SetGroundChar(id, cx, cy);
            SetCellAttr(cx, cy, cellCode);
        } else {
            SetAirChar(id, cx, cy);
        }
    });
}
