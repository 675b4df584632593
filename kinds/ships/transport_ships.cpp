// The transport ships' rows and tick: riders carried and put ashore, the first nation's arrow, and the saved words.
#include "kinds/ships/transport_ships.h"

#include <algorithm>
#include <string_view>

#include "kinds/leaf_row.h"
#include "kinds/shots/projectiles.h"
#include "platform/sprite_set.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/objects/orders.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// clang-format off
constexpr ShipLeaf Leaves[] = {
    // leaf             kind                  nation set        first portrait
    //                  hp   power armour range sight reload burst ticks move flags
    //                  shot            alternates buttons
    {"TransportShip1",  KIND_TRANSPORTSHIP,   0,     SPR_SHIP4, 0,    5,
                        700, 50,   50,    6,    6,    35,    1,    0,    3,   CF_CAN_ATTACK | CF_HITS_AIR | CF_BURNS,
                        ShipShot::Arrow, false,   {2, 3, 7, 11, 16}},
    {"TransportShip2",  KIND_TRANSPORTSHIP,   1,     SPR_SHIP3, 24,   55,
                        700, 0,    50,    0,    5,    0,     0,    0,    3,   CF_HIDDEN,
                        ShipShot::None,  false,   {4, 5, 16, 11}},
};
// clang-format on

consteval const ShipLeaf& Row(std::string_view name) { return FindLeaf(Leaves, name); }

// The unarmed one's two pictures, one on odd frames and one on even ones.
constexpr int32_t OddFirstFrame = 24;
constexpr int32_t EvenFirstFrame = 33;

constexpr int ScanGroundAndAir = 6;
constexpr int ScanGround = 2;
constexpr int HitBack = 2;
constexpr int NoHitBack = 1;
constexpr int32_t UnloadReach = 3;  // the largest square searched reaches this far

}  // namespace

TransportShip::TransportShip(const ShipLeaf& leaf, int newId, int cellX, int cellY, int player)
    : _Ship(leaf, newId, cellX, cellY, player), TransportWords{} {
    passengerCapacity = TransportCapacity;
    passengerCount = 0;
    flags |= CF_CARRIER_LARGE;
    // A new computer transport first sails to one of its owner's buildings.
    landingStep = LANDING_HOME;
    CountInAtStepCost();
}

TransportShip1::TransportShip1(int newId, int cellX, int cellY, int player)
    : TransportShip(Row("TransportShip1"), newId, cellX, cellY, player) {}
TransportShip2::TransportShip2(int newId, int cellX, int cellY, int player)
    : TransportShip(Row("TransportShip2"), newId, cellX, cellY, player) {}

// --- the tick ---------------------------------------------------------------------

int TransportShip::Act() {
    shipDrawn = 0;
    TickWaves();
    const bool armed = HasFlag(CF_CAN_ATTACK) != 0;
    if (!armed) SetFirstFrame(World.frame % 2 == 1 ? OddFirstFrame : EvenFirstFrame);
    // With the stats' own count it reloads two ticks in one.
    if (reloadCount < reloadTime) ++reloadCount;
    BeginShipTick(armed ? ScanGroundAndAir : ScanGround, armed ? HitBack : NoHitBack);
    switch (action) {
        case ACTION_IDLE:
            ResumeOrder();
            ComLanding();
            break;
        case ACTION_REMOVE:
            // Sunk: the riders come ashore with half their hit points, and
            // those that find no cell go down with it.
            HalvePassengers();
            UnloadPassengers();
            Destroyed();
            return 0;
        case ORDER_RIDEOUT:
        case ORDER_UNLOAD_HERE:
            // Unloading gives a hidden ship away.
            for (int player = 1; player < PlayerCount; ++player) RevealTo(player);
            UnloadPassengers();
            SetOrderStop(id, SRC_AUTO);
            break;
        case ORDER_GOTO:
            // Sent to a cell by a script: it unloads there.
            if (MoveStep() == 1) SetOrderRideOut(id, SRC_AUTO);
            break;
        // Moving, fighting, sinking and repairs as every ship.
        default: return ShipAction();
    }
    return EndShipTick();
}

int TransportShip::DrawPanel() {
    _Char::DrawPanel();
    DrawPassengers();
    return 1;
}

int TransportShip::CanTakePassenger() { return passengerCount < passengerCapacity ? 1 : 0; }

int TransportShip::FindFreeTileAround(int& outX, int& outY) {
    const int64_t centreX = FootLeft();
    const int64_t centreY = FootTop();
    for (int64_t r = 0; r <= UnloadReach; ++r)
        for (int64_t cy = centreY - r; cy <= centreY + r; ++cy)
            for (int64_t cx = centreX - r; cx <= centreX + r; ++cx) {
                const int cellX = Saturate(cx), cellY = Saturate(cy);
                if (IsLandFree(cellX, cellY)) {
                    outX = cellX;
                    outY = cellY;
                    return 1;
                }
            }
    return 0;
}

// --- the armed one's arrow ---------------------------------------------------------

int TransportShip1::Fire() {
    bool shoot = false;
    const int result = BurstTick(shoot);
    if (shoot) {
        _Char::Fire();
        const int32_t fromX = Saturate((int64_t{FootLeft()} + 1) * CellPixels);
        const int32_t fromY = Saturate((int64_t{FootTop()} + 1) * CellPixels);
        SetArrow(fromX, fromY, targetPixelX, targetPixelY, id, power, targetLayer);
    }
    return result;
}

int TransportShip2::Draw() { return DrawLayers(false); }

// --- saved words -------------------------------------------------------------------

void TransportShip::VisitWords(WordVisitor& visitor) {
    _Ship::VisitWords(visitor);
    TransportWords& w = *this;
    VisitField(visitor, "landingStep", w.landingStep, WordScope::Shared);
    VisitField(visitor, "landingX", w.landingX, WordScope::Shared);
    VisitField(visitor, "landingY", w.landingY, WordScope::Shared);
}
