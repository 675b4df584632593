// The automatic reactions: the scan, hitting back, seeking an enemy and the
// decision behind them, alone and played out on the map.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/world/objects/combat_fixture.h"
#include "world/game/logic_digest.h"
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
using testing_support::RetaliatePeriod;
using testing_support::ScanPeriod;
using testing_support::TestCharAt;
using testing_support::TestFighter;

// Checks the automatic fighting decisions one call at a time and then in whole skirmishes. The
// table tests build a few objects, write their fields by hand and call AutoScan, Engage, Retaliate
// or SeekEnemy once. The outcome is read from order, orderX and orderY, which hold a request the
// object has not yet taken up as its action. The later tests give only starting orders and let
// RunFrame drive the objects. World, Stage and the object table are shared by all rows, so a row
// ends with Restart and sets up its objects, alliances and controllers again.
class CombatReactions : public CombatFixture {
  protected:
    // Starts the next iteration of a table from an empty world.
    void Restart() {
        // SetUp runs again here with no TearDown in between. It puts every allyMask back to the
        // player's own bit, every controller to PT_HUMAN and AutoAttackBuildings to 0, so a row
        // that needs an alliance or a computer player must set it after this call. References into
        // the object table taken by the finished row must not be used past this point.
        ClearCharTable();
        World.Reset();
        SetUp();
    }
};

// A scanner at (2, 7) facing enemies due east of it.
TEST_F(CombatReactions, TheScanEngagesTheNearestEnemyItNotices) {
    // The distance counts cells to the east of the scanner's column 2, so distance 4 stands at x =
    // 6. Player 2 is hostile by default; the row about an ally uses player 3 instead.
    struct Enemy {
        int distance;
        int32_t traits = 0;
        bool flying = false;
        int player = 2;
    };
    // The result is given as a distance because the enemies differ only in their column: want = 5
    // means orderX must be 2 + 5 = 7. No enemy stands at distance 0, which leaves 0 free to mean
    // that nothing was engaged.
    struct Case {
        const char* what;
        std::vector<Enemy> enemies;
        int32_t sight;
        int32_t controller = PT_HUMAN;
        int scanFlags = 0;
        bool onItsTick = true;
        int want;  // the distance of the enemy engaged, 0 none
    };
    // The sight limit is exclusive. With sight 3 a human's scanner finds an enemy at distance 2
    // but not at 3, while a computer's scanner works with 3 + 3 = 6 and so still finds one at 5. A
    // hidden enemy has a limit of its own: it is noticed at 4 and missed at 5, although sight 8
    // would cover both.
    for (const Case& c : std::to_array<Case>({
             {"a hidden enemy four cells away", {{4, CF_HIDDEN}}, 8, PT_HUMAN, 0, true, 4},
             {"a hidden enemy five cells away", {{5, CF_HIDDEN}}, 8, PT_HUMAN, 0, true, 0},
             {"a plain enemy five cells away", {{5}}, 8, PT_HUMAN, 0, true, 5},
             {"the last ring inside its sight", {{2}}, 3, PT_HUMAN, 0, true, 2},
             {"the ring of its sight is outside", {{3}}, 3, PT_HUMAN, 0, true, 0},
             {"a computer sees three rings further", {{5}}, 3, PT_COM, 0, true, 5},
             {"the nearer of two", {{5}, {2}}, 8, PT_HUMAN, 0, true, 2},
             {"off its tick", {{2}}, 8, PT_HUMAN, 0, false, 0},
             {"an ally", {{2, 0, false, 3}}, 8, PT_HUMAN, 0, true, 0},
             {"a flyer without the air flag", {{2, 0, true}}, 8, PT_HUMAN, 0, true, 0},
             {"a flyer with the air flag", {{2, 0, true}}, 8, PT_HUMAN, 4, true, 2},
         })) {
        SCOPED_TRACE(c.what);
        Ally(1, 3);
        Stage.players[1].controller = c.controller;
        // The scanner carries CF_HITS_AIR in every row. The flyer that is passed over is therefore
        // ignored because flag 4 is missing from scanFlags, not because the scanner could not hit
        // it.
        const int scannerId = MakeTestFighter(2, 7, 1, {.sight = c.sight, .traits = CF_CAN_ATTACK | CF_HITS_AIR});
        for (const Enemy& e : c.enemies) {
            // A flyer needs its layer and its entry on the air map set by hand, since the scan has
            // to find it by its cell.
            if (e.flying) {
                const int flyer = MakeTestChar(KIND_BOMBER, 2 + e.distance, 7, e.player, CF_FLYING);
                TestCharAt(flyer).layer = LAYER_AIR;
                SetAirChar(flyer, 2 + e.distance, 7);
            } else {
                MakeTestFighter(2 + e.distance, 7, e.player, {.traits = e.traits});
            }
        }
        _Char& scanner = *CharEntry(scannerId);
        // The tick depends on the object's id, so the scanner must exist first. For id 1 the
        // counter stops where frame + 1 is a multiple of 30, for instance at 29.
        PhaseFor(scannerId, ScanPeriod);
        // One frame later the sum leaves remainder 1, and the call must return 0 although an enemy
        // is two cells away.
        if (!c.onItsTick) ++World.frame;
        EXPECT_EQ(scanner.AutoScan(c.scanFlags), c.want != 0 ? 1 : 0);
        // The scan only posts an order. The object's action would change later, when the order is
        // taken.
        EXPECT_EQ(scanner.order, c.want != 0 ? ORDER_ATTACK : 0);
        if (c.want != 0) {
            EXPECT_EQ(scanner.orderX, 2 + c.want);
            EXPECT_EQ(scanner.orderSource, SRC_AUTO);
        }
        Restart();
    }
}

