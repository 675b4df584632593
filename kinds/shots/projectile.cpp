// The projectile base: construction, the two path builders, the steps of a
// flight, the picture, the 3 x 3 blast, and the pool with its frame phases.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "kinds/shots/projectiles.h"
#include "os/message_box.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/rules.h"
#include "world/record/map_size.h"
#include "world/record/random.h"
#include "world/record/saturate.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

// Works out a projectile's whole path when it is built, then walks it one stored point per move.
// MoveProjectiles calls Move on each used slot; Fly is the common flight step, which clears the
// old minimap point, sets the picture, and either calls Hit at the path's end or advances. A
// result of 0 makes the pool destroy the projectile. The blast helpers work from the target point,
// not from the last path point. Drawing is a separate pass that reads the picture and screen
// position left by the last move.
ProjectilePoolRecord ProjectilePool;

namespace {

constexpr int32_t MarkColour = 48;  // a projectile's point on the minimap
// Holds the place until ShowPicture sets a real position; Draw shows nothing while moved is 0.
constexpr int32_t StartScreenPos = 100;

// A pixel's cell, rounded toward zero: -31 to 31 are all cell 0.
int CellOf(int32_t pixel) { return pixel / CellPixels; }

// The blast cells round a centre: the centre, then the rows above, level and
// below, each from the left.
struct Offset {
    int dx;
    int dy;
};
// The centre must stay first: index 0 is what earns full damage in AreaImpact and HitAround.
constexpr std::array<Offset, 9> BlastCells{{
    {0, 0},
    {-1, -1},
    {0, -1},
    {1, -1},
    {-1, 0},
    {1, 0},
    {-1, 1},
    {0, 1},
    {1, 1},
}};

}  // namespace

_Projectile::_Projectile(const ProjectileKind& kind, int srcX, int srcY, int toX, int toY, int attacker, int power,
                         int layer)
    : ProjectileWords{}, kind_(kind) {
    // The path builders below read the position, the target and step, so these must be set before
    // the switch.
    x = srcX;
    y = srcY;
    targetX = toX;
    targetY = toY;
    attackerId = attacker;
    damage = power;
    // The owner is taken once, at launch, so the damage still counts for that player if the firer
    // is gone by the time of the hit. A firer missing or off the map gives player 0.
    const _Char* firer = CharAt(attacker);
    attackerPlayer = firer != nullptr && firer->onMap == 1 ? firer->owner : 0;
    screenX = StartScreenPos;
    screenY = StartScreenPos;
    targetLayer = layer;
    step = kind.step;
    switch (kind.path) {
        case ProjectilePath::Line: SetLine(); break;
        case ProjectilePath::Course: SetCourse(*this); break;
        case ProjectilePath::None:
            // Launch point and target both: the blast goes off where it is.
            pathX[0] = x;
            pathY[0] = y;
            pathEnd = 0;
            break;
    }
    mode = kind.mode;
}

// --- the paths ------------------------------------------------------------------

void _Projectile::SetLine() {
    pathX[0] = x;
    pathY[0] = y;
    int count = 1;
    // Wide: a target point from a damaged save may lie anywhere.
    const int64_t dx = int64_t{targetX} - x;
    const int64_t dy = int64_t{targetY} - y;
    // Walks the longer axis a pixel at a time and moves across when the collected error passes
    // half its length, storing a point every step pixels. From (0, 0) to (6, 3) with step 2 the
    // points are (0, 0), (2, 1), (4, 2) and (6, 3). Equal distances count as y-major.
    const bool xMajor = std::llabs(dx) > std::llabs(dy);
    const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t minorStep = (xMajor ? dy : dx) > 0 ? 1 : -1;
    // A step of 0 would divide by zero in the remainder test below.
    const int64_t every = std::max(step, int32_t{1});
    const int64_t threshold = major / 2;
    int64_t along = xMajor ? x : y;
    int64_t across = xMajor ? y : x;
    int64_t error = 0;
    // Stops once the path is full, so a far target costs no more than a near
    // one.
    for (int64_t walked = 1; walked <= major && count < ProjectilePathPoints; ++walked) {
        along += majorStep;
        error += minor;
        if (error > threshold) {
            across += minorStep;
            error -= major;
        }
        if (walked % every != 0) continue;
        // Every point lies between the launch point and the target.
        pathX[count] = static_cast<int32_t>(xMajor ? along : across);
        pathY[count] = static_cast<int32_t>(xMajor ? across : along);
        ++count;
    }
    // The last point can fall short of the target: 10 pixels at step 4 store points at 4 and 8. A
    // target on the launch point leaves the path at one point, with pathEnd 0.
    pathEnd = count - 1;
    direction = GetDirection16(x, y, targetX, targetY);
}

