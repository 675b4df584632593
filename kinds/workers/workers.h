#pragma once
// Workers: the Farmer and the BullCart. They harvest crop cells, carry the
// goods to the nearest drop-off of their zone and unload them into their
// owner's money; a Farmer also puts up buildings, waiting inside the site
// until it is complete. A computer owner's idle worker looks for crop by
// itself, and a worker that dies with goods leaves them as a loot crate.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "world/objects/unit.h"
#include "world/record/record_io.h"

// The words of a worker that follow the unit words in a saved image.
struct FarmerWords {
    int32_t workDone;  // 1 when the work on the current cell has just finished
    int32_t workX;     // the work cell
    int32_t workY;
    int32_t comSearchFast;  // a computer worker's crop search: 1 every 200 ticks, 0 every 1000
    int32_t capacity;       // the goods that fill it
    int32_t pictureBase;    // the first frame of its pictures
};

constexpr int FarmerWordCount = 6;
constexpr size_t FarmerImageBytes = UnitImageBytes + FarmerWordCount * sizeof(int32_t);

static_assert(std::is_standard_layout_v<FarmerWords>);
static_assert(std::has_unique_object_representations_v<FarmerWords>);  // no padding
static_assert(sizeof(FarmerWords) == FarmerWordCount * sizeof(int32_t));
static_assert(FarmerImageBytes == 600);
static_assert(UnitImageBytes + offsetof(FarmerWords, workDone) == 576);
static_assert(UnitImageBytes + offsetof(FarmerWords, pictureBase) == 596);

constexpr int WorkerMainSlots = 5;
constexpr int BuildMenu1Slots = 8;
constexpr int BuildMenu2Slots = 9;

// The numbers of one worker leaf.
struct WorkerLeaf {
    const char* name;
    int32_t kind;
    int32_t nation;
    int32_t spriteSet;
    int32_t pictureBase;  // also the first standing frame
    int32_t actionBase;
    int32_t deathBase;
    int32_t portrait;
    int32_t passengerIcon;
    int32_t riderFlag;
    int32_t capacity;
    int32_t mainMenu[WorkerMainSlots];  // 0 ends it
    int32_t buildMenu1[BuildMenu1Slots];
    int32_t buildMenu2[BuildMenu2Slots];
    const char* buildMenuCaptions[2];  // shown for a tech level the build menus do not know
};

// The work a crop state needs, as DecideCropWork gives it.
enum CropWork : int32_t {
    WORK_RIPE = 140,    // state 10: gives 400 goods and leaves the field bare
    WORK_REGROW = 150,  // state 13: gives 200 goods and grows again
    WORK_TEND = 160,    // state 11
    WORK_TEND2 = 170,   // state 12
};

class _Farmer : public _Unit, public FarmerWords {
  public:
    _Farmer(const WorkerLeaf& leaf, int newId, int cellX, int cellY, int player);

    int Act() override;
    void SetMainMenu() override;
    void SetWorkSite(int cellX, int cellY) override;
    // Selected or not, a worker shows its main menu.
    void Select(int on, int withVoice) override;
    void VisitWords(WordVisitor& visitor) override;

    // The harvest action, one step a tick; 0 when the worker is to be
    // removed (its drop-off went while it unloaded inside).
    int Harvest1();
    // One tick of work on the worker's crop cell: 0 while working, 1 when
    // the cell is done and nothing is carried, 2 when done carrying goods.
    int WorkCrop(int workType);
    // The building actions 58-72, one step a tick.
    int BuildStep(int code);
    // A computer owner's idle worker looks for crop on its ticks.
    void ComSeekCrop();

  protected:
    // The build menus 25 and 26 (3 is the main menu) cut to the owner's tech
    // level.
    void ShowMenu(int menu);

    const WorkerLeaf& leaf_;

  private:
    // MoveStep, with the worker busy while it is between cells; MoveStep's
    // answer.
    int WalkStep();

    // Who sees the message of a refused site: only the worker of this
    // machine's player, or whoever the status line itself shows the owner's
    // messages to (that player, and everyone for a worker of player 0).
    enum class Shown { LocalOwner, OwnersLine };
    // Ends a build order that cannot be carried out: the voice (0 for none)
    // and the message for the local player's worker, or as `shown` says.
    void RefuseSite(int32_t message, int32_t voice, Shown shown = Shown::LocalOwner);

    // Starts the work the worker's own cell needs; false when it holds no
    // workable crop, or a state the work table does not know (after the box).
    bool WorkOwnCell(const char* badStateCaption);
    // Walks on to the next crop round its cell; false when there is none.
    bool SeekNextCrop();
    // The walk to the drop-off (step 70 of the harvest).
    void SetOutToDeliver();
    bool DropOffTakes(int dropOffIdToTest) const;
    int Unload(_Char& dropOff);
};

class Farmer1 final : public _Farmer {
  public:
    Farmer1(int newId, int cellX, int cellY, int player);
    void SetMenu(int menu) override;
};

class Farmer2 final : public _Farmer {
  public:
    Farmer2(int newId, int cellX, int cellY, int player);
    void SetMenu(int menu) override;
};

class BullCart1 final : public _Farmer {
  public:
    BullCart1(int newId, int cellX, int cellY, int player);
};

class BullCart2 final : public _Farmer {
  public:
    BullCart2(int newId, int cellX, int cellY, int player);
};
