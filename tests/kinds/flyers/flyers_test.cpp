// Flying: landing and taking off, flight over ground no walker crosses,
// turning with the in-between pictures, and the air transport's riders
// boarding, riding, leaving and surviving it.
#include "kinds/flyers/flyers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "kinds/shots/effects.h"
#include "tests/kinds/flyers/flyers_fixture.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

class Flight : public flyers::FlyerFixture {
  protected:
    // The four cells of a 2 x 2 footprint whose bottom-right cell is (x, y).
    static std::vector<std::pair<int, int>> Footprint(int x, int y) {
        // For (10, 8) that is columns 9 and 10 of rows 7 and 8. A footprint and the one a row
        // lower share a row, here row 7 with Footprint(10, 7), which is why the tests name both
        // when they follow a landing.
        return {{x - 1, y - 1}, {x, y - 1}, {x - 1, y}, {x, y}};
    }
};

TEST_F(Flight, AnIdleTransportSinksAPixelATickAndLandsOneRowLowerOnTheThirtySecondTick) {
    // altitude counts the pixels sunk from flying height, so it grows while the transport comes
    // down, and 32, one cell, is ground level. Landing trades those pixels for a row: y goes from
    // 7 to 8 and altitude back to 0.
    const int t = MakeFlyer(KIND_AIRTRANSPORT, 0, 10, 7, 1);
    std::vector<int32_t> altitudes, tops;
    for (int tick = 1; tick <= 32; ++tick) {
        Frame();
        altitudes.push_back(Fly(t).altitude);
        // On the landing tick the new row adds 32 pixels and altitude drops from 31 to 0, so
        // screenY still grows by one. A landing that changed only one of the two would make the
        // picture jump.
        tops.push_back(At(t).screenY);
    }
    for (int tick = 1; tick < 32; ++tick) EXPECT_EQ(altitudes[tick - 1], tick) << tick;
    // Drawn one pixel lower every tick, the landing tick included.
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i] - tops[i - 1], 1) << i;
    const _Flyer& f = Fly(t);
    EXPECT_EQ(f.landed, 1);
    EXPECT_EQ(f.layer, LAYER_GROUND);
    EXPECT_EQ(f.altitude, 0);
    EXPECT_EQ((std::pair{f.x, f.y}), (std::pair{10, 8}));
    for (const auto& [cx, cy] : Footprint(10, 8)) {
        EXPECT_EQ(GetGroundChar(cx, cy), t) << cx << "," << cy;
        EXPECT_EQ(GetCellAttr(cx, cy), ATTR_UNIT) << cx << "," << cy;
    }
    for (const auto& [cx, cy] : Footprint(10, 7)) EXPECT_EQ(GetAirChar(cx, cy), 0) << cx << "," << cy;
}

TEST_F(Flight, TakenGroundKeepsATransportHoveringAtTheHeightItReached) {
    struct Case {
        const char* what;
        int32_t code;
        bool hovers;
    };
    for (const Case& c : {
             Case{"blocked", ATTR_BLOCKED, true},
             Case{"water", ATTR_WATER, true},
             Case{"a standing unit", ATTR_UNIT, true},
             Case{"a unit crossing", ATTR_MOVING, true},
             Case{"rough ground", ATTR_ROUGH, false},
         }) {
        Fresh();
        const int t = MakeFlyer(KIND_AIRTRANSPORT, 1, 10, 7, 1);
        Frames(10);
        ASSERT_EQ(Fly(t).altitude, 10);
        SetCellAttr(9, 8, c.code);  // a cell of the footprint one row lower
        Frames(50);
        EXPECT_EQ(Fly(t).landed == 0, c.hovers) << c.what;
        if (!c.hovers) continue;
        EXPECT_EQ(Fly(t).altitude, 10) << c.what;
        SetCellLand(9, 8);
        // Hovering loses nothing of the descent: with 10 of 32 pixels done, 22 ticks remain once
        // the cell is free.
        EXPECT_EQ(UntilLanded(t), 22) << c.what;
    }
}

