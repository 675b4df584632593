/*
 * Pins down the exact number sequence, since each draw depends only on the shared RandomSeed and
 * also raises RandomCount. The fixture resets both before and after each test, so no test depends
 * on what ran earlier.
 */
#include "world/record/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RandomNumbers : public ::testing::Test {
  protected:
    void SetUp() override { ResetRandom(); }
    void TearDown() override { ResetRandom(); }
};

std::vector<int> Draw(int count) {
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(Random());
    return numbers;
}

}  // namespace

TEST_F(RandomNumbers, StartFromSeedOneAndCountTheirCalls) {
    // Each number is the previous one times 65411 modulo 65531. As 65411 is -120 there, the second
    // is 120 * 120 = 14400.
    EXPECT_EQ(Draw(3), (std::vector<int>{65411, 14400, 41337}));
    EXPECT_EQ(RandomCount, 3u);
    EXPECT_EQ(RandomSeed, 41337u);
}

TEST_F(RandomNumbers, AResetGivesTheSameSequenceAgain) {
    const std::vector<int> first = Draw(50);
    ResetRandom();
    EXPECT_EQ(RandomSeed, 1u);
    EXPECT_EQ(RandomCount, 0u);
    EXPECT_EQ(Draw(50), first);
}

// The largest seed times the multiplier is close to 2^32: a signed or
// narrower product would go wrong here first.
TEST_F(RandomNumbers, TheLargestSeedStepsWithoutOverflow) {
    RandomSeed = 65530;
    EXPECT_EQ(Random(), 120);  // 65530 is -1 modulo 65531
}

// The cycle is shorter than the range because 65531 is 19 * 3449, and lcm(18, 3448) is 31032.
TEST_F(RandomNumbers, StayInRangeAndComeBackToTheSeedAfterTheFullPeriod) {
    int period = 0;
    bool inRange = true;
    do {
        const int n = Random();
        inRange = inRange && n >= 1 && n <= 65530;
        ++period;
    } while (RandomSeed != 1 && period < 70000);
    EXPECT_TRUE(inRange);
    EXPECT_EQ(period, 31032);
    EXPECT_EQ(RandomCount, 31032u);
}
