// The warships' rows and what every ship's tick shares: the waves, the broadside burst, sinking and the saved words.
#include "kinds/ships/ships.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "kinds/leaf_row.h"
#include "kinds/shots/projectiles.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/map/terrain.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/damage.h"
#include "world/objects/kind_table.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/record/map_size.h"
#include "world/record/saturate.h"
#include "world/record/world.h"

namespace {

// clang-format off
constexpr int32_t Burns = CF_BURNS;
// Also decides what the ship scans for: _WarShip::Act picks the scan flags by CF_HITS_AIR.
constexpr int32_t AntiAir = CF_HITS_AIR;
constexpr int32_t Hidden = CF_HIDDEN;

using S = ShipShot;

// Each ship keeps a reference to its row for as long as it lives, so the rows need static storage.
// The constructor copies most numbers into the ship, while the shot and the alternating picture
// are read from the row during play.
constexpr ShipLeaf Leaves[] = {
    // leaf            kind                 nation set         first portrait
    //                 hp    power armour range sight reload burst ticks move flags
    //                 shot          alternates buttons
    {"HeavyWarShip1",  KIND_HEAVYWARSHIP,   0,     SPR_TSHIP,  0,    4,
                       700,  75,   70,    8,    8,    110,   3,    10,   3,   Burns,
                       S::CannonBall, false,    {2, 3, 7, 11}},
    {"HeavyWarShip2",  KIND_HEAVYWARSHIP,   1,     SPR_SHIP2,  0,    56,
                       650,  75,   65,    8,    8,    110,   2,    10,   3,   Burns,
                       S::CannonBall, false,    {4, 5, 7, 11}},
    {"LightWarShip1",  KIND_LIGHTWARSHIP,   0,     SPR_SHIP1,  0,    6,
                       650,  75,   55,    8,    8,    140,   2,    10,   2,   Burns,
                       S::CannonBall, false,    {2, 3, 7, 11}},
    {"LightWarShip2",  KIND_LIGHTWARSHIP,   1,     SPR_JSHIP,  0,    84,
                       600,  50,   55,    7,    7,    35,    1,    1,    2,   Burns | AntiAir,
                       S::Arrow,      false,    {4, 5, 7, 11}},
    {"RocketShip",     KIND_ROCKETSHIP,     1,     SPR_SHIP5,  0,    54,
                       1000, 90,   60,    11,   9,    220,   3,    10,   4,   Burns,
                       S::Rocket,     false,    {4, 5, 7, 11}},
    {"TorpedoShip",    KIND_TORPEDOSHIP,    0,     SPR_SHIP6,  0,    17,
                       450,  90,   50,    13,   9,    400,   1,    10,   4,   Burns | Hidden,
                       S::Torpedo,    true,     {2, 3, 7, 11}},
};
// clang-format on

consteval const ShipLeaf& Row(std::string_view name) { return FindLeaf(Leaves, name); }

// Frames per step of the wave bob. Seven steps make a cycle of 35 frames.
constexpr uint32_t BobTicks = 5;

constexpr int ScanGroundAndAir = 6;
constexpr int ScanGround = 2;
constexpr int HitBack = 2;

constexpr int32_t NearCells = 4;  // the close spread up to here
constexpr int32_t NearSpread = 16;
constexpr int32_t FarSpread = 32;
constexpr int32_t MuzzleInset = 31;  // the pixel above and left of the footprint's centre

}  // namespace

// --- construction -----------------------------------------------------------------

