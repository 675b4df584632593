#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/world/ai/com_fixture.h"
#include "world/objects/order_codes.h"

namespace {

using com_test::ComFixture;

class ComSea : public ComFixture {
  protected:
    static int32_t Order(int id) { return CharEntry(id)->order; }
    static std::pair<int, int> OrderCell(int id) { return {CharEntry(id)->orderX, CharEntry(id)->orderY}; }
    // A vessel of the player that takes passengers.
    static int Carrier(int32_t kind, int x, int y, int player, int32_t traits) {
        const int id = Put(kind, x, y, player, CF_UNIT | traits);
        At(id).carrierOpen = 1;
        return id;
    }
    static int Warship(int x, int y, int player) {
        return Put(KIND_LIGHTWARSHIP, x, y, player, CF_UNIT | CF_SHIP | CF_CAN_ATTACK);
    }
    static void Place(int index, int x, int y, int32_t kind, int32_t player) {
        Stage.places[index] = {x, y, kind, player, 0};
        Stage.placeCount = std::max(Stage.placeCount, index + 1);
        SetPlaceCell(index, x, y);
    }
};

// --- transports ----------------------------------------------------------------------

TEST_F(ComSea, TheRideTaskDrawsFirstAndTakesATankCarrierOnlyOnceInAsManyAsThereAreTanks) {
    _ComPlayer& com = Com(2);
    // Nothing to ride in: the first number only.
    EXPECT_EQ(Draws([&] { Step(com, TASK_COM_RIDE, 190); }), 1u);
    EXPECT_EQ(com.task, TASK_NONE);

    const int tankA = Carrier(KIND_TANK, 5, 5, 2, 0);
    const int tankB = Carrier(KIND_TANK, 6, 5, 2, 0);
    Put(KIND_TANK, 7, 5, 2, CF_UNIT);  // full
    ASSERT_EQ(Stage.players[2].count[KIND_TANK], 3);
    for (const auto& [taken, tanks] : std::vector<std::pair<bool, int32_t>>{{true, 3}, {false, 3}}) {
        DrawUntil([taken = taken, tanks = tanks](int next) { return (next % tanks == 0) == taken; });
        Step(com, TASK_COM_RIDE, 190);
        EXPECT_EQ(com.task, taken ? TASK_COM_RIDE : TASK_NONE) << taken;
        if (taken) {
            EXPECT_TRUE(com.transport == tankA || com.transport == tankB);
        }
    }
    // A census that lost its tanks skips them with a box each.
    Stage.players[2].count[KIND_TANK] = 0;
    boxes.Clear();
    Step(com, TASK_COM_RIDE, 190);
    EXPECT_EQ(com.task, TASK_NONE);
    EXPECT_EQ(boxes.Boxes(), (std::vector<os::MessageRecorder::Box>{{"4290150943", "4528"}, {"4290150943", "4528"}}));
}

TEST_F(ComSea, ALargeCarrierCallsEveryRiderAndCountsFiveUnitsCalledOrNot) {
    const int ship = Carrier(KIND_TRANSPORTSHIP, 20, 15, 2, CF_SHIP | CF_CARRIER_LARGE);
    // Row by row from the top: six units it cannot take, then a rider.
    std::vector<int> cannot;
    for (int i = 0; i < 6; ++i) cannot.push_back(Put(KIND_FOOTMAN, 10 + i, 3, 2, CF_UNIT | CF_TRANSPORTABLE));
    const int rider = Put(KIND_FOOTMAN, 20, 20, 2, CF_UNIT | CF_TRANSPORTABLE | CF_RIDER_SMALL);
    Com(2).transport = ship;
    Step(Com(2), TASK_COM_RIDE, 200);
    EXPECT_EQ(Com(2).task, TASK_NONE);
    for (int id : cannot) EXPECT_EQ(Order(id), 0);
    EXPECT_EQ(Order(rider), 0);  // the five were counted before it

    // With two of them gone the rider is the fifth and is called.
    FreeChar(cannot[0]);
    FreeChar(cannot[1]);
    ClearGroundChar(10, 3);
    ClearGroundChar(11, 3);
    Step(Com(2), TASK_COM_RIDE, 200);
    EXPECT_EQ(Order(rider), ORDER_MOVE);
    EXPECT_EQ(OrderCell(rider), (std::pair{20, 15}));
}

TEST_F(ComSea, ASmallCarrierCallsOnlySmallRidersAndAtMostFive) {
    const int ship = Carrier(KIND_TRANSPORTSHIP, 30, 15, 2, CF_SHIP | CF_CARRIER_SMALL);
    // Row by row from the top: a large rider, what no transport calls, then
    // six small riders.
    const int large = Put(KIND_TANK, 29, 10, 2, CF_UNIT | CF_TRANSPORTABLE | CF_RIDER_LARGE);
    const int busy = Put(KIND_FARMER, 31, 11, 2, CF_UNIT | CF_TRANSPORTABLE | CF_RIDER_SMALL);
    At(busy).action = ACTION_MOVE;
    const int theirs = Put(KIND_FARMER, 32, 11, 3, CF_UNIT | CF_TRANSPORTABLE | CF_RIDER_SMALL);
    const int fixed = Put(KIND_FARMER, 33, 11, 2, CF_UNIT | CF_RIDER_SMALL);
    const int guarding = Put(KIND_FARMER, 34, 11, 2, CF_UNIT | CF_TRANSPORTABLE | CF_RIDER_SMALL);
    Place(0, 34, 11, KIND_FARMER, 2);
    std::vector<int> small;
    for (int i = 0; i < 6; ++i)
        small.push_back(Put(KIND_FARMER, 20 + i, 12, 2, CF_UNIT | CF_TRANSPORTABLE | CF_RIDER_SMALL));
    const int far = Put(KIND_FARMER, 5, 15, 2, CF_UNIT | CF_TRANSPORTABLE | CF_RIDER_SMALL);
    Com(2).transport = ship;
    Step(Com(2), TASK_COM_RIDE, 200);
    EXPECT_EQ(Order(large), 0);
    for (int id : {busy, theirs, fixed, guarding}) EXPECT_EQ(Order(id), 0) << id;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Order(small[i]), ORDER_MOVE) << i;
    EXPECT_EQ(OrderCell(small[0]), (std::pair{30, 15}));
    EXPECT_EQ(Order(small[5]), 0);
    EXPECT_EQ(Order(ship), 0);

