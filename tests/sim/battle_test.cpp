#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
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

// What one machine does beside the simulation (drawing, presenting, sound,
// being another player, with its own view and selection) never reaches the
// state the machines share.
TEST(Battle, DrawingSoundAndAnotherMachinesViewLeaveEveryDigestAlone) {
    constexpr int PerSide = 30, Frames = 800;
    const std::vector<uint64_t> headless = DigestsOfARun(PerSide, Frames);

    testing_support::OpenMemoryScreen();
    SetScreenLayout(2);
    std::vector<uint64_t> drawn;
    {
        sim::Battle battle(TOVAN_DATA_DIR, DuelMap);
        ASSERT_TRUE(battle.Loaded());
        ASSERT_EQ(battle.MarchArmies(PerSide), 2 * PerSide);
        World.localPlayer = 2;
        const sim::Cell home = battle.Start(2);
        CentreViewOn(home.x, home.y);
        int selected = 0;
        for (int id = 1; id < CharCapacity && selected < 3; ++id)
            if (_Char* object = CharAt(id); object != nullptr && object->owner == 2) {
                object->Select(1, 0);
                ++selected;
            }
        ASSERT_EQ(World.selectionCount, 3);
        for (int frame = 0; frame < Frames; ++frame) {
            battle.RunDrawnFrame();
            drawn.push_back(sim::Battle::Digest());
        }
        for (const auto& box : battle.Boxes().Boxes()) ADD_FAILURE() << box.text << " / " << box.caption;
        // The frames were drawn and shown: terrain, panel and fog colours.
        const auto shown = lpDDSPrimary->Pixels();
        EXPECT_GT(std::set<uint8_t>(shown.begin(), shown.end()).size(), 8u);
    }
    testing_support::ResetDisplayGlobals();
    ASSERT_EQ(drawn.size(), headless.size());
    for (size_t frame = 0; frame < drawn.size(); ++frame)
        ASSERT_EQ(drawn[frame], headless[frame]) << "the runs part at frame " << frame + 1;
}

// The digest of this battle after its last frame, as every build must
// reproduce it. It changes only with a change to the rules of the game or
// to the demo map, and the commit that makes it change says so.
TEST(Battle, TheReferenceBattleEndsOnItsRecordedDigest) {
    constexpr uint64_t ReferenceDigest = 0xb5986ff13c5b292d;
    const std::vector<uint64_t> digests = DigestsOfARun(40, 1200);
    ASSERT_EQ(digests.size(), 1200u);
    EXPECT_EQ(digests.back(), ReferenceDigest) << std::hex << "0x" << digests.back();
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
