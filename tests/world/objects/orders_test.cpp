/*
 * Exercises the pending order of a game object: a setter writes a code, a cell and a source into
 * the object, and TakeOrder later turns them into an action or drops them. The first tests fix the
 * numeric code tables, the next drive the setters with live, dying and released ids, and the rest
 * call TakeOrder or Act on objects held in the global CharTable. A probe subclass records the
 * virtual calls made while an order is taken, so a case can compare both the changed fields and
 * the operations triggered.
 */
#include "world/objects/orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_kinds.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"

namespace {

using testing_support::CharFixture;
using testing_support::MakeTestChar;
using testing_support::TestCharAt;
using testing_support::TestMapHeight;
using testing_support::TestMapWidth;

// --- the codes -------------------------------------------------------------------

TEST(OrderCodes, ProductionCodesNameTheirUnitKinds) {
    struct Case {
        int code, kind;
    };
    // The codes are spelled as numbers, so the expected table does not lean on the named
    // constants. Kinds do not follow the codes in step: 43 gives 22, 44 gives 33 and 45 gives 30,
    // so a fixed offset cannot replace the lookup.
    const auto cases = std::to_array<Case>({
        {38, 16}, {39, 17}, {40, 18}, {41, 20}, {42, 21}, {43, 22}, {44, 33}, {45, 30},
        {46, 34}, {47, 23}, {48, 31}, {49, 19}, {50, 24}, {52, 25}, {53, 26}, {54, 28},
        {55, 27}, {56, 29}, {57, 32}, {73, 36}, {74, 37}, {75, 38}, {76, 39},
    });
    std::vector<int> seen;
    for (const Case& c : cases) {
        EXPECT_EQ(TrainOrderKind(c.code), c.kind) << c.code;
        EXPECT_EQ(IsTrainOrder(c.code), 1) << c.code;
        seen.push_back(c.code);
    }
    // No other code produces anything.
    for (int code = -2; code <= 80; ++code) {
        // The sweep starts below 0 and ends past 76, the highest producing code, so it covers both
        // ends as well as the gaps at 51 and at 58 to 72.
        if (std::find(seen.begin(), seen.end(), code) != seen.end()) continue;
        EXPECT_EQ(IsTrainOrder(code), 0) << code;
        EXPECT_EQ(TrainOrderKind(code), 0) << code;
    }
}

TEST(OrderCodes, ConstructionCodesNameTheirBuildingAndSite) {
    struct Case {
        int code, kind, side;
    };
    // The kind is the code minus 57 except for one swapped pair: 63 gives 7 and 64 gives 6. Code
    // 60 answers a side of 2 although its kind 3 has an empty entry in the kind table after
    // InitKindTable.
    const auto cases = std::to_array<Case>({
        {58, 1, 3},
        {59, 2, 3},
        {60, 3, 2},
        {61, 4, 3},
        {62, 5, 2},
        {63, 7, 3},
        {64, 6, 3},
        {65, 8, 3},
        {66, 9, 1},
        {67, 10, 3},
        {68, 11, 3},
        {69, 12, 3},
        {70, 13, 3},
        {71, 14, 3},
        {72, 15, 2},
    });
    for (const Case& c : cases) {
        EXPECT_EQ(IsBuildOrder(c.code), 1) << c.code;
        EXPECT_EQ(BuildOrderKind(c.code), c.kind) << c.code;
        EXPECT_EQ(BuildOrderSide(c.code), c.side) << c.code;
    }
    // 57 and 73 are the neighbours just outside the construction range of 58 to 72. Both are
    // production codes, so this also keeps the two families apart.
    for (int code : {0, 37, 57, 73, 76, 77}) {
        EXPECT_EQ(IsBuildOrder(code), 0) << code;
        EXPECT_EQ(BuildOrderKind(code), 0) << code;
        EXPECT_EQ(BuildOrderSide(code), 0) << code;
    }
}

// --- the setters -----------------------------------------------------------------

struct Pending {
    // The four words a setter may write are compared together, so a field that should have kept
    // its value is checked along with those that should have changed.
    int32_t order, x, y, source;
    bool operator==(const Pending&) const = default;
};

Pending PendingOf(const _Char& object) { return {object.order, object.orderX, object.orderY, object.orderSource}; }

// GoogleTest picks this operator up by argument-dependent lookup and prints the fields when a
// comparison fails, in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Pending& p) {
    return out << "{" << p.order << ", " << p.x << ", " << p.y << ", " << p.source << "}";
}

// Values the setter calls below do not ask for: the cell is 11, 12 where they pass 7, 9, and 99
// lies beyond the order codes. An object that still equals this after a refused call was not
// written.
constexpr Pending Untouched{99, 11, 12, 5};

// Rewinds the object that all rows of a table share, so that leftovers from the previous setter
// can neither satisfy nor spoil the next comparison.
void Preset(_Char& object) {
    object.order = Untouched.order;
    object.orderX = Untouched.x;
    object.orderY = Untouched.y;
    object.orderSource = Untouched.source;
}

// Three farmers stand for the states an id can be in: live, in the table without hit points, and
// freed. The tests give orders to the live one and expect the other two to be refused.
class OrderSetters : public CharFixture {
  protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it has to be called explicitly, before
        // any object is made.
        CharFixture::SetUp();
        live = MakeTestChar(KIND_FARMER, 3, 4, 1);
        dying = MakeTestChar(KIND_FARMER, 5, 4, 1);
        released = MakeTestChar(KIND_FARMER, 6, 4, 1);
        Preset(TestCharAt(live));
        Preset(TestCharAt(dying));
        // Having no hit points is enough to make the setters refuse this object. Its id stays
        // allocated, unlike the released one, so its fields can still be read back.
        TestCharAt(dying).hp = 0;
        // The tests of this fixture allocate nothing afterwards, so the id stays released while
        // they run.
        FreeChar(released);
    }
    // Ids a setter must leave alone: a dying object, a released id and ids
    // outside 1-599.
    std::vector<int> Ignored() const { return {dying, released, 0, -1, 600, 70000}; }

    int live = 0, dying = 0, released = 0;
};

