// The stages' events on a blank map: reinforcements boarding their carrier,
// and the orders the scripts give to the objects they steer. Test objects
// stand in for the flyers and ships the scripts steer.
#include "world/script/stage_events.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_kinds.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/record/random.h"
#include "world/record/stage.h"

namespace {

using testing_support::MakeTestChar;
using testing_support::TestCharAt;

// A carrier that takes three riders, and a rider, both made as the
// factory makes units.
int MakeTestCarrier(int slot, int x, int y, int owner) {
    CharTable[slot] = std::make_unique<testing_support::TestChar>(slot, x, y, owner, KIND_TRANSPORTSHIP, CF_UNIT);
    CharTable[slot]->passengerCapacity = 3;
    return 1;
}
int MakeTestRider(int slot, int x, int y, int owner) {
    CharTable[slot] = std::make_unique<testing_support::TestChar>(slot, x, y, owner, KIND_ARCHER, CF_UNIT);
    return 1;
}
// What the factory does for a class it does not have: nothing.
int MakeNothing(int, int, int, int) { return 1; }

// A nuclear bomber that can say whether it is ready.
class TestBomber final : public _Char {
  public:
    TestBomber(int newId, int cellX, int cellY, int player, int isReady) : _Char(newId, cellX, cellY, player) {
        kind = KIND_NUCLEARBOMBER;
        flags = CF_UNIT | CF_FLYING | CF_CAN_ATTACK;
        maxHp = hp = 100;
        ready = isReady;
        CountIn();
    }
    int IsLaunchReady() override { return ready; }
    int ready;
};

int MakeBomber(int x, int y, int player, int ready, int scripted) {
    const int id = AllocCharId();
    CharTable[id] = std::make_unique<TestBomber>(id, x, y, player, ready);
    CharTable[id]->scripted = scripted;
    return id;
}

struct Order {
    int32_t code, x, y, source;
    bool operator==(const Order&) const = default;
};
Order PendingOf(int id) {
    const _Char& o = *CharEntry(id);
    return {o.order, o.orderX, o.orderY, o.orderSource};
}
constexpr Order NoOrder{0, 0, 0, SRC_AUTO};

std::ostream& operator<<(std::ostream& out, const Order& o) {
    return out << "{" << o.code << ", " << o.x << ", " << o.y << ", " << o.source << "}";
}

// A 128 x 128 map of open land; every player on its own but 1 and 6,
// who are friends.
class StageEvents : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        testing_support::UseBlankMap(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) SetCellLand(x, y);
        for (int p = 0; p < PlayerCount; ++p) {
            Stage.players[p].ownBit = 1 << p;
            Stage.players[p].allyMask = Stage.players[p].ownBit;
        }
        Stage.players[1].allyMask |= 1 << 6;
        Stage.players[6].allyMask |= 1 << 1;
        World.localPlayer = 1;
        ResetRandom();
        FrameRandom = 0;
    }
    void TearDown() override {
        CurStage = 0;
        CharFixture::TearDown();
    }
    // The events of the stage at that frame, the day clock at the frame's
    // moment.
    static void RunAt(int stage, uint32_t frame) {
        CurStage = stage;
        World.frame = frame;
        const uint32_t ticks = frame - 1;
        World.day = static_cast<int32_t>(ticks / 5040);
        World.dayStep = static_cast<int32_t>(ticks % 5040 / 120);
        World.dayTick = static_cast<int32_t>(ticks % 120);
        Stage.RunEvents();
    }
};

TEST_F(StageEvents, ReinforcementsRideTheirCarrierAndComeOnlyWithIt) {
    constexpr UnitMaker Riders[] = {MakeTestRider, MakeTestRider, MakeNothing, MakeTestRider, MakeTestRider};
    const _Char* carrier = MakeCarrier(MakeTestCarrier, 20, 30, 2, Riders, 1, 1);
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ((std::array{carrier->x, carrier->y, carrier->owner}), (std::array{20, 30, 2}));
    // Three fit; the one the factory could not make takes no seat.
    ASSERT_EQ(carrier->passengerCount, 3);
    for (int i = 0; i < 3; ++i) {
        const _Char* rider = CharAt(carrier->passengers[i]);
        ASSERT_NE(rider, nullptr) << i;
        EXPECT_EQ((std::array{rider->owner, rider->onMap, rider->action, rider->step, rider->targetId}),
                  (std::array{2, 0, 20, 130, carrier->id}))
            << i;
        EXPECT_EQ((std::pair{rider->x, rider->y}), (std::pair{1, 1})) << i;
    }
    EXPECT_EQ(World.population[2], 4);

    // Without its carrier no rider is made.
    EXPECT_EQ(MakeCarrier(MakeNothing, 40, 30, 3, Riders, 1, 1), nullptr);
    EXPECT_EQ(World.population[3], 0);
}

