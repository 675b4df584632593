#pragma once
// The base of every mobile object: walking cell by cell with the path
// search, the occupancy marks that make others find another way, turning,
// looking around while idle, dying with a death animation, resuming an
// interrupted order, starting the harvest, and boarding and leaving
// carriers. The flying, ship and tank families replace some of this.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "world/objects/char.h"
#include "world/objects/char_words.h"
#include "world/record/record_io.h"

// The words of a unit that follow the object words in a saved image.
struct UnitWords {
    int32_t familyWord;       // the ship and tank families give it their own meaning
    int32_t baseFrame;        // first standing and walking frame
    int32_t actionBase;       // first attack or work frame
    int32_t deathBase;        // first death frame
    int32_t framesPerFacing;  // standing frames per facing row
    int32_t deathFrames;
    int32_t deathCycles;  // extra holds of the last death frame
    int32_t deathCycleCount;
    int32_t blockRetries;  // retries after a blocked step
    int32_t blockWait;     // step ticks before the next retry
    int32_t pathWait;      // ticks before the next path search
    int32_t pathFailures;  // failed searches in a row
    int32_t stepPixels;
    int32_t markX;  // the cell being entered that was marked
    int32_t markY;
    int32_t markPending;  // 1 while that mark stands
    int32_t moveCount;
    int32_t moveTicks;  // ticks per move step
};

constexpr int UnitWordCount = 18;
constexpr size_t UnitImageBytes = CharImageBytes + UnitWordCount * sizeof(int32_t);

static_assert(std::is_standard_layout_v<UnitWords>);
static_assert(std::has_unique_object_representations_v<UnitWords>);  // no padding
static_assert(sizeof(UnitWords) == UnitWordCount * sizeof(int32_t));
static_assert(UnitImageBytes == 576);
static_assert(CharImageBytes + offsetof(UnitWords, familyWord) == 504);
static_assert(CharImageBytes + offsetof(UnitWords, deathFrames) == 524);
static_assert(CharImageBytes + offsetof(UnitWords, blockRetries) == 536);
static_assert(CharImageBytes + offsetof(UnitWords, stepPixels) == 552);
static_assert(CharImageBytes + offsetof(UnitWords, markPending) == 564);
static_assert(CharImageBytes + offsetof(UnitWords, moveTicks) == 572);

// Added to every land kind's own move delay; copied at start-up.
extern int32_t UnitSpeedBase;

// The picture row of a facing: 0 south, 1 south-west and south-east, 2 west
// and east, 3 north-west and north-east, 4 north; the eastern ones are the
// western pictures mirrored. Row -1 for a value that is no facing.
struct FacingRow {
    int32_t row;
    int32_t mirrored;
};
FacingRow FacingRowOf(int32_t facing);
// Walking and look-round pictures: four frames a row.
constexpr int32_t WalkRowFrames = 4;

class _Unit : public _Char, public UnitWords {
  public:
    // The object constructor, then the unit's starting words; not complete
    // until its kind says so. The kind sets moveTicks, and the land
    // families add GroundMoveMask to moveMask and write cellCode 8.
    _Unit(int newId, int cellX, int cellY, int player);

    // --- overrides, in table order ------------------------------------------
    // Prepares a move to the cell, clamped onto the map; nothing moves
    // before MoveStep. Answers 1.
    int MoveTo(int cellX, int cellY) override;
    // The harvest order: delivery when an own drop-off stands on the cell or
    // the one below it, else the walk to the crop (1).
    int StartHarvest(int cellX, int cellY) override;
    // One movement tick; 1 when the move is over: arrived, or two searches
    // in a row found no way.
    int MoveStep() override;
    // The boarding action: walk next to the carrier (targetId), get in, ride.
    int BoardStep() override;
    // The first free land cell on the ring just outside the footprint, row
    // by row from the top, each row from the left.
    int FindFreeTileAround(int& outX, int& outY) override;
    // The idle look round: one facing step, counter-clockwise for even ids.
    int LookAround() override;
    int SpeedUp() override;
    // Frees its cells before the action runs, so its own cells read as land.
    void UnmarkTiles() override;
    int GetMoveDelay() override { return moveTicks; }
    int GetMoveCounter() override { return moveCount; }
    int GetPathWait() override { return pathWait; }
    int GetPathFailures() override { return pathFailures; }
    int GetBlockRetries() override { return blockRetries; }
    int GetBlockWait() override { return blockWait; }
    // A taken stop order also shows the standing picture.
    int TakeOrder() override;
    // The death animation; 1 once the last frame has been held.
    int Dying() override;
    // The root's end, after the strangers are dropped: every rider still
    // aboard dies with it.
    int Destroyed() override;
    // --- end of the overrides -----------------------------------------------

    void VisitWords(WordVisitor& visitor) override;

    // On the centre of its waypoint's cell, the next waypoint from the path
    // search: -1 when there is one to walk to (or the unit is still on its
    // way to the last). Without one the unit waits a while; the walk is over
    // (1) at the goal or after `giveUp` failed searches in a row, else it
    // tries again later (0).
    int SeekWaypoint(int32_t giveUp);
    // The pace of a machine's move: a path wait runs out first, then it
    // steps once every moveTicks ticks; true on a tick that steps.
    bool MovePaceDue();
    // A step that ran into a blocked cell, taken back to where it started:
    // the unit waits between tries and after a few asks for a fresh route.
    void TakeBackBlockedStep(int32_t oldX, int32_t oldY, int32_t oldOffsetX, int32_t oldOffsetY);
    // The occupancy marks at the end of a tick on the map: 16 on both cells
    // it overlaps while between cells, else cellCode; its id on its cell.
    void MarkOccupancy();
    // The standing picture for the facing (CF_FACING_FRAMES only).
    void FontAlignMent();
    // Pictures of four-facing sets look south or west; north, east and the
    // two eastern diagonals are those mirrored. Other facings keep the flag.
    void MirrorForFacing();
    // The rhythm of a shot drawn picture by picture, once a tick of the
    // firing step: 1, and not busy, while it reloads, else 0; `picture` is
    // set on the tick the next picture of the shot is due.
    int ShotPictureTick(bool& picture);
    // One turning step toward the direction; 1 when there is nothing to turn.
    int TurnToward(int direction);
    // The idle action of most kinds: re-issues the order an automatic attack
    // interrupted.
    void ResumeOrder();
    // A carrier lets its passengers out onto free cells round it, the last
    // first, after the strangers are dropped. Those that left are taken off
    // the list, which is compacted; the rest stay aboard. The number let
    // out.
    int UnloadPassengers();
    // A rider freed aboard leaves its id on the list, and the id may since
    // have been given to another object: every id whose object is not
    // riding in this carrier (in use, off the map, boarding with this
    // carrier as its target) comes off the list, which is compacted.
    void DropStrangers();
    // The hit points of every rider aboard halved, rounded down, after the
    // strangers are dropped: what a carrier's riders keep when it is lost.
    void HalvePassengers();

  protected:
    // The end every concrete Act shares: screen position and the marks; 1.
    int EndTick();
};
