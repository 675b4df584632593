// The path search: a bounded best-first flood on a framed step grid, the walk back, and the waypoint it gives.
#include "world/objects/path_finder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "world/map/map_layers.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"
#include "world/objects/char_words.h"
#include "world/record/map_size.h"
#include "world/record/world.h"

_PathFinder PathFinder;

namespace {

constexpr int SearchesPerFrame = 6;
constexpr int GroundBudget = 60;
constexpr int FlyingBudget = 30;
constexpr int OpenCapacity = GroundBudget;
constexpr int NextStepLimit = 65535;
constexpr int GoalRings = 3;
constexpr int RouteSteps = 4;  // the start and the three steps after it
// Never a step number (a search has fewer steps than the map has cells) and
// never below the step limit of NextStep.
constexpr uint16_t BlockedMark = 0xFFFF;
// Each step strictly lowers the step number, so a walk back never needs more
// than one step per cell; the cap only guards against a broken grid.
constexpr int WalkBackCap = MapCellCount;

// The step grid has a one-cell frame round the largest map, so a neighbour
// of any map cell indexes inside it: the frame and every cell past the map's
// size hold BlockedMark for good, and the map test becomes the mark test.
constexpr int GridSide = MapMaxSide + 2;
constexpr int GridCellCount = GridSide * GridSide;

// Neighbour order of every expansion and every walk-back step: north, east,
// south, west, then the diagonals from north-west clockwise.
constexpr std::array<int, 8> DirX = {0, 1, 0, -1, -1, 1, 1, -1};
constexpr std::array<int, 8> DirY = {-1, 0, 1, 0, -1, -1, 1, 1};
constexpr std::array<int, 8> DirOffset = [] {
    std::array<int, 8> offsets{};
    for (int d = 0; d < 8; ++d) offsets[d] = DirY[d] * GridSide + DirX[d];
    return offsets;
}();

// The open list is an array where taking an entry moves the last one into its
// place, and the entry taken is the nearest to the goal, the front one among
// equals. A position's key packs the distance above the position, so the
// smallest key is that entry. The smallest key of each group of eight
// positions and of all of them are kept: finding the entry reads one word,
// adding one updates two, and taking one out rescans at most two groups and
// the eight group keys, where a scan of the whole list would read up to 60.
constexpr int OpenSlots = 64;
constexpr int OpenGroupSize = 8;
constexpr int OpenGroups = OpenSlots / OpenGroupSize;
constexpr int PositionBits = 6;
constexpr uint64_t PositionMask = OpenSlots - 1;
constexpr uint64_t EmptyKey = std::numeric_limits<uint64_t>::max();
static_assert(OpenCapacity <= OpenSlots && OpenSlots == OpenGroups * OpenGroupSize);
static_assert(OpenGroups == 8 && OpenGroupSize == 8);  // SmallestOfEight

struct RouteCell {
    int32_t x;
    int32_t y;
    bool recorded;  // written by this search's walk back
};

// The work area every search reuses; nothing here outlives a search.
struct SearchWork {
    // Step number of each grid cell, (y + 1) * GridSide + x + 1, row by row
    // like the map layers; 0 unvisited, the start 1, or BlockedMark.
    std::array<uint16_t, GridCellCount> steps;
    // The map size whose cells the grid holds free of BlockedMark; 0 before
    // the first search, which always has a map of at least one cell.
    int gridWidth;
    int gridHeight;
    // The cells of the last search whose entry is not 0: clearing only those
    // costs a short search far less than clearing the whole grid.
    std::array<uint16_t, GridCellCount> touched;
    int touchedCount;
    // The key of each position, EmptyKey past the list and for the waiting
    // entry; the smallest of each group of positions and of all of them.
    std::array<uint64_t, OpenSlots> openKey;
    std::array<uint64_t, OpenGroups> openGroup;
    uint64_t openSmallest;
    std::array<int32_t, OpenCapacity> openX;
    std::array<int32_t, OpenCapacity> openY;
    int openCount;
    // The key of the last entry while it waits outside the groups.
    uint64_t pendingKey;
    bool openPending;
    std::array<RouteCell, RouteSteps + 1> route;  // indexed by step number
    int startX;
    int startY;
    int goalX;
    int goalY;
    int startCell;
    int goalCell;  // -1 for a goal off the map, which no cell matches
    // The smallest distance any map cell has to the goal: open keys count
    // from it, which keeps every key within 64 bits.
    uint64_t nearestPossible;
    // The map's size held to the grid: the same cells as IsOnMap, with the
    // header read once.
    int width;
    int height;
    // The routed object, looked up once per search: its blocking test runs
    // for nearly every cell the search touches.
    _Char* routed;
};

SearchWork Work;

// Exact for any int coordinates: each square fits in 63 bits, their sum in 64.
uint64_t SquaredDistance(int x, int y, int goalX, int goalY) {
    const int64_t dx = int64_t{x} - goalX;
    const int64_t dy = int64_t{y} - goalY;
    return static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy);
}

