// Transport ships: riders boarding on one shore and landed on the other,
// what becomes of them when the ship sinks, the armed one's arrows, the
// hidden one giving itself away, a computer's landing routine, and the
// computer player's ride task filling a transport.
#include "kinds/ships/transport_ships.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "kinds/shots/projectile_kinds.h"
#include "tests/kinds/ships/ships_fixture.h"
#include "world/ai/com_player.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/orders.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

using ships::Centre;
using Cell = std::pair<int, int>;

class Transports : public ships::ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        TwoShores();
    }
    static TransportShip& Transport(int id) { return As<TransportShip>(id); }
    static Cell CellOf(int id) { return {At(id).x, At(id).y}; }
    // The rider walks to the ship from the shore and gets in.
    static bool Board(int rider, int ship) {
        const int before = At(ship).passengerCount;
        SetOrderMove(rider, At(ship).x, At(ship).y, SRC_COMMAND);
        Frame();  // the order taken
        FramesUntil([&] { return At(ship).passengerCount > before || At(rider).action == ACTION_IDLE; }, 600);
        return At(ship).passengerCount == before + 1 && At(rider).onMap == 0;
    }
    // Five riders of the player from the western shore, in boarding order.
    static std::vector<int> FiveAboard(int ship, int owner) {
        std::vector<int> riders;
        for (int i = 0; i < 5; ++i) {
            const int rider = Place(i % 2 == 0 ? KIND_ARCHER : KIND_FOOTMAN, 1, 1, 2 + 2 * i, owner);
            EXPECT_TRUE(Board(rider, ship)) << i;
            riders.push_back(rider);
        }
        return riders;
    }
    static void SailTo(int ship, int x, int y) {
        SetOrderMove(ship, x, y, SRC_COMMAND);
        FramesUntil([&] { return CellOf(ship) == Cell{x, y} && At(ship).action == ACTION_IDLE; }, 600);
        ASSERT_EQ(CellOf(ship), (Cell{x, y}));
    }
};

// --- riders -------------------------------------------------------------------------------

TEST_F(Transports, RidersBoardOnOneShoreAndAreLandedOnTheOther) {
    struct Case {
        const char* what;
        bool scripted;  // sent to the cell by a script's move, it unloads there itself
    };
    for (const Case& c : {Case{"moved, then ordered out", false}, Case{"sent by a script", true}}) {
        Fresh();
        TwoShores();
        const int ship = PlaceShip(KIND_TRANSPORTSHIP, 0, 6, 7, 1);
        const std::vector<int> riders = FiveAboard(ship, 1);
        EXPECT_EQ(Transport(ship).CanTakePassenger(), 0) << c.what << ": five is all it takes";
        const int sixth = Place(KIND_ARCHER, 1, 2, 13, 1);
        EXPECT_FALSE(Board(sixth, ship)) << c.what;
        if (c.scripted) {
            SetOrderGoto(ship, 13, 7, SRC_COMMAND);
            FramesUntil([&] { return At(ship).passengerCount == 0; }, 600);
            EXPECT_EQ(CellOf(ship), (Cell{13, 7})) << c.what;
        } else {
            SailTo(ship, 13, 7);
            // The riders went with it.
            for (const int rider : riders) EXPECT_EQ(CellOf(rider), (Cell{13, 7})) << c.what;
            SetOrderRideOut(ship, SRC_COMMAND);
            Frames(2);
        }
        EXPECT_EQ(At(ship).passengerCount, 0) << c.what;
        std::set<Cell> landed;
        for (const int rider : riders) {
            EXPECT_EQ(At(rider).onMap, 1) << c.what;
            EXPECT_GE(At(rider).x, 15) << c.what << ": on the eastern shore";
            EXPECT_EQ(GetGroundChar(At(rider).x, At(rider).y), rider) << c.what;
            landed.insert(CellOf(rider));
        }
        EXPECT_EQ(landed.size(), 5u) << c.what;
        EXPECT_TRUE(boxes.Boxes().empty()) << c.what;
    }
}