// The scan grows a square ring by ring: a nearer ring goes first whatever
// its row, and within a ring the rows go from the top, each from the left.
// The same holds when the square is too crowded to gather its cells at once.
TEST_F(CombatReactions, TheScanTakesTheRingsInOrderAndEachRingRowByRow) {
    struct Offset {
        int dx, dy;
    };
    // In each row the wanted enemy is listed second and so created second. A scan that simply took
    // the first object made would fail all four rows.
    struct Case {
        const char* what;
        std::array<Offset, 2> enemies;
        Offset want;
    };
    // Near the middle of the map the rings used here, up to distance 3, lie wholly inside it:
    // columns 7 to 13 and rows 4 to 10. With sight 12 both enemies are in reach, so only the
    // search order decides. For the offsets (-3, 1) and (3, -1), both on ring 3, row 6 comes
    // before row 8 and the answer is (13, 6).
    constexpr int X = 10, Y = 7;
    for (const bool crowded : {false, true})
        for (const Case& c : std::to_array<Case>({
                 {"the upper of two on one ring", {{{-3, 1}, {3, -1}}}, {3, -1}},
                 {"the left of two on one row", {{{2, -2}, {-2, -2}}}, {-2, -2}},
                 {"a nearer ring below a further one", {{{0, -3}, {0, 2}}}, {0, 2}},
                 {"a side of a ring before a lower row of it", {{{1, 3}, {-3, 2}}}, {-3, 2}},
             })) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(crowded ? "crowded" : "open");
            const int scannerId = MakeTestFighter(X, Y, 1, {.sight = 12, .traits = CF_CAN_ATTACK});
            // The enemies go in before the crowd, because the fill below takes only cells whose
            // ground entry is still 0.
            for (const Offset& e : c.enemies) MakeTestFighter(X + e.dx, Y + e.dy, 2);
            // Friends on every other cell of the 20 x 15 map: 297 occupied cells.
            if (crowded)
                for (int y = 0; y < MapHeight(); ++y)
                    for (int x = 0; x < MapWidth(); ++x)
                        if (GetGroundChar(x, y) == 0) {
                            // The crowd belongs to the scanner's own player and so offers no extra
                            // targets. Creation answers 0 when it fails, and a gap in the crowd
                            // would quietly turn this into the open case, hence the assertion.
                            ASSERT_NE(MakeTestFighter(x, y, 1, Dummy), 0);
                        }
            _Char& scanner = *CharEntry(scannerId);
            PhaseFor(scannerId, ScanPeriod);
            EXPECT_EQ(scanner.AutoScan(0), 1);
            // Both coordinates are compared, since two rivals can share a row or a ring.
            EXPECT_EQ(scanner.orderX, X + c.want.dx);
            EXPECT_EQ(scanner.orderY, Y + c.want.dy);
            Restart();
        }
}

