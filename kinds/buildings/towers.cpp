// The buildings that make nothing, as rows: the towers' aim and fire, the storehouse, the fire house, the static one.
#include "kinds/buildings/towers.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "kinds/leaf_row.h"
#include "kinds/shots/projectiles.h"
#include "platform/sprite_set.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/record/map_size.h"
#include "world/record/random.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// Guard towers carry both flags, while the cannon towers' rows have CF_CAN_ATTACK alone.
// CF_HITS_AIR decides two things in the tower code: which scan Act asks for, and whether
// AttackStep drops a target on the air layer.
constexpr int32_t Guard = CF_CAN_ATTACK | CF_HITS_AIR;
using T = TowerShot;

// clang-format off
constexpr StructureLeaf Leaves[] = {
    // leaf             kind              nation  picture          site  portrait  side  used x / y
    //                  hp   armour  sight  range  power  reload  flags          reveals  pays     shot
    {"GuardTower1",     KIND_GUARDTOWER,  0,      SPR_BUILD2, 142, 7,    34,       2,    0, 1, 1, 1,
                        800, 60,     7,     7,     60,    85,     Guard,         true,    true,    T::Arrow},
    {"GuardTower2",     KIND_GUARDTOWER,  1,      SPR_BUILD3, 142, 7,    74,       2,    0, 1, 1, 1,
                        800, 60,     7,     7,     70,    80,     Guard,         true,    true,    T::Gun},
    {"CannonTower1",    KIND_CANNONTOWER, 0,      SPR_BUILD2, 148, 7,    43,       2,    0, 1, 1, 1,
                        800, 65,     9,     9,     100,   200,    CF_CAN_ATTACK, true,    true,    T::CannonBall},
    {"CannonTower2",    KIND_CANNONTOWER, 1,      SPR_BUILD3, 148, 7,    83,       2,    0, 1, 1, 1,
                        800, 65,     9,     9,     100,   200,    CF_CAN_ATTACK, true,    true,    T::CannonBall},
    {"Storehouse1",     KIND_STOREHOUSE,  0,      SPR_BUILD2, 12,  4,    33,       3,    0, 2, 1, 2,
                        800, 70,     5,     0,     0,     0,      CF_DROPOFF,    true,    true,    T::None},
    {"Storehouse2",     KIND_STOREHOUSE,  1,      SPR_BUILD3, 12,  4,    73,       3,    0, 2, 1, 2,
                        800, 70,     5,     0,     0,     0,      CF_DROPOFF,    true,    true,    T::None},
    {"FireHouse1",      KIND_FIREHOUSE,   0,      SPR_BUILD2, 92,  4,    40,       3,    0, 2, 1, 2,
                        800, 70,     10,    0,     0,     0,      0,             true,    true,    T::None},
    {"FireHouse2",      KIND_FIREHOUSE,   1,      SPR_BUILD3, 92,  4,    80,       3,    0, 2, 1, 2,
                        800, 70,     10,    0,     0,     0,      0,             true,    true,    T::None},
    // Placed by stages alone: no kind table entry pays for it.
    {"StaticBuilding",  KIND_STATIC,      0,      SPR_BUILD1, 183, 7,    32,       2,    0, 1, 0, 1,
                        600, 60,     3,     0,     0,     0,      0,             false,   false,   T::None},
};
// clang-format on

consteval const StructureLeaf& Row(std::string_view name) { return FindLeaf(Leaves, name); }

constexpr int32_t RepairPeriod = 5;
constexpr int32_t ConstructionFactor = 3;
constexpr int ScanGroundAndAir = 6;
constexpr int ScanGround = 2;
constexpr int HitBack = 2;
constexpr int AlarmOnly = 1;
constexpr int FireHouseScan = 5;  // it sees ground and air enemies it cannot fight
constexpr int32_t CheckTargetStep = 40;
constexpr int32_t FireStep = 50;
constexpr int32_t MuzzleRise = 16;  // shots leave this far above the anchor row's top
constexpr int32_t NearScatter = 8;
constexpr int32_t FarScatter = 16;
constexpr int64_t NearCells = 4;
constexpr int32_t StorehouseTech = 2;
constexpr int32_t FireHouseTech = 3;