TEST_F(StageEvents, Stage6BombersThatHaveLaunchedFlyHomeAsThePlayers) {
    const int launched = MakeBomber(100, 100, 1, 0, 1);
    const int ready = MakeBomber(101, 100, 1, 1, 1);
    const int own = MakeBomber(102, 100, 1, 0, 0);
    const int other = MakeBomber(103, 100, 2, 0, 1);
    RunAt(6, 199);
    EXPECT_EQ(CharAt(launched)->scripted, 1);  // only on a hundredth frame
    RunAt(6, 200);
    EXPECT_EQ(CharAt(launched)->scripted, 0);
    EXPECT_EQ(PendingOf(launched), (Order{ORDER_MOVE, 110, 110, SRC_COMMAND}));
    for (const int id : {ready, own, other}) EXPECT_EQ(PendingOf(id), NoOrder) << id;
    EXPECT_EQ(CharAt(ready)->scripted, 1);
    EXPECT_EQ(CharAt(other)->scripted, 1);
}

TEST_F(StageEvents, Stage13TransportsKeepOnForTheirLandingAndSailOffEmpty) {
    const auto ship = [](int x, int y, int owner, int riders, int action) {
        const int id = MakeTestChar(KIND_TRANSPORTSHIP, x, y, owner, CF_UNIT);
        TestCharAt(id).passengerCount = riders;
        TestCharAt(id).action = action;
        return id;
    };
    const int sailing = ship(60, 20, 2, 5, ORDER_GOTO);
    const int stopped = ship(60, 22, 2, 3, ACTION_IDLE);
    const int empty = ship(60, 24, 7, 0, ACTION_IDLE);
    const int taken = ship(60, 26, 3, 5, ACTION_IDLE);  // now another lord's
    World.scriptTransports[0][0] = sailing;
    World.scriptTransports[0][1] = stopped;
    World.scriptTransports[5][0] = empty;
    World.scriptTransports[0][2] = taken;
    RunAt(13, 15);
    for (const int id : {sailing, stopped, empty, taken}) EXPECT_EQ(PendingOf(id), NoOrder) << id;
    RunAt(13, 20);
    EXPECT_EQ(PendingOf(sailing), NoOrder);
    EXPECT_EQ(PendingOf(stopped), (Order{ORDER_GOTO, 27, 90, SRC_COMMAND}));
    EXPECT_EQ(PendingOf(empty), (Order{ORDER_MOVE, 105, 19, SRC_COMMAND}));
    EXPECT_EQ(PendingOf(taken), NoOrder);
    EXPECT_EQ(World.scriptTransports[5][0], 0);  // forgotten
    EXPECT_EQ(World.scriptTransports[0][1], stopped);
    EXPECT_EQ(World.scriptTransports[0][2], taken);
}

TEST_F(StageEvents, Stage13BombersLeaveByTheSouthWestCorner) {
    const int idle = MakeBomber(100, 115, 1, 0, 1);
    const int gone = MakeBomber(2, 116, 1, 0, 1);
    const int busy = MakeBomber(50, 50, 1, 0, 1);
    CharAt(busy)->action = ACTION_MOVE;
    const int own = MakeBomber(60, 120, 1, 0, 0);
    RunAt(13, 300);
    EXPECT_EQ(PendingOf(idle), (Order{ORDER_MOVE, 1, 117, SRC_COMMAND}));
    EXPECT_EQ((std::pair{CharEntry(gone)->hp, CharEntry(gone)->action}), (std::pair{0, int{ACTION_REMOVE}}));
    EXPECT_EQ(PendingOf(busy), NoOrder);
    EXPECT_EQ(CharAt(own)->hp, 100);
}

TEST_F(StageEvents, Stage14RaidersMarchOnThePostAndLoadedTransportsDrop) {
    const int soldier = MakeTestChar(KIND_TANK, 20, 60, 3, CF_UNIT | CF_CAN_ATTACK);
    const int transport = MakeTestChar(KIND_AIRTRANSPORT, 20, 70, 3, CF_UNIT | CF_FLYING);
    TestCharAt(transport).passengerCount = 2;
    const int empty = MakeTestChar(KIND_AIRTRANSPORT, 22, 70, 3, CF_UNIT | CF_FLYING);
    const int busy = MakeTestChar(KIND_TANK, 24, 60, 3, CF_UNIT | CF_CAN_ATTACK);
    TestCharAt(busy).action = ACTION_ATTACK;
    const int otherSide = MakeTestChar(KIND_TANK, 26, 60, 2, CF_UNIT | CF_CAN_ATTACK);
    RunAt(14, 400);
    EXPECT_EQ(PendingOf(soldier), (Order{ORDER_MOVE, 21, 17, SRC_AUTO}));
    EXPECT_EQ(PendingOf(transport), (Order{ORDER_DROP, 16, 48, SRC_COMMAND}));
    for (const int id : {empty, busy, otherSide}) EXPECT_EQ(PendingOf(id), NoOrder) << id;
}

