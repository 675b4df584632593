/*
 * Checks how _Unit walks, marks its cells, boards, unloads, dies, turns and takes up orders again,
 * using a small concrete unit on a map of open land. A test either calls one method directly and
 * reads the unit's fields, or gives an order and lets RunFrame call Act on the listed objects
 * until something ends. Within a frame the tick number is handed to the unit first, so that its
 * MoveStep can stamp the tick of arrival, and an Act that answers 0 gets the object freed. The
 * character table, World and the map are shared state, so tests that loop over a table of cases
 * clear and rebuild them before a case that depends on them.
 */
#include "world/objects/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "os/message_box.h"
#include "platform/sound.h"
#include "tests/support/test_kinds.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/objects/path_finder.h"
#include "world/record/record_io.h"
#include "world/record/world.h"

namespace {

using testing_support::CharFixture;

// A land unit with no kind actions of its own: the shared tick, boarding,
// and the end-of-tick marks.
class TestUnit final : public _Unit {
  public:
    // Traits and the ground bits are or-ed in, so whatever flags and moveMask hold after the base
    // constructor stays set. Hit points start at the maximum of 100; a test that wants a dead unit
    // sets hp to 0 afterwards.
    TestUnit(int newId, int cellX, int cellY, int player, int32_t traits, int32_t ticks, int32_t pixels)
        : _Unit(newId, cellX, cellY, player) {
        kind = KIND_FOOTMAN;
        flags |= traits;
        maxHp = 100;
        hp = 100;
        moveTicks = ticks;
        stepPixels = pixels;
        moveMask |= GroundMoveMask;
        cellCode = ATTR_UNIT;
        CountIn();
    }

    // The answer decides the object's life: RunFrame frees it on 0. Boarding is served by
    // BoardStep and skips SharedAction for that tick, while a 0 from SharedAction leaves at once,
    // without EndTick.
    int Act() override {
        BeginTick(0);
        if (action == ACTION_BOARD) {
            BoardStep();
        } else if (SharedAction() == 0) {
            return 0;
        }
        return EndTick();
    }
    // An answer of 1 means the move has ended. Only the first such tick is kept, because arrivedAt
    // is no longer negative afterwards; later calls that also answer 1 cannot shift the measured
    // time.
    int MoveStep() override {
        const int over = _Unit::MoveStep();
        if (over == 1 && arrivedAt < 0) arrivedAt = tick;
        return over;
    }
    int CanTakePassenger() override { return 1; }

    int tick = 0;        // set by the frame loop below
    int arrivedAt = -1;  // tick of the first move step that ended the move
};

// Puts a unit straight into CharTable under a newly allocated id and returns that id, or 0 when
// none is to be had. The defaults give a step on each tick and 4 pixels a step, which the
// hand-computed offsets in the tests below rely on.
int MakeUnit(int x, int y, int player = 1, int32_t traits = 0, int32_t ticks = 1, int32_t pixels = 4) {
    const int id = AllocCharId();
    if (id == 0) return 0;
    CharTable[id] = std::make_unique<TestUnit>(id, x, y, player, traits, ticks, pixels);
    // Standing units are on the map from the start.
    static_cast<TestUnit&>(*CharTable[id]).MarkOccupancy();
    return id;
}

// The cast is unchecked, so the id must belong to a live unit made by MakeUnit. An object made in
// another way, such as the Storehouse in the harvest test, must not be fetched through here.
TestUnit& UnitAt(int id) { return static_cast<TestUnit&>(*CharEntry(id)); }

class UnitTest : public CharFixture {
  protected:
    // Tests with several cases call this again by hand after ClearCharTable and World.Reset, to
    // get open land and a full search budget back. It leaves tick_ alone, so a case that measures
    // time has to zero that itself.
    void SetUp() override {
        CharFixture::SetUp();
        for (int y = 0; y < MapHeight(); ++y)
            for (int x = 0; x < MapWidth(); ++x) SetCellLand(x, y);
        World.pathCount = 0;
    }

    // One game frame: every object acts in update order, then the search
    // budget starts afresh.
    void RunFrame() {
        ++tick_;
        // The ids are copied before anyone acts, so that the loop does not walk World.updateOrder
        // while an Act or FreeChar may change it. Each id is then looked up again, since an object
        // may be gone by the time its turn comes.
        std::vector<int> ids;
        for (const int16_t entry : World.updateOrder)
            if (entry != 0) ids.push_back(entry);
        for (const int id : ids) {
            _Char* object = CharEntry(id);
            if (object == nullptr) continue;
            // The tick is set before Act, because MoveStep copies it into arrivedAt during that
            // call. Objects that are not a TestUnit still act, but get no tick.
            if (auto* unit = dynamic_cast<TestUnit*>(object)) unit->tick = tick_;
            if (object->Act() == 0) FreeChar(id);
        }
        World.pathCount = 0;
    }
    // Frames until the unit's move ends, at most `limit`.
    int RunUntilArrived(int id, int limit = 2000) {
        while (UnitAt(id).arrivedAt < 0 && tick_ < limit) RunFrame();
        return UnitAt(id).arrivedAt;
    }