constexpr std::array<int32_t, 3> TowerButtons{11, 12, 7};  // repair, sell, attack
constexpr std::array<int32_t, 2> IdleButtons{11, 12};      // repair, sell

// Stage.players is indexed by owner, so this range test has to come before any lookup there. An
// owner outside 0 to PlayerCount - 1 counts as nobody.
bool IsPlayer(int player) { return player >= 0 && player < PlayerCount; }

// A cell's top-left pixel, or its row's top; cells from a damaged save may
// lie anywhere.
int32_t CellPixel(int64_t cell) { return Saturate(cell * CellPixels); }

}  // namespace

// The base constructor places the object, then the row's numbers overwrite the fields below. The
// order matters towards the end: maxHp comes before the hp worked out from it, and kind and nation
// before the price lookup.
_Structure::_Structure(const StructureLeaf& leaf, int newId, int cellX, int cellY, int percent, int player)
    : _Build(newId, cellX, cellY, percent, player), leaf_(leaf) {
    stepCount = 0;
    repairPeriod = RepairPeriod;
    cellCode = ATTR_BLOCKED;
    stepTicks = StepTimeBase * ConstructionFactor;
    kind = leaf.kind;
    flags |= leaf.flags;
    footW = leaf.side;
    footH = leaf.side;
    usedX1 = leaf.usedX1;
    usedX2 = leaf.usedX2;
    usedY1 = leaf.usedY1;
    usedY2 = leaf.usedY2;
    maxHp = leaf.maxHp;
    // Hit points start in proportion to the construction done: a guard tower made at 25 percent
    // gets 25 * 800 / 100 = 200. The product is taken in 64 bits and then saturated, so an odd
    // percent cannot overflow it.
    hp = Saturate(int64_t{percent} * maxHp / 100);
    armour = leaf.armour;
    maxArmour = leaf.armour;
    sight = leaf.sight;
    range = leaf.range;
    power = leaf.power;
    maxPower = leaf.power;
    reloadTime = leaf.reloadTime;
    reloadCount = 0;
    buildSpriteSet = leaf.pictureSet;
    buildBaseFrame = leaf.baseFrame;
    // Exactly 100 counts as complete here; any other percent shows the site picture from
    // SPR_BUILD1. The finished picture is kept in buildSpriteSet and buildBaseFrame whatever the
    // percent, because the tick hands those two to the construction routine.
    spriteSet = percent == 100 ? leaf.pictureSet : SPR_BUILD1;
    frame = percent == 100 ? leaf.baseFrame : leaf.siteFrame;
    portrait = leaf.portrait;
    nation = leaf.nation;
    if (percent == 100 && leaf.revealsWhenMade) RefreshSight();
    CountIn();
    // One construction step costs a hundredth of the table price. The test must stay in front of
    // the lookup: the static building has no kind table entry to read.
    if (leaf.paysPerStep) stepCost = KindTable.Get(kind, nation).cost / 100;
    // This call takes no arguments and has just the members to work from, so the footprint size,
    // the used cells and cellCode must all be set before it.
    PlaceFootprint();
}

GuardTower1::GuardTower1(int newId, int cellX, int cellY, int percent, int player)
    : _Tower(Row("GuardTower1"), newId, cellX, cellY, percent, player) {}
GuardTower2::GuardTower2(int newId, int cellX, int cellY, int percent, int player)
    : _Tower(Row("GuardTower2"), newId, cellX, cellY, percent, player) {}
CannonTower1::CannonTower1(int newId, int cellX, int cellY, int percent, int player)
    : _Tower(Row("CannonTower1"), newId, cellX, cellY, percent, player) {}
CannonTower2::CannonTower2(int newId, int cellX, int cellY, int percent, int player)
    : _Tower(Row("CannonTower2"), newId, cellX, cellY, percent, player) {}
Storehouse1::Storehouse1(int newId, int cellX, int cellY, int percent, int player)
    : Storehouse(Row("Storehouse1"), newId, cellX, cellY, percent, player) {}
Storehouse2::Storehouse2(int newId, int cellX, int cellY, int percent, int player)
    : Storehouse(Row("Storehouse2"), newId, cellX, cellY, percent, player) {}
