/*
 * Checks the path search on small maps drawn as text: which waypoint it hands out, whether more of
 * the route follows, and how many searches it counts. A test draws the map, puts a unit on it, and
 * then asks for a step through Ask, or calls SearchPath directly to choose the budget. Two pieces
 * of shared state matter throughout: World.pathCount, which limits NextStep to six searches a
 * frame, and PathFinder.routedId, the unit whose blocking test decides which cells are free.
 * WalkTo chains the answers to show that single waypoints add up to a whole route.
 */
#include "world/path_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "tests/world/test_kinds.h"
#include "world/char_table.h"
#include "world/map_layers.h"
#include "world/world.h"

namespace {

using testing_support::CharFixture;
using testing_support::MakeTestChar;
using testing_support::TestCharAt;

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

// googletest uses this to print cells readably in failed comparisons.
std::ostream& operator<<(std::ostream& out, const Cell& c) { return out << "(" << c.x << ", " << c.y << ")"; }

// Map pictures, row 0 at the top; the picture is the whole map, so the cells
// round it are off the map. '.' land, '#' wall, 'S' the start, 'G' the goal,
// 'X' a goal on a wall, '@' start and goal on one cell, 'U' a start that
// carries the unit's own mark, which its blocking test sees.
using Picture = std::vector<std::string_view>;

struct Drawn {
    Cell start;
    Cell goal;
};

// One picture with the answer expected for it. A wantResult of 1 means the route goes on past the
// waypoint, or that the frame's searches were used up and the caller keeps its old one; 0 means
// the waypoint is where the route ends, be it the goal, the nearest reachable cell or the start
// itself.
struct Case {
    const char* what;
    Picture map;
    int countBefore;  // searches already run in this frame
    int budget;       // 0: NextStep; else SearchPath itself with this budget
    Cell want;
    int wantResult;
    int wantCount;
};

// Forgets that cells off the map are blocked, as a kind's own test might.
class ForgetfulChar final : public _Char {
  public:
    // The hit points matter: a unit with hp 0 counts as no live object, and NextStep would hand
    // back its start without searching.
    ForgetfulChar(int newId, int cellX, int cellY) : _Char(newId, cellX, cellY, 1) {
        kind = KIND_FOOTMAN;
        maxHp = hp = 100;
        moveMask = GroundMoveMask;
    }
    int IsBlocked(int cellX, int cellY) override {
        // The map check comes first, so the attribute is read only for cells that exist.
        return IsOnMap(cellX, cellY) && (GetCellAttr(cellX, cellY) & moveMask) != 0;
    }
};

class PathSearch : public CharFixture {
  protected:
    Drawn DrawMap(const Picture& rows) {
        Drawn d;
        // The size must be in place before the rows are rebuilt, and the rows before any cell is
        // written. The first row sets the width: a shorter row further down throws in at(), while
        // the extra characters of a longer one are ignored.
        MapHeader.width = static_cast<int32_t>(rows.at(0).size());
        MapHeader.height = static_cast<int32_t>(rows.size());
        RebuildMapRows();
        for (int y = 0; y < MapHeight(); ++y)
            for (int x = 0; x < MapWidth(); ++x) {
                const char c = rows[y].at(x);
                const bool wall = c == '#' || c == 'X';
                SetCellAttr(x, y, wall ? ATTR_BLOCKED : c == 'U' ? ATTR_LAND | ATTR_UNIT : ATTR_LAND);
                // Two separate tests rather than a choice, so that '@' sets both start and goal. A
                // picture without one of the marks leaves that cell at (0, 0).
                if (c == 'S' || c == '@' || c == 'U') d.start = {x, y};
                if (c == 'G' || c == 'X' || c == '@') d.goal = {x, y};
            }
        return d;
    }
    // A ground unit (or with CF_FLYING a flyer) that walls, water and other
    // units block.
    int MakeWalker(Cell at, int32_t traits = CF_UNIT) {
        const int id = MakeTestChar(KIND_FOOTMAN, at.x, at.y, 1, traits);
        // Set for flyers too, so that walls stop them as they stop a ground unit and only the
        // CF_FLYING trait differs between the two.
        TestCharAt(id).moveMask = GroundMoveMask;
        return id;
    }
    int MakeForgetful(Cell at) {
        // Built by hand instead of through MakeTestChar, because the table has to own an object of
        // the derived class for its IsBlocked to be called.
        const int id = AllocCharId();
        CharTable[id] = std::make_unique<ForgetfulChar>(id, at.x, at.y);
        return id;
    }
    // Each case on a fresh table, world and map.
    void Run(const std::vector<Case>& cases);
};

struct Answer {
    Cell out;
    int result;
};

// No map here has such a cell, so finding it in an answer proves that the search wrote nothing to
// its output.
constexpr Cell Untouched = {-77, -88};

// The output starts as Untouched and is passed by reference, which lets a caller tell a refused
// request from one answered with the start cell.
Answer Ask(Cell from, Cell to, int id) {
    Cell out = Untouched;
    const int result = PathFinder.NextStep(from.x, from.y, to.x, to.y, out.x, out.y, id);
    return {out, result};
}

// clang-format off
const std::vector<Case> EdgeCases = {
    {"seventh request in a frame", {
        "###############",
        "S.........G....",
        "###############"}, 6, 0, Untouched, 1, 6},
    {"start is the goal", {
        ".....",
        "..@..",
        "....."}, 0, 0, {2, 1}, 0, 1},
    {"goal on a wall: north-west of ring 1", {
        ".......",
        "S......",
        "...X...",
        "......."}, 0, 0, {2, 1}, 0, 1},
    {"goal on a wall: the row above before the goal's row", {
        "....S..",
        "..#....",
        "...X...",
        ".......",
        "......."}, 0, 0, {3, 1}, 0, 1},
    {"goal in a building: ring 2 when ring 1 is walled", {
        "S......",
        "..###..",
        "..#X#..",
        "..###..",
        "......."}, 0, 0, {1, 0}, 0, 1},
    {"goal walled beyond three rings: nearest reachable cell", {
        "............",
        "............",
        "..#######...",
        "..#######...",
        "..#######...",
        "..###X###..S",
        "..#######...",
        "..#######...",
        "..#######...",
        "............",
        "............"}, 0, 0, {9, 5}, 0, 1},
    {"corridor, goal 10 east", {
        "###############",
        "S.........G....",
        "###############"}, 0, 0, {3, 1}, 1, 1},
    {"corridor, goal 2 east", {
        "###############",
        "S.G............",
        "###############"}, 0, 0, {2, 1}, 0, 1},
    {"corridor, goal 1 east", {
        "###############",
        "SG.............",
        "###############"}, 0, 0, {1, 1}, 0, 1},
    {"start walled in on all eight sides", {
        ".....",
        ".###.",
        ".#S#.",
        ".###.",
        "....G"}, 0, 0, {2, 2}, 0, 1},
    // N is nearest and a dead end; taking it out moves NE, found last, in
    // front of NW. NE's side holds (7, 3), nearer than anything, before the
    // four-cell budget is spent; NW first would have found (3, 3) instead.
    {"equal distances: the front of the list after a removal", {
        ".....G....",
        "..........",
        "..........",
        "....###...",
        "..........",
        "....#S#...",
        "....###..."}, 0, 4, {7, 3}, 0, 0},
};

// A waypoint lies at most three cells away on one straight or diagonal line, and closer where the
// route turns. On the open diagonal from (0, 0) to (7, 7) the answer is (3, 3) with result 1.
// Round the wall, the unit at (1, 2) gets (3, 0), only two cells off, because the route turns from
// north-east to south-east there; asked again from (3, 0), it gets the goal (5, 2) with result 0.
const std::vector<Case> Routes = {
    {"straight east", {
        "..........",
        "S........G",
        ".........."}, 0, 0, {3, 1}, 1, 1},
    {"the start carries the unit's own mark", {
        "..........",
        "U........G",
        ".........."}, 0, 0, {3, 1}, 1, 1},
    {"diagonal", {
        "S.......",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        ".......G"}, 0, 0, {3, 3}, 1, 1},
    // Over the wall's north end, then down to the goal.
    {"round a wall, first waypoint", {
        ".......",
        "...#...",
        ".S.#.G.",
        "...#...",
        "......."}, 0, 0, {3, 0}, 1, 1},
    {"round a wall, second waypoint", {
        "...S...",
        "...#...",
        "...#.G.",
        "...#...",
        "......."}, 0, 0, {5, 2}, 0, 1},
    {"no path: the reachable cell nearest the goal", {
        "..........",
        "..........",
        ".....###..",
        "..S..#G#..",
        ".....###..",
        "..........",
        ".........."}, 0, 0, {4, 3}, 0, 1},
    {"no path and the start is nearest", {
        "..........",
        "..........",
        ".....###..",
        "....S#G#..",
        ".....###..",
        "..........",
        ".........."}, 0, 0, {4, 3}, 0, 1},
};
// clang-format on

void PathSearch::Run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // googletest has run this once for the whole test; running it again for each case keeps
        // units and counts of the previous picture out. It has to precede DrawMap and
        // SetPathCount, whose values must last until the search.
        SetUp();
        const Drawn d = DrawMap(c.map);
        const int id = MakeWalker(d.start);
        World.SetPathCount(c.countBefore);
        Answer a{Untouched, -1};
        // A budget of 0 goes through NextStep, which chooses the budget itself and counts the
        // search.
        if (c.budget == 0) {
            a = Ask(d.start, d.goal, id);
        } else {
            // SearchPath takes no unit, so the one whose blocking test applies must be named
            // first. It also leaves pathCount alone, hence a wantCount of 0 for such a case.
            PathFinder.routedId = id;
            a.result =
                SearchPath(d.start.x, d.start.y, d.goal.x, d.goal.y, a.out.x, a.out.y, c.budget, 65535);
        }
        EXPECT_EQ(a.out, c.want) << c.what;
        EXPECT_EQ(a.result, c.wantResult) << c.what;
        EXPECT_EQ(World.pathCount, c.wantCount) << c.what;
    }
}

