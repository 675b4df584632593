// The eleven projectile classes, their numbers and their spawners.
#include "kinds/shots/projectile_kinds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/display.h"
#include "platform/sound.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/objects/char_draw.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/rules.h"
#include "world/record/alliance.h"
#include "world/record/map_size.h"
#include "world/record/random.h"
#include "world/record/saturate.h"
#include "world/record/world.h"

namespace {

using P = ProjectilePath;

// clang-format off
constexpr ProjectileKind Kinds[] = {
    // class              step  path      mode                 trail  picture: set, first, stride, cycle, turns, offset
    //                    launch sound
    {"Arrow",             27,   P::Line,   PROJECTILE_FLYING,   false, {SPR_FIRE,     80,  0,  1, true,  16},
                          EF_ARROW},
    {"TankArrow",         16,   P::Course, PROJECTILE_FLYING,   true,  {SPR_FIRE,     140, 0,  1, true,  16},
                          0},
    {"HomingTankArrow",   12,   P::Line,   PROJECTILE_FLYING,   false, {SPR_FIRE,     150, 0,  1, true,  16},
                          0},
    {"ShipTankArrow",     8,    P::Line,   PROJECTILE_FLYING,   false, {SPR_FIRE,     150, 0,  1, true,  16},
                          0},
    {"GunShot",           35,   P::Line,   PROJECTILE_FLYING,   false, {SPR_MOUSE,    60,  0,  1, false, 16},
                          EF_GUN},
    {"Bomb",              5,    P::Course, PROJECTILE_FLYING,   false, {SPR_MOUSE,    63,  0,  1, false, 0},
                          0},
    {"CannonBall",        19,   P::Line,   PROJECTILE_FLYING,   true,  {SPR_FIRE,     0,   10, 3, true,  16},
                          EF_CANNONFIRE},
    {"NuclearMissile",    4,    P::Line,   PROJECTILE_CLIMBING, false, {SPR_MISSILE1, 0,   9,  2, true,  24},
                          EF_CANNONFIRE},
    {"BudaFire",          20,   P::Line,   PROJECTILE_FLYING,   false, {SPR_FIRE,     40,  10, 4, true,  16},
                          EF_CANNONFIRE},
    {"MineExplode",       0,    P::None,   PROJECTILE_BLAST,    false, {},
                          0},
    {"TorpedoExplode",    0,    P::None,   PROJECTILE_BLAST,    false, {},
                          0},
};
// clang-format on

consteval const ProjectileKind& Row(std::string_view name) {
    for (const ProjectileKind& kind : Kinds)
        if (name == kind.name) return kind;
    // Row runs only at compile time, so a name missing from Kinds reaches this throw and stops the
    // build. No failed lookup is left to handle at run time.
    throw "no such class";
}

// The curved path's bend stays exact in 64 bits only for short steps.
static_assert(std::all_of(std::begin(Kinds), std::end(Kinds),
                          [](const ProjectileKind& k) { return k.path != P::Course || k.step <= 64; }));

// Bounds the chase: after the fifteenth re-aim a homing rocket flies its last line to the end, so
// a target that keeps moving away cannot hold it in the air for ever.
constexpr int32_t RocketReAims = 15;
constexpr int32_t ShipRocketLift = 20;  // its hit looks this far above where the path leads
// The constructor writes this many points into pathX and pathY, so it must not exceed
// ProjectilePathPoints.
constexpr int32_t MissileClimb = 20;    // path points of the climb
constexpr int MissileRevealRadius = 4;
constexpr int MissileReach = 2;  // cells each way
// Bases at the centre and in the first ring; Hit divides them by the ring, so the outer ring gets
// 125 on the ground and 100 in the air.
constexpr int32_t MissileGroundPower = 250;
constexpr int32_t MissileAirPower = 200;
// Must equal the picture offset in the NuclearMissile row, because the exhaust table counts from
// the picture's top-left corner while the smoke is placed from the path point.
constexpr int32_t MissileExhaustCentre = 24;
// Where the missile's exhaust lies in its 48 x 48 picture, by direction.
constexpr std::array<std::array<int32_t, 2>, 16> MissileExhaust{{
    {23, 1},
    {35, 2},
    {43, 6},
    {45, 13},
    {44, 20},
    {46, 30},
    {43, 36},
    {36, 38},
    {22, 43},
    {12, 38},
    {5, 36},
    {2, 30},
    {4, 20},
    {3, 13},
    {5, 6},
    {5, 2},
}};

// Both rockets draw their drift at launch: one number, and two more unless
// it is a multiple of 3.
void DrawDrift(RocketWords& rocket, int target) {
    rocket.targetObject = target;
    // The drift words are already 0 from RocketWords{}, so returning here leaves a rocket that
    // aims straight at the centre.
    if (Random() % 3 == 0) return;
    const int first = Random();
    const int second = Random();
    // The low three bits give 0 to 7, so each step lies between -3 and 4 pixels. The x step takes
    // the number drawn first; swapping the draws would change the flight that a given random
    // sequence produces.
    rocket.driftStepX = 4 - (first & 7);
    rocket.driftStepY = 4 - (second & 7);
}

}  // namespace

