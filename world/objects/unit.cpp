// The unit base: move and harvest orders, looking round, dying, pictures, occupancy marks, resuming, saved words.
#include "world/objects/unit.h"

#include <algorithm>

#include "os/message_box.h"
#include "platform/sound.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/record/saturate.h"

int32_t UnitSpeedBase = 1;

namespace {

constexpr int32_t ACTION_HARVEST = ORDER_HARVEST;
constexpr int32_t HarvestWalkStep = 10;
constexpr int32_t HarvestDeliverStep = 80;

}  // namespace

FacingRow FacingRowOf(int32_t facing) {
    switch (facing) {
        case FACING_SOUTH: return {0, 0};
        case FACING_SOUTHWEST: return {1, 0};
        case FACING_SOUTHEAST: return {1, 1};
        case FACING_WEST: return {2, 0};
        case FACING_EAST: return {2, 1};
        case FACING_NORTHWEST: return {3, 0};
        case FACING_NORTHEAST: return {3, 1};
        case FACING_NORTH: return {4, 0};
        default: return {-1, 0};
    }
}

_Unit::_Unit(int newId, int cellX, int cellY, int player) : _Char(newId, cellX, cellY, player), UnitWords{} {
    familyWord = 4;
    framesPerFacing = 4;
    deathFrames = 4;
    deathCycles = 10;
    stepPixels = 4;
    createdComplete = 0;
    // The value-initialised UnitWords base has zeroed every other word, deathCycleCount and the
    // marks included, so only the words that start non-zero are written here.
    flags |= CF_UNIT;
}

int _Unit::MoveTo(int cellX, int cellY) {
    // max before min: an empty map still gives cell 0.
    goalX = std::max(0, std::min(cellX, MapWidth() - 1));
    goalY = std::max(0, std::min(cellY, MapHeight() - 1));
    // The waypoint becomes the unit's own cell, which drops the old route. SeekWaypoint asks for a
    // new one only on the centre of the waypoint's cell, so a unit caught between cells first
    // walks back to that centre.
    nextX = x;
    nextY = y;
    pathWait = 0;
    pathFailures = 0;
    return 1;
}

// Looks for an own drop-off on the ordered cell, then on the cell below. If there is one the order
// means delivery, otherwise it means working the crop. The action is set here because the order
// code does not set it for a harvest.
int _Unit::StartHarvest(int cellX, int cellY) {
    for (const int cy : {cellY, cellY + 1}) {
        const int groundId = GetGroundChar(cellX, cy);
        _Char* dropOff = CharAt(groundId);
        if (dropOff == nullptr || !dropOff->HasFlag(CF_DROPOFF) || !dropOff->IsPresent() || dropOff->owner != owner)
            continue;
        dropOffId = groundId;
        dropOff->FlashAsTarget(id);
        // Without goods only dropOffId and the flash come of the order; the current action, step
        // and goal stay as they were.
        if (goods <= 0) return 0;
        action = ACTION_HARVEST;
        step = HarvestDeliverStep;
        MoveTo(dropOff->x, dropOff->y);
        return 0;
    }
    action = ACTION_HARVEST;
    dropOffId = FindNearestDropOff(cellX, cellY, owner);
    MoveTo(cellX, cellY);
    SetWorkSite(cellX, cellY);
    goalX = cellX;
    goalY = cellY;
    step = HarvestWalkStep;
    reloadCount = 0;
    return 1;
}

int _Unit::LookAround() {
    // One step round the compass, clockwise for odd ids.
    static constexpr int32_t Compass[8] = {FACING_NORTH, FACING_NORTHEAST, FACING_EAST, FACING_SOUTHEAST,
                                           FACING_SOUTH, FACING_SOUTHWEST, FACING_WEST, FACING_NORTHWEST};
    const int32_t* at = std::find(std::begin(Compass), std::end(Compass), facing);
    if (at == std::end(Compass)) {
        os::MessageBox("4353212", "152");
        return 0;
    }
    // Adding 7 modulo 8 steps back by one without a negative index. An even id facing north (index
    // 0) turns to index 7, north-west; an odd id facing north-west goes from 7 to 0, north.
    const auto index = at - std::begin(Compass);
    const auto next = (id % 2 != 0) ? (index + 1) % 8 : (index + 7) % 8;
    facing = Compass[next];
    // Row -1 needs no test here, since each Compass entry has a picture row.
    const FacingRow row = FacingRowOf(facing);
    frame = baseFrame + WalkRowFrames * row.row;
    mirrored = row.mirrored;
    return 1;
}

int _Unit::SpeedUp() {
    // The delay stops at 1, which is a step on every tick that no path wait holds back.
    if (moveTicks > 1) --moveTicks;
    return 1;
}

int _Unit::TakeOrder() {
    // Read beforehand because the base method clears order when it takes it, and afterwards a stop
    // could not be told from other orders.
    const int32_t pending = order;
    const int taken = _Char::TakeOrder();
    if (taken == 1 && pending == ORDER_STOP) FontAlignMent();
    return taken;
}

void _Unit::MirrorForFacing() {
    switch (facing) {
        case FACING_NORTH:
        case FACING_EAST:
        case FACING_NORTHEAST:
        case FACING_SOUTHEAST: mirrored = 1; break;
        case FACING_SOUTH:
        case FACING_WEST:
        case FACING_NORTHWEST:
        case FACING_SOUTHWEST: mirrored = 0; break;
        default: break;
    }
}