int GridCell(int x, int y) { return (y + 1) * GridSide + x + 1; }
int GridX(int cell) { return cell % GridSide - 1; }
int GridY(int cell) { return cell / GridSide - 1; }

int BlockedFor(_Char* object, int x, int y) {
    return !IsOnMap(x, y) || object == nullptr || object->IsBlocked(x, y) != 0 ? 1 : 0;
}

inline void Touch(int cell) { Work.touched[Work.touchedCount++] = static_cast<uint16_t>(cell); }

// Clears the last search's marks; a new map size also moves the blocked
// frame, so then the grid is made afresh.
void PrepareGrid() {
    if (Work.width == Work.gridWidth && Work.height == Work.gridHeight) {
        const int count = Work.touchedCount;
        Work.touchedCount = 0;
        // After a search that touched much of the map, clearing it row by
        // row beats visiting the touched cells one by one.
        if (count > Work.width * Work.height / 16) {
            for (int y = 0; y < Work.height; ++y) {
                uint16_t* row = &Work.steps[GridCell(0, y)];
                std::fill(row, row + Work.width, uint16_t{0});
            }
            return;
        }
        for (int i = 0; i < count; ++i) Work.steps[Work.touched[i]] = 0;
        return;
    }
    Work.touchedCount = 0;
    for (int y = -1; y <= MapMaxSide; ++y)
        for (int x = -1; x <= MapMaxSide; ++x) {
            const bool onMap = x >= 0 && y >= 0 && x < Work.width && y < Work.height;
            Work.steps[GridCell(x, y)] = onMap ? 0 : BlockedMark;
        }
    Work.gridWidth = Work.width;
    Work.gridHeight = Work.height;
}

// The routed object's answer for a map cell whose mark is still 0. Every
// blocking test runs a virtual call and a layer read, and a cell is looked at
// from up to eight sides, so a cell found blocked keeps BlockedMark; one the
// flood finds free gets its step at once.
inline bool AskRouted(int cell, int x, int y) {
    if (Work.routed != nullptr && Work.routed->IsBlocked(x, y) == 0) return false;
    Work.steps[cell] = BlockedMark;
    Touch(cell);
    return true;
}

inline uint64_t SmallestOfEight(const uint64_t* keys) {
    const uint64_t a = std::min(keys[0], keys[1]);
    const uint64_t b = std::min(keys[2], keys[3]);
    const uint64_t c = std::min(keys[4], keys[5]);
    const uint64_t d = std::min(keys[6], keys[7]);
    return std::min(std::min(a, b), std::min(c, d));
}

// After the key of a position rose or was emptied.
inline void RescanOpenGroup(int position) {
    const int group = position / OpenGroupSize;
    Work.openGroup[group] = SmallestOfEight(&Work.openKey[group * OpenGroupSize]);
}

inline void RescanOpenGroups() { Work.openSmallest = SmallestOfEight(Work.openGroup.data()); }