// --- construction -------------------------------------------------------------------

Arrow::Arrow(int srcX, int srcY, int toX, int toY, int attacker, int power, int layer)
    : _Projectile(Row("Arrow"), srcX, srcY, toX, toY, attacker, power, layer) {}
GunShot::GunShot(int srcX, int srcY, int toX, int toY, int attacker, int power, int layer)
    : _Projectile(Row("GunShot"), srcX, srcY, toX, toY, attacker, power, layer) {}
BudaFire::BudaFire(int srcX, int srcY, int toX, int toY, int attacker, int power)
    : _Projectile(Row("BudaFire"), srcX, srcY, toX, toY, attacker, power) {}
TankArrow::TankArrow(int srcX, int srcY, int toX, int toY, int attacker, int power, int layer)
    : _Projectile(Row("TankArrow"), srcX, srcY, toX, toY, attacker, power, layer) {}
Bomb::Bomb(int srcX, int srcY, int toX, int toY, int attacker, int power)
    : _Projectile(Row("Bomb"), srcX, srcY, toX, toY, attacker, power) {}
CannonBall::CannonBall(int srcX, int srcY, int toX, int toY, int attacker, int power)
    : _Projectile(Row("CannonBall"), srcX, srcY, toX, toY, attacker, power) {}
// The blast has no flight, so one point serves as both source and target, and the hit is centred
// on the cell it was spawned at.
MineExplode::MineExplode(int atX, int atY, int attacker, int power)
    : _Projectile(Row("MineExplode"), atX, atY, atX, atY, attacker, power) {}
TorpedoExplode::TorpedoExplode(int atX, int atY, int attacker, int power)
    : _Projectile(Row("TorpedoExplode"), atX, atY, atX, atY, attacker, power) {}

HomingTankArrow::HomingTankArrow(int srcX, int srcY, int toX, int toY, int attacker, int target, int power, int layer)
    : _Projectile(Row("HomingTankArrow"), srcX, srcY, toX, toY, attacker, power, layer), RocketWords{} {
    DrawDrift(*this, target);
}

ShipTankArrow::ShipTankArrow(int srcX, int srcY, int toX, int toY, int attacker, int target, int power, int layer)
    : _Projectile(Row("ShipTankArrow"), srcX, srcY, toX, toY, attacker, power, layer), RocketWords{} {
    DrawDrift(*this, target);
    // This has to follow the base constructor, which takes toY as the end of the flight. With toY
    // 500 the rocket still flies to 500, but its hit looks for victims at 480. The line is not
    // rebuilt later, so the two stay apart.
    targetY = Saturate(int64_t{targetY} - ShipRocketLift);
}