// The empty braces zero smokeSlot, which stands for no smoke yet.
FireHouse::FireHouse(const StructureLeaf& leaf, int newId, int cellX, int cellY, int percent, int player)
    : _Structure(leaf, newId, cellX, cellY, percent, player), FireHouseWords{} {}
FireHouse1::FireHouse1(int newId, int cellX, int cellY, int percent, int player)
    : FireHouse(Row("FireHouse1"), newId, cellX, cellY, percent, player) {}
FireHouse2::FireHouse2(int newId, int cellX, int cellY, int percent, int player)
    : FireHouse(Row("FireHouse2"), newId, cellX, cellY, percent, player) {}
StaticBuilding::StaticBuilding(int newId, int cellX, int cellY, int percent, int player)
    : _Structure(Row("StaticBuilding"), newId, cellX, cellY, percent, player) {}

// --- what every tick here shares --------------------------------------------------------

void _Structure::RaiseTechLevel(int32_t level) {
    // Called every tick, so it has to be harmless when repeated: the level is raised at most to
    // the one asked for and is not lowered. A cap below that level blocks the raise altogether.
    // With level 1 and cap 2 a storehouse gives 2, but a fire house asking for 3 changes nothing.
    // With cap 3 the fire house lifts 1 straight to 3.
    if (buildPercent != 100 || !IsPlayer(owner)) return;
    _Player& player = Stage.players[owner];
    if (player.techLevel < level && player.techCap >= level) player.techLevel = level;
}

// Codes past buttonCount keep their old values, so readers must stop at the count. The list's
// length is not checked against the array, and a longer list has to fit it.
void _Structure::ShowButtons(std::span<const int32_t> shown) {
    buttonCount = 0;
    for (const int32_t code : shown) buttons[buttonCount++] = code;
}

// --- towers ---------------------------------------------------------------------------------

int _Tower::Act() {
    ClearUsedOnMiniMap();
    TickBlink();
    // With the stats' own step the counter climbs two a tick.
    if (reloadCount < reloadTime) ++reloadCount;
    drawn = 0;
    Building(buildSpriteSet, buildBaseFrame);
    AutoScan(HasFlag(CF_HITS_AIR) ? ScanGroundAndAir : ScanGround);
    Retaliate(HitBack);
    // Orders are taken before the action switch below. A stop that AttackStep gave in the last
    // tick is therefore picked up before the firing step could run.
    TakeOrder();
    TickStats();
    // Death waits until busy is 0, which is why Fire clears busy on both of its ways out. Leaving
    // out the two dying actions keeps the footprint from being cleared twice and the dying from
    // starting over. The new action is set ahead of BuildingAction, so it is handled in this same
    // tick.
    if (busy == 0 && hp <= 0 && action != ACTION_DIE && action != ACTION_REMOVE) {
        ClearFootprint();
        action = ACTION_DIE;
    }
    if (action == ACTION_IDLE || action == ACTION_ATTACK) ShowButtons(TowerButtons);
    // The building base's own actions are worked first. Remove leaves at once with 0, skipping
    // EndBuildingTick; Done means the base has dealt with the action; Idle leaves it to the tower,
    // which knows just idling and attacking and turns anything else back to idle.
    switch (BuildingAction()) {
        case TickEnd::Remove: return 0;
        case TickEnd::Done: break;
        case TickEnd::Idle:
            if (action == ACTION_IDLE) {
                savedOrder = 0;  // nothing to go back to
                ComThink();
            } else if (action == ACTION_ATTACK) {
                AttackStep();
            } else {
                action = ACTION_IDLE;
            }
            break;
    }
    return EndBuildingTick();
}