TEST_F(Transports, ASinkingTransportPutsItsRidersAshoreAtHalfTheirHitPointsOrTheyGoDownWithIt) {
    // By the western shore its footprint's top-left cell is (5, 6): the
    // nearest land is the square round it, row by row, the last rider first.
    const int ship = PlaceShip(KIND_TRANSPORTSHIP, 1, 6, 7, 1);
    const std::vector<int> riders = FiveAboard(ship, 1);
    std::vector<int32_t> hp;
    for (const int rider : riders) hp.push_back(At(rider).hp);
    const int32_t lostBefore = World.gameStats.lost[1];
    At(ship).hp = 0;
    Frames(2);
    EXPECT_EQ(CharInUse(ship), nullptr);
    const std::vector<Cell> want{{4, 4}, {3, 4}, {4, 7}, {4, 6}, {4, 5}};  // the first rider last
    for (size_t i = 0; i < riders.size(); ++i) {
        EXPECT_EQ(At(riders[i]).hp, hp[i] / 2) << i;
        EXPECT_EQ(CellOf(riders[i]), want[i]) << i;
        EXPECT_EQ(At(riders[i]).onMap, 1) << i;
    }
    EXPECT_EQ(World.gameStats.lost[1] - lostBefore, 1);

    // Out at sea nothing within three cells is land: they all drown.
    Fresh();
    TwoShores();
    const int far = PlaceShip(KIND_TRANSPORTSHIP, 0, 6, 7, 1);
    const std::vector<int> drowned = FiveAboard(far, 1);
    SailTo(far, 10, 7);
    At(far).hp = 0;
    Frames(30);
    EXPECT_EQ(CharInUse(far), nullptr);
    for (const int rider : drowned) EXPECT_EQ(CharInUse(rider), nullptr) << rider;
    EXPECT_EQ(World.population[1], 0);
    EXPECT_EQ(Stage.players[1].count[KIND_ARCHER] + Stage.players[1].count[KIND_FOOTMAN], 0);
}

TEST_F(Transports, ARiderFreedAboardLeavesNoStrangerToLandHalveOrDrown) {
    const int ship = PlaceShip(KIND_TRANSPORTSHIP, 0, 6, 7, 1);
    const int rider = Place(KIND_ARCHER, 1, 2, 7, 1);
    ASSERT_TRUE(Board(rider, ship));
    FreeChar(rider);
    CreateMember(KIND_FOOTMAN, 1, CharArgs{rider, 2, 12, 100, 1});
    ASSERT_NE(CharInUse(rider), nullptr);
    As<_Unit>(rider).MarkOccupancy();
    const int32_t hp = At(rider).hp;
    ASSERT_EQ(At(ship).passengerCount, 1);
    At(ship).hp = 0;
    Frames(3);
    EXPECT_EQ(CharInUse(ship), nullptr);
    EXPECT_EQ(CellOf(rider), (Cell{2, 12}));
    EXPECT_EQ(At(rider).hp, hp);
}

// --- the two leaves ---------------------------------------------------------------------------

TEST_F(Transports, TheArmedTransportReloadsTwoTicksInOneAndShootsArrowsAtTheGroundAndTheAir) {
    const int ship = PlaceShip(KIND_TRANSPORTSHIP, 0, 7, 7, 1);
    _Ship& s = Ship(ship);
    s.reloadCount = 0;
    int ticks = 0;
    while (s.reloadCount < s.reloadTime && ticks < 100) {
        RunFrame();
        ++ticks;
    }
    EXPECT_EQ(ticks, 18);

    for (const bool air : {false, true}) {
        const int target = air ? Flyer(10, 9, 2) : Dummy(3, 9, 2);
        SetOrderAttackObject(ship, target, SRC_COMMAND);
        const _Projectile* arrow = nullptr;
        for (int tick = 0; tick < 100 && arrow == nullptr; ++tick) {
            RunFrame();
            for (int slot = 1; slot < ProjectileSlotCount; ++slot)
                if (ProjectilePool.used[slot] != 0) arrow = InSlot(slot);
        }
        ASSERT_NE(arrow, nullptr) << air;
        EXPECT_NE(dynamic_cast<const Arrow*>(arrow), nullptr) << air;
        // From the footprint's centre, straight at the target's.
        EXPECT_EQ((Cell{arrow->x, arrow->y}), (Cell{7 * 32, 7 * 32})) << air;
        EXPECT_EQ((Cell{arrow->targetX, arrow->targetY}), (Cell{Centre(air ? 10 : 3), Centre(9)})) << air;
        EXPECT_EQ(arrow->targetLayer, air ? LAYER_AIR : LAYER_GROUND) << air;
        DeleteAllProjectiles();
        FreeChar(target);
        SetOrderStop(ship, SRC_COMMAND);
        Frames(2);
    }
}

