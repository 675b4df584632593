// Columns of the turreted vehicles of both nations meet on a demo map: the
// rockets, cannon balls and gun shots fly through the projectile pool, the
// wrecks burn out and leave, and the state stays whole and the same in
// every run.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "tests/support/kind_battle.h"
#include "world/objects/char_words.h"

namespace {

// The kinds of each side's column, in turn: the first nation's three and the
// second nation's two.
constexpr std::array<std::array<int, 3>, 2> Kinds{
    {{KIND_TANK, KIND_CANNONTANK, KIND_SAMTANK}, {KIND_TANK, KIND_CANNONTANK, KIND_TANK}}};

int VehicleKind(int side, int i) { return Kinds[static_cast<size_t>(side)][static_cast<size_t>(i) % 3]; }

TEST(VehicleBattle, VehiclesOfBothNationsFightItOutAndTheStateStaysWhole) {
    constexpr int PerSide = 24;
    sim::ExpectFoughtItOut(sim::RunKindBattle(VehicleKind, PerSide, 4000, true), PerSide);
}

TEST(VehicleBattle, TheSameBattleRunTwiceGivesTheSameDigestEveryFrame) {
    const sim::KindBattleRun first = sim::RunKindBattle(VehicleKind, 18, 2000, false);
    sim::ExpectSameDigests(first, sim::RunKindBattle(VehicleKind, 18, 2000, false));
    EXPECT_GT(first.kills, 0);
}

}  // namespace