    int tick_ = 0;
};

void Wall(int x, int y) { SetCellAttr(x, y, ATTR_BLOCKED); }

// --- the saved words -------------------------------------------------------------

TEST_F(UnitTest, ImageContinuesTheObjectWordsAndRoundTrips) {
    const int id = MakeUnit(3, 4);
    TestUnit& unit = UnitAt(id);
    EXPECT_EQ(ImageSize(unit), 576u);
    EXPECT_EQ(unit.familyWord, 4);
    EXPECT_EQ(unit.framesPerFacing, 4);
    EXPECT_EQ(unit.deathFrames, 4);
    EXPECT_EQ(unit.deathCycles, 10);
    EXPECT_EQ(unit.createdComplete, 0);
    EXPECT_TRUE(unit.HasFlag(CF_UNIT));
    // The four bytes all differ, so the two byte checks below can tell little-endian from the
    // reverse order. The word fills bytes 572 to 575 of the 576.
    unit.moveTicks = 0x01020304;
    unit.familyWord = -7;
    std::vector<uint8_t> bytes = ImageBytes(unit);
    ASSERT_EQ(bytes.size(), 576u);
    EXPECT_EQ(bytes[572], 0x04);  // moveTicks is the last word, little-endian
    EXPECT_EQ(bytes[575], 0x01);
    EXPECT_EQ(bytes[504], static_cast<uint8_t>(-7));

    // The second unit stands on another cell, so finding x at 3 after the read shows that the
    // words of the base object were restored too, not just those of the unit.
    const int other = MakeUnit(5, 5);
    ByteReader in(bytes);
    ASSERT_TRUE(ReadImage(UnitAt(other), in));
    EXPECT_EQ(UnitAt(other).moveTicks, 0x01020304);
    EXPECT_EQ(UnitAt(other).familyWord, -7);
    EXPECT_EQ(UnitAt(other).x, 3);
}

// --- walking -------------------------------------------------------------------

TEST_F(UnitTest, MoveToClampsTheGoalAndOnlyPrepares) {
    const int id = MakeUnit(3, 4);
    TestUnit& unit = UnitAt(id);
    // Leftovers of an earlier move, set here so that the zeros below prove MoveTo clears them. The
    // next cell is then the unit's own, which stands for having no waypoint yet: the search is
    // left to MoveStep.
    unit.pathWait = 7;
    unit.pathFailures = 1;
    EXPECT_EQ(unit.MoveTo(-5, 99), 1);
    EXPECT_EQ(unit.goalX, 0);
    EXPECT_EQ(unit.goalY, MapHeight() - 1);
    EXPECT_EQ(unit.nextX, 3);
    EXPECT_EQ(unit.nextY, 4);
    EXPECT_EQ(unit.pathWait, 0);
    EXPECT_EQ(unit.pathFailures, 0);
    EXPECT_EQ(unit.x, 3);
}

// A walk due east on open land: the first searches give waypoints three
// cells on; the last leg's answer 0 costs a 10-tick wait; the arrival is the
// search on the goal itself.
TEST_F(UnitTest, WalkTakesTheTicksOfItsSpeed) {
    struct Case {
        int32_t moveTicks;
        int32_t stepPixels;
        int cells;
        int expectedTicks;
    };
    // A cell is 32 pixels wide, and the expected ticks come to cells * (32 / stepPixels) *
    // moveTicks + 10 + 2 * moveTicks. For 2 ticks, 4 pixels and 5 cells that is 5 * 8 * 2 = 80 for
    // walking, then 10 for the wait and 4 more, 94 in all.
    const Case cases[] = {
        {1, 4, 1, 20}, {1, 4, 5, 52}, {2, 4, 5, 94}, {3, 4, 3, 88}, {2, 2, 2, 78}, {1, 2, 5, 92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ticks " << c.moveTicks << " pixels " << c.stepPixels << " cells "
                                        << c.cells);
        ClearCharTable();
        World.Reset();
        SetUp();
        // Without this the arrival tick of a later case would include the frames of the cases
        // before it.
        tick_ = 0;
        const int id = MakeUnit(2, 5, 1, 0, c.moveTicks, c.stepPixels);
        SetOrderMove(id, 2 + c.cells, 5, SRC_COMMAND);
        EXPECT_EQ(RunUntilArrived(id), c.expectedTicks);
        const TestUnit& unit = UnitAt(id);
        EXPECT_EQ(unit.x, 2 + c.cells);
        EXPECT_EQ(unit.y, 5);
        EXPECT_EQ(unit.offsetX, 0);
        EXPECT_EQ(unit.offsetY, 0);
        EXPECT_EQ(unit.facing, FACING_EAST);
    }
}

TEST_F(UnitTest, StepsCrossHalfWayAndRefreshSightOnEvenCells) {
    struct Case {
        int startX;
        int startY;
        int32_t sightAfterCrossing;
    };
    // Column + row of the new cell: 3 + 5 even, 4 + 5 odd.
    const Case cases[] = {{2, 5, 1}, {3, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        ClearCharTable();
        World.Reset();
        SetUp();
        const int id = MakeUnit(c.startX, c.startY);
        TestUnit& unit = UnitAt(id);
        unit.MoveTo(c.startX + 1, c.startY);
        unit.nextX = c.startX + 1;  // the waypoint given, no search needed
        unit.sightDue = 0;
        // The offset is measured from the centre of the cell the unit counts as being in. The
        // fifth step would reach 20 pixels, past the half of 32, so the unit belongs to the new
        // cell and the offset becomes 20 - 32 = -12. From there it runs up to 0.
        const int32_t offsets[] = {4, 8, 12, 16, -12, -8, -4, 0};
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(unit.MoveStep(), 0);
            EXPECT_EQ(unit.offsetX, offsets[i]) << "step " << i;
            EXPECT_EQ(unit.x, i < 4 ? c.startX : c.startX + 1) << "step " << i;
            EXPECT_EQ(unit.sightDue, i < 4 ? 0 : c.sightAfterCrossing) << "step " << i;
        }
        EXPECT_EQ(unit.facing, FACING_EAST);
        EXPECT_EQ(unit.mirrored, 1);
        EXPECT_EQ(unit.frame, 8 + unit.animStep);  // the west row, mirrored
    }
}

TEST_F(UnitTest, PaceCountAtItsLimitFromASavedGameStillSteps) {
    const int id = MakeUnit(2, 5);
    TestUnit& unit = UnitAt(id);
    unit.MoveTo(3, 5);
    unit.nextX = 3;
    // Adding one to INT32_MAX would overflow a signed integer, which is undefined in C++. The
    // count has to restart at 0 instead, and the step that was due is still taken, as the offset
    // of 4 shows.
    unit.moveCount = INT32_MAX;
    EXPECT_EQ(unit.MoveStep(), 0);
    EXPECT_EQ(unit.moveCount, 0);
    EXPECT_EQ(unit.offsetX, 4);
}

TEST_F(UnitTest, DiagonalStepGathersBothFacingBitsAndIsBlockedByTheDiagonalCell) {
    const int id = MakeUnit(5, 5);
    TestUnit& unit = UnitAt(id);
    unit.MoveTo(6, 6);
    unit.nextX = 6;
    unit.nextY = 6;
    unit.MoveStep();
    EXPECT_EQ(unit.facing, FACING_SOUTHEAST);
    EXPECT_EQ(unit.offsetX, 4);
    EXPECT_EQ(unit.offsetY, 4);

    const int other = MakeUnit(9, 9);
    TestUnit& blocked = UnitAt(other);
    // Only the diagonal cell is marked; (10, 9) and (9, 10) stay open land. The refusal therefore
    // comes from the target cell itself. It leaves both offsets at 0 and counts one retry.
    SetCellAttr(10, 10, ATTR_UNIT);
    blocked.MoveTo(10, 10);
    blocked.nextX = 10;
    blocked.nextY = 10;
    blocked.MoveStep();
    EXPECT_EQ(blocked.offsetX, 0);
    EXPECT_EQ(blocked.offsetY, 0);
    EXPECT_EQ(blocked.blockRetries, 1);
}

// A marked next cell: five step periods per retry, and after the third a
// fresh route to the same goal.
TEST_F(UnitTest, BlockedStepRetriesThenAsksForAFreshRoute) {
    const int id = MakeUnit(2, 5);
    TestUnit& unit = UnitAt(id);
    SetCellAttr(3, 5, ATTR_UNIT);
    unit.MoveTo(8, 5);
    unit.nextX = 3;
    // Set beforehand so that the check in the loop proves a blocked step clears it, from the first
    // call on.
    unit.sightDue = 1;
    struct Expect {
        int32_t retries;
        int32_t wait;
    };
    // One entry for each MoveStep call. A refused step sets the wait to 5, and the next four calls
    // count it down to 1; the call after that tries the cell again. Three retries thus take 3 * 5
    // = 15 calls.
    std::vector<Expect> expected;
    for (int retry = 1; retry <= 3; ++retry) {
        expected.push_back({retry, 5});
        for (int w = 4; w >= 1; --w) expected.push_back({retry, w});
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(unit.MoveStep(), 0);
        EXPECT_EQ(unit.blockRetries, expected[i].retries) << "call " << i;
        EXPECT_EQ(unit.blockWait, expected[i].wait) << "call " << i;
        EXPECT_EQ(unit.x, 2);
        EXPECT_EQ(unit.offsetX, 0);
        EXPECT_EQ(unit.sightDue, 0);
    }
    EXPECT_EQ(unit.MoveStep(), 0);  // the 16th: a fresh route
    EXPECT_EQ(unit.blockRetries, 0);
    EXPECT_EQ(unit.blockWait, 0);
    // The next cell is back on the unit's own cell, which makes the following call search anew,
    // while the goal is kept.
    EXPECT_EQ(unit.nextX, 2);
    EXPECT_EQ(unit.goalX, 8);
}

TEST_F(UnitTest, MarksFollowTheUnitCellByCell) {
    const int id = MakeUnit(2, 5);
    SetOrderMove(id, 6, 5, SRC_COMMAND);
    int checkedFrames = 0;
    while (UnitAt(id).arrivedAt < 0 && tick_ < 500) {
        RunFrame();
        const TestUnit& unit = UnitAt(id);
        // The walk is due east, so offsetX alone tells whether the unit is between two cells.
        const bool between = unit.offsetX != 0;
        const int32_t code = between ? ATTR_MOVING : ATTR_UNIT;
        // The second marked cell lies on the side the offset points to: ahead of the unit before
        // the half-way point, behind it after the crossing. At x 3 with offset -12 it is cell 2.
        // With offset 0 it is the unit's own cell, so a single mark is expected.
        const int other = unit.x + (unit.offsetX > 0) - (unit.offsetX < 0);
        for (int x = 0; x < MapWidth(); ++x) {
            const int32_t expected = (x == unit.x || x == other) ? code : ATTR_LAND;
            ASSERT_EQ(GetCellAttr(x, 5), expected) << "tick " << tick_ << " column " << x;
            // Both cells carry the moving mark, but the id is entered only in the cell the unit
            // counts as being in.
            ASSERT_EQ(GetGroundChar(x, 5), x == unit.x ? id : 0) << "tick " << tick_ << " column " << x;
        }
        ++checkedFrames;
    }
    // Four cells at 8 steps each take 32 frames of walking alone, so a larger count shows that the
    // loop saw the whole walk.
    EXPECT_GT(checkedFrames, 32);
    EXPECT_EQ(UnitAt(id).x, 6);
    EXPECT_EQ(GetCellAttr(6, 5), ATTR_UNIT);
}

TEST_F(UnitTest, UnmarkLeavesPlainLandAndMarkIsOnlyClearedWhilePending) {
    const int id = MakeUnit(4, 4);
    TestUnit& unit = UnitAt(id);
    // A negative offset means that the unit has just crossed from the left, so the second mark
    // belongs on column 3.
    unit.offsetX = -8;
    SetCellAttr(4, 4, ATTR_ROUGH);
    unit.MarkOccupancy();
    EXPECT_EQ(GetCellAttr(4, 4), ATTR_MOVING);
    EXPECT_EQ(GetCellAttr(3, 4), ATTR_MOVING);
    EXPECT_EQ(unit.markX, 3);
    unit.UnmarkTiles();
    EXPECT_EQ(GetCellAttr(4, 4), ATTR_LAND);  // rough land comes back buildable
    EXPECT_EQ(GetCellAttr(3, 4), ATTR_LAND);
    EXPECT_EQ(GetGroundChar(4, 4), 0);
    EXPECT_EQ(unit.markPending, 0);
    // Something else takes the cell after the marks are gone. With markPending at 0 the second
    // UnmarkTiles must leave it alone, or a unit could wipe out what was put on a cell it once
    // held.
    SetCellAttr(3, 4, ATTR_BLOCKED);
    unit.UnmarkTiles();
    EXPECT_EQ(GetCellAttr(3, 4), ATTR_BLOCKED);

    // Off the map nothing is written or cleared.
    unit.onMap = 0;
    SetCellAttr(4, 4, ATTR_UNIT);
    unit.UnmarkTiles();
    EXPECT_EQ(GetCellAttr(4, 4), ATTR_UNIT);
}

// Every tick: no two units on one cell, and each unit's cell holds its id.
void ExpectApart(const std::vector<int>& ids, int tick) {
    for (size_t i = 0; i < ids.size(); ++i) {
        const _Char& a = *CharEntry(ids[i]);
        // A unit off the map holds no cell. A rider aboard takes over its carrier's position, so
        // comparing the two would report a clash that is none.
        if (a.onMap != 1) continue;
        // A failed ASSERT leaves just this helper, not the test that called it; the caller's loop
        // goes on until its own end or tick limit.
        ASSERT_EQ(GetGroundChar(a.x, a.y), ids[i]) << "tick " << tick;
        for (size_t j = i + 1; j < ids.size(); ++j) {
            const _Char& b = *CharEntry(ids[j]);
            if (b.onMap != 1) continue;
            ASSERT_FALSE(a.x == b.x && a.y == b.y) << "tick " << tick << " ids " << ids[i] << " " << ids[j];
        }
    }
}

TEST_F(UnitTest, AWalkerGoesRoundAStandingUnit) {
    // The stander is on the straight line between start and goal, both in row 5, so the walker has
    // to leave the row and come back to it.
    const int stander = MakeUnit(6, 5);
    const int walker = MakeUnit(3, 5);
    SetOrderMove(walker, 9, 5, SRC_COMMAND);
    while (UnitAt(walker).arrivedAt < 0 && tick_ < 500) {
        RunFrame();
        ExpectApart({stander, walker}, tick_);
    }
    EXPECT_EQ(UnitAt(walker).x, 9);
    EXPECT_EQ(UnitAt(walker).y, 5);
    EXPECT_EQ(UnitAt(stander).x, 6);
}

TEST_F(UnitTest, TwoUnitsCrossingPathsNeverShareACell) {
    const int a = MakeUnit(3, 5);
    const int b = MakeUnit(9, 5);
    SetOrderMove(a, 9, 5, SRC_COMMAND);
    SetOrderMove(b, 3, 5, SRC_COMMAND);
    // Each unit's goal is the other's starting cell, so they meet head-on in one row. The loop
    // waits for both, since the one that arrives first says nothing about the other.
    while ((UnitAt(a).arrivedAt < 0 || UnitAt(b).arrivedAt < 0) && tick_ < 1000) {
        RunFrame();
        ExpectApart({a, b}, tick_);
    }
    EXPECT_EQ(UnitAt(a).x, 9);
    EXPECT_EQ(UnitAt(b).x, 3);
}

// A one-cell corridor held by a standing unit: the walker stops in front of
// it and its move ends.
TEST_F(UnitTest, AWalkerStopsBeforeAUnitHoldingACorridor) {
    // Rows 4 and 6 are walled over the whole width of the map, which leaves no way round through
    // row 5.
    for (int x = 0; x < MapWidth(); ++x) {
        Wall(x, 4);
        Wall(x, 6);
    }
    const int stander = MakeUnit(8, 5);
    const int walker = MakeUnit(2, 5);
    SetOrderMove(walker, 14, 5, SRC_COMMAND);
    const int arrived = RunUntilArrived(walker);
    EXPECT_GT(arrived, 0);
    ExpectApart({stander, walker}, tick_);
    EXPECT_EQ(UnitAt(walker).x, 7);
    EXPECT_EQ(UnitAt(walker).offsetX, 0);
    EXPECT_EQ(UnitAt(stander).x, 8);
}

TEST_F(UnitTest, AnEnclosedUnitGivesUpAfterItsSecondFailedSearch) {
    // Walls go on the eight neighbours; the middle cell is skipped because the unit is placed
    // there.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) Wall(5 + dx, 5 + dy);
    const int id = MakeUnit(5, 5);
    SetOrderMove(id, 12, 5, SRC_COMMAND);
    // The first search in tick 1, ten ticks of waiting, the second in 12.
    EXPECT_EQ(RunUntilArrived(id), 12);
    EXPECT_EQ(UnitAt(id).x, 5);
    EXPECT_EQ(UnitAt(id).pathFailures, 2);
}

TEST_F(UnitTest, AGoalInsideAWallEndsNextToIt) {
    Wall(10, 5);
    const int id = MakeUnit(5, 5);
    SetOrderMove(id, 10, 5, SRC_COMMAND);
    EXPECT_GT(RunUntilArrived(id), 0);
    const TestUnit& unit = UnitAt(id);
    // Which neighbour the unit picks is left open: any cell within one column and one row of the
    // wall will do, except the wall itself.
    EXPECT_LE(std::abs(unit.x - 10), 1);
    EXPECT_LE(std::abs(unit.y - 5), 1);
    EXPECT_FALSE(unit.x == 10 && unit.y == 5);
    EXPECT_EQ(GetCellAttr(10, 5), ATTR_BLOCKED);
}

TEST_F(UnitTest, ASpentSearchBudgetIsAskedAgainNextTick) {
    const int id = MakeUnit(2, 5);
    TestUnit& unit = UnitAt(id);
    unit.MoveTo(12, 5);
    // With this count the budget is spent. MoveStep then answers 0 without counting a failure or
    // starting a wait, and the next cell stays the unit's own, so the following call asks again.
    // RunFrame would reset the count; here it is done by hand.
    World.pathCount = 6;
    EXPECT_EQ(unit.MoveStep(), 0);
    EXPECT_EQ(unit.pathFailures, 0);
    EXPECT_EQ(unit.pathWait, 0);
    EXPECT_EQ(unit.nextX, 2);
    World.pathCount = 0;
    EXPECT_EQ(unit.MoveStep(), 0);
    EXPECT_EQ(unit.nextX, 5);  // three cells on
    // The search and the first step happen in the same call, so a granted search costs no extra
    // tick.
    EXPECT_EQ(unit.offsetX, 4);
}

// --- boarding and unloading ---------------------------------------------------------

class CarrierTest : public UnitTest {
  protected:
    // Capacity is set after the unit is made. A capacity of 0 gives a carrier that is full with
    // nobody aboard, which the test of refused boarding uses.
    int MakeCarrier(int x, int y, int capacity) {
        const int id = MakeUnit(x, y, 1, CF_CARRIER_SMALL);
        UnitAt(id).passengerCapacity = capacity;
        return id;
    }
    int MakeRider(int x, int y) { return MakeUnit(x, y, 1, CF_RIDER_SMALL); }
};

TEST_F(CarrierTest, ARiderWalksToTheCarrierAndGetsIn) {
    const int carrier = MakeCarrier(10, 5, 5);
    const int rider = MakeRider(4, 5);
    SetOrderMove(rider, 10, 5, SRC_COMMAND);
    // The order is a plain move onto the carrier's cell; it turns into boarding on the way.
    // Leaving the map is the sign that the rider is in, and until then the two must never share a
    // cell.
    while (UnitAt(rider).onMap == 1 && tick_ < 500) {
        RunFrame();
        ExpectApart({carrier, rider}, tick_);
    }
    const TestUnit& r = UnitAt(rider);
    ASSERT_EQ(r.onMap, 0);
    EXPECT_EQ(r.step, 130);
    EXPECT_EQ(r.busy, 1);
    EXPECT_EQ(UnitAt(carrier).passengerCount, 1);
    EXPECT_EQ(UnitAt(carrier).passengers[0], rider);
    // Taken now, because the rider's x and y follow the carrier from the next frame on. The cell
    // it boarded from must hold neither its id nor its mark.
    const int lastX = r.x;
    const int lastY = r.y;
    EXPECT_EQ(GetGroundChar(lastX, lastY), 0);
    EXPECT_EQ(GetCellAttr(lastX, lastY), ATTR_LAND);
    EXPECT_LE(std::abs(lastX - 10), 1);

    // Riding: the cell follows the carrier; a new order waits.
    UnitAt(carrier).UnmarkTiles();
    // The old marks are cleared before x changes and set again after it, so that the carrier is
    // marked on its new cell and not left behind on the old one.
    UnitAt(carrier).x = 14;
    UnitAt(carrier).MarkOccupancy();
    SetOrderMove(rider, 2, 2, SRC_COMMAND);
    RunFrame();
    EXPECT_EQ(UnitAt(rider).x, 14);
    EXPECT_EQ(UnitAt(rider).action, ACTION_BOARD);
    // The rider has the same position as the carrier now, but being off the map it must not write
    // its own id there.
    EXPECT_EQ(GetGroundChar(14, 5), carrier);
}

TEST_F(CarrierTest, AFullOrDeadCarrierEndsTheBoarding) {
    struct Case {
        const char* name;
        int capacity;
        bool dies;
    };
    const Case cases[] = {{"full", 0, false}, {"dead", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearCharTable();
        World.Reset();
        SetUp();
        tick_ = 0;
        const int carrier = MakeCarrier(6, 5, c.capacity);
        const int rider = MakeRider(5, 5);
        SetOrderMove(rider, 6, 5, SRC_COMMAND);
        RunFrame();  // taken: action 20 at the check next to it
        EXPECT_EQ(UnitAt(rider).action, ACTION_BOARD);
        if (c.dies) UnitAt(carrier).hp = 0;
        // Kept once seen: the stop order needs to show up after just one of the four frames, and a
        // later frame may change the order word again.
        bool stopped = false;
        for (int i = 0; i < 4; ++i) {
            RunFrame();
            const TestUnit& r = UnitAt(rider);
            if (r.order == ORDER_STOP && r.orderSource == SRC_AUTO) stopped = true;
        }
        EXPECT_TRUE(stopped);
        EXPECT_EQ(UnitAt(rider).onMap, 1);
        EXPECT_NE(UnitAt(rider).action, ACTION_BOARD);
        EXPECT_EQ(UnitAt(rider).busy, 0);
        EXPECT_EQ(GetGroundChar(5, 5), rider);
    }
}

// Five riders aboard a carrier at (10, 7); the ring round it is scanned from
// the top row, each row from the left, and the last rider leaves first.
TEST_F(CarrierTest, UnloadingPutsRidersOnFreeCellsAndCompactsTheList) {
    struct Case {
        const char* name;
        int freeCells;  // of the ring's eight, the first in scan order
        int deadIndex;  // a passenger with no hit points, -1 none
        std::vector<int> stayingIndexes;
    };
    // Worked through for two free cells: riders 4 and 3 step out to (9, 6) and (10, 6), and 0, 1
    // and 2 stay aboard. With rider 2 dead, 4, 3, 1 and 0 leave, and the dead one moves up to the
    // first place in the list.
    const Case cases[] = {
        {"all out", 8, -1, {}},
        {"two cells free", 2, -1, {0, 1, 2}},
        {"dead rider last", 8, 4, {4}},
        {"dead rider in the middle", 8, 2, {2}},
    };
    const int ringX[8] = {9, 10, 11, 9, 11, 9, 10, 11};
    const int ringY[8] = {6, 6, 6, 7, 7, 8, 8, 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearCharTable();
        World.Reset();
        SetUp();
        const int carrier = MakeCarrier(10, 7, 5);
        TestUnit& ship = UnitAt(carrier);
        int riders[5];
        for (int i = 0; i < 5; ++i) {
            riders[i] = MakeRider(1 + i, 1);
            TestUnit& r = UnitAt(riders[i]);
            // Puts the rider aboard by hand, in the state a finished boarding leaves. The marks
            // have to go before SetOnMap(0), because UnmarkTiles does nothing for a unit that is
            // off the map.
            r.UnmarkTiles();
            r.SetOnMap(0);
            r.busy = 1;
            r.action = ACTION_BOARD;
            r.step = 130;
            r.targetId = carrier;
            ASSERT_EQ(ship.AddPassenger(riders[i], 3), 1);
        }
        // Walls off the ring cells from index freeCells on, so the free ones are those scanned
        // first.
        for (int i = c.freeCells; i < 8; ++i) Wall(ringX[i], ringY[i]);
        if (c.deadIndex >= 0) UnitAt(riders[c.deadIndex]).hp = 0;

        const int leaving = 5 - static_cast<int>(c.stayingIndexes.size());
        EXPECT_EQ(ship.UnloadPassengers(), leaving);
        ASSERT_EQ(ship.passengerCount, static_cast<int32_t>(c.stayingIndexes.size()));
        for (size_t k = 0; k < c.stayingIndexes.size(); ++k) {
            EXPECT_EQ(ship.passengers[k], riders[c.stayingIndexes[k]]);
            EXPECT_EQ(UnitAt(riders[c.stayingIndexes[k]]).onMap, 0);
        }
        // The riders that left, last first, on the ring cells in scan order.
        int cell = 0;
        // Walks the riders from the last to the first, skipping those that stay. The cell index
        // moves on only for a rider that left, so a dead one uses up no ring cell.
        for (int i = 4; i >= 0; --i) {
            if (std::find(c.stayingIndexes.begin(), c.stayingIndexes.end(), i) != c.stayingIndexes.end()) continue;
            const TestUnit& r = UnitAt(riders[i]);
            EXPECT_EQ(r.x, ringX[cell]) << "rider " << i;
            EXPECT_EQ(r.y, ringY[cell]) << "rider " << i;
            EXPECT_EQ(r.onMap, 1);
            EXPECT_EQ(r.busy, 0);
            EXPECT_EQ(r.action, ACTION_IDLE);
            EXPECT_EQ(r.order, ORDER_STOP);
            EXPECT_EQ(r.savedX, ringX[cell]);
            EXPECT_EQ(GetGroundChar(r.x, r.y), riders[i]);
            EXPECT_EQ(GetCellAttr(r.x, r.y), ATTR_UNIT);
            ++cell;
        }
        // A second unload finds nobody to let out twice.
        const int32_t before = ship.passengerCount;
        ship.UnloadPassengers();
        EXPECT_LE(ship.passengerCount, before);
        for (int k = 0; k < ship.passengerCount; ++k) EXPECT_EQ(UnitAt(ship.passengers[k]).onMap, 0);
    }
}

// --- dying ---------------------------------------------------------------------

TEST_F(UnitTest, DyingHoldsTheLastFrameAndCriesOnce) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t traits;
        int32_t deathFrames;
        int32_t frameTicks;
        int expectedTicks;
        int32_t cry;  // 0 none
        int expectedCries;
    };
    // Four frames need three changes of picture, and the last picture is held for 11 periods: 14
    // in all. Each period lasts frameTicks ticks, so 2 ticks give 28. A saved count of zero or
    // less acts as a single frame, which leaves just the 11.
    const Case cases[] = {
        {"four frames", KIND_FOOTMAN, CF_ORGANIC, 4, 1, 3 + 11, EF_SCREAM, 1},
        {"slow frames", KIND_WARBUDA, CF_ORGANIC, 4, 2, 2 * (3 + 11), EF_WSCREAM, 1},
        {"not organic", KIND_TANK, 0, 4, 1, 3 + 11, 0, 0},
        {"no frames saved", KIND_TANK, 0, 0, 1, 11, 0, 0},
        {"negative frames saved", KIND_TANK, 0, -3, 1, 11, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearCharTable();
        World.Reset();
        SetUp();
        const int id = MakeUnit(4, 4, 1, c.traits);
        TestUnit& unit = UnitAt(id);
        unit.kind = c.kind;
        unit.deathFrames = c.deathFrames;
        unit.deathBase = 40;
        unit.frameTicks = c.frameTicks;
        unit.facing = FACING_NORTH;
        unit.frame = 40;
        int ticks = 0;
        int cries = 0;
        int done = 0;
        while (done == 0 && ticks < 100) {
            // Emptied before each call, so that a count above 0 means a sound asked for in this
            // tick and a cry is not counted twice.
            SoundRequests = {};
            done = unit.Dying();
            ++ticks;
            if (SoundRequests.count > 0) {
                ++cries;
                EXPECT_EQ(SoundRequests.items[0].event, c.cry);
            }
            EXPECT_GE(unit.frame, 40);
            // The upper bound uses at least one frame, so that with a count of 0 or -3 the picture
            // has to stay exactly at deathBase.
            EXPECT_LT(unit.frame, 40 + std::max(c.deathFrames, 1));
        }
        EXPECT_EQ(ticks, c.expectedTicks);
        EXPECT_EQ(cries, c.expectedCries);
        EXPECT_EQ(unit.mirrored, 1);  // north is drawn mirrored
        EXPECT_EQ(unit.frame, 40 + std::max(c.deathFrames, 1) - 1);
    }
}

TEST_F(UnitTest, ADeadUnitDiesThroughItsTickAndIsFreed) {
    const int id = MakeUnit(4, 4);
    UnitAt(id).hp = 0;
    int frames = 0;
    // The id is looked up afresh each time, since RunFrame frees the object once its Act answers 0
    // and a reference taken earlier would then be dead.
    while (CharEntry(id) != nullptr && frames < 100) {
        RunFrame();
        ++frames;
    }
    EXPECT_EQ(CharEntry(id), nullptr);
    EXPECT_EQ(frames, 3 + 11 + 1);  // the death, then the removal tick
    EXPECT_EQ(GetGroundChar(4, 4), 0);
    EXPECT_EQ(GetCellAttr(4, 4), ATTR_LAND);
}

// --- pictures and idle -------------------------------------------------------------

TEST_F(UnitTest, LookAroundTurnsOneStepByIdParity) {
    struct Case {
        int32_t from;
        bool oddId;
        int32_t to;
        int32_t frame;
        int32_t mirrored;
    };
    // Odd ids turn clockwise, even ids the other way. Pictures lie in rows of four: south at 0,
    // southwest 4, west 8, northwest 12, north 16. The eastern facings use the western rows
    // mirrored, so southeast is frame 4 with mirrored 1.
    const Case cases[] = {
        {FACING_SOUTHEAST, true, FACING_SOUTH, 0, 0},   {FACING_SOUTH, true, FACING_SOUTHWEST, 4, 0},
        {FACING_NORTHWEST, true, FACING_NORTH, 16, 0},  {FACING_NORTH, false, FACING_NORTHWEST, 12, 0},
        {FACING_NORTHEAST, false, FACING_NORTH, 16, 0}, {FACING_SOUTH, false, FACING_SOUTHEAST, 4, 1},
        {FACING_WEST, true, FACING_NORTHWEST, 12, 0},   {FACING_EAST, false, FACING_NORTHEAST, 12, 1},
    };
    const int even = MakeUnit(1, 1);
    const int odd = MakeUnit(2, 1);
    ASSERT_EQ(even % 2 == 0 ? odd % 2 : even % 2, 1);  // one of each parity
    const int evenId = even % 2 == 0 ? even : odd;
    const int oddId = even % 2 == 0 ? odd : even;
    for (const Case& c : cases) {
        TestUnit& unit = UnitAt(c.oddId ? oddId : evenId);
        unit.facing = c.from;
        // Starts from the opposite value, so a turn that forgot to set the flag would fail.
        unit.mirrored = 1 - c.mirrored;
        EXPECT_EQ(unit.LookAround(), 1);
        EXPECT_EQ(unit.facing, c.to) << c.from;
        EXPECT_EQ(unit.frame, c.frame) << c.from;
        EXPECT_EQ(unit.mirrored, c.mirrored) << c.from;
    }
    os::MessageRecorder boxes;
    TestUnit& unit = UnitAt(oddId);
    // A value that is none of the eight facings. LookAround must answer 0, change neither facing
    // nor picture, and put up one message box.
    unit.facing = 3;
    unit.frame = 77;
    EXPECT_EQ(unit.LookAround(), 0);
    EXPECT_EQ(unit.facing, 3);
    EXPECT_EQ(unit.frame, 77);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "4353212");
    EXPECT_EQ(boxes.Boxes()[0].caption, "152");
}