TEST_F(CombatReactions, AnIncompleteOrCarriedObjectDoesNotScan) {
    for (const bool carried : {false, true}) {
        const int scannerId = MakeTestFighter(2, 7, 1);
        MakeTestFighter(4, 7, 2);
        _Char& scanner = *CharEntry(scannerId);
        // Each pass breaks just one condition: the carried object is complete but off the map, the
        // other is on the map but half built.
        if (carried)
            scanner.onMap = 0;
        else
            scanner.buildPercent = 50;
        // The scanner is put on its tick so that a refusal can't be explained by the timing.
        PhaseFor(scannerId, ScanPeriod);
        EXPECT_EQ(scanner.AutoScan(0), 0) << carried;
        EXPECT_EQ(scanner.order, 0) << carried;
        Restart();
    }
}

// How the current action shapes an automatic reaction to an armed enemy at
// (9, 7). The engaging unit stands at (4, 7).
TEST_F(CombatReactions, EngagingDependsOnWhatTheObjectIsDoing) {
    enum Current { None, Armed, Unarmed };
    // A row describes the unit before the call and what Engage must answer, order and remember.
    // The defaults stand for an automatic attack on a ground point by a human's unit with nothing
    // saved. Source matters only together with the target: a commanded march to a point still
    // reacts, but a commanded attack on an object is not given up by a human's unit, even when
    // that object is unarmed.
    struct Case {
        const char* what;
        int32_t action;
        int32_t source = SRC_AUTO;
        int32_t targetType = TARGET_GROUND;
        Current current = None;  // the target of an attack on an object
        int32_t controller = PT_HUMAN;
        int32_t savedOrder = 0;
        int want = 1;
        int32_t wantSaved = 0;  // 0: nothing saved by this call
        int wantSavedX = 0, wantSavedY = 0;
    };
    // clang-format off
    for (const Case& c : std::to_array<Case>({
             {.what = "idle: remembers where it stood", .action = ACTION_IDLE, .wantSaved = ACTION_ATTACK,
              .wantSavedX = 4, .wantSavedY = 7},
             {.what = "idle with an order to resume", .action = ACTION_IDLE, .savedOrder = ACTION_MOVE,
              .want = 0},
             {.what = "marching to a point: remembers the march", .action = ACTION_ATTACK,
              .source = SRC_COMMAND, .wantSaved = ACTION_ATTACK, .wantSavedX = 15, .wantSavedY = 3},
             {.what = "fighting an armed target", .action = ACTION_ATTACK, .targetType = TARGET_OBJECT,
              .current = Armed, .want = 0},
             {.what = "fighting a target that cannot hit back", .action = ACTION_ATTACK,
              .targetType = TARGET_OBJECT, .current = Unarmed, .wantSaved = ACTION_ATTACK, .wantSavedX = 15,
              .wantSavedY = 3},
             {.what = "its target is gone", .action = ACTION_ATTACK, .targetType = TARGET_OBJECT,
              .wantSaved = ACTION_ATTACK, .wantSavedX = 15, .wantSavedY = 3},
             {.what = "a commanded attack of a human's unit", .action = ACTION_ATTACK, .source = SRC_COMMAND,
              .targetType = TARGET_OBJECT, .current = Unarmed, .want = 0},
             {.what = "a human's unit on the move", .action = ACTION_MOVE, .want = 0},
             {.what = "a computer's unit on the move: remembers the move", .action = ACTION_MOVE,
              .controller = PT_COM, .wantSaved = ACTION_MOVE, .wantSavedX = 15, .wantSavedY = 3},
             {.what = "a computer's unit at other work", .action = ORDER_HOLD, .controller = PT_COM},
             {.what = "a computer's unit with an order to resume", .action = ACTION_MOVE,
              .controller = PT_COM, .savedOrder = ACTION_ATTACK, .want = 0},
         })) {
        // clang-format on
        SCOPED_TRACE(c.what);
        Stage.players[1].controller = c.controller;
        const int unitId = MakeTestFighter(4, 7, 1);
        const int enemy = MakeTestFighter(9, 7, 2);
        // A row without a current target leaves the id at 0. Combined with TARGET_OBJECT this is
        // the case where the target is gone, and the unit is free to turn to the new enemy.
        int current = 0;
        // The present target stands at (4, 12), away from the new enemy at (9, 7), so the order's
        // coordinates show which of the two was chosen.
        if (c.current != None) current = MakeTestFighter(4, 12, 2, {.traits = c.current == Armed ? CF_CAN_ATTACK : 0});
        _Char& unit = *CharEntry(unitId);
        // The fields are written directly instead of giving an order and taking it, which puts the
        // unit in the exact state of the row without a frame running.
        unit.action = c.action;
        unit.actionSource = c.source;
        unit.targetType = c.targetType;
        unit.targetId = current;
        // The goal (15, 3) differs from the unit's own cell (4, 7) so that the saved point tells
        // where it came from. An idle unit saves its cell, and a unit that gives up a march or an
        // attack saves its goal.
        unit.goalX = 15;
        unit.goalY = 3;
        unit.savedOrder = c.savedOrder;
        // No cell has x = -1, so this value still being there afterwards proves that the call
        // saved no point.
        unit.savedX = -1;

        EXPECT_EQ(unit.Engage(9, 7, enemy), c.want);
        EXPECT_EQ(unit.order, c.want == 1 ? ORDER_ATTACK : 0);
        if (c.want == 1) {
            EXPECT_EQ(unit.orderX, 9);
            EXPECT_EQ(unit.orderY, 7);
        }
        // When a row expects nothing saved, the earlier savedOrder must survive. An idle unit with
        // ACTION_MOVE to resume refuses to engage and keeps that move, because there is one slot
        // and a second save would overwrite it. A computer's unit under ORDER_HOLD is the mixed
        // case: it engages but has nothing to come back to.
        EXPECT_EQ(unit.savedOrder, c.wantSaved != 0 ? c.wantSaved : c.savedOrder);
        if (c.wantSaved != 0) {
            EXPECT_EQ(unit.savedX, c.wantSavedX);
            EXPECT_EQ(unit.savedY, c.wantSavedY);
        } else {
            EXPECT_EQ(unit.savedX, -1);
        }
        Restart();
    }
}