_Ship::_Ship(const ShipLeaf& leaf, int newId, int cellX, int cellY, int player)
    : _Unit(newId, cellX, cellY, player), ShipWords{}, leaf_(leaf) {
    kind = leaf.kind;
    nation = leaf.nation;
    armourClass = AC_SHIP;
    footW = 2;
    footH = 2;
    stepPixels = 4;
    framesPerFacing = 1;
    cellCode = ATTR_UNIT;
    // Added to the flags the unit's constructor left. The mask below is inverted: IsBlocked
    // refuses a cell that holds any bit of it, so every attribute except the two water bits stops
    // a ship.
    flags |= CF_REPAIRABLE | CF_SHIP | leaf.flags;
    // Water alone, of either kind.
    moveMask = ~(ATTR_WATER | ATTR_WATER2);
    spriteSet = leaf.spriteSet;
    baseFrame = leaf.firstFrame;
    frame = leaf.firstFrame;
    portrait = leaf.portrait;
    SetFullStats(leaf.hp, leaf.power, leaf.armour);
    range = leaf.range;
    sight = leaf.sight;
    reloadTime = leaf.reloadTime;
    moveTicks = leaf.moveTicks;
    // The hull pictures start after the nine facing pictures. The other hull words were zeroed by
    // ShipWords{}, so a new ship's hull points south, direction 0.
    hullFrame = HullPictures;
    hullTurnPeriod = HullTurnTicks;
    // Burst size and shot interval become saved words of the ship, and BurstTick reads them from
    // there and not from the row.
    burstSize = leaf.burstSize;
    shotTicks = leaf.shotTicks;
    TakeButtons(leaf.buttons);
}

_WarShip::_WarShip(const ShipLeaf& leaf, int newId, int cellX, int cellY, int player)
    : _Ship(leaf, newId, cellX, cellY, player) {
    flags |= CF_CAN_ATTACK;
    CountInAtStepCost();
}

// Row is consteval, so the row is found while compiling and nothing is searched when a ship is
// built.
HeavyWarShip1::HeavyWarShip1(int newId, int cellX, int cellY, int player)
    : _WarShip(Row("HeavyWarShip1"), newId, cellX, cellY, player) {}
HeavyWarShip2::HeavyWarShip2(int newId, int cellX, int cellY, int player)
    : _WarShip(Row("HeavyWarShip2"), newId, cellX, cellY, player) {}
LightWarShip1::LightWarShip1(int newId, int cellX, int cellY, int player)
    : _WarShip(Row("LightWarShip1"), newId, cellX, cellY, player) {}
LightWarShip2::LightWarShip2(int newId, int cellX, int cellY, int player)
    : _WarShip(Row("LightWarShip2"), newId, cellX, cellY, player) {}
RocketShip::RocketShip(int newId, int cellX, int cellY, int player)
    : _WarShip(Row("RocketShip"), newId, cellX, cellY, player) {}
TorpedoShip::TorpedoShip(int newId, int cellX, int cellY, int player)
    : _WarShip(Row("TorpedoShip"), newId, cellX, cellY, player) {}

// --- what every ship's tick shares ---------------------------------------------------

void _Ship::TickWaves() {
    // The bob is refreshed only when this sum is odd; on an even one the old step stays. Ships
    // with different ids are out of phase with each other. With id 3, frame 112 and x + y = 10 the
    // sum is 125, and the step is 115 / 5 = 23, 23 % 7 = 2.
    const int64_t sum = int64_t{id} + World.frame + x + y;
    if (sum % 2 != 0)
        bobIndex = static_cast<int32_t>(((static_cast<uint32_t>(id) + World.frame) / BobTicks) % WaveBobSteps);
}

// Keeps the picture's distance from the first frame. With base 0 and frame 4, a new first frame of
// 9 gives frame 13 and base 9. Both fields have to change together, or the next call would shift
// by the wrong amount.
void _Ship::SetFirstFrame(int32_t first) {
    if (first == baseFrame) return;
    frame = Saturate(int64_t{frame} + first - baseFrame);
    baseFrame = first;
}

// Undoes the marks of EndShipTick for the footprint at the present x and y, so it has to run
// before they change. A ship off the map has no marks to take away.
void _Ship::UnmarkTiles() {
    if (onMap != 1) return;
    for (int cy = FootTop(); cy < FootTop() + footH; ++cy)
        for (int cx = FootLeft(); cx < FootLeft() + footW; ++cx) {
            // The footprint begins one cell left of and above the ship's cell, so at x = 0 its
            // first column is -1.
            if (!IsOnMap(cx, cy)) continue;
            ClearMiniMapChar(cx, cy);
            ClearGroundChar(cx, cy);
            SetCellAttr(cx, cy, TerrainCellAttr(cx, cy));
        }
}

