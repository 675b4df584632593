/*
 * Checks the path search against small drawn maps, whole walks and a second, plainer version of
 * the same rules. A picture is turned into map cells, a unit is placed on its start, and the
 * waypoint, the result and the frame's search count are compared with what the case wants.
 * NextStep is given the unit's id, while a direct call of SearchPath needs PathFinder.routedId set
 * first. The map, the object table, the search count and the routed id are shared state, so tests
 * that loop over several maps call SetUp again before each new one. The last test runs SearchPath
 * and PlainSearch on random maps with one recording unit; both must give the same answer and ask
 * about new cells in the same order.
 */
#include "world/objects/path_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "tests/support/test_kinds.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/record/map_size.h"
#include "world/record/world.h"

namespace {

using testing_support::CharFixture;
using testing_support::MakeTestChar;
using testing_support::TestCharAt;

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

// Must stay in the same namespace as Cell, where GoogleTest finds it by argument lookup; otherwise
// failures would print raw bytes instead of coordinates.
std::ostream& operator<<(std::ostream& out, const Cell& c) { return out << "(" << c.x << ", " << c.y << ")"; }

// Map pictures, row 0 at the top; the picture is the whole map, so the cells
// round it are off the map. '.' land, '#' wall, 'S' the start, 'G' the goal,
// 'X' a goal on a wall, '@' start and goal on one cell, 'U' a start that
// carries the unit's own mark, which its blocking test sees.
using Picture = std::vector<std::string_view>;

// A mark that the picture lacks leaves its cell at (0, 0), so a test that draws no goal must not
// use the goal.
struct Drawn {
    Cell start;
    Cell goal;
};

struct Case {
    const char* what;
    Picture map;
    int countBefore;  // searches already run in this frame
    int budget;       // 0: NextStep; else SearchPath itself with this budget
    Cell want;
    // 0 when the waypoint ends the route or is the start itself, 1 when the route goes on after it
    // or the frame has no search left.
    int wantResult;
    int wantCount;
};

// Forgets that cells off the map are blocked, as a kind's own test might.
class ForgetfulChar final : public _Char {
  public:
    ForgetfulChar(int newId, int cellX, int cellY) : _Char(newId, cellX, cellY, 1) {
        kind = KIND_FOOTMAN;
        maxHp = hp = 100;
        moveMask = GroundMoveMask;
    }
    // The range test comes first, so attributes are read for cells on the map alone; any other
    // cell falls through to 0, which means free.
    int IsBlocked(int cellX, int cellY) override {
        return IsOnMap(cellX, cellY) && (GetCellAttr(cellX, cellY) & moveMask) != 0;
    }
};

class PathSearch : public CharFixture {
  protected:
    Drawn DrawMap(const Picture& rows) {
        Drawn d;
        // The first row sets the width for the whole map. An empty picture or a row shorter than
        // the first makes at() throw, while anything beyond that width in a longer row is ignored.
        MapHeader.width = static_cast<int32_t>(rows.at(0).size());
        MapHeader.height = static_cast<int32_t>(rows.size());
        RebuildMapRows();
        for (int y = 0; y < MapHeight(); ++y)
            for (int x = 0; x < MapWidth(); ++x) {
                const char c = rows[y].at(x);
                const bool wall = c == '#' || c == 'X';
                // A goal drawn as 'X' lies on a blocked cell, unlike 'G', which stays open land
                // even when walls enclose it.
                SetCellAttr(x, y, wall ? ATTR_BLOCKED : c == 'U' ? ATTR_LAND | ATTR_UNIT : ATTR_LAND);
                if (c == 'S' || c == '@' || c == 'U') d.start = {x, y};
                if (c == 'G' || c == 'X' || c == '@') d.goal = {x, y};
            }
        return d;
    }
    // A ground unit (or with CF_FLYING a flyer) that walls, water and other
    // units block.
    int MakeWalker(Cell at, int32_t traits = CF_UNIT) {
        const int id = MakeTestChar(KIND_FOOTMAN, at.x, at.y, 1, traits);
        // Flyers get the ground mask too, so in the budget test both kinds face the same wall and
        // differ in how long they may search.
        TestCharAt(id).moveMask = GroundMoveMask;
        return id;
    }
    int MakeForgetful(Cell at) {
        const int id = AllocCharId();
        // The table entry owns the object, and the id serves both as its index and as the object's
        // own id, so the two must agree.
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

// Both coordinates are negative and so no map cell: finding this value after a call shows that the
// call wrote no waypoint.
constexpr Cell Untouched = {-77, -88};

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

// A waypoint lies at most three cells along the first straight run of the route. Straight east the
// route has nine steps, so the answer is (3, 1) with result 1. Round the wall the run from (1, 2)
// goes through (2, 1) to (3, 0) and ends there, because the route then turns down to the goal.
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
        SetUp();
        const Drawn d = DrawMap(c.map);
        const int id = MakeWalker(d.start);
        // Set after SetUp, which prepares the world anew. A case that starts with 6 finds the
        // frame's searches used up.
        World.SetPathCount(c.countBefore);
        Answer a{Untouched, -1};
        if (c.budget == 0) {
            a = Ask(d.start, d.goal, id);
        } else {
            // SearchPath takes no id, so the unit whose blocking test it asks must be named here.
            // Called this way it leaves the frame's count alone, which is why such a case wants a
            // count of 0.
            PathFinder.routedId = id;
            // The last argument limits the step numbers that the way back may follow; 65535 lies
            // far above the number of cells in these pictures, so it cuts nothing off.
            a.result = SearchPath(d.start.x, d.start.y, d.goal.x, d.goal.y, a.out.x, a.out.y, c.budget, 65535);
        }
        EXPECT_EQ(a.out, c.want) << c.what;
        EXPECT_EQ(a.result, c.wantResult) << c.what;
        EXPECT_EQ(World.pathCount, c.wantCount) << c.what;
    }
}

TEST_F(PathSearch, EdgeCasesOnSmallMaps) { Run(EdgeCases); }

TEST_F(PathSearch, RoutesOnSmallMaps) { Run(Routes); }

// From (0, 1) to (10, 1) there is a single way, so a search that runs answers (3, 1), three cells
// along, with result 1.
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
    // Starts at 2 because the request from the goal was the first search, so the count equals i
    // after each pass.
    for (int i = 2; i <= 6; ++i) {
        const Answer a = Ask(d.start, d.goal, id);
        EXPECT_EQ(a.out, (Cell{3, 1})) << i;
        EXPECT_EQ(World.pathCount, i);
    }
    // The refused request leaves the output as it was, returns 1 and does not raise the count, so
    // a caller goes on toward the waypoint it already has.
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

// Ids outside the table's live entries, a freed unit and one without hit points are treated alike:
// the answer is the start with result 0, and the frame keeps its searches for others.
TEST_F(PathSearch, AnIdThatIsNoLiveObjectGetsItsStartAndUsesNoSearch) {
    const Drawn d = DrawMap(Corridor);
    const int live = MakeWalker(d.start);
    const int freed = MakeWalker(d.start);
    FreeChar(freed);
    const int dead = MakeWalker(d.start);
    TestCharAt(dead).hp = 0;
    for (int id : {0, -1, 600, INT_MAX, INT_MIN, freed, dead}) {
        // Reset for each id, so that the 0 expected below shows this very request went uncounted.
        World.SetPathCount(0);
        const Answer a = Ask(d.start, d.goal, id);
        EXPECT_EQ(a.out, d.start) << id;
        EXPECT_EQ(a.result, 0) << id;
        EXPECT_EQ(World.pathCount, 0) << id;
        // (1, 1) is open corridor, yet it counts as blocked because no live object is there to be
        // asked.
        EXPECT_EQ(PathFinder.IsBlocked(1, 1), 1) << id;
        EXPECT_EQ(IsBlockedForPath(1, 1), 1) << id;
    }
    // A live id routes normally after all the failed ones: the corridor cell is free again and the
    // wall above it still blocks.
    EXPECT_EQ(Ask(d.start, d.goal, live).out, (Cell{3, 1}));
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
    // Shows first that the unit itself calls a cell past the edge free, so the 1s below can come
    // only from the path search's own range test.
    ASSERT_EQ(CharAt(id)->IsBlocked(6, 1), 0);
    PathFinder.routedId = id;
    for (Cell c : {Cell{-1, 0}, Cell{0, -1}, Cell{6, 1}, Cell{0, 3}, Cell{150, 0}, Cell{INT_MIN, INT_MAX}}) {
        EXPECT_EQ(IsBlockedForPath(c.x, c.y), 1) << c;
        EXPECT_EQ(PathFinder.IsBlocked(c.x, c.y), 1) << c;
    }
    // Guards against a test that passes because everything is blocked: the last column is still
    // free.
    EXPECT_EQ(IsBlockedForPath(5, 1), 0);
    // Toward a goal beyond the east edge the search stops at the edge.
    const Answer a = Ask(d.start, {12, 1}, id);
    EXPECT_EQ(a.out, (Cell{5, 1}));
    EXPECT_EQ(a.result, 0);
}

TEST_F(PathSearch, GoalsOffTheMapLeadToTheNearestCellOnIt) {
    // A goal that cannot be entered is replaced by the first free cell of the rings round it, up
    // to three cells out. For (21, 7) ring 1 spans columns 20 to 22, all off the 20-wide map; ring
    // 2 begins at column 19 and row 5, so (19, 5) is taken. For (25, 7) even ring 3 stops at
    // column 22, and the search ends at the reachable cell nearest the goal, (19, 7).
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
    for (const auto& [what, from, goal, want] : cases) {
        // Brings back the fixture's open map and an empty table, so units from earlier cases
        // cannot stand in the way.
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
// One cell longer at each end than ShortWall. That is enough to use up the smaller budget before a
// cell nearer the goal is found.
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
    // The way round starts with three steps north along the wall, from (7, 8) to (7, 5), hence
    // result 1. The flyer that runs out has found nothing nearer than its start, so it gets (7, 8)
    // with result 0.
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
        EXPECT_EQ(a.out, want) << what;
        EXPECT_EQ(a.result, wantResult) << what;
    }
}

TEST_F(PathSearch, ABudgetOutsideOneToSixtyIsHeldToIt) {
    const Drawn d = DrawMap(LongerWall);
    // One unit and one map serve all the budgets, since a direct SearchPath call moves nobody.
    PathFinder.routedId = MakeWalker(d.start);
    // With a budget of 1 the first cell found is (7, 7), due north. Its squared distance to the
    // goal at (12, 8) is 25 + 1 = 26 against the start's 25, so the start stays the best cell and
    // is returned with 0.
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
        EXPECT_EQ(SearchPath(d.start.x, d.start.y, d.goal.x, d.goal.y, out.x, out.y, budget, 65535), wantResult)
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
    // maxCalls bounds the walk, so a unit sent back and forth fails the test instead of looping
    // for ever.
    Walk w;
    Cell at = from;
    w.passed.push_back(at);
    while (w.calls < maxCalls && !(at == goal)) {
        // Without a new frame for each request the seventh one would be refused and leave the
        // output untouched.
        World.SetPathCount(0);
        const Answer a = Ask(at, goal, id);
        ++w.calls;
        w.results.push_back(a.result);
        const int dx = a.out.x - at.x;
        const int dy = a.out.y - at.y;
        // A waypoint must lie in one of the eight directions, because the unit moves to it by
        // repeating one single step.
        EXPECT_TRUE(dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy)) << "not straight: " << at << " to " << a.out;
        EXPECT_LE(std::max(std::abs(dx), std::abs(dy)), 3) << at << " to " << a.out;
        // An answer equal to the unit's own cell means the search has given up, so the walk ends
        // with arrived still false.
        if (a.out == at) break;
        // The signs of the offsets give that step: an offset of (3, -3) becomes (1, -1), taken
        // three times. Each cell on the way is noted, so that a waypoint placed behind a wall
        // shows up.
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

TEST_F(PathSearch, WalkingFromWaypointToWaypointReachesTheGoal) {
    struct WalkCase {
        const char* what;
        Picture map;
        // A cell that the right route has to cross. In the first map the wall fills rows 1 to 12
        // of column 10, so from row 7 the gap at row 13 is six rows away and the one at row 0
        // seven. In the second, row 3 is the wall's only opening.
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
        for (Cell p : w.passed) EXPECT_EQ(GetCellAttr(p.x, p.y) & GroundMoveMask, 0) << c.what << " crossed " << p;
        EXPECT_NE(std::find(w.passed.begin(), w.passed.end(), c.mustPass), w.passed.end()) << c.what;
        // No answer gives up on the way: only the last, at the goal, is 0.
        for (size_t i = 0; i + 1 < w.results.size(); ++i) EXPECT_EQ(w.results[i], 1) << c.what << " call " << i;
        // The list is never empty here, as start and goal differ in both maps and WalkTo therefore
        // asks at least once.
        EXPECT_EQ(w.results.back(), 0) << c.what;
    }
}

// A ground unit that notes every cell it is asked about.
class RecordingChar final : public _Char {
  public:
    RecordingChar(int newId, int cellX, int cellY) : _Char(newId, cellX, cellY, 1) {
        kind = KIND_FOOTMAN;
        maxHp = hp = 100;
        moveMask = GroundMoveMask;
    }
    // Passes on the base answer unchanged, so that recording does not alter the search being
    // watched.
    int IsBlocked(int cellX, int cellY) override {
        asked.push_back({cellX, cellY});
        return _Char::IsBlocked(cellX, cellY);
    }
    // Grows with each question until the test clears it, which has to happen before each search
    // that is to be compared.
    std::vector<Cell> asked;
};

// The search rules written out plainly, with a scan of the whole open list,
// to hold SearchPath to on maps far larger than a picture.
class PlainSearch {
  public:
    // Expects PathFinder.routedId to be set already, as SearchPath does. Flood marks cells outward
    // from the start, WalkBack follows the marks home and notes the first steps, and Run picks the
    // waypoint from those.
    Answer Run(Cell start, Cell goal, int budget, int stepLimit);
    // Not reset by Run: it adds up over all searches, so the test can tell at the end whether ties
    // came up often enough.
    int tiedTakes = 0;  // takes that chose among several nearest entries

  private:
    struct Open {
        Cell at;
        uint64_t distance;
    };
    bool OnMap(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < mapWidth && c.y < mapHeight; }
    // Valid only for cells that pass OnMap; callers test that, or Blocked, before they look at a
    // mark.
    int& Mark(Cell c) { return marks[static_cast<size_t>(c.y * MapMaxSide + c.x)]; }
    // Off the map without asking; otherwise asked until found blocked.
    bool Blocked(Cell c) {
        // Has to come first, since a cell off the map has no mark to read.
        if (!OnMap(c)) return true;
        // A cell found blocked or given a step is settled and not asked about again. A free cell
        // without a step is still 0 and goes back to the unit each time.
        if (Mark(c) == -1) return true;
        if (Mark(c) > 0) return false;
        // With no live object the cell is marked blocked just the same. The start stays usable,
        // because its step of 1 is seen before this point.
        _Char* object = CharAt(PathFinder.routedId);
        if (object != nullptr && object->IsBlocked(c.x, c.y) == 0) return false;
        Mark(c) = -1;
        return true;
    }
    uint64_t DistanceToGoal(Cell c) const {
        // Widened before subtracting, because a goal at INT_MIN or INT_MAX would overflow an int.
        // Each square can then come near 2^62 and the two together near 2^63, which unsigned 64
        // bits still hold.
        const int64_t dx = int64_t{c.x} - searchGoal.x;
        const int64_t dy = int64_t{c.y} - searchGoal.y;
        return static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy);
    }
    bool Flood(int budget, Cell& best);
    bool WalkBack(Cell end, int stepLimit);

    // North, east, south, west, then north-west, north-east, south-east, south-west. The order is
    // part of the rules: it decides which cells are found before the budget runs out, how ties
    // fall, and which of several equal steps the way back takes.
    static constexpr int DX[8] = {0, 1, 0, -1, -1, 1, 1, -1};
    static constexpr int DY[8] = {-1, 0, 1, 0, -1, -1, 1, 1};
    int mapWidth = 0;
    int mapHeight = 0;
    Cell searchStart;
    Cell searchGoal;
    std::vector<int> marks;  // 0 not yet known, -1 blocked, else the step
    std::vector<Open> open;
    // Indexed by step: slot 1 is the start, slots 2 to 4 the next three cells, slot 0 stays
    // unused. Cells are marked nearest first rather than step by step, so the way back may skip a
    // number; recorded tells which slots this search filled.
    Cell route[5];
    bool recorded[5] = {};
};

// Takes the open cell nearest the goal each time, whatever its step. Returns true once the goal is
// marked; otherwise best holds the nearest cell found, or the start if none was nearer.
bool PlainSearch::Flood(int budget, Cell& best) {
    // Steps count from 1, so that 0 can stand for a cell not yet known.
    Mark(searchStart) = 1;
    open = {{searchStart, DistanceToGoal(searchStart)}};
    best = searchStart;
    uint64_t bestDistance = open[0].distance;
    while (!open.empty()) {
        size_t nearest = 0;
        int tied = 1;
        for (size_t i = 1; i < open.size(); ++i) {
            // Strictly less, so among equally near entries the one earliest in the list is taken.
            if (open[i].distance < open[nearest].distance) {
                nearest = i;
                tied = 1;
            } else if (open[i].distance == open[nearest].distance) {
                ++tied;
            }
        }
        if (tied > 1) ++tiedTakes;
        const Cell cell = open[nearest].at;
        // Filling the hole with the last entry is a rule and not just a shortcut, since it
        // reorders later ties: taking N from N, NW, NE leaves NE, NW, and NE goes next. Erasing in
        // place would put NW first.
        open[nearest] = open.back();
        open.pop_back();
        const int next = Mark(cell) + 1;
        for (int d = 0; d < 8; ++d) {
            const Cell n{cell.x + DX[d], cell.y + DY[d]};
            // Blocked comes first because it rejects cells off the map, for which Mark must not be
            // called.
            if (Blocked(n) || Mark(n) != 0) continue;
            // Marked when found, not when taken, so no cell enters the list twice.
            Mark(n) = next;
            open.push_back({n, DistanceToGoal(n)});
            // Only a strictly nearer cell replaces the best one, so the first found wins among
            // equals.
            if (open.back().distance < bestDistance) {
                bestDistance = open.back().distance;
                best = n;
            }
            // The budget limits how many cells are open at once, not how many are visited, and is
            // tested after each addition. In the four-cell edge case NW is still open when NE is
            // taken; (7, 4), (7, 3) and (7, 5) then fill the list to four, and the search stops
            // with (7, 3) as best. A goal that fills the list still counts as reached.
            if (n == searchGoal || static_cast<int>(open.size()) >= budget) return n == searchGoal;
        }
    }
    return false;
}

// Goes from the end to the neighbour with the lowest step until it meets the start. Each marked
// cell was found from one a step lower, so the numbers fall with every move and the walk cannot
// circle.
bool PlainSearch::WalkBack(Cell end, int stepLimit) {
    Cell at = end;
    for (int walked = 0; walked < MapCellCount; ++walked) {
        const int step = Mark(at);
        if (step >= 1 && step <= 4) {
            route[step] = at;
            recorded[step] = true;
        }
        if (at == searchStart) return true;
        Cell next;
        int nextStep = 0;
        for (int d = 0; d < 8; ++d) {
            const Cell n{at.x + DX[d], at.y + DY[d]};
            // The start is taken as soon as it is seen, without the limit test, so even a
            // stepLimit of -1 lets a cell beside the start get home.
            if (n == searchStart) {
                next = n;
                nextStep = 1;
                break;
            }
            // May ask the unit about cells that the flood never reached, so these questions belong
            // to the order compared in the random test.
            if (Blocked(n)) continue;
            const int s = Mark(n);
            if (s != 0 && s < stepLimit && (nextStep == 0 || s < nextStep)) {
                next = n;
                nextStep = s;
            }
        }
        // No marked neighbour lies below the limit: the route is lost and Run answers with the
        // start.
        if (nextStep == 0) return false;
        at = next;
    }
    return false;
}

Answer PlainSearch::Run(Cell start, Cell goal, int budget, int stepLimit) {
    if (start == goal || !IsOnMap(start.x, start.y)) return {start, 0};
    // Held to the grid's side, so that every cell passing OnMap has a place in marks.
    mapWidth = std::clamp(MapWidth(), 0, MapMaxSide);
    mapHeight = std::clamp(MapHeight(), 0, MapMaxSide);
    searchStart = start;
    searchGoal = goal;
    marks.assign(MapCellCount, 0);
    // One object serves many searches, so slots filled by the previous route must not count for
    // this one.
    std::fill(std::begin(recorded), std::end(recorded), false);
    Cell end;
    // A blocked goal is never marked, so Flood returns false and the route leads to the best cell
    // instead.
    if (Flood(std::clamp(budget, 1, 60), end)) end = goal;
    if (end == start || !WalkBack(end, stepLimit) || !recorded[2]) return {start, 0};
    const int endStep = Mark(end);
    // The end is next to the start, so there is no run to extend: in the corridor with the goal 1
    // east this gives (1, 1) with 0.
    if (endStep == 2) return {end, 0};
    const int dx = route[2].x - route[1].x;
    const int dy = route[2].y - route[1].y;
    // Extends the first step while the direction holds, up to step 4, three cells from the start.
    // With the goal 2 east endStep is 3, so i stops there and the goal itself is returned with 0;
    // with the goal 10 east i reaches 4 and gives (3, 1) with 1.
    int i = 2;
    while (i < endStep && i < 4 && recorded[i + 1] && route[i + 1].x - route[i].x == dx &&
           route[i + 1].y - route[i].y == dy)
        ++i;
    const Cell waypoint = route[i];
    return {waypoint, waypoint == goal || waypoint == end ? 0 : 1};
}

// The cells in the order they were first asked about; how often each is
// asked again may differ, as the answer cannot.
std::vector<Cell> FirstAsks(const std::vector<Cell>& asked) {
    std::vector<bool> seen(MapCellCount);
    std::vector<Cell> first;
    for (Cell c : asked) {
        // A cell off the grid is never asked about; kept every time if it is.
        const bool onGrid = c.x >= 0 && c.y >= 0 && c.x < MapMaxSide && c.y < MapMaxSide;
        if (onGrid && seen[static_cast<size_t>(c.y * MapMaxSide + c.x)]) continue;
        if (onGrid) seen[static_cast<size_t>(c.y * MapMaxSide + c.x)] = true;
        first.push_back(c);
    }
    return first;
}

// A fixed-seed generator, so that every library draws the same maps.
class Draw {
  public:
    explicit Draw(uint64_t seed) : state(seed) {}
    int Below(int n) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        // Uses the upper 31 bits, as the low bits of such a multiply-and-add generator repeat
        // after short periods. n must be above 0; the result runs from 0 to n - 1.
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    }
    // Both ends are included: Between(-2, 2) is -2 plus a draw from 0 to 4.
    int Between(int low, int high) { return low + Below(high - low + 1); }

