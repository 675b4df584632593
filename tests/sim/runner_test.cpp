/*
 * Drives whole games through GameRunner and checks the seats it sets up, the effect of the seed
 * and of playerBuilds, and its answer to a map it cannot read. A runner starts its stage when
 * constructed, so each test asks Started() before it relies on the game. Results are then read
 * from the global Stage and World records, which the next runner fills anew; whatever is compared
 * between games is therefore copied out first.
 */
#include "tools/runner/game_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/game/logic_digest.h"
#include "world/map/stage_load.h"
#include "world/objects/char_words.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// Stage, seed and playerBuilds keep their defaults; tests change single fields of the returned
// copy.
RunnerSetup Duel() {
    RunnerSetup setup;
    setup.dataDir = TOVAN_DATA_DIR;
    setup.mapFile = "duel2.stg";
    setup.seats = 2;
    return setup;
}

std::vector<uint64_t> Digests(const RunnerSetup& setup, int frames) {
    GameRunner runner(setup);
    // A function that returns a value cannot use ASSERT_TRUE, so a failed start is recorded here
    // and the function goes on.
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
    // Guards against a digest that never changes, which would pass the comparison above.
    EXPECT_NE(first.front(), first.back());
}

// The seed enters through Random once the stage has started: seed 1 is the
// game's own, another seed another game, the same seed the same one.
TEST(Runner, ASeedPlaysAnotherGameAndTheSameSeedTheSameOne) {
    RunnerSetup seeded = Duel();
    seeded.seed = 2;
    const std::vector<uint64_t> plain = Digests(Duel(), 600);
    RunnerSetup first = Duel();
    first.seed = 1;
    // The plain run leaves the seed at its default, so this also ties that default to seed 1.
    EXPECT_EQ(Digests(first, 600), plain);
    const std::vector<uint64_t> other = Digests(seeded, 600);
    // Whole lists are compared, so one differing frame out of 600 is enough here, while the equal
    // runs must agree in all of them.
    EXPECT_NE(other, plain);
    EXPECT_EQ(Digests(seeded, 600), other);
}

// On a campaign stage the local seat gets the custom maps' wish list and
// builds by it; the stage's other players keep the stage's.
TEST(Runner, PlayerBuildsGiveTheLocalSeatTheCustomMapsQuotasAndItBuilds) {
    struct Seen {
        std::vector<int32_t> localQuota, otherQuota;
        int buildings = 0;
    };
    const auto play = [](bool playerBuilds) {
        RunnerSetup setup;
        setup.dataDir = TOVAN_DATA_DIR;
        setup.stage = 1;
        setup.playerBuilds = playerBuilds;
        GameRunner runner(setup);
        EXPECT_TRUE(runner.Started());
        Seen seen;
        // Quotas are copied after the start and before the first frame, so they show what the
        // setup gave.
        seen.localQuota.assign(std::begin(Stage.players[1].quota), std::end(Stage.players[1].quota));
        seen.otherQuota.assign(std::begin(Stage.players[2].quota), std::end(Stage.players[2].quota));
        const auto buildings = [] {
            int n = 0;
            // Relies on the building kinds being numbered without gaps from KIND_HQ to
            // KIND_CANNONTOWER, both included.
            for (int kind = KIND_HQ; kind <= KIND_CANNONTOWER; ++kind) n += Stage.players[1].count[kind];
            return n;
        };
        const int before = buildings();
        for (int f = 0; f < 3000; ++f) runner.RunFrame();
        // A net change: from 1 building to 3 gives 2, and a building lost on the way lowers it.
        seen.buildings = buildings() - before;
        return seen;
    };
    const Seen plain = play(false), building = play(true);
    EXPECT_EQ(plain.localQuota, std::vector<int32_t>(plain.localQuota.size(), 0)) << "the stage's own seat";
    // Only the quota kinds are compared with the custom maps' list; entries outside that range are
    // left unchecked.
    for (int kind = FirstQuotaKind; kind <= LastQuotaKind; ++kind)
        EXPECT_EQ(building.localQuota[static_cast<size_t>(kind)], CustomMapQuota[static_cast<size_t>(kind)]) << kind;
    EXPECT_EQ(building.otherQuota, plain.otherQuota);
    EXPECT_EQ(plain.buildings, 0);
    EXPECT_GT(building.buildings, 0);
}

TEST(Runner, AStageThatCannotBeReadDoesNotStart) {
    RunnerSetup setup = Duel();
    // The rest of the setup is the working duel, so the file name alone keeps it from starting.
    setup.mapFile = "missing.stg";
    GameRunner runner(setup);
    EXPECT_FALSE(runner.Started());
}

}  // namespace
