// Whole games between computer players, played through the headless runner.
#include <gtest/gtest.h>

#include <string>

#include "tools/runner/game_runner.h"
#include "world/ai/com_player.h"
#include "world/objects/char_words.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

RunnerSetup Duel() {
    RunnerSetup setup;
    setup.dataDir = TOVAN_DATA_DIR;
    setup.mapFile = "duel2.stg";
    setup.seats = 2;
    return setup;
}

// What is wrong with the players' books after a frame; empty when all holds.
std::string BooksProblem() {
    for (int p : {1, 2}) {
        if (World.population[p] > World.populationLimit[p])
            return "player " + std::to_string(p) + " is over its unit limit";
        if (Stage.players[p].money < 0) return "player " + std::to_string(p) + " owes money";
    }
    return {};
}

// Two computers with money level 0 build up, rest until frame 3300 and then
// attack each other in waves; their books hold every frame.
TEST(ComputerGame, TwoComputersRestUntilFrame3300ThenAttackAndBothSidesKill) {
    GameRunner runner(Duel());
    ASSERT_TRUE(runner.Started());
    uint32_t firstAttack = 0;
    int attacks = 0;
    int32_t lastAttack[3] = {0, 0, 0};
    for (int f = 0; f < 20000; ++f) {
        runner.RunFrame();
        ASSERT_EQ(BooksProblem(), "") << "after frame " << World.frame;
        for (int p : {1, 2}) {
            const int32_t sent = ComPlayers[p].lastAttackFrame;
            if (sent == lastAttack[p]) continue;
            lastAttack[p] = sent;
            ++attacks;
            if (firstAttack == 0) firstAttack = World.frame;
        }
    }
    EXPECT_GE(firstAttack, 3301u);
    EXPECT_GE(attacks, 2) << "attack waves";
    EXPECT_GT(World.gameStats.kills[1], 0);
    EXPECT_GT(World.gameStats.kills[2], 0);
    for (const auto& box : runner.Boxes().Boxes()) ADD_FAILURE() << box.caption << " / " << box.text;
}

// With no fighting units and towers for player 2, player 1 wins. Undefended
// buildings draw an attack of a single unit, and a computer attacks at most
// once every 3,300 frames, so it takes some 60,000 frames to pull them down.
TEST(ComputerGame, AComputerThatRaisesNoArmyIsBeaten) {
    GameRunner runner(Duel());
    ASSERT_TRUE(runner.Started());
    // Nothing that fights or defends: only the workers and the buildings
    // that are no towers or mines are left to it.
    for (int kind : {KIND_GUARDTOWER, KIND_MINE, KIND_CANNONTOWER}) Stage.players[2].quota[kind] = 0;
    for (int kind = KIND_ARCHER; kind <= KIND_TORPEDOSHIP; ++kind)
        if (kind != KIND_BULLCART) Stage.players[2].quota[kind] = 0;
    while (World.frame < 80000 && !runner.Decided()) runner.RunFrame();
    ASSERT_TRUE(runner.Decided()) << "no winner by frame 80,000\n" << RunnerReport(runner);
    EXPECT_EQ(runner.Results()[0].result, 1);
    EXPECT_EQ(runner.Results()[1].result, -1);
}

}  // namespace
