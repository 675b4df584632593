#pragma once
// The production rule every producing building shares: a product is paid in
// 100 steps of a hundredth of its price, one step every few ticks, and the
// finished unit is made through the factory on a free cell next to the
// building and sent to the rally point. The building classes differ only in
// the numbers of their ProducerClass and ProducerLeaf rows, and in the few
// rules the computer owner's choice adds (kinds/buildings/production_buildings.h).
#include <cstdint>
#include <span>

#include "world/objects/build.h"

// What a training code makes.
struct ProductRow {
    int32_t order;         // the training code
    int32_t kind;          // the unit kind made
    int32_t increment[2];  // ticks added to StepTimeBase per step, by the building's nation
    // The nation of the class made: -1 the building's own; 0 the nation-0
    // class whatever the building's nation (still paid at its nation's price).
    int32_t memberNation;
    // Shown instead of making the unit when the building's nation is neither
    // 0 nor 1; nullptr: nothing is shown.
    const char* badNationCaption;
};

// Where a finished unit appears.
enum class SpawnSearch : uint8_t {
    Ring,   // the first free land cell round the used cells
    Air,    // a free 3 x 3 block of the air layer near the anchor
    Water,  // a free 3 x 3 block of water near the anchor
};

// Where a periodic test of the computer owner's takes its number from.
enum class ComSource : uint8_t {
    FrameAndFrameRandom,  // _World::frame + FrameRandom, drawing nothing
    FrameRandom,          // FrameRandom alone
    Random,               // a new Random number
};

// One value of the computer owner's draw that names a product.
struct ComChoice {
    int32_t r;
    int32_t order;   // the training code given
    int32_t button;  // the button that must be shown; 0: none
    int32_t nation;  // the building's nation it is for; -1: either
};

// The numbers of one building class.
struct ProducerClass {
    const char* name;
    int32_t usedTop;  // first footprint row on the ground; the rest down to row 2
    int32_t maxHp;
    int32_t armour;
    int32_t constructionFactor;  // construction ticks per step: StepTimeBase x this
    int32_t flags;               // traits added to the building's own
    int32_t techLevel;           // the owner's tech level it raises when complete; 0 none
    bool doubleBlink;            // its selection blink runs at twice the speed
    std::span<const ProductRow> products;
    int32_t readyVoice;
    bool voiceBeforeId;  // the voice as soon as the cell is found, not after the id is taken
    SpawnSearch spawn;
    ComSource cancelWhenBroke;  // the computer owner cancels when this number % 100 is 0
    const char* makeCaption;    // shown for a code the class does not make
    ComSource comSource;        // the computer owner's draw is (this + id) % comModulus
    uint32_t comModulus;
    std::span<const ComChoice> comChoices;
};

constexpr int ProducerMenuSlots = 7;
constexpr int TechSteps = 9;  // tech levels and caps 0-8

// The menu follows the owner's tech level or its cap.
enum class MenuBasis : uint8_t { TechLevel, TechCap };

// The numbers of one leaf class.
struct ProducerLeaf {
    const char* name;
    int32_t kind;
    int32_t nation;
    int32_t pictureSet;  // the complete picture
    int32_t baseFrame;
    int32_t portrait;
    bool revealsWhenMade;  // a building made complete shows its surroundings at once
    MenuBasis menuBasis;
    int32_t buttons[ProducerMenuSlots];  // the whole list; 0 ends it
    // Buttons shown by tech level (or cap) 0-8; a value beyond either end
    // counts as that end.
    int32_t shown[TechSteps];
};

// A producing building: construction from the building base, production by
// the rule, the tech level raised when complete, the menu by tech level and
// the computer owner's choice of product.
class _Producer : public _Build {
  public:
    _Producer(const ProducerClass& numbers, const ProducerLeaf& leaf, int newId, int cellX, int cellY, int percent,
              int player);

    int Act() override;
    void SetMainMenu() override;
    int ComThink() override;

    // One tick of production of a training code; always 1.
    int Make(int code);
    // The cell a finished unit appears on; 0 when there is none.
    int FindSpawnCell(int& outX, int& outY);

  protected:
    // The computer owner's rules that run before its draw, and the quota it
    // holds a product kind to; the plain classes have none.
    virtual void BeforeComDraw() {}
    virtual int32_t ComQuota(int productKind, int32_t quota) const;

    const ProducerClass& class_;
    const ProducerLeaf& leaf_;

  private:
    const ProductRow* FindProduct(int code) const;
    void RaiseTechLevel();
    void Finish(const ProductRow& product);
};

// The number of a computer owner's periodic test.
uint32_t ComNumber(ComSource source);

// The first candidate (x + dx, y + dy) for half-size h from `fromH` to
// `toH`, rows dy = -h..h and within a row dx = -h..h, that passes `test`; 0
// when none does.
int FindSpawnInSquares(int x, int y, int fromH, int toH, int (*test)(int, int), int& outX, int& outY);
// The spawn tests of flyers and ships: the air cells of the 3 x 3 block from
// the candidate, and the water cells of the 3 x 3 block centred on it.
int IsAirSpawnFree(int x, int y);
int IsWaterSpawnFree(int x, int y);
