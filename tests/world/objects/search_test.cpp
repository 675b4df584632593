/*
 * Checks the searches that pick a building, crop cell, unit or object for a player, and two
 * yes-or-no tests on single objects. Cases build a small world through the shared fixture, then
 * compare the returned id or cell with the one worked out by hand. The world, stage, map header
 * and random sequence are globals, so table loops that need a fresh world call SetUp again for
 * each row. Distances, tie-breaks and the number of random draws are all pinned, so a change in
 * scan order shows up here even when the result is still a nearest one.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "tests/support/test_kinds.h"
#include "world/map/map_layers.h"
#include "world/objects/rules.h"
#include "world/record/random.h"

namespace {

using testing_support::CharFixture;
using testing_support::MakeTestChar;
using testing_support::TestChar;
using testing_support::TestCharAt;

// A 60 x 40 map: zone 0 west of column 50, zone 1 from it on, row 39 in no
// zone.
class Searches : public CharFixture {
  protected:
    // The new size and the row rebuild come before the zone loop, because that loop writes cells
    // up to column 59. The loop stops at row 38, which is what leaves row 39 in no zone. Resetting
    // the random sequence last gives each test the same first numbers.
    void SetUp() override {
        CharFixture::SetUp();
        MapHeader.width = 60;
        MapHeader.height = 40;
        RebuildMapRows();
        for (int y = 0; y < 39; ++y)
            for (int x = 0; x < 60; ++x) SetCellBlock(x < 50 ? 0 : 1, x, y);
        ResetRandom();
    }
    void TearDown() override {
        ResetRandom();
        CharFixture::TearDown();
    }
};

// The defaults describe a finished, living building of player 1 that stands on the map. A row can
// therefore stop after the position, or spell out the fields up to the one it spoils.
struct Building {
    int kind, x, y;
    int player = 1;
    int percent = 100;
    int onMap = 1;
    int hp = 100;
};

using DropOff = Searches;

// The search starts at (5, 5) in zone 0 and distance is the sum of the column and row differences.
// In "nearest storehouse" the storehouses are 25 and 7 away, so the second wins although the
// headquarters is only 1 away. Storehouses at equal distance go to the one made first, unlike the
// searches by id further down.
TEST_F(DropOff, AStorehouseOfTheZoneBeatsAnyHqAndOtherZonesNeverCount) {
    struct Case {
        const char* what;
        std::vector<Building> buildings;
        int want;  // index into buildings, -1 none
    };
    const int hq = KIND_HQ, store = KIND_STOREHOUSE;
    // clang-format off
    const std::vector<Case> cases = {
        {"far storehouse", {{hq, 7, 6}, {store, 29, 21}}, 1},  // 3 against 40 cells
        {"nearest hq", {{hq, 20, 5}, {hq, 8, 5}, {hq, 5, 30}}, 1},
        {"first of equals", {{store, 9, 5}, {store, 1, 5}, {store, 5, 9}}, 0},
        {"nearest storehouse", {{store, 30, 5}, {store, 5, 12}, {hq, 5, 6}}, 1},
        {"storehouse in another zone", {{store, 50, 5}, {hq, 40, 30}}, 1},
        {"nothing in the zone", {{store, 50, 5}, {hq, 51, 5}, {hq, 5, 39}}, -1},
        {"incomplete", {{store, 6, 5, 1, 99}, {hq, 30, 5}}, 1},
        {"off the map", {{store, 6, 5, 1, 100, 0}, {hq, 30, 5}}, 1},
        {"dead", {{store, 6, 5, 1, 100, 1, 0}, {hq, 30, 5}}, 1},
        {"another player's", {{store, 6, 5, 2}, {hq, 30, 5}}, 1},
        {"none", {}, -1},
    };
    // clang-format on
    for (const auto& [what, buildings, want] : cases) {
        // Clears the buildings of the previous row, which would otherwise compete with this one.
        SetUp();
        std::vector<int> ids;
        for (const Building& b : buildings) {
            ids.push_back(MakeTestChar(b.kind, b.x, b.y, b.player, CF_BUILDING | CF_DROPOFF));
            TestChar& c = TestCharAt(ids.back());
            c.buildPercent = b.percent;
            c.onMap = b.onMap;
            c.hp = b.hp;
        }
        // The wanted index becomes an id only here, since ids are known once the buildings exist;
        // 0 is the search's answer for none.
        EXPECT_EQ(FindNearestDropOff(5, 5, 1), want < 0 ? 0 : ids[want]) << what;
    }
}

TEST_F(DropOff, ACellOfNoZoneMatchesOnlyBuildingsOfNoZone) {
    const int inZone = MakeTestChar(KIND_STOREHOUSE, 5, 5, 1);
    const int outside = MakeTestChar(KIND_HQ, 40, 39, 1);
    // The two queries differ by one row. From (10, 38) the headquarters is just 31 away and the
    // storehouse 38, yet the storehouse is chosen because it shares the cell's zone.
    EXPECT_EQ(FindNearestDropOff(10, 39, 1), outside);
    EXPECT_EQ(FindNearestDropOff(10, 38, 1), inZone);
}

TEST_F(DropOff, StaleListsAndUnknownPlayersGiveNothingOrTheLiveEntries) {
    const int store = MakeTestChar(KIND_STOREHOUSE, 20, 20, 1);
    const int freed = MakeTestChar(KIND_STOREHOUSE, 6, 6, 1);
    FreeChar(freed);  // the list still names it, as a stale save could
    // Slot 0 holds the valid storehouse, 30 cells away. The freed one would be only 2 away, so it
    // would win if its entry were still believed. The other slots hold 0, a negative id and one
    // past the highest id.
    World.dropOffs[1][1] = static_cast<int16_t>(freed);
    World.dropOffs[1][2] = 0;
    World.dropOffs[1][3] = -7;
    World.dropOffs[1][4] = 600;
    World.dropOffCount[1] = 5;
    EXPECT_EQ(FindNearestDropOff(5, 5, 1), store);
    // The count comes from the record too, so the search has to stop at the end of the list
    // whatever the count says.
    World.dropOffCount[1] = 100000;  // past the list
    EXPECT_EQ(FindNearestDropOff(5, 5, 1), store);
    for (int player : {-1, 8, INT_MIN}) EXPECT_EQ(FindNearestDropOff(5, 5, player), 0) << player;
}

struct Crop {
    int x, y, state;
};

using CropSearch = Searches;

// Rings are squares around the start: (16, 16) is on ring six from (10, 10), while (17, 10) is on
// ring seven and out of reach. States 10 and 13 can be worked, 11 and 12 cannot. The neighbour
// count includes the cell itself, which is how the corner (8, 9) comes to 4. Ties go to the upper
// row, so (11, 9) beats (9, 11).
TEST_F(CropSearch, TheNearestRingWinsAndInItTheCellWithFewestCropNeighbours) {
    struct Case {
        const char* what;
        int x, y;
        std::vector<Crop> crops;
        int found, wantX, wantY;
    };
    std::vector<Crop> field;  // 3 x 3 at columns 8-10, rows 9-11
    for (int y = 9; y <= 11; ++y)
        for (int x = 8; x <= 10; ++x) field.push_back({x, y, 10});
    // clang-format off
    const std::vector<Case> cases = {
        {"its own cell", 9, 10, field, 1, 9, 10},
        {"edge before middle", 5, 10, field, 1, 8, 9},        // (8, 9) and (8, 11) touch 4, (8, 10) 6
        {"fewer later in the ring", 10, 10, {{9, 9, 13}, {8, 8, 10}, {8, 9, 10}, {11, 11, 10}}, 1, 11, 11},
        {"first of equals", 10, 10, {{11, 9, 10}, {9, 11, 13}}, 1, 11, 9},
        {"ring six", 10, 10, {{16, 16, 10}}, 1, 16, 16},
        {"beyond ring six", 10, 10, {{17, 10, 10}}, 0, 0, 0},
        {"growing and ripening crop is not work", 10, 10, {{10, 11, 11}, {11, 10, 12}, {12, 10, 13}}, 1, 12, 10},
        {"from off the map", -3, 5, {{0, 5, 10}}, 1, 0, 5},
        {"far off the map", INT_MIN, 5, {{0, 5, 10}}, 0, 0, 0},
        {"none", 10, 10, {}, 0, 0, 0},
    };
    // clang-format on
    for (const auto& [what, x, y, crops, found, wantX, wantY] : cases) {
        SetUp();
        for (const Crop& c : crops) SetCropCell(c.x, c.y, c.state);
        // The odd start value shows that a failed search leaves both outputs as they were.
        int outX = -99, outY = -99;
        EXPECT_EQ(FindCropCell(x, y, outX, outY), found) << what;
        EXPECT_EQ(outX, found ? wantX : -99) << what;
        EXPECT_EQ(outY, found ? wantY : -99) << what;
    }
}

TEST_F(CropSearch, ABlockedCellHoldsNoWorkableCrop) {
    SetCropCell(11, 10, 10);
    // The blocked cell is on ring one and the free one on ring three, so the search must go on
    // past a ring whose only crop is occupied.
    SetCellAttr(11, 10, ATTR_UNIT);
    SetCropCell(13, 10, 10);
    int x = 0, y = 0;
    ASSERT_EQ(FindCropCell(10, 10, x, y), 1);
    EXPECT_EQ(x, 13);
}

struct Rect {
    int x1, y1, x2, y2;
};

// Sampling starts at each rectangle's own corner, so {4, 4, 30, 30} visits even columns and rows
// and misses (5, 8) and (6, 9). Clamping keeps that rhythm: from -3 and -5 the first cells on the
// map are column 1 and row 1, so (59, 39) is hit but (0, 1) and (1, 2) are not. From (25, 25),
// (22, 20) and (20, 22) are both 8 away and the upper row wins.
TEST_F(CropSearch, TheZoneSearchSamplesEverySecondCellOfEachRectangle) {
    struct Case {
        const char* what;
        std::vector<Rect> rects;
        std::vector<Crop> crops;
        int found, wantX, wantY;
        int painted = -1;  // the zone's rectangle count, -1 every one stored
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"on the sampled grid", {{4, 4, 30, 30}}, {{6, 8, 10}}, 1, 6, 8},
        {"between the samples", {{4, 4, 30, 30}}, {{5, 8, 10}, {6, 9, 10}}, 0, 0, 0},
        {"nearest of two rectangles", {{0, 0, 9, 9}, {30, 20, 40, 30}}, {{2, 2, 10}, {30, 20, 13}}, 1, 30, 20},
        {"first of equals", {{20, 0, 40, 38}}, {{20, 18, 10}, {22, 20, 10}, {20, 22, 10}}, 1, 22, 20},
        {"outside the rectangles", {{0, 0, 9, 9}}, {{12, 12, 10}}, 0, 0, 0},
        {"ripening", {{0, 0, 40, 38}}, {{20, 20, 12}}, 0, 0, 0},
        {"clamped, same columns", {{-3, -5, 500, 500}}, {{0, 1, 10}, {1, 2, 10}, {59, 39, 10}}, 1, 59, 39},
        {"only painted rectangles", {{0, 0, 9, 9}, {20, 20, 20, 20}}, {{20, 20, 10}}, 0, 0, 0, 1},
    };
    // clang-format on
    for (const auto& [what, rects, crops, found, wantX, wantY, painted] : cases) {
        SetUp();
        const int worker = MakeTestChar(KIND_FARMER, 25, 25, 1, CF_UNIT);
        // Only the worker's own cell is put in zone 2. The crops lie in cells of other zones, so
        // the rectangles alone decide where the search looks.
        SetCellBlock(2, 25, 25);
        _MoveBlock& zone = Stage.moveBlocks[2];
        zone.SetBlockNumber(0);
        for (const Rect& r : rects) zone.AddSubBlock(r.x1, r.y1, r.x2, r.y2);
        // Set after the rectangles are added, because this count, not the number stored, limits
        // how many are searched.
        zone.blockNumber = painted < 0 ? zone.subBlockCount : painted;
        for (const Crop& c : crops) SetCropCell(c.x, c.y, c.state);
        int outX = -99, outY = -99;
        EXPECT_EQ(FindNearestCropCell(worker, outX, outY), found) << what;
        EXPECT_EQ(outX, found ? wantX : -99) << what;
        EXPECT_EQ(outY, found ? wantY : -99) << what;
    }
}

TEST_F(CropSearch, AWorkerOfNoZoneOrAnUnknownZoneFindsNothing) {
    SetCropCell(20, 20, 10);
    Stage.moveBlocks[0].blockNumber = 1;
    Stage.moveBlocks[0].subBlock[0] = {0, 0, 59, 39};
    const int worker = MakeTestChar(KIND_FARMER, 24, 24, 1, CF_UNIT);
    int x = 0, y = 0;
    EXPECT_EQ(FindNearestCropCell(worker, x, y), 1);
    // None of these values names a zone with rectangles, and they must not be used as an index
    // into the move blocks.
    for (int raw : {-1, 10, 127, -128}) {
        SetCellBlock(raw, 24, 24);
        EXPECT_EQ(FindNearestCropCell(worker, x, y), 0) << raw;
    }
    SetCellBlock(0, 24, 24);
    // An oversized count is cut to the stored rectangles, so the first one still yields the crop.
    Stage.moveBlocks[0].blockNumber = 1000;  // more than the five stored
    EXPECT_EQ(FindNearestCropCell(worker, x, y), 1);
    TestCharAt(worker).hp = 0;
    EXPECT_EQ(FindNearestCropCell(worker, x, y), 0);
    EXPECT_EQ(FindNearestCropCell(0, x, y), 0);
}

using ComSearch = Searches;

TEST_F(ComSearch, AGuardPointIsAnyPlacementCell) {
    const int guard = MakeTestChar(KIND_FOOTMAN, 3, 3, 2, CF_UNIT);
    const int other = MakeTestChar(KIND_FOOTMAN, 4, 3, 2, CF_UNIT);
    // The placement number is 0 on purpose: it counts as a guard point, so an untouched cell such
    // as (4, 3) must hold something other than 0.
    SetPlaceCell(0, 3, 3);
    EXPECT_EQ(IsOnGuardPoint(guard), 1);
    EXPECT_EQ(IsOnGuardPoint(other), 0);
    TestCharAt(guard).hp = 0;
    EXPECT_EQ(IsOnGuardPoint(guard), 0);
    EXPECT_EQ(IsOnGuardPoint(600), 0);
}

// Ids come out 599, 598, 597, so the search meets the last made first.
// Random after a reset gives 65411, 14400, 41337, 19916: kept, dropped,
// dropped, kept.
TEST_F(ComSearch, IdleUnitsDrawOnceEachInIdOrderAndOnlyWhenTheyQualify) {
    const int armed = CF_CAN_ATTACK | CF_UNIT;
    const int a = MakeTestChar(KIND_FOOTMAN, 11, 10, 1, armed);  // 599, third: dropped
    const int b = MakeTestChar(KIND_FOOTMAN, 10, 11, 1, armed);  // 598, second: dropped
    const int c = MakeTestChar(KIND_FOOTMAN, 14, 10, 1, armed);  // 597, first: kept
    // None of these takes a draw.
    MakeTestChar(KIND_FOOTMAN, 10, 10, 2, armed);
    // These five stand on the search point itself, so any that qualified and was kept would win at
    // distance 0. Each fails one condition: owner, idleness, life, being a unit, or being able to
    // attack.
    TestCharAt(MakeTestChar(KIND_FOOTMAN, 10, 10, 1, armed)).action = ACTION_MOVE;
    TestCharAt(MakeTestChar(KIND_FOOTMAN, 10, 10, 1, armed)).hp = 0;
    MakeTestChar(KIND_GUARDTOWER, 10, 10, 1, CF_CAN_ATTACK);
    MakeTestChar(KIND_FARMER, 10, 10, 1, CF_UNIT);

    // The unit 4 cells away wins because both nearer ones were dropped by their draws.
    EXPECT_EQ(FindIdleUnitNear(10, 10, 1, 1000, 0), c);
    EXPECT_EQ(RandomCount, 3u);

    // Drawn before the presence test: c still takes the first number.
    ResetRandom();
    TestCharAt(c).onMap = 0;
    // Had c been skipped before drawing, b would have received 65411 and been returned instead of
    // 0.
    EXPECT_EQ(FindIdleUnitNear(10, 10, 1, 1000, 1), 0);
    EXPECT_EQ(RandomCount, 3u);
    ResetRandom();
    EXPECT_EQ(FindIdleUnitNear(10, 10, 1, 1000, 0), c);

    // One number drawn before: 597 and 598 are dropped and the fourth
    // keeps a.
    ResetRandom();
    Random();
    TestCharAt(c).onMap = 1;
    EXPECT_EQ(FindIdleUnitNear(10, 10, 1, 1000, 0), a);
    // Three drawn before: 19916, 34727 and 26744 keep all three, and of the
    // two 1 away the lower id wins.
    ResetRandom();
    for (int i = 0; i < 3; ++i) Random();
    EXPECT_EQ(FindIdleUnitNear(10, 10, 1, 1000, 0), b);
}

// The limit is compared with the squared distance, here 25, so 26 admits the unit and 25 does not.
TEST_F(ComSearch, TheIdleUnitMustLieStrictlyInsideTheLimit) {
    const int unit = MakeTestChar(KIND_FOOTMAN, 13, 14, 1, CF_CAN_ATTACK | CF_UNIT);  // 9 + 16
    struct Case {
        int limit, want;
    };
    for (auto [limit, want] : std::to_array<Case>({{26, unit}, {25, 0}, {0, 0}, {-5, 0}, {INT_MAX, unit}})) {
        // Without the reset a later row could draw 14400 and get 0 for the wrong reason.
        ResetRandom();  // 65411: kept
        EXPECT_EQ(FindIdleUnitNear(10, 10, 1, limit, 0), want) << limit;
    }
    TestCharAt(unit).x = INT_MIN;  // a raw record far away
    ResetRandom();
    // The column difference is 1 - 2^32, which wraps to 1 in 32 bits. The unit would then seem 1 +
    // 16 = 17 away and be found.
    EXPECT_EQ(FindIdleUnitNear(INT_MAX, 10, 1, INT_MAX, 0), 0);
}

TEST_F(ComSearch, TheNearestObjectOfAKindTakesTheLowestIdAmongEquals) {
    const int far = MakeTestChar(KIND_BARRACK, 20, 10, 1);    // 599
    const int first = MakeTestChar(KIND_BARRACK, 12, 10, 1);  // 598
    const int equal = MakeTestChar(KIND_BARRACK, 10, 12, 1);  // 597, as near as 598
    MakeTestChar(KIND_BARRACK, 10, 10, 2);
    MakeTestChar(KIND_TEMPLE, 10, 10, 1);
    // The last argument asks for finished objects on the map; with 0, a building at 40 percent
    // still counts.
    EXPECT_EQ(FindNearestOfKind(10, 10, KIND_BARRACK, 1, 0), equal);
    TestCharAt(equal).buildPercent = 40;
    EXPECT_EQ(FindNearestOfKind(10, 10, KIND_BARRACK, 1, 0), equal);
    EXPECT_EQ(FindNearestOfKind(10, 10, KIND_BARRACK, 1, 1), first);
    TestCharAt(first).onMap = 0;
    EXPECT_EQ(FindNearestOfKind(10, 10, KIND_BARRACK, 1, 1), far);
    EXPECT_EQ(FindNearestOfKind(10, 10, KIND_BARRACK, 3, 0), 0);
    EXPECT_EQ(FindNearestOfKind(10, 10, KIND_STOREHOUSE, 1, 0), 0);
}

// Distance is again the plain sum, and it must stay below 1000: 500 + 499 is found, 600 + 400 is
// not. For the last row the sum is 2^32, which would wrap to 0 in 32 bits and look like the
// nearest possible.
TEST_F(ComSearch, ObjectsAThousandCellsAwayAreNotFound) {
    const int id = MakeTestChar(KIND_BARRACK, 0, 0, 1);
    struct Case {
        int x, y, want;
    };
    for (auto [x, y, want] : std::to_array<Case>({
             {999, 0, id},
             {500, 499, id},
             {1000, 0, 0},
             {-600, 400, 0},
             {INT_MIN, INT_MIN, 0},
         })) {
        TestCharAt(id).x = x;  // raw positions, as a record may hold
        TestCharAt(id).y = y;
        EXPECT_EQ(FindNearestOfKind(0, 0, KIND_BARRACK, 1, 0), want) << x << "," << y;
    }
}

// Progress is recognised by the button count being equal to ProgressButtonCount; other counts,
// even 0, mean idle. The rows share one world and one cell, which is harmless because the test
// looks at a single id.
TEST_F(ComSearch, AnIdleProducerIsCompleteOnTheMapAndShowsNoProgress) {
    struct Case {
        int percent, onMap, buttons, hp, want;
    };
    for (auto [percent, onMap, buttons, hp, want] : std::to_array<Case>({
             {100, 1, 3, 100, 1},
             {100, 1, 0, 100, 1},
             {99, 1, 3, 100, 0},
             {100, 0, 3, 100, 0},
             {100, 1, ProgressButtonCount, 100, 0},
             {100, 1, 3, 0, 0},
         })) {
        const int id = MakeTestChar(KIND_BARRACK, 5, 5, 1, CF_BUILDING | CF_PRODUCER);
        TestChar& c = TestCharAt(id);
        c.buildPercent = percent;
        c.onMap = onMap;
        c.buttonCount = buttons;
        c.hp = hp;
        EXPECT_EQ(IsIdleProducer(id), want) << percent << " " << onMap << " " << buttons << " " << hp;
    }
    EXPECT_EQ(IsIdleProducer(0), 0);
}

}  // namespace
