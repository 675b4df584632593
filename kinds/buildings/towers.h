#pragma once
// The buildings that make nothing: the guard and cannon towers, the only
// buildings that attack; the Storehouse, a drop-off for workers' harvest
// that raises its owner's tech level to 2; the FireHouse, which raises it to
// 3, keeps a chimney smoke and lets its local owner use the minimap; and
// the StaticBuilding that only stage data places. Construction, repair,
// sale, cancelling and dying are the building base's.
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "world/objects/build.h"
#include "world/record/record_io.h"

// What a tower fires.
enum class TowerShot : uint8_t {
    None,
    Arrow,
    Gun,         // with a muzzle puff one cell toward its facing
    CannonBall,  // scattered round the target, wider from five cells on
};

// The numbers of one leaf.
struct StructureLeaf {
    const char* name;
    int32_t kind;
    int32_t nation;
    int32_t pictureSet;  // the complete picture
    int32_t baseFrame;
    int32_t siteFrame;  // the site picture in SPR_BUILD1
    int32_t portrait;
    int32_t side;  // footprint side in cells
    int32_t usedX1;
    int32_t usedX2;
    int32_t usedY1;
    int32_t usedY2;
    int32_t maxHp;
    int32_t armour;
    int32_t sight;
    int32_t range;
    int32_t power;
    int32_t reloadTime;
    int32_t flags;
    bool revealsWhenMade;  // shows its surroundings at once when made complete
    bool paysPerStep;      // its construction is paid from the kind table
    TowerShot shot;
};

// Every building here: its numbers and the parts its tick shares.
class _Structure : public _Build {
  public:
    _Structure(const StructureLeaf& leaf, int newId, int cellX, int cellY, int percent, int player);

  protected:
    // The owner's tech level raised to `level` while complete, as far as its
    // cap allows.
    void RaiseTechLevel(int32_t level);
    void ShowButtons(std::span<const int32_t> shown);

    const StructureLeaf& leaf_;
};

class _Tower : public _Structure {
  public:
    using _Structure::_Structure;
    int Act() override;
    // Fires once reloaded; always 1.
    int Fire() override;
    // Checking the target (step 40) and firing (step 50) by turns; 1.
    int AttackStep() override;
    // The left edge of the anchor column, the middle of the anchor row.
    void GetCenter(int& outX, int& outY) override;
};

class Storehouse : public _Structure {
  public:
    using _Structure::_Structure;
    int Act() override;
};

// The word a fire house adds after the building words.
struct FireHouseWords {
    int32_t smokeSlot;  // the effect slot of its chimney smoke, 0 for none
};

constexpr int FireHouseWordCount = 1;
constexpr size_t FireHouseImageBytes = BuildImageBytes + FireHouseWordCount * sizeof(int32_t);

static_assert(std::is_standard_layout_v<FireHouseWords>);
static_assert(std::has_unique_object_representations_v<FireHouseWords>);  // no padding
static_assert(sizeof(FireHouseWords) == FireHouseWordCount * sizeof(int32_t));
static_assert(FireHouseImageBytes == 632);
static_assert(BuildImageBytes + offsetof(FireHouseWords, smokeSlot) == 628);

class FireHouse : public _Structure, public FireHouseWords {
  public:
    FireHouse(const StructureLeaf& leaf, int newId, int cellX, int cellY, int percent, int player);
    int Act() override;
    void VisitWords(WordVisitor& visitor) override;
};

class StaticBuilding final : public _Structure {
  public:
    StaticBuilding(int newId, int cellX, int cellY, int percent, int player);
    int Act() override;
};

class GuardTower1 final : public _Tower {
  public:
    GuardTower1(int newId, int cellX, int cellY, int percent, int player);
};
class GuardTower2 final : public _Tower {
  public:
    GuardTower2(int newId, int cellX, int cellY, int percent, int player);
};
class CannonTower1 final : public _Tower {
  public:
    CannonTower1(int newId, int cellX, int cellY, int percent, int player);
};
class CannonTower2 final : public _Tower {
  public:
    CannonTower2(int newId, int cellX, int cellY, int percent, int player);
};
class Storehouse1 final : public Storehouse {
  public:
    Storehouse1(int newId, int cellX, int cellY, int percent, int player);
};
class Storehouse2 final : public Storehouse {
  public:
    Storehouse2(int newId, int cellX, int cellY, int percent, int player);
};
class FireHouse1 final : public FireHouse {
  public:
    FireHouse1(int newId, int cellX, int cellY, int percent, int player);
};
class FireHouse2 final : public FireHouse {
  public:
    FireHouse2(int newId, int cellX, int cellY, int percent, int player);
};