TEST_F(CombatReactions, HumanPlayersSpareBuildingsThatCannotFightBack) {
    struct Case {
        const char* what;
        int32_t controller;
        int option;
        int32_t buildingTraits;
        int want;
    };
    // The plain building has no CF_CAN_ATTACK. The last row adds only that bit, and this alone is
    // enough to make a human's unit attack it with the option off.
    constexpr int32_t Barrack = CF_PRODUCER | CF_BUILDING;
    for (const Case& c : std::to_array<Case>({
             {"a human's unit leaves a Barrack alone", PT_HUMAN, 0, Barrack, 0},
             {"unless the option is on", PT_HUMAN, 1, Barrack, 1},
             {"a computer's unit attacks it", PT_COM, 0, Barrack, 1},
             {"a tower fights back", PT_HUMAN, 0, Barrack | CF_CAN_ATTACK, 1},
         })) {
        SCOPED_TRACE(c.what);
        Stage.players[1].controller = c.controller;
        // This is a global option, not a field of the unit. Restart sets it back to 0, so the row
        // that turns it on does not affect the next one.
        AutoAttackBuildings = c.option;
        const int unitId = MakeTestFighter(4, 7, 1);
        const int building = MakeTestChar(KIND_BARRACK, 7, 7, 2, c.buildingTraits);
        SetGroundChar(building, 7, 7);
        // Cleared so that the bit checked below can only come from Engage.
        TestCharAt(building).seenBy = 0;
        EXPECT_EQ(CharEntry(unitId)->Engage(7, 7, building), c.want);
        // Player 1's bit is 1 << 1 = 2. It is expected in the declined row too, so the target is
        // revealed before the unit decides whether to fight.
        EXPECT_EQ(TestCharAt(building).seenBy, 1 << 1) << "seen in any case";
        Restart();
    }
}

