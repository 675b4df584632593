#include "world/path_finder.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "world/char.h"
#include "world/char_table.h"
#include "world/char_words.h"
#include "world/map_layers.h"
#include "world/map_size.h"
#include "world/world.h"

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

// Neighbour order of every expansion and every walk-back step: north, east,
// south, west, then the diagonals from north-west clockwise.
constexpr std::array<int, 8> DirX = {0, 1, 0, -1, -1, 1, 1, -1};
constexpr std::array<int, 8> DirY = {-1, 0, 1, 0, -1, -1, 1, 1};

struct RouteCell {
    int32_t x;
    int32_t y;
    bool recorded;  // written by this search's walk back
};

// Walks the eight neighbours of one cell; dir 8 is past the last.
struct SearchCursor {
    int centreX;
    int centreY;
    int dir;
    int x;
    int y;
};

// The work area every search reuses; nothing here outlives a search.
struct SearchWork {
    // Step number of each cell, x * 150 + y; 0 unvisited, the start 1, or
    // BlockedMark.
    std::array<uint16_t, MapCellCount> steps;
    // The cells of the last search whose entry is not 0: clearing only those
    // costs a short search far less than clearing the whole grid.
    std::array<int32_t, MapCellCount> touched;
    int touchedCount;
    // The open list, one array per field, so that the scan for the nearest
    // entry reads the distances alone.
    std::array<uint64_t, OpenCapacity> openDistance;  // squared, to the goal
    std::array<int32_t, OpenCapacity> openX;
    std::array<int32_t, OpenCapacity> openY;
    int openCount;
    std::array<RouteCell, RouteSteps + 1> route;  // indexed by step number
    int startX;
    int startY;
    int goalX;
    int goalY;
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

int StepIndex(int x, int y) { return x * MapMaxSide + y; }

int BlockedFor(_Char* object, int x, int y) {
    return !IsOnMap(x, y) || object == nullptr || object->IsBlocked(x, y) != 0 ? 1 : 0;
}

// The routed object's answer for a cell, asked at most once per search:
// every blocking test runs a virtual call and a layer read, and a cell is
// looked at from up to eight sides. A cell found blocked keeps BlockedMark in
// the step grid; one that holds a step was found free. The map test comes
// first, so no object's test can make the search read outside the grid.
void Touch(int index) { Work.touched[Work.touchedCount++] = index; }

void ClearSteps() {
    for (int i = 0; i < Work.touchedCount; ++i) Work.steps[Work.touched[i]] = 0;
    Work.touchedCount = 0;
}

bool AskRouted(uint16_t& mark, int x, int y) {
    if (Work.routed != nullptr && Work.routed->IsBlocked(x, y) == 0) return false;
    mark = BlockedMark;
    Touch(StepIndex(x, y));
    return true;
}

inline bool IsOnSearchMap(int x, int y) {
    return static_cast<unsigned>(x) < static_cast<unsigned>(Work.width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(Work.height);
}

inline bool IsBlockedInSearch(int x, int y) {
    if (!IsOnSearchMap(x, y)) return true;
    uint16_t& mark = Work.steps[StepIndex(x, y)];
    if (mark != 0) return mark == BlockedMark;
    return AskRouted(mark, x, y);
}

SearchCursor StartCursor(int x, int y) { return {x, y, 0, x + DirX[0], y + DirY[0]}; }

void RotateSearchDir(SearchCursor& cursor) {
    ++cursor.dir;
    if (cursor.dir < 8) {
        cursor.x = cursor.centreX + DirX[cursor.dir];
        cursor.y = cursor.centreY + DirY[cursor.dir];
    }
}

void AddOpen(int x, int y, uint64_t distance) {
    Work.openDistance[Work.openCount] = distance;
    Work.openX[Work.openCount] = x;
    Work.openY[Work.openCount] = y;
    ++Work.openCount;
}

// The entry nearest the goal, the front one among equals, taken out by
// moving the last entry into its place.
void TakeNearestOpen(int& x, int& y) {
    int nearest = 0;
    uint64_t nearestDistance = Work.openDistance[0];
    for (int i = 1; i < Work.openCount; ++i) {
        const uint64_t d = Work.openDistance[i];
        const bool nearer = d < nearestDistance;
        nearestDistance = nearer ? d : nearestDistance;
        nearest = nearer ? i : nearest;
    }
    x = Work.openX[nearest];
    y = Work.openY[nearest];
    const int last = --Work.openCount;
    Work.openDistance[nearest] = Work.openDistance[last];
    Work.openX[nearest] = Work.openX[last];
    Work.openY[nearest] = Work.openY[last];
}

// Best-first flood from the start; gives whether the goal was reached and
// leaves the cell nearest to the goal in bestX, bestY.
bool Flood(int budget, int& bestX, int& bestY) {
    ClearSteps();
    Work.steps[StepIndex(Work.startX, Work.startY)] = 1;
    Touch(StepIndex(Work.startX, Work.startY));
    Work.openCount = 0;
    uint64_t bestDistance = SquaredDistance(Work.startX, Work.startY, Work.goalX, Work.goalY);
    AddOpen(Work.startX, Work.startY, bestDistance);
    bestX = Work.startX;
    bestY = Work.startY;
    while (Work.openCount > 0) {
        int cellX = 0;
        int cellY = 0;
        TakeNearestOpen(cellX, cellY);
        const int next = Work.steps[StepIndex(cellX, cellY)] + 1;
        for (SearchCursor c = StartCursor(cellX, cellY); c.dir < 8; RotateSearchDir(c)) {
            if (IsBlockedInSearch(c.x, c.y)) continue;
            uint16_t& step = Work.steps[StepIndex(c.x, c.y)];
            if (step != 0) continue;
            step = static_cast<uint16_t>(next);
            Touch(StepIndex(c.x, c.y));
            const uint64_t distance = SquaredDistance(c.x, c.y, Work.goalX, Work.goalY);
            AddOpen(c.x, c.y, distance);
            if (distance < bestDistance) {
                bestDistance = distance;
                bestX = c.x;
                bestY = c.y;
            }
            const bool reached = c.x == Work.goalX && c.y == Work.goalY;
            if (reached || Work.openCount >= budget) return reached;
        }
    }
    return false;
}

// Follows falling step numbers from the end cell to the start, recording
// the cells of steps 1-4. False when the start was not reached.
bool WalkBack(int endX, int endY, int stepLimit) {
    for (RouteCell& r : Work.route) r.recorded = false;
    int x = endX;
    int y = endY;
    for (int walked = 0; walked < WalkBackCap; ++walked) {
        const int step = Work.steps[StepIndex(x, y)];
        if (step >= 1 && step <= RouteSteps) Work.route[step] = {x, y, true};
        if (x == Work.startX && y == Work.startY) return true;
        int nextX = 0;
        int nextY = 0;
        int nextStep = 0;
        for (SearchCursor c = StartCursor(x, y); c.dir < 8; RotateSearchDir(c)) {
            // Taken before any test: the object's own mark may block its
            // cell for it.
            if (c.x == Work.startX && c.y == Work.startY) {
                nextX = c.x;
                nextY = c.y;
                nextStep = 1;
                break;
            }
            if (IsBlockedInSearch(c.x, c.y)) continue;
            const int s = Work.steps[StepIndex(c.x, c.y)];
            if (s != 0 && s < stepLimit && (nextStep == 0 || s < nextStep)) {
                nextX = c.x;
                nextY = c.y;
                nextStep = s;
            }
        }
        if (nextStep == 0) return false;
        x = nextX;
        y = nextY;
    }
    return false;
}

// How far the waypoint may run along the first step's direction: the route
// cell index 2-4 where the straight run from the start ends.
int SkipStraightSteps(int endStep) {
    const int dx = Work.route[2].x - Work.route[1].x;
    const int dy = Work.route[2].y - Work.route[1].y;
    int i = 2;
    while (i < endStep && i < RouteSteps && Work.route[i + 1].recorded &&
           Work.route[i + 1].x - Work.route[i].x == dx && Work.route[i + 1].y - Work.route[i].y == dy)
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
    if (goalX < -GoalRings || goalY < -GoalRings || goalX >= MapMaxSide + GoalRings ||
        goalY >= MapMaxSide + GoalRings)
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

int SearchPath(int startX, int startY, int goalX, int goalY, int& outX, int& outY, int budget,
               int stepLimit) {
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
    int endX = 0;
    int endY = 0;
    const bool reached = Flood(std::clamp(budget, 1, OpenCapacity), endX, endY);
    if (reached) {
        endX = goalX;
        endY = goalY;
    }
    if (endX == startX && endY == startY) return GiveStart(startX, startY, outX, outY);
    if (!WalkBack(endX, endY, stepLimit) || !Work.route[2].recorded)
        return GiveStart(startX, startY, outX, outY);
    const int endStep = Work.steps[StepIndex(endX, endY)];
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
