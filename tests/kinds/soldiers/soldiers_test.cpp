#include "kinds/soldiers/soldiers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kinds/buildings/production_buildings.h"
#include "kinds/shots/effects.h"
#include "kinds/shots/projectile_kinds.h"
#include "platform/sound.h"
#include "platform/text_table.h"
#include "tests/kinds/fighting_fixture.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

class Soldiers : public fighting::FightFixture {
  protected:
    // What a shooter showed on one tick, and whether its shot left then.
    struct Tick {
        int32_t animStep;
        int32_t frame;
        int32_t mirrored;
        bool shot;
    };
    static std::vector<Tick> Watch(int id, int32_t sound, int ticks) {
        std::vector<Tick> seen;
        for (int t = 0; t < ticks; ++t) {
            SoundRequests = {};
            Frame();
            const _Char& s = At(id);
            seen.push_back({s.animStep, s.frame, s.mirrored, Asked(sound)});
        }
        return seen;
    }
    static std::vector<EffectKind> EffectKinds() {
        std::vector<EffectKind> kinds;
        for (int slot = 1; slot < EffectSlotCount; ++slot)
            if (EffectPool.used[slot] != 0) kinds.push_back(EffectPool.effect[slot]->kind);
        return kinds;
    }
};

TEST_F(Soldiers, AnArchersVolleyTakesEightTicksAndItsArrowLeavesWithTheSecondPicture) {
    const int archer = Place(KIND_ARCHER, 0, 5, 5, 1);
    Dummy(9, 5, 2);  // due east
    SetOrderAttackObject(archer, GetGroundChar(9, 5), SRC_COMMAND);
    const std::vector<Tick> seen = Watch(archer, EF_ARROW, 120);
    std::vector<size_t> shots;
    for (size_t t = 0; t < seen.size(); ++t)
        if (seen[t].shot) shots.push_back(t);
    ASSERT_GE(shots.size(), 3u);
    for (const size_t t : shots) {
        ASSERT_GE(t, 3u);
        ASSERT_LT(t + 4, seen.size());
        // The pictures 1, 2, 3, 0 of the eastern row (the western one
        // mirrored), two ticks each; the arrow with picture 2.
        EXPECT_EQ(seen[t].animStep, 2) << t;
        EXPECT_EQ(seen[t].frame, 20 + 8 + 2) << t;
        EXPECT_EQ(seen[t].mirrored, 1) << t;
        EXPECT_EQ(seen[t - 2].animStep, 1) << t;
        EXPECT_EQ(seen[t - 3].animStep, 0) << t;
        EXPECT_EQ(seen[t + 1].animStep, 2) << t;
        EXPECT_EQ(seen[t + 2].animStep, 3) << t;
        EXPECT_EQ(seen[t + 4].animStep, 0) << t;
        EXPECT_EQ(seen[t + 4].frame, 20 + 8) << t;
    }
    // The next volley waits for the reload of 20 ticks.
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], shots[1] - shots[0]);
    EXPECT_GT(shots[1] - shots[0], 20u);
}

TEST_F(Soldiers, AGunnersShotLeavesWithItsFirstPictureBehindAPuffOneCellAhead) {
    const int gunner = Place(KIND_GUNNER, 1, 5, 5, 1);
    Dummy(5, 1, 2);  // due north
    SetOrderAttackObject(gunner, GetGroundChar(5, 1), SRC_COMMAND);
    int shots = 0;
    for (int t = 0; t < 100; ++t) {
        SoundRequests = {};
        DeleteAllEffects();
        Frame();
        if (!Asked(EF_GUN)) continue;
        ++shots;
        EXPECT_EQ(At(gunner).animStep, 1);
        EXPECT_EQ(At(gunner).frame, 150 + 8 + 1);  // the northern pair of the second nation
        // The puff stands on the centre of the cell ahead (5, 4).
        bool puff = false;
        for (int slot = 1; slot < EffectSlotCount; ++slot)
            if (EffectPool.used[slot] != 0 && EffectPool.effect[slot]->kind == EffectKind::Smoke)
                puff = EffectPool.effect[slot]->x == 5 * 32 + 16 && EffectPool.effect[slot]->y == 4 * 32 + 16;
        EXPECT_TRUE(puff) << t;
    }
    EXPECT_GE(shots, 2);
}

TEST_F(Soldiers, AFootmanStrikesOnlyTheCellItFacesAndItsKillIsCounted) {
    const int footman = Place(KIND_FOOTMAN, 0, 5, 5, 1);
    const int victim = Dummy(6, 4, 2, 120);  // north-east
    const int north = Dummy(5, 4, 2);
    SetOrderAttackObject(footman, victim, SRC_COMMAND);
    std::vector<int32_t> blows;
    bool bled = false;
    for (int t = 0; t < 300 && At(victim).hp > 0; ++t) {
        const int32_t before = At(victim).hp;
        Frame();
        if (At(victim).hp != before) blows.push_back(before - At(victim).hp);
        for (const EffectKind kind : EffectKinds()) bled = bled || kind == EffectKind::Blood;
    }
    EXPECT_EQ(At(victim).hp, 0);
    // Straight through the armour it has none of: the power, which wears
    // down by one a blow.
    ASSERT_GE(blows.size(), 2u);
    EXPECT_EQ(blows[0], 44);
    EXPECT_EQ(blows[1], 43);
    EXPECT_TRUE(bled);
    EXPECT_EQ(World.gameStats.kills[1], 1);
    EXPECT_EQ(At(victim).attackerId, footman);
    EXPECT_EQ(Lost(north), 0);
    EXPECT_EQ(At(footman).facing, FACING_NORTHEAST);
    // The dead one goes and the census follows.
    FramesUntil([&] { return CharInUse(victim) == nullptr; }, 200);
    EXPECT_EQ(CharInUse(victim), nullptr);
    EXPECT_EQ(World.gameStats.lost[2], 1);
}

