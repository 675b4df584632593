#include "tools/runner/game_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/game/logic_digest.h"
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

std::vector<uint64_t> Digests(const RunnerSetup& setup, int frames) {
    GameRunner runner(setup);
    EXPECT_TRUE(runner.Started());
    std::vector<uint64_t> digests;
    for (int f = 0; f < frames; ++f) {
        runner.RunFrame();
        digests.push_back(ComputeLogicDigest());
    }
    return digests;
}

TEST(Runner, EverySeatIsAComputerWithItsBaseAndItsFarmersWork) {
    GameRunner runner(Duel());
    ASSERT_TRUE(runner.Started());
    EXPECT_EQ(runner.Players(), (std::vector<int>{1, 2}));
    for (int p : {1, 2}) {
        EXPECT_EQ(Stage.players[p].controller, PT_COM) << p;
        EXPECT_EQ(Stage.players[p].count[KIND_HQ], 1) << p;
        EXPECT_EQ(Stage.players[p].count[KIND_FARMER], 3) << p;
    }
    // The computers put their farmers to building first, then to the fields.
    for (int f = 0; f < 4000; ++f) runner.RunFrame();
    for (int p : {1, 2}) EXPECT_GT(World.gameStats.harvested[p], 0) << p;
    const std::string report = RunnerReport(runner);
    EXPECT_NE(report.find("player 1 (computer, nation 0)"), std::string::npos) << report;
    EXPECT_NE(report.find("player 2 (computer, nation 1)"), std::string::npos) << report;
}

TEST(Runner, TheSameGameRunTwiceGivesTheSameDigestEveryFrame) {
    const std::vector<uint64_t> first = Digests(Duel(), 1500);
    const std::vector<uint64_t> second = Digests(Duel(), 1500);
    ASSERT_EQ(first.size(), second.size());
    for (size_t f = 0; f < first.size(); ++f) ASSERT_EQ(first[f], second[f]) << "the runs part at frame " << f + 1;
    EXPECT_NE(first.front(), first.back());
}

TEST(Runner, AStageThatCannotBeReadDoesNotStart) {
    RunnerSetup setup = Duel();
    setup.mapFile = "missing.stg";
    GameRunner runner(setup);
    EXPECT_FALSE(runner.Started());
}

}  // namespace
