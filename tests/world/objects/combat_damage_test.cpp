// Hits, the per-tick upkeep of an object, the wear of shooting and repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>

#include "platform/sound.h"
#include "platform/text_table.h"
#include "tests/world/objects/combat_fixture.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

using testing_support::CombatFixture;
using testing_support::MakeTestChar;
using testing_support::TestCharAt;

// Damage, upkeep, wear and repair are checked by calling the object's methods directly, so a case
// counts calls instead of playing frames. The table tests build an object, overwrite the fields
// that matter, make the calls, compare, and free the object so that the next case can stand on the
// same cell. Kill counts, money, queued sounds and the status line live outside the object and
// outlast it, so the tests that read them set or clear them for each case. Many expected numbers
// rest on integer division rounding down and on counters that stop at a limit.
class CombatDamage : public CombatFixture {};

TEST_F(CombatDamage, ArmourTakesItsShareAndOnlyAnOverkillCounts) {
    struct Case {
        const char* what;
        int damage, armour, hp, attacker;
        int wantHp, wantKills;
    };
    // The loss is damage minus damage * armour / 100, with the armour's share rounded down, and is
    // at least 1. For 10 and 25 that is 10 - 2 = 8, so 100 becomes 92. Against 7 hit points the
    // same 8 leaves hp at 0, not -1, and counts as a kill; against 8 it is just as deadly but
    // scores nothing.
    for (const Case& c : std::to_array<Case>({
             {"a quarter of 10 is 2", 10, 25, 100, 1, 92, 0},
             {"90 % of 1 rounds to nothing", 1, 90, 100, 1, 99, 0},
             {"all armour still lets 1 through", 50, 100, 100, 1, 99, 0},
             {"no damage still costs 1", 0, 0, 5, 1, 4, 0},
             {"exactly the hit points left: dead, no kill", 10, 25, 8, 1, 0, 0},
             {"one point more: dead and a kill", 10, 25, 7, 1, 0, 1},
             {"player 0 scores nothing", 10, 25, 7, 0, 0, 0},
             {"the kill goes to the attacking player", 40, 0, 30, 5, 0, 1},
         })) {
        SCOPED_TRACE(c.what);
        // Kills add up in World and are not tied to the victim, so without this a case would also
        // see those of the cases before it.
        World.gameStats = {};
        const int id = MakeTestChar(KIND_FOOTMAN, 3, 3, 2);
        _Char& victim = TestCharAt(id);
        victim.armour = c.armour;
        victim.hp = c.hp;
        victim.TakeDamage(c.damage, c.attacker);
        EXPECT_EQ(victim.hp, c.wantHp);
        EXPECT_EQ(World.gameStats.kills[c.attacker], c.wantKills);
        const auto& kills = World.gameStats.kills;
        // The sum over the players catches a kill credited to somebody else, which the check of a
        // single entry would miss.
        EXPECT_EQ(std::accumulate(std::begin(kills), std::end(kills), 0), c.wantKills);
        FreeChar(id);
    }
}

TEST_F(CombatDamage, ArmourFollowsTheHitPoints) {
    struct Case {
        const char* what;
        int hp, maxHp, maxArmour, armour;
        int want;
    };
    // Armour becomes maxArmour scaled by hp / maxHp: 33 * 99 / 100 is 32.67 and gives 32. It is
    // worked out from the maximum and not from the current value, which is how 0 returns to 25. A
    // maxHp of 0 must skip the scaling, which would divide by it. The dead object keeps its 40,
    // where scaling would give 0.
    for (const Case& c : std::to_array<Case>({
             {"half the hit points, half the armour", 50, 100, 40, 40, 20},
             {"each division rounds down", 99, 100, 33, 33, 32},
             {"a third", 1, 3, 50, 50, 16},
             {"back to whole", 100, 100, 25, 0, 25},
             {"no maximum from a save: left alone", 5, 0, 30, 30, 30},
             {"a negative maximum too", 5, -4, 30, 30, 30},
             {"dead: no upkeep", 0, 100, 40, 40, 40},
         })) {
        SCOPED_TRACE(c.what);
        const int id = MakeTestChar(KIND_FOOTMAN, 3, 3, 1);
        _Char& object = TestCharAt(id);
        object.maxHp = c.maxHp;
        object.hp = c.hp;
        object.maxArmour = c.maxArmour;
        object.armour = c.armour;
        object.TickStats();
        EXPECT_EQ(object.armour, c.want);
        FreeChar(id);
    }
}

