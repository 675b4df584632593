#pragma once
// The loot crate: the goods a worker carried when it died, left on the
// ground. The first unit or building of any player that stands on its cell
// takes it, and the goods go to that object's owner's money. A crate belongs
// to the neutral player, is never counted among anybody's objects and marks
// no cell, so units walk onto it freely; small-rider carriers can take it
// aboard.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "world/objects/unit.h"
#include "world/record/record_io.h"

// The words of a crate that follow the unit words in a saved image.
struct TreasureWords {
    int32_t unused;
    int32_t extra;  // kept as the factory was given it, read by nothing
};

constexpr int TreasureWordCount = 2;
constexpr size_t TreasureImageBytes = UnitImageBytes + TreasureWordCount * sizeof(int32_t);

static_assert(std::is_standard_layout_v<TreasureWords>);
static_assert(std::has_unique_object_representations_v<TreasureWords>);  // no padding
static_assert(sizeof(TreasureWords) == TreasureWordCount * sizeof(int32_t));
static_assert(TreasureImageBytes == 584);
static_assert(UnitImageBytes + offsetof(TreasureWords, extra) == 580);

class Treasure final : public _Unit, public TreasureWords {
  public:
    // A crate of `value` goods at the cell, owned by player 0; the world's
    // crate count goes up.
    Treasure(int newId, int cellX, int cellY, int value, int extraWord);

    // 0 when the crate is to be freed: taken by what stands on its cell, or
    // out of hit points.
    int Act() override;
    int Dying() override;
    void VisitWords(WordVisitor& visitor) override;

    // The goods to the money of the object's owner; 0.
    int GiveTo(int objectId);
};