TEST_F(UnitTest, AStopShowsTheStandingPictureOfTheFacing) {
    struct Case {
        int32_t facing;
        int32_t frame;
    };
    // The frame is baseFrame plus row times framesPerFacing: west is row 2, so 10 + 2 * 3 = 16.
    // The last entry, 2, is not a facing; it falls back to the first row and puts up one box.
    const Case cases[] = {{FACING_SOUTH, 10},     {FACING_SOUTHEAST, 13}, {FACING_WEST, 16},
                          {FACING_NORTHEAST, 19}, {FACING_NORTH, 22},     {2, 10}};
    const int id = MakeUnit(3, 3, 1, CF_FACING_FRAMES);
    TestUnit& unit = UnitAt(id);
    unit.baseFrame = 10;
    unit.framesPerFacing = 3;
    for (const Case& c : cases) {
        os::MessageRecorder boxes;
        unit.facing = c.facing;
        // No valid picture, so the expected frame can only come from TakeOrder.
        unit.frame = -1;
        SetOrderStop(id, SRC_COMMAND);
        EXPECT_EQ(unit.TakeOrder(), 1);
        EXPECT_EQ(unit.action, ACTION_STOP);
        EXPECT_EQ(unit.frame, c.frame) << c.facing;
        EXPECT_EQ(boxes.Boxes().size(), c.facing == 2 ? 1u : 0u);
    }
}