TEST_F(Soldiers, AMountedArcherShootsFlyersAndAMountedSwordsmanLetsThemBe) {
    for (const int nation : {0, 1}) {
        Fresh();
        const int rider = Place(KIND_HORSEMAN, nation, 5, 5, 1);
        const int flyer = Flyer(7, 5, 2);
        FramesUntil([&] { return Lost(flyer) > 0; }, 200);
        EXPECT_EQ(Lost(flyer) > 0, nation == 0) << nation;
        EXPECT_EQ(At(rider).action == ACTION_ATTACK, nation == 0) << nation;
    }
}

TEST_F(Soldiers, AConquerorNextToAnEnemyBarrackTakesItOverAndIsSpent) {
    std::memcpy(&TextTable[MSG_TAKEN_OVER], "taken over", 10);
    World.localPlayer = 2;  // the barrack's owner sees the message
    const int barrack = Make(KIND_BARRACK, 1, 10, 7, 2);
    Money(2) = 100000;
    SetOrderTrainFootman(barrack, SRC_COMMAND);
    // Diagonally next to the barrack's lower left corner (9, 8).
    const int conqueror = Place(KIND_CONQUEROR, 0, 8, 9, 1);
    Frame();
    ASSERT_EQ(At(barrack).action, ORDER_TRAIN_FOOTMAN);
    At(barrack).hp = 650;
    SetOrderConquer(conqueror, 10, 7, SRC_COMMAND);
    const int frames = FramesUntil([&] { return CharInUse(conqueror) == nullptr; }, 10);
    ASSERT_EQ(CharInUse(conqueror), nullptr) << frames;
    EXPECT_EQ(At(barrack).owner, 1);
    EXPECT_EQ(At(barrack).hp, 650);
    EXPECT_EQ(At(barrack).action, ORDER_TRAIN_FOOTMAN);
    EXPECT_EQ(Stage.players[1].count[KIND_BARRACK], 1);
    EXPECT_EQ(Stage.players[2].count[KIND_BARRACK], 0);
    EXPECT_EQ(Stage.players[1].count[KIND_CONQUEROR], 0);
    EXPECT_EQ(World.population[1], 1);
    EXPECT_EQ(World.population[2], 0);
    EXPECT_EQ(Shown(), "taken over");
    EXPECT_EQ(GetGroundChar(8, 9), 0);  // nothing left where it stood
}

TEST_F(Soldiers, AConquerorWhoseTargetLeftItsCellComesAfterItAgain) {
    const int conqueror = Place(KIND_CONQUEROR, 1, 5, 5, 1);
    const int target = Dummy(6, 5, 2);
    SetOrderConquer(conqueror, 6, 5, SRC_COMMAND);
    // The target steps away just as the take-over is due.
    FramesUntil([&] { return At(conqueror).step == 50; }, 50);
    ASSERT_EQ(At(conqueror).step, 50);
    _Char& t = At(target);
    ClearGroundChar(6, 5);
    SetCellLand(6, 5);
    t.x = 12;
    SetGroundChar(target, 12, 5);
    Frame();
    EXPECT_EQ(At(conqueror).step, 40);
    EXPECT_EQ(t.owner, 2);
    FramesUntil([&] { return CharInUse(conqueror) == nullptr; }, 600);
    EXPECT_EQ(t.owner, 1);  // a unit is taken over as well
}

TEST_F(Soldiers, AComputersConquerorLooksForEnemyBuildingsNineteenCellsAround) {
    struct Case {
        int buildingX;
        bool found;
    };
    for (const Case c : {Case{25, true}, Case{26, false}}) {
        Fresh();
        UseLandMap(40, 15);
        Stage.players[1].controller = PT_COM;
        FrameRandom = 88;  // (88 + 5 + 7) % 100 is 0: it looks on every tick
        const int conqueror = Place(KIND_CONQUEROR, 0, 5, 7, 1);
        // A tower's cells are its anchor column and the one left of it.
        const int tower = Make(KIND_GUARDTOWER, 1, c.buildingX, 7, 2);
        ASSERT_NE(tower, 0);
        const uint32_t draws = RandomCount;
        Frames(2);
        EXPECT_EQ(At(conqueror).action == ORDER_CONQUER, c.found) << c.buildingX;
        // One number for the pick; none when there is nothing to pick from.
        EXPECT_EQ(RandomCount - draws, c.found ? 1u : 0u) << c.buildingX;
        if (c.found) {
            EXPECT_EQ(At(conqueror).targetId, tower);
        }
    }
}