// The two steps take turns, one per tick, so the target is looked at again before every try at
// firing. Fire returns 1 even while reloading, so a waiting tower keeps switching between 40 and
// 50 and notices a target that has left. Any other step value does nothing.
int _Tower::AttackStep() {
    switch (step) {
        case CheckTargetStep: {
            // This test must come before the dereference below, since targetId may name an object
            // that has gone since the last check.
            if (targetType != TARGET_OBJECT || !IsCharOnMap(targetId)) {
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            _Char& target = *CharAt(targetId);
            // From the footprint cell nearest the target.
            const int originX = target.x <= x ? Saturate(int64_t{x} - 1) : x;
            // The origin moves one cell up or left when the target is level with the anchor or
            // before it. For an anchor at (10, 10), a target at (7, 14) is measured from (9, 10).
            // The subtraction is done in 64 bits so the lowest coordinate cannot wrap.
            const int originY = target.y <= y ? Saturate(int64_t{y} - 1) : y;
            int foundX = 0, foundY = 0;
            // A result of 0 means no cell of the target is within range, and a tower does not
            // chase, so the order ends. It also ends for a target of the tower's own owner, even
            // one given by command.
            if (FindObjectCell(targetId, originX, originY, foundX, foundY, range) == 0 || target.owner == owner) {
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            animStep = 0;
            goalX = foundX;
            goalY = foundY;
            // The aiming point is stored now and used by Fire on a later tick, so a target that
            // moves in between is not followed. The facing comes from the cell found in range, the
            // shot from the target's own centre.
            target.GetCenter(targetPixelX, targetPixelY);
            targetLayer = target.layer;
            // Taken next tick, before anything fires.
            if (targetLayer == LAYER_AIR && !HasFlag(CF_HITS_AIR)) SetOrderStop(id, SRC_AUTO);
            step = FireStep;
            facing = GetDirection8(x, y, goalX, goalY);
            break;
        }
        case FireStep:
            if (Fire() != 0) step = CheckTargetStep;
            break;
        default: break;
    }
    return 1;
}

int _Tower::Fire() {
    // A site never shoots, even with an attack order it could not work on
    // while its owner has no money for its first percent.
    if (reloadCount < reloadTime || buildPercent != 100) {
        busy = 0;
        return 1;
    }
    _Char::Fire();
    const int32_t fromX = CellPixel(x), fromY = Saturate(int64_t{CellPixel(y)} - MuzzleRise);
    switch (leaf_.shot) {
        case TowerShot::Arrow: SetArrow(fromX, fromY, targetPixelX, targetPixelY, id, power, targetLayer); break;
        case TowerShot::Gun: {
            // The facing is read as bits, so a diagonal sets both offsets: south with east gives
            // (1, 1), plain north gives (0, -1). The puff is shifted by that one cell while the
            // shot itself still starts from the anchor cell.
            const int dy = (facing & FACING_SOUTH) != 0 ? 1 : (facing & FACING_NORTH) != 0 ? -1 : 0;
            const int dx = (facing & FACING_EAST) != 0 ? 1 : (facing & FACING_WEST) != 0 ? -1 : 0;
            SetSmoke(CellPixel(int64_t{x} + dx), Saturate(int64_t{CellPixel(int64_t{y} + dy)} - MuzzleRise));
            SetGun(fromX, fromY, targetPixelX, targetPixelY, id, power, targetLayer);
            break;
        }
        case TowerShot::CannonBall: {
            // Distance is counted as columns plus rows. From (10, 10) to (13, 11) it is 3 + 1 = 4,
            // still the near scatter of 8 pixels; to (13, 12) it is 5 and the scatter is 16.
            const int64_t cells = std::llabs(int64_t{goalX} - x) + std::llabs(int64_t{goalY} - y);
            const int32_t span = cells <= NearCells ? NearScatter : FarScatter;
            // The row is drawn first.
            const int32_t toY = Saturate(int64_t{targetPixelY} - Random() % span + span / 2);
            // For a non-negative draw, a span of 8 shifts the aim by -3 to +4 pixels and a span of
            // 16 by -7 to +8. Swapping the two draws would give each axis the other's number and
            // land the same random sequence elsewhere.
            const int32_t toX = Saturate(int64_t{targetPixelX} - Random() % span + span / 2);
            SetCannonBall(fromX, fromY, toX, toY, id, power);
            break;
        }
        case TowerShot::None: break;
    }
    // Reached after a shot alone; the early return above leaves the count running, so waiting does
    // not lengthen the reload.
    reloadCount = 0;
    busy = 0;
    return 1;
}

void _Tower::GetCenter(int& outX, int& outY) {
    outX = CellPixel(x);
    outY = Saturate(int64_t{CellPixel(y)} + CellPixels / 2);
}

// --- the storehouse ----------------------------------------------------------------------

int Storehouse::Act() {
    // The working picture; the construction routine leaves it alone while
    // the building stays whole.
    if (hp > 0 && look == LOOK_COMPLETE) {
        // The picture changes every 3 frames and repeats after 12, with turn going 0, 3, 6, 9. At
        // frame 7, 7 / 3 = 2 gives turn 6, so picture 246 for nation 0 and 86 for the other. The
        // world's frame counter drives it, so storehouses of one nation move in step.
        const int32_t turn = static_cast<int32_t>(3 * ((World.frame / 3) % 4));
        spriteSet = nation == 0 ? SPR_BUILD5 : SPR_BUILD1;
        frame = (nation == 0 ? 240 : 80) + turn;
    }
    BeginBuildingTick(buildSpriteSet, buildBaseFrame);
    RaiseTechLevel(StorehouseTech);
    switch (BuildingAction()) {
        case TickEnd::Remove: return 0;
        case TickEnd::Done: break;
        case TickEnd::Idle:
            if (action == ACTION_IDLE) {
                ShowButtons(IdleButtons);
                ComThink();
            } else {
                action = ACTION_IDLE;
            }
            break;
    }
    return EndBuildingTick();
}

// --- the fire house ------------------------------------------------------------------------

int FireHouse::Act() {
    // The logic frame clears it every frame; this keeps the minimap on.
    if (owner == World.localPlayer && buildPercent == 100) World.miniMapOk = 1;
    ClearUsedOnMiniMap();
    drawn = 0;
    TickBlink();
    Building(buildSpriteSet, buildBaseFrame);
    // A site neither scans nor reacts to being hit; both start with the complete look.
    if (look == LOOK_COMPLETE) {
        AutoScan(FireHouseScan);
        Retaliate(AlarmOnly);
    }
    TakeOrder();
    TickStats();
    RaiseTechLevel(FireHouseTech);
    switch (BuildingAction()) {
        case TickEnd::Remove: return 0;
        case TickEnd::Done: break;
        case TickEnd::Idle:
            // Falling back to idle uses up this tick, so the buttons, the computer owner's
            // thinking and the smoke wait for the next one.
            if (action != ACTION_IDLE) {
                action = ACTION_IDLE;
                break;
            }
            ShowButtons(IdleButtons);
            ComThink();
            // One chimney smoke at a time; a slot from a damaged save that
            // lies outside the pool counts as free.
            if (buildPercent == 100 && IsEffectSlotUsed(smokeSlot) == 0) {
                // The smoke's start differs by nation: 42 pixels above the anchor cell's corner
                // for nation 1, otherwise 42 to the right and 50 above. The returned slot is kept,
                // since the test above needs it to tell when the next smoke may start.
                const int64_t left = CellPixel(x), top = CellPixel(y);
                smokeSlot = nation == 1 ? SetFireHouseSmoke(Saturate(left), Saturate(top - 42), id)
                                        : SetFireHouseSmoke(Saturate(left + 42), Saturate(top - 50), id);
            }
            break;
    }
    return EndBuildingTick();
}

// The base words must be visited first: the header's asserts put smokeSlot at byte 628, directly
// after the building words, in an image of 632 bytes.
void FireHouse::VisitWords(WordVisitor& visitor) {
    _Build::VisitWords(visitor);
    VisitField(visitor, "smokeSlot", smokeSlot);
}

// --- the static building -----------------------------------------------------------------

int StaticBuilding::Act() {
    // Unlike the other buildings here, this one offers no buttons, raises no tech level and does
    // not call ComThink.
    BeginBuildingTick(buildSpriteSet, buildBaseFrame);
    switch (BuildingAction()) {
        case TickEnd::Remove: return 0;
        case TickEnd::Done: break;
        case TickEnd::Idle:
            if (action == ACTION_IDLE)
                buttonCount = 0;
            else
                action = ACTION_IDLE;
            break;
    }
    return EndBuildingTick();
}