TEST_F(OrderSetters, CellOrdersAreClampedOntoTheMapExceptTheDrop) {
    using Setter = int (*)(int, int, int, int);
    struct Case {
        const char* name;
        Setter set;
        int32_t code;
        // False for the drop alone, which must store a cell off the map exactly as it was given.
        bool clamped;
    };
    // The setters share one signature, so each row pairs a function with the code it must store. A
    // setter that stores its neighbour's code fails under its own name.
    const auto cases = std::to_array<Case>({
        {"Move", SetOrderMove, ORDER_MOVE, true},
        {"Rally", SetOrderRally, ORDER_RALLY, true},
        {"Conquer", SetOrderConquer, ORDER_CONQUER, true},
        {"Attack", SetOrderAttack, ORDER_ATTACK, true},
        {"Nuclear", SetOrderNuclear, ORDER_NUCLEAR, true},
        {"HealAt", SetOrderHealAt, ORDER_HEAL_AT, true},
        {"Transform", SetOrderTransform, ORDER_TRANSFORM, true},
        {"Betray", SetOrderBetray, ORDER_BETRAY, true},
        {"Thunder", SetOrderThunder, ORDER_THUNDER, true},
        {"Earth", SetOrderEarth, ORDER_EARTH, true},
        {"Harvest", SetOrderHarvest, ORDER_HARVEST, true},
        {"Goto", SetOrderGoto, ORDER_GOTO, true},
        {"BuildHq", SetOrderBuildHq, ORDER_BUILD_HQ, true},
        {"BuildBarrack", SetOrderBuildBarrack, ORDER_BUILD_BARRACK, true},
        {"BuildStatic", SetOrderBuildStatic, ORDER_BUILD_STATIC, true},
        {"BuildStorehouse", SetOrderBuildStorehouse, ORDER_BUILD_STOREHOUSE, true},
        {"BuildGuardTower", SetOrderBuildGuardTower, ORDER_BUILD_GUARDTOWER, true},
        {"BuildHeavyMaker", SetOrderBuildHeavyMaker, ORDER_BUILD_HEAVYMAKER, true},
        {"BuildShipyard", SetOrderBuildShipyard, ORDER_BUILD_SHIPYARD, true},
        {"BuildSpecialMaker", SetOrderBuildSpecialMaker, ORDER_BUILD_SPECIALMAKER, true},
        {"BuildMine", SetOrderBuildMine, ORDER_BUILD_MINE, true},
        {"BuildAirMaker", SetOrderBuildAirMaker, ORDER_BUILD_AIRMAKER, true},
        {"BuildTemple", SetOrderBuildTemple, ORDER_BUILD_TEMPLE, true},
        {"BuildFireHouse", SetOrderBuildFireHouse, ORDER_BUILD_FIREHOUSE, true},
        {"BuildStable", SetOrderBuildStable, ORDER_BUILD_STABLE, true},
        {"BuildWarTemple", SetOrderBuildWarTemple, ORDER_BUILD_WARTEMPLE, true},
        {"BuildCannonTower", SetOrderBuildCannonTower, ORDER_BUILD_CANNONTOWER, true},
        {"Drop", SetOrderDrop, ORDER_DROP, false},
    });
    constexpr int LastX = TestMapWidth - 1, LastY = TestMapHeight - 1;
    for (const Case& c : cases) {
        _Char& object = TestCharAt(live);
        Preset(object);
        EXPECT_EQ(c.set(live, 7, 9, SRC_COMMAND), 1) << c.name;
        EXPECT_EQ(PendingOf(object), (Pending{c.code, 7, 9, SRC_COMMAND})) << c.name;
        // Two calls cover all four map edges. With -5, 200 the column rises to 0 and the row falls
        // to LastY; with 25, -3 further down the column falls to LastX and the row rises to 0. The
        // drop keeps both pairs unchanged.
        EXPECT_EQ(c.set(live, -5, 200, SRC_AUTO), 1) << c.name;
        EXPECT_EQ(PendingOf(object),
                  (c.clamped ? Pending{c.code, 0, LastY, SRC_AUTO} : Pending{c.code, -5, 200, SRC_AUTO}))
            << c.name;
        EXPECT_EQ(c.set(live, 25, -3, SRC_COMMAND), 1) << c.name;
        EXPECT_EQ(PendingOf(object),
                  (c.clamped ? Pending{c.code, LastX, 0, SRC_COMMAND} : Pending{c.code, 25, -3, SRC_COMMAND}))
            << c.name;
        EXPECT_EQ(object.action, ACTION_IDLE) << c.name << ": a setter only writes the pending order";
        for (int id : Ignored()) {
            EXPECT_EQ(c.set(id, 7, 9, SRC_COMMAND), 0) << c.name << " id " << id;
        }
        // The answer 0 alone would not reveal a setter that writes first and refuses afterwards,
        // so the dying object's fields are compared as well.
        EXPECT_EQ(PendingOf(TestCharAt(dying)), Untouched) << c.name;
    }
}

TEST_F(OrderSetters, OnAMapOfNoSizeACellBecomesTheCorner) {
    // With a size of 0 the last column and row work out as -1. The lower limit has to win over the
    // upper one, so that 5 ends at 0 and not at -1; -5 rises to 0 as usual.
    MapHeader.width = 0;
    MapHeader.height = 0;
    EXPECT_EQ(SetOrderMove(live, 5, -5, SRC_COMMAND), 1);
    EXPECT_EQ(PendingOf(TestCharAt(live)), (Pending{ORDER_MOVE, 0, 0, SRC_COMMAND}));
}