// Into an empty position.
inline void InsertOpenKey(int position, uint64_t key) {
    Work.openKey[position] = key;
    uint64_t& group = Work.openGroup[position / OpenGroupSize];
    group = std::min(group, key);
    Work.openSmallest = std::min(Work.openSmallest, key);
}

// The newest entry waits outside the groups until the next change: in a
// corridor it is nearly always the very next one taken, and then nothing
// else needs updating.
inline void AddOpen(int x, int y, uint64_t distance) {
    if (Work.openPending) InsertOpenKey(Work.openCount - 1, Work.pendingKey);
    const int position = Work.openCount++;
    Work.openX[position] = x;
    Work.openY[position] = y;
    Work.pendingKey = ((distance - Work.nearestPossible) << PositionBits) | static_cast<uint64_t>(position);
    Work.openPending = true;
}

// Gives the entry at `nearest` and moves the last entry, whose key is
// `lastKey`, into its place; the callers rescan what changed.
inline void TakeOpenAt(int nearest, int last, uint64_t lastKey, int& x, int& y) {
    x = Work.openX[nearest];
    y = Work.openY[nearest];
    Work.openX[nearest] = Work.openX[last];
    Work.openY[nearest] = Work.openY[last];
    Work.openKey[nearest] = (lastKey & ~PositionMask) | static_cast<uint64_t>(nearest);
}

// The entry nearest the goal, the front one among equals, taken out by
// moving the last entry into its place.
inline void TakeNearestOpen(int& x, int& y) {
    const int last = --Work.openCount;
    const int nearest = static_cast<int>(Work.openSmallest & PositionMask);
    if (Work.openPending) {
        Work.openPending = false;
        // The waiting entry is the last one; its position is empty.
        if (Work.pendingKey < Work.openSmallest) {
            x = Work.openX[last];
            y = Work.openY[last];
            return;
        }
        TakeOpenAt(nearest, last, Work.pendingKey, x, y);
        RescanOpenGroup(nearest);
        RescanOpenGroups();
        return;
    }
    TakeOpenAt(nearest, last, Work.openKey[last], x, y);
    Work.openKey[last] = EmptyKey;
    RescanOpenGroup(nearest);
    if (last / OpenGroupSize != nearest / OpenGroupSize) RescanOpenGroup(last);
    RescanOpenGroups();
}

// Best-first flood from the start; gives whether the goal was reached and
// leaves the cell nearest to the goal in bestX, bestY.
bool Flood(int budget, int& bestX, int& bestY) {
    PrepareGrid();
    Work.steps[Work.startCell] = 1;
    Touch(Work.startCell);
    Work.openKey.fill(EmptyKey);
    Work.openGroup.fill(EmptyKey);
    Work.openSmallest = EmptyKey;
    Work.openCount = 0;
    Work.openPending = false;
    uint64_t bestDistance = SquaredDistance(Work.startX, Work.startY, Work.goalX, Work.goalY);
    AddOpen(Work.startX, Work.startY, bestDistance);
    bestX = Work.startX;
    bestY = Work.startY;
    while (Work.openCount > 0) {
        int cellX = 0;
        int cellY = 0;
        TakeNearestOpen(cellX, cellY);
        const int cell = GridCell(cellX, cellY);
        uint16_t* centre = &Work.steps[cell];
        const auto next = static_cast<uint16_t>(*centre + 1);
        // Unrolled, every direction's offsets are constants.
#pragma GCC unroll 8
        for (int dir = 0; dir < 8; ++dir) {
            // Blocked, off the map or already reached.
            if (centre[DirOffset[dir]] != 0) continue;
            const int around = cell + DirOffset[dir];
            const int x = cellX + DirX[dir];
            const int y = cellY + DirY[dir];
            if (AskRouted(around, x, y)) continue;
            Work.steps[around] = next;
            Touch(around);
            const uint64_t distance = SquaredDistance(x, y, Work.goalX, Work.goalY);
            AddOpen(x, y, distance);
            if (distance < bestDistance) {
                bestDistance = distance;
                bestX = x;
                bestY = y;
            }
            const bool reached = around == Work.goalCell;
            if (reached || Work.openCount >= budget) return reached;
        }
    }
    return false;
}

