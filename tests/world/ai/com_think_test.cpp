/*
 * Drives the computer players' turns and checks which task a turn picks, what a step reports and
 * how many random numbers it draws. ThinkComPlayers picks one record by the frame, and that
 * record's Think either wakes it, or chooses a task if it has none and runs the current step. The
 * choice rests on FrameRandom, World.frame and the active flags of the records, so the tests set
 * these before the call. The last tests call the counts of strength and objects directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/world/ai/com_fixture.h"

namespace {

using com_test::ComFixture;

class ComThink : public ComFixture {
  protected:
    // The frame's number that gives c for the record's player.
    static void ForceChoice(int c, int player) { FrameRandom = 197 * 100 + c - player; }
};

TEST_F(ComThink, TheFramesNumberChoosesTheTask) {
    struct Case {
        int c;
        int32_t task;
        int32_t step;
    };
    // An attack 100 frames ago: the attack branch is closed.
    World.frame = 100;
    // The rows probe the ends of ranges and values set inside them: 55 goes for a shipyard between
    // the repairs at 52 and 59, and 70 is a patrol between the counts at 69 and 71. A step of -1
    // is the value put in before the call, so choosing the strength count leaves step alone.
    for (const auto& [c, task, step] : std::vector<Case>{
             {0, TASK_GUARD_POSITION, 120}, {7, TASK_GUARD_POSITION, 120},      {8, TASK_GET_TREASURE, 75},
             {9, TASK_GET_TREASURE, 75},    {10, TASK_MAKE_BUILD, 10},          {29, TASK_MAKE_BUILD, 10},
             {30, TASK_COM_RIDE, 190},      {39, TASK_COM_RIDE, 190},           {40, TASK_BUILD_REPAIR, 100},
             {49, TASK_BUILD_REPAIR, 100},  {50, TASK_MAKE_BUILD_SHIPYARD, 10}, {51, TASK_MAKE_BUILD_SHIPYARD, 10},
             {52, TASK_BUILD_REPAIR, 100},  {55, TASK_DESTROY_SHIPYARD, 210},   {59, TASK_BUILD_REPAIR, 100},
             {60, TASK_COUNT_STRENGTH, -1}, {69, TASK_COUNT_STRENGTH, -1},      {70, TASK_SHIP_PATROL, 170},
             {71, TASK_COUNT_STRENGTH, -1}, {72, TASK_COUNT_STRENGTH, -1},      {73, TASK_HELP, 150},
             {196, TASK_HELP, 150},
         }) {
        _ComPlayer& com = Com(3);
        com.task = TASK_NONE;
        com.step = -1;
        World.comAttack = 1;
        ForceChoice(c, 3);
        EXPECT_EQ(Draws([&] { com.ChooseTask(); }), 0u) << c;
        EXPECT_EQ(com.task, task) << c;
        EXPECT_EQ(com.step, step) << c;
        EXPECT_EQ(World.comAttack, 0) << c;
    }
}

// Three of the records 1-7 think: the attack is planned once in three, by
// one draw, and the computer transports are told an attack was considered.
TEST_F(ComThink, AnAttackIsPlannedLongAfterTheLastAndThenByChance) {
    for (int p = 5; p <= 7; ++p) Com(p).Init(0, p);  // 2, 3 and 4 think
    _ComPlayer& com = Com(3);
    ForceChoice(8, 3);
    World.frame = 3301;
    struct Case {
        bool third;
        int32_t task;
    };
    // Both cases run at the same frame with c = 8, which fetches a crate when the attack branch is
    // closed. A refused draw ends in TASK_NONE and not in the crate, and the second case still
    // draws, so choosing the attack does not by itself restart the wait.
    for (const Case& c : std::vector<Case>{{true, TASK_ATTACK}, {false, TASK_NONE}}) {
        const bool third = c.third;
        const int32_t task = c.task;
        DrawUntil([third](int next) { return (next % 3 == 0) == third; });
        com.task = TASK_NONE;
        World.comAttack = 0;
        EXPECT_EQ(Draws([&] { com.ChooseTask(); }), 1u) << third;
        EXPECT_EQ(com.task, task) << third;
        EXPECT_EQ(World.comAttack, 1) << third;
    }
    EXPECT_EQ(com.step, 230);

    // 3300 frames are not enough: c = 8 then fetches a loot crate.
    World.frame = 3300;
    com.task = TASK_NONE;
    EXPECT_EQ(Draws([&] { com.ChooseTask(); }), 0u);
    EXPECT_EQ(com.task, TASK_GET_TREASURE);

    // With none of 1-7 thinking nothing is drawn and nothing planned.
    for (int p = 1; p <= 7; ++p) Com(p).Init(0, p);
    ForceChoice(3, 0);
    World.frame = 5000;
    Com(0).task = TASK_NONE;
    EXPECT_EQ(Draws([&] { Com(0).ChooseTask(); }), 0u);
    EXPECT_EQ(Com(0).task, TASK_NONE);
    // The crate choice above cleared the flag, as the table test shows, so this call set the 1: an
    // attack counts as considered even with no draw.
    EXPECT_EQ(World.comAttack, 1);
}

TEST_F(ComThink, ATaskChosenRunsItsFirstStepInTheSameTurn) {
    Soldier(3, 3, 2);
    ForceChoice(60, 2);
    // 60 picks the strength count, which is over in one step, so the task is already gone when
    // Think returns and the 10 in strength proves that it ran.
    Com(2).Think();
    EXPECT_EQ(Com(2).task, TASK_NONE);
    EXPECT_EQ(Com(2).strength[2], 10);
}

TEST_F(ComThink, AnInactiveRecordWakesForAComputerWithAWorkerAndEndsItsTurn) {
    struct Case {
        int32_t controller;
        int32_t workers;
        int32_t active;
    };
    for (const auto& [controller, workers, active] :
         std::vector<Case>{{PT_COM, 1, 1}, {PT_COM, 0, 0}, {PT_HUMAN, 2, 0}, {PT_NONE, 2, 0}}) {
        _ComPlayer& com = Com(4);
        com.Init(0, 4);
        com.task = TASK_HELP;  // a stale task is dropped on waking
        Stage.players[4].controller = controller;
        Stage.players[4].count[KIND_FARMER] = workers;
        // 20 would pick TASK_MAKE_BUILD, so TASK_NONE after waking shows that the turn ends before
        // a choice is made.
        ForceChoice(20, 4);
        EXPECT_EQ(Draws([&] { com.Think(); }), 0u);
        EXPECT_EQ(com.active, active) << controller << " " << workers;
        EXPECT_EQ(com.task, active ? TASK_NONE : TASK_HELP) << controller << " " << workers;
    }
}

TEST_F(ComThink, EachFrameThinksForTheRecordItsNumberNames) {
    for (int p = 0; p < PlayerCount; ++p) {
        Com(p).Init(0, p);
        Stage.players[p].controller = PT_COM;
        Stage.players[p].count[KIND_FARMER] = 1;
    }
    // 8005 % 8 = 5. Every record is ready to wake here, so the one that does is the one whose turn
    // it was.
    ThinkComPlayers(8 * 1000 + 5);
    for (int p = 0; p < PlayerCount; ++p) EXPECT_EQ(Com(p).active, p == 5 ? 1 : 0) << p;
}

TEST_F(ComThink, ValuesThatNameNoTaskOrStepAreDroppedOrReported) {
    for (int32_t task : {1, 5, 14, -2}) {
        Com(2).task = task;
        Com(2).Think();
        EXPECT_EQ(Com(2).task, TASK_NONE) << task;
    }
    // Attack and GetTreasure give up; the others keep their task.
    struct Case {
        int32_t task;
        const char* caption;
        bool ends;
    };
    for (const auto& [task, caption, ends] : std::vector<Case>{
             {TASK_MAKE_BUILD, "0000 MakeBuild()", false},
             {TASK_MAKE_BUILD_SHIPYARD, "0001 MakeBuildShipyard()", false},
             {TASK_DESTROY_SHIPYARD, "0000 DestroyShipyard()", false},
             {TASK_BUILD_REPAIR, "0000 BuildRepair()", false},
             {TASK_GUARD_POSITION, "0000 GOtoGuardPosition()", false},
             {TASK_SHIP_PATROL, "0000 ShipPatrol()", false},
             {TASK_HELP, "0000 Help()", false},
             {TASK_COM_RIDE, "0000 ComRide()", false},
             {TASK_ATTACK, "0000 Attack()", true},
             {TASK_GET_TREASURE, "0000 GetTreasure()", true},
         }) {
        boxes.Clear();
        Step(Com(2), task, 999);
        EXPECT_EQ(boxes.Boxes(), (std::vector<os::MessageRecorder::Box>{{"", caption}})) << task;
        EXPECT_EQ(Com(2).task, ends ? TASK_NONE : task) << task;
    }
}

// The number of draws is part of the game: a step that finds no candidate
// draws nothing, but for the ride task's number drawn before it looks.
TEST_F(ComThink, AStepThatFindsNoCandidateDrawsNothing) {
    struct Case {
        int32_t task;
        int32_t step;
        uint32_t draws;
    };
    Com(2).target = 0;
    Com(2).victim = 0;
    Com(2).pointIndex = 0;
    // The post and patrol point chosen before the second steps; none is
    // free for the first ones.
    Stage.places[0] = {3, 3, KIND_FOOTMAN, 2, 0};
    Stage.shipPoints[0] = {4, 4};
    for (const auto& [task, step, draws] : std::vector<Case>{
             {TASK_GUARD_POSITION, 120, 0},
             {TASK_GUARD_POSITION, 130, 0},
             {TASK_GET_TREASURE, 75, 0},
             {TASK_COM_RIDE, 190, 1},
             {TASK_ATTACK, 230, 0},
             {TASK_HELP, 150, 0},
             {TASK_SHIP_PATROL, 170, 0},
             {TASK_SHIP_PATROL, 180, 0},
             {TASK_DESTROY_SHIPYARD, 210, 0},
             {TASK_DESTROY_SHIPYARD, 220, 0},
             {TASK_BUILD_REPAIR, 100, 0},
             {TASK_MAKE_BUILD, 60, 0},
         }) {
        // Steps 130 and 180 get a count of 1 so that index 0 names a real post or patrol point,
        // and what they lack is a unit to send; steps 120 and 170 get 0 and have no place to
        // choose.
        const bool second = step == 130 || step == 180;
        Stage.placeCount = second ? 1 : 0;
        Stage.shipPointCount = second ? 1 : 0;
        EXPECT_EQ(Draws([&, task = task, step = step] { Step(Com(2), task, step); }), draws) << task << " " << step;
        EXPECT_EQ(Com(2).task, TASK_NONE) << task << " " << step;
    }
}

TEST_F(ComThink, StrengthIsTheMaximumPowerOfEachPlayersObjectsButMinesAndTorpedoes) {
    const int a = Soldier(1, 1, 2);
    const int b = Soldier(2, 1, 2);
    At(b).maxPower = 25;
    Soldier(3, 1, 3);
    At(Put(KIND_MINE, 4, 1, 3, 0)).maxPower = 50;
    At(Put(KIND_TORPEDO, 5, 1, 2, CF_UNIT | CF_CAN_ATTACK)).maxPower = 30;
    At(Soldier(6, 1, 3)).hp = 0;  // dying
    At(Soldier(7, 1, 4)).maxPower = 0;
    At(a).power = 0;  // the maximum counts, not what is left
    Com(6).strength[500] = 9;
    Com(6).task = TASK_COUNT_STRENGTH;
    Com(6).CountStrength();
    EXPECT_EQ(Com(6).task, TASK_NONE);
    // 10 + 25 = 35. The torpedo's 30 is left out although it carries a unit's traits.
    EXPECT_EQ(Com(6).strength[2], 35);
    EXPECT_EQ(Com(6).strength[3], 10);
    EXPECT_EQ(Com(6).strength[4], 0);
    // Entry 500 belongs to none of the eight players, so its 0 shows that the clearing before a
    // count reaches beyond their entries.
    EXPECT_EQ(Com(6).strength[500], 0);
}

TEST_F(ComThink, TheCensusCountsOwnLiveObjectsAndStopsARecordWithNothingLeft) {
    CreateHq(AllocCharId(), 10, 10, 100, 2);
    CreateBarrack(AllocCharId(), 20, 10, 50, 2);  // going up
    CreateFarmer(AllocCharId(), 9, 13, 2);
    CreateFarmer(AllocCharId(), 10, 13, 2);
    Soldier(12, 13, 2);
    At(Soldier(13, 13, 2)).hp = 0;
    Soldier(14, 13, 3);
    CreateTreasure(AllocCharId(), 5, 5, 100, 0);
    _ComPlayer& com = Com(2);
    // When there are units the result is their total alone: two farmers and a footman make 3, not
    // 5 with the two buildings. The dying soldier and player 3's soldier are passed over.
    EXPECT_EQ(com.GetCharNumber(), 3);
    EXPECT_EQ(com.units[KIND_FARMER], 2);
    EXPECT_EQ(com.units[KIND_FOOTMAN], 1);
    EXPECT_EQ(com.buildings[KIND_HQ], 1);
    EXPECT_EQ(com.buildings[KIND_BARRACK], 1);
    EXPECT_EQ(com.unitTotal, 3);
    EXPECT_EQ(com.buildingTotal, 2);
    EXPECT_EQ(com.armedUnits, 1);
    EXPECT_EQ(com.unfinished, 1);
    EXPECT_TRUE(boxes.Boxes().empty());

    // The neutral record passes over the crate; a kind that is nothing is
    // reported. Buildings alone give their total.
    Put(40, 2, 2, 0, 0);
    CreateHq(AllocCharId(), 30, 20, 100, 0);
    EXPECT_EQ(Com(0).GetCharNumber(), 1);
    // One box for kind 40 and none for the crate, which also belongs to player 0.
    EXPECT_EQ(boxes.Boxes(), (std::vector<os::MessageRecorder::Box>{{"", "0000 GetCharNumber()"}}));
    EXPECT_EQ(Com(0).active, 1);

    EXPECT_EQ(Com(5).GetCharNumber(), 0);
    // With neither units nor buildings the count itself switches the record off, which a single
    // building prevented for record 0.
    EXPECT_EQ(Com(5).active, 0);
}

}  // namespace