TEST_F(PathSearch, EdgeCasesOnSmallMaps) { Run(EdgeCases); }

TEST_F(PathSearch, RoutesOnSmallMaps) { Run(Routes); }

const Picture Corridor = {
    "###############",
    "S.........G....",
    "###############",
};

TEST_F(PathSearch, SixSearchesAFrameThenTheCallerKeepsItsWaypointUntilTheNextFrame) {
    const Drawn d = DrawMap(Corridor);
    const int id = MakeWalker(d.start);
    // Asking from the goal itself uses up a search as well.
    EXPECT_EQ(Ask(d.goal, d.goal, id).out, d.goal);
    // Starts at 2 because the request from the goal was the first of the six, so i is also the
    // count expected after each call.
    for (int i = 2; i <= 6; ++i) {
        const Answer a = Ask(d.start, d.goal, id);
        EXPECT_EQ(a.out, (Cell{3, 1})) << i;
        EXPECT_EQ(World.pathCount, i);
    }
    // The refused call writes no waypoint and is not counted, yet returns 1, so the caller carries
    // on toward the waypoint it already has.
    const Answer seventh = Ask(d.start, d.goal, id);
    EXPECT_EQ(seventh.out, Untouched);
    EXPECT_EQ(seventh.result, 1);
    EXPECT_EQ(World.pathCount, 6);
    World.SetPathCount(0);  // the end of the frame
    const Answer next = Ask(d.start, d.goal, id);
    EXPECT_EQ(next.out, (Cell{3, 1}));
    EXPECT_EQ(next.result, 1);
    EXPECT_EQ(World.pathCount, 1);
}

