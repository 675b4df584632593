// Whom an object may attack, how taken orders pick their targets, and what
// every shot reveals.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "os/message_box.h"
#include "tests/world/objects/combat_fixture.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/world.h"

namespace {

using testing_support::CombatFixture;
using testing_support::FighterStats;
using testing_support::MakeTestChar;
using testing_support::MakeTestFighter;
using testing_support::TestCharAt;

// A flyer over the cell: on the air layer of the map.
int MakeFlyer(int x, int y, int player, int32_t traits = 0) {
    const int id = MakeTestChar(KIND_ROCKETFLYER, x, y, player, CF_FLYING | traits);
    TestCharAt(id).layer = LAYER_AIR;
    SetAirChar(id, x, y);
    return id;
}

// Adds nothing to the shared fixture except its own suite name. The tests clean up between rows
// themselves, with FreeChar where only objects changed and with a full reset where more did.
class CombatTargets : public CombatFixture {};

TEST_F(CombatTargets, WhoMayAttackWhom) {
    // Traits and kind are separate columns because CanAttack looks at both: being able to hit a
    // flyer is a trait, while the limits of torpedoes follow from the attacker's kind.
    struct Case {
        const char* what;
        int32_t attackerTraits, attackerKind;
        int32_t targetTraits, targetKind;
        bool targetOffMap, targetDead;
        int want;
    };
    constexpr int32_t Armed = CF_CAN_ATTACK;
    // Each refusal has a neighbour that differs in little. The flyer is refused without
    // CF_HITS_AIR and accepted with it, and for the torpedo ship two targets with the same
    // CF_BUILDING trait get different answers, because only KIND_SHIPYARD is allowed.
    for (const Case& c : std::to_array<Case>({
             {"armed against a soldier", Armed, KIND_ARCHER, 0, KIND_FOOTMAN, false, false, 1},
             {"unarmed", 0, KIND_ARCHER, 0, KIND_FOOTMAN, false, false, 0},
             {"a target inside a carrier", Armed, KIND_ARCHER, 0, KIND_FOOTMAN, true, false, 0},
             {"a dead target", Armed, KIND_ARCHER, 0, KIND_FOOTMAN, false, true, 0},
             {"a flyer, no anti-air", Armed, KIND_ARCHER, CF_FLYING, KIND_BOMBER, false, false, 0},
             {"a flyer with anti-air", Armed | CF_HITS_AIR, KIND_SAMTANK, CF_FLYING, KIND_BOMBER, false, false, 1},
             {"torpedoes against a ship", Armed, KIND_TORPEDOSHIP, CF_SHIP, KIND_LIGHTWARSHIP, false, false, 1},
             {"torpedoes against a Shipyard", Armed, KIND_TORPEDOSHIP, CF_BUILDING, KIND_SHIPYARD, false, false, 1},
             {"torpedoes against land", Armed, KIND_TORPEDOSHIP, 0, KIND_FOOTMAN, false, false, 0},
             {"torpedoes against another building", Armed, KIND_TORPEDOSHIP, CF_BUILDING, KIND_BARRACK, false, false,
              0},
         })) {
        SCOPED_TRACE(c.what);
        const int attacker = MakeTestChar(c.attackerKind, 2, 2, 1, c.attackerTraits);
        const int target = MakeTestChar(c.targetKind, 5, 2, 2, c.targetTraits);
        // Off the map and dead are two separate reasons to refuse. The carried target keeps its
        // hit points, and the dead one stays on the map.
        if (c.targetOffMap) TestCharAt(target).onMap = 0;
        if (c.targetDead) TestCharAt(target).hp = 0;
        EXPECT_EQ(TestCharAt(attacker).CanAttack(target), c.want);
        // The rows touch nothing but their two objects, so freeing these is enough and no full
        // reset is needed.
        FreeChar(attacker);
        FreeChar(target);
    }
    const int attacker = MakeTestChar(KIND_ARCHER, 2, 2, 1, CF_CAN_ATTACK);
    // Ids that name no object must be answered with 0 instead of being looked up blindly: the
    // empty id, a negative one and two high ones at which nothing was created. The attacker is
    // armed, so the id is the only reason left.
    for (const int id : {0, -1, 600, 598}) EXPECT_EQ(TestCharAt(attacker).CanAttack(id), 0) << id;
}

// What an attack order on a cell aims at. Player 1 is local, so its picks
// blink; an attacker of player 3 picks without a blink.
TEST_F(CombatTargets, AnAttackOnACellTakesTheEnemyStandingThere) {
    enum Pick { Ground, Air, Point };
    struct Case {
        const char* what;
        int attackerPlayer;
        int32_t attackerTraits;
        int groundPlayer;  // 0: nobody on the ground
        bool groundDead;
        int airPlayer;  // 0: nothing in the air
        Pick want;
    };
    // Where both layers are occupied the flyer comes first, but only if the attacker can hit air
    // and the flyer is hostile. If either fails, the search goes on to the ground object under it.
    // An own or dead object there does not make the order fail; it becomes an attack on the point
    // itself.
    for (const Case& c : std::to_array<Case>({
             {"an enemy on the ground", 1, 0, 2, false, 0, Ground},
             {"an own object is no target", 1, 0, 1, false, 0, Point},
             {"a dead enemy is no target", 1, 0, 2, true, 0, Point},
             {"an empty cell", 1, 0, 0, false, 0, Point},
             {"anti-air takes the flyer first", 1, CF_HITS_AIR, 2, false, 2, Air},
             {"no anti-air: the ground below", 1, 0, 2, false, 2, Ground},
             {"an own flyer: the ground below", 1, CF_HITS_AIR, 2, false, 1, Ground},
             {"another player's pick does not blink", 3, 0, 2, false, 0, Ground},
         })) {
        SCOPED_TRACE(c.what);
        const int attackerId = MakeTestFighter(2, 2, c.attackerPlayer, {.traits = CF_CAN_ATTACK | c.attackerTraits});
        const int ground = c.groundPlayer != 0 ? MakeTestFighter(6, 4, c.groundPlayer) : 0;
        if (c.groundDead) CharEntry(ground)->hp = 0;
        const int flyer = c.airPlayer != 0 ? MakeFlyer(6, 4, c.airPlayer) : 0;
        _Char& attacker = *CharEntry(attackerId);
        // These three are filled with leftovers so that the reset shows. The id 77 in particular
        // must be gone even when no new target is picked.
        attacker.retryCount = 4;
        attacker.wasInRange = 1;
        attacker.targetId = 77;

        // The answer says whether an object was picked. The goal is set to the cell in either
        // case, so 0 still leaves a usable order on the ground.
        const int answer = attacker.SetAttackTarget(6, 4);
        EXPECT_EQ(attacker.retryCount, 0);
        EXPECT_EQ(attacker.wasInRange, 0);
        EXPECT_EQ(attacker.goalX, 6);
        EXPECT_EQ(attacker.goalY, 4);
        // Turns the expected pick into the id created above, or into 0 for the bare point, so one
        // set of checks serves all rows.
        const int picked = c.want == Ground ? ground : c.want == Air ? flyer : 0;
        EXPECT_EQ(answer, picked != 0 ? 1 : 0);
        EXPECT_EQ(attacker.targetId, picked);
        EXPECT_EQ(attacker.targetType, picked != 0 ? TARGET_OBJECT : TARGET_GROUND);
        if (picked != 0) {
            EXPECT_EQ(attacker.targetLayer, c.want == Air ? LAYER_AIR : LAYER_GROUND);
            // The blink depends on who gives the order and not on who is aimed at: 20 for the
            // local player's attacker, 0 for player 3's, although the target is the same enemy.
            EXPECT_EQ(CharEntry(picked)->blink, c.attackerPlayer == World.localPlayer ? 20 : 0);
        }
        ClearCharTable();
        World.Reset();
        SetUp();
    }
}

TEST_F(CombatTargets, AnAttackOnAnObjectTakesOnlyALiveEnemyItCanReach) {
    // An answer of 0 covers two outcomes, which is why the kept id and the stop order have columns
    // of their own.
    struct Case {
        const char* what;
        int32_t attackerTraits;
        int targetPlayer;
        bool flying, dead;
        int wantAnswer;
        bool wantKept;  // targetId stays the id
        bool wantStop;
    };
    // An own or a dead object is refused but its id stays in targetId, with no order posted. A
    // flyer out of reach is treated more strictly: the id is set to 0 and ORDER_STOP is posted.
    // The last row gives the same flyer to an attacker with CF_HITS_AIR, and it is accepted.
    for (const Case& c : std::to_array<Case>({
             {"an enemy soldier", 0, 2, false, false, 1, true, false},
             {"an own soldier: the id only", 0, 1, false, false, 0, true, false},
             {"a dead enemy: the id only", 0, 2, false, true, 0, true, false},
             {"a flyer it cannot hit: dropped with a stop", 0, 2, true, false, 0, false, true},
             {"a flyer with anti-air", CF_HITS_AIR, 2, true, false, 1, true, false},
         })) {
        SCOPED_TRACE(c.what);
        const int attackerId = MakeTestFighter(2, 2, 1, {.traits = CF_CAN_ATTACK | c.attackerTraits});
        const int target = c.flying ? MakeFlyer(8, 9, c.targetPlayer) : MakeTestFighter(8, 9, c.targetPlayer);
        if (c.dead) CharEntry(target)->hp = 0;
        _Char& attacker = *CharEntry(attackerId);
        _Char& aimed = *CharEntry(target);
        attacker.retryCount = 3;
        // Both masks start empty, so the bits checked later come from this call alone.
        attacker.seenBy = 0;
        aimed.seenBy = 0;

        EXPECT_EQ(attacker.SetAttackTargetId(target), c.wantAnswer);
        EXPECT_EQ(attacker.retryCount, 0);
        EXPECT_EQ(attacker.targetId, c.wantKept ? target : 0);
        EXPECT_EQ(attacker.order, c.wantStop ? ORDER_STOP : 0);
        if (c.wantAnswer == 1) {
            EXPECT_EQ(attacker.targetType, TARGET_OBJECT);
            EXPECT_EQ(attacker.targetLayer, c.flying ? LAYER_AIR : LAYER_GROUND);
            // Given only an id, the setter takes the goal from the target's position, (8, 9).
            EXPECT_EQ(attacker.goalX, 8);
            EXPECT_EQ(attacker.goalY, 9);
            EXPECT_EQ(aimed.blink, 20);
            // Each side is shown to the other.
            EXPECT_EQ(aimed.seenBy, 1 << 1);
            // Each mask gets the bit of the other side's player: 1 << 1 = 2 on the target and 1 <<
            // 2 = 4 on the attacker. A refused target reveals nothing.
            EXPECT_EQ(attacker.seenBy, 1 << 2);
        } else {
            EXPECT_EQ(attacker.targetType, TARGET_GROUND) << "left as it was";
            EXPECT_EQ(aimed.seenBy, 0);
        }
        ClearCharTable();
        World.Reset();
        SetUp();
    }
}

TEST_F(CombatTargets, HealTakeOverAndTransformPickTheirOwnKindOfTarget) {
    // Each value selects one setter in the switch below. Heal passes an object id; the other three
    // pass the cell (7, 3).
    enum Setter { HealAt, Heal, TakeOver, Transform };
    struct Case {
        const char* what;
        Setter setter;
        int targetPlayer;
        int32_t targetKind, targetTraits;
        bool wantTaken;
    };
    // The conditions differ from setter to setter. Healing wants a friendly and organic target, so
    // the machine fails although it is the player's own. Taking over wants an enemy and refuses an
    // ally. Transforming wants an own worker: the own soldier fails by its kind, the enemy worker
    // by its owner.
    for (const Case& c : std::to_array<Case>({
             {"heal an own organic soldier", HealAt, 1, KIND_FOOTMAN, CF_ORGANIC, true},
             {"heal an ally's soldier", HealAt, 4, KIND_FOOTMAN, CF_ORGANIC, true},
             {"heal a machine: the cell", HealAt, 1, KIND_TANK, 0, false},
             {"heal an enemy: the cell", HealAt, 2, KIND_FOOTMAN, CF_ORGANIC, false},
             {"heal by id", Heal, 1, KIND_FOOTMAN, CF_ORGANIC, true},
             {"heal a machine by id: a stop", Heal, 1, KIND_TANK, 0, false},
             {"take over an enemy", TakeOver, 2, KIND_BARRACK, CF_BUILDING, true},
             {"take over an ally: the cell", TakeOver, 4, KIND_BARRACK, CF_BUILDING, false},
             {"transform an own worker", Transform, 1, KIND_FARMER, CF_ORGANIC, true},
             {"transform an enemy worker: the cell", Transform, 2, KIND_FARMER, CF_ORGANIC, false},
             {"transform an own soldier: the cell", Transform, 1, KIND_FOOTMAN, CF_ORGANIC, false},
         })) {
        SCOPED_TRACE(c.what);
        Ally(1, 4);
        const int casterId = MakeTestChar(KIND_HEALBUDA, 2, 2, 1, CF_HEALER);
        const int target = MakeTestChar(c.targetKind, 7, 3, c.targetPlayer, c.targetTraits);
        // The setters that take a cell find their target through the ground map, so the object has
        // to be entered there as well as in the table.
        SetGroundChar(target, 7, 3);
        _Char& caster = TestCharAt(casterId);
        // Values other than 0 in all three fields show which of them a setter clears and which it
        // leaves alone.
        caster.reloadCount = 9;
        caster.retryCount = 9;
        caster.targetId = 55;
        int answer = 0;
        switch (c.setter) {
            case HealAt: answer = caster.SetHealTargetAt(7, 3); break;
            case Heal: answer = caster.SetHealTarget(target); break;
            case TakeOver: answer = caster.SetTargetAt(7, 3); break;
            case Transform: answer = caster.SetTransformTarget(7, 3); break;
        }
        EXPECT_EQ(answer, c.wantTaken ? 1 : 0);
        EXPECT_EQ(caster.targetId, c.wantTaken ? target : 0);
        // A refused cell can still serve as the goal, but a refused id leaves no place to go, so
        // healing by id ends in a stop.
        if (c.setter == Heal && !c.wantTaken) {
            EXPECT_EQ(caster.order, ORDER_STOP);
        } else {
            EXPECT_EQ(caster.order, 0);
            EXPECT_EQ(caster.targetType, c.wantTaken ? TARGET_OBJECT : TARGET_GROUND);
            EXPECT_EQ(caster.goalX, 7);
            EXPECT_EQ(caster.goalY, 3);
        }
        // The heal and take-over setters restart the reload; the transform
        // setter restarts the retries.
        EXPECT_EQ(caster.reloadCount, c.setter == Transform ? 9 : 0);
        // The counter that a setter does not restart must still hold the 9 written above.
        EXPECT_EQ(caster.retryCount, c.setter == Transform ? 0 : 9);
        ClearCharTable();
        World.Reset();
        SetUp();
    }
}

// The orders reach the setters when they are taken.
TEST_F(CombatTargets, TakenOrdersAimThroughTheSetters) {
    struct Case {
        const char* what;
        int32_t traits;
        // The four order functions take different arguments, so each row wraps its own in a lambda
        // with one common signature and ignores what it doesn't need. The lambdas capture nothing,
        // which is what lets them convert to a plain function pointer.
        int (*give)(int id, int target, int x, int y);
        int32_t wantAction;
        bool wantTarget;
    };
    for (const Case& c : std::to_array<Case>({
             {"attack a cell", CF_CAN_ATTACK,
              [](int id, int, int x, int y) { return SetOrderAttack(id, x, y, SRC_COMMAND); }, ACTION_ATTACK, true},
             {"attack an object", CF_CAN_ATTACK,
              [](int id, int target, int, int) { return SetOrderAttackObject(id, target, SRC_COMMAND); }, ACTION_ATTACK,
              true},
             {"heal an object", CF_HEALER,
              [](int id, int target, int, int) { return SetOrderHeal(id, target, SRC_COMMAND); }, ORDER_HEAL_AT, false},
             {"heal at a cell", CF_HEALER,
              [](int id, int, int x, int y) { return SetOrderHealAt(id, x, y, SRC_COMMAND); }, ORDER_HEAL_AT, false},
         })) {
        SCOPED_TRACE(c.what);
        const int unitId = MakeTestFighter(2, 2, 1, {.power = 50, .traits = c.traits});
        // The enemy is organic, so the healer's refusal can only be due to its being an enemy.
        const int enemy = MakeTestFighter(9, 6, 2, {.traits = CF_ORGANIC});
        // Giving the order succeeds in all rows, even for healing an enemy. The target is judged
        // only when TakeOrder runs the setter.
        ASSERT_EQ(c.give(unitId, enemy, 9, 6), 1);
        _Char& unit = *CharEntry(unitId);
        ASSERT_EQ(unit.TakeOrder(), 1);
        // Healing an object by id ends in the same action as healing at a cell, ORDER_HEAL_AT.
        EXPECT_EQ(unit.action, c.wantAction);
        EXPECT_EQ(unit.step, 40);
        // An enemy is attacked, never healed.
        EXPECT_EQ(unit.targetId, c.wantTarget ? enemy : 0);
        ClearCharTable();
        World.Reset();
        SetUp();
    }
}

// --- what every shot does ------------------------------------------------------------

TEST_F(CombatTargets, AShotAtAnEnemyRevealsBothSidesAndMarksTheAlertCell) {
    struct Case {
        const char* what;
        int targetPlayer;  // 0: no target
        bool reveals;
    };
    // A shot at an own object or at nothing still fires and still marks the alert cell. Only a
    // hostile target adds the revealing.
    for (const Case& c : std::to_array<Case>({
             {"an enemy", 2, true},
             {"an own object", 1, false},
             {"no target", 0, false},
         })) {
        SCOPED_TRACE(c.what);
        Ally(2, 3);
        const int shooterId = MakeTestChar(KIND_ARCHER, 4, 6, 1, CF_CAN_ATTACK);
        _Char& shooter = TestCharAt(shooterId);
        shooter.seenBy = 0;
        if (c.targetPlayer != 0) {
            const int target = MakeTestFighter(11, 6, c.targetPlayer);
            CharEntry(target)->seenBy = 0;
            shooter.targetId = target;
        }
        // -1 is no coordinate, so the check that follows can't pass on a value left from an
        // earlier row.
        World.alertCell[0] = World.alertCell[1] = -1;

        // Fire takes its target from targetId, which is left unset in the row without one, and
        // answers 1 all the same.
        EXPECT_EQ(shooter.Fire(), 1);
        EXPECT_EQ(World.alertCell[0], 4);
        EXPECT_EQ(World.alertCell[1], 6);
        // Player 2 and its ally 3 see the shooter; player 1 sees the target.
        EXPECT_EQ(shooter.seenBy, c.reveals ? (1 << 2) | (1 << 3) : 0);
        if (c.targetPlayer != 0) {
            EXPECT_EQ(CharEntry(shooter.targetId)->seenBy, c.reveals ? 1 << 1 : 0);
        }
        // In the fog map -1 is an unseen cell and 0 one in view. The shot opens a patch around the
        // shooter for the target's owner: (4, 6) is the shooter's own cell, while (4, 9) is three
        // rows away and stays dark.
        EXPECT_EQ(World.FogMap[2][CellIndex(4, 6)], c.reveals ? 0 : -1) << "the target's owner sees the cell";
        EXPECT_EQ(World.FogMap[2][CellIndex(4, 9)], -1) << "beyond the radius of 2";
        ClearCharTable();
        World.Reset();
        SetUp();
    }
}

TEST_F(CombatTargets, RevealingShowsAnObjectToThePlayerAndItsAllies) {
    struct Case {
        const char* what;
        int player;
        int32_t wantSeen;
        std::vector<os::MessageRecorder::Box> wantBoxes;
    };
    // Player 2 shows the object to itself and to its ally 5, bits 4 and 32. For player 0 the mask
    // is 0xfe, which is bits 1 to 7 without bit 0. Numbers outside 0 to 7 change no mask and
    // report one message box each.
    for (const Case& c : std::to_array<Case>({
             {"a player and its ally", 2, (1 << 2) | (1 << 5), {}},
             {"player 0 shows it to everybody", 0, 0xfe, {}},
             {"below 0", -1, 0, {{"2453455", "7"}}},
             {"8 is no player", 8, 0, {{"24535", "7"}}},
         })) {
        SCOPED_TRACE(c.what);
        Ally(2, 5);
        // The recorder has to exist before RevealTo is called. A new one for each row means that
        // the list holds only that row's boxes.
        os::MessageRecorder boxes;
        const int id = MakeTestChar(KIND_FOOTMAN, 3, 3, 1);
        _Char& object = TestCharAt(id);
        object.seenBy = 0;
        object.RevealTo(c.player);
        EXPECT_EQ(object.seenBy, c.wantSeen);
        // Each player the object is shown to gets a timer of 30, and the others stay at 1. The
        // loop starts at 1, so slot 0 is left out.
        for (int i = 1; i < PlayerCount; ++i)
            EXPECT_EQ(object.seenTimer[i], (c.wantSeen >> i) & 1 ? 30 : 1) << "player " << i;
        EXPECT_EQ(boxes.Boxes(), c.wantBoxes);
        FreeChar(id);
    }
}

TEST_F(CombatTargets, AnOwnBitOutsideTheEightPlayersRevealsNothing) {
    os::MessageRecorder boxes;
    // 256 is 1 << 8, the first bit above those of players 0 to 7. The player number 2 is valid
    // here, so it is the bit itself that gets rejected, with a box whose second text differs from
    // the one for a bad number.
    Stage.players[2].ownBit = 256;
    const int id = MakeTestChar(KIND_FOOTMAN, 3, 3, 1);
    TestCharAt(id).seenBy = 0;
    TestCharAt(id).RevealTo(2);
    EXPECT_EQ(TestCharAt(id).seenBy, 0);
    EXPECT_EQ(boxes.Boxes(), (std::vector<os::MessageRecorder::Box>{{"24535", "763"}}));
}

TEST_F(CombatTargets, AnUnseenObjectFadesInWhenRevealedToTheLocalPlayer) {
    struct Case {
        int player;
        int32_t visible, fading;
        bool wantFadeIn;
    };
    // The fade needs three things at once: the local player as viewer, an object not yet visible
    // and no fade under way. Each later row breaks exactly one of them.
    for (const Case& c : std::to_array<Case>({
             {1, 0, 0, true},   // the local player
             {2, 0, 0, false},  // someone else
             {1, 1, 0, false},  // already shown
             {1, 0, 1, false},  // a fade already runs
         })) {
        SCOPED_TRACE(testing::Message() << c.player << " " << c.visible << " " << c.fading);
        const int id = MakeTestChar(KIND_FOOTMAN, 3, 3, 2);
        _Char& object = TestCharAt(id);
        object.visible = c.visible;
        object.fading = c.fading;
        // The start values differ from those of a fresh fade-in, direction 1 and level 9, so a
        // call that does nothing can't be taken for one that started it.
        object.fadeDir = 2;
        object.fadeLevel = 4;
        object.RevealTo(c.player);
        // The five conditions are joined into one truth value. A started fade must satisfy them
        // all, with the count set to a full period, while in the other rows one mismatch is
        // enough, such as the direction still being 2.
        EXPECT_EQ(object.fadeDir == 1 && object.fadeLevel == 9 && object.visible == 1 && object.fading == 1 &&
                      object.fadeCount == object.fadePeriod,
                  c.wantFadeIn);
        FreeChar(id);
    }
}

}  // namespace