TEST_F(CombatReactions, AnUnarmedObjectOrAnOffMapCellEngagesNothing) {
    const int unarmed = MakeTestFighter(4, 7, 1, {.traits = 0});
    const int armed = MakeTestFighter(4, 9, 1);
    const int enemy = MakeTestFighter(6, 7, 2);
    CharEntry(enemy)->seenBy = 0;
    // The unarmed unit goes first, so the bit checked next comes from its call and not from the
    // armed unit's.
    EXPECT_EQ(CharEntry(unarmed)->Engage(6, 7, enemy), 0);
    EXPECT_EQ(CharEntry(enemy)->seenBy, 1 << 1) << "it is still seen";
    // An armed unit is used for the bad cell and for the empty id, which leaves the argument as
    // the only reason to refuse.
    EXPECT_EQ(CharEntry(armed)->Engage(-1, 7, enemy), 0);
    EXPECT_EQ(CharEntry(armed)->Engage(6, 7, 0), 0);
    EXPECT_EQ(CharEntry(unarmed)->order, 0);
    EXPECT_EQ(CharEntry(armed)->order, 0);
}

// A soldier of player 2 at (5, 5) was hit by one of player 1 at (8, 5).
TEST_F(CombatReactions, AHitObjectRaisesTheAlarmAndHitsBackWhenItCan) {
    enum Attacker { Soldier, Flyer, Friend, Dead };
    // The defaults describe the full reaction, and a row names only what it changes. The alarm and
    // the counterblow are expected separately because some rows raise the first without the
    // second.
    struct Case {
        const char* what;
        Attacker attacker = Soldier;
        int flags = 0;
        int32_t busy = 0;
        bool onItsTick = true;
        bool wantAlarm = true;
        bool wantHitBack = true;
    };
    // Two kinds of refusal are told apart. With flag 1, an unreachable flyer, a friend or a dead
    // attacker the hit is dealt with: the alarm goes up and the record is cleared, but no order
    // follows. When the victim is busy or off its tick nothing is touched, and the hit stays
    // recorded for a later call.
    for (const Case& c : std::to_array<Case>({
             {.what = "hits back"},
             {.what = "flag 1: the alarm only", .flags = 1, .wantHitBack = false},
             {.what = "a flyer it cannot hit", .attacker = Flyer, .wantHitBack = false},
             {.what = "a friend's stray hit", .attacker = Friend, .wantHitBack = false},
             {.what = "the attacker died", .attacker = Dead, .wantHitBack = false},
             {.what = "between two cells it waits", .busy = 1, .wantAlarm = false, .wantHitBack = false},
             {.what = "off its tick", .onItsTick = false, .wantAlarm = false, .wantHitBack = false},
         })) {
        SCOPED_TRACE(c.what);
        if (c.attacker == Friend) Ally(1, 2);
        const int victimId = MakeTestFighter(5, 5, 2);
        int attacker = 0;
        if (c.attacker == Flyer) {
            attacker = MakeTestChar(KIND_BOMBER, 8, 5, 1, CF_FLYING | CF_CAN_ATTACK);
            TestCharAt(attacker).layer = LAYER_AIR;
            SetAirChar(attacker, 8, 5);
        } else {
            attacker = MakeTestFighter(8, 5, 1);
        }
        _Char& victim = *CharEntry(victimId);
        // The attacker is noted while it is alive and dies only afterwards. Retaliate therefore
        // meets an id that was valid when it was stored and has to check it again.
        ASSERT_EQ(victim.NoteAttacker(attacker), 1);
        if (c.attacker == Dead) CharEntry(attacker)->hp = 0;
        victim.busy = c.busy;
        // Hitting back has a period of its own, 38 frames instead of the scan's 30. For id 1 the
        // counter stops at a value such as 37.
        PhaseFor(victimId, RetaliatePeriod);
        if (!c.onItsTick) ++World.frame;

        victim.Retaliate(c.flags);
        EXPECT_EQ(victim.underAttack, c.wantAlarm ? 1 : 0);
        // Both records are indexed by the victim's player, 2, and not by the attacker's.
        EXPECT_EQ(World.underAttack[2], c.wantAlarm ? 1 : 0);
        EXPECT_EQ(World.lastHit[2], c.wantAlarm ? victimId : 0);
        EXPECT_EQ(victim.alarmTicks, c.wantAlarm ? 100 : 0);
        EXPECT_EQ(victim.wasHit, c.wantAlarm ? 0 : 1) << "a hit not yet answered waits";
        // The attacker is forgotten once the hit is handled, even if no blow is returned, so one
        // hit does not raise the alarm again on the next tick.
        EXPECT_EQ(victim.attackerId, c.wantAlarm ? 0 : attacker);
        EXPECT_EQ(victim.order, c.wantHitBack ? ORDER_ATTACK : 0);
        if (c.wantHitBack) {
            EXPECT_EQ(victim.orderX, 8);
            EXPECT_EQ(victim.orderY, 5);
            // The victim was idle, so it gets the same kind of return order as a unit that engages
            // from its post.
            EXPECT_EQ(victim.savedOrder, ACTION_ATTACK);
        }
        Restart();
    }
}

