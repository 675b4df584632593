// Armies of the game's own soldiers, both nations, meet on a demo map: the
// arrows and shots fly through the projectile pool, the blows land, the dead
// leave, and the state stays whole and the same in every run.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "tests/support/kind_battle.h"
#include "world/objects/char_words.h"

namespace {

constexpr std::array<int, 4> Kinds{KIND_ARCHER, KIND_FOOTMAN, KIND_GUNNER, KIND_HORSEMAN};

int SoldierKind(int, int i) { return Kinds[static_cast<size_t>(i) % Kinds.size()]; }

TEST(SoldierBattle, RealSoldiersFightItOutAndTheStateStaysWhole) {
    constexpr int PerSide = 40;
    sim::ExpectFoughtItOut(sim::RunKindBattle(SoldierKind, PerSide, 3000, true), PerSide);
}

TEST(SoldierBattle, TheSameBattleRunTwiceGivesTheSameDigestEveryFrame) {
    sim::ExpectSameDigests(sim::RunKindBattle(SoldierKind, 30, 1500, false),
                           sim::RunKindBattle(SoldierKind, 30, 1500, false));
}

}  // namespace