NuclearMissile::NuclearMissile(int srcX, int srcY, int toX, int toY, int attacker, int power)
    : _Projectile(Row("NuclearMissile"), srcX, srcY, toX, toY, attacker, power) {
    const _Char* firer = CharAt(attacker);
    // The owner is copied at launch, so the colours and the reveal in Hit do not depend on the
    // firer still existing when the missile lands. Without a firer it counts as player 1's.
    colourPlayer = firer != nullptr ? firer->owner : 1;
    flying = 1;
    // It rises straight up first; the flight to the target is built when the
    // climb ends.
    for (int i = 0; i < MissileClimb; ++i) {
        // The climb's points are one pixel apart whatever the row's step: y, y - 1 and so on to y
        // - 19. They replace the start of any path the base constructor laid.
        pathX[i] = x;
        pathY[i] = Saturate(int64_t{y} - i);
    }
    // The last index is 19, but Move leaves the climb at index 18. The missile therefore never
    // stands on the last climb point, where ArriveOrAdvance would take the flight as finished and
    // hit.
    pathEnd = MissileClimb - 1;
}

// --- flight -------------------------------------------------------------------------------

int Arrow::Move() { return Fly(); }
int GunShot::Move() { return Fly(); }
int BudaFire::Move() { return Fly(); }
int TankArrow::Move() { return Fly(); }
int Bomb::Move() { return Fly(); }
int CannonBall::Move() { return Fly(); }

namespace {

// The end of a guided rocket's move: it stands at its point now, trailing
// smoke, and bursts at its last point or on meeting its target there.
template <typename Rocket>
bool CloseIn(Rocket& rocket) {
    // Moving x and y along with the path matters to the homing rocket: its next SetLine starts
    // from them, so stale values would send it back to the launch point.
    rocket.x = rocket.pathX[rocket.pathPos];
    rocket.y = rocket.pathY[rocket.pathPos];
    SetTankSmoke(rocket.x, rocket.y);
    const int cx = rocket.x / CellPixels, cy = rocket.y / CellPixels;
    // Only LAYER_GROUND looks at the ground; every other layer value, 0 included, looks for a
    // flyer.
    const int met = rocket.targetLayer == LAYER_GROUND ? GetGroundChar(cx, cy) : GetAirChar(cx, cy);
    // A target that has left the map cannot end the flight early; the rocket then runs on to its
    // last point.
    const bool burst =
        rocket.pathPos == rocket.pathEnd || (IsCharOnMap(rocket.targetObject) && met == rocket.targetObject);
    // The explosion shows where the rocket is, while the Hit that follows works round targetX and
    // targetY. After an early burst the two can differ.
    if (burst) SetAirExplode(rocket.x, rocket.y);
    return burst;
}

}  // namespace

int HomingTankArrow::Move() {
    // The mark belongs to the current path point, so it is removed before a re-aim overwrites the
    // path and resets pathPos.
    LeaveMark();
    // A re-aim sets pathPos back to 0, so three advances must pass before the next one. The on-map
    // test comes before CharAt is dereferenced; once the target is gone the rocket keeps its last
    // line.
    if (pathPos > 2 && reAims < RocketReAims && IsCharOnMap(targetObject)) {
        CharAt(targetObject)->GetCenter(targetX, targetY);
        ++reAims;
        // GetCenter has just overwritten the target point, so drift never piles up in it, only in
        // driftX and driftY. The first re-aim adds 0, the second one step and the fifteenth
        // fourteen steps: with a step of 4 that is 56 pixels off the centre.
        targetX = Saturate(int64_t{targetX} + driftX);
        targetY = Saturate(int64_t{targetY} + driftY);
        driftX = Saturate(int64_t{driftX} + driftStepX);
        driftY = Saturate(int64_t{driftY} + driftStepY);
        // Both indexes are cleared before SetLine lays a new path from x and y, which hold the
        // point of the previous move.
        pathPos = 0;
        pathEnd = 0;
        SetLine();
    }
    ShowPicture();
    if (CloseIn(*this)) {
        Hit();
        return 0;
    }
    return Advance();
}