TEST_F(OrderSetters, CodeOrdersKeepTheCellThatWasPending) {
    using Setter = int (*)(int, int);
    struct Case {
        const char* name;
        Setter set;
        int32_t code;
        // False for the stop, whose wrapper returns a fixed 0 that says nothing about the setter,
        // so the answer checks are skipped for it.
        bool answers;
    };
    // The stop answers nothing; the table reads its effect only.
    const Setter stop = [](int id, int source) {
        SetOrderStop(id, source);
        return 0;
    };
    // None of these setters receives a cell, so the table needs only the code each must store. The
    // lambda for the stop captures nothing and therefore converts to the same function pointer
    // type as the others.
    const auto cases = std::to_array<Case>({
        {"Stop", stop, ORDER_STOP, false},
        {"Cancel", SetOrderCancel, ORDER_CANCEL, true},
        {"RideOut", SetOrderRideOut, ORDER_RIDEOUT, true},
        {"MassHeal", SetOrderMassHeal, ORDER_MASSHEAL, true},
        {"BuildMenu1", SetOrderBuildMenu1, ORDER_BUILD_MENU1, true},
        {"BuildMenu2", SetOrderBuildMenu2, ORDER_BUILD_MENU2, true},
        {"Repair", SetOrderRepair, ORDER_REPAIR, true},
        {"Sell", SetOrderSell, ORDER_SELL, true},
        {"Conceal", SetOrderConceal, ORDER_CONCEAL, true},
        {"MineDetect", SetOrderMineDetect, ORDER_MINEDETECT, true},
        {"MinePattern1", SetOrderMinePattern1, ORDER_MINEPATTERN1, true},
        {"MinePattern2", SetOrderMinePattern2, ORDER_MINEPATTERN2, true},
        {"MinePattern3", SetOrderMinePattern3, ORDER_MINEPATTERN3, true},
        {"TrainFarmer", SetOrderTrainFarmer, ORDER_TRAIN_FARMER, true},
        {"TrainArcher", SetOrderTrainArcher, ORDER_TRAIN_ARCHER, true},
        {"TrainGunner", SetOrderTrainGunner, ORDER_TRAIN_GUNNER, true},
        {"TrainTank", SetOrderTrainTank, ORDER_TRAIN_TANK, true},
        {"TrainHeavyWarShip", SetOrderTrainHeavyWarShip, ORDER_TRAIN_HEAVYWARSHIP, true},
        {"TrainTransportShip", SetOrderTrainTransportShip, ORDER_TRAIN_TRANSPORTSHIP, true},
        {"TrainHorseman", SetOrderTrainHorseman, ORDER_TRAIN_HORSEMAN, true},
        {"TrainWarBuda", SetOrderTrainWarBuda, ORDER_TRAIN_WARBUDA, true},
        {"TrainBullCart", SetOrderTrainBullCart, ORDER_TRAIN_BULLCART, true},
        {"TrainLightWarShip", SetOrderTrainLightWarShip, ORDER_TRAIN_LIGHTWARSHIP, true},
        {"TrainTorpedo", SetOrderTrainTorpedo, ORDER_TRAIN_TORPEDO, true},
        {"TrainFootman", SetOrderTrainFootman, ORDER_TRAIN_FOOTMAN, true},
        {"TrainConqueror", SetOrderTrainConqueror, ORDER_TRAIN_CONQUEROR, true},
        {"TrainMineLayer", SetOrderTrainMineLayer, ORDER_TRAIN_MINELAYER, true},
        {"TrainAirTransport", SetOrderTrainAirTransport, ORDER_TRAIN_AIRTRANSPORT, true},
        {"TrainBomber", SetOrderTrainBomber, ORDER_TRAIN_BOMBER, true},
        {"TrainRocketFlyer", SetOrderTrainRocketFlyer, ORDER_TRAIN_ROCKETFLYER, true},
        {"TrainHealBuda", SetOrderTrainHealBuda, ORDER_TRAIN_HEALBUDA, true},
        {"TrainCannonTank", SetOrderTrainCannonTank, ORDER_TRAIN_CANNONTANK, true},
        {"TrainSamTank", SetOrderTrainSamTank, ORDER_TRAIN_SAMTANK, true},
        {"TrainNuclearBomber", SetOrderTrainNuclearBomber, ORDER_TRAIN_NUCLEARBOMBER, true},
        {"TrainRocketShip", SetOrderTrainRocketShip, ORDER_TRAIN_ROCKETSHIP, true},
        {"TrainTorpedoShip", SetOrderTrainTorpedoShip, ORDER_TRAIN_TORPEDOSHIP, true},
    });
    for (const Case& c : cases) {
        _Char& object = TestCharAt(live);
        Preset(object);
        const int answer = c.set(live, SRC_COMMAND);
        if (c.answers) {
            EXPECT_EQ(answer, 1) << c.name;
        }
        // The cell must still be the 11, 12 that Preset wrote, because a setter that cleared it
        // would lose what an earlier order left there.
        EXPECT_EQ(PendingOf(object), (Pending{c.code, Untouched.x, Untouched.y, SRC_COMMAND})) << c.name;
        // Calling again with the other source shows that the source follows the argument and is
        // neither fixed nor kept from the first call.
        c.set(live, SRC_AUTO);
        EXPECT_EQ(object.orderSource, SRC_AUTO) << c.name;
        for (int id : Ignored()) {
            const int ignored = c.set(id, SRC_COMMAND);
            if (c.answers) {
                EXPECT_EQ(ignored, 0) << c.name << " id " << id;
            }
        }
        // For the stop this is the only evidence of a refusal, as its wrapper's answer carries
        // none.
        EXPECT_EQ(PendingOf(TestCharAt(dying)), Untouched) << c.name;
    }
}

