// The loot crate on its own: who takes it, when, and what it leaves alone.
#include "world/game/treasure.h"

#include <gtest/gtest.h>

#include "tests/kinds/economy_fixture.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/world.h"

namespace {

class Crates : public economy::EconomyFixture {
  protected:
    static int Drop(int x, int y, int value) {
        const int id = AllocCharId();
        CreateTreasure(id, x, y, value, 0);
        return id;
    }
};

TEST_F(Crates, TwoCratesOnACellBothGoToWhatStandsThere) {
    const int first = Drop(6, 6, 150);
    const int second = Drop(6, 6, 40);
    EXPECT_EQ(World.treasureCount, 2);
    RunFrame();
    EXPECT_NE(CharInUse(first), nullptr);  // nothing stands there yet
    const int finder = Make(KIND_FARMER, 1, 6, 6, 4);
    RunFrame();  // the farmer marks its cell after the crates have looked
    EXPECT_EQ(Money(4), 0);
    RunFrame();
    EXPECT_EQ(CharInUse(first), nullptr);
    EXPECT_EQ(CharInUse(second), nullptr);
    EXPECT_EQ(Money(4), 190);
    EXPECT_EQ(World.treasureCount, 0);
    EXPECT_NE(CharAt(finder), nullptr);
    EXPECT_EQ(GetGroundChar(6, 6), finder);
}

TEST_F(Crates, ACrateMarksNoCellAndAnyoneCanWalkOntoIt) {
    Drop(8, 5, 10);
    RunFrame();
    EXPECT_EQ(GetGroundChar(8, 5), 0);
    EXPECT_EQ(GetCellAttr(8, 5), ATTR_LAND);
    const int walker = Make(KIND_FARMER, 0, 4, 5, 2);
    SetOrderMove(walker, 12, 5, SRC_COMMAND);
    RunUntil([&] { return At(walker).x == 12; }, 400);
    EXPECT_EQ(At(walker).x, 12);  // straight through
    EXPECT_EQ(Money(2), 10);
}

TEST_F(Crates, AStoppedCrateGoesBackToWaitingAndOneOutOfHitPointsIsFreed) {
    const int crate = Drop(3, 3, 25);
    SetOrderStop(crate, SRC_COMMAND);
    RunFrame();
    EXPECT_EQ(At(crate).action, ACTION_IDLE);
    At(crate).hp = 0;
    RunFrame();
    EXPECT_EQ(CharInUse(crate), nullptr);
    // Freed, not taken: nobody is paid and nothing is counted out.
    EXPECT_EQ(Money(0), 0);
    EXPECT_EQ(World.gameStats.lost[0], 0);
    EXPECT_EQ(World.population[0], 0);
}

}  // namespace
