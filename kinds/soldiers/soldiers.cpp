// The soldiers' rows and tick: the start every tick shares, the volley, and the blow on the cell a soldier faces.
#include "kinds/soldiers/soldiers.h"

#include <string_view>

#include "kinds/leaf_row.h"
#include "kinds/shots/projectiles.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/damage.h"
#include "world/objects/kind_table.h"
#include "world/objects/orders.h"
#include "world/record/map_size.h"
#include "world/record/saturate.h"

namespace {

// clang-format off
constexpr SoldierClass ArcherNumbers{"Archer", 4, 2, false};
// Pictures count from 0 and wrap round: of the Gunner's two, Fire shows picture 1, where the shot
// leaves, then 0, which ends the volley. A release picture has to stay below the picture count, or
// animStep never equals it and nothing is let go.
constexpr SoldierClass GunnerNumbers{"Gunner", 2, 1, true};
constexpr SoldierClass FootmanNumbers{"Footman", 4, 3, false};
constexpr SoldierClass HorsemanNumbers{"Horseman", 4, 3, true};
constexpr SoldierClass ConquerorNumbers{"Conqueror", 4, 0, false};
constexpr SoldierClass RecruitNumbers{"Recruit", 4, 0, true};

constexpr int32_t Foot = CF_RIDER_SMALL | CF_TRANSPORTABLE | CF_LOOKS_AROUND | CF_FACING_FRAMES | CF_ORGANIC;
constexpr int32_t Mounted = CF_RIDER_LARGE | CF_TRANSPORTABLE | CF_LOOKS_AROUND | CF_FACING_FRAMES | CF_ORGANIC;
constexpr int32_t Shooter = Foot | CF_CAN_ATTACK | CF_HITS_AIR;
constexpr int32_t Swordsman = Foot | CF_CAN_ATTACK;

using S = SoldierShot;

// Row finds an entry by its name at compile time, so the constructors do not depend on the order
// here. A fighter's attack frames are five facing rows of its class's volley pictures, right up to
// its death frames: Archer1 runs from 20 to 40 at 4 a row, Gunner1 from 116 to 126 at 2.
constexpr SoldierLeaf Leaves[] = {
    // leaf         class              kind             nation set          walk attack death  portrait icon
    //              hp   power armour class range sight reload frame ticks move+ step  flags
    //              shot      buttons
    {"Archer1",     &ArcherNumbers,    KIND_ARCHER,     0,     SPR_ARCHER,  0,   20,   40,    1,       260,
                    250, 35,   20,    1,    5,    5,    20,    2,          1,    4,    Shooter,
                    S::Arrow, {2, 3, 7}},
    {"Archer2",     &ArcherNumbers,    KIND_ARCHER,     1,     SPR_ARCHER,  48,  68,   88,    51,      261,
                    250, 35,   20,    1,    5,    5,    20,    2,          1,    4,    Shooter,
                    S::Arrow, {4, 5, 7}},
    {"Gunner1",     &GunnerNumbers,    KIND_GUNNER,     0,     SPR_ARCHER,  96,  116,  126,   2,       270,
                    300, 50,   30,    1,    5,    5,    30,    3,          1,    4,    Shooter,
                    S::Gun,   {2, 3, 7}},
    {"Gunner2",     &GunnerNumbers,    KIND_GUNNER,     1,     SPR_ARCHER,  130, 150,  160,   52,      271,
                    300, 60,   30,    1,    6,    6,    30,    3,          1,    4,    Shooter,
                    S::Gun,   {4, 5, 7}},
    {"Footman1",    &FootmanNumbers,   KIND_FOOTMAN,    0,     SPR_FOOTMAN, 0,   20,   40,    7,       266,
                    350, 45,   30,    1,    1,    4,    5,     2,          1,    4,    Swordsman,
                    S::Blow,  {2, 3, 7}},
    {"Footman2",    &FootmanNumbers,   KIND_FOOTMAN,    1,     SPR_FOOTMAN, 48,  68,   88,    57,      267,
                    350, 45,   30,    1,    1,    4,    5,     2,          1,    4,    Swordsman,
                    S::Blow,  {4, 5, 7}},
    {"Horseman1",   &HorsemanNumbers,  KIND_HORSEMAN,   0,     SPR_GENERAL, 0,   20,   40,    15,      268,
                    350, 45,   45,    2,    6,    6,    18,    2,          0,    4,    Mounted | CF_CAN_ATTACK | CF_HITS_AIR,
                    S::Arrow, {2, 3, 7}},
    {"Horseman2",   &HorsemanNumbers,  KIND_HORSEMAN,   1,     SPR_GENERAL, 48,  68,   88,    67,      269,
                    350, 55,   50,    2,    1,    4,    15,    2,          0,    4,    Mounted | CF_CAN_ATTACK,
                    S::Blow,  {4, 5, 7}},
    {"Conqueror1",  &ConquerorNumbers, KIND_CONQUEROR,  0,     SPR_FARMER,  128, 0,    148,   8,       277,
                    150, 0,    20,    1,    0,    3,    0,     0,          2,    2,    Foot,
                    S::None,  {2, 3, 13}},
    {"Conqueror2",  &ConquerorNumbers, KIND_CONQUEROR,  1,     SPR_FARMER,  160, 0,    180,   58,      278,
                    150, 0,    20,    1,    0,    3,    0,     0,          2,    2,    Foot,
                    S::None,  {4, 5, 13}},
    // Whatever its owner, the second nation's.
    {"Recruit",     &RecruitNumbers,   KIND_RECRUIT,    1,     SPR_ARCHER,  164, 164,  184,   69,      282,
                    250, 0,    20,    1,    0,    3,    5,     0,          1,    4,    Foot,
                    S::None,  {4, 5}},
};
// clang-format on

consteval const SoldierLeaf& Row(std::string_view name) { return FindLeaf(Leaves, name); }

constexpr int ScanGroundAndAir = 6;
constexpr int ScanGround = 2;
constexpr int HitBack = 2;

// The cell a unit faces, one step from its own: x grows east, y south.
struct Ahead {
    int dx;
    int dy;
};
// The two axes are worked out apart, so a diagonal facing sets both: north with east gives {1,
// -1}. A facing with none of the four bits gives {0, 0}, the unit's own cell.
Ahead AheadOf(int32_t facing) {
    return {(facing & FACING_EAST) != 0   ? 1
            : (facing & FACING_WEST) != 0 ? -1
                                          : 0,
            (facing & FACING_SOUTH) != 0   ? 1
            : (facing & FACING_NORTH) != 0 ? -1
                                           : 0};
}

// The centre pixel of a cell; cells from a damaged save may lie anywhere.
int32_t CellCentre(int32_t cell) { return Saturate(int64_t{cell} * CellPixels + CellPixels / 2); }

}  // namespace

