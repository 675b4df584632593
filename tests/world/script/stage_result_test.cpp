/*
 * Checks how Stage.CheckResult judges a game for a given player: 1 for won, -1 for lost and 0 for
 * still open. Each test puts a few test objects on the table, and CurStage selects between the
 * default rule, used at stage 0, and a stage's own rule. The fixture sets up the alliances before
 * each test and puts CurStage back to 0 afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_kinds.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"

namespace {

using testing_support::MakeTestChar;
using testing_support::TestCharAt;

// Players 1 and 2 allied, 3 their enemy.
class StageResult : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        CurStage = 0;
        for (int p = 1; p <= 3; ++p) Stage.players[p].allyMask = Stage.players[p].ownBit;
        // An alliance is kept as a bit in each side's own mask, so it has to be set both ways.
        Stage.players[1].allyMask |= Stage.players[2].ownBit;
        Stage.players[2].allyMask |= Stage.players[1].ownBit;
    }
    void TearDown() override {
        CurStage = 0;
        CharFixture::TearDown();
    }
};

TEST_F(StageResult, AGameIsWonWhenNoEnemyCanFightProduceOrWorkAndLostWhenOnlyTheyCan) {
    struct Case {
        const char* what;
        int32_t enemyKind;
        int32_t enemyTraits;
        bool ownArmy;
        int want;
    };
    for (const Case& c : {
             Case{"an armed enemy and an army", KIND_FOOTMAN, CF_CAN_ATTACK, true, 0},
             Case{"an armed enemy alone", KIND_FOOTMAN, CF_CAN_ATTACK, false, -1},
             Case{"an enemy worker", KIND_FARMER, 0, true, 0},
             Case{"an enemy producer", KIND_BARRACK, CF_BUILDING | CF_PRODUCER, true, 0},
             Case{"an unarmed enemy", KIND_TORPEDO, 0, true, 1},
             Case{"an armed enemy mine", KIND_MINE, CF_CAN_ATTACK, true, 1},
             Case{"an enemy loot crate", KIND_TREASURE, CF_CAN_ATTACK, true, 1},
             Case{"nothing left on either side", 0, 0, false, 1},
         }) {
        // Objects and record are cleared for every case, or the units of the case before would
        // still count.
        ClearCharTable();
        World.Reset();
        if (c.enemyKind != 0) MakeTestChar(c.enemyKind, 5, 5, 3, c.enemyTraits);
        if (c.ownArmy) MakeTestChar(KIND_ARCHER, 1, 1, 1, CF_CAN_ATTACK);
        // The ally is present in all the cases, yet it does not prevent the -1 for an armed enemy
        // alone: only the player's own army does. With neither side left the answer is 1, so
        // winning takes precedence over losing.
        MakeTestChar(KIND_FOOTMAN, 2, 2, 2, CF_CAN_ATTACK);  // an ally counts as no enemy
        EXPECT_EQ(Stage.CheckResult(1), c.want) << c.what;
    }
}

TEST_F(StageResult, TheViewpointDecidesWhoIsTheEnemy) {
    MakeTestChar(KIND_FOOTMAN, 5, 5, 3, CF_CAN_ATTACK);
    const int archer = MakeTestChar(KIND_ARCHER, 1, 1, 1, CF_CAN_ATTACK);
    EXPECT_EQ(Stage.CheckResult(1), 0);
    EXPECT_EQ(Stage.CheckResult(3), 0);
    // Zero hp is enough to stop the archer counting, though its object stays in the table.
    TestCharAt(archer).hp = 0;
    EXPECT_EQ(Stage.CheckResult(1), -1);
    EXPECT_EQ(Stage.CheckResult(3), 1);
}

TEST_F(StageResult, TheDefaultRuleCanListTheEnemiesLeft) {
    MakeTestChar(KIND_FOOTMAN, 5, 6, 3, CF_CAN_ATTACK);
    MakeTestChar(KIND_ARCHER, 1, 1, 1, CF_CAN_ATTACK);
    // The second argument asks for the listing, which lands in StatusLine.
    Stage.CheckResult(1, 1);
    EXPECT_EQ(std::string(StatusLine.text.data()), "kind:19 pnumber:3 x:5 y:6 action:0 step:0");
}

// Stage 19 is won when the enemy temples are gone, whatever else stands.
TEST_F(StageResult, AStagesOwnRuleDecides) {
    CurStage = 19;
    MakeTestChar(KIND_FOOTMAN, 5, 5, 3, CF_CAN_ATTACK);
    const int temple = MakeTestChar(KIND_TEMPLE, 8, 8, 3, CF_BUILDING | CF_PRODUCER);
    // The player's own temple still stands at the end and does not hold up the win.
    MakeTestChar(KIND_TEMPLE, 9, 9, 1, CF_BUILDING | CF_PRODUCER);
    EXPECT_EQ(Stage.CheckResult(1), 0);
    TestCharAt(temple).hp = 0;
    EXPECT_EQ(Stage.CheckResult(1), 1);

    // Stage 9 is lost with the headquarters at (90, 94).
    ClearCharTable();
    World.Reset();
    // The map must be large enough to hold (90, 94), and the rows are rebuilt after the size
    // changes.
    MapHeader.width = MapHeader.height = 100;
    RebuildMapRows();
    CurStage = 9;
    const int hq = MakeTestChar(KIND_HQ, 90, 94, 1, CF_BUILDING | CF_PRODUCER);
    // The headquarters is entered on the ground layer as well as in the object table.
    SetGroundChar(hq, 90, 94);
    EXPECT_EQ(Stage.CheckResult(1), 1);
    // The enemy worker keeps the game open, so the -1 below can only come from the fallen
    // headquarters.
    MakeTestChar(KIND_FARMER, 5, 5, 3);
    EXPECT_EQ(Stage.CheckResult(1), 0);
    TestCharAt(hq).hp = 0;
    EXPECT_EQ(Stage.CheckResult(1), -1);
}

}  // namespace