TEST_F(UnitTest, TurnTowardStepsUntilTheFacingIsReached) {
    const int id = MakeUnit(3, 3);
    TestUnit& unit = UnitAt(id);
    unit.baseFrame = 30;
    unit.facing = FACING_EAST;
    // An answer of 1 means there is nothing left to turn: the unit faces that way already, the
    // wanted facing is 0, or it is between two cells.
    EXPECT_EQ(unit.TurnToward(FACING_EAST), 1);
    EXPECT_EQ(unit.TurnToward(0), 1);
    unit.offsetX = 4;
    EXPECT_EQ(unit.TurnToward(FACING_WEST), 1);  // not between cells
    unit.offsetX = 0;
    // The root turns nothing: the standing picture of the facing it keeps,
    // framesPerFacing (4) a row.
    EXPECT_EQ(unit.TurnToward(FACING_WEST), 0);
    // East is drawn from the west row: 30 + 2 * 4 = 38, mirrored.
    EXPECT_EQ(unit.frame, 38);
    EXPECT_EQ(unit.mirrored, 1);
    // A pending turn picture is cleared first, even when facing already.
    unit.turnFrame = 55;
    EXPECT_EQ(unit.TurnToward(FACING_EAST), 0);
    EXPECT_EQ(unit.turnFrame, 0);
    EXPECT_EQ(unit.TurnToward(FACING_EAST), 1);
}

