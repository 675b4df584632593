// The flyers' rows and tick: landing and taking off, the attack cycle, dying, the air transport's riders, saved words.
#include "kinds/flyers/flyers.h"

#include <algorithm>
#include <string_view>

#include "kinds/leaf_row.h"
#include "platform/sprite_set.h"
#include "world/map/map_layers.h"
#include "world/objects/char_draw.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/damage.h"
#include "world/objects/kind_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/objects/search_metrics.h"
#include "world/record/map_size.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

constexpr int32_t Carrier = CF_CARRIER_LARGE;
constexpr int32_t Armed = CF_CAN_ATTACK;
// Act also reads CF_HITS_AIR, to widen the flyer's scan from ground targets to ground and air.
constexpr int32_t AntiAir = CF_CAN_ATTACK | CF_HITS_AIR;

// clang-format off
constexpr FlyerLeaf Leaves[] = {
    // leaf            kind                nation set          B   portrait foot  hp   power armour
    //                 range sight reload ticks salvo riders flags    buttons
    {"AirTransport1",  KIND_AIRTRANSPORT,  0,     SPR_FLY2,    0,  10,      2, 2, 500, 0,    60,
                       0,    5,    0,     2,    0,    3,     Carrier, {2, 3, 16, 11}},
    {"AirTransport2",  KIND_AIRTRANSPORT,  1,     SPR_FLY1,    0,  61,      2, 2, 500, 0,    60,
                       0,    5,    0,     2,    0,    4,     Carrier, {4, 5, 16, 11}},
    {"Bomber",         KIND_BOMBER,        1,     SPR_FLY1,    24, 63,      1, 1, 350, 90,   50,
                       0,    5,    100,   1,    6,    0,     Armed,   {4, 5, 7, 11}},
    {"RocketFlyer1",   KIND_ROCKETFLYER,   0,     SPR_FLY3,    0,  11,      1, 1, 300, 50,   48,
                       6,    6,    90,    1,    5,    0,     AntiAir, {2, 3, 7, 11}},
    {"RocketFlyer2",   KIND_ROCKETFLYER,   1,     SPR_FLY3,    24, 62,      1, 1, 300, 50,   48,
                       6,    6,    60,    1,    5,    0,     AntiAir, {4, 5, 7, 11}},
    {"NuclearBomber",  KIND_NUCLEARBOMBER, 1,     SPR_ADVBOMB, 0,  59,      1, 1, 300, 60,   48,
                       6,    6,    200,   3,    5,    0,     AntiAir, {4, 5, 7, 25, 11}},
};
// clang-format on

consteval const FlyerLeaf& Row(std::string_view name) { return FindLeaf(Leaves, name); }

constexpr int32_t FlyerMoveMask = GroundMoveMask + 128;
// Must match COM_GO_HOME in flyers_com.cpp: a new computer transport begins by looking for a
// building of its owner to fly to.
constexpr int32_t StartComStep = 60;
constexpr int32_t BomberSight = 5;
constexpr int32_t ComputerBomberSight = 10;
// Ten bob steps of three ticks each make a cycle of 30 ticks.
constexpr uint32_t BobSteps = 10;
constexpr uint32_t BobTicks = 3;

constexpr int ScanGround = 2;
constexpr int ScanGroundAndAir = 6;
constexpr int HitBack = 2;
constexpr int NoHitBack = 1;

// The states of AttackStep: approach (10) leads to the range test (40), that to aiming (45) and
// then shooting (50), which returns to the range test after a salvo.
constexpr int32_t ApproachStep = 10;
constexpr int32_t RangeTestStep = 40;
constexpr int32_t AimStep = 45;
constexpr int32_t ShootStep = 50;
constexpr int32_t BomberAboveRows = 2;  // it flies this far north of its target

// The range check comes first, so an owner outside the player table counts as no computer and does
// not index it.
bool IsComputer(int player) {
    return player >= 0 && player < PlayerCount && Stage.players[player].controller == PT_COM;
}

}  // namespace