// Stats, frames and timings are copied into the unit's own words, while the class numbers and the
// kind of shot are read through leaf_ later on. leaf_ is a reference, so the row must outlive the
// soldier, as the constant table does.
_Soldier::_Soldier(const SoldierLeaf& leaf, int newId, int cellX, int cellY, int player)
    : _Unit(newId, cellX, cellY, player), leaf_(leaf) {
    moveMask |= GroundMoveMask;
    cellCode = ATTR_UNIT;
    goods = 0;
    flags |= leaf.flags;
    kind = leaf.kind;
    nation = leaf.nation;
    spriteSet = leaf.spriteSet;
    baseFrame = leaf.walkFrame;
    frame = leaf.walkFrame;
    actionBase = leaf.attackFrame;
    deathBase = leaf.deathFrame;
    portrait = leaf.portrait;
    passengerIcon = leaf.passengerIcon;
    SetFullStats(leaf.hp, leaf.power, leaf.armour);
    armourClass = leaf.armourClass;
    range = leaf.range;
    sight = leaf.sight;
    reloadTime = leaf.reloadTime;
    frameTicks = leaf.frameTicks;
    // The delay adds to the common base, so a Horseman (0) steps sooner than a Footman (1), and a
    // Conqueror (2) later still, with steps of 2 pixels instead of 4.
    moveTicks = UnitSpeedBase + leaf.moveDelay;
    stepPixels = leaf.stepPixels;
    TakeButtons(leaf.buttons);
    CountInAtStepCost();
}

