#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/simulation.h"

namespace {

constexpr const char* DuelMap = "duel2.stg";

std::vector<uint64_t> DigestsOfARun(int perSide, int frames) {
    sim::Battle battle(TOVAN_DATA_DIR, DuelMap);
    EXPECT_TRUE(battle.Loaded());
    EXPECT_EQ(battle.MarchArmies(perSide), 2 * perSide);
    std::vector<uint64_t> digests;
    for (int frame = 0; frame < frames; ++frame) {
        battle.RunFrame();
        digests.push_back(sim::Battle::Digest());
    }
    return digests;
}

TEST(Battle, TheSameBattleRunTwiceGivesTheSameDigestEveryFrame) {
    const std::vector<uint64_t> first = DigestsOfARun(40, 1500);
    const std::vector<uint64_t> second = DigestsOfARun(40, 1500);
    ASSERT_EQ(first.size(), second.size());
    for (size_t frame = 0; frame < first.size(); ++frame)
        ASSERT_EQ(first[frame], second[frame]) << "the runs part at frame " << frame + 1;
    // The state does change, so equal digests say something.
    EXPECT_NE(first.front(), first.back());
}

TEST(Battle, TwoHundredFightersStayConsistentForFiveThousandFrames) {
    sim::Battle battle(TOVAN_DATA_DIR, DuelMap);
    ASSERT_TRUE(battle.Loaded());
    ASSERT_EQ(battle.MarchArmies(100), 200);
    ASSERT_EQ(sim::Battle::CheckInvariants(), "");
    for (int frame = 1; frame <= 5000; ++frame) {
        battle.RunFrame();
        const std::string wrong = sim::Battle::CheckInvariants();
        ASSERT_EQ(wrong, "") << "after frame " << frame;
    }
    // They met and fought: both sides lost fighters and the kills were counted.
    const int left1 = sim::Battle::LiveCount(1);
    const int left2 = sim::Battle::LiveCount(2);
    EXPECT_LT(left1 + left2, 200);
    EXPECT_EQ(World.gameStats.lost[1], 100 - left1);
    EXPECT_EQ(World.gameStats.lost[2], 100 - left2);
    EXPECT_GT(World.gameStats.kills[1] + World.gameStats.kills[2], 0);
    for (const auto& box : battle.Boxes().Boxes()) ADD_FAILURE() << box.text << " / " << box.caption;
}

}  // namespace