    // The others, once the five are gone; 21 columns off is too far.
    for (int i = 0; i < 5; ++i) {
        FreeChar(small[i]);
        ClearGroundChar(20 + i, 12);
    }
    At(busy).action = ACTION_IDLE;
    Step(Com(2), TASK_COM_RIDE, 200);
    EXPECT_EQ(Order(busy), ORDER_MOVE);
    EXPECT_EQ(Order(small[5]), ORDER_MOVE);
    for (int id : {theirs, fixed, guarding, far}) EXPECT_EQ(Order(id), 0) << id;

    // A transport that has filled up since it was chosen calls no one.
    At(small[5]).order = 0;
    At(ship).carrierOpen = 0;
    Step(Com(2), TASK_COM_RIDE, 200);
    EXPECT_EQ(Order(small[5]), 0);
    EXPECT_EQ(Com(2).task, TASK_NONE);
}

// --- warships ------------------------------------------------------------------------

TEST_F(ComSea, AnIdleWarshipIsSentToAFreePatrolPoint) {
    Stage.shipPoints[0] = {30, 5};
    Stage.shipPoints[1] = {30, 8};
    Stage.shipPointCount = 2;
    Put(KIND_LIGHTWARSHIP, 30, 8, 3, CF_SHIP);  // the second point is taken
    const int ship = Warship(10, 20, 2);
    Put(KIND_TORPEDO, 11, 20, 2, CF_UNIT | CF_SHIP | CF_CAN_ATTACK);
    At(Warship(12, 20, 2)).action = ACTION_MOVE;
    Warship(13, 20, 3);
    Put(KIND_TRANSPORTSHIP, 14, 20, 2, CF_UNIT | CF_SHIP);
    const int guarding = Warship(15, 20, 2);
    Place(0, 15, 20, KIND_LIGHTWARSHIP, 2);
    _ComPlayer& com = Com(2);
    EXPECT_EQ(Draws([&] { Step(com, TASK_SHIP_PATROL, 170); }), 1u);
    ASSERT_EQ(com.pointIndex, 0);
    EXPECT_EQ(Draws([&] { com.Think(); }), 1u);
    EXPECT_EQ(com.task, TASK_NONE);
    EXPECT_EQ(com.chosenUnit, ship);
    EXPECT_EQ(Order(ship), ORDER_MOVE);
    EXPECT_EQ(OrderCell(ship), (std::pair{30, 5}));
    EXPECT_EQ(Order(guarding), 0);

    // No free point: the task ends at once with nothing drawn.
    Put(KIND_LIGHTWARSHIP, 30, 5, 3, CF_SHIP);
    EXPECT_EQ(Draws([&] { Step(com, TASK_SHIP_PATROL, 170); }), 0u);
    EXPECT_EQ(com.task, TASK_NONE);
    EXPECT_EQ(com.step, 180);
}

TEST_F(ComSea, AWarshipIsSentAgainstAShipyardOfAPlayerItDoesNotCountAsAFriend) {
    Stage.players[2].allyMask |= 1 << 3;
    Put(KIND_SHIPYARD, 5, 5, 3, CF_BUILDING | CF_SHIPYARD);  // a friend's
    Put(KIND_SHIPYARD, 9, 5, 0, CF_BUILDING | CF_SHIPYARD);  // the neutral player's
    const int yard = Put(KIND_SHIPYARD, 25, 5, 4, CF_BUILDING | CF_SHIPYARD);
    _ComPlayer& com = Com(2);
    EXPECT_EQ(Draws([&] { Step(com, TASK_DESTROY_SHIPYARD, 210); }), 1u);
    ASSERT_EQ(com.target, yard);
    ASSERT_EQ(com.step, 220);

    // No warship: nothing drawn, nothing sent.
    EXPECT_EQ(Draws([&] { com.Think(); }), 0u);
    EXPECT_EQ(com.task, TASK_NONE);

    const int ship = Warship(10, 20, 2);
    Step(com, TASK_DESTROY_SHIPYARD, 220);
    EXPECT_EQ(com.chosenShip, ship);
    EXPECT_EQ(Order(ship), ORDER_ATTACK);
    EXPECT_EQ(OrderCell(ship), (std::pair{25, 5}));

    // A yard destroyed in between.
    At(ship).order = 0;
    At(yard).hp = 0;
    Step(com, TASK_DESTROY_SHIPYARD, 220);
    EXPECT_EQ(Order(ship), 0);

    // No enemy yard: the task ends with nothing drawn.
    EXPECT_EQ(Draws([&] { Step(com, TASK_DESTROY_SHIPYARD, 210); }), 0u);
    EXPECT_EQ(com.task, TASK_NONE);
    EXPECT_EQ(com.step, 220);
}

}  // namespace