// The leaf is kept by reference, so its row must outlive the flyer, as the static Leaves table
// does. FlyerWords{} zeroes the added words: a new flyer starts in the air at its cruising height,
// with no salvo begun.
_Flyer::_Flyer(const FlyerLeaf& leaf, int newId, int cellX, int cellY, int player)
    : _Unit(newId, cellX, cellY, player), FlyerWords{}, leaf_(leaf) {
    layer = LAYER_AIR;
    stepPixels = 4;
    familyWord = 1;
    framesPerFacing = 1;
    armourClass = AC_AIR;
    cellCode = ATTR_UNIT;
    // Added to the flags already there, so traits set by the base constructor survive.
    flags |= CF_REPAIRABLE | CF_FLYING | CF_BURNS | leaf.flags;
    // Only the landing test reads it: in the air only other flyers block.
    moveMask = FlyerMoveMask;
    comStep = StartComStep;

    kind = leaf.kind;
    nation = leaf.nation;
    spriteSet = leaf.spriteSet;
    baseFrame = leaf.baseFrame;
    frame = leaf.baseFrame;
    portrait = leaf.portrait;
    footW = leaf.footW;
    footH = leaf.footH;
    SetFullStats(leaf.hp, leaf.power, leaf.armour);
    range = leaf.range;
    sight = leaf.sight;
    reloadTime = leaf.reloadTime;
    moveTicks = leaf.moveTicks;
    shotInterval = leaf.shotInterval;
    passengerCapacity = leaf.passengers;
    passengerCount = 0;
    TakeButtons(leaf.buttons);
    CountInAtStepCost();
}

// Row is consteval, so the leaf is found at compile time and nothing is searched when a flyer is
// made.
AirTransport1::AirTransport1(int newId, int cellX, int cellY, int player)
    : AirTransport(Row("AirTransport1"), newId, cellX, cellY, player) {}
AirTransport2::AirTransport2(int newId, int cellX, int cellY, int player)
    : AirTransport(Row("AirTransport2"), newId, cellX, cellY, player) {}
Bomber::Bomber(int newId, int cellX, int cellY, int player) : _Flyer(Row("Bomber"), newId, cellX, cellY, player) {}
RocketFlyer1::RocketFlyer1(int newId, int cellX, int cellY, int player)
    : RocketFlyer(Row("RocketFlyer1"), newId, cellX, cellY, player) {}
RocketFlyer2::RocketFlyer2(int newId, int cellX, int cellY, int player)
    : RocketFlyer(Row("RocketFlyer2"), newId, cellX, cellY, player) {}
NuclearBomber::NuclearBomber(int newId, int cellX, int cellY, int player)
    : _Flyer(Row("NuclearBomber"), newId, cellX, cellY, player), NuclearWords{} {}

// --- the tick ---------------------------------------------------------------------