TEST_F(Flight, ATransportDoesNotComeDownOnAUnitWalkingUnderIt) {
    const int t = MakeFlyer(KIND_AIRTRANSPORT, 0, 10, 7, 1);
    const int walker = Place(KIND_FOOTMAN, 0, 8, 8, 1);
    // The way along row 8 crosses (9, 8) and (10, 8), the two cells that the transport, hovering
    // over row 7, still needs for landing.
    SetOrderMove(walker, 14, 8, SRC_COMMAND);
    // Just about down when the walker steps into the footprint's row.
    FramesUntil([&] { return At(walker).x == 9 && At(walker).offsetX != 0; }, 200);
    ASSERT_EQ(Fly(t).landed, 0);
    // At 31 the next tick would be the landing tick, so the walker between two cells is the only
    // thing left to stop it. Setting the height by hand avoids having to match the descent to the
    // walker's pace.
    Fly(t).altitude = 31;
    Frame();
    EXPECT_EQ(Fly(t).landed, 0);
    FramesUntil([&] { return Fly(t).landed == 1; }, 400);
    ASSERT_EQ(Fly(t).landed, 1);
    EXPECT_GT(At(walker).x, 10);
    EXPECT_EQ(GetGroundChar(At(walker).x, At(walker).y), walker);
}

TEST_F(Flight, AMoveOrderLiftsALandedTransportForThirtyTwoTicksBeforeItFlies) {
    const int t = MakeFlyer(KIND_AIRTRANSPORT, 0, 10, 7, 1);
    UntilLanded(t);
    SetOrderMove(t, 16, 3, SRC_COMMAND);
    // One frame undoes the landing: the row goes back from 8 to 7 and altitude starts at 32 to
    // make up for it, so the picture stays where it was on the screen. The marks change layer in
    // the same frame.
    Frame();
    const _Flyer& f = Fly(t);
    EXPECT_EQ(f.landed, 0);
    EXPECT_EQ(f.layer, LAYER_AIR);
    EXPECT_EQ((std::pair{f.x, f.y}), (std::pair{10, 7}));
    EXPECT_EQ(f.altitude, 32);
    for (const auto& [cx, cy] : Footprint(10, 8)) EXPECT_EQ(GetGroundChar(cx, cy), 0);
    for (const auto& [cx, cy] : Footprint(10, 7)) EXPECT_EQ(GetAirChar(cx, cy), t);
    for (int tick = 1; tick <= 32; ++tick) {
        Frame();
        EXPECT_EQ(f.altitude, 32 - tick) << tick;
        EXPECT_EQ((std::tuple{f.x, f.y, f.offsetX, f.offsetY}), (std::tuple{10, 7, 0, 0})) << tick;
    }
    FramesUntil([&] { return f.x == 16 && f.y == 3 && f.action == ACTION_IDLE; }, 400);
    EXPECT_EQ((std::pair{f.x, f.y}), (std::pair{16, 3}));
    // Idle over free ground, it comes down again.
    UntilLanded(t);
    EXPECT_EQ((std::pair{f.x, f.y}), (std::pair{16, 4}));
}

TEST_F(Flight, ALandedTransportWaitsOnTheGroundWhileAFlyerHoldsTheCellsAboveIt) {
    struct Case {
        int x, y;
        bool waits;
    };
    // A transport landed at (10, 8) rises into the air cells of Footprint(10, 7), columns 9 and 10
    // of rows 6 and 7. The first four cases take one of these each; a single one is enough to hold
    // it down.
    for (const auto [cx, cy, waits] : std::to_array<Case>({
             {9, 6, true},
             {10, 6, true},
             {9, 7, true},
             {10, 7, true},
             {11, 7, false},  // beside them
             {10, 8, false},  // its own ground cell
         })) {
        Fresh();
        const int t = MakeFlyer(KIND_AIRTRANSPORT, 0, 10, 7, 1);
        UntilLanded(t);
        Flyer(cx, cy, 1);
        SetOrderMove(t, 3, 3, SRC_COMMAND);
        Frames(20);
        EXPECT_EQ(Fly(t).landed == 1, waits) << cx << "," << cy;
        // Freeing the air cell is enough. The move order is still in force, so a waiting transport
        // rises without being told again.
        ClearAirChar(cx, cy);
        Frames(2);
        EXPECT_EQ(Fly(t).landed, 0) << cx << "," << cy;
    }
}