int ShipTankArrow::Move() {
    LeaveMark();
    // There is no re-aim here: the path and target point stay as launched, and the target matters
    // only for the early burst and for full power in the hit.
    ShowPicture();
    if (CloseIn(*this)) {
        Hit();
        return 0;
    }
    return Advance();
}

int NuclearMissile::Move() {
    LeaveMark();
    ShowPicture();
    if (mode == PROJECTILE_CLIMBING) {
        // Taken at index 18, 18 pixels above the launch point. x and y must be moved there before
        // SetLine, or the flight would start from the ground again. Returning 1 at once leaves the
        // first point of the new line for the next move.
        if (pathPos == pathEnd - 1) {
            // At the top: the straight flight to the target starts here.
            mode = PROJECTILE_FLYING;
            x = pathX[pathPos];
            y = pathY[pathPos];
            pathPos = 0;
            pathEnd = 0;
            SetLine();
            return 1;
        }
        return ArriveOrAdvance();
    }
    // The mask keeps the index inside the 16 entries.
    const auto& [ex, ey] = MissileExhaust[static_cast<size_t>(direction & 15)];
    // The picture is centred on the path point, so the centre is subtracted from the table entry.
    // Direction 4 has {44, 20}, which puts the smoke 20 pixels right of the point and 4 above it.
    SetTankSmoke(pathX[pathPos] + ex - MissileExhaustCentre, pathY[pathPos] + ey - MissileExhaustCentre);
    return ArriveOrAdvance();
}

int MineExplode::Move() {
    moved = 1;
    // With no path to follow, the hit is called directly instead of through ArriveOrAdvance, and
    // the 0 ends the projectile in the same frame.
    Hit();
    return 0;
}

int TorpedoExplode::Move() {
    moved = 1;
    Hit();
    return 0;
}

// --- drawing --------------------------------------------------------------------------------

void NuclearMissile::Draw() {
    // Until the first move the screen position is still the constructor's 100, 100 and no frame
    // has been chosen.
    if (moved == 0) return;
    const auto f = GetFrame(spriteSet, drawFrame);
    if (!f) return;
    if (mirrored != 0)
        DrawSpriteMirrorRemapClip(screenX, screenY, f->width, f->height, f->bytes, PlayerColourTable(colourPlayer));
    else
        DrawSpriteRemapClip(screenX, screenY, f->width, f->height, f->bytes, PlayerColourTable(colourPlayer));
}

// The empty overrides keep the base picture code from running for rows that have no picture; what
// is seen of these blasts comes from AreaImpact.
void MineExplode::Draw() {}
void TorpedoExplode::Draw() {}

// --- hits -------------------------------------------------------------------------------------

int Arrow::Hit() {
    // A layer of 0 counts as ground here, since only LAYER_AIR selects the flyer.
    HitCell(WC_ARROW, targetLayer == LAYER_AIR);
    return 0;
}

int GunShot::Hit() {
    HitCell(WC_GUN, targetLayer == LAYER_AIR);
    return 0;
}

// Whatever it was aimed at.
int BudaFire::Hit() {
    HitCell(WC_MAGIC, false);
    return 0;
}

int TankArrow::Hit() {
    // The guided rockets show their burst in CloseIn; this one flies by the shared Fly, so it
    // shows its own here, at the target point. The 0 given to HitBlock favours no object.
    SetTankGunExplode(targetX, targetY);
    CraterOnGround();
    HitBlock(WC_ROCKET, 0);
    return 0;
}

int ShipTankArrow::Hit() {
    CraterOnGround();
    HitBlock(WC_SHIPROCKET, targetObject);
    return 0;
}

int HomingTankArrow::Hit() {
    CraterOnGround();
    // The target point includes the drift of the last re-aim, so the centre cell may lie beside
    // the target. Naming the target keeps it at full power anywhere in the 3 x 3 cells.
    HitAround(WC_HOMING, targetObject);
    return 0;
}