Archer1::Archer1(int newId, int cellX, int cellY, int player) : Archer(Row("Archer1"), newId, cellX, cellY, player) {}
Archer2::Archer2(int newId, int cellX, int cellY, int player) : Archer(Row("Archer2"), newId, cellX, cellY, player) {}
Gunner1::Gunner1(int newId, int cellX, int cellY, int player) : Gunner(Row("Gunner1"), newId, cellX, cellY, player) {}
Gunner2::Gunner2(int newId, int cellX, int cellY, int player) : Gunner(Row("Gunner2"), newId, cellX, cellY, player) {}
Footman1::Footman1(int newId, int cellX, int cellY, int player)
    : Footman(Row("Footman1"), newId, cellX, cellY, player) {}
Footman2::Footman2(int newId, int cellX, int cellY, int player)
    : Footman(Row("Footman2"), newId, cellX, cellY, player) {}
Horseman1::Horseman1(int newId, int cellX, int cellY, int player)
    : Horseman(Row("Horseman1"), newId, cellX, cellY, player) {}
Horseman2::Horseman2(int newId, int cellX, int cellY, int player)
    : Horseman(Row("Horseman2"), newId, cellX, cellY, player) {}
Conqueror1::Conqueror1(int newId, int cellX, int cellY, int player)
    : Conqueror(Row("Conqueror1"), newId, cellX, cellY, player) {}
Conqueror2::Conqueror2(int newId, int cellX, int cellY, int player)
    : Conqueror(Row("Conqueror2"), newId, cellX, cellY, player) {}
Recruit::Recruit(int newId, int cellX, int cellY, int player) : _Soldier(Row("Recruit"), newId, cellX, cellY, player) {}

// --- the tick ------------------------------------------------------------------------

void _Soldier::OpenTick(int scanFlags, int retaliateFlags) {
    // The death check comes last in here and before the caller looks at action, so a soldier found
    // dead starts dying in this same tick.
    TickBlink();
    if (scanFlags != 0) AutoScan(scanFlags);
    if (retaliateFlags != 0) Retaliate(retaliateFlags);
    TickUpkeep();
    // Gunners, Horsemen and Recruits put off dying while busy is set, which SharedStep does as
    // long as they stand between two cells. The others die wherever they are.
    const bool mayDie = !leaf_.numbers->diesOnCell || busy == 0;
    // Both dying actions are left out because hp stays at or below 0 through them: without that,
    // ACTION_REMOVE would be turned back to ACTION_DIE each tick and the soldier would never go.
    if (hp <= 0 && action != ACTION_DIE && action != ACTION_REMOVE && mayDie) action = ACTION_DIE;
}

_Soldier::Shared _Soldier::SharedStep() {
    switch (action) {
        case ACTION_MOVE: {
            const int over = MoveStep();
            // Taken from the offsets after the step, so it is 0 again on the tick that brings the
            // unit onto its cell; the next OpenTick then lets a waiting death through.
            busy = (offsetX != 0 || offsetY != 0) ? 1 : 0;
            if (over == 1) SetOrderStop(id, SRC_AUTO);
            return Shared::Done;
        }
        case ACTION_DIE:
            // Only the action changes here; the removal itself runs on the following tick.
            if (Dying()) action = ACTION_REMOVE;
            return Shared::Done;
        // After Destroyed the object is finished with, so callers answer Removed by returning 0 at
        // once, without EndTick.
        case ACTION_REMOVE: Destroyed(); return Shared::Removed;
        case ACTION_BOARD: BoardStep(); return Shared::Done;
        default: return Shared::NotShared;
    }
}