TEST_F(CombatReactions, SeekingFindsTheNearestEnemyOfItsZone) {
    // The zone is written to the foe's cell with SetCellBlock. Foes left at -1 are reached by the
    // seeker; the one at (6, 7) with zone 1 is passed over for another seven cells away.
    struct Foe {
        int x, y, player;
        int zone = -1;
    };
    struct Case {
        const char* what;
        std::vector<Foe> foes = {};
        int32_t traits = CF_CAN_ATTACK;
        int wantX = -1, wantY = -1;  // -1: no attack
        bool wantStop = false;
    };
    // Squares around (5, 7) are searched outwards. (7, 4) lies on square 3 and (16, 7) on square
    // 11, so the first wins. (7, 10) and (3, 4) both lie on square 3, and there row 4 comes before
    // row 10.
    for (const Case& c : std::to_array<Case>({
             {.what = "the nearest square first", .foes = {{16, 7, 2}, {7, 4, 2}}, .wantX = 7, .wantY = 4},
             {.what = "row by row inside one square", .foes = {{7, 10, 2}, {3, 4, 2}}, .wantX = 3, .wantY = 4},
             {.what = "its own neighbour", .foes = {{5, 6, 2}}, .wantX = 5, .wantY = 6},
             {.what = "another zone is out of reach", .foes = {{6, 7, 2, 1}, {12, 7, 2}}, .wantX = 12, .wantY = 7},
             {.what = "allies are left alone", .foes = {{6, 7, 3}}},
             {.what = "neutral objects are fair game", .foes = {{6, 7, 0}}, .wantX = 6, .wantY = 7},
             {.what = "nobody at all"},
             {.what = "unarmed: it stops", .foes = {{6, 7, 2}}, .traits = 0, .wantStop = true},
         })) {
        SCOPED_TRACE(c.what);
        Ally(1, 3);
        const int seekerId = MakeTestFighter(5, 7, 1, {.traits = c.traits});
        for (const Foe& f : c.foes) {
            MakeTestFighter(f.x, f.y, f.player);
            SetCellBlock(f.zone, f.x, f.y);
        }
        _Char& seeker = *CharEntry(seekerId);
        // The answer is 1 in every row, with a foe found, with none and for the unarmed seeker. It
        // can't be used to tell whether an attack was ordered; only the order shows that. The
        // frame counter is not brought to a tick first, as it is for the scan.
        EXPECT_EQ(seeker.SeekEnemy(), 1);
        if (c.wantStop) {
            EXPECT_EQ(seeker.order, ORDER_STOP);
        } else if (c.wantX < 0) {
            EXPECT_EQ(seeker.order, 0);
        } else {
            EXPECT_EQ(seeker.order, ORDER_ATTACK);
            EXPECT_EQ(seeker.orderX, c.wantX);
            EXPECT_EQ(seeker.orderY, c.wantY);
            EXPECT_EQ(seeker.orderSource, SRC_AUTO);
        }
        Restart();
    }
}

// --- played out on the map ---------------------------------------------------------------