void SetCourse(_Projectile& p) {
    p.pathX[0] = p.x;
    p.pathY[0] = p.y;
    const int64_t dx = int64_t{p.targetX} - p.x;
    const int64_t dh = int64_t{p.y} - p.targetY;
    // The longer axis runs evenly while the shorter one grows with the square of the distance, so
    // the flight starts flat and curves toward the target. From (0, 0) to (100, 40) with step 50
    // the points are (0, 0) twice, then (50, 10) and (100, 40).
    const bool yMajor = std::llabs(dh) > std::llabs(dx);
    const int64_t distance = yMajor ? std::llabs(dh) : std::llabs(dx);
    const int64_t bendTotal = yMajor ? std::llabs(dx) : std::llabs(dh);
    const int64_t alongSign = yMajor ? (dh > 0 ? -1 : 1) : (dx < 0 ? -1 : 1);
    const int64_t acrossSign = yMajor ? (dx < 0 ? -1 : 1) : (dh > 0 ? -1 : 1);
    const int64_t alongStart = yMajor ? p.y : p.x;
    const int64_t acrossStart = yMajor ? p.x : p.y;
    const int64_t every = std::max(p.step, int32_t{1});
    // Straight to the left the launch point is stored once, else twice.
    int index = dx < 0 && dh == 0 ? 0 : 1;
    // The loop leaves index one past the final point, so the last one written is kept apart for
    // pathEnd.
    int last = 0;
    for (int64_t t = 0; t <= distance && index < ProjectilePathPoints; t += every, ++index) {
        // The bend is |minor| x t x t / D x D, truncated. Dividing by D twice
        // gives the same floor as dividing by its square once, and the
        // product stays inside 64 bits: |minor| < 2^33 and t is below 416
        // steps. A target on the launch point bends nothing and divides by
        // nothing.
        const int64_t bend = distance == 0 ? 0 : bendTotal * t * t / distance / distance;
        const int64_t along = alongStart + alongSign * t;
        const int64_t across = acrossStart + acrossSign * bend;
        p.pathX[index] = static_cast<int32_t>(yMajor ? across : along);
        p.pathY[index] = static_cast<int32_t>(yMajor ? along : across);
        last = index;
    }
    p.pathEnd = last;
    p.direction = GetDirection16(p.x, p.y, p.targetX, p.targetY);
}

// --- a flight, step by step -------------------------------------------------------

void _Projectile::LeaveMark() {
    // Runs before pathPos changes, because it clears the point that Advance painted for this same
    // position. On the arriving move nothing is painted afterwards, so no point stays behind.
    moved = 1;
    ClearMiniMapChar(CellOf(pathX[pathPos]), CellOf(pathY[pathPos]));
}

void _Projectile::ShowPicture() {
    const ProjectileLook& look = kind_.look;
    const int32_t d = direction;
    // Directions 9 to 15 reuse the pictures of 7 down to 1, mirrored: direction 12 takes picture
    // 4.
    const bool back = look.turns && d >= 9;
    const int32_t cycle = look.cycleLength > 1 ? pathPos % look.cycleLength : 0;
    frame = look.firstFrame + look.cycleStride * cycle + (look.turns ? (back ? 16 - d : d) : 0);
    mirrored = back ? 1 : 0;
    spriteSet = look.spriteSet;
    drawFrame = frame;
    // Worked out in 64 bits, since a path point near the 32-bit limit could overflow when the view
    // is added.
    screenX = Saturate(int64_t{pathX[pathPos]} + ViewPixelX - int64_t{World.viewX} * CellPixels - look.offset);
    screenY = Saturate(int64_t{pathY[pathPos]} + ViewPixelY - int64_t{World.viewY} * CellPixels - look.offset);
}

int _Projectile::ArriveOrAdvance() {
    // With pathEnd 3 the first three moves advance and the fourth hits. The result of Hit is
    // ignored: arriving always ends the projectile.
    if (pathPos >= pathEnd) {
        Hit();
        return 0;
    }
    return Advance();
}

int _Projectile::Advance() {
    // The caller must have checked that pathPos is below pathEnd, or the next point read is not
    // part of the path.
    ++pathPos;
    PaintMiniMapChar(CellOf(pathX[pathPos]), CellOf(pathY[pathPos]), 0, MarkColour);
    return 1;
}

int _Projectile::Fly() {
    LeaveMark();
    ShowPicture();
    if (kind_.tankSmokeTrail) SetTankSmoke(pathX[pathPos], pathY[pathPos]);
    return ArriveOrAdvance();
}

// --- the base operations ------------------------------------------------------------

