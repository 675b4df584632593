// The turreted vehicles' rows, their tick and dying, the computer carrier's raid with its riders, and the saved words.
#include "kinds/vehicles/vehicles.h"

#include <algorithm>
#include <string_view>

#include "kinds/leaf_row.h"
#include "kinds/shots/effects.h"
#include "platform/sprite_set.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/damage.h"
#include "world/objects/kind_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/objects/pick_random.h"
#include "world/objects/rules.h"
#include "world/record/map_size.h"
#include "world/record/random.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// clang-format off
constexpr int32_t Carrier = CF_CARRIER_SMALL;
constexpr int32_t AntiAir = CF_HITS_AIR;

using S = TankShot;

// Each row's frames keep one spacing: the between pictures start 10 after the hull's, which is
// five facings of FramesPerHullRow, and the turret's 14 after. Tank2 alone carries riders, and it
// needs both its 4 places, for CanTakePassenger, and the carrier flag, for ComCarrier.
constexpr TankLeaf Leaves[] = {
    // leaf          kind              nation hull between turret portrait icon
    //               hp   power armour range sight reload cost salvo scatter  move+ riders flags
    //               shot           seated buttons
    {"Tank1",        KIND_TANK,        0,     0,   10,     14,    3,       279,
                     500, 55,   40,    7,    7,    70,    1,   3,    8,  16,  0,    0,     0,
                     S::Rocket,     false, {2, 11, 3, 7}},
    {"Tank2",        KIND_TANK,        1,     26,  36,     40,    53,      280,
                     500, 60,   50,    7,    7,    25,    1,   1,    0,  0,   0,    4,     Carrier | AntiAir,
                     S::Gun,        true,  {4, 11, 5, 7, 16}},
    {"CannonTank1",  KIND_CANNONTANK,  0,     52,  62,     66,    14,      281,
                     450, 80,   30,    10,   10,   110,   3,   1,    8,  16,  1,    0,     0,
                     S::CannonBall, false, {2, 11, 3, 7}},
    {"CannonTank2",  KIND_CANNONTANK,  1,     104, 114,    118,   60,      284,
                     400, 60,   30,    9,    9,    110,   3,   1,    8,  16,  0,    0,     0,
                     S::CannonBall, false, {2, 11, 3, 7}},
    {"SamTank",      KIND_SAMTANK,     0,     78,  88,     92,    18,      285,
                     400, 55,   45,    9,    9,    100,   1,   2,    16, 32,  1,    0,     AntiAir,
                     S::Homing,     false, {2, 11, 3, 7}},
};
// clang-format on

consteval const TankLeaf& Row(std::string_view name) { return FindLeaf(Leaves, name); }

constexpr int32_t Every = CF_CAN_ATTACK | CF_REPAIRABLE | CF_RIDER_LARGE | CF_TRANSPORTABLE | CF_BURNS;
constexpr int32_t ShotTicks = 3;
constexpr int32_t TurretTurnPeriod = 2;
constexpr int32_t FramesPerHullRow = 2;
constexpr int32_t PicturesPerStep = 5;

constexpr int ScanGroundAndAir = 6;
constexpr int ScanGround = 2;
constexpr int HitBack = 2;

constexpr int32_t RestChance = 1000;  // FrameRandom below it: the carrier never raids

// The range is tested first because the owner is used as an index into the players; a number
// outside it counts as no computer.
bool OwnedByComputer(int32_t player) {
    return player >= 0 && player < PlayerCount && Stage.players[player].controller == PT_COM;
}

}  // namespace

// TankWords{} zeroes all the turret and raid words, so just those with another starting value are
// set below. The leaf is kept by reference and must outlive the tank.
_Tank::_Tank(const TankLeaf& leaf, int newId, int cellX, int cellY, int player)
    : _Unit(newId, cellX, cellY, player), TankWords{}, leaf_(leaf) {
    kind = leaf.kind;
    nation = leaf.nation;
    range = leaf.range;
    sight = leaf.sight;
    familyWord = FramesPerHullRow;  // walking pictures per facing
    framesPerFacing = FramesPerHullRow;
    stepPixels = 2;
    turnFrame = 0;
    frameTicks = PicturesPerStep;
    reloadCount = 0;
    // Added to the flags the base constructors have set, not put in their place.
    flags |= Every | leaf.flags;
    moveMask |= GroundMoveMask;
    cellCode = ATTR_UNIT;
    armourClass = AC_VEHICLE;
    spriteSet = SPR_TANK;
    baseFrame = leaf.hullFrame;
    frame = leaf.hullFrame;
    portrait = leaf.portrait;
    passengerIcon = leaf.passengerIcon;
    SetFullStats(leaf.hp, leaf.power, leaf.armour);
    reloadTime = leaf.reloadTime;
    shotCost = leaf.shotCost;
    moveTicks = UnitSpeedBase + leaf.moveDelay;
    passengerCapacity = leaf.passengers;
    passengerCount = 0;
    shotTicks = ShotTicks;
    turretTurnPeriod = TurretTurnPeriod;
    firstBetweenFrame = leaf.betweenFrame;
    firstTurretFrame = leaf.turretFrame;
    turretFrame = leaf.turretFrame;  // pointing south
    // A new carrier waits for its owner's first attack; 0 would keep the
    // raid off for good.
    carrierStep = CARRIER_WAIT;
    TakeButtons(leaf.buttons);
    CountInAtStepCost();
}

