#pragma once
// Two armies of the game's own kinds meet on the duel map, one of each
// nation: what the battle tests of every fighting family check, the state
// whole every frame and the same battle giving the same digests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kinds/shots/projectiles.h"
#include "tests/support/simulation.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/objects/orders.h"
#include "world/objects/unit.h"
#include "world/record/world.h"

namespace sim {

struct KindBattleRun {
    std::vector<uint64_t> digests;
    int mostProjectiles = 0;
    int made = 0;
    int left[2] = {0, 0};  // alive at the end, by side
    int lost[2] = {0, 0};
    int kills = 0;
    std::string wrong;  // the first broken invariant, with its frame
};

// Where a battle is fought: the map, and the cells of each side (0 or 1),
// the first of them the other side's goal; without `cells`, the free land
// round start points 1 and 2, and the goal the other's start point.
struct BattleGround {
    const char* mapFile = "duel2.stg";
    std::function<std::vector<Cell>(int side, int count)> cells;
};

// `perSide` units of players 1 (first nation) and 2 (second nation) round
// their start points, made in turns, `kindOf(side, i)` naming each one's
// kind; two in three attack the other start, the rest move there and fight
// what they meet.
inline KindBattleRun RunKindBattle(const std::function<int(int side, int i)>& kindOf, int perSide, int frames,
                                   bool checkEveryFrame, const BattleGround& ground = {}) {
    KindBattleRun run;
    Battle battle(TOVAN_DATA_DIR, ground.mapFile);
    EXPECT_TRUE(battle.Loaded());
    InitKindTable();
    const auto cellsOf = [&](int side) {
        return ground.cells ? ground.cells(side, perSide) : battle.FreeCellsAround(battle.Start(side + 1), perSide);
    };
    const std::vector<Cell> cells[2] = {cellsOf(0), cellsOf(1)};
    const Cell goals[2] = {ground.cells && !cells[1].empty() ? cells[1][0] : battle.Start(2),
                           ground.cells && !cells[0].empty() ? cells[0][0] : battle.Start(1)};
    for (int i = 0; i < perSide; ++i)
        for (int side = 0; side < 2; ++side) {
            if (i >= static_cast<int>(cells[side].size())) continue;
            const int id = AllocCharId();
            CreateMember(kindOf(side, i), side, CharArgs{id, cells[side][i].x, cells[side][i].y, 100, side + 1});
            auto* unit = dynamic_cast<_Unit*>(CharInUse(id));
            if (unit == nullptr) continue;
            // On its cell at once, as the test fighters are, so that no one
            // walks in before its first tick marks it.
            unit->MarkOccupancy();
            ++run.made;
            const Cell target = goals[side];
            if (i % 3 == 0)
                SetOrderMove(id, target.x, target.y, SRC_COMMAND);
            else
                SetOrderAttack(id, target.x, target.y, SRC_COMMAND);
        }
    for (int frame = 1; frame <= frames; ++frame) {
        battle.RunFrame();
        run.digests.push_back(Battle::Digest());
        run.mostProjectiles = std::max(run.mostProjectiles, CountProjectiles());
        if (checkEveryFrame && run.wrong.empty()) {
            const std::string wrong = Battle::CheckInvariants();
            if (!wrong.empty()) run.wrong = wrong + " after frame " + std::to_string(frame);
        }
    }
    for (int side = 0; side < 2; ++side) {
        run.left[side] = Battle::LiveCount(side + 1);
        run.lost[side] = World.gameStats.lost[side + 1];
        run.kills += World.gameStats.kills[side + 1];
    }
    for (const auto& box : battle.Boxes().Boxes()) ADD_FAILURE() << box.text << " / " << box.caption;
    DeleteAllProjectiles();  // as the end of a game does
    return run;
}

// Both armies were made whole, met and fought: both sides lost, every loss
// is counted, kills were scored, projectiles flew, nothing broke.
inline void ExpectFoughtItOut(const KindBattleRun& run, int perSide) {
    ASSERT_EQ(run.made, 2 * perSide);
    EXPECT_EQ(run.wrong, "");
    EXPECT_GT(run.mostProjectiles, 0);
    for (int side = 0; side < 2; ++side) {
        EXPECT_LT(run.left[side], perSide) << side;
        EXPECT_EQ(run.lost[side], perSide - run.left[side]) << side;
    }
    EXPECT_GT(run.kills, 0);
}

// Two runs of one battle agree on every frame's digest, and the battle moved.
inline void ExpectSameDigests(const KindBattleRun& first, const KindBattleRun& second) {
    ASSERT_EQ(first.digests.size(), second.digests.size());
    for (size_t frame = 0; frame < first.digests.size(); ++frame)
        ASSERT_EQ(first.digests[frame], second.digests[frame]) << "the runs part at frame " << frame + 1;
    EXPECT_NE(first.digests.front(), first.digests.back());
}

}  // namespace sim