void _Projectile::Draw() {
    if (moved == 0) return;
    const auto f = GetFrame(spriteSet, drawFrame);
    if (!f) return;
    if (mirrored != 0)
        DrawSpriteMirrorClip(screenX, screenY, f->width, f->height, f->bytes);
    else
        DrawSpriteClip(screenX, screenY, f->width, f->height, f->bytes);
}

int _Projectile::Move() { return 0; }
int _Projectile::Hit() { return 0; }

int _Projectile::TargetCellX() const { return CellOf(targetX); }
int _Projectile::TargetCellY() const { return CellOf(targetY); }

void _Projectile::Strike(int victimId, int weaponClass, int base) const {
    _Char* victim = CharAt(victimId);
    if (victim == nullptr) return;
    // The armour class adjusts the power here, so callers pass base with only their distance share
    // taken off.
    victim->TakeDamage(CalcurateApowerWithAtb(weaponClass, victim->armourClass, base), attackerPlayer);
    victim->NoteAttacker(attackerId);
}

void _Projectile::AreaImpact(int type) {
    const int cx = TargetCellX(), cy = TargetCellY();
    if (!IsOnMap(cx, cy)) return;
    // Type 1 over water splashes and leaves no crater. On land its crater needs an even
    // FrameRandom, the same test by which SetExplode picks Explode1. Other types explode anywhere
    // and leave none.
    if (type == 1 && (GetCellAttr(cx, cy) & ATTR_WATER) != 0) {
        SetWaterExplode(targetX, targetY, 1);
    } else {
        SetExplode(targetX, targetY, 1);
        if (type == 1 && FrameRandom % 2 == 0) AddCrater(targetX, targetY, 2);
    }
    // Each object once, at the first of its cells in blast order; the
    // centre's at full power, the others at a third of their own value.
    std::array<int, BlastCells.size()> found{};
    // Victims are collected before any damage is dealt, so one dying cannot change who else is
    // found. A repeated object leaves 0 in its later places, which keeps a large one from being
    // hit once per cell.
    for (size_t i = 0; i < BlastCells.size(); ++i) {
        const int id = GetCharAt(cx + BlastCells[i].dx, cy + BlastCells[i].dy);
        if (IsCharAlive(id) && std::find(found.begin(), found.begin() + i, id) == found.begin() + i) found[i] = id;
    }
    for (size_t i = 0; i < found.size(); ++i) {
        _Char* victim = CharAt(found[i]);
        if (victim == nullptr) continue;
        // The third is taken after the armour adjustment: a full value of 100 becomes 33 away from
        // the centre.
        const int full = CalcurateApowerWithAtb(WC_EXPLOSIVE, victim->armourClass, damage);
        victim->TakeDamage(i == 0 ? full : full / 3, attackerPlayer);
        victim->NoteAttacker(attackerId);
    }
}

void _Projectile::HitCell(int weaponClass, bool air) const {
    const int cx = TargetCellX(), cy = TargetCellY();
    const int id = air ? GetAirChar(cx, cy) : GetCharAt(cx, cy);
    if (IsCharOnMap(id)) Strike(id, weaponClass, damage);
}