TEST_F(PathSearch, AnIdThatIsNoLiveObjectGetsItsStartAndUsesNoSearch) {
    const Drawn d = DrawMap(Corridor);
    const int live = MakeWalker(d.start);
    const int freed = MakeWalker(d.start);
    FreeChar(freed);
    const int dead = MakeWalker(d.start);
    TestCharAt(dead).hp = 0;
    for (int id : {0, -1, 600, INT_MAX, INT_MIN, freed, dead}) {
        // Cleared for each id, so that the 0 expected below speaks for this request alone and the
        // limit of six cannot be what turned it away.
        World.SetPathCount(0);
        const Answer a = Ask(d.start, d.goal, id);
        EXPECT_EQ(a.out, d.start) << id;
        EXPECT_EQ(a.result, 0) << id;
        EXPECT_EQ(World.pathCount, 0) << id;
        // Cell (1, 1) is open land in the corridor. It reads as blocked because these calls name
        // no unit and go by the one of the preceding request, which is not alive.
        EXPECT_EQ(PathFinder.IsBlocked(1, 1), 1) << id;
        EXPECT_EQ(IsBlockedForPath(1, 1), 1) << id;
    }
    EXPECT_EQ(Ask(d.start, d.goal, live).out, (Cell{3, 1}));
    // After a request for the live unit the same cell is free again, and only the wall above it
    // blocks.
    EXPECT_EQ(PathFinder.IsBlocked(1, 1), 0);
    EXPECT_EQ(PathFinder.IsBlocked(1, 0), 1);
}