TEST_F(Flight, ATransportThatLandedFromTheTopRowRisesAgain) {
    // In row 0 the upper half of the footprint is row -1, off the map. The rise from row 1 leads
    // back there, so a check of the air cells must not take cells outside the map for occupied
    // ones.
    const int t = MakeFlyer(KIND_AIRTRANSPORT, 1, 6, 0, 1);
    UntilLanded(t);
    ASSERT_EQ(At(t).y, 1);
    SetOrderMove(t, 6, 10, SRC_COMMAND);
    Frame();
    EXPECT_EQ(Fly(t).landed, 0);
    EXPECT_EQ(At(t).y, 0);
    FramesUntil([&] { return At(t).y == 10; }, 400);
    EXPECT_EQ(At(t).y, 10);
}

TEST_F(Flight, FlyersCrossWallsAndWaterThatStopWalkers) {
    for (int cy = 0; cy < MapHeight(); ++cy) {
        SetCellAttr(9, cy, ATTR_BLOCKED);
        SetCellAttr(10, cy, ATTR_WATER);
    }
    const int flyer = MakeFlyer(KIND_ROCKETFLYER, 0, 3, 7, 1);
    const int walker = Place(KIND_FOOTMAN, 0, 3, 9, 1);
    SetOrderMove(flyer, 16, 7, SRC_COMMAND);
    SetOrderMove(walker, 16, 9, SRC_COMMAND);
    bool straight = true;
    const int frames = FramesUntil(
        [&] {
            straight = straight && At(flyer).y == 7;
            return At(flyer).x == 16 && At(flyer).action == ACTION_IDLE;
        },
        600);
    EXPECT_EQ(At(flyer).x, 16);
    EXPECT_TRUE(straight);
    // 13 cells of 8 steps each, after a quarter turn of 2 ticks a step.
    EXPECT_GE(frames, 13 * 8 + 4);
    // In numbers, at least 108 and fewer than 124 frames: 104 for the cells and 4 for the turn
    // from south to east.
    EXPECT_LT(frames, 13 * 8 + 20);
    EXPECT_LT(At(walker).x, 9);
}

TEST_F(Flight, AnotherFlyerBlocksTheWayAndIsFlownRound) {
    const int flyer = MakeFlyer(KIND_ROCKETFLYER, 1, 3, 7, 1);
    for (int cx = 8; cx <= 10; ++cx) Flyer(cx, 7, 1);
    SetOrderMove(flyer, 15, 7, SRC_COMMAND);
    bool clear = true;
    FramesUntil(
        [&] {
            const _Char& f = At(flyer);
            clear = clear && !(f.y == 7 && f.x >= 8 && f.x <= 10);
            return f.x == 15 && f.y == 7 && f.action == ACTION_IDLE;
        },
        600);
    EXPECT_EQ((std::pair{At(flyer).x, At(flyer).y}), (std::pair{15, 7}));
    EXPECT_TRUE(clear);
}