// The vanguard's last worker in the port builds a tower at the site the
// frame's number picks, a cannon tower on even numbers; with no worker
// there its headquarters there trains one.
TEST_F(StageEvents, Stage15TheVanguardFortifiesThePort) {
    for (int y = 40; y <= 62; ++y)
        for (int x = 39; x <= 58; ++x) SetCellBlock(2, x, y);
    const int hq = MakeTestChar(KIND_HQ, 45, 51, 2, CF_BUILDING | CF_PRODUCER);
    const int outside = MakeTestChar(KIND_FARMER, 20, 20, 2, CF_UNIT);
    RunAt(15, 300);
    EXPECT_EQ(PendingOf(hq).code, ORDER_TRAIN_FARMER);
    EXPECT_EQ(PendingOf(outside), NoOrder);

    const int last = MakeTestChar(KIND_FARMER, 44, 55, 2, CF_UNIT);  // ids fall: the first made is the last
    const int first = MakeTestChar(KIND_FARMER, 46, 55, 2, CF_UNIT);
    struct Case {
        int32_t random;
        Order want;
    };
    for (const Case& c : {Case{18, {ORDER_BUILD_CANNONTOWER, 39, 45, SRC_COMMAND}},
                          Case{13, {ORDER_BUILD_GUARDTOWER, 55, 55, SRC_COMMAND}},
                          Case{17, {ORDER_BUILD_GUARDTOWER, 45, 41, SRC_COMMAND}}}) {
        CharAt(last)->order = 0;
        FrameRandom = c.random;
        RunAt(15, 600);
        EXPECT_EQ(PendingOf(last), c.want) << c.random;
        EXPECT_EQ(PendingOf(first), NoOrder) << c.random;
    }
    // A worker at work is left to it.
    CharAt(last)->order = 0;
    CharAt(last)->action = ORDER_HARVEST;
    RunAt(15, 900);
    EXPECT_EQ(PendingOf(last).code, 0);
    EXPECT_EQ(PendingOf(first), NoOrder);
}

// The allies strike the works of player 4 first, then 2, then 3, each
// player's last in id order; their ships land loaded and leave empty.
TEST_F(StageEvents, Stage17AlliesGoForTheWorksTheyPreferAndTheirShipsComeAndGo) {
    struct Case {
        std::vector<std::pair<int, int>> works;  // owner, x
        int wantX;
    };
    for (const Case& c : std::vector<Case>{
             {{{3, 10}, {2, 20}, {5, 30}}, 20},
             {{{4, 10}, {2, 20}, {4, 30}}, 10},  // ids fall as objects are made: x 10 is the last
             {{{3, 10}, {5, 30}, {3, 40}}, 10},
             {{{5, 30}}, 30},
             {{{2, 20}, {6, 50}}, 20},  // an ally's works are no target
         }) {
        ClearCharTable();
        World.Reset();
        for (const auto& [owner, x] : c.works) MakeTestChar(KIND_BARRACK, x, 90, owner, CF_BUILDING | CF_PRODUCER);
        const int soldier = MakeTestChar(KIND_GUNNER, 40, 40, 6, CF_UNIT | CF_CAN_ATTACK);
        RunAt(17, 100);
        EXPECT_EQ(PendingOf(soldier), (Order{ORDER_MOVE, c.wantX, 90, SRC_COMMAND})) << c.wantX;
    }

    ClearCharTable();
    World.Reset();
    const auto ship = [](int x, int riders, int action) {
        const int id = MakeTestChar(KIND_TRANSPORTSHIP, x, 70, 6, CF_UNIT);
        TestCharAt(id).passengerCount = riders;
        TestCharAt(id).action = action;
        return id;
    };
    const int loaded = ship(46, 5, ACTION_IDLE);
    const int sailing = ship(40, 5, ACTION_MOVE);
    const int empty = ship(97, 0, ACTION_IDLE);
    const int leaving = ship(98, 0, ACTION_MOVE);
    const int idle = MakeTestChar(KIND_GUNNER, 40, 40, 6, CF_UNIT | CF_CAN_ATTACK);
    RunAt(17, 300);
    EXPECT_EQ(PendingOf(loaded).code, ORDER_RIDEOUT);
    EXPECT_EQ(PendingOf(sailing), NoOrder);
    EXPECT_EQ(PendingOf(empty), (Order{ORDER_MOVE, 99, 32, SRC_COMMAND}));
    EXPECT_EQ((std::pair{CharEntry(leaving)->hp, CharEntry(leaving)->action}), (std::pair{0, int{ACTION_REMOVE}}));
    EXPECT_EQ(PendingOf(idle), NoOrder);  // no works to go for
    CharAt(loaded)->order = 0;
    RunAt(17, 400);
    EXPECT_EQ(PendingOf(loaded), (Order{ORDER_MOVE, 46, 75, SRC_COMMAND}));
}

}  // namespace
