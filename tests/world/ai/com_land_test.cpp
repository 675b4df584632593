/*
 * Tests the computer player's errands on the map: manning guard posts, fetching crates, attacking,
 * answering an attack and repairing. Each task runs over several turns, where an early step picks
 * a post, target or victim into the player's record and a later one chooses units and writes their
 * orders. Cases enter at a given step with the map and record set by hand, then read the orders
 * back from the objects. Zones stand for what can be reached on foot, and the generator is
 * advanced beforehand where a case depends on a draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/world/ai/com_fixture.h"
#include "world/objects/order_codes.h"

namespace {

using com_test::ComFixture;

// Adds guard posts and zones to the open map of the fixture, and short ways to read back the order
// a unit was given.
class ComLand : public ComFixture {
  protected:
    // Writes post number index and marks its cell. The count only grows, so posts may be placed in
    // any order, but an index left out below the highest would still be counted.
    static void Place(int index, int x, int y, int32_t kind, int32_t player) {
        Stage.places[index] = {x, y, kind, player, 0};
        Stage.placeCount = std::max(Stage.placeCount, index + 1);
        SetPlaceCell(index, x, y);
    }
    // Moves a rectangle, both corners included, into another zone. The fixture starts with the
    // whole map in zone 0, so one cell in zone 1 cuts off a unit that walks.
    static void Zone(int zone, int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) SetCellBlock(zone, x, y);
    }
    static int32_t Order(int id) { return CharEntry(id)->order; }
    static std::pair<int, int> OrderCell(int id) { return {CharEntry(id)->orderX, CharEntry(id)->orderY}; }
};

// --- guard posts ----------------------------------------------------------------

TEST_F(ComLand, AnIdleUnitOfThePostsKindThatGuardsNoOwnPostIsSentToAFreePost) {
    Place(0, 5, 5, KIND_FOOTMAN, 2);   // free
    Place(1, 8, 5, KIND_FOOTMAN, 2);   // taken
    Place(2, 11, 5, KIND_FOOTMAN, 3);  // another player's
    Place(3, 14, 5, KIND_ARCHER, 2);   // free
    Place(4, 17, 5, KIND_FOOTMAN, 2);  // guarded
    // An enemy standing on the post takes it just as a friend would, which leaves posts 0 and 3 to
    // choose from.
    Soldier(8, 5, 3);
    const int onOwnPost = Soldier(17, 5, 2);
    // Standing on another player's post does not count as guarding, so this soldier remains a
    // candidate beside the free one.
    const int onOthersPost = Soldier(11, 5, 2);
    const int free = Soldier(20, 20, 2);
    // From here each unit fails one condition: it carries someone, is moving, is of the wrong
    // kind, is dead or belongs to player 3.
    At(Soldier(21, 20, 2)).passengerCount = 1;
    At(Soldier(22, 20, 2)).action = ACTION_MOVE;
    Put(KIND_ARCHER, 23, 20, 2, CF_UNIT | CF_CAN_ATTACK);
    At(Soldier(24, 20, 2)).hp = 0;
    Soldier(25, 20, 3);

    _ComPlayer& com = Com(2);
    DrawUntil([](int next) { return next % 2 == 0; });  // posts 0 and 3: the first
    // One number picks among the free posts by remainder; two are free, so an even number means
    // post 0.
    EXPECT_EQ(Draws([&] { Step(com, TASK_GUARD_POSITION, 120); }), 1u);
    ASSERT_EQ(com.pointIndex, 0);
    EXPECT_EQ(com.step, 130);

    // Two candidates in id order; the draw picks the second.
    const std::vector<int> inOrder = {std::min(onOthersPost, free), std::max(onOthersPost, free)};
    DrawUntil([](int next) { return next % 2 == 1; });
    EXPECT_EQ(Draws([&] { com.Think(); }), 1u);
    ASSERT_EQ(com.step, 140);
    EXPECT_EQ(com.chosenUnit, inOrder[1]);
    // The third turn turns the choice into a move order to the post's cell and ends the task.
    com.Think();
    EXPECT_EQ(com.task, TASK_NONE);
    EXPECT_EQ(Order(inOrder[1]), ORDER_MOVE);
    EXPECT_EQ(OrderCell(inOrder[1]), (std::pair{5, 5}));
    EXPECT_EQ(Order(onOwnPost), 0);
    EXPECT_EQ(Order(inOrder[0]), 0);
}

// An empty list must end the task before a number is drawn, since a draw would need a remainder by
// zero.
TEST_F(ComLand, AGuardPostTaskWithNothingToManEndsWithoutADraw) {
    _ComPlayer& com = Com(2);
    EXPECT_EQ(Draws([&] { Step(com, TASK_GUARD_POSITION, 120); }), 0u);
    EXPECT_EQ(com.task, TASK_NONE);
    EXPECT_EQ(com.step, 130);  // set all the same

    // A post but no unit of its kind.
    Place(0, 5, 5, KIND_ARCHER, 2);
    // A footman cannot man an archer's post, so the post is picked but the list of units stays
    // empty.
    Soldier(9, 9, 2);
    Step(com, TASK_GUARD_POSITION, 120);
    EXPECT_EQ(Draws([&] { com.Think(); }), 0u);
    EXPECT_EQ(com.task, TASK_NONE);

    // The unit chosen has changed hands before it was sent.
    const int unit = Put(KIND_ARCHER, 9, 10, 2, CF_UNIT);
    // Enters at the choice of the unit and relies on the post picked by step 120 above. One archer
    // is the whole list, so any number picks it.
    Step(com, TASK_GUARD_POSITION, 130);
    ASSERT_EQ(com.chosenUnit, unit);
    // Units can change between turns, so the sending step has to look at the owner again rather
    // than trust the earlier choice.
    At(unit).owner = 3;
    com.Think();
    EXPECT_EQ(Order(unit), 0);
    EXPECT_EQ(com.task, TASK_NONE);
}

// --- loot crates -------------------------------------------------------------------

TEST_F(ComLand, ANearIdleUnitThatCanWalkThereIsSentToACrate) {
    const int crate = AllocCharId();
    CreateTreasure(crate, 10, 10, 150, 0);
    const int riding = AllocCharId();
    CreateTreasure(riding, 30, 20, 150, 0);
    // Off the map, this crate must not be listed, which is why the target below can be nothing but
    // the other one.
    CharAt(riding)->onMap = 0;  // inside a carrier
    const int unit = Soldier(12, 10, 2);
    struct Case {
        std::string what;
        std::function<void()> set;
        bool sent;
    };
    for (const auto& [what, set, sent] : std::vector<Case>{
             {"in the crate's zone", [] {}, true},
             {"in another zone", [] { Zone(1, 12, 10, 12, 10); }, false},
             {"busy", [unit] { At(unit).action = ACTION_MOVE; }, false},
         }) {
        // The unit and map are shared by the cases, so the order, action and zones of the one
        // before are undone first.
        At(unit).order = 0;
        At(unit).action = ACTION_IDLE;
        Zone(0, 0, 0, com_test::MapW - 1, com_test::MapH - 1);
        set();
        _ComPlayer& com = Com(2);
        // Picking the crate costs a draw even with a single candidate, and happens before any unit
        // is looked at. The two failing cases therefore still reach step 240.
        EXPECT_EQ(Draws([&] { Step(com, TASK_GET_TREASURE, 75); }), 1u) << what;
        ASSERT_EQ(com.target, crate) << what;
        ASSERT_EQ(com.step, 240) << what;
        // Here a unit goes unless its number is a multiple of 3, the opposite of the draw for a
        // worker anchor in the building task.
        DrawUntil([](int next) { return next % 3 != 0; });  // the unit passes its draw
        com.Think();
        EXPECT_EQ(com.task, TASK_NONE) << what;
        EXPECT_EQ(Order(unit), sent ? ORDER_MOVE : 0) << what;
        if (sent) {
            EXPECT_EQ(OrderCell(unit), (std::pair{10, 10})) << what;
        }
    }
}

TEST_F(ComLand, NoCrateOnTheMapEndsTheTaskWithoutADraw) {
    Soldier(12, 10, 2);
    // A soldier is ready, so the missing crate alone ends the task.
    EXPECT_EQ(Draws([&] { Step(Com(2), TASK_GET_TREASURE, 75); }), 0u);
    EXPECT_EQ(Com(2).task, TASK_NONE);
}

// --- attacks -------------------------------------------------------------------------

class ComAttack : public ComLand {
  protected:
    // Player 2 attacks player 4's 3 x 3 building at (20, 15); player 3 is a
    // computer that counts player 2 as a friend, player 5 a human that does.
    void SetUp() override {
        ComLand::SetUp();
        // Being a friend is one-sided, a bit in the mask of the player who counts the other.
        // Players 2 and 3 count each other, while player 5 counts player 2 without being counted
        // back.
        Stage.players[3].allyMask |= 1 << 2;
        Stage.players[2].allyMask |= 1 << 3;
        Stage.players[5].allyMask |= 1 << 2;
        Stage.players[5].controller = PT_HUMAN;
        goal = Put(KIND_HQ, 20, 15, 4, CF_BUILDING);
        // The building is entered on all nine of its cells because the defence is added up cell by
        // cell, so its power counts nine times.
        for (int y = 14; y <= 16; ++y)
            for (int x = 19; x <= 21; ++x) SetGroundChar(goal, x, y);
        At(goal).power = 5;
    }
    int goal = 0;
};

// The objects placed here each break one rule for a target. With the headquarters as the only one
// left, the list must hold one entry, and the draw can pick nothing else.
TEST_F(ComAttack, OnlyPresentObjectsOfPlayersItDoesNotCountAsFriendsAreTargets) {
    Soldier(5, 5, 3);                                               // a friend's
    Soldier(6, 5, 0);                                               // the neutral player's
    Put(KIND_MINE, 7, 5, 4, 0);                                     // a mine
    At(Put(KIND_BARRACK, 8, 5, 4, CF_BUILDING)).buildPercent = 50;  // going up
    At(Soldier(9, 5, 4)).onMap = 0;                                 // inside a carrier
    CreateTreasure(AllocCharId(), 10, 5, 100, 0);
    _ComPlayer& com = Com(2);
    EXPECT_EQ(Draws([&] { Step(com, TASK_ATTACK, 230); }), 1u);
    EXPECT_EQ(com.listCount, 1);
    EXPECT_EQ(com.target, goal);
}

TEST_F(ComAttack, APlayerMoreThanEightTimesStrongerIsLeftAlone) {
    // The limit itself still allows an attack: 8 x 100 is 800, and 801 is the first strength that
    // stops it.
    for (const auto& [theirs, goesOn] : std::vector<std::pair<int32_t, bool>>{{800, true}, {801, false}}) {
        // The strengths are written by hand, so the outcome rests on these two numbers and not on
        // the units standing on the map.
        _ComPlayer& com = Com(2);
        com.strength[2] = 100;
        com.strength[4] = theirs;
        Step(com, TASK_ATTACK, 230);
        EXPECT_EQ(com.task, goesOn ? TASK_ATTACK : TASK_NONE) << theirs;
        // A refusal ends the task without moving the step on.
        EXPECT_EQ(com.step, goesOn ? 240 : 230) << theirs;
    }
}

// The defence round the target is 10 + 2 x 5 for each of the building's 9
// cells + 2 x 10 for a defender near it = 120. Units of every friendly
// computer are sent in id order until their power has used it up.
TEST_F(ComAttack, FriendlyComputersUnitsAreSentUntilTheyOutweighTheDefence) {
    Soldier(25, 15, 4);       // a defender: 20 more
    Soldier(20 + 11, 15, 4);  // too far to count
    constexpr int Row = 28;   // out of the defence's square
    std::vector<int> made;    // in the order they are made
    // Places each unit one column further along the row, so that no two share a cell and a zone or
    // post can be set for one alone.
    auto unit = [&made](int32_t kind, int player, int32_t traits, int32_t power) {
        const int id = Put(kind, 2 + static_cast<int>(made.size()), Row, player, traits);
        At(id).power = power;
        made.push_back(id);
        return id;
    };
    // Made last first: ids fall, so the scan meets them in this order.
    const int late = unit(KIND_BOMBER, 2, CF_UNIT | CF_CAN_ATTACK | CF_FLYING, 50);
    // Only the cell under the bomber changes zone. A flyer is sent all the same, while the footman
    // cut off in the same way below is not.
    Zone(1, At(late).x, Row, At(late).x, Row);  // another zone, but it flies
    const int second = unit(KIND_FOOTMAN, 3, CF_UNIT | CF_CAN_ATTACK, 50);
    const int elsewhere = unit(KIND_FOOTMAN, 2, CF_UNIT | CF_CAN_ATTACK, 50);
    Zone(1, At(elsewhere).x, Row, At(elsewhere).x, Row);
    const int scripted = unit(KIND_FOOTMAN, 2, CF_UNIT | CF_CAN_ATTACK, 50);
    // A unit under a script's control is left to it, even though it is armed, idle and in the
    // right zone.
    At(scripted).scripted = 1;
    const int guarding = unit(KIND_FOOTMAN, 2, CF_UNIT | CF_CAN_ATTACK, 50);
    Place(0, At(guarding).x, Row, KIND_FOOTMAN, 2);
    const int human = unit(KIND_FOOTMAN, 5, CF_UNIT | CF_CAN_ATTACK, 50);
    const int first = unit(KIND_FOOTMAN, 2, CF_UNIT | CF_CAN_ATTACK, 50);
    const int halfEmpty = unit(KIND_AIRTRANSPORT, 2, CF_UNIT | CF_FLYING, 0);
    // Two passengers are too few for a drop; the other carrier, with three, is sent.
    At(halfEmpty).passengerCount = 2;
    const int carrier = unit(KIND_AIRTRANSPORT, 2, CF_UNIT | CF_FLYING, 0);
    At(carrier).passengerCount = 3;
    const int nuclear = unit(KIND_NUCLEARBOMBER, 2, CF_UNIT | CF_FLYING, 30);
    // The expected draws hold only if ids fall in the order of making, so this is checked before
    // the cases run.
    ASSERT_TRUE(std::is_sorted(made.rbegin(), made.rend()));

    struct Case {
        std::string what;
        bool firstDrawEven;
        std::vector<int> attacking;
    };
    // In the first case the bomber with 30 leaves 90 of the 120, then the first and second footmen
    // leave 40 and -10, so the last is not reached. In the second the first footman fails its
    // draw, and the second and the flyer make up the 100.
    for (const auto& [what, firstDrawEven, attacking] :
         std::vector<Case>{{"both draws even", true, {first, second}}, {"the first odd", false, {second, late}}}) {
        for (int id : made) At(id).order = 0;
        ComPlayers[2].lastAttackFrame = 0;
        ComPlayers[3].lastAttackFrame = 0;
        // A frame other than zero, so that a player whose attack time was set can be told from one
        // left at the zero written above.
        World.frame = 9000;
        _ComPlayer& com = Com(2);
        com.target = goal;
        // Fixes three numbers ahead, one for each armed unit that may be asked. The nuclear bomber
        // and the carrier use none, so the first number belongs to the first footman.
        DrawUntil([firstDrawEven = firstDrawEven](int) {
            const std::vector<int> next = Peek(3);
            return (next[0] % 2 == 0) == firstDrawEven && next[1] % 2 == 0 && next[2] % 2 == 0;
        });
        // 120 - 30 - 50 - 50: the third armed unit is not reached.
        EXPECT_EQ(Draws([&] { Step(com, TASK_ATTACK, 240); }), firstDrawEven ? 2u : 3u) << what;
        EXPECT_EQ(com.task, TASK_NONE) << what;
        EXPECT_EQ(Order(nuclear), ORDER_NUCLEAR) << what;
        EXPECT_EQ(Order(carrier), ORDER_DROP) << what;
        EXPECT_EQ(OrderCell(carrier), (std::pair{20, 15})) << what;
        for (int id : made) {
            const bool sent = std::find(attacking.begin(), attacking.end(), id) != attacking.end();
            if (id == nuclear || id == carrier) continue;
            EXPECT_EQ(Order(id), sent ? ORDER_ATTACK : 0) << what << " " << id;
            if (sent) {
                EXPECT_EQ(OrderCell(id), (std::pair{20, 15})) << what;
            }
        }
        // Both computers whose units were asked note the time of the attack; the human friend does
        // not.
        EXPECT_EQ(ComPlayers[2].lastAttackFrame, 9000) << what;
        EXPECT_EQ(ComPlayers[3].lastAttackFrame, 9000) << what;
        EXPECT_EQ(ComPlayers[5].lastAttackFrame, 0) << what;
    }
    (void)human;
}

TEST_F(ComAttack, AFlyingOrSeaTargetGetsNoDropAndADeadTargetNoOrders) {
    const int carrier = Put(KIND_AIRTRANSPORT, 3, 25, 2, CF_UNIT | CF_FLYING);
    At(carrier).passengerCount = 3;
    // The flags are replaced, not added to, so the sea case does not also test a flying target.
    for (int32_t trait : {CF_FLYING, CF_SHIP}) {
        At(goal).flags = CF_BUILDING | trait;
        Com(2).target = goal;
        Step(Com(2), TASK_ATTACK, 240);
        EXPECT_EQ(Order(carrier), 0) << trait;
    }
    // Back to a plain building that a drop could reach, so that its death is the one reason left
    // for giving no order.
    At(goal).flags = CF_BUILDING;
    At(goal).hp = 0;
    Step(Com(2), TASK_ATTACK, 240);
    EXPECT_EQ(Order(carrier), 0);
    EXPECT_EQ(Com(2).task, TASK_NONE);
}

// --- defence -------------------------------------------------------------------------

class ComHelp : public ComLand {
  protected:
    // Player 2's building at (10, 10) was hit by player 4's soldier at
    // (14, 10); player 2's soldier waits at (11, 12).
    void SetUp() override {
        ComLand::SetUp();
        victim = Put(KIND_BARRACK, 10, 10, 2, CF_BUILDING);
        attacker = Soldier(14, 10, 4);
        defender = Soldier(11, 12, 2);
        // An alert has two halves that must agree: the marks on the victim, with its attacker, and
        // the player's flag in the world with the id of the object last hit.
        At(victim).underAttack = 1;
        At(victim).attackerId = attacker;
        World.underAttack[2] = 1;
        World.lastHit[2] = victim;
    }

  public:
    // Public because the cases reach them through a ComHelp reference from inside a test class
    // derived from it, which protected access would not allow.
    int victim = 0, attacker = 0, defender = 0;
};

// An alert that is raised is used up whether or not its victim still qualifies, so an outdated one
// cannot start the task again.
TEST_F(ComHelp, TheAlertIsTakenOnceAndItsVictimRemembered) {
    struct Case {
        std::string what;
        std::function<void(ComHelp&)> set;
        bool taken;
    };
    for (const auto& [what, set, taken] : std::vector<Case>{
             {"an alert", [](ComHelp&) {}, true},
             {"no alert", [](ComHelp&) { World.underAttack[2] = 0; }, false},
             {"no longer under attack", [](ComHelp& t) { At(t.victim).underAttack = 0; }, false},
             {"taken over", [](ComHelp& t) { At(t.victim).owner = 3; }, false},
             {"destroyed", [](ComHelp& t) { At(t.victim).hp = 0; }, false},
         }) {
        // The step clears the world's flag, so the alert has to be raised afresh for each case.
        SetUp();
        set(*this);
        _ComPlayer& com = Com(2);
        Step(com, TASK_HELP, 150);
        EXPECT_EQ(com.task, taken ? TASK_HELP : TASK_NONE) << what;
        if (taken) {
            EXPECT_EQ(com.victim, victim) << what;
            EXPECT_EQ(com.step, 160) << what;
        }
        EXPECT_EQ(World.underAttack[2], 0) << what;
        // Without the flag the step ends before it touches lastHit, which therefore still names
        // the victim.
        EXPECT_EQ(World.lastHit[2], what == "no alert" ? victim : 0) << what;
        TearDown();
    }
}

// On land the zone decides whether a defender can reach the attacker. For a warship it is the
// defender's range, and the two warship cases set zone and range against each other to show it.
TEST_F(ComHelp, ANearIdleUnitAnswersAnEnemyItCanReach) {
    struct Case {
        std::string what;
        std::function<void(ComHelp&)> set;
        bool answers;
    };
    for (const auto& [what, set, answers] : std::vector<Case>{
             {"an enemy in the victim's zone", [](ComHelp&) {}, true},
             {"a friend's unit", [](ComHelp&) { Stage.players[2].allyMask |= 1 << 4; }, false},
             {"from another zone",
              [](ComHelp& t) { Zone(1, At(t.defender).x, At(t.defender).y, At(t.defender).x, At(t.defender).y); },
              false},
             {"a defender on a guard post",
              [](ComHelp& t) { Place(0, At(t.defender).x, At(t.defender).y, KIND_FOOTMAN, 2); }, false},
             {"an attacker gone", [](ComHelp& t) { At(t.attacker).hp = 0; }, false},
             {"an unarmed defender", [](ComHelp& t) { At(t.defender).flags = CF_UNIT; }, false},
             {"a warship in range",
              [](ComHelp& t) {
                  At(t.attacker).flags |= CF_SHIP;
                  At(t.attacker).range = 6;
                  // The soldier at (11, 12) is 3 columns and 2 rows from the ship at (14, 10), so
                  // a range of 3 is enough although its zone differs.
                  At(t.defender).range = 3;
                  Zone(1, At(t.defender).x, At(t.defender).y, At(t.defender).x, At(t.defender).y);
              },
              true},
             {"a warship out of reach",
              [](ComHelp& t) {
                  At(t.attacker).flags |= CF_SHIP;
                  At(t.attacker).range = 6;
                  // One less than the 3 columns between them. Both still share a zone, but that
                  // does not help against a ship.
                  At(t.defender).range = 2;
              },
              false},
         }) {
        SetUp();
        set(*this);
        _ComPlayer& com = Com(2);
        // Puts in the record what step 150 would have stored, so the case tests the answer alone.
        com.victim = victim;
        DrawUntil([](int next) { return next % 3 != 0; });  // the defender passes its draw
        Step(com, TASK_HELP, 160);
        EXPECT_EQ(com.task, TASK_NONE) << what;
        EXPECT_EQ(Order(defender), answers ? ORDER_ATTACK : 0) << what;
        if (answers) {
            EXPECT_EQ(OrderCell(defender), (std::pair{14, 10})) << what;
        }
        TearDown();
    }
}

// --- repairs -------------------------------------------------------------------------

TEST_F(ComLand, ADamagedIdleRepairableObjectIsRepaired) {
    // The one headquarters that meets the conditions. The others are busy, whole or another
    // player's, and the hurt soldier is of a kind that is not repaired.
    const int hq = AllocCharId();
    CreateHq(hq, 10, 10, 100, 2);
    CharAt(hq)->hp -= 100;
    const int busy = AllocCharId();
    CreateHq(busy, 20, 10, 100, 2);
    CharAt(busy)->hp -= 100;
    // A building at work on something else is passed over even when damaged.
    CharAt(busy)->action = ORDER_TRAIN_FARMER;
    CreateHq(AllocCharId(), 30, 10, 100, 2);  // whole
    const int theirs = AllocCharId();
    CreateHq(theirs, 10, 20, 100, 3);
    CharAt(theirs)->hp -= 100;
    At(Soldier(20, 20, 2)).hp = 50;  // not repairable
    _ComPlayer& com = Com(2);
    EXPECT_EQ(Draws([&] { Step(com, TASK_BUILD_REPAIR, 100); }), 1u);
    EXPECT_EQ(com.repairTarget, hq);
    EXPECT_EQ(com.step, 110);
    // The next turn gives the order to the building itself; no worker is involved.
    com.Think();
    EXPECT_EQ(Order(hq), ORDER_REPAIR);
    EXPECT_EQ(CharAt(hq)->orderSource, SRC_COMMAND);
    EXPECT_EQ(com.task, TASK_NONE);

    // With this one whole again, the busy headquarters is the player's only damaged building left.
    // It still does not qualify, so the list is empty and no number is drawn.
    CharAt(hq)->hp = CharAt(hq)->maxHp;
    EXPECT_EQ(Draws([&] { Step(com, TASK_BUILD_REPAIR, 100); }), 0u);
    EXPECT_EQ(com.task, TASK_NONE);
}

}  // namespace