// Marks the whole footprint again in every tick that ends here. The screen position is worked out
// even for a ship off the map, which then marks nothing.
int _Ship::EndShipTick() {
    CalcScreenPos();
    if (onMap != 1) return 1;
    const int32_t code = offsetX != 0 || offsetY != 0 ? ATTR_MOVING : cellCode;
    for (int cy = FootTop(); cy < FootTop() + footH; ++cy)
        for (int cx = FootLeft(); cx < FootLeft() + footW; ++cx) {
            if (!IsOnMap(cx, cy)) continue;
            // Only the minimap dot depends on being visible. The ground mark and the cell code are
            // set regardless, since they stand for the ship itself.
            if (visible == 1) PaintMiniMapChar(cx, cy, owner, 0);
            SetGroundChar(id, cx, cy);
            SetCellAttr(cx, cy, code);
        }
    return 1;
}

// Does not advance reloadCount, only waits for it. With a reload of 110, a burst of 3 and 10 ticks
// between shots, the shots leave on the 10th, 20th and 30th call after the reload is full, and the
// 31st call ends the burst and returns 1.
int _Ship::BurstTick(bool& shoot) {
    shoot = false;
    if (reloadCount < reloadTime) return 1;
    // Tested before the shot counter moves, so the burst closes on the call after its last shot. A
    // burst size of 0 or less closes at once without a shot.
    if (burstShots >= burstSize) {
        burstShots = 0;
        reloadCount = 0;
        busy = 0;
        return 1;
    }
    CountUp(shotCount);
    if (shotCount < shotTicks) return 0;
    shotCount = 0;
    CountUp(burstShots);
    shoot = true;
    return 0;
}

// The centre is handed over as a pixel point for the sinking effect. The ship itself goes later,
// when ShipAction reaches ACTION_REMOVE.
int _Ship::Dying() {
    _Char::Dying();
    int centreX = 0;
    int centreY = 0;
    GetCenter(centreX, centreY);
    SetSink(centreX, centreY, 1);
    return 1;
}

// --- the rest of every ship's tick ----------------------------------------------------

void _Ship::BeginShipTick(int scanFlags, int hitBackFlags) {
    // The hull turns toward the facing as it stands after the shared opening.
    BeginTick(scanFlags, hitBackFlags);
    TurnStep(facing);
}

// Runs one action per tick. Apart from removal, each case goes on to EndShipTick, so the footprint
// is marked after any movement.
int _Ship::ShipAction() {
    switch (action) {
        case ACTION_IDLE: ResumeOrder(); break;
        case ACTION_MOVE: {
            const int over = MoveStep();
            if (over == 1) SetOrderStop(id, SRC_AUTO);
            // Read after the step: the ship is busy as long as it stands between two cells.
            busy = offsetX != 0 || offsetY != 0 ? 1 : 0;
            break;
        }
        case ACTION_ATTACK: AttackStep(); break;
        // Dying runs once, because the action moves on at the same time. The removal follows when
        // this switch is next reached.
        case ACTION_DIE:
            Dying();
            action = ACTION_REMOVE;
            break;
        // Returns without EndShipTick, which would mark the cells of a ship that is gone.
        case ACTION_REMOVE: Destroyed(); return 0;
        case ORDER_REPAIR: RepairStep(); break;
        // An action with no case here falls back to idle, and the next pass resumes the order.
        default: action = ACTION_IDLE; break;
    }
    return EndShipTick();
}

// --- the warship's tick ----------------------------------------------------------------

int _WarShip::Act() {
    // Cleared at the start of the tick, before anything else.
    shipDrawn = 0;
    TickWaves();
    // Three frames on each set of pictures: frames 0 to 2 start at picture 9, frames 3 to 5 at
    // picture 0, then again.
    if (Leaf().alternates) SetFirstFrame((World.frame / 3) % 2 == 1 ? 0 : HullPictures);
    BeginShipTick(HasFlag(CF_HITS_AIR) ? ScanGroundAndAir : ScanGround, HitBack);
    return ShipAction();
}