Tank1::Tank1(int newId, int cellX, int cellY, int player) : _Tank(Row("Tank1"), newId, cellX, cellY, player) {}
Tank2::Tank2(int newId, int cellX, int cellY, int player) : _Tank(Row("Tank2"), newId, cellX, cellY, player) {}
CannonTank1::CannonTank1(int newId, int cellX, int cellY, int player)
    : _Tank(Row("CannonTank1"), newId, cellX, cellY, player) {}
CannonTank2::CannonTank2(int newId, int cellX, int cellY, int player)
    : _Tank(Row("CannonTank2"), newId, cellX, cellY, player) {}
SamTank::SamTank(int newId, int cellX, int cellY, int player) : _Tank(Row("SamTank"), newId, cellX, cellY, player) {}

// --- the tick ---------------------------------------------------------------------

int _Tank::Act() {
    TickBlink();
    UnmarkTiles();
    AutoScan(HasFlag(CF_HITS_AIR) ? ScanGroundAndAir : ScanGround);
    Retaliate(HitBack);
    TakeOrder();
    RefreshSight();
    TickSeenTimers();
    UpdateFade();
    TickStats();
    // It follows TickStats, so the hit points tested are this tick's. Unlike some soldiers, a tank
    // does not finish its step first.
    if (hp <= 0 && action != ACTION_DIE && action != ACTION_REMOVE) action = ACTION_DIE;
    // Taken before the action runs, so it tells where the tank stood at the start of the tick;
    // ACTION_MOVE works it out anew after its step.
    const bool betweenCells = offsetX != 0 || offsetY != 0;
    switch (action) {
        case ACTION_IDLE:
            ResumeOrder();
            ComCarrier();
            break;
        case ACTION_MOVE: {
            TurretFollowHull(facing);
            const int over = MoveStep();
            busy = (offsetX != 0 || offsetY != 0) ? 1 : 0;
            if (over == 1) SetOrderStop(id, SRC_AUTO);
            break;
        }
        case ACTION_ATTACK:
            // A computer's carrier lets its riders join the fight first.
            if (OwnedByComputer(owner) && passengerCount > 0 && !betweenCells && step == TANK_FIRE) {
                // Unloading takes the place of this tick's attack step. It waits for TANK_FIRE, so
                // the riders are not let out while the tank is still on its way, and for a whole
                // cell.
                UnloadPassengers();
            } else {
                AttackStep();
            }
            break;
        case ACTION_DIE:
            // _Tank::Dying answers 1 at once, so dying lasts a single tick and the removal follows
            // on the next.
            if (Dying()) action = ACTION_REMOVE;
            break;
        case ACTION_REMOVE: {
            // Halved while they are all still listed as passengers: once let out, they would be
            // missed.
            HalvePassengers();
            UnloadPassengers();
            // Those still aboard found no cell, or no hit points were left
            // to them: they die with it.
            for (int i = 0; i < passengerCount; ++i)
                if (_Char* rider = CharEntry(passengers[i])) rider->action = ACTION_REMOVE;
            // Comes after the riders left aboard have been marked, since the loop reads the tank's
            // own passenger list. The return then skips EndTick for a tank that is gone.
            Destroyed();
            return 0;
        }
        case ORDER_REPAIR: RepairStep(); break;
        case ACTION_BOARD: BoardStep(); break;
        case ORDER_RIDEOUT:
        case ORDER_UNLOAD_HERE:
            UnloadPassengers();
            // The order ends after one try, even if some riders found no cell and stayed aboard.
            SetOrderStop(id, SRC_AUTO);
            break;
        default: action = ACTION_IDLE; break;
    }
    return EndTick();
}

// Tanks without places have a capacity of 0, so the answer for them is 0 from the start.
int _Tank::CanTakePassenger() { return passengerCount < passengerCapacity ? 1 : 0; }

