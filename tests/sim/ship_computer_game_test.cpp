// A whole game between computers on the map with an inland sea: they raise
// shipyards, order ships of their nations and send them out, and no message
// box comes up.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "tools/runner/game_runner.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

TEST(ShipComputerGame, ComputersOnAMapWithASeaBuildShipsAndSendThemOut) {
    RunnerSetup setup;
    setup.dataDir = TOVAN_DATA_DIR;
    setup.mapFile = "multi1.stg";
    setup.seats = 2;
    GameRunner runner(setup);
    ASSERT_TRUE(runner.Started());
    // Where each ship was first seen, and the ships seen elsewhere later.
    std::map<int, std::pair<int, int>> launched;
    std::set<int> sailed;
    int made = 0;
    int attacked = 0;
    for (int f = 0; f < 40000; ++f) {
        runner.RunFrame();
        if (f % 10 != 0) continue;
        for (int id = 1; id < CharCapacity; ++id) {
            const _Char* o = CharInUse(id);
            if (o == nullptr || !o->HasFlag(CF_SHIP) || o->kind == KIND_TORPEDO) {
                launched.erase(id);  // a sunk ship's id may come back as another's
                continue;
            }
            // The rocket ship is the second nation's, the torpedo ship the first's.
            EXPECT_TRUE(o->kind != KIND_ROCKETSHIP || Stage.players[o->owner].nation == 1) << id;
            EXPECT_TRUE(o->kind != KIND_TORPEDOSHIP || Stage.players[o->owner].nation == 0) << id;
            const auto [at, isNew] = launched.emplace(id, std::pair{o->x, o->y});
            made += isNew ? 1 : 0;
            if (at->second != std::pair{o->x, o->y}) sailed.insert(id);
            if (o->action == ACTION_ATTACK) ++attacked;
        }
    }
    EXPECT_GE(made, 3) << "ships made";
    EXPECT_GE(sailed.size(), 2u) << "ships that left the yard";
    EXPECT_GT(attacked, 0) << "ticks of a ship's attack";
    for (int p : {1, 2}) EXPECT_GE(Stage.players[p].money, 0);
    for (const auto& box : runner.Boxes().Boxes()) ADD_FAILURE() << box.caption << " / " << box.text;
}

}  // namespace