  private:
    uint64_t state;
};

TEST_F(PathSearch, AgreesWithThePlainRulesOnRandomMaps) {
    struct MapKind {
        int width, height, wallPercent;
        bool serpentine;  // one-cell corridors joined at alternate ends
        int searches;
    };
    // Sizes change from map to map, small maps give many equal distances,
    // and the large ones floods of thousands of cells.
    const MapKind kinds[] = {
        {1, 1, 0, false, 20},    {2, 3, 20, false, 150},    {9, 6, 25, false, 900},   {20, 15, 35, false, 900},
        {33, 9, 10, false, 600}, {25, 25, 0, true, 300},    {64, 64, 30, false, 500}, {150, 150, 20, false, 60},
        {150, 150, 0, true, 12}, {40, 150, 45, false, 300}, {12, 12, 55, false, 600},
    };
    Draw draw(20240611);
    PlainSearch plain;
    int compared = 0;
    int failures = 0;
    for (const MapKind& kind : kinds) {
        SetUp();
        MapHeader.width = kind.width;
        MapHeader.height = kind.height;
        RebuildMapRows();
        for (int y = 0; y < kind.height; ++y)
            for (int x = 0; x < kind.width; ++x) {
                bool wall = draw.Below(100) < kind.wallPercent;
                // Odd rows are wall but for one opening, at the right end in row 1, at the left in
                // row 3 and so on, so a route has to run the full width between openings.
                if (kind.serpentine) wall = y % 2 == 1 && x != ((y / 2) % 2 == 0 ? kind.width - 1 : 0);
                // Another unit's mark blocks a ground unit as a wall does.
                SetCellAttr(x, y, wall ? (draw.Below(2) ? ATTR_BLOCKED : ATTR_LAND | ATTR_UNIT) : ATTR_LAND);
            }
        const int id = AllocCharId();
        CharTable[id] = std::make_unique<RecordingChar>(id, 0, 0);
        auto& recorder = static_cast<RecordingChar&>(*CharTable[id]);
        // Stops after five mismatches over all maps, which keeps a broken search from flooding the
        // output.
        for (int i = 0; i < kind.searches && failures < 5; ++i) {
            // One start in twenty is drawn from a band that reaches past the map's edges, to cover
            // starts that are off the map. Draws inside braces are evaluated left to right, so the
            // sequence is the same with every compiler.
            const Cell start = draw.Below(20) == 0 ? Cell{draw.Between(-2, kind.width + 1), draw.Between(-2, 2)}
                                                   : Cell{draw.Below(kind.width), draw.Below(kind.height)};
            Cell goal{draw.Below(kind.width), draw.Below(kind.height)};
            switch (draw.Below(10)) {
                // A goal within three cells of the start, at times the start itself, gives the
                // very short routes that random cells on a large map would seldom produce.
                case 0: goal = {start.x + draw.Between(-3, 3), start.y + draw.Between(-3, 3)}; break;
                case 1: goal = {draw.Between(-4, kind.width + 3), draw.Between(-4, kind.height + 3)}; break;
                case 2: goal = {draw.Below(2) ? INT_MIN : INT_MAX, draw.Between(-100000, 100000)}; break;
                default: break;
            }
            // The last entry also goes outside 1 to 60, where both searches must hold it to that
            // range.
            const int budgets[] = {60, 30, draw.Between(1, 60), draw.Between(-2, 90)};
            const int budget = budgets[draw.Below(4)];
            // Small limits make the way back fail on longer routes, so that both versions have to
            // give up alike.
            const int limits[] = {65535, 65535, draw.Between(-1, 12), INT_MAX};
            const int stepLimit = limits[draw.Below(4)];
            // Now and then no live object routes: every cell but the start
            // is blocked and nobody is asked.
            PathFinder.routedId = draw.Below(25) == 0 ? 0 : id;

            recorder.asked.clear();
            const Answer want = plain.Run(start, goal, budget, stepLimit);
            // Copied out before the recorder is cleared, since both searches question the same
            // unit.
            const std::vector<Cell> wantAsks = FirstAsks(recorder.asked);
            recorder.asked.clear();
            Answer got{Untouched, -1};
            got.result = SearchPath(start.x, start.y, goal.x, goal.y, got.out.x, got.out.y, budget, stepLimit);
            // Comparing the questions as well catches a search that reaches the right cell by
            // visiting others or in another order.
            const bool same = got.out == want.out && got.result == want.result && FirstAsks(recorder.asked) == wantAsks;
            if (!same) ++failures;
            EXPECT_TRUE(same) << kind.width << " x " << kind.height << " search " << i << ": " << start << " to "
                              << goal << " budget " << budget << " limit " << stepLimit << ": want " << want.out << " "
                              << want.result << " after " << wantAsks.size() << " cells asked, got " << got.out << " "
                              << got.result << " after " << FirstAsks(recorder.asked).size();
            ++compared;
        }
    }
    // The draw must reach the rule that breaks ties by list position.
    EXPECT_GT(plain.tiedTakes, 10000) << "in " << compared << " searches";
}

}  // namespace