// The walk-back step from a cell by the rule in full: the start is taken
// first, a cell not yet asked about is asked as the flood would have asked
// it (unvisited, it is no step of the route whatever the answer), and
// otherwise the smallest step below the limit wins, the first among equals.
// -1 where no neighbour qualifies.
int StepAroundAsking(int cell, int stepLimit) {
    int nextCell = -1;
    int nextStep = 0;
    for (int dir = 0; dir < 8; ++dir) {
        const int around = cell + DirOffset[dir];
        // Taken before any test: the object's own mark may block its cell
        // for it.
        if (around == Work.startCell) return around;
        const int s = Work.steps[around];
        if (s == BlockedMark) continue;
        if (s == 0) {
            AskRouted(around, GridX(cell) + DirX[dir], GridY(cell) + DirY[dir]);
            continue;
        }
        if (s < stepLimit && (nextStep == 0 || s < nextStep)) {
            nextCell = around;
            nextStep = s;
        }
    }
    return nextCell;
}

// Follows falling step numbers from the end cell to the start, recording
// the cells of steps 1-4. False when the start was not reached.
bool WalkBack(int endX, int endY, int stepLimit) {
    for (RouteCell& r : Work.route) r.recorded = false;
    // With every neighbour visited or blocked the rule needs no asking, and
    // since the start is the one cell of step 1, the smallest step picks it
    // whenever it is a neighbour, as taking it first does; that holds while
    // the limit lets step 1 through. Keys are step * 8 + direction: the
    // smallest is the first of the smallest steps, one below 8 is a
    // neighbour not asked about yet, and when the smallest step is not below
    // the limit (BlockedMark never is) no step is.
    const bool quick = stepLimit > 1;
    const auto limit = static_cast<uint32_t>(std::clamp(stepLimit, 0, int{BlockedMark}));
    int cell = GridCell(endX, endY);
    for (int walked = 0; walked < WalkBackCap; ++walked) {
        const int step = Work.steps[cell];
        if (step >= 1 && step <= RouteSteps) Work.route[step] = {GridX(cell), GridY(cell), true};
        if (cell == Work.startCell) return true;
        const uint16_t* centre = &Work.steps[cell];
        std::array<uint32_t, 8> key{};
#pragma GCC unroll 8
        for (int dir = 0; dir < 8; ++dir) key[dir] = uint32_t{centre[DirOffset[dir]]} << 3 | static_cast<uint32_t>(dir);
        // In pairs, so that the next cell is known soon after the loads.
        const uint32_t best = std::min(std::min(std::min(key[0], key[1]), std::min(key[2], key[3])),
                                       std::min(std::min(key[4], key[5]), std::min(key[6], key[7])));
        int nextCell = -1;
        if (!quick || best < 8)
            nextCell = StepAroundAsking(cell, stepLimit);
        else if (best >> 3 < limit)
            nextCell = cell + DirOffset[best & 7];
        if (nextCell < 0) return false;
        cell = nextCell;
    }
    return false;
}

// How far the waypoint may run along the first step's direction: the route
// cell index 2-4 where the straight run from the start ends.
int SkipStraightSteps(int endStep) {
    const int dx = Work.route[2].x - Work.route[1].x;
    const int dy = Work.route[2].y - Work.route[1].y;
    int i = 2;
    while (i < endStep && i < RouteSteps && Work.route[i + 1].recorded && Work.route[i + 1].x - Work.route[i].x == dx &&
           Work.route[i + 1].y - Work.route[i].y == dy)
        ++i;
    return i;
}

int GiveStart(int startX, int startY, int& outX, int& outY) {
    outX = startX;
    outY = startY;
    return 0;
}

