#pragma once
// Projectiles: every ranged attack flies as one of these along a path of
// pixel points built when it is fired, one point a logic frame, and hits
// what it finds at its target point when it arrives. Land-mine and torpedo
// blasts are projectiles without a path that go off on their first move.
// They live in a pool of 100 slots (slot 0 never used) and are not saved:
// the pool is emptied when a game ends and cleared by the reset.
#include <array>
#include <cstddef>
#include <cstdint>

#include "kinds/pool_slot.h"

// The most points a path holds; a longer flight ends at its last point and
// still hits at the target point.
constexpr int ProjectilePathPoints = 416;

// Values of ProjectileWords::mode.
enum ProjectileMode : int32_t {
    PROJECTILE_FLYING = 1,
    PROJECTILE_BLAST = 2,  // goes off at its first move
    PROJECTILE_CLIMBING = 3,
};

// The words of a projectile; all 0 until a constructor sets them.
struct ProjectileWords {
    int32_t moved;  // 0 until the first move: nothing is drawn before it
    int32_t damage;
    int32_t x;  // the launch point; only the rockets and the missile move it
    int32_t y;
    int32_t targetX;  // the hit looks for its victims around it
    int32_t targetY;
    int32_t targetLayer;  // 1 air, 2 ground, 0 where the spawner takes none
    int32_t attackerId;
    int32_t attackerPlayer;  // the firer's owner if it was on the map, else 0
    int32_t direction;       // 0-15 from the launch point toward the target
    int32_t pathPos;
    int32_t pathEnd;
    int32_t mode;  // ProjectileMode
    int32_t unused[2];
    int32_t frame;  // chosen by the last move
    int32_t step;   // pixels between two path points
    int32_t mirrored;
    int32_t pathX[ProjectilePathPoints];
    int32_t pathY[ProjectilePathPoints];
    int32_t screenX;  // the picture's top-left corner in the local view
    int32_t screenY;
    int32_t spriteSet;
    int32_t drawFrame;
    int32_t flying;  // 1: drawn after the flying objects
};

// How a class draws its picture: the frame for direction d is firstFrame +
// cycleStride x (pathPos mod cycleLength) + d, or + (16 - d) mirrored for d
// 9-15 when it turns; the picture's top-left corner lies `offset` pixels up
// and left of the path point.
struct ProjectileLook {
    int32_t spriteSet;
    int32_t firstFrame;
    int32_t cycleStride;
    int32_t cycleLength;
    bool turns;
    int32_t offset;
};

enum class ProjectilePath : uint8_t { None, Line, Course };

// The numbers of one projectile class.
struct ProjectileKind {
    const char* name;
    int32_t step;
    ProjectilePath path;
    int32_t mode;
    bool tankSmokeTrail;  // a TankSmoke at every point it passes
    ProjectileLook look;
    int32_t launchSound;  // 0: none
};

class _Projectile : public ProjectileWords {
  public:
    // Every word 0, then the launch and target points, the firer, the damage,
    // the screen position (100, 100), and the class's step, path and mode.
    _Projectile(const ProjectileKind& kind, int srcX, int srcY, int toX, int toY, int attacker, int power,
                int layer = 0);
    virtual ~_Projectile() = default;
    _Projectile(const _Projectile&) = delete;
    _Projectile& operator=(const _Projectile&) = delete;

    // --- virtual operations, in table order ---------------------------------
    // The picture, once moved, into the locked surface.
    virtual void Draw();
    // One logic frame; 0 when finished and to be deleted.
    virtual int Move();
    // The impact at the target point.
    virtual int Hit();
    // The 3 x 3 cell blast round the target: type 1 on the ground (a splash
    // on water, else an explosion and maybe a crater), type 2 an explosion.
    virtual void AreaImpact(int type);
    // --- end of the table ---------------------------------------------------

    // The straight path from (x, y) to the target, every step-th pixel.
    void SetLine();

  protected:
    // The steps of a flight's move: leaving the current point's minimap
    // mark, the picture for the current point, and at the end either the
    // hit (0) or the next point with its mark (1).
    void LeaveMark();
    void ShowPicture();
    int ArriveOrAdvance();
    int Advance();
    // The move of most flying classes.
    int Fly();