// An unarmed intruder of 25 hit points walks up to an idle soldier's post;
// the soldier's scan picks it up, the soldier kills it with four strikes
// (9, 8, 7 and 6 as the shots wear its power) and marches back to its post.
TEST_F(CombatReactions, AnIdleSoldierEngagesAnIntruderKillsItAndReturns) {
    // With sight 5 the last ring searched is at distance 4, so the intruder can be noticed from x
    // = 9 on, before it reaches its goal at x = 8.
    const int guardId = MakeTestFighter(5, 7, 1, {.sight = 5, .reloadTime = 5});
    const int intruderId = MakeTestFighter(16, 7, 2, Dummy);
    ASSERT_EQ(SetOrderMove(intruderId, 8, 7, SRC_COMMAND), 1);
    TestFighter& guard = *FighterAt(guardId);
    // Both facts hold only for a while: the saved post is cleared again by the time the guard is
    // home. They are collected at each check, because the final state could not show them.
    bool savedItsPost = false;
    bool leftItsPost = false;
    // At the start the guard is already idle at (5, 7) with nothing saved. The intruder's
    // disappearance is the condition that keeps the loop from ending before the first frame.
    RunUntil(
        [&] {
            savedItsPost =
                savedItsPost || (guard.savedOrder == ACTION_ATTACK && guard.savedX == 5 && guard.savedY == 7);
            leftItsPost = leftItsPost || guard.x != 5;
            return FighterAt(intruderId) == nullptr && guard.action == ACTION_IDLE && guard.savedOrder == 0 &&
                   guard.order == 0 && guard.x == 5 && guard.y == 7;
        },
        1500);
    // RunUntil also returns when its limit is used up, without failing, so the end state has to be
    // checked again here.
    EXPECT_EQ(FighterAt(intruderId), nullptr);
    EXPECT_TRUE(savedItsPost);
    EXPECT_TRUE(leftItsPost);
    // Three strikes do 9 + 8 + 7 = 24 damage and leave one of the 25 hit points; the fourth is
    // needed.
    EXPECT_EQ(guard.strikes, 4);
    EXPECT_EQ(guard.x, 5);
    EXPECT_EQ(guard.y, 7);
    EXPECT_EQ(guard.action, ACTION_IDLE);
    EXPECT_EQ(World.gameStats.kills[1], 1);
    EXPECT_EQ(World.gameStats.lost[2], 1);
}

// A unit on its way east passes an unarmed enemy standing two rows off its
// path: a human's unit walks on, a computer's unit kills it and then
// finishes its move.
TEST_F(CombatReactions, OnlyAComputersUnitFightsOnTheWayAndThenMovesOn) {
    for (const int32_t controller : {PT_HUMAN, PT_COM}) {
        SCOPED_TRACE(controller);
        Stage.players[1].controller = controller;
        // The bystander comes within two cells of the path, inside sight 4 for either controller.
        // The human's unit thus walks on because of what it is doing and not because it failed to
        // notice the enemy.
        const int walkerId = MakeTestFighter(2, 7, 1, {.sight = 4, .reloadTime = 5});
        const int bystanderId = MakeTestFighter(10, 9, 2, Dummy);
        ASSERT_EQ(SetOrderMove(walkerId, 17, 7, SRC_COMMAND), 1);
        TestFighter& walker = *FighterAt(walkerId);
        // An empty savedOrder is part of the condition, so a unit that still has its interrupted
        // move to resume does not count as finished.
        RunUntil(
            [&] {
                return walker.x == 17 && walker.y == 7 && walker.action == ACTION_IDLE && walker.savedOrder == 0 &&
                       walker.order == 0;
            },
            2000);
        EXPECT_EQ(walker.x, 17);
        EXPECT_EQ(walker.y, 7);
        EXPECT_EQ(walker.action, ACTION_IDLE);
        if (controller == PT_COM) {
            EXPECT_EQ(FighterAt(bystanderId), nullptr);
            EXPECT_EQ(walker.strikes, 4);
        } else {
            // The bystander must be known to exist before its hit points are read through the
            // pointer.
            ASSERT_NE(FighterAt(bystanderId), nullptr);
            EXPECT_EQ(FighterAt(bystanderId)->hp, 25);
            EXPECT_EQ(walker.strikes, 0);
        }
        Restart();
    }
}