int Bomb::Hit() {
    AreaImpact(1);
    // This crater comes on top of the one AreaImpact may leave.
    if (FrameRandom % 2 == 0) AddCrater(targetX, targetY, 2);
    return 0;
}

int CannonBall::Hit() {
    AreaImpact(1);
    return 0;
}

int MineExplode::Hit() {
    AreaImpact(1);
    return 0;
}

int TorpedoExplode::Hit() {
    AreaImpact(2);
    return 0;
}

// Every cell of 5 x 5 is hit for each object on it, at a base that falls
// with the ring; its damage argument plays no part.
int NuclearMissile::Hit() {
    const int cx = TargetCellX(), cy = TargetCellY();
    // The reveal and the shake come before the map test, so they happen even when the target cell
    // is off the map and nothing is struck.
    if (IsAllied(colourPlayer, World.localPlayer)) RevealArea(cx, cy, MissileRevealRadius, World.localPlayer);
    World.StartShake(1);
    if (!IsOnMap(cx, cy)) return 0;
    if (FrameRandom % 2 == 0) AddCrater(targetX, targetY, 2);
    for (int r = -MissileReach; r <= MissileReach; ++r)
        for (int c = -MissileReach; c <= MissileReach; ++c) {
            if (Random() % 3 != 0)
                SetExplode(Saturate(int64_t{targetX} + CellPixels * c), Saturate(int64_t{targetY} + CellPixels * r), 1);
            // The ring is the larger of the two distances, held to at least 1 so that the centre
            // does not divide by zero. The inner 3 x 3 cells thus share the full base; r = 2, c =
            // -1 gives 2, half of it.
            const int distance = std::max({std::abs(r), std::abs(c), 1});
            const int ground = GetCharAt(cx + c, cy + r);
            // No list of victims is kept, so an object found on several cells is struck once for
            // each: two inner cells mean two strikes at base 250.
            if (IsCharAlive(ground)) Strike(ground, WC_EXPLOSIVE, MissileGroundPower / distance);
            const int flyer = GetAirChar(cx + c, cy + r);
            if (IsCharAlive(flyer)) Strike(flyer, WC_EXPLOSIVE, MissileAirPower / distance);
        }
    return 0;
}

// --- spawners -------------------------------------------------------------------------------------

namespace {

// Every class fits a slot, and the largest fills it.
static_assert(ProjectileSlot::fits<Arrow> && ProjectileSlot::fits<GunShot> && ProjectileSlot::fits<BudaFire> &&
              ProjectileSlot::fits<TankArrow> && ProjectileSlot::fits<HomingTankArrow> &&
              ProjectileSlot::fits<ShipTankArrow> && ProjectileSlot::fits<Bomb> && ProjectileSlot::fits<CannonBall> &&
              ProjectileSlot::fits<NuclearMissile> && ProjectileSlot::fits<MineExplode> &&
              ProjectileSlot::fits<TorpedoExplode>);
// The slot size is written as the base plus six words, so a change in the size of the largest
// class must be matched in ProjectileSlotBytes.
static_assert(std::max({sizeof(Arrow), sizeof(GunShot), sizeof(BudaFire), sizeof(TankArrow), sizeof(HomingTankArrow),
                        sizeof(ShipTankArrow), sizeof(Bomb), sizeof(CannonBall), sizeof(NuclearMissile),
                        sizeof(MineExplode), sizeof(TorpedoExplode)}) == ProjectileSlotBytes);

// The first free slot, the launch sound at the source cell, then the
// projectile built in the slot; nothing at all when the pool is full. A free
// slot has its room, so making one cannot fail.
template <typename Class, typename... Args>
int Spawn(const ProjectileKind& kind, int srcX, int srcY, Args... args) {
    const int slot = FindFreeProjectile();
    // Leaving before the constructor also means that a rocket refused by a full pool draws no
    // random numbers.
    if (slot == 0) return 0;
    if (kind.launchSound != 0) PlayEffect(kind.launchSound, SoundVolume, srcX / CellPixels, srcY / CellPixels);
    ProjectilePool.projectile[slot].emplace<Class>(srcX, srcY, args...);
    // Set only after emplace, so a slot marked used already holds a finished projectile.
    ProjectilePool.used[slot] = 1;
    return 1;
}

}  // namespace