    // A hit on one live object through the weapon and armour table.
    void Strike(int victimId, int weaponClass, int base) const;
    // The hit rules the classes share, all at the target cell. The one
    // object of the cell (with `air`, the flyer over it; else the ground
    // object or mine), when it is on the map.
    void HitCell(int weaponClass, bool air) const;
    // The 2 x 2 cells from the target cell, the cell itself first: each
    // object on the map once, at full power in the first cell and at half
    // elsewhere, `favoured` at full power wherever it is found.
    void HitBlock(int weaponClass, int favoured) const;
    // The 3 x 3 cells round the target cell in blast order, ground objects
    // or mines when aimed at the ground, else flyers: each live object once,
    // at full power in the centre and for `favoured`, at half elsewhere.
    void HitAround(int weaponClass, int favoured) const;
    // A rocket aimed at the ground leaves a small crater when its last point
    // lies on every third diagonal.
    void CraterOnGround() const;
    // The cell of the target point.
    int TargetCellX() const;
    int TargetCellY() const;

    const ProjectileKind& kind_;
};

// The curved path from (x, y) to the target: it leaves along the axis of the
// larger distance and bends toward the target.
void SetCourse(_Projectile& p);

constexpr int ProjectileSlotCount = 100;  // slot 0 is never used

// Room for the largest class: the base and the guided rockets' six words
// (kinds/projectile_kinds.cpp holds every class to it).
constexpr std::size_t ProjectileSlotBytes = sizeof(_Projectile) + 6 * sizeof(int32_t);
using ProjectileSlot = PoolSlot<_Projectile, ProjectileSlotBytes>;

struct ProjectilePoolRecord {
    std::array<ProjectileSlot, ProjectileSlotCount> projectile;
    std::array<int32_t, ProjectileSlotCount> used{};
};
extern ProjectilePoolRecord ProjectilePool;

// The first free slot 1-99, 0 when all are taken.
int FindFreeProjectile();
// Destroys the projectile of a slot 0-99; a slot outside the pool or
// holding nothing is reported first.
void DeleteProjectile(int slot);
// Projectiles alive.
int CountProjectiles();

// The draw phase: the ground projectiles after the ground objects, the air
// ones after the flying objects, each in slot order.
void DrawGroundProjectiles();
void DrawAirProjectiles();

// --- spawners ----------------------------------------------------------------
// All points are map pixels. Each takes the first free slot, asks for its
// launch sound at the source cell and makes its projectile: 1, or 0 with
// nothing made and no sound when the pool is full.
int SetArrow(int srcX, int srcY, int toX, int toY, int attackerId, int damage, int targetLayer);
int SetTankArrow(int srcX, int srcY, int toX, int toY, int attackerId, int damage, int targetLayer);
int SetHomingTankArrow(int srcX, int srcY, int toX, int toY, int attackerId, int targetObject, int damage,
                       int targetLayer);
int SetShipTankArrow(int srcX, int srcY, int toX, int toY, int attackerId, int targetObject, int damage,
                     int targetLayer);
int SetGun(int srcX, int srcY, int toX, int toY, int attackerId, int damage, int targetLayer);
int SetBomb(int srcX, int srcY, int toX, int toY, int attackerId, int damage);
int SetCannonBall(int srcX, int srcY, int toX, int toY, int attackerId, int damage);
int SetNuclearMissile(int srcX, int srcY, int toX, int toY, int attackerId, int damage);
int FireBuda(int srcX, int srcY, int toX, int toY, int attackerId, int damage);
int SetMineExplode(int x, int y, int attackerId, int damage);
int SetTorpedoExplode(int x, int y, int attackerId, int damage);

// A point of the map in pixels.
struct PixelPoint {
    int32_t x;
    int32_t y;
};
// Where a scattering shot is sent: the aim point moved by
// span/2 - (Random % span) on each axis, the row's number drawn first; a
// span of 0 or less leaves it where it is.
PixelPoint ScatteredAim(int32_t aimX, int32_t aimY, int32_t span);
