#pragma once
// The flying machines: the air transport of either nation, which lands on
// free ground to take riders aboard and climbs again before it moves; the
// rocket flyers, which fire rockets in pairs; the second nation's bomber,
// which drops a stick of bombs on what lies below its bomb bay; and its
// nuclear bomber, which charges a missile while idle and launches it on
// command. They fly in the air layer over any ground, bob a little and
// cast a shadow; only other flyers block their way.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "world/objects/unit.h"
#include "world/record/record_io.h"
#include "world/record/saturate.h"

// The words of a flyer that follow the unit words in a saved image.
struct FlyerWords {
    int32_t comStep;  // the computer transport routine's step
    int32_t raidX;    // the cell it picked to raid
    int32_t raidY;
    int32_t shotsFired;    // shots (or bombs) let go in the current salvo
    int32_t shotInterval;  // ticks between the shots of a salvo
    int32_t shotCounter;   // ticks toward the next shot
    int32_t altitude;      // 0-32: pixels below its cruising height while landing or taking off
    int32_t bobIndex;      // 0-9
    int32_t landed;        // 1 on the ground
};

constexpr int FlyerWordCount = 9;
constexpr size_t FlyerImageBytes = UnitImageBytes + FlyerWordCount * sizeof(int32_t);

static_assert(std::is_standard_layout_v<FlyerWords>);
static_assert(std::has_unique_object_representations_v<FlyerWords>);  // no padding
static_assert(sizeof(FlyerWords) == FlyerWordCount * sizeof(int32_t));
static_assert(FlyerImageBytes == 612);
static_assert(UnitImageBytes + offsetof(FlyerWords, comStep) == 576);
static_assert(UnitImageBytes + offsetof(FlyerWords, landed) == 608);

// The nuclear bomber's words after the flyer's.
struct NuclearWords {
    int32_t launchReady;  // 1: the missile is mounted
    int32_t charge;       // idle ticks counted toward it
};

constexpr int NuclearWordCount = 2;
constexpr size_t NuclearImageBytes = FlyerImageBytes + NuclearWordCount * sizeof(int32_t);

static_assert(std::is_standard_layout_v<NuclearWords>);
static_assert(std::has_unique_object_representations_v<NuclearWords>);
static_assert(NuclearImageBytes == 620);

constexpr int FlyerButtonSlots = 5;
// How far an air transport sinks to land, and climbs to take off, in pixels
// and ticks alike.
constexpr int32_t FlyerLandingTicks = 32;
// The charge a nuclear bomber must pass to be ready.
constexpr int32_t NuclearChargeFull = 2000;
// The reach of a nuclear launch in cells.
constexpr int32_t NuclearRange = 17;

// The numbers of one leaf.
struct FlyerLeaf {
    const char* name;
    int32_t kind;
    int32_t nation;
    int32_t spriteSet;
    int32_t baseFrame;  // B: the standing picture facing south
    int32_t portrait;
    int32_t footW;
    int32_t footH;
    int32_t hp;
    int32_t power;
    int32_t armour;
    int32_t range;
    int32_t sight;
    int32_t reloadTime;
    int32_t moveTicks;     // ticks per move step
    int32_t shotInterval;  // ticks between the shots of a salvo
    int32_t passengers;
    int32_t flags;                      // carrier and attack traits
    int32_t buttons[FlyerButtonSlots];  // 0 ends the list
};

// Every flyer: flight, landing and take-off, the attack cycle with its
// range test and aim, the shadowed picture, and the computer transport
// routine.
class _Flyer : public _Unit, public FlyerWords {
  public:
    _Flyer(const FlyerLeaf& leaf, int newId, int cellX, int cellY, int player);

    // --- overrides, in table order ------------------------------------------
    int Act() override;
    // The unit's move with these changes: it turns before it moves, 4
    // pixels a step, every cell crossed refreshes its sight, other flyers
    // block it, and a move is given up only at the tenth failed search.
    int MoveStep() override;
    // Centred on the footprint, lowered by the bob and the altitude.
    int CalcScreenPos() override;
    // Its box, shadow, picture, group digit, fire, overlay and bar, once a
    // frame.
    int Draw() override;
    int AttackStep() override;
    // 1 off the map, or where a cell of the footprint centred on the cell
    // holds a flyer.
    int IsBlocked(int cellX, int cellY) override;
    // One step of the shorter way round toward the facing, with the
    // in-between picture of the pair passed.
    int TurnTo(int direction) override;
    int HitTestPoint(int px, int py) override;
    // Clears its own marks on the footprint: the ground ones when landed,
    // else the air ones.
    void UnmarkTiles() override;
    // The bar over the picture, as wide as the picture.
    int DrawHpBar() override;
    // An explosion in the air; done at once.
    int Dying() override;
    // --- end of the overrides -----------------------------------------------

