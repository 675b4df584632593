// Boarding a carrier and leaving it: the rider walks next to the carrier,
// gets in and leaves the map; unloading puts riders back on free land round
// the carrier.
#include <algorithm>

#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/objects/unit.h"
#include "world/record/stage.h"

namespace {

// The stages of boarding, kept in step. An accepted boarding order starts at 40, the check, so a
// unit already beside its carrier gets in without walking.
enum BoardStepCode : int32_t {
    BOARD_WALK = 10,
    BOARD_CHECK = 40,  // next to the carrier?
    BOARD_GET_IN = 120,
    BOARD_RIDE = 130,
};

constexpr int BoardMode = 3;  // the carrier must take the rider now

}  // namespace

// Walking and checking alternate until the carrier is within one cell; then the rider gets in and
// rides. MoveStep's answer is ignored, because the position against the waypoint decides when to
// check.
int _Unit::BoardStep() {
    switch (step) {
        case BOARD_WALK:
            MoveStep();
            busy = BetweenCells() ? 1 : 0;
            // This also holds on a waypoint just reached, so the carrier is looked up again on the
            // way and one that has moved becomes the new goal.
            if (busy == 0 && x == nextX && y == nextY) {
                // The search gave no further step: look whether it is there.
                ++retryCount;
                step = BOARD_CHECK;
                if (retryCount > retryLimit) SetOrderStop(id, SRC_AUTO);
            } else {
                // Any progress clears the count, so only tries in a row without movement lead to
                // giving up.
                retryCount = 0;
            }
            break;
        case BOARD_CHECK: {
            const _Char* carrier = CharAt(targetId);
            if (carrier == nullptr) {
                SetOrderStop(id, SRC_AUTO);
            } else if (IsObjectWithin(targetId, x, y, 1)) {
                step = BOARD_GET_IN;
            } else {
                step = BOARD_WALK;
                MoveTo(carrier->x, carrier->y);
            }
            break;
        }
        case BOARD_GET_IN: {
            _Char* carrier = CharAt(targetId);
            // The rider leaves the map only after the carrier has taken it; a refused one stays on
            // its cell and stops.
            if (carrier != nullptr && carrier->AddPassenger(id, BoardMode) == 1) {
                SetOnMap(0);
                busy = 1;  // takes no orders while aboard
                step = BOARD_RIDE;
            } else {
                SetOrderStop(id, SRC_AUTO);
            }
            break;
        }
        case BOARD_RIDE:
            // The rider's cell follows the carrier's; if the id finds no object, the last cell is
            // kept.
            if (const _Char* carrier = CharAt(targetId)) {
                x = carrier->x;
                y = carrier->y;
            }
            break;
        default: break;
    }
    return 1;
}

void _Unit::DropStrangers() {
    // The count is clamped before it bounds a loop over the fixed array.
    const int listed = std::clamp(passengerCount, 0, CharPassengerSlots);
    // Compacting in place works because kept never passes i: 7, 9, 12 with 9 a stranger becomes 7,
    // 12 and a count of 2.
    int kept = 0;
    for (int i = 0; i < listed; ++i) {
        const _Char* rider = CharInUse(passengers[i]);
        if (rider != nullptr && rider->onMap == 0 && rider->action == ACTION_BOARD && rider->targetId == id)
            passengers[kept++] = passengers[i];
    }
    std::fill(passengers + kept, passengers + CharPassengerSlots, 0);
    passengerCount = kept;
}

void _Unit::HalvePassengers() {
    // DropStrangers leaves passengerCount within the array, so the loop needs no clamp of its own.
    // A rider with 1 hit point is left with 0.
    DropStrangers();
    for (int i = 0; i < passengerCount; ++i)
        if (_Char* rider = CharInUse(passengers[i])) rider->hp /= 2;
}

int _Unit::Destroyed() {
    // Must come first: the base ends every rider listed, and a reused id would take an unrelated
    // object with it.
    DropStrangers();
    return _Char::Destroyed();
}

int _Unit::UnloadPassengers() {
    DropStrangers();
    const int aboard = std::clamp(passengerCount, 0, CharPassengerSlots);
    // Riders that stay, in their list order.
    int32_t staying[CharPassengerSlots] = {};
    // Filled from the back, as the riders are visited last to first. If of 5, 6, 7 only 7 gets
    // out, 6 goes to slot 2 and 5 to slot 1, so the copy below yields 5, 6.
    int stayCount = aboard;
    int unloaded = 0;
    for (int i = aboard - 1; i >= 0; --i) {
        const int32_t riderId = passengers[i];
        _Char* rider = CharAt(riderId);
        int cellX = 0;
        int cellY = 0;
        if (rider == nullptr || FindFreeTileAround(cellX, cellY) != 1) {
            staying[--stayCount] = riderId;
            continue;
        }
        rider->SetX(cellX);
        rider->SetY(cellY);
        rider->action = ACTION_IDLE;
        // Without this, ResumeOrder could bring back an order from before the ride.
        rider->savedOrder = 0;
        rider->savedX = cellX;
        rider->savedY = cellY;
        if (rider->kind != KIND_TREASURE) {
            // Marked at once, because the search for the next rider runs in this same loop and
            // must find this cell taken.
            SetCellAttr(cellX, cellY, rider->cellCode);
            SetGroundChar(riderId, cellX, cellY);
        }
        rider->SetOnMap(1);
        // Cleared before the stop order is given, since TakeOrder takes nothing while busy is 1.
        rider->busy = 0;
        const int riderOwner = rider->owner;
        if (riderOwner >= 0 && riderOwner < PlayerCount && Stage.players[riderOwner].controller == PT_COM)
            rider->SeekEnemy();
        else
            SetOrderStop(riderId, SRC_AUTO);
        ++unloaded;
    }
    // Those that left come off the list, so no id that is on the map again
    // still counts as aboard.
    const int kept = aboard - stayCount;
    std::fill(std::begin(passengers), std::end(passengers), 0);
    std::copy(staying + stayCount, staying + aboard, passengers);
    passengerCount = kept;
    return unloaded;
}

int _Unit::FindFreeTileAround(int& outX, int& outY) {
    // For a footprint of 1 by 1 at (10, 10) the ring runs from 9 to 11 both ways, 8 cells. A width
    // of 2 covers columns 9 and 10, with the ring at 8 and 11.
    const int left = x - footW / 2 - 1;
    const int top = y - footH / 2 - 1;
    const int right = left + footW + 1;
    const int bottom = top + footH + 1;
    for (int cy = top; cy <= bottom; ++cy)
        for (int cx = left; cx <= right; ++cx) {
            const bool border = cy == top || cy == bottom || cx == left || cx == right;
            if (border && IsLandFree(cx, cy)) {
                outX = cx;
                outY = cy;
                return 1;
            }
        }
    // The out cell is left unwritten when the ring has no free land.
    return 0;
}
