// Every campaign stage played by the runner as tovan_runner plays it, with
// computers on every seat, for 20,000 frames: no box but the factory's
// reports of classes not built yet, the invariants after every frame, and
// the same game in two runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sim/campaign_fixture.h"
#include "world/game/logic_digest.h"

namespace {

constexpr uint32_t Frames = 20000;
constexpr uint32_t DigestEvery = 100;

std::vector<uint64_t> PlayStage(int stage, std::string& problem) {
    campaign::Play play(stage, true);
    EXPECT_TRUE(play.Started());
    std::vector<uint64_t> digests;
    for (uint32_t f = DigestEvery; f <= Frames && play.Problem().empty(); f += DigestEvery) {
        play.RunTo(f);
        digests.push_back(ComputeLogicDigest());
    }
    problem = play.Problem();
    return digests;
}

class CampaignRunner : public ::testing::TestWithParam<int> {};

TEST_P(CampaignRunner, PlaysTwentyThousandFramesAlikeTwiceKeepingEveryInvariant) {
    std::string problem;
    const std::vector<uint64_t> first = PlayStage(GetParam(), problem);
    ASSERT_EQ(problem, "");
    const std::vector<uint64_t> second = PlayStage(GetParam(), problem);
    ASSERT_EQ(problem, "");
    ASSERT_EQ(first.size(), Frames / DigestEvery);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "the runs part by frame " << (i + 1) * DigestEvery;
}

INSTANTIATE_TEST_SUITE_P(Stages, CampaignRunner, ::testing::Range(1, 21),
                         [](const auto& stage) { return "Stage" + std::to_string(stage.param); });

}  // namespace