TEST_F(CombatDamage, ShootingWearsPowerDownToHalfAndNoFurther) {
    struct Case {
        int maxPower, shotCost, shots;
        int want;
    };
    // A shot costs power only while power is above half the maximum, and the cost is not trimmed
    // to fit. At a cost of 7, 60 goes to 53, 46, 39 and 32; as 32 is still above 30, the fifth
    // shot takes it to 25 and the remaining four take nothing.
    for (const Case& c : std::to_array<Case>({
             {60, 1, 29, 31},
             {60, 1, 30, 30},
             {60, 1, 45, 30},
             {61, 1, 40, 30},  // the half rounds down
             {60, 7, 4, 32},
             {60, 7, 9, 25},  // the last drop may go below half
         })) {
        SCOPED_TRACE(testing::Message() << c.maxPower << " cost " << c.shotCost << " shots " << c.shots);
        const int id = MakeTestChar(KIND_ARCHER, 3, 3, 1, CF_CAN_ATTACK);
        _Char& shooter = TestCharAt(id);
        shooter.maxPower = c.maxPower;
        shooter.power = c.maxPower;
        shooter.shotCost = c.shotCost;
        // Fire reports 1 even after power has stopped falling: wear does not keep the object from
        // shooting.
        for (int i = 0; i < c.shots; ++i) EXPECT_EQ(shooter.Fire(), 1);
        EXPECT_EQ(shooter.power, c.want);
        FreeChar(id);
    }
}

TEST_F(CombatDamage, IdleObjectsRegainAPowerPointEveryFiftyTicks) {
    struct Case {
        const char* what;
        int32_t action;
        int power, ticks;
        int want;
    };
    // Points arrive on idle ticks 1, 51 and 101, so 101 ticks turn 30 into 33. From 59 the first
    // tick reaches the maximum of 60 and the other 199 add nothing.
    for (const Case& c : std::to_array<Case>({
             {"the first idle tick gives one", ACTION_IDLE, 30, 1, 31},
             {"then fifty ticks of waiting", ACTION_IDLE, 30, 50, 31},
             {"the fifty-first gives the next", ACTION_IDLE, 30, 51, 32},
             {"a hundred and one ticks", ACTION_IDLE, 30, 101, 33},
             {"never above the maximum", ACTION_IDLE, 59, 200, 60},
             {"not while attacking", ACTION_ATTACK, 30, 200, 30},
             {"not while moving", ACTION_MOVE, 30, 200, 30},
         })) {
        SCOPED_TRACE(c.what);
        const int id = MakeTestChar(KIND_ARCHER, 3, 3, 1);
        _Char& object = TestCharAt(id);
        object.maxPower = 60;
        object.power = c.power;
        object.action = c.action;
        for (int i = 0; i < c.ticks; ++i) object.TickStats();
        EXPECT_EQ(object.power, c.want);
        FreeChar(id);
    }
}

TEST_F(CombatDamage, ReloadAndHitFlashCountUpToTheirEnds) {
    const int id = MakeTestChar(KIND_ARCHER, 3, 3, 1);
    _Char& object = TestCharAt(id);
    object.reloadTime = 3;
    object.flashOn = 1;
    for (int i = 0; i < 2; ++i) object.TickStats();
    EXPECT_EQ(object.reloadCount, 2);
    EXPECT_EQ(object.flashFrame, 2);
    // That makes 22 ticks, more than either counter needs. Both have to rest at their ends,
    // reloadCount at reloadTime and flashFrame at 16, and not start over.
    for (int i = 0; i < 20; ++i) object.TickStats();
    EXPECT_EQ(object.reloadCount, 3);
    EXPECT_EQ(object.flashFrame, 16);

    object.flashOn = 0;
    // A value in the middle of the count would show an advance as well as a reset.
    object.flashFrame = 4;
    object.TickStats();
    EXPECT_EQ(object.flashFrame, 4) << "no flash running";
}