TEST_F(OrderSetters, TargetAndRallyResetOrdersWriteTheirFixedWords) {
    using Setter = int (*)(int, int);
    struct Case {
        const char* name;
        Setter set;
        Pending want;
    };
    // The x word doubles as a target id: attacking object 42 stores 42 there and clears y to 0,
    // while the heal stores 42 and leaves y at 12. The rally reset shares the code of the plain
    // rally but stores -1, -1, a cell the clamped setter cannot produce. The lambdas fix the
    // target so that these setters fit the two-argument column.
    const auto cases = std::to_array<Case>({
        {"AttackObject",
         [](int id, int s) { return SetOrderAttackObject(id, 42, s); },
         {ORDER_ATTACK_OBJECT, 42, 0, SRC_COMMAND}},
        // The heal keeps the row that was pending.
        {"Heal", [](int id, int s) { return SetOrderHeal(id, 42, s); }, {ORDER_HEAL, 42, Untouched.y, SRC_COMMAND}},
        {"RallyReset", SetOrderRallyReset, {ORDER_RALLY, -1, -1, SRC_COMMAND}},
    });
    for (const Case& c : cases) {
        _Char& object = TestCharAt(live);
        Preset(object);
        EXPECT_EQ(c.set(live, SRC_COMMAND), 1) << c.name;
        EXPECT_EQ(PendingOf(object), c.want) << c.name;
        for (int id : Ignored()) EXPECT_EQ(c.set(id, SRC_COMMAND), 0) << c.name << " id " << id;
        EXPECT_EQ(PendingOf(TestCharAt(dying)), Untouched) << c.name;
    }
}

// --- taking an order ---------------------------------------------------------------

// A leaf that records the operations taking an order calls.
struct Call {
    std::string what;
    // Hold the cell for operations that take one. SpecialCommand puts its code in a and leaves b
    // at 0, and SetMainMenu leaves both at 0.
    int a, b;
    bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Call& c) { return out << c.what << "(" << c.a << ", " << c.b << ")"; }

// Replaces the operations with recorders that do nothing else, so the fields TakeOrder changes by
// itself can be seen without the effects of a real walk or harvest. It is a real _Char otherwise,
// and TakeOrder runs unchanged.
class OrderProbe final : public _Char {
  public:
    OrderProbe(int newId, int cellX, int cellY, int player, int32_t traits) : _Char(newId, cellX, cellY, player) {
        kind = KIND_ARCHER;
        flags = traits;
        maxHp = 100;
        // TakeOrder refuses an object without hit points, so a probe must start alive for its
        // cases to reach the mapping.
        hp = 100;
        CountIn();
    }
    int MoveTo(int cellX, int cellY) override { return Note("MoveTo", cellX, cellY); }
    int StartHarvest(int cellX, int cellY) override { return Note("StartHarvest", cellX, cellY); }
    int SetTargetAt(int cellX, int cellY) override { return Note("SetTargetAt", cellX, cellY); }
    int SpecialCommand(int code) override { return Note("SpecialCommand", code, 0); }
    void SetMainMenu() override { Note("SetMainMenu", 0, 0); }
    // Hands back the number set by the case, not just 0 or 1, because the order is accepted on
    // exactly 1 and a case needs to answer 2.
    int IsLaunchReady() override { return launchReady; }

    std::vector<Call> calls;
    int launchReady = 0;

  private:
    // Appends in call order, so comparing the lists also fixes the sequence and catches an
    // operation called twice. The 1 is passed on as the answer by the overrides that return one.
    int Note(const char* what, int a, int b) {
        calls.push_back({what, a, b});
        return 1;
    }
};

// Fills the table slot by hand so that the object has the probe type. The table owns it, so the
// returned reference holds only until the slot is cleared or refilled.
OrderProbe& MakeProbe(int x, int y, int player, int32_t traits) {
    const int id = AllocCharId();
    CharTable[id] = std::make_unique<OrderProbe>(id, x, y, player, traits);
    // The downcast holds because the line above has just put an OrderProbe into this slot.
    return static_cast<OrderProbe&>(*CharTable[id]);
}

constexpr int32_t StartAction = 77;  // no action of any kind: shows "unchanged"
constexpr int32_t StartStep = 5;
// The two differ from each other, from the probe's start cell 2, 2 and from the preset goto of -9,
// so swapped or missing coordinates show up. Orders aimed at an object read OrderX as the id 6.
constexpr int OrderX = 6, OrderY = 7;

// What an object holds after taking one order.
struct Taken {
    // The progress is read from buttons[0], the slot that production and construction orders set
    // back to 0.
    int32_t action, step, actionSource, gotoX, gotoY, progress;
    bool operator==(const Taken&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Taken& t) {
    return out << "{action " << t.action << ", step " << t.step << ", source " << t.actionSource << ", goto " << t.gotoX
               << "," << t.gotoY << ", progress " << t.progress << "}";
}

// One order and the whole outcome expected of it. The defaults describe an order that is taken
// with the answer 1 but leaves action, step, source, goto cell and progress at their starting
// values, so a row states only what differs.
struct MappingCase {
    const char* what;
    int32_t flags;
    int32_t code;
    int32_t power = 100;
    int32_t passengers = 0;
    int launchReady = 0;
    int taken = 1;  // the answer
    int32_t action = StartAction;
    int32_t step = StartStep;
    bool accepted = false;  // actionSource becomes the order's
    bool gotoSet = false;   // gotoX/gotoY = the order's cell
    bool progressCleared = false;
    std::vector<Call> calls = {};
    int32_t pendingOrder = 0;  // what taking it left for the next tick
};

// A dropped order answers 0 and leaves the object as it was, yet its code is still consumed, as
// pendingOrder stays 0. This differs from a busy or dead object, where the order remains pending.
MappingCase Dropped(const char* what, int32_t flags, int32_t code) {
    MappingCase c{what, flags, code};
    c.taken = 0;
    return c;
}

// An accepted order hands its source to the action. The step is expected to stay at 5 unless a row
// passes another, such as 40 for an attack or 10 for construction.
MappingCase Acts(const char* what, int32_t flags, int32_t code, int32_t action, int32_t step = StartStep,
                 std::vector<Call> calls = {}) {
    MappingCase c{what, flags, code};
    c.action = action;
    c.step = step;
    c.accepted = true;
    c.calls = std::move(calls);
    return c;
}

class TakeOrderMapping : public CharFixture {
  protected:
    // Makes a new probe for each case, so no fields carry over between rows. It gives each
    // compared field a known start value, takes the order once, then compares the fields, the
    // recorded calls and what is left of the order.
    void Check(const MappingCase& c) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        OrderProbe& object = MakeProbe(2, 2, 1, c.flags);
        object.action = StartAction;
        object.step = StartStep;
        // The action starts as automatic and the order arrives as a command, so the source changes
        // only if the order was accepted.
        object.actionSource = SRC_AUTO;
        object.gotoX = -9;
        object.gotoY = -9;
        // The start value must not be 0, or a progress that was cleared could not be told from one
        // left alone.
        object.buttons[0] = 4;
        object.power = c.power;
        object.passengerCount = c.passengers;
        object.launchReady = c.launchReady;
        // The order is written straight into the fields and not through a setter, so codes such as
        // 51, 77 or -4 can be tried as well.
        object.order = c.code;
        object.orderX = OrderX;
        object.orderY = OrderY;
        object.orderSource = SRC_COMMAND;

