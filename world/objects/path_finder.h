#pragma once
// The path search. A moving object standing on a cell centre asks for its
// next waypoint, a cell at most three steps away on a straight line along a
// route a small best-first grid search finds toward its goal; the route
// itself is not kept. Each object's own IsBlocked decides which cells it may
// enter. The search is integer-only, visits neighbours in one fixed order
// and breaks every tie the same way, so every machine of a network game
// finds the same route.
#include <cstdint>

class _PathFinder {
  public:
    // 1 without searching and without touching the outputs once six searches
    // have run in this frame (the caller keeps its waypoint and asks again);
    // otherwise SearchPath toward the goal, or toward the first free cell on
    // the square rings 1-3 round it when the goal itself is blocked, with a
    // budget of 30 open cells for a flying object and 60 for any other. An
    // id that is not a live object gets its start and 0 and uses up no
    // search.
    int NextStep(int fromX, int fromY, int toX, int toY, int& outX, int& outY, int id);
    // 1 off the map, for an id that is no live object, or where the routed
    // object is blocked.
    int IsBlocked(int x, int y) const;

    int32_t routedId = 0;  // the object whose IsBlocked every search asks
};

extern _PathFinder PathFinder;

// The blocking test of the search: the routed object's IsBlocked, and
// always 1 off the map, so no object's test can let the search leave the
// grid.
int IsBlockedForPath(int x, int y);

// Searches from the start toward the goal with at most `budget` (1-60) open
// cells and writes the waypoint. 1: the waypoint is an intermediate cell of
// a route that goes on; 0: it is where the found route ends (the goal, or
// the reachable cell nearest to it), or the start itself when no nearer cell
// was reached or the start is off the map. Only step numbers below
// `stepLimit` are followed back.
int SearchPath(int startX, int startY, int goalX, int goalY, int& outX, int& outY, int budget, int stepLimit);
