#pragma once
// The base of every building: its footprint on the map and the terrain it
// covers, construction paid a percent at a time, the pictures of a site, a
// half-built, a complete and a damaged building, selling, cancelling, the
// collapse, the rally point and the computer owner's repair-or-sell rule.
// What a building makes is its kind's.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "world/objects/char.h"
#include "world/objects/char_words.h"
#include "world/record/record_io.h"

// The base of every construction and production step time.
constexpr int32_t StepTimeBase = 2;

// The picture a building shows, in BuildWords::look.
enum BuildLook : int32_t {
    LOOK_NONE = 0,
    LOOK_SITE = 1,
    LOOK_HALF_BUILT = 2,
    LOOK_COMPLETE = 3,
    LOOK_DAMAGED = 4,
};

constexpr int BuildSavedCells = 20;  // the most cells a footprint may have

// The words of a building that follow the object words in a saved image.
struct BuildWords {
    int32_t buildSpriteSet;  // the half-built, complete and damaged pictures
    int32_t buildBaseFrame;  // the complete picture's first frame
    int32_t look;            // BuildLook
    int32_t stepTicks;       // ticks per construction or production step
    int32_t stepCount;
    // The AttrMap values the used cells had before the building stood on
    // them, at row x footW + column of the footprint.
    int32_t savedCells[BuildSavedCells];
    int32_t usedX1;  // the used rectangle, counted inside the footprint
    int32_t usedX2;
    int32_t usedY1;
    int32_t usedY2;
    int32_t rallyX;  // -1: no rally point
    int32_t rallyY;
};

constexpr int BuildWordCount = 31;
constexpr size_t BuildImageBytes = CharImageBytes + BuildWordCount * sizeof(int32_t);

static_assert(std::is_standard_layout_v<BuildWords>);
static_assert(std::has_unique_object_representations_v<BuildWords>);  // no padding
static_assert(sizeof(BuildWords) == BuildWordCount * sizeof(int32_t));
static_assert(BuildImageBytes == 628);
static_assert(CharImageBytes + offsetof(BuildWords, stepTicks) == 516);
static_assert(CharImageBytes + offsetof(BuildWords, savedCells) == 524);
static_assert(CharImageBytes + offsetof(BuildWords, usedX1) == 604);
static_assert(CharImageBytes + offsetof(BuildWords, rallyY) == 624);

class _Build : public _Char, public BuildWords {
  public:
    // The object constructor, complete exactly at 100 %, armour class of a
    // building, and the traits every building has. The kind sets its
    // footprint and numbers and then places it (PlaceFootprint).
    _Build(int newId, int cellX, int cellY, int percent, int player);

    // --- overrides, in table order ------------------------------------------
    // The top-left corner of the footprint on the screen.
    int CalcScreenPos() override;
    // Once a frame: the footprint cell by cell where the local player has
    // explored it, the box, the temple's lights, DrawExtra and the bar.
    int Draw() override;
    // The first free land cell on the ring round the used rectangle, row by
    // row from the top, each row from the left.
    int FindFreeTileAround(int& outX, int& outY) override;
    // The used rectangle, reaching 16 pixels above it when its first row is
    // not the footprint's.
    int HitTestRect(int x1, int y1, int x2, int y2) override;
    int HitTestPoint(int px, int py) override;
    // Adds the rally point and the production timing to what an order does.
    int TakeOrder() override;
    // The collapse: census out, the collapse sound, and two random effects
    // for every cell of the footprint.
    int Destroyed() override;
    // --- the building's own operations, after the object's ------------------
    virtual void DrawExtra();
    // The computer owner's repair-or-sell rule; 1 when it looked.
    virtual int ComThink();
    // --- end of the table ---------------------------------------------------

    void VisitWords(WordVisitor& visitor) override;

    // Construction, sale and the picture, once a tick (the answer is not
    // used).
    int Building(int pictureSet, int baseFrame);
    // The building off its cells, and the terrain it covered back.
    void ClearFootprint();
    void MarkFootprint();
    // The cancel action; 0 when the building is to be removed.
    int Cancel();

    // The footprint's top-left cell.
    int FootLeft() const { return x - footW / 2; }
    int FootTop() const { return y - footH / 2; }

  protected:
    // For every used cell, row by row: the terrain saved, the cell painted on
    // the minimap in the owner's colour, the id on the ground layer and
    // cellCode in AttrMap. A footprint larger than the saved cells hold is
    // not placed.
    void PlaceFootprint();

    // The used cells off the minimap, and back on it in the owner's colour,
    // where the local player has explored them.
    void ClearUsedOnMiniMap() const;
    void PaintUsedOnMiniMap() const;

    // The tick every building kind starts with: the minimap cells cleared,
    // the blink, Building, the alarm, the pending order and the stats.
    void BeginBuildingTick(int pictureSet, int baseFrame);
    // A building out of hit points starts to die, and the actions every
    // building shares run. Remove: the building is to be freed; Idle: the
    // kind's own turn (idle, or an action the base does not know).
    enum class TickEnd { Done, Remove, Idle };
    TickEnd BuildingAction();
    // The screen position and the used cells painted on the minimap; 1.
    int EndBuildingTick();

  private:
    // The picture for the percent and hit points.
    void SetLook(int pictureSet, int baseFrame);
    int SellStep();
    int ConstructStep();
    bool FootprintFits() const;
    // visit(cellX, cellY, saved cell) for every used cell, row by row from
    // the top; nothing for a footprint that does not fit.
    template <typename Visit>
    void ForEachUsedCell(Visit&& visit) const;
    // Whether the minimap's upkeep has nothing to do here: the footprint
    // does not fit, or the explored bits (fog.h) hold none of the used cells
    // for the local player. A building stands where it was placed, and most
    // stand where the local player has not looked, so the answer is kept
    // while those bits, the local player and the words it came from stay as
    // they were. Derived, never saved.
    bool InTheDark() const;
    // The words the used rectangle comes from, two to a number: the cell,
    // the footprint, the used columns and the used rows.
    std::array<uint64_t, 4> RectangleWords() const;
    struct DarkMark {
        uint64_t generation = 0;
        int32_t local = 0;
        bool valid = false;
        bool dark = false;
        std::array<uint64_t, 4> words{};
    };
    mutable DarkMark dark_;
};