// A soldier that cannot see its attacker (sight 0) still answers a hit: it
// goes for the archer that shot it from three cells away.
TEST_F(CombatReactions, ASoldierHitFromAfarGoesForItsAttacker) {
    // With 1000 hit points on each side neither is expected to die before the first blow is
    // returned. Sight 0 for both rules out the scan, so the soldier's approach can only come from
    // the hit it took.
    const int archerId = MakeTestFighter(3, 7, 1, {.hp = 1000, .range = 3, .sight = 0, .reloadTime = 20});
    const int soldierId = MakeTestFighter(6, 7, 2, {.hp = 1000, .range = 1, .sight = 0, .reloadTime = 5});
    ASSERT_EQ(SetOrderAttackObject(archerId, soldierId, SRC_COMMAND), 1);
    TestFighter& archer = *FighterAt(archerId);
    TestFighter& soldier = *FighterAt(soldierId);
    RunUntil([&] { return soldier.strikes > 0; }, 300);
    EXPECT_GT(archer.strikes, 0);
    EXPECT_GT(soldier.strikes, 0);
    EXPECT_LT(archer.hp, 1000);
    // The soldier has range 1 and started three cells away, so it must have closed in to strike.
    EXPECT_LE(CellDistance(archer, soldier), 1);
    EXPECT_EQ(World.lastHit[2], soldierId);
    EXPECT_EQ(World.underAttack[2], 1);
}

// Two squads of six fight it out. The same scenario run twice gives the
// same logic state every frame, and the census always matches the objects
// that are left.
TEST_F(CombatReactions, ABattleIsTheSameEveryTimeAndKeepsItsBooks) {
    // The lambda restarts the world itself, so both runs begin from the same state. A failed
    // ASSERT inside it leaves only the lambda, and the test then goes on with the digests
    // collected so far.
    auto battle = [this](std::vector<uint64_t>& digests) {
        Restart();
        World.localPlayer = 1;
        Stage.players[2].controller = PT_COM;
        for (int i = 0; i < 6; ++i) {
            // Ranges cycle through 1, 2 and 3, shifted by one between the squads, and reload times
            // vary from 6 to 11 on one side. The two sides are created in turn, so their objects
            // also alternate in the update order.
            MakeTestFighter(2 + i % 2, 3 + i, 1, {.range = 1 + i % 3, .sight = 6, .reloadTime = 6 + i});
            MakeTestFighter(17 - i % 2, 3 + i, 2, {.hp = 90, .range = 1 + (i + 1) % 3, .sight = 4, .reloadTime = 7});
        }
        // Id 0 means no object, so the walk starts at 1. Only player 2's squad is sent forward, to
        // column 2 and rows 3 to 8; player 1's fighters get no order and depend on their automatic
        // reactions.
        for (int id = 1; id < CharCapacity; ++id)
            if (_Char* fighter = CharEntry(id); fighter != nullptr && fighter->owner == 2)
                SetOrderAttack(id, 2, 3 + id % 6, SRC_COMMAND);
        for (int frame = 0; frame < 3000; ++frame) {
            RunFrame();
            // A sample every tenth frame gives 300 digests for 3000 frames.
            if (frame % 10 == 0) digests.push_back(ComputeLogicDigest());
            int alive[PlayerCount] = {};
            // The living are counted afresh from the table each frame and compared with
            // World.population, so a death booked late or twice shows in the frame where it
            // happens.
            for (int id = 1; id < CharCapacity; ++id)
                if (const _Char* object = CharEntry(id)) {
                    ++alive[object->owner];
                    ASSERT_NE(CharAlive[id], 0) << "a stored object holds its id";
                }
            for (const int player : {1, 2}) ASSERT_EQ(World.population[player], alive[player]) << frame;
        }
    };
    std::vector<uint64_t> first, second;
    battle(first);
    // These must be copied before the second battle, which resets World.
    const int survivors1 = World.population[1], survivors2 = World.population[2];
    battle(second);
    // Equal lengths are required first, since the loop indexes both vectors by the size of one.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    EXPECT_TRUE(survivors1 == 0 || survivors2 == 0) << "the fight is over: " << survivors1 << " " << survivors2;
    // The losses are those of the second run and the survivors those of the first. The sum works
    // out because the runs agree: with 4 and 0 survivors, 8 of the 12 must be booked as lost.
    EXPECT_EQ(World.gameStats.lost[1] + World.gameStats.lost[2], 12 - survivors1 - survivors2);
}

}  // namespace
