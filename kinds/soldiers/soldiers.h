#pragma once
// Foot and mounted soldiers of both nations: the Archer, the Gunner, the
// Footman and the Horseman (a mounted archer for the first nation, a
// swordsman for the second), the Conqueror, which takes over what it stands
// next to, and the Recruit, which joins player 1 when player 1 comes near.
// Walking, boarding, dying and the attack cycle are the unit base's; these
// classes add their numbers, the volley with the moment its shot or blow
// leaves, and their tick. Their saved words are the unit's alone.
#include <cstdint>

#include "world/objects/unit.h"

// What a volley lets go at its release picture.
enum class SoldierShot : uint8_t {
    None,
    Arrow,  // from the own cell's centre
    Gun,    // a muzzle puff one cell ahead, then the shot
    Blow,   // the object on the cell it faces
};

// The numbers of one class.
struct SoldierClass {
    const char* name;
    int32_t volleyPictures;  // attack pictures per facing, shown in turn
    int32_t releasePicture;  // the one on which the shot leaves
    bool diesOnCell;         // it finishes the step it is on before it dies
};

constexpr int SoldierButtonSlots = 3;

// The numbers of one leaf.
struct SoldierLeaf {
    const char* name;
    const SoldierClass* numbers;
    int32_t kind;
    int32_t nation;
    int32_t spriteSet;
    int32_t walkFrame;  // the first standing and walking frame
    int32_t attackFrame;
    int32_t deathFrame;
    int32_t portrait;
    int32_t passengerIcon;
    int32_t hp;
    int32_t power;
    int32_t armour;
    int32_t armourClass;
    int32_t range;
    int32_t sight;
    int32_t reloadTime;
    int32_t frameTicks;  // ticks per attack picture
    int32_t moveDelay;   // ticks per move step beyond UnitSpeedBase
    int32_t stepPixels;
    int32_t flags;
    SoldierShot shot;
    int32_t buttons[SoldierButtonSlots];  // 0 ends the list
};

// Every kind of this family: its numbers and the parts its tick shares.
class _Soldier : public _Unit {
  public:
    _Soldier(const SoldierLeaf& leaf, int newId, int cellX, int cellY, int player);

  protected:
    // The start of every tick: the blink, the automatic scan with scanFlags
    // and the hit-back check with retaliateFlags (0: none of it), the
    // pending order, sight, seen timers, the fade, the stats and the
    // unmarked cells; a dead one turns to dying.
    void OpenTick(int scanFlags, int retaliateFlags);
    // The actions all of them share: moving, dying, removal and boarding.
    enum class Shared { Done, Removed, NotShared };
    Shared SharedStep();

    const SoldierLeaf& leaf_;
};

// The four that fight.
class _Fighter : public _Soldier {
  public:
    using _Soldier::_Soldier;
    int Act() override;
    // The volley: 0 while its pictures run, 1 once it has ended or while
    // the weapon reloads.
    int Fire() override;

  private:
    void Shoot();
    void Blow();
};

class Archer : public _Fighter {
  public:
    using _Fighter::_Fighter;
};
class Gunner : public _Fighter {
  public:
    using _Fighter::_Fighter;
};
class Footman : public _Fighter {
  public:
    using _Fighter::_Fighter;
};
class Horseman : public _Fighter {
  public:
    using _Fighter::_Fighter;
};

// Takes over an object it stands next to and is spent by it.
class Conqueror : public _Soldier {
  public:
    using _Soldier::_Soldier;
    int Act() override;
    // The take-over, when the target still stands on the goal cell: 1 when
    // it happened.
    int Fire() override;
    // For a computer's passenger let out by a transport: a conquest of the
    // nearest enemy building, else a stop.
    int SeekEnemy() override;

    // The take-over action; 0 once it is spent.
    int ConquerStep();
    // A computer owner's idle Conqueror now and then picks an enemy building
    // within 19 cells.
    void ComAutoConquer();
};

// Stage data places it for someone else; it joins player 1 for good when
// player 1 comes within 6 cells.
class Recruit final : public _Soldier {
  public:
    Recruit(int newId, int cellX, int cellY, int player);
    int Act() override;
};

class Archer1 final : public Archer {
  public:
    Archer1(int newId, int cellX, int cellY, int player);
};
class Archer2 final : public Archer {
  public:
    Archer2(int newId, int cellX, int cellY, int player);
};
class Gunner1 final : public Gunner {
  public:
    Gunner1(int newId, int cellX, int cellY, int player);
};
class Gunner2 final : public Gunner {
  public:
    Gunner2(int newId, int cellX, int cellY, int player);
};
class Footman1 final : public Footman {
  public:
    Footman1(int newId, int cellX, int cellY, int player);
};
class Footman2 final : public Footman {
  public:
    Footman2(int newId, int cellX, int cellY, int player);
};
class Horseman1 final : public Horseman {
  public:
    Horseman1(int newId, int cellX, int cellY, int player);
};
class Horseman2 final : public Horseman {
  public:
    Horseman2(int newId, int cellX, int cellY, int player);
};
class Conqueror1 final : public Conqueror {
  public:
    Conqueror1(int newId, int cellX, int cellY, int player);
};
class Conqueror2 final : public Conqueror {
  public:
    Conqueror2(int newId, int cellX, int cellY, int player);
};