TEST_F(PathSearch, OffTheMapIsBlockedEvenForAKindWhoseOwnTestForgetsIt) {
    const Drawn d = DrawMap({
        "......",
        "...S..",
        "......",
    });
    const int id = MakeForgetful(d.start);
    // Confirms the premise: column 6 is one past the last of this six-column map, and the unit's
    // own test calls it free. The blocked answers below must therefore come from the path finder.
    ASSERT_EQ(CharAt(id)->IsBlocked(6, 1), 0);
    PathFinder.routedId = id;
    // The first four cells lie one step beyond the west, north, east and south edges; the others
    // are far out, up to the limits of int.
    for (Cell c : {Cell{-1, 0}, Cell{0, -1}, Cell{6, 1}, Cell{0, 3}, Cell{150, 0}, Cell{INT_MIN, INT_MAX}}) {
        EXPECT_EQ(IsBlockedForPath(c.x, c.y), 1) << c;
        EXPECT_EQ(PathFinder.IsBlocked(c.x, c.y), 1) << c;
    }
    EXPECT_EQ(IsBlockedForPath(5, 1), 0);
    // Toward a goal beyond the east edge the search stops at the edge.
    const Answer a = Ask(d.start, {12, 1}, id);
    // The goal's column 12 is seven past the last one, too far for three rings to touch the map,
    // so the reachable cell nearest the goal is taken.
    EXPECT_EQ(a.out, (Cell{5, 1}));
    EXPECT_EQ(a.result, 0);
}

TEST_F(PathSearch, GoalsOffTheMapLeadToTheNearestCellOnIt) {
    struct OffMap {
        const char* what;
        Cell from, goal, want;
    };
    // The fixture's open 20 x 15 map.
    const OffMap cases[] = {
        {"8 east of the map: no ring reaches it", {17, 7}, {25, 7}, {19, 7}},
        {"2 east of the map: the first free cell of ring 2", {17, 7}, {21, 7}, {19, 5}},
        {"just off the north-west corner: ring 1 holds the corner", {2, 2}, {-1, -1}, {0, 0}},
        {"as far north-east as an int goes", {18, 1}, {INT_MAX, INT_MIN}, {19, 0}},
        {"as far south-west as an int goes", {1, 13}, {INT_MIN, INT_MAX}, {0, 14}},
    };
    // In the second case the goal is (21, 7): ring 1 begins at column 20, still off the map, while
    // ring 2 begins at (19, 5), its north-west corner and the first cell tried. The int limits
    // check that measuring the distance to the goal does not overflow.
    for (const auto& [what, from, goal, want] : cases) {
        SetUp();
        const Answer a = Ask(from, goal, MakeWalker(from));
        EXPECT_EQ(a.out, want) << what;
        EXPECT_EQ(a.result, 0) << what;
    }
}

// clang-format off
const Picture ShortWall = {
    ".................",
    ".................",
    ".................",
    "........#........",
    "........#........",
    "........#........",
    "........#........",
    "........#........",
    ".......S#...G....",
    "........#........",
    "........#........",
    "........#........",
    "........#........",
    "........#........",
    ".................",
    ".................",
    "................."};
// The wall covers rows 2 to 14 here and 3 to 13 in ShortWall, one cell more at either end, with
// start and goal unchanged. That small difference is what separates the two budgets.
const Picture LongerWall = {
    ".................",
    ".................",
    "........#........",
    "........#........",
    "........#........",
    "........#........",
    "........#........",
    "........#........",
    ".......S#...G....",
    "........#........",
    "........#........",
    "........#........",
    "........#........",
    "........#........",
    "........#........",
    ".................",
    "................."};
// clang-format on

TEST_F(PathSearch, FlyersSearchWithHalfTheBudget) {
    struct Budget {
        const char* what;
        const Picture* map;
        int32_t traits;
        Cell want;
        int wantResult;
    };
    // Every cell nearer the goal than the start lies beyond the wall: round
    // an 11-cell wall both get there, round 13 cells only the ground unit's
    // 60 open cells reach it and the flyer's 30 are spent first.
    const Budget cases[] = {
        {"ground unit, 11-cell wall", &ShortWall, CF_UNIT, {7, 5}, 1},
        {"flyer, 11-cell wall", &ShortWall, CF_UNIT | CF_FLYING, {7, 5}, 1},
        {"ground unit, 13-cell wall", &LongerWall, CF_UNIT, {7, 5}, 1},
        {"flyer, 13-cell wall", &LongerWall, CF_UNIT | CF_FLYING, {7, 8}, 0},
    };
    for (const auto& [what, map, traits, want, wantResult] : cases) {
        SetUp();
        const Drawn d = DrawMap(*map);
        const Answer a = Ask(d.start, d.goal, MakeWalker(d.start, traits));
        // Success shows as (7, 5), three cells north along the wall with more to come; a spent
        // budget shows as the start (7, 8) with result 0.
        EXPECT_EQ(a.out, want) << what;
        EXPECT_EQ(a.result, wantResult) << what;
    }
}

