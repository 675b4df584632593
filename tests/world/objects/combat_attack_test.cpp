// The attack cycle: the range test, the approach, the shot, and attacks
// played out on the map until they end.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/world/objects/combat_fixture.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/world.h"

namespace {

using testing_support::CellDistance;
using testing_support::CombatFixture;
using testing_support::Dummy;
using testing_support::FighterAt;
using testing_support::FighterStats;
using testing_support::MakeTestChar;
using testing_support::MakeTestFighter;
using testing_support::TestCharAt;
using testing_support::TestFighter;

// Attacks are checked on two scales. One test sets an attacker's fields by hand and makes a single
// AttackStep call, so that a table can cover the outcomes of the range test one by one. The others
// give an order or call Engage, then run frames until the attack ends or a limit is reached. An
// order takes effect in the frames that follow, so several tests run one frame before they look at
// the action it starts. Tests that play several cases in one body clear the character table, reset
// World and call SetUp again in between, because objects and counters would otherwise carry over.
class CombatAttack : public CombatFixture {};

// One range test (step 40) of an attacker at (5, 7) against a target due
// east of it.
TEST_F(CombatAttack, TheRangeTestAimsChasesOrGivesUp) {
    enum Target { Soldier, Own, Dead, Flyer, Point };
    // Aims moves on to step 50, Chases goes back to step 10 with the target's cell as the goal,
    // and Marches goes back to step 10 for a ground point. Stops and Waits both stay at step 40
    // and differ only in the stop order. AimsThenStops takes aim and raises the stop order in the
    // same call.
    enum Outcome { Aims, Chases, Stops, Waits, Marches, AimsThenStops };
    struct Case {
        const char* what;
        Target target;
        int distance;
        int32_t source, wasInRange, range, targetRange;
        Outcome want;
    };
    // With a soldier 4 cells away and a range of 2, the result hangs on wasInRange. At 0 the
    // attacker chases; at 1 an automatic attack stops, unless the target's own range covers the
    // gap, as 5 covers 4. A commanded attack chases even at 9 cells. The Own, Dead and Flyer rows
    // stand at distance 1, well inside the range, so distance cannot be what stops them.
    for (const Case& c : std::to_array<Case>({
             {"in range", Soldier, 2, SRC_AUTO, 0, 2, 1, Aims},
             {"out of range, never in it", Soldier, 4, SRC_AUTO, 0, 2, 1, Chases},
             {"got away from an automatic attack", Soldier, 4, SRC_AUTO, 1, 2, 1, Stops},
             {"got away, but within its own range", Soldier, 4, SRC_AUTO, 1, 2, 5, Chases},
             {"a commanded attack chases anywhere", Soldier, 9, SRC_COMMAND, 1, 2, 1, Chases},
             {"a range memory other than 0 and 1", Soldier, 4, SRC_AUTO, 2, 2, 1, Waits},
             {"the target turned to our side", Own, 1, SRC_COMMAND, 0, 2, 1, Stops},
             {"the target died", Dead, 1, SRC_COMMAND, 0, 2, 1, Stops},
             {"a flyer it cannot hit", Flyer, 1, SRC_COMMAND, 0, 2, 1, AimsThenStops},
             {"a ground point", Point, 3, SRC_COMMAND, 0, 2, 1, Marches},
         })) {
        SCOPED_TRACE(c.what);
        const int attackerId = MakeTestFighter(5, 7, 1, {.range = c.range});
        const int tx = 5 + c.distance;
        int target = 0;
        switch (c.target) {
            case Soldier:
            case Dead:
                target = MakeTestFighter(tx, 7, 2, {.range = c.targetRange});
                // Only the hit points are cleared, so the target keeps its table entry and the
                // attacker has to notice the death from hp.
                if (c.target == Dead) CharEntry(target)->hp = 0;
                break;
            case Own: target = MakeTestFighter(tx, 7, 1); break;
            case Flyer:
                target = MakeTestChar(KIND_BOMBER, tx, 7, 2, CF_FLYING);
                // The layer field and the air map are set together, since aiming at this target is
                // expected to report LAYER_AIR.
                TestCharAt(target).layer = LAYER_AIR;
                SetAirChar(target, tx, 7);
                break;
            case Point: break;
        }
        _Char& a = *CharEntry(attackerId);
        a.action = ACTION_ATTACK;
        a.step = 40;
        a.actionSource = c.source;
        a.wasInRange = c.wasInRange;
        a.targetId = target;
        a.targetType = c.target == Point ? TARGET_GROUND : TARGET_OBJECT;
        // No case puts a target in column or row 0, so a goal still at 0 shows that no target cell
        // was stored.
        a.goalX = 0;
        a.goalY = 0;
        // The attacker starts out facing away from the target, so FACING_EAST after aiming can
        // only come from a turn made in this step.
        a.facing = FACING_SOUTH;

        // The result is 1 in every row, even where the attack stops, so the outcome has to be read
        // from the fields.
        EXPECT_EQ(a.AttackStep(), 1);
        const bool aims = c.want == Aims || c.want == AimsThenStops;
        const bool stops = c.want == Stops || c.want == AimsThenStops;
        EXPECT_EQ(a.step, aims ? 50 : c.want == Chases || c.want == Marches ? 10 : 40);
        EXPECT_EQ(a.order, stops ? ORDER_STOP : 0);
        if (aims) {
            EXPECT_EQ(a.wasInRange, 1);
            // The aim is the centre of the target's cell, which is 32 pixels wide: at distance 2,
            // tx is 7 and the pixel is 7 * 32 + 16 = 240.
            EXPECT_EQ(a.targetPixelX, tx * 32 + 16);
            EXPECT_EQ(a.targetPixelY, 7 * 32 + 16);
            EXPECT_EQ(a.facing, FACING_EAST);
            EXPECT_EQ(a.targetLayer, c.target == Flyer ? LAYER_AIR : LAYER_GROUND);
        }
        // A chase needs the target's cell as its goal, while Stops and Waits must leave the goal
        // alone. Marches is left out of both checks.
        if (aims || c.want == Chases) {
            EXPECT_EQ(a.goalX, tx);
            EXPECT_EQ(a.goalY, 7);
        } else if (c.want != Marches) {
            EXPECT_EQ(a.goalX, 0) << "no new goal";
        }
        // The next case builds its attacker on (5, 7) again, so this one's objects have to go
        // first. The reference a must not be used past this point.
        ClearCharTable();
        World.Reset();
        SetUp();
    }
}

// A commanded attack on an unarmed soldier of 25 hit points with a power of
// 10 that each shot wears by 1: strikes of 9, 8 and 7, and a fourth for the
// last point, which counts as a kill.
TEST_F(CombatAttack, ACommandedAttackClosesInStrikesFromRangeAndKills) {
    struct Case {
        int32_t range;
        int distance;
    };
    // From 6 cells with range 1 and from 9 with range 3 the attacker has to walk. The pair 3 and 3
    // starts exactly on the edge of the range and the last pair starts inside it; both must strike
    // without moving.
    for (const Case& c : std::to_array<Case>({{1, 6}, {3, 3}, {3, 9}, {2, 1}})) {
        SCOPED_TRACE(testing::Message() << "range " << c.range << " from " << c.distance);
        const int attackerId = MakeTestFighter(3, 7, 1, {.range = c.range, .sight = 0, .reloadTime = 4});
        const int victimId = MakeTestFighter(3 + c.distance, 7, 2, Dummy);
        const int victimX = 3 + c.distance;
        ASSERT_EQ(SetOrderAttackObject(attackerId, victimId, SRC_COMMAND), 1);
        TestFighter& attacker = *FighterAt(attackerId);
        std::vector<int> strikeDistances;
        bool moved = false;
        RunUntil(
            [&] {
                // This test comes first because CharEntry(victimId) is dereferenced below and the
                // entry is gone once the victim is removed. The killing strike may therefore go
                // unrecorded, which is why the count of 4 is read from the attacker and not from
                // strikeDistances.
                if (FighterAt(victimId) == nullptr) return true;
                if (attacker.strikes > static_cast<int>(strikeDistances.size()))
                    strikeDistances.push_back(CellDistance(attacker, *CharEntry(victimId)));
                // The offset catches a step that has begun but has not yet changed the cell.
                moved = moved || attacker.x != 3 || attacker.offsetX != 0;
                return false;
            },
            800);
        ASSERT_EQ(FighterAt(victimId), nullptr) << "killed and removed";
        EXPECT_EQ(attacker.strikes, 4);
        EXPECT_EQ(attacker.power, 7) << "6 after the last strike, and the first idle tick gives one back";
        for (const int d : strikeDistances) EXPECT_LE(d, c.range);
        EXPECT_EQ(moved, c.distance > c.range);
        // Removal has to clear the map cell as well as the table entry, or the cell would keep
        // naming an object that is gone.
        EXPECT_EQ(GetGroundChar(victimX, 7), 0);
        // The census and the result screen's numbers.
        EXPECT_EQ(World.gameStats.kills[1], 1);
        EXPECT_EQ(World.gameStats.lost[2], 1);
        EXPECT_EQ(World.gameStats.lost[1], 0);
        EXPECT_EQ(World.population[2], 0);
        EXPECT_EQ(World.population[1], 1);
        EXPECT_EQ(Stage.players[2].count[KIND_FOOTMAN], 0);
        // Back to idle, with nothing to resume after a commanded attack.
        RunUntil([&] { return attacker.action == ACTION_IDLE; }, 5);
        EXPECT_EQ(attacker.action, ACTION_IDLE);
        EXPECT_EQ(attacker.order, 0);
        EXPECT_EQ(attacker.savedOrder, 0);
        EXPECT_EQ(attacker.busy, 0);
        ClearCharTable();
        World.Reset();
        SetUp();
    }
}

TEST_F(CombatAttack, AnAttackOnAGroundPointIsAMarchThatEndsThere) {
    const int id = MakeTestFighter(2, 7, 1, {.sight = 0});
    // Nothing stands at (12, 9), so the attack takes the point itself as its target.
    ASSERT_EQ(SetOrderAttack(id, 12, 9, SRC_COMMAND), 1);
    TestFighter& unit = *FighterAt(id);
    // The unit must be seen attacking first; otherwise the wait for ACTION_IDLE below could be met
    // by a unit that never set out.
    RunFrame();
    EXPECT_EQ(unit.action, ACTION_ATTACK);
    EXPECT_EQ(unit.targetType, TARGET_GROUND);
    RunUntil([&] { return unit.action == ACTION_IDLE; }, 400);
    EXPECT_EQ(unit.action, ACTION_IDLE);
    EXPECT_EQ(unit.x, 12);
    EXPECT_EQ(unit.y, 9);
}

// The target runs off east, faster than the attacker, which never gets its
// shot off (reload 1000). The attacker's automatic attack is given up once
// the target is out of both ranges, and it goes back to its cell; a
// commanded attack follows the target to where it stops.
TEST_F(CombatAttack, AnAutomaticAttackLetsARunnerGoACommandedOneFollows) {
    for (const int32_t source : {SRC_AUTO, SRC_COMMAND}) {
        SCOPED_TRACE(source);
        // The range of 2 just reaches the runner in column 7, and the reload outlasts the 500
        // frames played below.
        const int attackerId = MakeTestFighter(5, 7, 1, {.range = 2, .sight = 0, .reloadTime = 1000, .moveTicks = 3});
        const int runnerId = MakeTestFighter(7, 7, 2, {.range = 1, .sight = 0, .traits = 0, .scanFlags = 1});
        _Char& attacker = *CharEntry(attackerId);
        if (source == SRC_AUTO) {
            ASSERT_EQ(attacker.Engage(7, 7, runnerId), 1);  // as a scan would
        } else {
            ASSERT_EQ(SetOrderAttack(attackerId, 7, 7, SRC_COMMAND), 1);
        }
        RunFrame();
        // An automatic attack lets go only of a target that has once been in range, so this has to
        // be 1 before the runner leaves. At 0 the attacker would chase.
        ASSERT_EQ(attacker.wasInRange, 1);
        ASSERT_EQ(SetOrderMove(runnerId, 18, 7, SRC_COMMAND), 1);
        int furthest = attacker.x;
        // The condition never ends the run, so the full 500 frames are played. The largest column
        // is kept because a chase followed by a return would not show in the final position.
        RunUntil(
            [&] {
                furthest = std::max(furthest, attacker.x);
                return false;
            },
            500);
        const _Char& runner = *CharEntry(runnerId);
        EXPECT_EQ(runner.x, 18);
        if (source == SRC_AUTO) {
            EXPECT_EQ(attacker.x, 5);
            EXPECT_EQ(attacker.y, 7);
            EXPECT_EQ(furthest, 5);
            EXPECT_EQ(attacker.action, ACTION_IDLE);
        } else {
            EXPECT_LE(CellDistance(attacker, runner), 2);
            EXPECT_EQ(attacker.action, ACTION_ATTACK);
        }
        ClearCharTable();
        World.Reset();
        SetUp();
    }
}

// A target walled in cannot be reached: every approach ends short of it,
// and the sixth one gives the attack up.
TEST_F(CombatAttack, AnUnreachableTargetIsGivenUpAfterFiveRetries) {
    const int victimId = MakeTestFighter(14, 7, 2, Dummy);
    // Blocks the eight cells around (14, 7) and leaves the victim's own cell alone. With a range
    // of 1 the attacker would need one of those eight; the nearest open cell is 2 away.
    for (int y = 6; y <= 8; ++y)
        for (int x = 13; x <= 15; ++x)
            if (x != 14 || y != 7) SetCellAttr(x, y, ATTR_BLOCKED);
    const int attackerId = MakeTestFighter(3, 7, 1, {.range = 1, .sight = 0});
    ASSERT_EQ(SetOrderAttackObject(attackerId, victimId, SRC_COMMAND), 1);
    TestFighter& attacker = *FighterAt(attackerId);
    // The wait below ends as soon as the action is not ACTION_ATTACK, which an idle fighter would
    // meet at once, so the attack has to be under way first.
    RunFrame();
    ASSERT_EQ(attacker.action, ACTION_ATTACK);
    RunUntil([&] { return attacker.action != ACTION_ATTACK; }, 2000);
    EXPECT_NE(attacker.action, ACTION_ATTACK);
    // Counts 1 to 5 try again and the sixth ends the attack; the count is still 6 afterwards.
    EXPECT_EQ(attacker.retryCount, 6);
    EXPECT_EQ(attacker.strikes, 0);
    EXPECT_GE(CellDistance(attacker, *CharEntry(victimId)), 2);
}

}  // namespace
