/*
 * Checks three visibility steps apart from the game loop: clearing fog round a unit, counting down
 * how long each player still sees it, and fading it in or out on the local player's screen. The
 * tests place units through the fixture, set World.dayStep or the object's own fields, and call
 * the step under test by hand. In seenBy each player is one bit, so 2, 4 and 8 stand for players
 * 1, 2 and 3.
 */
#include <gtest/gtest.h>

#include "tests/support/test_kinds.h"
#include "world/map/map_layers.h"
#include "world/objects/char.h"
#include "world/objects/char_table.h"

namespace {

using testing_support::MakeTestChar;
using testing_support::TestCharAt;

// Player 1 is local and allied with 2; player 3 is an enemy.
class Visibility : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        // Each mask starts from the player's own bit alone; the alliance is then entered twice,
        // because each side holds its own mask.
        for (int p = 1; p <= 3; ++p) Stage.players[p].allyMask = Stage.players[p].ownBit;
        Stage.players[1].allyMask |= Stage.players[2].ownBit;
        Stage.players[2].allyMask |= Stage.players[1].ownBit;
        World.localPlayer = 1;
    }
    // One counted step of the timers, since nine calls in ten leave them unchanged.
    static void TenTicks(_Char& object) {
        for (int i = 0; i < 10; ++i) object.TickSeenTimers();
    }
};

TEST_F(Visibility, TheFogIsRevealedOnceWhenDueAndNeverForTheDead) {
    const int id = MakeTestChar(KIND_ARCHER, 10, 7, 1);
    _Char& archer = TestCharAt(id);
    archer.sight = 3;
    archer.RefreshSight();
    EXPECT_EQ(archer.sightDue, 0);
    // With sight 3 from x = 10, the cell two to the right is cleared and the one five away keeps
    // its fog.
    EXPECT_NE(World.FogMap[1][CellIndex(12, 7)], -1);
    EXPECT_EQ(World.FogMap[1][CellIndex(15, 7)], -1);
    World.FogMap[1][CellIndex(12, 7)] = -1;
    archer.RefreshSight();
    EXPECT_EQ(World.FogMap[1][CellIndex(12, 7)], -1);  // not due again
    archer.sightDue = 1;
    archer.hp = 0;
    archer.RefreshSight();
    EXPECT_EQ(World.FogMap[1][CellIndex(12, 7)], -1);
}

TEST_F(Visibility, AtNightOnlyTheOtherSideForgetsAndAtDaybreakAllSeeAgain) {
    const int id = MakeTestChar(KIND_ARCHER, 10, 7, 3);
    _Char& enemy = TestCharAt(id);
    enemy.seenTimer[1] = 1;
    enemy.seenTimer[3] = 1;
    World.dayStep = 25;
    for (int i = 0; i < 9; ++i) enemy.TickSeenTimers();
    EXPECT_EQ(enemy.seenTimer[1], 1);  // only every tenth tick counts
    enemy.TickSeenTimers();
    EXPECT_EQ(enemy.seenTimer[1], 0);
    EXPECT_EQ(enemy.seenBy & 2, 0);
    EXPECT_EQ(enemy.seenTimer[3], 1);  // its own side
    EXPECT_NE(enemy.seenBy & 8, 0);

    World.dayStep = 0;
    TenTicks(enemy);
    EXPECT_EQ(enemy.seenBy, 255);
    EXPECT_EQ(enemy.seenTimer[1], 1);
}

TEST_F(Visibility, AHiddenObjectIsForgottenByDayByAllButItsOwner) {
    const int id = MakeTestChar(KIND_ARCHER, 10, 7, 3, CF_HIDDEN);
    _Char& hidden = TestCharAt(id);
    World.dayStep = 5;
    TenTicks(hidden);
    EXPECT_EQ(hidden.seenBy, 8);
    EXPECT_EQ(hidden.seenTimer[3], 1);
}

TEST_F(Visibility, AnEnemyTheLocalPlayerNoLongerSeesFadesOutAndLeavesTheSelection) {
    const int id = MakeTestChar(KIND_ARCHER, 10, 7, 3);
    _Char& enemy = TestCharAt(id);
    enemy.Select(1, 0);
    ASSERT_EQ(enemy.selected, 1);
    World.dayStep = 30;
    // Only the owner's bit is left, so player 1 has lost sight of the unit and the fade can begin.
    enemy.seenBy = 8;
    int ticks = 0;
    // The cap ends the loop if the unit never vanishes; a fadePeriod of up to 11 still fits, as 1
    // + 9 * 11 = 100.
    while (enemy.visible == 1 && ticks < 100) {
        enemy.UpdateFade();
        ++ticks;
    }
    EXPECT_EQ(ticks, 1 + 9 * enemy.fadePeriod);  // the fade starts, then nine levels of fadePeriod ticks
    EXPECT_EQ(enemy.fadeLevel, 9);
    EXPECT_EQ(enemy.selected, 0);
    EXPECT_EQ(World.selectionCount, 0);

    // A friend's unit stays in view; at dawn the enemy fades back in.
    const int friendId = MakeTestChar(KIND_ARCHER, 3, 3, 2);
    TestCharAt(friendId).seenBy = 4;
    TestCharAt(friendId).UpdateFade();
    EXPECT_EQ(TestCharAt(friendId).fading, 0);
    World.dayStep = 0;
    // No timer has ticked since seenBy was set to 8, so the new dayStep alone turns the fade
    // round.
    enemy.UpdateFade();
    EXPECT_EQ(enemy.visible, 1);
    EXPECT_EQ(enemy.fadeDir, 1);
}

}  // namespace