int _Fighter::Act() {
    // The flag decides, not the class: of the two Horsemen the archer scans the air as well, the
    // swordsman the ground alone.
    OpenTick(HasFlag(CF_HITS_AIR) ? ScanGroundAndAir : ScanGround, HitBack);
    switch (action) {
        case ACTION_IDLE: ResumeOrder(); break;
        case ACTION_ATTACK: AttackStep(); break;
        default:
            switch (SharedStep()) {
                case Shared::Removed: return 0;
                // An action that nobody here handles falls back to idle, so the unit takes up its
                // orders again on the next tick.
                case Shared::NotShared: action = ACTION_IDLE; break;
                case Shared::Done: break;
            }
            break;
    }
    return EndTick();
}

// --- the volley -------------------------------------------------------------------------

int _Fighter::Fire() {
    bool picture = false;
    // The call in the first half of the if sets picture before the second half tests it. Until a
    // new picture is due, its result is passed on and nothing below runs.
    if (const int result = ShotPictureTick(picture); !picture) return result;
    // The step comes from saved words too: kept to the class's pictures.
    const int32_t pictures = leaf_.numbers->volleyPictures;
    // The remainder is taken before adding 1, so no saved value can overflow, and adding pictures
    // lifts a negative one. With 4 pictures, 2 gives 3, 3 gives 0 and -6 gives 3.
    animStep = ((animStep % pictures) + pictures + 1) % pictures;
    if (const FacingRow row = FacingRowOf(facing); row.row >= 0) {
        // Archer1 on row 2 at picture 3 shows 20 + 4 * 2 + 3 = 31. When the facing has no row, the
        // frame and its mirroring stay as they were.
        frame = Saturate(int64_t{actionBase} + int64_t{pictures} * row.row + animStep);
        mirrored = row.mirrored;
    }
    if (animStep == leaf_.numbers->releasePicture) {
        // The base class's Fire is named outright, as a plain Fire() would call this function
        // again.
        _Char::Fire();
        Shoot();
    }
    // Back at picture 0 the volley is over. A Footman starting from 0 shows 1, 2, 3 (the blow) and
    // 0, so the blow lands one picture before the end.
    if (animStep != 0) return 0;
    reloadCount = 0;
    // Besides ending the volley, this lets a Gunner or Horseman killed during it die on the next
    // tick.
    busy = 0;
    return 1;
}

void _Fighter::Shoot() {
    const int32_t fromX = CellCentre(x), fromY = CellCentre(y);
    switch (leaf_.shot) {
        case SoldierShot::Arrow: SetArrow(fromX, fromY, targetPixelX, targetPixelY, id, power, targetLayer); break;
        case SoldierShot::Gun: {
            const Ahead ahead = AheadOf(facing);
            // The sum is made in 64 bits and then clamped, since x or y may already be at the
            // limit of its type in a damaged save.
            SetSmoke(CellCentre(Saturate(int64_t{x} + ahead.dx)), CellCentre(Saturate(int64_t{y} + ahead.dy)));
            SetGun(fromX, fromY, targetPixelX, targetPixelY, id, power, targetLayer);
            break;
        }
        case SoldierShot::Blow:
            // The sword is heard even when Blow finds nobody on the cell.
            PlayEffect(EF_SWORD, SoundVolume, x, y);
            Blow();
            break;
        case SoldierShot::None: break;
    }
}

// Straight through the armour, on whatever stands on the ground of the
// cell it faces, friend or foe; flyers are never hit.
void _Fighter::Blow() {
    // The target of the attack is not looked up: the blow lands on whoever stands ahead at the
    // release picture, so a target that has stepped away is missed.
    const Ahead ahead = AheadOf(facing);
    const int cellX = Saturate(int64_t{x} + ahead.dx), cellY = Saturate(int64_t{y} + ahead.dy);
    // The layer's word is an object only once the table agrees.
    _Char* victim = CharAt(GetGroundChar(cellX, cellY));
    if (victim == nullptr) return;
    victim->TakeDamage(power, owner);
    victim->NoteAttacker(id);
    // Blood is placed by the cell's corner pixel, unlike shots and smoke, which use the centre.
    if (victim->HasFlag(CF_ORGANIC)) SetBlood(cellX * CellPixels, cellY * CellPixels);
}
