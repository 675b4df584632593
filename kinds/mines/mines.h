#pragma once
// The land mine and the mine layer. A mine is a one-cell building on the
// mine layer of the map: its owner's allies walk round it once it is
// complete, anyone else who steps on it sets it off, and only allies see
// it. The mine layer lays one at a chosen cell or a fixed pattern of them
// round itself, waiting off the map while each is built and coming back
// next to it.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "world/objects/build.h"
#include "world/objects/unit.h"
#include "world/record/record_io.h"

class Mine final : public _Build {
  public:
    Mine(int newId, int cellX, int cellY, int percent, int player);

    int Act() override;
    // Only allies of its owner see a complete mine.
    int Draw() override;
    // The blast: a pathless explosion on its own cell.
    int Dying() override;
};

// The words of a mine layer that follow the unit words in a saved image.
struct MineLayerWords {
    int32_t originX;  // the cell the pattern is laid round
    int32_t originY;
    int32_t patternIndex;  // the entry being laid
    int32_t patternTable;  // which pattern: 0-2, an index and never a pointer
    int32_t patternCode;   // the order that started it, 14-16
};

constexpr int MineLayerWordCount = 5;
constexpr size_t MineLayerImageBytes = UnitImageBytes + MineLayerWordCount * sizeof(int32_t);

static_assert(std::is_standard_layout_v<MineLayerWords>);
static_assert(std::has_unique_object_representations_v<MineLayerWords>);  // no padding
static_assert(sizeof(MineLayerWords) == MineLayerWordCount * sizeof(int32_t));
static_assert(MineLayerImageBytes == 596);
static_assert(UnitImageBytes + offsetof(MineLayerWords, originX) == 576);
static_assert(UnitImageBytes + offsetof(MineLayerWords, patternCode) == 592);

constexpr int MineLayerButtonSlots = 6;

// The numbers of one mine layer leaf.
struct MineLayerLeaf {
    const char* name;
    int32_t nation;
    int32_t walkFrame;  // the first standing and walking frame
    int32_t actionFrame;
    int32_t deathFrame;
    int32_t portrait;
    int32_t passengerIcon;
    int32_t buttons[MineLayerButtonSlots];  // 0 ends the list
};

// One offset of a pattern from its origin cell.
struct MineOffset {
    int32_t dx;
    int32_t dy;
};
// The entry of a pattern, or nullptr past its end or for a table or index
// outside the patterns (saved words can hold any).
const MineOffset* MinePatternEntry(int32_t table, int32_t index);

class MineLayer : public _Unit, public MineLayerWords {
  public:
    MineLayer(const MineLayerLeaf& leaf, int newId, int cellX, int cellY, int player);

    int Act() override;
    // A pattern order (14-16) starts at the layer's own cell; 1.
    int SpecialCommand(int code) override;
    void VisitWords(WordVisitor& visitor) override;

    // Order 66: walk to the cell, lay one mine there and wait for it.
    void LayMineStep();
    // Orders 14-16: one mine on each point of the pattern that can take one.
    void PatternStep();

  private:
    // One tick off the map while its mine is laid: a mine that is gone
    // brings it back on the cell it left, stopped; true once it stands on a
    // free cell beside the finished mine.
    bool WaitForMine();
};

class MineLayer1 final : public MineLayer {
  public:
    MineLayer1(int newId, int cellX, int cellY, int player);
};
class MineLayer2 final : public MineLayer {
  public:
    MineLayer2(int newId, int cellX, int cellY, int player);
};