// The turning table written out per facing: the facings reached clockwise;
// the others counter-clockwise.
TEST_F(Flight, ATurnTakesTheShorterWayWithThePictureOfThePairPassed) {
    struct Row {
        int32_t from;
        std::vector<int32_t> clockwise;
    };
    // Opposite facings are equally far both ways, so here the table decides instead of the
    // distance: from north and west, whose lists have three entries, a half turn goes
    // counter-clockwise; from the other six, with four entries, clockwise. South to north thus
    // passes west.
    const std::vector<Row> table = {
        {FACING_NORTH, {FACING_NORTHEAST, FACING_EAST, FACING_SOUTHEAST}},
        {FACING_NORTHEAST, {FACING_EAST, FACING_SOUTHEAST, FACING_SOUTH, FACING_SOUTHWEST}},
        {FACING_EAST, {FACING_SOUTHEAST, FACING_SOUTH, FACING_SOUTHWEST, FACING_WEST}},
        {FACING_SOUTHEAST, {FACING_SOUTH, FACING_SOUTHWEST, FACING_WEST, FACING_NORTHWEST}},
        {FACING_SOUTH, {FACING_SOUTHWEST, FACING_WEST, FACING_NORTHWEST, FACING_NORTH}},
        {FACING_SOUTHWEST, {FACING_WEST, FACING_NORTHWEST, FACING_NORTH, FACING_NORTHEAST}},
        {FACING_WEST, {FACING_NORTHWEST, FACING_NORTH, FACING_NORTHEAST}},
        {FACING_NORTHWEST, {FACING_NORTH, FACING_NORTHEAST, FACING_EAST, FACING_SOUTHEAST}},
    };
    // Clockwise on the screen, with each facing's picture row.
    const std::vector<std::pair<int32_t, int>> ring = {
        {FACING_NORTH, 4}, {FACING_NORTHEAST, 3}, {FACING_EAST, 2}, {FACING_SOUTHEAST, 1},
        {FACING_SOUTH, 0}, {FACING_SOUTHWEST, 1}, {FACING_WEST, 2}, {FACING_NORTHWEST, 3}};
    auto at = [&](int32_t facing) {
        for (size_t i = 0; i < ring.size(); ++i)
            if (ring[i].first == facing) return static_cast<int>(i);
        return -1;
    };
    const int id = MakeFlyer(KIND_ROCKETFLYER, 1, 5, 5, 1);  // first frame 24
    _Flyer& f = Fly(id);
    for (const Row& row : table)
        for (const auto& entry : ring) {
            const int32_t wanted = entry.first;
            f.facing = row.from;
            f.turnFrame = 0;
            f.mirrored = 0;
            f.TurnTo(wanted);
            if (wanted == row.from) {
                EXPECT_EQ(f.facing, row.from);
                EXPECT_EQ(f.turnFrame, 0);
                continue;
            }
            const bool clockwise = std::find(row.clockwise.begin(), row.clockwise.end(), wanted) != row.clockwise.end();
            const int from = at(row.from);
            // Adding 7 modulo 8 is one step back without a negative index: from north, place 0, it
            // gives place 7, northwest.
            const auto& [next, nextRow] = ring[(from + (clockwise ? 1 : 7)) % 8];
            EXPECT_EQ(f.facing, next) << row.from << " to " << wanted;
            // Five still pictures, rows 0 to 4, come first and then one in-between picture per
            // pair of neighbouring rows, named by the smaller row. North to northeast has rows 4
            // and 3, so 24 + 5 + 3 = 32.
            EXPECT_EQ(f.turnFrame, 24 + 5 + std::min(ring[from].second, nextRow)) << row.from << " to " << wanted;
            // The western side shows the pictures as they are, the eastern side shows them
            // mirrored. One facing with the east bit is enough, so south to southeast is mirrored
            // and north to northwest is not.
            EXPECT_EQ(f.mirrored, ((row.from | next) & FACING_EAST) != 0 ? 1 : 0) << row.from << " to " << wanted;
        }
}

TEST_F(Flight, AFlyerTurnsThroughItsPicturesBeforeItSetsOff) {
    struct Case {
        const char* what;
        int toX, toY;
        std::vector<std::pair<int32_t, int32_t>> pictures;  // frame, mirrored, a tick each
    };
    // Each step shows the in-between picture for a tick and then the still one, so a half turn of
    // four steps takes 8 ticks and a quarter turn 4. Frames here count from 0: 5 lies between rows
    // 0 and 1, 6 between rows 1 and 2.
    for (const Case& c : {
             Case{"south to north, the west way round",
                  10,
                  3,
                  {{5, 0}, {1, 0}, {6, 0}, {2, 0}, {7, 0}, {3, 0}, {8, 0}, {4, 0}}},
             Case{"south to east, the short way", 16, 10, {{5, 1}, {1, 1}, {6, 1}, {2, 1}}},
         }) {
        Fresh();
        const int id = MakeFlyer(KIND_ROCKETFLYER, 0, 10, 10, 1);
        SetOrderMove(id, c.toX, c.toY, SRC_COMMAND);
        for (size_t tick = 0; tick < c.pictures.size(); ++tick) {
            Frame();
            const _Char& f = At(id);
            EXPECT_EQ((std::pair{f.frame, f.mirrored}), c.pictures[tick]) << c.what << " tick " << tick;
            EXPECT_EQ((std::pair{f.offsetX, f.offsetY}), (std::pair{0, 0})) << c.what << " tick " << tick;
        }
        Frame();
        EXPECT_NE((std::pair{At(id).offsetX, At(id).offsetY}), (std::pair{0, 0})) << c.what;
    }
}