int _Flyer::Act() {
    // The id shifts the phase, so flyers with different ids need not bob in step. Id 7 at frame 20
    // gives 27 / 3 = 9, and at frame 23 gives 10 % 10 = 0. While landed or between heights the
    // last index is kept.
    if (landed == 0 && altitude == 0)
        bobIndex = static_cast<int32_t>((static_cast<uint32_t>(id) + World.frame) / BobTicks % BobSteps);
    // Set anew each tick from the current owner, so this overrides the leaf's sight for the
    // bomber: 10 cells for a computer, 5 for others.
    if (kind == KIND_BOMBER) sight = IsComputer(owner) ? ComputerBomberSight : BomberSight;
    drawn = 0;
    // A carrier raises the alarm when hit but never fights back.
    const bool carrier = HasFlag(CF_CARRIER_SMALL | CF_CARRIER_LARGE);
    if (carrier)
        BeginTick(ScanGround, NoHitBack);
    else
        BeginTick(HasFlag(CF_HITS_AIR) ? ScanGroundAndAir : ScanGround, HitBack);

    switch (action) {
        case ACTION_IDLE:
            ResumeOrder();
            if (carrier) {
                // A carrier sinks toward the ground whenever it is idle, whoever owns it;
                // IdleThink then gives orders just for a computer's air transport.
                LandingStep();
                IdleThink();
            } else if (kind == KIND_NUCLEARBOMBER) {
                // The nuclear bomber's charge grows through this call, so it gains nothing while
                // moving or attacking.
                IdleThink();
            }
            break;
        case ACTION_MOVE: {
            // Until the climb is finished the move order stays in place and is tried again next
            // tick.
            if (TakeOffStep() == 0) break;
            if (MoveStep() == 1) SetOrderStop(id, SRC_AUTO);
            const bool centred = offsetX == 0 && offsetY == 0;
            // Between two cells the flyer counts as busy; it is free again when it stands exactly
            // on a cell.
            busy = centred ? 0 : 1;
            // A computer's transport about to be shot down lets its riders
            // out while it still can.
            int cellX = 0, cellY = 0;
            // With a maxHp of 500 the limit is 100, so 99 hp qualifies and 100 does not. It must
            // also be centred on a cell, have been hit, and have a free tile near, or the riders
            // would have nowhere to go.
            if (IsComputer(owner) && centred && passengerCount > 0 && wasHit == 1 && hp < maxHp / 5 &&
                FindFreeTileAround(cellX, cellY) == 1)
                SetOrderRideOut(id, SRC_AUTO);
            break;
        }
        case ACTION_ATTACK:
        case ACTION_NUCLEAR:
            if (TakeOffStep() == 1) AttackStep();
            break;
        case ACTION_DIE:
            // Death takes two ticks: the explosion now, the removal on the next. In between the
            // flyer is still placed and marked like a living one.
            Dying();
            action = ACTION_REMOVE;
            break;
        case ACTION_REMOVE: {
            // The clamp keeps the loop inside the passenger slots whatever the count says.
            const int aboard = std::clamp(passengerCount, 0, CharPassengerSlots);
            // Riders pay with half their hp before they are let out, rounded down: 45 becomes 22.
            for (int i = 0; i < aboard; ++i)
                if (_Char* rider = CharAt(passengers[i])) rider->hp /= 2;
            UnloadPassengers();
            Destroyed();  // those that found no cell die with it
            // Leaves before the screen position and footprint are renewed, which must not be done
            // for a destroyed flyer.
            return 0;
        }
        case ORDER_REPAIR: RepairStep(); break;
        case ORDER_RIDEOUT:
        case ORDER_UNLOAD_HERE:
            // Both orders let the riders out where the transport is, without a climb or a move
            // first.
            UnloadPassengers();
            SetOrderStop(id, SRC_AUTO);
            break;
        case ORDER_DROP: {
            // A drop flies to its goal first and unloads on the tick MoveStep reports the end of
            // the move, without landing.
            if (TakeOffStep() == 0) break;
            const int over = MoveStep();
            busy = (offsetX != 0 || offsetY != 0) ? 1 : 0;
            if (over == 1) {
                UnloadPassengers();
                SetOrderStop(id, SRC_AUTO);
            }
            break;
        }
        case ORDER_HOLD: break;
        // An action not handled here falls back to idle, which takes effect on the next tick.
        default: action = ACTION_IDLE; break;
    }
    CalcScreenPos();
    // Marking comes last because landing, take-off and moves above can change the layer and the
    // cell.
    MarkFootprint();
    return 1;
}

// --- landing and taking off ----------------------------------------------------------