int SetArrow(int srcX, int srcY, int toX, int toY, int attackerId, int damage, int targetLayer) {
    // The row passed here supplies only the launch sound; the constructor looks up its own row for
    // everything else, so both must name the same class.
    return Spawn<Arrow>(Row("Arrow"), srcX, srcY, toX, toY, attackerId, damage, targetLayer);
}
int SetTankArrow(int srcX, int srcY, int toX, int toY, int attackerId, int damage, int targetLayer) {
    return Spawn<TankArrow>(Row("TankArrow"), srcX, srcY, toX, toY, attackerId, damage, targetLayer);
}
int SetHomingTankArrow(int srcX, int srcY, int toX, int toY, int attackerId, int targetObject, int damage,
                       int targetLayer) {
    // The target goes before the damage, as in the constructor. All of these are plain ints, so
    // swapping them would still compile.
    return Spawn<HomingTankArrow>(Row("HomingTankArrow"), srcX, srcY, toX, toY, attackerId, targetObject, damage,
                                  targetLayer);
}
int SetShipTankArrow(int srcX, int srcY, int toX, int toY, int attackerId, int targetObject, int damage,
                     int targetLayer) {
    return Spawn<ShipTankArrow>(Row("ShipTankArrow"), srcX, srcY, toX, toY, attackerId, targetObject, damage,
                                targetLayer);
}
int SetGun(int srcX, int srcY, int toX, int toY, int attackerId, int damage, int targetLayer) {
    return Spawn<GunShot>(Row("GunShot"), srcX, srcY, toX, toY, attackerId, damage, targetLayer);
}
int SetBomb(int srcX, int srcY, int toX, int toY, int attackerId, int damage) {
    return Spawn<Bomb>(Row("Bomb"), srcX, srcY, toX, toY, attackerId, damage);
}
int SetCannonBall(int srcX, int srcY, int toX, int toY, int attackerId, int damage) {
    return Spawn<CannonBall>(Row("CannonBall"), srcX, srcY, toX, toY, attackerId, damage);
}
int SetNuclearMissile(int srcX, int srcY, int toX, int toY, int attackerId, int damage) {
    return Spawn<NuclearMissile>(Row("NuclearMissile"), srcX, srcY, toX, toY, attackerId, damage);
}
int FireBuda(int srcX, int srcY, int toX, int toY, int attackerId, int damage) {
    return Spawn<BudaFire>(Row("BudaFire"), srcX, srcY, toX, toY, attackerId, damage);
}
int SetMineExplode(int x, int y, int attackerId, int damage) {
    return Spawn<MineExplode>(Row("MineExplode"), x, y, attackerId, damage);
}
int SetTorpedoExplode(int x, int y, int attackerId, int damage) {
    return Spawn<TorpedoExplode>(Row("TorpedoExplode"), x, y, attackerId, damage);
}

PixelPoint ScatteredAim(int32_t aimX, int32_t aimY, int32_t span) {
    // Also keeps the remainder below from dividing by zero, and draws no random numbers.
    if (span <= 0) return {aimX, aimY};
    // A span of 32 moves the point by 16 down to -15 pixels. Separate statements fix the order of
    // the draws; inside the returned braces x would be drawn first.
    const int32_t toY = Saturate(int64_t{aimY} + span / 2 - Random() % span);
    const int32_t toX = Saturate(int64_t{aimX} + span / 2 - Random() % span);
    return {toX, toY};
}