int _Tank::Dying() {
    _Char::Dying();
    // One is added to the cell before scaling, so the explosion sits on the cell's far corner,
    // east and south, not its centre: for x = 10 that is 11 * CellPixels.
    SetAirExplode(Saturate((int64_t{x} + 1) * CellPixels), Saturate((int64_t{y} + 1) * CellPixels));
    return 1;
}

// --- the computer carrier ------------------------------------------------------------

void _Tank::ComCarrier() {
    // Called from the idle action alone, one step a call. An order given in one step is therefore
    // over, done or given up, before the next step is looked at.
    if (!HasFlag(CF_CARRIER_SMALL) || !OwnedByComputer(owner)) return;
    switch (carrierStep) {
        case CARRIER_WAIT:
            if (World.comAttack == 0) break;
            // A raid starts with two riders or more. With fewer, each idle tick of the attack may
            // also draw CARRIER_RESTED, which has no case below, so the carrier stays out of raids
            // from then on.
            if (passengerCount > 1)
                carrierStep = CARRIER_PICK;
            else if (FrameRandom < RestChance)
                carrierStep = CARRIER_RESTED;
            break;
        case CARRIER_PICK:
            // When nothing fits, the step stays as it is and the next idle tick draws again,
            // perhaps another class.
            if (RaidTargetCell() == 1) {
                SetOrderMove(id, raidX, raidY, SRC_AUTO);
                carrierStep = CARRIER_ARRIVE;
            }
            break;
        case CARRIER_ARRIVE: {
            int freeX = 0;
            int freeY = 0;
            // The free cell itself is not used; the question is whether there is room to let
            // anyone out. If not, the carrier looks for another target.
            carrierStep = FindFreeTileAround(freeX, freeY) == 1 ? CARRIER_UNLOAD : CARRIER_PICK;
            break;
        }
        case CARRIER_UNLOAD:
            SetOrderRideOut(id, SRC_AUTO);
            // Set along with the order, so the carrier finds it once the unloading is over and it
            // is idle again.
            carrierStep = CARRIER_RELOAD;
            break;
        // Riders who found no cell are taken to a new target, even a single one, without the test
        // for two. An empty carrier waits for the next attack and new riders.
        case CARRIER_RELOAD: carrierStep = passengerCount > 0 ? CARRIER_PICK : CARRIER_WAIT; break;
        default: break;
    }
}

// One enemy of a class drawn at random: buildings, workers, or whatever
// stands on the ground for a player; its cell becomes the raid's (1).
int _Tank::RaidTargetCell() {
    // Drawn once, outside fits, so that the counting and the picking pass below judge by the same
    // class.
    const int kindOfTarget = Random() % 3;
    const auto fits = [&](int other) {
        const _Char* object = CharAt(other);
        if (object == nullptr || !IsEnemyOf(id, other)) return false;
        switch (kindOfTarget) {
            case 0: return object->HasFlag(CF_PRODUCER) != 0;
            case 1: return object->HasFlag(CF_HARVESTER) != 0;
            // Neither ship nor flyer, and not owned by player 0; buildings and workers may come up
            // here too.
            default: return !object->HasFlag(CF_SHIP | CF_FLYING) && object->owner != 0;
        }
    };
    int count = 0;
    for (int other = 1; other < CharCapacity; ++other) count += fits(other) ? 1 : 0;
    // A negative pick means there was nothing to choose from.
    int pick = PickRandom(count);
    if (pick < 0) return 0;
    for (int other = 1; other < CharCapacity; ++other) {
        // The pick goes down only for objects that fit, as the first test ends the line for the
        // others. With 5, 9 and 12 fitting and a pick of 1, 5 is passed over and 9 is taken.
        if (!fits(other) || pick-- > 0) continue;
        // The cell is noted, not the object, so the carrier drives to where the target stood even
        // if it moves on.
        raidX = CharAt(other)->x;
        raidY = CharAt(other)->y;
        return 1;
    }
    return 0;
}

// --- saved words -------------------------------------------------------------------

void _Tank::VisitWords(WordVisitor& visitor) {
    _Unit::VisitWords(visitor);
    TankWords& w = *this;
// The field's name in the source is also the name handed to the visitor, so renaming a field
// changes what the visitor sees.
#define SHARED(field) VisitField(visitor, #field, w.field, WordScope::Shared)
    SHARED(turretDirection);
    SHARED(salvoShots);
    SHARED(shotTicks);
    SHARED(shotCount);
    SHARED(turretFrame);
    SHARED(turretMirrored);
    SHARED(turretTurnCount);
    SHARED(turretTurnPeriod);
    SHARED(firstBetweenFrame);
    SHARED(firstTurretFrame);
    // With the raid's step and cell among the visited words, a raid under way can be taken up
    // again from a save.
    SHARED(carrierStep);
    SHARED(raidX);
    SHARED(raidY);
#undef SHARED
}