void _Flyer::LandingStep() {
    if (landed == 1) return;
    // The 2 x 2 footprint one row lower. A unit crossing a cell marks it
    // 16, which the move mask lacks: it is waited for too, or the transport
    // would come down on top of it.
    auto groundFree = [this] {
        // Landing moves y down a row, so these are the cells it will then stand on. From (10, 20)
        // it tests columns 9 and 10 in rows 20 and 21, and lands with y 21.
        for (const int cy : {y, y + 1})
            for (const int cx : {x - 1, x})
                if (TestCellAttr(cx, cy, moveMask | ATTR_MOVING) != 0) return false;
        return true;
    };
    if (!groundFree()) return;  // hovers at the height it has reached
    // The ground is tested again on each tick of the descent; a blocked tick keeps the altitude,
    // and the count goes on when the cells are free.
    CountUp(altitude);
    if (altitude < FlyerLandingTicks) return;
    altitude = 0;
    busy = 0;
    if (!groundFree()) return;  // back at its cruising height, to start over
    // The landed word, the layer and the row change together; TakeOffStep reverses all three, so a
    // change to one belongs in both.
    landed = 1;
    layer = LAYER_GROUND;
    y = Saturate(int64_t{y} + 1);
}

int _Flyer::TakeOffStep() {
    // At altitude 0 this returns 1 at once, so a cruising flyer loses no tick. Caught at altitude
    // 5 in a descent, it returns 0 four times and 1 on the fifth tick.
    if (landed != 1) {
        // A descent is reversed as a climb is finished.
        if (altitude > 0) --altitude;
        return altitude <= 0 ? 1 : 0;
    }
    // The air cells of the footprint one row higher; off the map there is no
    // flyer in the way, so a transport that landed on the top row can rise.
    for (const int cy : {y - 2, y - 1})
        for (const int cx : {x - 1, x})
            if (GetAirChar(cx, cy) != 0) return 0;
    // Lifting off takes this tick and returns 0; the 32 pixels of altitude are then worked off one
    // a tick, and the last of those returns 1.
    landed = 0;
    layer = LAYER_AIR;
    y = Saturate(int64_t{y} - 1);
    nextY = Saturate(int64_t{nextY} - 1);
    altitude = FlyerLandingTicks;
    return 0;
}

// --- the attack cycle ------------------------------------------------------------------

