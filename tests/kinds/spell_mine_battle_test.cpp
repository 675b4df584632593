// Two computer sides of both nations with casters, mine layers, workers
// and soldiers meet on open ground: the layers lay their patterns, the
// casters cast on their own and weave spells into the fight, one turns a
// worker into a soldier; the census and the map stay whole every frame, and
// the same battle gives the same digest every frame in two runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "tests/kinds/fighting_fixture.h"
#include "tests/support/simulation.h"
#include "world/ai/com_player.h"
#include "world/game/logic_digest.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

struct BattleRun {
    std::vector<uint64_t> digests;
    int spells = 0;     // successful casts heard
    int mostMines = 0;  // on the map at once
    int32_t kills = 0;
    std::string wrong;  // the first broken invariant, with its frame
};

class SpellAndMineBattle : public fighting::FightFixture {
  protected:
    BattleRun Fight(int frames) {
        Fresh();
        ClearComPlayers();
        UseLandMap(40, 24);
        for (int p : {1, 2}) {
            Stage.players[p].controller = PT_COM;
            Stage.players[p].nation = p - 1;
            Money(p) = 100000;
        }
        World.localPlayer = 1;
        const int worker = Army(1, 0, 4);
        Army(2, 1, 35);
        SetOrderTransform(transformer_, At(worker).x, At(worker).y, SRC_COMMAND);
        BattleRun run;
        for (int frame = 1; frame <= frames; ++frame) {
            SoundRequests = {};
            FrameRandom = Random();
            Frame();
            for (int i = 0; i < SoundRequests.count && i < static_cast<int>(SoundRequests.items.size()); ++i)
                run.spells += SoundRequests.items[i].event == EF_MAGICSUCCESS;
            run.digests.push_back(ComputeLogicDigest());
            int mines = 0;
            for (int y = 0; y < MapHeight(); ++y)
                for (int x = 0; x < MapWidth(); ++x) mines += GetMineChar(x, y) != 0;
            run.mostMines = std::max(run.mostMines, mines);
            if (run.wrong.empty())
                if (const std::string wrong = sim::Battle::CheckInvariants(); !wrong.empty())
                    run.wrong = wrong + " after frame " + std::to_string(frame);
        }
        run.kills = World.gameStats.kills[1] + World.gameStats.kills[2];
        for (const auto& box : boxes.Boxes()) ADD_FAILURE() << box.text << " / " << box.caption;
        return run;
    }

  private:
    int transformer_ = 0;  // the first nation's battle caster kept for its worker

    // One side in columns from `left`: two healers, two battle casters, a
    // mine layer laying its pattern, three workers and four soldiers, sent
    // against the other side. The first worker's id.
    int Army(int player, int nation, int left) {
        const int enemyX = nation == 0 ? 35 : 4;
        int firstWorker = 0;
        for (int i = 0; i < 3; ++i) {
            const int w = Place(KIND_FARMER, nation, left + 1, 8 + 2 * i, player);
            if (firstWorker == 0) firstWorker = w;
        }
        for (int i = 0; i < 2; ++i) {
            const int healer = Place(KIND_HEALBUDA, nation, left, 8 + 3 * i, player);
            SetOrderMove(healer, 20, 10 + i, SRC_COMMAND);
            const int striker = Place(KIND_WARBUDA, nation, left, 14 + 2 * i, player);
            if (i == 0 && nation == 0)
                transformer_ = striker;
            else
                SetOrderAttack(striker, enemyX, 12, SRC_AUTO);
        }
        const int layer = Place(KIND_MINELAYER, nation, nation == 0 ? left + 8 : left - 8, 12, player);
        SetOrderMinePattern1(layer, SRC_COMMAND);
        for (int i = 0; i < 4; ++i) {
            const int soldier = Place(i % 2 == 0 ? KIND_ARCHER : KIND_FOOTMAN, nation, left + 2, 6 + 3 * i, player);
            SetOrderAttack(soldier, enemyX, 12, SRC_COMMAND);
        }
        return firstWorker;
    }
};

TEST_F(SpellAndMineBattle, CastersAndMinesFightItOutAndTheStateStaysWhole) {
    const BattleRun run = Fight(3000);
    EXPECT_EQ(run.wrong, "");
    EXPECT_GT(run.spells, 0);
    EXPECT_GT(run.mostMines, 0);
    EXPECT_GT(run.kills, 0);
}

TEST_F(SpellAndMineBattle, TheSameBattleRunTwiceGivesTheSameDigestEveryFrame) {
    const BattleRun first = Fight(1500);
    const BattleRun second = Fight(1500);
    ASSERT_EQ(first.digests.size(), second.digests.size());
    for (size_t frame = 0; frame < first.digests.size(); ++frame)
        ASSERT_EQ(first.digests[frame], second.digests[frame]) << "the runs part at frame " << frame + 1;
    EXPECT_NE(first.digests.front(), first.digests.back());
}

}  // namespace