// --- the transport and its riders ----------------------------------------------------------------

TEST_F(Flight, RidersBoardOnlyALandedTransportWithRoomAndLeaveItWhereItStands) {
    const int t = MakeFlyer(KIND_AIRTRANSPORT, 1, 10, 7, 1);  // takes four
    EXPECT_EQ(At(t).CanTakePassenger(), 0);                   // in the air
    UntilLanded(t);
    EXPECT_EQ(At(t).CanTakePassenger(), 1);
    std::vector<int> riders;
    for (int i = 0; i < 5; ++i) {
        riders.push_back(Place(KIND_FOOTMAN, 1, 3, 4 + 2 * i, 1));
        // The goal is the cell on which the transport stands; a move there is what takes a footman
        // aboard.
        SetOrderMove(riders.back(), 10, 8, SRC_COMMAND);
    }
    FramesUntil([&] { return At(t).passengerCount == 4; }, 600);
    Frames(100);
    ASSERT_EQ(At(t).passengerCount, 4);
    EXPECT_EQ(At(t).CanTakePassenger(), 0);  // full
    const std::vector<int> aboard(At(t).passengers, At(t).passengers + 4);
    int outside = 0;
    for (const int r : riders) outside += At(r).onMap;
    EXPECT_EQ(outside, 1);

    SetOrderMove(t, 16, 3, SRC_COMMAND);
    FramesUntil([&] { return Fly(t).landed == 1 && At(t).x == 16; }, 600);
    ASSERT_EQ((std::pair{At(t).x, At(t).y}), (std::pair{16, 4}));
    for (int i = 0; i < 4; ++i) {
        const _Char& rider = At(At(t).passengers[i]);
        EXPECT_EQ((std::pair{rider.x, rider.y}), (std::pair{16, 4}));
    }
    SetOrderRideOut(t, SRC_COMMAND);
    Frames(2);
    EXPECT_EQ(At(t).passengerCount, 0);
    for (const int r : aboard) {
        const _Char& rider = At(r);
        EXPECT_EQ(rider.onMap, 1);
        EXPECT_EQ(GetGroundChar(rider.x, rider.y), r);
        // On the ring round the footprint (15..16, 3..4).
        EXPECT_TRUE(rider.x >= 14 && rider.x <= 17 && rider.y >= 2 && rider.y <= 5) << rider.x << "," << rider.y;
        EXPECT_FALSE(rider.x >= 15 && rider.x <= 16 && rider.y >= 3 && rider.y <= 4);
    }
}

TEST_F(Flight, ADropFliesToThePointAndLetsTheRidersOutFromTheAir) {
    const int t = MakeFlyer(KIND_AIRTRANSPORT, 0, 4, 7, 1);
    const int a = Aboard(t, 1), b = Aboard(t, 1);
    SetOrderDrop(t, 15, 7, SRC_COMMAND);
    FramesUntil([&] { return At(t).passengerCount == 0; }, 600);
    // Row 7, not 8: the riders leave while it still flies, so no landing has lowered it by a row.
    EXPECT_EQ((std::pair{At(t).x, At(t).y}), (std::pair{15, 7}));
    EXPECT_EQ(Fly(t).landed, 0);
    for (const int r : {a, b}) {
        EXPECT_EQ(At(r).onMap, 1);
        // The footprint is (14..15, 6..7), the ring round it (13..16, 5..8). Its far corner (13,
        // 5) is two cells from (15, 7) both ways, hence the bound.
        EXPECT_LE(std::abs(At(r).x - 15), 2);
        EXPECT_LE(std::abs(At(r).y - 7), 2);
    }
}

