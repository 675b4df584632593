#pragma once
// Ships: the units that move on water. The heavy and light warships of both
// nations, the rocket ship and the torpedo ship (kinds 21, 23, 38, 39) fire
// in bursts from their broadside; the transport ships (kind 22) and the
// torpedo (kind 31) share the rest. Every ship turns its facing through
// eight directions with a picture between two of them, while a hull drawn
// over the facing picture follows through sixteen directions, one step in
// every turn period; ships bob on the waves and sink when they die.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "world/objects/unit.h"
#include "world/record/record_io.h"

// What a warship fires.
enum class ShipShot : uint8_t {
    None,
    CannonBall,  // after a muzzle smoke, scattered
    Arrow,       // straight at the target's centre
    Rocket,      // scattered
    Torpedo,     // a new torpedo sent at the target
};

constexpr int ShipButtonSlots = 5;

// The numbers of one leaf.
struct ShipLeaf {
    const char* name;
    int32_t kind;
    int32_t nation;
    int32_t spriteSet;
    int32_t firstFrame;  // of the facing pictures
    int32_t portrait;
    int32_t hp;
    int32_t power;
    int32_t armour;
    int32_t range;
    int32_t sight;
    int32_t reloadTime;
    int32_t burstSize;  // shots per burst
    int32_t shotTicks;  // ticks between the shots of a burst
    int32_t moveTicks;  // ticks per move step
    int32_t flags;      // beside those every ship has
    ShipShot shot;
    bool alternates;                   // its first frame switches between 0 and 9 every third tick
    int32_t buttons[ShipButtonSlots];  // 0 ends the list
};

// The words of a ship that follow the unit words in a saved image.
struct ShipWords {
    int32_t hullDirection;  // 0-15, 0 south, clockwise
    int32_t hullFrame;
    int32_t hullMirrored;
    int32_t hullTurnCount;
    int32_t hullTurnPeriod;  // ticks per hull step
    int32_t burstShots;      // fired in the current burst
    int32_t burstSize;       // shots per burst
    int32_t shotTicks;       // ticks between the shots of a burst
    int32_t shotCount;       // ticks toward the next shot
    int32_t bobIndex;        // 0-6, the wave bob
    int32_t shipDrawn;       // per machine: drawn in this frame
    int32_t reserved;
};

constexpr int ShipWordCount = 12;
constexpr size_t ShipImageBytes = UnitImageBytes + ShipWordCount * sizeof(int32_t);

static_assert(std::is_standard_layout_v<ShipWords>);
static_assert(std::has_unique_object_representations_v<ShipWords>);  // no padding
static_assert(sizeof(ShipWords) == ShipWordCount * sizeof(int32_t));
static_assert(ShipImageBytes == 624);
static_assert(UnitImageBytes + offsetof(ShipWords, hullDirection) == 576);
static_assert(UnitImageBytes + offsetof(ShipWords, burstShots) == 596);
static_assert(UnitImageBytes + offsetof(ShipWords, shipDrawn) == 616);

// Steps of the attack action.
enum ShipAttackStep : int32_t {
    SHIP_APPROACH = 10,
    SHIP_RANGE_TEST = 40,
    SHIP_AIM = 45,
    SHIP_FIRE = 50,
};

// The hull's first picture counted from the first frame, and the period of
// its turning.
constexpr int32_t HullPictures = 9;
constexpr int32_t HullTurnTicks = 10;
// The wave bob's steps: pixels 0, 0, 1, 0, 0, -1, -1 added to the row.
constexpr int32_t WaveBobSteps = 7;

class _Ship : public _Unit, public ShipWords {
  public:
    _Ship(const ShipLeaf& leaf, int newId, int cellX, int cellY, int player);

    // --- overrides, in table order ------------------------------------------
    // The unit's move with the facing turned toward each step first, four
    // pixels a step, a sight refresh in every new cell, the footprint
    // tested for blocking, and the move given up at the fourth failed
    // search in a row.
    int MoveStep() override;
    // Centred on the footprint, bobbing on the waves.
    int CalcScreenPos() override;
    // The facing picture, then the hull over it.
    int Draw() override;
    // Broadside aiming: in range, the ship turns so that the target lies
    // abeam, then fires.
    int AttackStep() override;
    // 1 when any cell of the footprint centred on the cell is off the map
    // or holds a bit of the move mask.
    int IsBlocked(int cellX, int cellY) override;
    // One facing step, with the picture between the two.
    int TurnTo(int direction) override;
    // The footprint's centre.
    void GetCenter(int& outX, int& outY) override;
    // The footprint's cells: their dots and marks off, the terrain back.
    void UnmarkTiles() override;
    // A whirlpool turns it round and wears it down.
    void SpinStep() override;
    int HitTestPoint(int px, int py) override;
    int DrawHpBar() override;
    // Sinks at once.
    int Dying() override;
    // --- the ship's own, after the unit's -------------------------------------
    // The hull picture at a screen point.
    virtual int DrawShip(int left, int top, int set, int picture);
    // One hull step toward the facing in every turn period: 1 when the hull
    // already points that way on a step tick, else 0.
    virtual int TurnStep(int32_t toward);
    // The facing that puts a target lying in `direction` abeam; a value that
    // is no facing is reported and the current facing kept.
    virtual int GetFirePosition(int32_t direction);
    // --- end of the overrides -----------------------------------------------

    void VisitWords(WordVisitor& visitor) override;

    const ShipLeaf& Leaf() const { return leaf_; }

  protected:
    // The wave bob of the tick.
    void TickWaves();
    // A new first frame moves the picture shown by as much.
    void SetFirstFrame(int32_t first);
    // The opening every unit's tick shares, after the ship's own picture
    // and reload, then the hull's turn.
    void BeginShipTick(int scanFlags, int hitBackFlags);
    // The actions every ship takes the same way, then the end of the tick;
    // 0 once it is removed.
    int ShipAction();
    // The end of a tick: the screen position and, on the map, the footprint
    // marked with the ship, 16 while between cells, else its own code.
    int EndShipTick();
    // The burst's rhythm, once a tick of the firing step: 1 while reloading
    // and when a complete burst restarts the reload, else 0; `shoot` is set
    // on the tick a shot leaves.
    int BurstTick(bool& shoot);
    // The ship's picture, with or without the hull and the fire over a
    // damaged ship.
    int DrawLayers(bool withHull);
    int FootLeft() const { return x - footW / 2; }
    int FootTop() const { return y - footH / 2; }

  private:
    const ShipLeaf& leaf_;
};

class _WarShip : public _Ship {
  public:
    _WarShip(const ShipLeaf& leaf, int newId, int cellX, int cellY, int player);
    int Act() override;
    // The burst: one shot every so many ticks, then the reload.
    int Fire() override;

  private:
    void Shoot();
};

class HeavyWarShip1 final : public _WarShip {
  public:
    HeavyWarShip1(int newId, int cellX, int cellY, int player);
};
class HeavyWarShip2 final : public _WarShip {
  public:
    HeavyWarShip2(int newId, int cellX, int cellY, int player);
};
class LightWarShip1 final : public _WarShip {
  public:
    LightWarShip1(int newId, int cellX, int cellY, int player);
};
class LightWarShip2 final : public _WarShip {
  public:
    LightWarShip2(int newId, int cellX, int cellY, int player);
};
class RocketShip final : public _WarShip {
  public:
    RocketShip(int newId, int cellX, int cellY, int player);
};
class TorpedoShip final : public _WarShip {
  public:
    TorpedoShip(int newId, int cellX, int cellY, int player);
    // One layer: the facing picture alone.
    int Draw() override;
};