        EXPECT_EQ(object.TakeOrder(), c.taken) << c.what;
        const Taken want{c.action,
                         c.step,
                         c.accepted ? SRC_COMMAND : SRC_AUTO,
                         c.gotoSet ? OrderX : -9,
                         c.gotoSet ? OrderY : -9,
                         c.progressCleared ? 0 : 4};
        const Taken got{object.action, object.step, object.actionSource, object.gotoX, object.gotoY, object.buttons[0]};
        EXPECT_EQ(got, want) << c.what;
        EXPECT_EQ(object.calls, c.calls) << c.what;
        EXPECT_EQ(object.order, c.pendingOrder) << c.what << ": the code is cleared, or replaced by the stop it led to";
        // Only the code is consumed. The cell stays at 6, 7 even when the order is dropped, so an
        // action can go on reading it.
        EXPECT_EQ(object.orderX, OrderX) << c.what;
        EXPECT_EQ(object.orderY, OrderY) << c.what;
    }
};

TEST_F(TakeOrderMapping, AUnitTurnsEachCodeIntoItsAction) {
    constexpr int32_t Unit = CF_UNIT;
    const Call moveTo{"MoveTo", OrderX, OrderY};
    // Where a trait decides, the rows come in pairs: an attack with CF_CAN_ATTACK starts at step
    // 40, and the same code without it is dropped. The harvest is accepted but keeps the action
    // and step, because it hands over to StartHarvest, which the probe only records. Mine patterns
    // 1 to 3 set their action and also call SpecialCommand with 14 to 16.
    std::vector<MappingCase> cases = {
        Acts("stop", Unit, ORDER_STOP, ACTION_STOP),
        Dropped("back to the main menu is a panel code", Unit, ORDER_MENU_MAIN),
        Acts("move to an empty cell", Unit, ORDER_MOVE, ACTION_MOVE, StartStep, {moveTo}),
        Acts("attack a cell", Unit | CF_CAN_ATTACK, ORDER_ATTACK, ACTION_ATTACK, 40),
        Dropped("attack a cell, unarmed", Unit, ORDER_ATTACK),
        Acts("attack an object", Unit | CF_CAN_ATTACK, ORDER_ATTACK_OBJECT, ACTION_ATTACK, 40),
        Dropped("attack an object, unarmed", Unit, ORDER_ATTACK_OBJECT),
        Dropped("heal an object, no healer", Unit, ORDER_HEAL),
        Acts("die", Unit, ORDER_DIE, ACTION_DIE),
        Acts("remove", Unit, ORDER_REMOVE, ACTION_REMOVE),
        Dropped("construction is an action only", Unit, ACTION_UNDER_CONSTRUCTION),
        Dropped("second harvest button", Unit | CF_HARVESTER, ORDER_HARVEST2),
        Acts("harvest", Unit | CF_HARVESTER, ORDER_HARVEST, StartAction, StartStep, {{"StartHarvest", OrderX, OrderY}}),
        Dropped("harvest, no harvester", Unit, ORDER_HARVEST),
        Acts("repair", Unit | CF_REPAIRABLE, ORDER_REPAIR, ORDER_REPAIR),
        Dropped("repair, not repairable", Unit, ORDER_REPAIR),
        Acts("mine pattern 1", Unit, ORDER_MINEPATTERN1, ORDER_MINEPATTERN1, StartStep, {{"SpecialCommand", 14, 0}}),
        Acts("mine pattern 2", Unit, ORDER_MINEPATTERN2, ORDER_MINEPATTERN2, StartStep, {{"SpecialCommand", 15, 0}}),
        Acts("mine pattern 3", Unit, ORDER_MINEPATTERN3, ORDER_MINEPATTERN3, StartStep, {{"SpecialCommand", 16, 0}}),
        Dropped("sell is for buildings", Unit, ORDER_SELL),
        Acts("conquer", Unit, ORDER_CONQUER, ORDER_CONQUER, 40, {{"SetTargetAt", OrderX, OrderY}}),
        Acts("conceal", Unit, ORDER_CONCEAL, ORDER_CONCEAL),
        Dropped("boarding is an action only", Unit, ACTION_BOARD),
        Dropped("build menu 1 is a panel code", Unit, ORDER_BUILD_MENU1),
        Dropped("build menu 2 is a panel code", Unit, ORDER_BUILD_MENU2),
        Acts("hold", Unit, ORDER_HOLD, ORDER_HOLD),
        Acts("heal at a cell", Unit | CF_HEALER, ORDER_HEAL_AT, ORDER_HEAL_AT, 40),
        Dropped("heal at a cell, no healer", Unit, ORDER_HEAL_AT),
        Acts("mass heal", Unit, ORDER_MASSHEAL, ORDER_MASSHEAL),
        Acts("mine detection", Unit, ORDER_MINEDETECT, ORDER_MINEDETECT),
        Dropped("nuclear attack, not ready", Unit, ORDER_NUCLEAR),
        Dropped("nuclear attack running is an action only", Unit, ACTION_NUCLEAR),
        Dropped("rally is for buildings", Unit, ORDER_RALLY),
        Dropped("production is for buildings", Unit | CF_PRODUCER, ORDER_TRAIN_FARMER),
        Dropped("51 means nothing", Unit, 51),
        Dropped("beyond the codes", Unit, 77),
        Dropped("a negative code", Unit, -4),
    };
    // The order names id 6, which is no live object: the healer stops next tick.
    MappingCase heal = Acts("heal an object", Unit | CF_HEALER, ORDER_HEAL, ORDER_HEAL_AT, 40);
    // The target id is 6 because the heal reads it from the x word. The order still counts as
    // taken and the action is set; the stop is then left as the new pending order, so the code
    // does not end at 0 here.
    heal.pendingOrder = ORDER_STOP;
    cases.push_back(heal);
    // Back to the main menu; the action and its source stay.
    MappingCase cancel{"cancel", Unit, ORDER_CANCEL};
    // This is taken with the answer 1 but not marked accepted, which is why Acts is not used. A
    // building treats the same code differently and makes it its action.
    cancel.calls = {{"SetMainMenu", 0, 0}};
    cases.push_back(cancel);
    // Unload all passengers, with and without anybody aboard.
    MappingCase rideOut = Acts("ride out with a passenger", Unit, ORDER_RIDEOUT, ORDER_RIDEOUT);
    rideOut.passengers = 1;
    cases.push_back(rideOut);
    cases.push_back(Dropped("ride out with nobody aboard", Unit, ORDER_RIDEOUT));
    // Scripted move, unload here and carrier drop remember the cell.
    for (int32_t code : {ORDER_GOTO, ORDER_UNLOAD_HERE, ORDER_DROP}) {
        MappingCase c = Acts("remembers the cell", Unit, code, code);
        c.gotoSet = true;
        // Unloading stores the cell without starting a walk, whereas the scripted move and the
        // drop call MoveTo at once.
        if (code != ORDER_UNLOAD_HERE) c.calls = {moveTo};
        cases.push_back(c);
    }
    // Spells need 35 power.
    for (int32_t code : {ORDER_THUNDER, ORDER_EARTH, ORDER_TRANSFORM, ORDER_BETRAY}) {
        MappingCase enough = Acts("spell with 35 power", Unit, code, code, 40);
        // The limit is inclusive: 35 starts the spell at step 40, and 34 drops it.
        enough.power = 35;
        cases.push_back(enough);
        MappingCase low = Dropped("spell with 34 power", Unit, code);
        low.power = 34;
        cases.push_back(low);
    }
    // Readiness comes from IsLaunchReady, not from a trait flag. The order's own code does not
    // become the action here; it leads to ACTION_NUCLEAR.
    MappingCase nuclear = Acts("nuclear attack, ready", Unit, ORDER_NUCLEAR, ACTION_NUCLEAR, 40);
    nuclear.launchReady = 1;
    cases.push_back(nuclear);
    MappingCase notOne = Dropped("nuclear attack, ready answers 2", Unit, ORDER_NUCLEAR);
    // The answer is compared with 1 and not tested for being non-zero, so 2 counts as not ready.
    notOne.launchReady = 2;
    cases.push_back(notOne);
    // Any unit walks to a construction site; the kind decides whether it builds.
    for (int32_t code : {ORDER_BUILD_HQ, ORDER_BUILD_MINE, ORDER_BUILD_CANNONTOWER}) {
        MappingCase c = Acts("build", Unit, code, code, 10, {moveTo});
        // The 4 in buttons[0] must go to 0, or construction would begin with progress left over
        // from earlier work.
        c.progressCleared = true;
        cases.push_back(c);
    }
    for (const MappingCase& c : cases) Check(c);
}