// --- the burst --------------------------------------------------------------------------

int _WarShip::Fire() {
    // The result is BurstTick's own, so it is 0 on the very tick a shot leaves and 1 only while
    // reloading or when the burst has closed.
    bool shoot = false;
    const int result = BurstTick(shoot);
    if (shoot) Shoot();
    return result;
}

void _WarShip::Shoot() {
    const int32_t muzzleX = Saturate(int64_t{FootLeft()} * CellPixels + MuzzleInset);
    const int32_t muzzleY = Saturate(int64_t{FootTop()} * CellPixels + MuzzleInset);
    // Steps along x plus steps along y from the ship to its goal. A goal 3 and 1 cells away counts
    // 4 and gets the spread of 16; 3 and 2 cells count 5 and get 32. The widening to 64 bits comes
    // before the subtraction, so no cell values can overflow it.
    const int64_t cells = std::llabs(int64_t{goalX} - x) + std::llabs(int64_t{goalY} - y);
    const int32_t spread = cells <= NearCells ? NearSpread : FarSpread;
    switch (Leaf().shot) {
        case ShipShot::Arrow:
            // _Char::Fire is named in full here and below: a plain Fire() would enter
            // _WarShip::Fire and count the burst a second time.
            SetArrow(muzzleX, muzzleY, targetPixelX, targetPixelY, id, power, targetLayer);
            _Char::Fire();
            break;
        case ShipShot::Rocket: {
            const PixelPoint aim = ScatteredAim(targetPixelX, targetPixelY, spread);
            SetShipTankArrow(muzzleX, muzzleY, aim.x, aim.y, id, targetId, power, targetLayer);
            _Char::Fire();
            break;
        }
        case ShipShot::Torpedo: {
            // No free id: nothing is launched, and the reload runs all the
            // same.
            const int torpedo = AllocCharId();
            if (torpedo == 0) break;
            CreateTorpedo(torpedo, x, y, owner);
            // If the torpedo does not exist after the call, there is no sound and no order. The
            // order below needs it in place under its id.
            if (CharInUse(torpedo) == nullptr) break;
            PlayEffect(EF_TORPEDO, SoundVolume, x, y);
            SetOrderAttackObject(torpedo, targetId, SRC_COMMAND);
            break;
        }
        // The ball gets the scattered point but no target id or layer, unlike the rocket.
        case ShipShot::CannonBall: {
            SetSmoke(muzzleX, muzzleY);
            _Char::Fire();
            const PixelPoint aim = ScatteredAim(targetPixelX, targetPixelY, spread);
            SetCannonBall(muzzleX, muzzleY, aim.x, aim.y, id, power);
            break;
        }
        // Nothing leaves, though the burst still counts the shot.
        case ShipShot::None: break;
    }
}

// --- saved words -------------------------------------------------------------------

void _Ship::VisitWords(WordVisitor& visitor) {
    // The unit words go first, then the ship words in the order of ShipWords. That is the order in
    // which CheckShip copies them back, so a change in one needs the same change in the other.
    _Unit::VisitWords(visitor);
    ShipWords& w = *this;
// Takes the label and the field from one name, so the two cannot drift apart.
#define SHARED(field) VisitField(visitor, #field, w.field, WordScope::Shared)
    SHARED(hullDirection);
    SHARED(hullFrame);
    SHARED(hullMirrored);
    SHARED(hullTurnCount);
    SHARED(hullTurnPeriod);
    SHARED(burstShots);
    SHARED(burstSize);
    SHARED(shotTicks);
    SHARED(shotCount);
    SHARED(bobIndex);
    VisitField(visitor, "shipDrawn", w.shipDrawn, WordScope::PerMachine);
    // Visited although no code here uses it, which keeps the count at twelve words: 576 bytes of
    // unit words and 48 more make the image of 624.
    SHARED(reserved);
#undef SHARED
}
