/*
 * Checks the score formula and the result screen, which is driven by calling ShowResult once per
 * pass after InitResult. ShowResult sorts the caller's statistics in place, best score first, and
 * lets the shown counters in Ui.result grow towards them. It answers -1 while the screen stays and
 * 0 once Esc is held.
 */
#include "ui/result_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os/message_box.h"
#include "os/window.h"
#include "tests/support/fixtures.h"
#include "ui/ui_state.h"

namespace {

class ResultScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::OpenMemoryScreen();
        ResetUiState();
        stats = GameStats{};
    }
    void TearDown() override {
        // A held key is global state and would end the next test's screen at once.
        os::HoldHeadlessKey(os::vk::Escape, false);
        ResetUiState();
        testing_support::ResetDisplayGlobals();
    }
    void Player(int p, const char* name, int produced, int lost, int kills, int harvested) {
        // One byte less than the field is copied; the zeroed statistics supply the terminator.
        std::strncpy(stats.name[p], name, sizeof stats.name[p] - 1);
        stats.colour[p] = static_cast<uint8_t>(100 + p);
        stats.produced[p] = produced;
        stats.lost[p] = lost;
        stats.kills[p] = kills;
        stats.harvested[p] = harvested;
    }
    GameStats stats{};
    os::MessageRecorder boxes;  // no pictures or sounds here
};

// The expected scores are harvested / 100 + kills * 10 + (produced - lost) / produced * 1000, with
// whole-number division. So 2550, 3 kills and no loss give 25 + 30 + 1000 = 1055, while one loss
// in ten makes the last part 0. More lost than produced goes negative, -5 / 4 = -1, and with
// nothing produced that part is left out.
TEST(ResultScore, GoodsKillsAndWhatWasKeptOfWhatWasProduced) {
    struct Case {
        int produced, lost, kills, harvested;
        int64_t score;
    };
    for (const Case& c : {Case{10, 0, 3, 2550, 1055}, Case{10, 1, 3, 2550, 55}, Case{10, 10, 0, 0, 0},
                          Case{4, 9, 0, 0, -1000}, Case{0, 5, 7, 999, 79}})
        EXPECT_EQ(ResultScore(c.produced, c.lost, c.kills, c.harvested), c.score)
            << c.produced << " " << c.lost << " " << c.kills << " " << c.harvested;
}

TEST_F(ResultScreenTest, PlayersAreRankedByScoreAndEqualScoresKeepTheirOrder) {
    Player(1, "first", 1, 1, 0, 500);       // 5
    Player(2, "second", 3, 0, 2, 0);        // 1020
    Player(3, "third", 1, 1, 0, 500);       // 5, as the first
    Player(4, "nothing", 0, 0, 50, 90000);  // 1400, but produced nothing: no column
    InitResult();
    EXPECT_EQ(ShowResult(stats), -1);
    EXPECT_EQ(std::string(stats.name[1]), "nothing");
    EXPECT_EQ(std::string(stats.name[2]), "second");
    EXPECT_EQ(std::string(stats.name[3]), "first");
    EXPECT_EQ(std::string(stats.name[4]), "third");
    EXPECT_EQ(stats.colour[2], 102);  // the colour moves with its player
    const auto& columns = Ui.result.columns;
    // Column 0 belongs to player slot 1. Its player ranks first but stays hidden, and the others
    // do not move up.
    EXPECT_FALSE(columns[0].shown);
    EXPECT_TRUE(columns[1].shown);
    EXPECT_TRUE(columns[2].shown);
    EXPECT_TRUE(columns[3].shown);
    EXPECT_FALSE(columns[4].shown);  // no name
}

// Player a scores 5000 and b 1030, so they keep columns 0 and 1. A fiftieth of 20 is below one,
// yet the counter still moves by 1. Kills of 400 at 8 a pass need 50 passes, which the 61 made
// here cover.
TEST_F(ResultScreenTest, CountersGrowByAFiftiethOfTheBestAndStopAtTheirTargets) {
    Player(1, "a", 20, 0, 400, 0);
    Player(2, "b", 7, 0, 3, 0);
    InitResult();
    ShowResult(stats);
    const auto& a = Ui.result.columns[0];
    const auto& b = Ui.result.columns[1];
    EXPECT_EQ(a.shownValue[0], 1);  // produced: the best is 20, so one a pass
    EXPECT_EQ(a.shownValue[2], 8);  // kills: the best is 400, so 8 a pass
    EXPECT_EQ(b.shownValue[2], 3);  // never past its own target
    for (int pass = 0; pass < 60; ++pass) ShowResult(stats);
    EXPECT_EQ(a.shownValue[2], 400);
    EXPECT_EQ(b.shownValue[0], 7);
    EXPECT_TRUE(Ui.result.closingPlayed);
}

// Harvest grows by 4000 / 50 = 80 a pass, so one pass leaves it far from done, and Esc is obeyed
// all the same.
TEST_F(ResultScreenTest, TheClosingSoundWaitsForEveryCounterAndEscLeaves) {
    Player(1, "a", 30, 0, 0, 4000);
    InitResult();
    ShowResult(stats);
    EXPECT_FALSE(Ui.result.closingPlayed);
    os::HoldHeadlessKey(os::vk::Escape, true);
    EXPECT_EQ(ShowResult(stats), 0);
}

}  // namespace
