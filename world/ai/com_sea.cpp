// The tasks with transports and warships: filling a transport, patrols and
// raids on enemy shipyards. With no such vessels the candidate lists are
// empty and nothing is drawn.
#include <cstdint>

#include "os/message_box.h"
#include "platform/display.h"
#include "world/ai/com_player.h"
#include "world/ai/com_search.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/record/random.h"
#include "world/record/stage.h"

namespace {

// Half the side of the square a transport calls its riders from.
constexpr int RideReach = 20;
// A transport calls no more riders than this in one turn.
constexpr int RideCalls = 5;

}  // namespace

// Ids come from a plain scan of the table, so most name no object. OwnLiveChar turns those, and
// dead or foreign ones, into null before a flag is read.
bool IsFreeWarship(int id, int player) {
    const _Char* ship = OwnLiveChar(id, player);
    return ship != nullptr && ship->HasFlag(CF_SHIP) && ship->HasFlag(CF_CAN_ATTACK) && ship->kind != KIND_TORPEDO &&
           !IsOnGuardPoint(id) && ship->action == ACTION_IDLE;
}

// The carrier drawn in step 190 is kept in transport, and its riders are called in step 200, on a
// later turn. One step runs a call, so the second must check everything it relies on again.
void _ComPlayer::ComRide() {
    switch (step) {
        case 190: {
            // Drawn before the candidates are looked at: a tank carrier is
            // taken only one time in as many as there are tanks.
            const int r = Random();
            // Serves as the divisor of the draw below. It comes from the stage's counts rather
            // than from this scan, so a zero has to be caught before the modulo.
            const int32_t tanks = Stage.players[player].count[KIND_TANK];
            ClearList();
            for (int id = 1; id < CharCapacity; ++id) {
                _Char* carrier = OwnLiveChar(id, player);
                if (carrier == nullptr || !carrier->CanTakePassenger()) continue;
                if (carrier->kind == KIND_TANK) {
                    if (tanks == 0) {
                        os::MessageBox("4290150943", "4528");
                        continue;
                    }
                    // All tanks are judged by the same r, so in one pass either every tank able to
                    // carry is listed or none is. With 3 tanks, r = 9 lists them (9 % 3 = 0) and r
                    // = 7 leaves them out (7 % 3 = 1).
                    if (r % tanks != 0) continue;
                }
                AddToList(id);
            }
            if (!DrawFromList(transport)) {
                EndTask();
                break;
            }
            step = 200;
            break;
        }
        case 200: {
            _Char* carrier = CharAt(transport);
            // Since the draw the carrier may have died or lost its room, so the id is looked up
            // and tested afresh.
            if (carrier == nullptr || !carrier->CanTakePassenger()) {
                EndTask();
                break;
            }
            const bool small = carrier->HasFlag(CF_CARRIER_SMALL);
            const bool large = carrier->HasFlag(CF_CARRIER_LARGE);
            int counted = 0;
            // The square is 41 by 41 cells and is read row by row from the lowest y. With more
            // candidates than calls, those in the first rows are called, not the nearest.
            for (int dy = -RideReach; dy <= RideReach; ++dy)
                for (int dx = -RideReach; dx <= RideReach; ++dx) {
                    const int id = GetGroundChar(carrier->x + dx, carrier->y + dy);
                    const _Char* rider = OwnLiveChar(id, player);
                    if (rider == nullptr || id == transport || rider->action != ACTION_IDLE ||
                        !rider->HasFlag(CF_TRANSPORTABLE) || IsOnGuardPoint(id))
                        continue;
                    if (small) {
                        if (rider->HasFlag(CF_RIDER_SMALL)) {
                            // The rider gets a plain move onto the carrier's own cell, as it
                            // stands this turn.
                            SetOrderMove(id, carrier->x, carrier->y, SRC_COMMAND);
                            ++counted;
                        }
                    } else if (large) {
                        // One too big for it still uses up a call.
                        if (rider->HasFlag(CF_RIDER_SMALL | CF_RIDER_LARGE))
                            SetOrderMove(id, carrier->x, carrier->y, SRC_COMMAND);
                        // If two of the first five candidates do not fit, only three are sent.
                        ++counted;
                    }
                    if (counted >= RideCalls) {
                        EndTask();
                        return;
                    }
                }
            EndTask();
            break;
        }
        default: ErrorBox(MainWnd.get(), "0000 ComRide()"); break;
    }
}

// Step 170 draws a patrol point with nothing standing on it, and step 180 sends one free warship
// there.
void _ComPlayer::ShipPatrol() {
    switch (step) {
        case 170: {
            ClearList();
            const int count = HeldShipPointCount();
            for (int i = 0; i < count; ++i)
                if (GetGroundChar(Stage.shipPoints[i].x, Stage.shipPoints[i].y) == 0) AddToList(i);
            if (!DrawFromList(pointIndex)) EndTask();
            step = 180;
            break;
        }
        case 180: {
            // pointIndex was stored on an earlier turn and may come from a saved record, so it is
            // held against the stage's count again before it indexes shipPoints.
            if (!IsShipPointIndex(pointIndex)) {
                EndTask();
                break;
            }
            ClearList();
            for (int id = 1; id < CharCapacity; ++id)
                if (IsFreeWarship(id, player)) AddToList(id);
            // With no free warship no order is given, and the task ends all the same, leaving the
            // next turn to choose anew.
            if (DrawFromList(chosenUnit)) {
                const ShipPoint& point = Stage.shipPoints[pointIndex];
                SetOrderMove(chosenUnit, point.x, point.y, SRC_COMMAND);
            }
            EndTask();
            break;
        }
        default: ErrorBox(MainWnd.get(), "0000 ShipPatrol()"); break;
    }
}

// Step 210 draws one shipyard whose owner is not allied, and step 220 sends one free warship
// against it.
void _ComPlayer::DestroyShipyard() {
    switch (step) {
        case 210:
            ClearList();
            for (int id = 1; id < CharCapacity; ++id)
                if (const _Char* yard = CharAt(id);
                    yard != nullptr && yard->HasFlag(CF_SHIPYARD) && !IsAllied(yard->owner, player))
                    AddToList(id);
            if (!DrawFromList(target)) EndTask();
            step = 220;
            break;
        case 220: {
            // The yard can fall between the two steps. CharAt then gives null, and the task ends
            // before its position is read.
            const _Char* yard = CharAt(target);
            if (yard == nullptr) {
                EndTask();
                break;
            }
            ClearList();
            for (int id = 1; id < CharCapacity; ++id)
                if (IsFreeWarship(id, player)) AddToList(id);
            // The attack is aimed at the yard's cell, not its id, and one ship goes per task.
            if (DrawFromList(chosenShip)) SetOrderAttack(chosenShip, yard->x, yard->y, SRC_COMMAND);
            EndTask();
            break;
        }
        default: ErrorBox(MainWnd.get(), "0000 DestroyShipyard()"); break;
    }
}