void _Projectile::HitBlock(int weaponClass, int favoured) const {
    const int cx = TargetCellX(), cy = TargetCellY();
    constexpr std::array<Offset, 4> Block{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
    std::array<int, Block.size()> struck{};
    for (size_t i = 0; i < Block.size(); ++i) {
        const int bx = cx + Block[i].dx, by = cy + Block[i].dy;
        int id = targetLayer == LAYER_GROUND ? GetCharAt(bx, by) : GetAirChar(bx, by);
        // A shot at the air layer falls back to the object on the ground in cells where nothing
        // flies.
        if (targetLayer != LAYER_GROUND && id == 0) id = GetCharAt(bx, by);
        if (!IsCharOnMap(id) || std::find(struck.begin(), struck.begin() + i, id) != struck.begin() + i) continue;
        struck[i] = id;
        // The half is taken before the armour adjustment, and rounds down: 25 becomes 12. The
        // favoured object gets full damage in whichever cell it is found.
        Strike(id, weaponClass, i == 0 || id == favoured ? damage : damage / 2);
    }
}

void _Projectile::HitAround(int weaponClass, int favoured) const {
    const int cx = TargetCellX(), cy = TargetCellY();
    std::array<int, BlastCells.size()> struck{};
    for (size_t i = 0; i < BlastCells.size(); ++i) {
        const int bx = cx + BlastCells[i].dx, by = cy + BlastCells[i].dy;
        // Unlike HitBlock, an air shot does not fall back to the ground here, and the object must
        // be alive, not just on the map.
        const int id = targetLayer == LAYER_GROUND ? GetCharAt(bx, by) : GetAirChar(bx, by);
        if (!IsCharAlive(id) || std::find(struck.begin(), struck.begin() + i, id) != struck.begin() + i) continue;
        struck[i] = id;
        Strike(id, weaponClass, i == 0 || id == favoured ? damage : damage / 2);
    }
}

void _Projectile::CraterOnGround() const {
    // The position decides instead of a random number: x + y = 201 leaves a crater, 202 does not.
    // The sum is widened so that it cannot overflow.
    if (targetLayer == LAYER_GROUND && (int64_t{x} + y) % 3 == 0) AddCrater(targetX, targetY, 1);
}

// --- the pool -------------------------------------------------------------------------

int FindFreeProjectile() {
    for (int slot = 1; slot < ProjectileSlotCount; ++slot)
        if (ProjectilePool.used[slot] == 0) return slot;
    return 0;
}

void DeleteProjectile(int slot) {
    const bool inPool = slot >= 0 && slot < ProjectileSlotCount;
    // An empty slot in range is reported, then cleared all the same, so a used word without an
    // object does not come back each frame.
    if (!inPool || !ProjectilePool.projectile[slot]) os::MessageBox("945860", "249085");
    if (!inPool) return;
    ProjectilePool.projectile[slot].reset();
    ProjectilePool.used[slot] = 0;
}

void DeleteAllProjectiles() {
    for (int slot = 0; slot < ProjectileSlotCount; ++slot) {
        ProjectilePool.projectile[slot].reset();
        ProjectilePool.used[slot] = 0;
    }
}

int CountProjectiles() {
    // Starts at slot 1, like the search for a free slot.
    return static_cast<int>(std::count_if(ProjectilePool.used.begin() + 1, ProjectilePool.used.end(),
                                          [](int32_t used) { return used != 0; }));
}

void MoveProjectiles() {
    for (int slot = 1; slot < ProjectileSlotCount; ++slot) {
        if (ProjectilePool.used[slot] == 0) continue;
        _Projectile* p = ProjectilePool.projectile[slot].get();
        // Slots keep their places, so deleting here is harmless to the loop. A projectile created
        // during a move is moved in this same pass if its slot is higher.
        if (p == nullptr || p->Move() == 0) DeleteProjectile(slot);
    }
}

namespace {

void DrawLayer(int32_t flying) {
    for (int slot = 1; slot < ProjectileSlotCount; ++slot) {
        const _Projectile* p = ProjectilePool.projectile[slot].get();
        // The match is exact, so a flying value other than 0 or 1 is drawn in neither pass.
        if (ProjectilePool.used[slot] != 0 && p != nullptr && p->flying == flying)
            ProjectilePool.projectile[slot]->Draw();
    }
}

}  // namespace

void DrawGroundProjectiles() { DrawLayer(0); }
void DrawAirProjectiles() { DrawLayer(1); }

void VisitProjectiles(WordVisitor& v) {
    for (int slot = 1; slot < ProjectileSlotCount; ++slot) {
        _Projectile* p = ProjectilePool.projectile[slot].get();
        if (ProjectilePool.used[slot] == 0 || p == nullptr) continue;
        // A copy, so that a visitor writing to the number cannot disturb the loop.
        int32_t number = slot;
        VisitField(v, "slot", number);
        ProjectileWords& w = *p;
        VisitField(v, "moved", w.moved);
        VisitField(v, "damage", w.damage);
        VisitField(v, "x", w.x);
        VisitField(v, "y", w.y);
        VisitField(v, "targetX", w.targetX);
        VisitField(v, "targetY", w.targetY);
        VisitField(v, "targetLayer", w.targetLayer);
        VisitField(v, "attackerId", w.attackerId);
        VisitField(v, "attackerPlayer", w.attackerPlayer);
        VisitField(v, "direction", w.direction);
        VisitField(v, "pathPos", w.pathPos);
        VisitField(v, "pathEnd", w.pathEnd);
        VisitField(v, "mode", w.mode);
        VisitField(v, "unused", w.unused);
        VisitField(v, "frame", w.frame);
        VisitField(v, "step", w.step);
        VisitField(v, "mirrored", w.mirrored);
        VisitField(v, "pathX", w.pathX);
        VisitField(v, "pathY", w.pathY);
        // The screen position depends on where this machine's view stands, so it is marked apart
        // from the shared words.
        VisitField(v, "screenX", w.screenX, WordScope::PerMachine);
        VisitField(v, "screenY", w.screenY, WordScope::PerMachine);
        VisitField(v, "spriteSet", w.spriteSet);
        VisitField(v, "drawFrame", w.drawFrame);
        VisitField(v, "flying", w.flying);
    }
}