TEST_F(CombatDamage, AHitRaisesTheAlarmForAHundredTicksAfterTheCheck) {
    const int attacker = testing_support::MakeTestFighter(6, 5, 1);
    const int victimId = testing_support::MakeTestFighter(5, 5, 2, {.scanFlags = 1});
    _Char& victim = *CharEntry(victimId);
    // NoteAttacker only records the hit; the alarm waits for Retaliate to run on the victim's own
    // tick.
    ASSERT_EQ(victim.NoteAttacker(attacker), 1);

    // PhaseFor sets the frame on which this victim's check is due, and the increment moves one
    // past it. The call made there must leave the recorded hit in place, because the second call,
    // back on the due frame, still has to find it.
    PhaseFor(victimId, testing_support::RetaliatePeriod);
    ++World.frame;
    EXPECT_EQ(victim.Retaliate(1), 0) << "off its tick";
    EXPECT_EQ(victim.underAttack, 0);
    PhaseFor(victimId, testing_support::RetaliatePeriod);
    victim.Retaliate(1);
    EXPECT_EQ(victim.underAttack, 1);
    EXPECT_EQ(victim.alarmTicks, 100);
    // The check uses up the recorded hit, so one hit does not raise the alarm again at the next
    // check.
    EXPECT_EQ(victim.wasHit, 0);
    EXPECT_EQ(victim.attackerId, 0);
    // The alarm in World is indexed by the victim's owner, player 2, and not by the attacker's
    // side.
    EXPECT_EQ(World.underAttack[2], 1);
    EXPECT_EQ(World.lastHit[2], victimId);
    EXPECT_EQ(World.underAttack[1], 0);
    EXPECT_EQ(victim.order, 0) << "flag 1 raises the alarm only";

    // The hundredth tick brings alarmTicks to 0, but the flag falls only on a tick that already
    // finds it at 0, which is the 101st.
    for (int i = 0; i < 100; ++i) victim.TickStats();
    EXPECT_EQ(victim.underAttack, 1);
    EXPECT_EQ(victim.alarmTicks, 0);
    victim.TickStats();
    EXPECT_EQ(victim.underAttack, 0);
}

// --- repair ------------------------------------------------------------------------

class CombatRepair : public CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // The table is global, so the whole of it is copied before one message is replaced;
        // TearDown puts the copy back for the tests that follow.
        savedTable_ = TextTable;
        // Clearing the full cell first leaves zeros behind the 14 characters copied next. They end
        // the string and remove the tail of a longer message.
        std::memset(TextTable.data() + MSG_NO_MONEY, 0, MessageCells.width);
        std::memcpy(TextTable.data() + MSG_NO_MONEY, NoMoney.data(), NoMoney.size());
        ResetStatusLine();
    }
    void TearDown() override {
        TextTable = savedTable_;
        ResetStatusLine();
        CombatFixture::TearDown();
    }

    // Looks only at the first count entries; slots beyond that hold no current request.
    static bool Queued(int32_t event) {
        for (int i = 0; i < SoundRequests.count; ++i)
            if (SoundRequests.items[static_cast<size_t>(i)].event == event) return true;
        return false;
    }

    static constexpr std::string_view NoMoney = "money runs out";
    std::array<char, TextTableSize> savedTable_{};
};