TEST_F(Flight, AComputersTransportNearlyShotDownLetsItsRidersOutOnTheWay) {
    struct Case {
        const char* what;
        int controller;
        int32_t hp;
        int32_t wasHit;
        bool letsOut;
    };
    for (const Case& c : {
             Case{"computer, hit, below a fifth", PT_COM, 99, 1, true},
             Case{"at a fifth", PT_COM, 100, 1, false},
             Case{"not hit since the last check", PT_COM, 99, 0, false},
             Case{"a person's", PT_HUMAN, 99, 1, false},
         }) {
        Fresh();
        Stage.players[2].controller = c.controller;
        const int t = MakeFlyer(KIND_AIRTRANSPORT, 0, 4, 7, 2);
        Aboard(t, 2);
        Aboard(t, 2);
        At(t).hp = c.hp;
        At(t).wasHit = c.wasHit;
        // Away from the ticks on which it checks who hit it.
        World.frame = static_cast<uint32_t>(38 - t % 38 + 5);
        SetOrderMove(t, 17, 7, SRC_COMMAND);
        Frames(4);
        EXPECT_EQ(At(t).passengerCount == 0, c.letsOut) << c.what;
        EXPECT_EQ(Fly(t).landed, 0) << c.what;
    }
}

TEST_F(Flight, AShotDownTransportExplodesAndItsRidersComeDownHalvedOrDieWithIt) {
    const int t = MakeFlyer(KIND_AIRTRANSPORT, 0, 10, 7, 1);
    const int first = Aboard(t, 1), second = Aboard(t, 1), last = Aboard(t, 1, 1);
    // The ring round the footprint (9..10, 6..7) all blocked but one cell.
    for (int cy = 5; cy <= 8; ++cy)
        for (int cx = 8; cx <= 11; ++cx)
            if (cx == 8 || cx == 11 || cy == 5 || cy == 8) SetCellAttr(cx, cy, ATTR_BLOCKED);
    // The one free cell is the ring's lower right corner, so just one rider can be set down and
    // the order of leaving decides who lives.
    SetCellLand(11, 8);
    At(t).hp = 0;
    // The first frame makes the explosion while the transport keeps its id; it is gone after the
    // second.
    Frame();
    bool exploded = false;
    // Slot 0 is not looked at, and used is tested before the pointer is followed. The place is in
    // pixels, 32 to a cell: (352, 256), one cell right of and below the transport's (10, 7).
    for (int slot = 1; slot < EffectSlotCount; ++slot)
        if (EffectPool.used[slot] != 0 && EffectPool.effect[slot]->kind == EffectKind::AirExplode)
            exploded = EffectPool.effect[slot]->x == 11 * 32 && EffectPool.effect[slot]->y == 8 * 32;
    EXPECT_TRUE(exploded);
    EXPECT_NE(CharInUse(t), nullptr);
    Frame();
    EXPECT_EQ(CharInUse(t), nullptr);
    // The last aboard leaves first, but with its one hit point halved it is
    // dead already and stays; the next takes the one free cell with half
    // its hit points; the first finds none and dies with the transport.
    EXPECT_EQ(At(last).hp, 0);
    EXPECT_EQ(At(last).onMap, 0);
    EXPECT_EQ((std::pair{At(second).x, At(second).y}), (std::pair{11, 8}));
    EXPECT_EQ(At(second).hp, 175);
    EXPECT_EQ(At(second).onMap, 1);
    EXPECT_EQ(GetGroundChar(11, 8), second);
    EXPECT_EQ(CharInUse(first), nullptr);
    // The transport and the first rider. The last one stays in the table for a while, dead and off
    // the map, and is counted only when it goes, which makes three after 200 frames.
    EXPECT_EQ(World.gameStats.lost[1], 2);
    Frames(200);
    EXPECT_EQ(CharInUse(last), nullptr);
    EXPECT_EQ(World.gameStats.lost[1], 3);
    EXPECT_NE(CharAt(second), nullptr);
}

}  // namespace