TEST_F(PathSearch, ABudgetOutsideOneToSixtyIsHeldToIt) {
    const Drawn d = DrawMap(LongerWall);
    // Set once for all the budgets, since nothing in the loop rebuilds the table or asks for
    // another unit.
    PathFinder.routedId = MakeWalker(d.start);
    struct Held {
        int budget;
        Cell want;
        int wantResult;
    };
    // Above 60 the search runs as with 60 and gets round the wall; below 1 as
    // with 1, so the first neighbour, farther from the goal than the start,
    // fills the list.
    for (const auto& [budget, want, wantResult] :
         {Held{1000, {7, 5}, 1}, Held{INT_MAX, {7, 5}, 1}, Held{0, {7, 8}, 0}, Held{INT_MIN, {7, 8}, 0}}) {
        Cell out = Untouched;
        EXPECT_EQ(SearchPath(d.start.x, d.start.y, d.goal.x, d.goal.y, out.x, out.y, budget, 65535),
                  wantResult)
            << budget;
        EXPECT_EQ(out, want) << budget;
    }
}

struct Walk {
    bool arrived = false;
    int calls = 0;
    std::vector<Cell> passed;  // every cell the unit crossed, the start first
    std::vector<int> results;
};

// Moves to each waypoint as the unit's movement would, one frame per search.
Walk WalkTo(int id, Cell from, Cell goal, int maxCalls) {
    Walk w;
    Cell at = from;
    w.passed.push_back(at);
    while (w.calls < maxCalls && !(at == goal)) {
        // Without this the seventh call would be refused and give back Untouched, and a walk may
        // take up to twelve.
        World.SetPathCount(0);
        const Answer a = Ask(at, goal, id);
        ++w.calls;
        w.results.push_back(a.result);
        const int dx = a.out.x - at.x;
        const int dy = a.out.y - at.y;
        // The walk below moves by one fixed step per cell, so it relies on each waypoint lying on
        // a straight or diagonal line.
        EXPECT_TRUE(dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy))
            << "not straight: " << at << " to " << a.out;
        EXPECT_LE(std::max(std::abs(dx), std::abs(dy)), 3) << at << " to " << a.out;
        // An answer equal to the present cell means nothing nearer can be reached; asking again
        // would change nothing, so the walk ends without arriving.
        if (a.out == at) break;
        // The sign of each distance gives the step: dx = -3 and dy = 3 become (-1, 1), taken three
        // times.
        const int sx = (dx > 0) - (dx < 0);
        const int sy = (dy > 0) - (dy < 0);
        while (!(at == a.out)) {
            at = {at.x + sx, at.y + sy};
            w.passed.push_back(at);
        }
    }
    w.arrived = at == goal;
    return w;
}

// Each map has one cell the route must cross. The first wall fills rows 1 to 12, so from row 7 its
// south end at row 13 is six rows away and its north end seven. The second wall runs from edge to
// edge, and its gap in row 3 is the only way through.
TEST_F(PathSearch, WalkingFromWaypointToWaypointReachesTheGoal) {
    struct WalkCase {
        const char* what;
        Picture map;
        Cell mustPass;
        int maxCalls;
    };
    // clang-format off
    const WalkCase cases[] = {
        {"round the nearer end of a wall", {
            "....................",
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "....S.....#....G....",
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "....................",
            "...................."}, {10, 13}, 12},
        {"through a ford", {
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "....................",
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "...S......#.....G...",
            "..........#.........",
            "..........#.........",
            "..........#.........",
            "..........#........."}, {10, 3}, 12},
    };
    // clang-format on
    for (const WalkCase& c : cases) {
        SetUp();
        const Drawn d = DrawMap(c.map);
        const Walk w = WalkTo(MakeWalker(d.start), d.start, d.goal, c.maxCalls);
        EXPECT_TRUE(w.arrived) << c.what << " after " << w.calls << " calls";
        // Looks at the cells between waypoints as well, since a straight stretch could cut through
        // a wall even when both its ends are free.
        for (Cell p : w.passed)
            EXPECT_EQ(GetCellAttr(p.x, p.y) & GroundMoveMask, 0) << c.what << " crossed " << p;
        EXPECT_NE(std::find(w.passed.begin(), w.passed.end(), c.mustPass), w.passed.end()) << c.what;
        // No answer gives up on the way: only the last, at the goal, is 0.
        for (size_t i = 0; i + 1 < w.results.size(); ++i)
            EXPECT_EQ(w.results[i], 1) << c.what << " call " << i;
        EXPECT_EQ(w.results.back(), 0) << c.what;
    }
}

}  // namespace