TEST_F(CombatRepair, EachHitPointCostsOneMoneyAfterTheFirstWait) {
    struct Case {
        const char* what;
        int money, hp, repairCount, ticks;
        int wantHp, wantMoney;
        bool wantStop;
    };
    // With a period of 5, a count starting at 0 spends five calls waiting, so 8 calls repair 3
    // points: hp 90 to 93, money 100 to 97. A count of 6 is already past the wait, and 3 calls do
    // the same. With a money of 2, two points are paid for and the repair stops at 92.
    for (const Case& c : std::to_array<Case>({
             {"the first repair waits five ticks", 100, 90, 0, 5, 90, 100, false},
             {"then a point a tick", 100, 90, 0, 8, 93, 97, false},
             {"a later repair does not wait", 100, 90, 6, 3, 93, 97, false},
             {"whole: ends", 100, 98, 6, 3, 100, 98, true},
             {"the money runs out", 2, 90, 6, 3, 92, 0, true},
         })) {
        SCOPED_TRACE(c.what);
        const int id = MakeTestChar(KIND_BARRACK, 4, 4, 1, CF_REPAIRABLE | CF_BUILDING);
        _Char& building = TestCharAt(id);
        Stage.players[1].money = c.money;
        building.hp = c.hp;
        building.repairPeriod = 5;
        building.repairCount = c.repairCount;
        building.action = ORDER_REPAIR;
        // RepairStep only raises the stop order and nothing here carries it out, so the loop has
        // to watch for it; otherwise it would go on calling a repair that has ended.
        for (int i = 0; i < c.ticks && building.order == 0; ++i) building.RepairStep();
        EXPECT_EQ(building.hp, c.wantHp);
        EXPECT_EQ(Stage.players[1].money, c.wantMoney);
        EXPECT_EQ(building.order == ORDER_STOP, c.wantStop);
        if (c.wantStop) {
            // The object ends the repair by itself, so the stop is marked automatic and not as a
            // player's command.
            EXPECT_EQ(building.orderSource, SRC_AUTO);
        }
        FreeChar(id);
    }
}

TEST_F(CombatRepair, WithoutMoneyItStopsAtOnceAndTellsOnlyTheLocalPlayer) {
    for (const int player : {1, 2}) {
        SCOPED_TRACE(player);
        // The status line and the sound queue are global and would carry the first player's
        // message into the second pass.
        ResetStatusLine();
        SoundRequests = {};
        const int id = MakeTestChar(KIND_BARRACK, 4, 4, player, CF_REPAIRABLE | CF_BUILDING);
        _Char& building = TestCharAt(id);
        Stage.players[player].money = 0;
        building.hp = 50;
        building.repairPeriod = 5;
        building.repairCount = 6;  // repaired before
        building.RepairStep();
        EXPECT_EQ(building.order, ORDER_STOP);
        EXPECT_EQ(building.hp, 50);
        // The building stops for either owner. Only the voice and the text, shown for 100 frames,
        // depend on the owner being the local player.
        const bool local = player == World.localPlayer;
        EXPECT_EQ(Queued(EF_VOICE_OUTOFMONEY), local);
        EXPECT_EQ(StatusLine.framesLeft, local ? 100 : 0);
        EXPECT_EQ(std::string(StatusLine.text.data()), local ? std::string(NoMoney) : std::string());
        FreeChar(id);
    }
}

TEST_F(CombatRepair, HitPointsAboveTheMaximumEndTheRepairWithoutPaying) {
    const int id = MakeTestChar(KIND_BARRACK, 4, 4, 1, CF_REPAIRABLE | CF_BUILDING);
    _Char& building = TestCharAt(id);
    Stage.players[1].money = 10;
    // The repair has to end at or above the maximum; a test for equality alone would miss this
    // value and go on paying. The excess points are kept, not trimmed.
    building.hp = building.maxHp + 3;  // as a save may hold it
    building.repairCount = 6;
    building.RepairStep();
    EXPECT_EQ(building.order, ORDER_STOP);
    EXPECT_EQ(Stage.players[1].money, 10);
    EXPECT_EQ(building.hp, building.maxHp + 3);
}

}  // namespace