TEST_F(Transports, TheHiddenTransportGivesItselfAwayToEveryPlayerWhenItUnloads) {
    const int ship = PlaceShip(KIND_TRANSPORTSHIP, 1, 6, 7, 2);
    EXPECT_NE(At(ship).HasFlag(CF_HIDDEN), 0);
    EXPECT_EQ(At(ship).HasFlag(CF_CAN_ATTACK), 0);
    Board(Place(KIND_ARCHER, 1, 2, 7, 2), ship);
    ASSERT_EQ(At(ship).passengerCount, 1);
    At(ship).seenBy = 1 << 2;
    SetOrderRideOut(ship, SRC_COMMAND);
    Frames(2);
    EXPECT_EQ(At(ship).passengerCount, 0);
    for (int player = 1; player < PlayerCount; ++player) {
        EXPECT_NE(At(ship).seenBy & (1 << player), 0) << player;
        EXPECT_GT(At(ship).seenTimer[player], 0) << player;
    }
}

// --- a computer's landing ---------------------------------------------------------------------

class ComLandings : public Transports {
  protected:
    void SetUp() override {
        Transports::SetUp();
        Stage.players[2].controller = PT_COM;
        World.comAttack = 1;
    }
    static void Landing(int i, int x, int y) {
        Stage.landingX[i] = static_cast<uint8_t>(x);
        Stage.landingY[i] = static_cast<uint8_t>(y);
        Stage.landingCount = std::max(Stage.landingCount, i + 1);
    }
    // A ship of player 2 with its riders, off the western shore, waiting.
    int Laden(int riders) {
        const int ship = PlaceShip(KIND_TRANSPORTSHIP, 0, 6, 7, 2);
        World.comAttack = 0;  // it stays while they board
        Transport(ship).landingStep = LANDING_WAIT;
        for (int i = 0; i < riders; ++i) EXPECT_TRUE(Board(Place(KIND_ARCHER, 1, 1, 3 + 3 * i, 2), ship));
        World.comAttack = 1;
        return ship;
    }
};

TEST_F(ComLandings, WithOneRiderItNeverSetsOut) {
    const int ship = Laden(1);
    Dummy(17, 7, 1);
    Landing(0, 16, 7);
    std::set<int32_t> steps;
    for (int tick = 0; tick < 600; ++tick) {
        FrameRandom = 199;  // below 200 it waits where it is
        Frame();
        steps.insert(Transport(ship).landingStep);
    }
    EXPECT_EQ(steps, (std::set<int32_t>{LANDING_WAIT}));
    EXPECT_EQ(CellOf(ship), (Cell{6, 7}));
    FrameRandom = 200;
    Frame();
    EXPECT_EQ(Transport(ship).landingStep, LANDING_HOME) << "an empty ship goes home instead";
}

TEST_F(ComLandings, ItLandsOnlyInTheTargetsZoneWhereTheEnemyIsWeakerThanTwiceItsCargo) {
    const int ship = Laden(2);
    const int64_t cargo = 2 * int64_t{At(At(ship).passengers[0]).power};
    // Three landing points: one on its own shore, one on the enemy's under
    // a strong guard, one on the enemy's under a weak guard.
    Landing(0, 2, 7);
    Landing(1, 17, 3);
    Landing(2, 17, 12);
    const int strong = Dummy(18, 3, 1);
    At(strong).power = static_cast<int32_t>(2 * cargo);  // just too strong
    const int weak = Dummy(18, 12, 1);
    At(weak).power = static_cast<int32_t>(2 * cargo - 1);
    for (const int32_t r : {0, 1, 2}) {
        Transport(ship).landingStep = LANDING_PICK;
        SetOrderStop(ship, SRC_COMMAND);
        Frame();
        // On its beat: (x + y + FrameRandom) % 200 is 0.
        FrameRandom = 200 - 13;
        RandomSeed = static_cast<uint32_t>(r + 1);  // whichever enemy is drawn, they share a zone
        const uint32_t before = RandomCount;
        Frame();
        EXPECT_EQ(RandomCount - before, 2u) << r << ": the enemy, then the point";
        EXPECT_EQ(Transport(ship).landingStep, LANDING_ARRIVE) << r;
        EXPECT_EQ((Cell{Transport(ship).landingX, Transport(ship).landingY}), (Cell{17, 12})) << r;
        EXPECT_EQ(At(ship).order, ORDER_MOVE) << r;
    }
    // With the weak guard made strong nothing qualifies: it stays, and
    // draws the enemy only.
    At(weak).power = static_cast<int32_t>(2 * cargo);
    Transport(ship).landingStep = LANDING_PICK;
    SetOrderStop(ship, SRC_COMMAND);
    Frame();
    FrameRandom = 200 - 13;
    const uint32_t before = RandomCount;
    Frame();
    EXPECT_EQ(RandomCount - before, 1u);
    EXPECT_EQ(Transport(ship).landingStep, LANDING_PICK);
}