TEST_F(TakeOrderMapping, ABuildingTakesOnlyItsOwnCodes) {
    constexpr int32_t Building = CF_BUILDING;
    // Carries several traits at once, so a drop shows that being a building is what refuses the
    // order and not a missing flag.
    constexpr int32_t Everything = CF_BUILDING | CF_CAN_ATTACK | CF_HEALER | CF_HARVESTER | CF_REPAIRABLE;
    // Some codes lead elsewhere than on a unit. Cancel becomes the building's action without a
    // SetMainMenu call, selling is accepted, and a rally ends in ACTION_STOP. Production without
    // CF_PRODUCER is dropped.
    std::vector<MappingCase> cases = {
        Acts("stop", Building, ORDER_STOP, ACTION_STOP),
        Acts("cancel", Building, ORDER_CANCEL, ORDER_CANCEL),
        Dropped("back to the main menu", Building, ORDER_MENU_MAIN),
        Dropped("move", Everything, ORDER_MOVE),
        Acts("attack a cell", Building | CF_CAN_ATTACK, ORDER_ATTACK, ACTION_ATTACK, 40),
        Dropped("attack a cell, unarmed", Building, ORDER_ATTACK),
        Acts("attack an object", Building | CF_CAN_ATTACK, ORDER_ATTACK_OBJECT, ACTION_ATTACK, 40),
        Dropped("attack an object, unarmed", Building, ORDER_ATTACK_OBJECT),
        Dropped("heal", Everything, ORDER_HEAL),
        Acts("die", Building, ORDER_DIE, ACTION_DIE),
        Acts("remove", Building, ORDER_REMOVE, ACTION_REMOVE),
        Dropped("harvest", Everything, ORDER_HARVEST),
        Acts("repair", Building | CF_REPAIRABLE, ORDER_REPAIR, ORDER_REPAIR),
        Dropped("repair, not repairable", Building, ORDER_REPAIR),
        Dropped("mine pattern", Everything, ORDER_MINEPATTERN1),
        Acts("sell", Building, ORDER_SELL, ORDER_SELL),
        Dropped("conquer", Everything, ORDER_CONQUER),
        Dropped("conceal", Everything, ORDER_CONCEAL),
        Dropped("goto", Everything, ORDER_GOTO),
        Dropped("drop", Everything, ORDER_DROP),
        Dropped("hold", Everything, ORDER_HOLD),
        Dropped("heal at", Everything, ORDER_HEAL_AT),
        Dropped("mass heal", Everything, ORDER_MASSHEAL),
        Dropped("mine detection", Everything, ORDER_MINEDETECT),
        // The building level keeps the rally point from orderX/orderY.
        Acts("rally", Building, ORDER_RALLY, ACTION_STOP),
        Dropped("production, no producer", Building, ORDER_TRAIN_ARCHER),
        Dropped("51 on a producer", Building | CF_PRODUCER, 51),
        Dropped("build", Everything | CF_PRODUCER, ORDER_BUILD_HQ),
        Dropped("beyond the codes", Building | CF_PRODUCER, 77),
    };
    MappingCase rideOut = Dropped("ride out with a passenger", Everything, ORDER_RIDEOUT);
    // A passenger here and a ready launch below remove the reasons for which a unit would drop
    // these orders, so the refusal rests on the building alone.
    rideOut.passengers = 1;
    cases.push_back(rideOut);
    for (int32_t code : {ORDER_THUNDER, ORDER_TRANSFORM}) cases.push_back(Dropped("spell", Everything, code));
    MappingCase nuclear = Dropped("nuclear attack, ready", Everything, ORDER_NUCLEAR);
    nuclear.launchReady = 1;
    cases.push_back(nuclear);
    // The samples sit at the edges of the production codes: the farmer at 38 and the torpedo ship
    // at 76 are the ends, and the conqueror at 50 and the mine layer at 52 lie on either side of
    // 51, which produces nothing.
    for (int32_t code : {ORDER_TRAIN_FARMER, ORDER_TRAIN_CONQUEROR, ORDER_TRAIN_MINELAYER, ORDER_TRAIN_CANNONTANK,
                         ORDER_TRAIN_SAMTANK, ORDER_TRAIN_TORPEDOSHIP}) {
        MappingCase c = Acts("production", Building | CF_PRODUCER, code, code);
        c.progressCleared = true;
        cases.push_back(c);
    }
    for (const MappingCase& c : cases) Check(c);
}