// The buildings are listed in the order growing squares of half-size 1,
// 3, ..., 19 first come to one of their cells, each square row by row:
// not by distance alone, nor by rows of the largest square.
TEST_F(Soldiers, AComputersConquerorPicksFromTheBuildingsInTheOrderTheSquaresFindThem) {
    constexpr int X = 15, Y = 7;
    struct Tower {
        int x, y;  // the anchor: its cells are (x - 1, y) and (x, y)
    };
    // In the square of half-size 5; in that of 7 on its top row; in that of
    // 7 one row below the centre, though one of its cells is six away.
    const std::array<Tower, 3> towers{{{X + 5, Y - 5}, {X + 2, Y - 7}, {X - 6, Y + 1}}};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        Fresh();
        UseLandMap(40, 15);
        Stage.players[1].controller = PT_COM;
        FrameRandom = 78;  // (78 + 15 + 7) % 100 is 0: it looks on every tick
        const int conqueror = Place(KIND_CONQUEROR, 0, X, Y, 1);
        std::array<int, 3> ids{};
        for (size_t t = 0; t < towers.size(); ++t) {
            ids[t] = Make(KIND_GUARDTOWER, 1, towers[t].x, towers[t].y, 2);
            ASSERT_NE(ids[t], 0);
        }
        // A seed whose next number picks entry `index` of three.
        uint32_t seed = 1;
        while (seed * 65411u % 65531u % 3 != static_cast<uint32_t>(index)) ++seed;
        RandomSeed = seed;
        Frames(2);
        ASSERT_EQ(At(conqueror).action, ORDER_CONQUER);
        EXPECT_EQ(At(conqueror).targetId, ids[static_cast<size_t>(index)]);
    }
}

TEST_F(Soldiers, ARecruitJoinsPlayerOneSixCellsAwayButNotSeven) {
    for (const int distance : {6, 7}) {
        Fresh();
        const int recruit = Place(KIND_RECRUIT, 0, 2, 2, 3);
        EXPECT_EQ(At(recruit).nation, 1);
        Place(KIND_FARMER, 0, 2 + distance, 2 + distance, 1);
        Frames(3);
        EXPECT_EQ(At(recruit).owner, distance <= 6 ? 1 : 3) << distance;
        // Its census stays with the side the stage gave it.
        EXPECT_EQ(Stage.players[3].count[KIND_RECRUIT], 1) << distance;
    }
}

TEST_F(Soldiers, EachLeafTakesItsNumbersAndMenu) {
    struct Case {
        int kind;
        int nation;
        int32_t hp;
        int32_t range;
        int32_t moveTicks;
        std::vector<int32_t> buttons;
        int32_t flagsSet;
        int32_t flagsClear;
    };
    for (const Case& c : {
             Case{KIND_ARCHER, 0, 250, 5, 2, {2, 3, 7}, CF_CAN_ATTACK | CF_HITS_AIR | CF_RIDER_SMALL, 0},
             Case{KIND_GUNNER, 1, 300, 6, 2, {4, 5, 7}, CF_HITS_AIR | CF_ORGANIC, 0},
             Case{KIND_FOOTMAN, 0, 350, 1, 2, {2, 3, 7}, CF_CAN_ATTACK, CF_HITS_AIR},
             Case{KIND_HORSEMAN, 0, 350, 6, 1, {2, 3, 7}, CF_HITS_AIR | CF_RIDER_LARGE, CF_RIDER_SMALL},
             Case{KIND_HORSEMAN, 1, 350, 1, 1, {4, 5, 7}, CF_CAN_ATTACK | CF_RIDER_LARGE, CF_HITS_AIR},
             Case{KIND_CONQUEROR, 1, 150, 0, 3, {4, 5, 13}, CF_TRANSPORTABLE, CF_CAN_ATTACK},
             Case{KIND_RECRUIT, 0, 250, 0, 2, {4, 5}, CF_LOOKS_AROUND, CF_CAN_ATTACK},
         }) {
        Fresh();
        const int id = Make(c.kind, c.nation, 5, 5, 1);
        ASSERT_NE(id, 0) << c.kind;
        _Char& s = At(id);
        EXPECT_EQ(s.hp, c.hp) << c.kind;
        EXPECT_EQ(s.range, c.range) << c.kind;
        EXPECT_EQ(s.GetMoveDelay(), c.moveTicks) << c.kind;
        EXPECT_EQ(std::vector<int32_t>(s.buttons, s.buttons + s.buttonCount), c.buttons) << c.kind;
        EXPECT_EQ(s.flags & c.flagsSet, c.flagsSet) << c.kind;
        EXPECT_EQ(s.flags & c.flagsClear, 0) << c.kind;
        EXPECT_EQ(s.moveMask & GroundMoveMask, GroundMoveMask) << c.kind;
        EXPECT_EQ(Stage.players[1].count[c.kind], 1) << c.kind;
    }
}

}  // namespace