    // --- added operations -----------------------------------------------------
    // Each idle tick: the computer owner's air transport routine.
    virtual void IdleThink();
    // One tick of a nuclear launch; 1 when finished.
    virtual int Launch();
    // Drawn over the flyer's picture; nothing here.
    virtual void DrawOverlay();

    void VisitWords(WordVisitor& visitor) override;

    // One tick of the descent of an idle carrier onto the ground below it.
    void LandingStep();
    // One tick of the climb before a move, an attack or a drop; 1 once it
    // is at its cruising height.
    int TakeOffStep();
    // The marks at the end of a tick on the map: its id on the footprint in
    // the ground layer (with the unit code) when landed, else in the air.
    void MarkFootprint();

    // The footprint's top-left cell.
    int FootLeft() const { return Saturate(int64_t{x} - footW / 2); }
    int FootTop() const { return Saturate(int64_t{y} - footH / 2); }
    // The bob table's pixels for its bob index.
    int BobPixels() const;

  protected:
    // The salvo's rhythm after any reload wait, once a tick of the firing
    // step: 1 when `shots` have left and the reload starts again, else 0
    // with the flyer busy; `shoot` is set on the tick the next shot is due
    // (the caller counts it, as each counts its own way).
    int SalvoTick(int32_t shots, bool& shoot);
    // Two rockets a salvo at the target's centre, scattered.
    int RocketPair();
    // The ship and flyer bar from the picture's top-left corner.
    void DrawCommonBar() const;
    // The picture of this tick: the second of each pair every other 2 ticks.
    int ShownFrame() const;

    const FlyerLeaf& leaf_;

  private:
    // The computer air transport routine's steps.
    void ComLandOrRest();
    void ComPickRaid();
    void ComGoHome();
};

// The air transports: riders board only while it stands on the ground.
class AirTransport : public _Flyer {
  public:
    using _Flyer::_Flyer;
    // The object's panel and then its riders.
    int DrawPanel() override;
    int CanTakePassenger() override;
};

class AirTransport1 final : public AirTransport {
  public:
    AirTransport1(int newId, int cellX, int cellY, int player);
};
class AirTransport2 final : public AirTransport {
  public:
    AirTransport2(int newId, int cellX, int cellY, int player);
};

// Drops six bombs in a run on the ground object under its bomb bay: the two
// columns from its own, two and three rows below it.
class Bomber final : public _Flyer {
  public:
    Bomber(int newId, int cellX, int cellY, int player);
    int Fire() override;
    // Whatever cell and range are asked: 1 when the object is the ground
    // object of a bomb-bay cell.
    int IsObjectWithin(int objectId, int cellX, int cellY, int cells) override;
};

class RocketFlyer : public _Flyer {
  public:
    using _Flyer::_Flyer;
    int Fire() override;
};

class RocketFlyer1 final : public RocketFlyer {
  public:
    RocketFlyer1(int newId, int cellX, int cellY, int player);
};
class RocketFlyer2 final : public RocketFlyer {
  public:
    RocketFlyer2(int newId, int cellX, int cellY, int player);
};

// Fires rocket pairs in an ordinary attack; idle, it charges a missile,
// which it launches at an object up to 17 cells away.
class NuclearBomber final : public _Flyer, public NuclearWords {
  public:
    NuclearBomber(int newId, int cellX, int cellY, int player);

    void MakeReady() override;
    int Fire() override;
    // The common bar, then the charge bar under it.
    int DrawHpBar() override;
    int IsLaunchReady() override;
    // The charge grows while idle; past the full charge it is ready.
    void IdleThink() override;
    // Five ticks after it starts, the missile; the charge is spent.
    int Launch() override;
    // The mounted missile while ready.
    void DrawOverlay() override;

    void VisitWords(WordVisitor& visitor) override;
};