TEST_F(UnitTest, HarvestOnAStorehouseDeliversOnlyWithGoods) {
    struct Case {
        const char* name;
        int32_t goods;
        int storeY;  // the Storehouse's cell row; the order is for row 5
        int answer;
        int32_t action;
        int32_t step;
        int goalY;
    };
    // The ordered cell and the one below it both count as hitting the Storehouse. With goods the
    // unit heads for the store's own row at step 80; without goods it goes idle and the goal stays
    // untouched. A store two rows below is ignored, and an ordinary harvest begins at step 10.
    const Case cases[] = {
        {"cell below, with goods", 4, 6, 0, ORDER_HARVEST, 80, 6},
        {"cell itself, with goods", 4, 5, 0, ORDER_HARVEST, 80, 5},
        {"cell below, no goods", 0, 6, 0, ACTION_IDLE, 0, -1},
        {"two below: not a delivery", 4, 7, 1, ORDER_HARVEST, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearCharTable();
        World.Reset();
        SetUp();
        const int store = testing_support::MakeTestChar(KIND_STOREHOUSE, 5, c.storeY, 1, CF_DROPOFF | CF_BUILDING);
        // The Storehouse is entered on the map by hand, so that it can be found from its cell.
        SetGroundChar(store, 5, c.storeY);
        const int id = MakeUnit(2, 2, 1, CF_HARVESTER);
        TestUnit& unit = UnitAt(id);
        unit.goods = c.goods;
        unit.goalY = -1;
        EXPECT_EQ(unit.StartHarvest(5, 5), c.answer);
        EXPECT_EQ(unit.action, c.action);
        EXPECT_EQ(unit.step, c.step);
        EXPECT_EQ(unit.goalY, c.goalY);
        // The store is remembered whenever it was hit, even by a unit that had nothing to deliver.
        if (c.answer == 0) {
            EXPECT_EQ(unit.dropOffId, store);
        }
    }
}

TEST_F(UnitTest, ResumeReissuesTheInterruptedOrder) {
    struct Case {
        int32_t saved;
        int32_t action;
        int32_t order;
        int32_t source;
    };
    // An attack comes back as a command, a move as an automatic order. The last case has the unit
    // in a stop, where the saved move must wait.
    const Case cases[] = {
        {ACTION_ATTACK, ACTION_IDLE, ORDER_ATTACK, SRC_COMMAND},
        {ACTION_MOVE, ACTION_IDLE, ORDER_MOVE, SRC_AUTO},
        {ACTION_MOVE, ACTION_STOP, 0, SRC_AUTO},  // only when idle
    };
    for (const Case& c : cases) {
        const int id = MakeUnit(3, 3);
        TestUnit& unit = UnitAt(id);
        unit.savedOrder = c.saved;
        unit.savedX = 7;
        unit.savedY = 8;
        unit.action = c.action;
        // Cleared so that a value other than 0 afterwards can only be the reissued order.
        unit.order = 0;
        unit.ResumeOrder();
        EXPECT_EQ(unit.order, c.order) << c.saved;
        if (c.order != 0) {
            EXPECT_EQ(unit.savedOrder, 0);
            EXPECT_EQ(unit.orderX, 7);
            EXPECT_EQ(unit.orderY, 8);
            EXPECT_EQ(unit.orderSource, c.source);
        } else {
            // Nothing was reissued, so the saved order has to survive for a later call.
            EXPECT_EQ(unit.savedOrder, c.saved);
        }
    }
}

}  // namespace
