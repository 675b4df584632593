// The armoured carrier's riders: boarding, what becomes of them when it is
// destroyed, and a computer owner's raid with them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "kinds/shots/effects.h"
#include "kinds/vehicles/vehicles.h"
#include "tests/kinds/fighting_fixture.h"
#include "world/ai/com_player.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

class Carriers : public fighting::FightFixture {
  protected:
    // No computer player of an earlier test thinks for the owners here.
    void SetUp() override {
        FightFixture::SetUp();
        ClearComPlayers();
    }
    static _Tank& Tank(int id) { return As<_Tank>(id); }
    // The rider walks onto the carrier's cell and gets in.
    static bool Board(int rider, int carrier) {
        const int before = At(carrier).passengerCount;
        SetOrderMove(rider, At(carrier).x, At(carrier).y, SRC_COMMAND);
        Frame();  // the order taken
        FramesUntil([&] { return At(carrier).passengerCount > before || At(rider).action == ACTION_IDLE; }, 400);
        return At(carrier).passengerCount == before + 1 && At(rider).onMap == 0;
    }
};

TEST_F(Carriers, ADestroyedCarrierSetsItsRidersDownAtHalfTheirHitPointsAndThoseWithNoCellDieWithIt) {
    const int carrier = Place(KIND_TANK, 1, 10, 7, 1);
    // In boarding order; the last in is the first out.
    const int gunner = Place(KIND_GUNNER, 1, 6, 5, 1);
    const int first = Place(KIND_ARCHER, 1, 6, 7, 1);
    const int footman = Place(KIND_FOOTMAN, 1, 6, 9, 1);
    const int last = Place(KIND_ARCHER, 1, 14, 7, 1);
    const int fifth = Place(KIND_ARCHER, 1, 14, 9, 1);
    for (const int rider : {gunner, first, footman, last}) ASSERT_TRUE(Board(rider, carrier)) << rider;
    EXPECT_EQ(std::vector<int32_t>(Tank(carrier).passengers, Tank(carrier).passengers + 4),
              (std::vector<int32_t>{gunner, first, footman, last}));
    // Four is all it takes.
    EXPECT_EQ(Tank(carrier).CanTakePassenger(), 0);
    EXPECT_FALSE(Board(fifth, carrier));
    EXPECT_EQ(At(fifth).onMap, 1);

    // Two free cells left round it, taken in the ring's order.
    std::vector<std::pair<int, int>> open;
    for (int y = 6; y <= 8; ++y)
        for (int x = 9; x <= 11; ++x) {
            if ((x == 10 && y == 7) || !IsLandFree(x, y)) continue;
            if (open.size() < 2)
                open.emplace_back(x, y);
            else
                SetCellAttr(x, y, ATTR_BLOCKED);
        }
    ASSERT_EQ(open.size(), 2u);
    At(gunner).hp = 1;  // halved to nothing
    const int32_t lastHp = At(last).hp, footmanHp = At(footman).hp;
    const int32_t lostBefore = World.gameStats.lost[1];

    At(carrier).hp = 0;
    Frame();
    bool exploded = false;
    for (int slot = 1; slot < EffectSlotCount; ++slot)
        if (EffectPool.used[slot] != 0 && EffectPool.effect[slot]->kind == EffectKind::AirExplode)
            exploded = exploded || (EffectPool.effect[slot]->x == 11 * 32 && EffectPool.effect[slot]->y == 8 * 32);
    EXPECT_TRUE(exploded) << "at the corner of its cell";
    Frames(30);

    EXPECT_EQ(CharInUse(carrier), nullptr);
    const std::pair<int, int> lastAt{At(last).x, At(last).y}, footmanAt{At(footman).x, At(footman).y};
    EXPECT_EQ(lastAt, open[0]);
    EXPECT_EQ(footmanAt, open[1]);
    for (const auto& [rider, hp] : {std::pair{last, lastHp}, std::pair{footman, footmanHp}}) {
        EXPECT_EQ(At(rider).hp, hp / 2) << rider;
        EXPECT_EQ(At(rider).onMap, 1) << rider;
        EXPECT_EQ(GetGroundChar(At(rider).x, At(rider).y), rider) << rider;
    }
    EXPECT_EQ(CharInUse(first), nullptr) << "no cell left for it";
    EXPECT_EQ(CharInUse(gunner), nullptr) << "no hit points left to it";
    // The carrier and the two that died with it are counted as lost.
    EXPECT_EQ(World.gameStats.lost[1] - lostBefore, 3);
    EXPECT_EQ(World.population[1], 3);
    EXPECT_EQ(Stage.players[1].count[KIND_GUNNER], 0);
    EXPECT_EQ(Stage.players[1].count[KIND_TANK], 0);
}

