// The computer's air transport when idle: the landing-site search while
// the computer attacks, the raid on a drawn enemy, letting the riders out,
// and going back to one of its owner's unarmed buildings, or staying put
// without drawing when there is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "kinds/flyers/flyers.h"
#include "tests/kinds/flyers/flyers_fixture.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

class ComputerTransport : public flyers::FlyerFixture {
  protected:
    void SetUp() override {
        FlyerFixture::SetUp();
        Stage.players[2].controller = PT_COM;
    }
    // A computer transport idle in the air at the routine's step; the
    // ground under it taken, so that it does not start to land.
    int Transport(int x, int y, int32_t step) {
        const int id = MakeFlyer(KIND_AIRTRANSPORT, 0, x, y, 2);
        Fly(id).comStep = step;
        SetCellAttr(x, y + 1, ATTR_BLOCKED);
        return id;
    }
    // FrameRandom chosen so that the transport's periodic test passes.
    static void DueFor(const _Char& t, int32_t period) {
        FrameRandom = static_cast<int32_t>((period * 1000 - t.x - t.y) % period);
    }
    // The next number Random will give, drawn and put back.
    static int PeekRandom() {
        const uint32_t seed = RandomSeed, count = RandomCount;
        const int next = Random();
        RandomSeed = seed;
        RandomCount = count;
        return next;
    }
    static std::pair<int, std::pair<int, int>> Pending(int id) {
        return {At(id).order, {At(id).orderX, At(id).orderY}};
    }
};

TEST_F(ComputerTransport, WithNoUnarmedBuildingToGoBackToItStaysAndDrawsNothing) {
    const int t = Transport(5, 5, 60);
    // A friend's, so that the tower has nothing to shoot at.
    Stage.players[2].allyMask |= Stage.players[3].ownBit;
    Stage.players[3].allyMask |= Stage.players[2].ownBit;
    Make(KIND_GUARDTOWER, 0, 14, 10, 2);  // armed: not a home
    Make(KIND_BARRACK, 0, 14, 3, 3);      // someone else's
    const uint32_t draws = RandomCount;
    DueFor(At(t), 15);
    Frame();
    EXPECT_EQ(Fly(t).comStep, 60);
    EXPECT_EQ(At(t).order, 0);
    EXPECT_EQ(RandomCount, draws);

    const int home = Make(KIND_BARRACK, 1, 10, 11, 2);
    DueFor(At(t), 15);
    Frame();
    EXPECT_EQ(Fly(t).comStep, 70);
    EXPECT_EQ(Pending(t), (std::pair{int{ORDER_MOVE}, std::pair{At(home).x, At(home).y}}));
}

TEST_F(ComputerTransport, OffItsTicksAStepWaits) {
    for (const int32_t step : {20, 60, 70}) {
        Fresh();
        Stage.players[2].controller = PT_COM;
        const int t = Transport(5, 5, step);
        Make(KIND_BARRACK, 1, 10, 11, 2);
        Make(KIND_BARRACK, 1, 14, 3, 1);
        FrameRandom = 1;  // 5 + 5 + 1 divides by none of 15, 50, 200
        Frames(3);
        EXPECT_EQ(Fly(t).comStep, step) << step;
        EXPECT_EQ(At(t).order, 0) << step;
    }
}

TEST_F(ComputerTransport, ARaidDrawsAClassOfEnemyAndThenOneOfThem) {
    // Enemies of every class: a building, a worker, and a soldier.
    const int t = Transport(6, 6, 20);
    Aboard(t, 2);
    Aboard(t, 2);
    const int barrack = Make(KIND_BARRACK, 0, 15, 3, 1);
    const int farmer = Place(KIND_FARMER, 0, 3, 12, 1);
    const int archer = Place(KIND_ARCHER, 0, 17, 12, 1);
    Place(KIND_ARCHER, 0, 2, 2, 2);  // its own
    std::vector<int> classes[3] = {{barrack}, {farmer}, {barrack, farmer, archer}};
    std::sort(classes[2].begin(), classes[2].end());  // taken in id order
    for (int round = 0; round < 6; ++round) {
        Fly(t).comStep = 20;
        At(t).order = 0;
        const int c = PeekRandom() % 3;
        const uint32_t draws = RandomCount;
        DueFor(At(t), 200);
        // The class drawn, then the pick among it.
        const std::vector<int>& pool = classes[c];
        const uint32_t seed = RandomSeed, count = RandomCount;
        Random();
        const int pick = Random() % static_cast<int>(pool.size());
        RandomSeed = seed;
        RandomCount = count;
        Frame();
        const _Char& target = At(pool[static_cast<size_t>(pick)]);
        EXPECT_EQ(RandomCount - draws, 2u) << round;
        EXPECT_EQ(Fly(t).comStep, 30) << round;
        EXPECT_EQ((std::pair{Fly(t).raidX, Fly(t).raidY}), (std::pair{target.x, target.y})) << round;
        EXPECT_EQ(Pending(t), (std::pair{int{ORDER_MOVE}, std::pair{target.x, target.y}})) << round;
    }
}

