// Fleets of the warships of both nations meet on the inland sea of a demo
// map: cannon balls, arrows, rockets and torpedoes fly, the sunk go down,
// and the state stays whole and the same in every run.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include "tests/support/kind_battle.h"
#include "world/map/map_layers.h"
#include "world/objects/char_words.h"

namespace {

// The kinds of each side's fleet, in turn: the warships both nations have,
// and the second nation's rocket ship.
constexpr std::array<std::array<int, 3>, 2> Kinds{{{KIND_HEAVYWARSHIP, KIND_LIGHTWARSHIP, KIND_HEAVYWARSHIP},
                                                   {KIND_HEAVYWARSHIP, KIND_LIGHTWARSHIP, KIND_ROCKETSHIP}}};
int ShipKind(int side, int i) { return Kinds[static_cast<size_t>(side)][static_cast<size_t>(i) % 3]; }

// The first nation's torpedo ships in the fleet: their torpedoes count as
// made and lost, so only the state and the digests are compared.
int WithTorpedoShips(int side, int i) { return side == 0 && i % 3 == 2 ? KIND_TORPEDOSHIP : ShipKind(side, i); }

// Open water west and east of the sea's island, three cells apart so that
// every ship can turn: cells whose 2 x 2 footprint is all deep water.
std::vector<sim::Cell> Moorings(int side, int count) {
    std::vector<sim::Cell> cells;
    const int west = side == 0 ? 49 : 73;
    for (int y = 49; y <= 79 && static_cast<int>(cells.size()) < count; y += 3)
        for (int x = west; x <= west + 6 && static_cast<int>(cells.size()) < count; x += 3) {
            bool open = true;
            for (int cy = y - 1; cy <= y; ++cy)
                for (int cx = x - 1; cx <= x; ++cx) open = open && GetCellAttr(cx, cy) == ATTR_WATER;
            if (open) cells.push_back({x, y});
        }
    return cells;
}

const sim::BattleGround Sea{"multi1.stg", Moorings};

TEST(ShipBattle, WarshipsOfBothNationsFightItOutOnOpenWaterAndTheStateStaysWhole) {
    constexpr int PerSide = 12;
    sim::ExpectFoughtItOut(sim::RunKindBattle(ShipKind, PerSide, 4000, true, Sea), PerSide);
}

TEST(ShipBattle, ASeaBattleWithTorpedoesRunTwiceGivesTheSameDigestEveryFrameAndKeepsTheStateWhole) {
    const sim::KindBattleRun first = sim::RunKindBattle(WithTorpedoShips, 9, 2000, true, Sea);
    EXPECT_EQ(first.wrong, "");
    sim::ExpectSameDigests(first, sim::RunKindBattle(WithTorpedoShips, 9, 2000, false, Sea));
    EXPECT_GT(first.kills, 0);
}

}  // namespace
