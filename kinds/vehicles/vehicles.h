#pragma once
// The turreted vehicles: the rocket vehicle and the armoured carrier with a
// gun (kind 20), the two cannon vehicles (kind 32) and the anti-air rocket
// vehicle (kind 36). The hull turns through eight facings with a picture
// between two of them, the turret through sixteen directions on its own;
// shots leave in salvoes from a muzzle that follows the turret. The carrier
// takes four foot soldiers and, for a computer owner, raids with them.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "world/objects/unit.h"
#include "world/record/record_io.h"

// What a vehicle fires.
enum class TankShot : uint8_t {
    Rocket,      // from the rocket muzzle, scattered, with its sound every shot
    Gun,         // from the cell centre, unscattered, after a muzzle puff
    CannonBall,  // from the cannon muzzle, scattered
    Homing,      // from the rocket muzzle, scattered, after the salvo's first its sound
};

constexpr int TankButtonSlots = 5;

// The numbers of one leaf.
struct TankLeaf {
    const char* name;
    int32_t kind;
    int32_t nation;
    int32_t hullFrame;     // the first walking picture
    int32_t betweenFrame;  // the first picture between two facings
    int32_t turretFrame;   // the first turret picture
    int32_t portrait;
    int32_t passengerIcon;
    int32_t hp;
    int32_t power;
    int32_t armour;
    int32_t range;
    int32_t sight;
    int32_t reloadTime;
    int32_t shotCost;
    int32_t salvo;        // shots per salvo
    int32_t nearScatter;  // the aim's spread within four cells, 0 for none
    int32_t farScatter;   // and from five cells on
    int32_t moveDelay;    // ticks per move step beyond UnitSpeedBase
    int32_t passengers;   // small riders it takes
    int32_t flags;        // beside those every vehicle has
    TankShot shot;
    bool seatedTurret;                 // placed on the hull by its picture and never mirrored
    int32_t buttons[TankButtonSlots];  // 0 ends the list
};

// The words of a vehicle that follow the unit words in a saved image.
struct TankWords {
    int32_t turretDirection;  // 0-15, 0 south
    int32_t salvoShots;       // fired in the current salvo
    int32_t shotTicks;        // fire steps between two shots of a salvo
    int32_t shotCount;        // fire steps toward the next shot
    int32_t turretFrame;
    int32_t turretMirrored;
    int32_t turretTurnCount;
    int32_t turretTurnPeriod;  // ticks per turret step
    int32_t firstBetweenFrame;
    int32_t firstTurretFrame;
    int32_t carrierStep;  // the computer carrier's raid
    int32_t raidX;        // the cell it raids
    int32_t raidY;
};

constexpr int TankWordCount = 13;
constexpr size_t TankImageBytes = UnitImageBytes + TankWordCount * sizeof(int32_t);

static_assert(std::is_standard_layout_v<TankWords>);
static_assert(std::has_unique_object_representations_v<TankWords>);  // no padding
static_assert(sizeof(TankWords) == TankWordCount * sizeof(int32_t));
static_assert(TankImageBytes == 628);
static_assert(UnitImageBytes + offsetof(TankWords, turretDirection) == 576);
static_assert(UnitImageBytes + offsetof(TankWords, carrierStep) == 616);
static_assert(UnitImageBytes + offsetof(TankWords, raidY) == 624);

// Steps of the computer carrier's raid.
enum CarrierStep : int32_t {
    CARRIER_WAIT = 10,    // for an attack of its owner
    CARRIER_PICK = 20,    // a target cell
    CARRIER_ARRIVE = 30,  // idle again at the target
    CARRIER_UNLOAD = 40,  // its riders out
    CARRIER_RELOAD = 50,  // riders left aboard?
    CARRIER_RESTED = 60,  // for good
};

// Steps of the attack action.
enum TankAttackStep : int32_t {
    TANK_APPROACH = 10,
    TANK_RANGE_TEST = 40,
    TANK_AIM = 45,
    TANK_FIRE = 50,
};

class _Tank : public _Unit, public TankWords {
  public:
    _Tank(const TankLeaf& leaf, int newId, int cellX, int cellY, int player);

    // --- overrides, in table order ------------------------------------------
    int Act() override;
    // The unit's move with the hull turned first: no move in a tick in which
    // it still turns; a new cell always refreshes the sight; the tenth
    // failed search in a row gives up.
    int MoveStep() override;
    // The hull, then the turret over it, then the fire of a damaged one.
    int Draw() override;
    // The root panel and the riders.
    int DrawPanel() override;
    // The salvo, one tick; 1 whenever the attack may test its range again.
    int Fire() override;
    int AttackStep() override;
    // One hull step toward the facing, with the picture between the two.
    int TurnTo(int direction) override;
    int CanTakePassenger() override;
    // The explosion; done at once.
    int Dying() override;
    // --- end of the overrides -----------------------------------------------

    void VisitWords(WordVisitor& visitor) override;

    // The two turret steps, one in every turret period: 1 when the turret
    // already points that way on a step tick, else 0.
    int TurretFollowHull(int32_t facing);
    int TurretAim(int32_t direction);

    const TankLeaf& Leaf() const { return leaf_; }

  private:
    int TurretStep(int32_t direction);
    void ShowTurret();
    void Shoot();
    void ComCarrier();
    int RaidTargetCell();

    const TankLeaf& leaf_;
};

class Tank1 final : public _Tank {
  public:
    Tank1(int newId, int cellX, int cellY, int player);
};
class Tank2 final : public _Tank {
  public:
    Tank2(int newId, int cellX, int cellY, int player);
};
class CannonTank1 final : public _Tank {
  public:
    CannonTank1(int newId, int cellX, int cellY, int player);
};
class CannonTank2 final : public _Tank {
  public:
    CannonTank2(int newId, int cellX, int cellY, int player);
};
class SamTank final : public _Tank {
  public:
    SamTank(int newId, int cellX, int cellY, int player);
};