int _Unit::Dying() {
    _Char::Dying();
    if (++frameCount < frameTicks) return 0;
    frameCount = 0;
    // A save may hold no death frames; one frame is then held.
    const int32_t frames = deathFrames > 0 ? deathFrames : 1;
    // The double remainder brings a negative animStep into range as well: with 4 frames, -1 gives
    // 3 and 5 gives 1.
    const int32_t s = ((animStep % frames) + frames) % frames;
    frame = deathBase + s;
    MirrorForFacing();
    if (s == 0 && HasFlag(CF_ORGANIC)) PlayEffect(kind == KIND_WARBUDA ? EF_WSCREAM : EF_SCREAM, 0, x, y);
    if (s + 1 < frames) {
        animStep = s + 1;
        return 0;
    }
    // Reached only on the last frame, as animStep then stops advancing. With 4 frames and 10
    // cycles, counted from zero, frames 0 to 2 come due once each and frame 3 eleven times, so the
    // answer is 1 on the fourteenth due picture.
    ++deathCycleCount;
    return deathCycleCount > deathCycles ? 1 : 0;
}

// --- pictures ------------------------------------------------------------------

void _Unit::FontAlignMent() {
    if (!HasFlag(CF_FACING_FRAMES)) return;
    const FacingRow row = FacingRowOf(facing);
    if (row.row < 0) {
        frame = baseFrame;
        os::MessageBox("0000 FontAlignMent()", "23789");
        return;
    }
    // With 4 frames per facing, west is row 2 and shows baseFrame + 8. The mirrored flag is not
    // touched here.
    frame = baseFrame + framesPerFacing * row.row;
}

int _Unit::ShotPictureTick(bool& picture) {
    picture = false;
    // reloadCount is only read here, so counting it is the caller's part. An answer of 0 with
    // picture false means the shot is under way but its next picture is not yet due.
    if (reloadCount < reloadTime) {
        busy = 0;
        return 1;
    }
    CountUp(frameCount);
    if (frameCount < frameTicks) return 0;
    frameCount = 0;
    picture = true;
    return 0;
}

int _Unit::TurnToward(int direction) {
    const bool betweenCells = BetweenCells();
    // A non-zero turnFrame is an in-between picture still on show. It must be cleared first, even
    // if the facing already matches, so a turn that uses one takes two calls: one shows it, the
    // next puts the standing picture back. Only a later call answers 1.
    if ((betweenCells || direction == 0 || direction == facing) && turnFrame == 0) return 1;
    if (turnFrame != 0)
        turnFrame = 0;
    else
        TurnTo(direction);
    if (turnFrame != 0) {
        frame = turnFrame;
        return 0;
    }
    const FacingRow row = FacingRowOf(facing);
    if (row.row >= 0) {
        frame = baseFrame + framesPerFacing * row.row;
        mirrored = row.mirrored;
    }
    return 0;
}

// --- occupancy ---------------------------------------------------------------

void _Unit::MarkOccupancy() {
    if (onMap != 1) return;
    if (visible == 1) PaintMiniMapChar(x, y, owner, 0);
    const int32_t code = BetweenCells() ? ATTR_MOVING : cellCode;
    // The sign of the offset picks the neighbour being entered: at x 5 an offset of -4 gives 4,
    // and an offset of 0 gives 5 itself.
    const int enterX = x + (offsetX > 0) - (offsetX < 0);
    const int enterY = y + (offsetY > 0) - (offsetY < 0);
    MarkUnitCells(id, x, y, enterX, enterY, code);
    // Kept for UnmarkTiles, which frees the entered cell from these words and not from the
    // offsets.
    markX = enterX;
    markY = enterY;
    markPending = 1;
}

void _Unit::UnmarkTiles() {
    if (onMap != 1) return;
    // x and y must still be the cell that was marked, so this has to come before anything moves
    // the unit in the tick.
    UnmarkUnitCells(x, y, markPending == 1, markX, markY);
    ClearMiniMapChar(x, y);
    if (markPending == 1) markPending = 0;
}

// --- resuming ------------------------------------------------------------------

void _Unit::ResumeOrder() {
    // While another action runs the saved order is kept. Once idle it is used up at one go, and a
    // saved code other than attack or move is dropped without effect.
    if (action != ACTION_IDLE || savedOrder == 0) return;
    const int32_t saved = savedOrder;
    savedOrder = 0;
    if (saved == ACTION_ATTACK)
        SetOrderAttack(id, savedX, savedY, SRC_COMMAND);
    else if (saved == ACTION_MOVE)
        SetOrderMove(id, savedX, savedY, SRC_AUTO);
}

int _Unit::EndTick() {
    // Comes after the action, so that the screen position and the marks follow the cell the unit
    // ended the tick on.
    CalcScreenPos();
    MarkOccupancy();
    return 1;
}

// --- saved words -------------------------------------------------------------

void _Unit::VisitWords(WordVisitor& visitor) {
    // The object words come first, then the 18 unit words in the order UnitWords declares them. A
    // new field needs a line here and a new UnitWordCount. The visitor also receives each field's
    // name as text, so renaming a field changes what it sees.
    _Char::VisitWords(visitor);
    UnitWords& w = *this;
#define SHARED(field) VisitField(visitor, #field, w.field, WordScope::Shared)
    SHARED(familyWord);
    SHARED(baseFrame);
    SHARED(actionBase);
    SHARED(deathBase);
    SHARED(framesPerFacing);
    SHARED(deathFrames);
    SHARED(deathCycles);
    SHARED(deathCycleCount);
    SHARED(blockRetries);
    SHARED(blockWait);
    SHARED(pathWait);
    SHARED(pathFailures);
    SHARED(stepPixels);
    SHARED(markX);
    SHARED(markY);
    SHARED(markPending);
    SHARED(moveCount);
    SHARED(moveTicks);
#undef SHARED
}
