// Columns of the turreted vehicles of both nations meet on a demo map: the
// rockets, cannon balls and gun shots fly through the projectile pool, the
// wrecks burn out and leave, and the state stays whole and the same in
// every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kinds/projectiles.h"
#include "tests/support/simulation.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/objects/orders.h"
#include "world/objects/unit.h"
#include "world/record/world.h"

namespace {

constexpr const char* DuelMap = "duel2.stg";
// The kinds of each side's column, in turn: the first nation's three and the
// second nation's two.
constexpr std::array<std::array<int, 3>, 2> Kinds{
    {{KIND_TANK, KIND_CANNONTANK, KIND_SAMTANK}, {KIND_TANK, KIND_CANNONTANK, KIND_TANK}}};

struct BattleRun {
    std::vector<uint64_t> digests;
    int mostProjectiles = 0;
    int made = 0;
    int left[2] = {0, 0};  // vehicles alive at the end, by side
    int lost[2] = {0, 0};
    int kills = 0;
    std::string wrong;  // the first broken invariant, with its frame
};

// `perSide` vehicles of players 1 (first nation) and 2 (second nation)
// round their start points, made in turns; two in three attack the other
// start, the rest drive there and fight what they meet.
BattleRun VehicleBattle(int perSide, int frames, bool checkEveryFrame) {
    BattleRun run;
    sim::Battle battle(TOVAN_DATA_DIR, DuelMap);
    EXPECT_TRUE(battle.Loaded());
    InitKindTable();
    const std::vector<sim::Cell> cells[2] = {battle.FreeCellsAround(battle.Start(1), perSide),
                                             battle.FreeCellsAround(battle.Start(2), perSide)};
    for (int i = 0; i < perSide; ++i)
        for (int side = 0; side < 2; ++side) {
            if (i >= static_cast<int>(cells[side].size())) continue;
            const int id = AllocCharId();
            const int kind = Kinds[static_cast<size_t>(side)][static_cast<size_t>(i) % 3];
            CreateMember(kind, side, CharArgs{id, cells[side][i].x, cells[side][i].y, 100, side + 1});
            auto* vehicle = dynamic_cast<_Unit*>(CharInUse(id));
            if (vehicle == nullptr) continue;
            vehicle->MarkOccupancy();
            ++run.made;
            const sim::Cell target = battle.Start(2 - side);
            if (i % 3 == 0)
                SetOrderMove(id, target.x, target.y, SRC_COMMAND);
            else
                SetOrderAttack(id, target.x, target.y, SRC_COMMAND);
        }
    for (int frame = 1; frame <= frames; ++frame) {
        battle.RunFrame();
        run.digests.push_back(sim::Battle::Digest());
        run.mostProjectiles = std::max(run.mostProjectiles, CountProjectiles());
        if (checkEveryFrame && run.wrong.empty()) {
            const std::string wrong = sim::Battle::CheckInvariants();
            if (!wrong.empty()) run.wrong = wrong + " after frame " + std::to_string(frame);
        }
    }
    for (int side = 0; side < 2; ++side) {
        run.left[side] = sim::Battle::LiveCount(side + 1);
        run.lost[side] = World.gameStats.lost[side + 1];
        run.kills += World.gameStats.kills[side + 1];
    }
    for (const auto& box : battle.Boxes().Boxes()) ADD_FAILURE() << box.text << " / " << box.caption;
    DeleteAllProjectiles();  // as the end of a game does
    return run;
}

TEST(VehicleBattle, VehiclesOfBothNationsFightItOutAndTheStateStaysWhole) {
    constexpr int PerSide = 24;
    const BattleRun run = VehicleBattle(PerSide, 4000, true);
    ASSERT_EQ(run.made, 2 * PerSide);
    EXPECT_EQ(run.wrong, "");
    EXPECT_GT(run.mostProjectiles, 0);
    // They met and fought: both sides lost vehicles, every loss is counted
    // and kills were scored.
    for (int side = 0; side < 2; ++side) {
        EXPECT_LT(run.left[side], PerSide) << side;
        EXPECT_EQ(run.lost[side], PerSide - run.left[side]) << side;
    }
    EXPECT_GT(run.kills, 0);
}

TEST(VehicleBattle, TheSameBattleRunTwiceGivesTheSameDigestEveryFrame) {
    const BattleRun first = VehicleBattle(18, 2000, false);
    const BattleRun second = VehicleBattle(18, 2000, false);
    ASSERT_EQ(first.digests.size(), second.digests.size());
    for (size_t frame = 0; frame < first.digests.size(); ++frame)
        ASSERT_EQ(first.digests[frame], second.digests[frame]) << "the runs part at frame " << frame + 1;
    EXPECT_NE(first.digests.front(), first.digests.back());
    EXPECT_GT(first.kills, 0);
}

}  // namespace