TEST_F(ComputerTransport, WithNoEnemyARaidDrawsOnlyTheClass) {
    const int t = Transport(6, 6, 20);
    const uint32_t draws = RandomCount;
    DueFor(At(t), 200);
    Frame();
    EXPECT_EQ(RandomCount - draws, 1u);
    EXPECT_EQ(Fly(t).comStep, 20);
    EXPECT_EQ(At(t).order, 0);
}

TEST_F(ComputerTransport, ArrivedItLetsTheRidersOutAndGoesHomeOnceEmpty) {
    struct Case {
        const char* what;
        int32_t step;
        int riders;
        bool ringBlocked;
        int32_t next;
        int order;
    };
    for (const Case& c : {
             Case{"arrived, room round it", 30, 2, false, 40, 0},
             Case{"arrived, no room", 30, 2, true, 20, 0},
             Case{"ride out", 40, 2, false, 50, ORDER_RIDEOUT},
             Case{"riders left", 50, 1, false, 20, 0},
             Case{"empty", 50, 0, false, 60, 0},
         }) {
        Fresh();
        Stage.players[2].controller = PT_COM;
        const int t = Transport(6, 6, c.step);
        for (int i = 0; i < c.riders; ++i) Aboard(t, 2);
        if (c.ringBlocked)
            for (int cy = 4; cy <= 7; ++cy)
                for (int cx = 4; cx <= 7; ++cx) SetCellAttr(cx, cy, ATTR_BLOCKED);
        Frame();
        EXPECT_EQ(Fly(t).comStep, c.next) << c.what;
        EXPECT_EQ(At(t).order, c.order) << c.what;
    }
}

TEST_F(ComputerTransport, HomeItWaitsForItsTickAndStartsAgainWhereThereIsRoom) {
    for (const bool room : {true, false}) {
        Fresh();
        Stage.players[2].controller = PT_COM;
        const int t = Transport(6, 6, 70);
        if (!room)
            for (int cy = 4; cy <= 7; ++cy)
                for (int cx = 4; cx <= 7; ++cx) SetCellAttr(cx, cy, ATTR_BLOCKED);
        DueFor(At(t), 50);
        Frame();
        EXPECT_EQ(Fly(t).comStep, room ? 10 : 60) << room;
    }
}

TEST_F(ComputerTransport, WhileTheComputerAttacksItLooksForALandingPlaceFirst) {
    struct Case {
        const char* what;
        int32_t attack;
        bool landed;
        int riders;
        int32_t frameRandom;
        int32_t next;
        std::pair<int, int> moveTo;  // (0, 0): no order
    };
    for (const Case& c : {
             Case{"not attacking", 0, false, 0, 0, 10, {0, 0}},
             // The first 2 x 2 block of free ground, from three rows and
             // columns up and left: one row lower and one column right of
             // the cell it is sent to.
             Case{"in the air", 1, false, 0, 0, 10, {7, 4}},
             Case{"landed with riders", 1, true, 2, 0, 20, {0, 0}},
             Case{"landed, one rider", 1, true, 1, 999, 60, {0, 0}},
             Case{"landed, one rider, no rest", 1, true, 1, 1000, 10, {0, 0}},
         }) {
        Fresh();
        Stage.players[2].controller = PT_COM;
        const int t = MakeFlyer(KIND_AIRTRANSPORT, 0, 10, 7, 2);
        if (c.landed) UntilLanded(t);
        for (int i = 0; i < c.riders; ++i) Aboard(t, 2);
        Fly(t).comStep = 10;
        World.comAttack = c.attack;
        FrameRandom = c.frameRandom;
        Frame();
        EXPECT_EQ(Fly(t).comStep, c.next) << c.what;
        if (c.moveTo == std::pair{0, 0})
            EXPECT_EQ(At(t).order, 0) << c.what;
        else
            EXPECT_EQ(Pending(t), (std::pair{int{ORDER_MOVE}, c.moveTo})) << c.what;
    }
}

TEST_F(ComputerTransport, APersonsTransportRunsNoRoutine) {
    Stage.players[2].controller = PT_HUMAN;
    const int t = Transport(5, 5, 60);
    Make(KIND_BARRACK, 1, 10, 11, 2);
    DueFor(At(t), 15);
    Frame();
    EXPECT_EQ(Fly(t).comStep, 60);
    EXPECT_EQ(At(t).order, 0);
}

}  // namespace