TEST_F(ComLandings, WithNoEnemyAndNoHomeItStaysWhereItIsAndDrawsNothing) {
    const int ship = Laden(2);
    for (const int32_t step : {LANDING_PICK, LANDING_HOME}) {
        Transport(ship).landingStep = step;
        for (int tick = 0; tick < 60; ++tick) {
            FrameRandom = tick;
            const uint32_t before = RandomCount;
            Frame();
            EXPECT_EQ(RandomCount, before) << step << " " << tick;
        }
        EXPECT_EQ(Transport(ship).landingStep, step);
        EXPECT_EQ(CellOf(ship), (Cell{6, 7}));
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ComLandings, ItFetchesRidersAtHomeThenLandsThemOnTheEnemysShoreAndGoesHomeAgain) {
    ASSERT_NE(Make(KIND_BARRACK, 0, 2, 2, 2), 0);
    // Unarmed, so that nothing it meets holds it up.
    const int ship = PlaceShip(KIND_TRANSPORTSHIP, 1, 9, 11, 2);
    ASSERT_EQ(Transport(ship).landingStep, LANDING_HOME) << "where a new one starts";
    const int enemy = Dummy(18, 7, 1);
    Landing(0, 16, 7);
    std::vector<int32_t> steps{LANDING_HOME};
    // Each frame with a number of its own, as the game draws one.
    const auto until = [&](auto done, int limit) {
        return FramesUntil(
            [&] {
                if (Transport(ship).landingStep != steps.back()) steps.push_back(Transport(ship).landingStep);
                FrameRandom = Random();
                return done();
            },
            limit);
    };
    // Home, by the western shore next to its owner's barrack; no attack
    // yet, so it waits there for riders.
    World.comAttack = 0;
    until([&] { return steps.back() == LANDING_WAIT; }, 2000);
    ASSERT_EQ(steps.back(), LANDING_WAIT);
    EXPECT_LE(At(ship).x, 7);
    std::vector<int> riders;
    for (int i = 0; i < 2; ++i) {
        riders.push_back(Place(KIND_ARCHER, 1, 1, 9 + 2 * i, 2));
        ASSERT_TRUE(Board(riders.back(), ship));
    }
    World.comAttack = 1;
    until([&] { return steps.back() == LANDING_HOME; }, 3000);
    EXPECT_EQ(steps, (std::vector<int32_t>{LANDING_HOME, LANDING_FETCH, LANDING_WAIT, LANDING_PICK, LANDING_ARRIVE,
                                           LANDING_UNLOAD, LANDING_EMPTIED, LANDING_HOME}));
    EXPECT_EQ((Cell{Transport(ship).landingX, Transport(ship).landingY}), (Cell{16, 7}));
    EXPECT_EQ(At(ship).passengerCount, 0);
    for (const int rider : riders) {
        ASSERT_NE(CharInUse(rider), nullptr);
        EXPECT_EQ(At(rider).onMap, 1);
        EXPECT_GE(At(rider).x, 15) << "on the enemy's shore";
    }
    // Landed, the computer's riders go for the enemy.
    Frames(300);
    EXPECT_GT(Lost(enemy), 0);
}

// --- the computer player's ride task ---------------------------------------------------------

TEST_F(Transports, TheComputersRideTaskSendsItsIdleUnitsAboardATransportShip) {
    Stage.players[2].controller = PT_COM;
    _ComPlayer& com = ComPlayers[2];
    com.Init(1, 2);
    const int ship = PlaceShip(KIND_TRANSPORTSHIP, 0, 6, 7, 2);
    Transport(ship).landingStep = LANDING_WAIT;  // World.comAttack is off: it stays
    std::vector<int> riders;
    for (int i = 0; i < 3; ++i) riders.push_back(Place(KIND_FOOTMAN, 1, 2, 4 + 2 * i, 2));
    com.task = TASK_COM_RIDE;
    com.step = 190;
    com.Think();
    ASSERT_EQ(com.task, TASK_COM_RIDE);
    EXPECT_EQ(com.transport, ship);
    com.Think();
    EXPECT_EQ(com.task, TASK_NONE);
    for (const int rider : riders) EXPECT_EQ(At(rider).order, ORDER_MOVE) << rider;
    FramesUntil([&] { return At(ship).passengerCount == 3; }, 600);
    EXPECT_EQ(At(ship).passengerCount, 3);
    for (const int rider : riders) EXPECT_EQ(At(rider).onMap, 0) << rider;
}

}  // namespace