int _Flyer::AttackStep() {
    // A launch reaches 17 cells in place of the leaf's range. The bomber's range of 0 does no
    // harm, since its IsObjectWithin ignores the distance.
    const int32_t reach = action == ACTION_NUCLEAR ? NuclearRange : range;
    switch (step) {
        case ApproachStep: ApproachTarget(RangeTestStep, reach); break;
        case RangeTestStep: {
            // The nuclear bomber launches only at an object.
            if (targetType == TARGET_GROUND && action == ACTION_NUCLEAR) {
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            // Null ends this tick's work before the target is used.
            _Char* const found = RangeTestTarget(ApproachStep);
            if (found == nullptr) break;
            _Char& target = *found;
            // A computer's bomber with a ready missile turns an ordinary attack into a launch,
            // unless it is scripted. The order goes out as SRC_COMMAND, the source that the
            // give-up test below leaves alone.
            if (kind == KIND_NUCLEARBOMBER && scripted == 0 && IsComputer(owner) && action == ACTION_ATTACK &&
                IsLaunchReady() == 1) {
                SetOrderNuclear(id, target.x, target.y, SRC_COMMAND);
                break;
            }
            // The footprint's cell nearest the target.
            const int fromX = x >= target.x ? FootLeft() : x;
            // For a 2 x 2 flyer at y 10, a target at row 5 is measured from row 9 and one at row
            // 15 from row 10. A 1 x 1 flyer has the same cell either way.
            const int fromY = y >= target.y ? FootTop() : y;
            if (IsObjectWithin(targetId, fromX, fromY, CellReach(reach))) {
                wasInRange = 1;
                // A target of its own owner is followed into range but not fired on; the order
                // ends there.
                if (target.owner == owner) {
                    SetOrderStop(id, SRC_AUTO);
                    break;
                }
                animStep = 0;
                TakeAimAt(target);
                const SetFrameSize size = FrameSizeOf(spriteSet);
                // The direction runs from the middle of the picture, in pixels; the sums are made
                // in 64 bits and saturated, so a far cell cannot overflow.
                wantedFacing =
                    GetDirection8(Saturate(int64_t{x} * CellPixels + size.width / 2),
                                  Saturate(int64_t{y} * CellPixels + size.height / 2), targetPixelX, targetPixelY);
                step = AimStep;
                break;
            }
            // An attack that was not commanded is dropped once the target, having been in range,
            // is beyond both its own reach and the flyer's. With reach 6 against a target range of
            // 8, a target 7 cells off is still chased. Without wasInRange a flyer on its first
            // approach would give up.
            if (actionSource != SRC_COMMAND && wasInRange == 1 &&
                !IsObjectWithin(targetId, fromX, fromY, CellReach(std::max(reach, target.range)))) {
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            step = ApproachStep;
            // The bomb bay lies two and three rows below the bomber, so for a target at row 30 it
            // flies to row 28, from where it covers rows 30 and 31.
            MoveTo(target.x, kind == KIND_BOMBER ? Saturate(int64_t{target.y} - BomberAboveRows) : target.y);
            break;
        }
        case AimStep:
            // Turns at its flying pace.
            CountUp(moveCount);
            // The nuclear bomber, with 3 move ticks, turns on every third tick; the other leaves
            // have 1 or 2.
            if (moveCount < moveTicks) break;
            moveCount = 0;
            if (TurnToward(wantedFacing) == 1) step = ShootStep;
            break;
        case ShootStep:
            if (action == ACTION_NUCLEAR) {
                // A launch is a single shot: the order ends when Launch reports 1. The base
                // version does so at once, so a flyer without a missile would not hang here.
                if (Launch() == 1) SetOrderStop(id, SRC_AUTO);
            } else if (Fire() != 0) {
                // Each finished salvo goes back through the range test, so a target that moved or
                // changed owner is noticed before the next one.
                step = RangeTestStep;
            }
            break;
        default: break;
    }
    return 1;
}

int _Flyer::Dying() {
    _Char::Dying();
    // The explosion is centred on the lower right corner of the cell: x 10 gives 11 * CellPixels.
    SetAirExplode(Saturate((int64_t{x} + 1) * CellPixels), Saturate((int64_t{y} + 1) * CellPixels));
    return 1;
}

// --- the added operations' base --------------------------------------------------------

int _Flyer::Launch() { return 1; }
void _Flyer::DrawOverlay() {}

// --- air transports -----------------------------------------------------------------------

int AirTransport::DrawPanel() {
    _Char::DrawPanel();
    DrawPassengers();
    return 1;
}

// A transport still sinking takes nobody. With a capacity of 3 it accepts a rider while 2 are
// aboard and refuses the next.
int AirTransport::CanTakePassenger() { return landed == 1 && passengerCount < passengerCapacity ? 1 : 0; }

// --- saved words -----------------------------------------------------------------------------

void _Flyer::VisitWords(WordVisitor& visitor) {
    // The unit's words go first and the flyer's follow in the order of FlyerWords, matching the
    // offsets asserted in the header. A reordered, added or dropped visit changes the saved image.
    _Unit::VisitWords(visitor);
    FlyerWords& w = *this;
    VisitField(visitor, "comStep", w.comStep);
    VisitField(visitor, "raidX", w.raidX);
    VisitField(visitor, "raidY", w.raidY);
    VisitField(visitor, "shotsFired", w.shotsFired);
    VisitField(visitor, "shotInterval", w.shotInterval);
    VisitField(visitor, "shotCounter", w.shotCounter);
    VisitField(visitor, "altitude", w.altitude);
    VisitField(visitor, "bobIndex", w.bobIndex);
    VisitField(visitor, "landed", w.landed);
}

void NuclearBomber::VisitWords(WordVisitor& visitor) {
    // These two words follow the flyer's 612 bytes: launchReady at 612 and charge at 616, for 620
    // in all.
    _Flyer::VisitWords(visitor);
    NuclearWords& w = *this;
    VisitField(visitor, "launchReady", w.launchReady);
    VisitField(visitor, "charge", w.charge);
}