// --- when an order is taken ------------------------------------------------------

using TakeOrderTiming = CharFixture;

TEST_F(TakeOrderTiming, ABusyUnitKeepsTheLastPendingOrderUntilItIsFree) {
    // The attack flag is needed for the last part: without it the attack would be dropped and the
    // unit would not end in ACTION_ATTACK.
    const int id = MakeTestChar(KIND_ARCHER, 3, 4, 1, CF_UNIT | CF_CAN_ATTACK);
    _Char& unit = TestCharAt(id);
    unit.busy = 1;
    SetOrderMove(id, 8, 8, SRC_COMMAND);
    // Act answers 1 for a busy unit too, so only the order and action fields tell whether the
    // order was taken.
    EXPECT_EQ(unit.Act(), 1);
    EXPECT_EQ(unit.order, ORDER_MOVE);
    EXPECT_EQ(unit.action, ACTION_IDLE);
    // An object holds one pending order, so the attack on 9, 10 replaces the waiting move to 8, 8,
    // which is never carried out.
    SetOrderAttack(id, 9, 10, SRC_COMMAND);
    EXPECT_EQ(unit.TakeOrder(), 0);
    EXPECT_EQ(PendingOf(unit), (Pending{ORDER_ATTACK, 9, 10, SRC_COMMAND}));
    unit.busy = 0;
    EXPECT_EQ(unit.Act(), 1);
    EXPECT_EQ(unit.order, 0);
    EXPECT_EQ(unit.action, ACTION_ATTACK);
    EXPECT_EQ(unit.actionSource, SRC_COMMAND);
}

TEST_F(TakeOrderTiming, NothingIsTakenWithoutAnOrderOrFromTheDeadOrRemoved) {
    struct Case {
        const char* what;
        int32_t order, action, hp, busy;
        int taken;
    };
    // The first row is the one that succeeds on ordinary values. The others vary the order, the
    // action, the hit points or the busy word, and show which of them hold the order back.
    for (const Case& c : std::to_array<Case>({
             {"a stop", ORDER_STOP, ACTION_MOVE, 100, 0, 1},
             {"no order", 0, ACTION_MOVE, 100, 0, 0},
             {"removed", ORDER_STOP, ACTION_REMOVE, 100, 0, 0},
             {"no hit points", ORDER_STOP, ACTION_MOVE, 0, 0, 0},
             {"below 0", ORDER_STOP, ACTION_DIE, -3, 0, 0},
             {"busy", ORDER_STOP, ACTION_MOVE, 100, 1, 0},
             {"busy other than 1 is not busy", ORDER_STOP, ACTION_MOVE, 100, 2, 1},
         })) {
        const int id = MakeTestChar(KIND_ARCHER, 3, 4, 1, CF_UNIT);
        _Char& unit = TestCharAt(id);
        unit.order = c.order;
        unit.action = c.action;
        unit.hp = c.hp;
        unit.busy = c.busy;
        EXPECT_EQ(unit.TakeOrder(), c.taken) << c.what;
        EXPECT_EQ(unit.order, c.taken ? 0 : c.order) << c.what << ": an order not taken stays pending";
        EXPECT_EQ(unit.action, c.taken ? ACTION_STOP : c.action) << c.what;
    }
}