TEST_F(Carriers, AComputersCarrierWaitsForAnAttackThenRaidsAnEnemysCellAndLetsItsRidersOut) {
    Stage.players[2].controller = PT_COM;
    const int carrier = Place(KIND_TANK, 1, 3, 7, 2);
    const int riders[2] = {Place(KIND_ARCHER, 1, 2, 3, 2), Place(KIND_FOOTMAN, 1, 2, 11, 2)};
    for (const int rider : riders) ASSERT_TRUE(Board(rider, carrier));
    const int enemy = Dummy(15, 7, 1);

    // Without an attack of its owner it only waits.
    Frames(50);
    EXPECT_EQ(Tank(carrier).carrierStep, CARRIER_WAIT);
    EXPECT_EQ(At(carrier).x, 3);

    World.comAttack = 1;
    std::vector<int32_t> steps{Tank(carrier).carrierStep};
    bool killed = false;
    FramesUntil(
        [&] {
            if (Tank(carrier).carrierStep != steps.back()) steps.push_back(Tank(carrier).carrierStep);
            // Picked: the enemy dies, so that nothing on the way is fought
            // and the raid goes to the cell it had.
            if (steps.back() == CARRIER_ARRIVE && !killed) {
                EXPECT_EQ((std::pair{Tank(carrier).raidX, Tank(carrier).raidY}), (std::pair{15, 7}));
                At(enemy).hp = 0;
                killed = true;
            }
            return steps.back() == CARRIER_RESTED;
        },
        3000);
    // With its riders out and FrameRandom below 1000 it rests for good.
    EXPECT_EQ(steps, (std::vector<int32_t>{CARRIER_WAIT, CARRIER_PICK, CARRIER_ARRIVE, CARRIER_UNLOAD, CARRIER_RELOAD,
                                           CARRIER_WAIT, CARRIER_RESTED}));
    EXPECT_EQ(At(carrier).passengerCount, 0);
    EXPECT_LE(std::abs(At(carrier).x - 15) + std::abs(At(carrier).y - 7), 2);
    for (const int rider : riders) {
        EXPECT_EQ(At(rider).onMap, 1) << rider;
        EXPECT_LE(std::abs(At(rider).x - At(carrier).x), 1) << rider;
        EXPECT_LE(std::abs(At(rider).y - At(carrier).y), 1) << rider;
    }
    Frames(50);
    EXPECT_EQ(Tank(carrier).carrierStep, CARRIER_RESTED);
}

TEST_F(Carriers, OnlyAComputersCarrierLetsItsRidersOutWhenItComesToFire) {
    for (const int32_t controller : {PT_COM, PT_HUMAN}) {
        Fresh();
        Stage.players[2].controller = controller;
        const int carrier = Place(KIND_TANK, 1, 3, 7, 2);
        for (const int rider : {Place(KIND_ARCHER, 1, 2, 3, 2), Place(KIND_FOOTMAN, 1, 2, 11, 2)})
            ASSERT_TRUE(Board(rider, carrier)) << controller;
        const int enemy = Dummy(8, 7, 1);
        SetOrderAttackObject(carrier, enemy, SRC_COMMAND);
        int firstShot = 0, out = 0;
        for (int frame = 1; frame <= 200 && firstShot == 0; ++frame) {
            Frame();
            if (out == 0 && At(carrier).passengerCount == 0) out = frame;
            if (Lost(enemy) > 0 || Tank(carrier).salvoShots > 0) firstShot = frame;
        }
        ASSERT_NE(firstShot, 0) << controller;
        if (controller == PT_COM) {
            ASSERT_NE(out, 0);
            EXPECT_LT(out, firstShot) << "its riders first";
        } else {
            EXPECT_EQ(At(carrier).passengerCount, 2);
        }
    }
}

TEST_F(Carriers, ARiderFreedAboardLeavesNoStrangerToBeLetOut) {
    const int carrier = Place(KIND_TANK, 1, 10, 7, 1);
    const int rider = Place(KIND_ARCHER, 1, 6, 7, 1);
    ASSERT_TRUE(Board(rider, carrier));
    // Freed while aboard, and its id given to a footman far away.
    FreeChar(rider);
    CreateMember(KIND_FOOTMAN, 1, CharArgs{rider, 3, 3, 100, 1});
    ASSERT_NE(CharInUse(rider), nullptr);
    As<_Unit>(rider).MarkOccupancy();
    ASSERT_EQ(At(carrier).passengerCount, 1);
    SetOrderRideOut(carrier, SRC_COMMAND);
    Frames(3);
    EXPECT_EQ((std::pair{At(rider).x, At(rider).y}), (std::pair{3, 3}));
    EXPECT_EQ(At(carrier).passengerCount, 0);
    // Nor does it die with the carrier.
    At(carrier).hp = 0;
    Frames(3);
    EXPECT_EQ(CharInUse(carrier), nullptr);
    EXPECT_GT(At(rider).hp, 0);
}

}  // namespace