// The first free cell on the rings 0-3 round the goal, each ring scanned row
// by row from the north, west to east; false when all are blocked.
bool FindFreeGoal(int& goalX, int& goalY) {
    // Beyond three cells off the map every ring cell is off it too, and the
    // ring arithmetic could overflow.
    if (goalX < -GoalRings || goalY < -GoalRings || goalX >= MapMaxSide + GoalRings || goalY >= MapMaxSide + GoalRings)
        return false;
    for (int k = 0; k <= GoalRings; ++k)
        for (int y = goalY - k; y <= goalY + k; ++y)
            for (int x = goalX - k; x <= goalX + k; ++x) {
                const bool onRing = x == goalX - k || x == goalX + k || y == goalY - k || y == goalY + k;
                if (onRing && !PathFinder.IsBlocked(x, y)) {
                    goalX = x;
                    goalY = y;
                    return true;
                }
            }
    return false;
}

}  // namespace

int IsBlockedForPath(int x, int y) { return BlockedFor(CharAt(PathFinder.routedId), x, y); }

int _PathFinder::IsBlocked(int x, int y) const { return BlockedFor(CharAt(routedId), x, y); }

int SearchPath(int startX, int startY, int goalX, int goalY, int& outX, int& outY, int budget, int stepLimit) {
    if (startX == goalX && startY == goalY) return GiveStart(startX, startY, outX, outY);
    // The start indexes the step grid; a caller off the map has no route.
    if (!IsOnMap(startX, startY)) return GiveStart(startX, startY, outX, outY);
    Work.startX = startX;
    Work.startY = startY;
    Work.goalX = goalX;
    Work.goalY = goalY;
    Work.routed = CharAt(PathFinder.routedId);
    Work.width = std::clamp(MapWidth(), 0, MapMaxSide);
    Work.height = std::clamp(MapHeight(), 0, MapMaxSide);
    Work.startCell = GridCell(startX, startY);
    const bool goalOnMap = static_cast<unsigned>(goalX) < static_cast<unsigned>(Work.width) &&
                           static_cast<unsigned>(goalY) < static_cast<unsigned>(Work.height);
    Work.goalCell = goalOnMap ? GridCell(goalX, goalY) : -1;
    // Across the map a distance varies by less than 2^42, so counted from
    // the smallest possible one it leaves room for the position in a key.
    Work.nearestPossible =
        SquaredDistance(std::clamp(goalX, 0, Work.width - 1), std::clamp(goalY, 0, Work.height - 1), goalX, goalY);
    int endX = 0;
    int endY = 0;
    const bool reached = Flood(std::clamp(budget, 1, OpenCapacity), endX, endY);
    if (reached) {
        endX = goalX;
        endY = goalY;
    }
    if (endX == startX && endY == startY) return GiveStart(startX, startY, outX, outY);
    if (!WalkBack(endX, endY, stepLimit) || !Work.route[2].recorded) return GiveStart(startX, startY, outX, outY);
    const int endStep = Work.steps[GridCell(endX, endY)];
    if (endStep == 2) {
        outX = endX;
        outY = endY;
        return 0;
    }
    const RouteCell& waypoint = Work.route[SkipStraightSteps(endStep)];
    outX = waypoint.x;
    outY = waypoint.y;
    const bool atEnd = (outX == goalX && outY == goalY) || (outX == endX && outY == endY);
    return atEnd ? 0 : 1;
}

int _PathFinder::NextStep(int fromX, int fromY, int toX, int toY, int& outX, int& outY, int id) {
    routedId = id;
    if (World.pathCount >= SearchesPerFrame) return 1;
    const _Char* object = CharAt(id);
    if (object == nullptr) return GiveStart(fromX, fromY, outX, outY);
    ++World.pathCount;
    const int budget = object->HasFlag(CF_FLYING) ? FlyingBudget : GroundBudget;
    int goalX = toX;
    int goalY = toY;
    // A blocked goal with no free cell near it is kept: the search then ends
    // at the reachable cell nearest to it.
    if (IsBlocked(goalX, goalY)) FindFreeGoal(goalX, goalY);
    return SearchPath(fromX, fromY, goalX, goalY, outX, outY, budget, NextStepLimit);
}