TEST_F(TakeOrderTiming, OnlyACommandOnAUnitCancelsTheSavedOrder) {
    struct Case {
        const char* what;
        int32_t flags, order, source, busy;
        // Expected afterwards: 0 when the new order cancelled the saved one, ORDER_ATTACK when it
        // survived.
        int32_t savedOrder;
    };
    // The third unit has no attack flag, so its order is dropped, and the saved order is cancelled
    // all the same. The cancelling therefore comes before the mapping and does not depend on its
    // result. While busy the order is not looked at, so the saved one survives.
    for (const Case& c : std::to_array<Case>({
             {"commanded move", CF_UNIT, ORDER_MOVE, SRC_COMMAND, 0, 0},
             {"automatic move", CF_UNIT, ORDER_MOVE, SRC_AUTO, 0, ORDER_ATTACK},
             {"commanded but dropped", CF_UNIT, ORDER_ATTACK, SRC_COMMAND, 0, 0},
             {"commanded while busy", CF_UNIT, ORDER_MOVE, SRC_COMMAND, 1, ORDER_ATTACK},
             {"a building keeps it", CF_BUILDING, ORDER_STOP, SRC_COMMAND, 0, ORDER_ATTACK},
         })) {
        const int id = MakeTestChar(KIND_ARCHER, 3, 4, 1, c.flags);
        _Char& object = TestCharAt(id);
        object.savedOrder = ORDER_ATTACK;
        object.order = c.order;
        object.orderSource = c.source;
        object.busy = c.busy;
        object.TakeOrder();
        EXPECT_EQ(object.savedOrder, c.savedOrder) << c.what;
    }
}

TEST_F(TakeOrderTiming, AMoveRunsToArrivalAndItsOwnStopBringsTheUnitBackToIdle) {
    const int id = MakeTestChar(KIND_ARCHER, 3, 4, 1, CF_UNIT);
    _Char& unit = TestCharAt(id);
    SetOrderMove(id, 8, 8, SRC_COMMAND);
    // The root move step arrives at once and leaves a stop for the next tick.
    EXPECT_EQ(unit.Act(), 1);
    EXPECT_EQ(unit.action, ACTION_MOVE);
    // The stop is automatic although the move was a command, and it keeps the cell 8, 8 because a
    // stop order writes none.
    EXPECT_EQ(PendingOf(unit), (Pending{ORDER_STOP, 8, 8, SRC_AUTO}));
    // Taking the stop and falling back to idle happen within this one call, so ACTION_STOP cannot
    // be observed between ticks here.
    EXPECT_EQ(unit.Act(), 1);
    EXPECT_EQ(unit.order, 0);
    EXPECT_EQ(unit.actionSource, SRC_AUTO);
    EXPECT_EQ(unit.action, ACTION_IDLE);  // stopped, then idle at the kind's switch
}

// --- boarding ------------------------------------------------------------------------

TEST_F(TakeOrderMapping, AMoveOntoAnOwnCarrierBoardsItWhenTheRiderFits) {
    struct Case {
        const char* what;
        int32_t riderFlags, carrierFlags;
        int carrierOwner, carrierHp;
        bool boards;
    };
    // The first four rows are the size rule: a small rider fits either carrier, a large one only
    // the large. Each of the other rows breaks one condition: the rider trait, the carrier trait,
    // the owner or the hit points.
    for (const Case& c : std::to_array<Case>({
             {"foot soldier, small carrier", CF_RIDER_SMALL, CF_CARRIER_SMALL, 1, 100, true},
             {"foot soldier, large carrier", CF_RIDER_SMALL, CF_CARRIER_LARGE, 1, 100, true},
             {"vehicle, small carrier", CF_RIDER_LARGE, CF_CARRIER_SMALL, 1, 100, false},
             {"vehicle, large carrier", CF_RIDER_LARGE, CF_CARRIER_LARGE, 1, 100, true},
             {"not a rider", 0, CF_CARRIER_LARGE, 1, 100, false},
             {"not a carrier", CF_RIDER_SMALL, 0, 1, 100, false},
             {"another player's carrier", CF_RIDER_SMALL, CF_CARRIER_SMALL, 2, 100, false},
             {"a dying carrier", CF_RIDER_SMALL, CF_CARRIER_SMALL, 1, 0, false},
         })) {
        // Objects and world are both emptied for each row, so that a carrier from the previous row
        // cannot be found at 6, 7.
        ClearCharTable();
        World.Reset();
        const int carrier = MakeTestChar(KIND_TRANSPORTSHIP, 6, 7, c.carrierOwner, CF_UNIT | c.carrierFlags);
        TestCharAt(carrier).hp = c.carrierHp;
        // Enters the carrier in the ground layer, so that the move order can find it on its target
        // cell.
        SetGroundChar(carrier, 6, 7);
        OrderProbe& rider = MakeProbe(2, 2, 1, CF_UNIT | c.riderFlags);
        rider.step = StartStep;
        // Starts at 0 so that the check below can tell a stored carrier id from a target left
        // alone.
        rider.targetId = 0;
        // The cell is on the map, so the clamp leaves it as it is. Without a pending order the
        // checks that follow would mean nothing, so a failure here ends the test.
        ASSERT_EQ(SetOrderMove(rider.id, 6, 7, SRC_COMMAND), 1);
        EXPECT_EQ(rider.TakeOrder(), 1) << c.what;
        // Boarding replaces the walk: the carrier becomes the target, the step goes from 5 to 40,
        // and TakeOrder makes no MoveTo call of its own.
        if (c.boards) {
            EXPECT_EQ(rider.action, ACTION_BOARD) << c.what;
            EXPECT_EQ(rider.targetId, carrier) << c.what;
            EXPECT_EQ(rider.step, 40) << c.what;
            EXPECT_TRUE(rider.calls.empty()) << c.what;
        } else {
            // When boarding is refused the order is not dropped but falls back to an ordinary move
            // to the carrier's cell, which is why TakeOrder answers 1 on both paths.
            EXPECT_EQ(rider.action, ACTION_MOVE) << c.what;
            EXPECT_EQ(rider.targetId, 0) << c.what;
            EXPECT_EQ(rider.step, StartStep) << c.what;
            EXPECT_EQ(rider.calls, (std::vector<Call>{{"MoveTo", 6, 7}})) << c.what;
        }
        EXPECT_EQ(rider.actionSource, SRC_COMMAND) << c.what;
    }
}

}  // namespace
