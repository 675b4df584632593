#include "world/game/reset_game.h"

#include <gtest/gtest.h>

#include "world/record/random.h"
#include "world/record/world.h"

// Every machine of a network game must draw the same numbers from the first frame.
TEST(ResetGame, ClearsTheWorldAndRestartsTheRandomNumbers) {
    World.frame = 5;
    World.localPlayer = 4;
    Random();
    Random();
    EXPECT_EQ(ResetGame(), 1);
    EXPECT_EQ(World.frame, 0u);
    EXPECT_EQ(World.localPlayer, 1);
    EXPECT_EQ(Random(), 65411);
}
