#pragma once
// The eleven projectile classes. Their steps, paths and pictures are rows of
// numbers (kinds/projectile_kinds.cpp); what is code of their own is where
// they differ: who their hit reaches, the rockets' homing and early end,
// and the missile's climb and its wide blast.
#include <cstdint>

#include "kinds/shots/projectiles.h"

// Hits the one object of the target cell: the flyer over it when aimed at
// the air, else the ground object or mine.
class Arrow final : public _Projectile {
  public:
    Arrow(int srcX, int srcY, int toX, int toY, int attacker, int power, int layer);
    int Move() override;
    int Hit() override;
};

class GunShot final : public _Projectile {
  public:
    GunShot(int srcX, int srcY, int toX, int toY, int attacker, int power, int layer);
    int Move() override;
    int Hit() override;
};

// A fireball hits only what stands on the ground.
class BudaFire final : public _Projectile {
  public:
    BudaFire(int srcX, int srcY, int toX, int toY, int attacker, int power);
    int Move() override;
    int Hit() override;
};

// A rocket on a curved path: the 2 x 2 cells from the target cell, the
// first cell at full power and the others at half.
class TankArrow final : public _Projectile {
  public:
    TankArrow(int srcX, int srcY, int toX, int toY, int attacker, int power, int layer);
    int Move() override;
    int Hit() override;
};

// The words the two guided rockets add.
struct RocketWords {
    int32_t targetObject;
    int32_t reAims;
    int32_t driftX;  // added to the target centre at the next re-aim
    int32_t driftY;
    int32_t driftStepX;  // added to the drift after each re-aim
    int32_t driftStepY;
};

// Follows its target object, re-aiming every third move; it ends early on
// meeting its target and then hits the 3 x 3 cells round the target point.
class HomingTankArrow final : public _Projectile, public RocketWords {
  public:
    HomingTankArrow(int srcX, int srcY, int toX, int toY, int attacker, int target, int power, int layer);
    int Move() override;
    int Hit() override;
};

// Flies straight, ends early on meeting its target, and hits like the
// curved rocket, its target at full power wherever it is found.
class ShipTankArrow final : public _Projectile, public RocketWords {
  public:
    ShipTankArrow(int srcX, int srcY, int toX, int toY, int attacker, int target, int power, int layer);
    int Move() override;
    int Hit() override;
};

class Bomb final : public _Projectile {
  public:
    Bomb(int srcX, int srcY, int toX, int toY, int attacker, int power);
    int Move() override;
    int Hit() override;
};

class CannonBall final : public _Projectile {
  public:
    CannonBall(int srcX, int srcY, int toX, int toY, int attacker, int power);
    int Move() override;
    int Hit() override;
};

// Climbs 20 pixels, then flies straight, drawn over the flyers in its
// owner's colours; its blast reaches 5 x 5 cells whatever its damage.
class NuclearMissile final : public _Projectile {
  public:
    NuclearMissile(int srcX, int srcY, int toX, int toY, int attacker, int power);
    void Draw() override;
    int Move() override;
    int Hit() override;

    int32_t colourPlayer;
};

class MineExplode final : public _Projectile {
  public:
    MineExplode(int atX, int atY, int attacker, int power);
    void Draw() override;
    int Move() override;
    int Hit() override;
};

class TorpedoExplode final : public _Projectile {
  public:
    TorpedoExplode(int atX, int atY, int attacker, int power);
    void Draw() override;
    int Move() override;
    int Hit() override;
};
