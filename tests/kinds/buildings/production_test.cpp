/*
 * Runs production buildings frame by frame and checks what they charge, make, show and order. A
 * test makes a building, sets its owner's money, gives an order or lets the computer player choose
 * one, and runs frames until the building is idle again or a limit is reached. Building and
 * training both charge in a hundred equal steps, and a missing payment holds the work up. Money,
 * census, tech levels and map cells are shared state, so table tests call Fresh before each case
 * that needs a clean world.
 */
#include "kinds/buildings/production_buildings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kinds/workers/workers.h"
#include "tests/kinds/economy_fixture.h"
#include "tests/kinds/failing_allocation.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

class Production : public economy::EconomyFixture {
  protected:
    // The frames, counted from 0, on which the player paid, and what each
    // payment was.
    struct Payments {
        std::vector<int> frames;
        std::vector<int32_t> amounts;
    };
    // Compares the money before and after each frame, so several changes within one frame would
    // count as one payment, and income would appear as a negative amount.
    static Payments RunPaying(int player, int frames) {
        Payments paid;
        for (int t = 0; t < frames; ++t) {
            const int32_t before = Money(player);
            RunFrame();
            if (Money(player) != before) {
                paid.frames.push_back(t);
                paid.amounts.push_back(before - Money(player));
            }
        }
        return paid;
    }
    // Gives one entry fewer than there are frames, and none for an empty or single-entry list.
    static std::vector<int> Gaps(const std::vector<int>& frames) {
        std::vector<int> gaps;
        for (size_t i = 1; i < frames.size(); ++i) gaps.push_back(frames[i] - frames[i - 1]);
        return gaps;
    }
    // Ids come in ascending order from 1, as 0 stands for no object. Ascending doesn't mean oldest
    // first, since ids are reused.
    static std::vector<int> OfKind(int kind) {
        std::vector<int> ids;
        for (int id = 1; id < CharCapacity; ++id)
            if (const _Char* object = CharInUse(id); object != nullptr && object->kind == kind) ids.push_back(id);
        return ids;
    }
    // The count is clamped because it can also hold a special value such as ProgressButtonCount,
    // and must not lead to reading outside the array.
    static std::vector<int32_t> ShownButtons(int id) {
        const _Char& b = At(id);
        return std::vector<int32_t>(b.buttons, b.buttons + std::clamp(b.buttonCount, 0, CharButtonSlots));
    }
};

TEST_F(Production, ABarracksSiteCostsItsPriceAPercentAStepAndSoldWholeGivesItBack) {
    const int id = Make(KIND_BARRACK, 0, 10, 7, 1, 0);
    ASSERT_NE(id, 0);
    Money(1) = 5000;
    const Payments paid = RunPaying(1, 1200);
    ASSERT_EQ(At(id).buildPercent, 100);
    EXPECT_EQ(Money(1), 4000);
    ASSERT_EQ(paid.amounts.size(), 100u);
    EXPECT_TRUE(std::all_of(paid.amounts.begin(), paid.amounts.end(), [](int32_t a) { return a == 10; }));
    // After the first percent a percent comes every step of StepTimeBase x 5
    // ticks and the tick that pays.
    const std::vector<int> gaps = Gaps(paid.frames);
    // The first gap is left out because it doesn't follow the regular rhythm. The hundred payments
    // asserted above guarantee 99 gaps, so begin() + 1 is valid.
    EXPECT_TRUE(std::all_of(gaps.begin() + 1, gaps.end(), [](int g) { return g == StepTimeBase * 5 + 1; }));
    EXPECT_EQ(At(id).action, ACTION_IDLE);
    EXPECT_EQ(At(id).buttonCount, 5);

    // The whole price of 100 x 10 comes back, which takes the money from 4000 to 5000. The sale
    // also has to clear the census and the ground cell, or the map would stay blocked.
    SetOrderSell(id, SRC_COMMAND);
    RunUntil([&] { return CharInUse(id) == nullptr; }, 100);
    EXPECT_EQ(CharInUse(id), nullptr);
    EXPECT_EQ(Money(1), 5000);
    EXPECT_EQ(World.population[1], 0);
    EXPECT_EQ(GetGroundChar(10, 7), 0);
}

TEST_F(Production, ABarrackPaysAnArcherInAHundredStepsAndMakesItBesideItself) {
    const int barrack = Make(KIND_BARRACK, 0, 10, 7, 1);
    // One payment short of the price: 99 x 4 = 396, while an archer costs 400.
    Money(1) = 396;
    RunFrame();
    SetOrderTrainArcher(barrack, SRC_COMMAND);
    // The 99 payments take about 297 frames; the remaining hundred or so show that the building
    // waits and charges nothing more.
    Payments paid = RunPaying(1, 400);
    // 4 a step every 3 ticks; the hundredth step waits for money.
    ASSERT_EQ(paid.amounts.size(), 99u);
    EXPECT_TRUE(std::all_of(paid.amounts.begin(), paid.amounts.end(), [](int32_t a) { return a == 4; }));
    const std::vector<int> gaps = Gaps(paid.frames);
    EXPECT_TRUE(std::all_of(gaps.begin(), gaps.end(), [](int g) { return g == 3; }));
    EXPECT_EQ(At(barrack).action, ORDER_TRAIN_ARCHER);
    EXPECT_EQ(At(barrack).buttonCount, ProgressButtonCount);
    // While training, the first button slot holds the number of steps paid and buttonCount marks
    // this as a progress display.
    EXPECT_EQ(At(barrack).buttons[0], 99);

    // Exactly the missing step. The building goes on from 99 and doesn't start over.
    Money(1) = 4;
    RunUntil([&] { return At(barrack).action == ACTION_IDLE; }, 10);
    EXPECT_EQ(Money(1), 0);
    const std::vector<int> archers = OfKind(KIND_ARCHER);
    ASSERT_EQ(archers.size(), 1u);
    EXPECT_EQ(At(barrack).madeId, archers[0]);
    EXPECT_EQ(At(archers[0]).owner, 1);
    EXPECT_EQ(At(archers[0]).nation, 0);
    EXPECT_EQ(World.population[1], 2);
    EXPECT_EQ(Stage.players[1].count[KIND_ARCHER], 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    RunFrame();
    // The menu returns a frame after the product is made, in place of the progress display.
    EXPECT_EQ(ShownButtons(barrack), (std::vector<int32_t>{11, 12, 6, 32, 28}));
}

TEST_F(Production, AMadeUnitHoldsItsCellBeforeItsFirstTick) {
    // A unit later in the update order than the building must find the
    // cell taken in the very frame the product appears.
    const int barrack = Make(KIND_BARRACK, 0, 10, 7, 1);
    Money(1) = 400;
    RunFrame();
    SetOrderTrainArcher(barrack, SRC_COMMAND);
    // Stops one step before the end, so that the frame which makes the archer can be run by hand.
    RunUntil([&] { return At(barrack).buttonCount == ProgressButtonCount && At(barrack).buttons[0] == 99; }, 400);
    ASSERT_TRUE(OfKind(KIND_ARCHER).empty());
    // Only the barracks acts here. The archer gets no tick of its own, so the cell must have been
    // taken by the building when it made the unit. Ten ticks are enough for one step of 3.
    for (int tick = 0; tick < 10 && OfKind(KIND_ARCHER).empty(); ++tick) At(barrack).Act();
    const std::vector<int> archers = OfKind(KIND_ARCHER);
    ASSERT_EQ(archers.size(), 1u);
    const _Char& archer = At(archers[0]);
    EXPECT_EQ(GetGroundChar(archer.x, archer.y), archers[0]);
    EXPECT_NE(TestCellAttr(archer.x, archer.y, ATTR_UNIT), 0);
    EXPECT_EQ(IsLandFree(archer.x, archer.y), 0);
}

TEST_F(Production, AProductWithNoStorageIsPaidForButLeavesItsIdFree) {
    const int hq = Make(KIND_HQ, 0, 10, 7, 1);
    Money(1) = 700;
    RunFrame();
    // Armed before training starts; it strikes the first nothrow allocation of a farmer's size,
    // made when the hundredth step is paid.
    testing_support::FailNextNothrowAllocation(sizeof(Farmer1));
    SetOrderTrainFarmer(hq, SRC_COMMAND);
    RunFrame();
    ASSERT_EQ(At(hq).action, ORDER_TRAIN_FARMER);
    RunUntil([&] { return At(hq).action == ACTION_IDLE; }, 1000);
    EXPECT_EQ(At(hq).action, ACTION_IDLE);
    EXPECT_EQ(Money(1), 0);  // paid, and nothing comes back
    // No farmer: its id went back to the free ones and the census is as it was.
    EXPECT_EQ(ObjectCount(), 1);
    EXPECT_EQ(ListedCount(), 1);
    EXPECT_EQ(At(hq).madeId, 0);
    EXPECT_EQ(World.population[1], 1);
    EXPECT_EQ(Stage.players[1].count[KIND_FARMER], 0);
    // The statistics count the farmer as produced although none exists, unlike the census above.
    EXPECT_EQ(World.gameStats.produced[1], 1);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().caption, "0000");
    EXPECT_EQ(boxes.Boxes().back().text, "a0000");
}

TEST_F(Production, StepTimeAndPriceFollowTheProductAndTheBuildingsNation) {
    struct Case {
        const char* what;
        int kind;
        int nation;
        int order;
        int ticks;
        int32_t perStep;
    };
    // The ticks are those between two payments, and perStep is one of a hundred payments: 25 a
    // step makes the first nation's heavy warship 2500, and 20 makes the second's 2000.
    for (const Case& c : {
             Case{"heavy warship, first nation", KIND_SHIPYARD, 0, ORDER_TRAIN_HEAVYWARSHIP, 7, 25},
             Case{"heavy warship, second nation", KIND_SHIPYARD, 1, ORDER_TRAIN_HEAVYWARSHIP, 6, 20},
             Case{"mine layer, first nation", KIND_SPECIALMAKER, 0, ORDER_TRAIN_MINELAYER, 2, 8},
             Case{"mine layer, second nation's price", KIND_SPECIALMAKER, 1, ORDER_TRAIN_MINELAYER, 2, 6},
             Case{"nuclear bomber", KIND_AIRMAKER, 1, ORDER_TRAIN_NUCLEARBOMBER, 10, 40},
             Case{"horseman, second nation", KIND_STABLE, 1, ORDER_TRAIN_HORSEMAN, 6, 13},
             Case{"bull cart", KIND_HQ, 0, ORDER_TRAIN_BULLCART, 5, 14},
         }) {
        Fresh();
        const int id = Make(c.kind, c.nation, 10, 7, 1);
        Money(1) = 100000;
        SetOrderTrain(id, c.order, SRC_COMMAND);
        // Time for about ten steps. At least eight are asked for, which leaves room for a late
        // start, and ten stay well short of a finished unit.
        const Payments paid = RunPaying(1, 10 * c.ticks);
        ASSERT_GE(paid.amounts.size(), 8u) << c.what;
        EXPECT_TRUE(std::all_of(paid.amounts.begin(), paid.amounts.end(), [&](int32_t a) { return a == c.perStep; }))
            << c.what;
        const std::vector<int> gaps = Gaps(paid.frames);
        EXPECT_TRUE(std::all_of(gaps.begin(), gaps.end(), [&](int g) { return g == c.ticks; })) << c.what;
    }
}

TEST_F(Production, AnHqsFarmersWalkToTheRallyPointAndWithoutOneStayWhereTheyAppear) {
    const int hq = Make(KIND_HQ, 0, 10, 7, 1);
    Money(1) = 10000;
    SetOrderRally(hq, 16, 3, SRC_COMMAND);
    RunFrame();
    SetOrderTrainFarmer(hq, SRC_COMMAND);
    RunUntil([] { return OfKind(KIND_FARMER).size() == 1; }, 500);
    ASSERT_EQ(OfKind(KIND_FARMER).size(), 1u);
    const int first = OfKind(KIND_FARMER)[0];
    EXPECT_EQ(At(hq).madeId, first);
    // The first free cell of the ring round the used rows 7-8, from the top
    // left.
    EXPECT_EQ((std::pair{At(first).x, At(first).y}), (std::pair{8, 6}));
    EXPECT_EQ(Money(1), 10000 - 700);
    // The rally point is reached only when the farmer is idle on the cell, not while passing over
    // it.
    RunUntil([&] { return At(first).x == 16 && At(first).y == 3 && At(first).action == ACTION_IDLE; }, 800);
    EXPECT_EQ((std::pair{At(first).x, At(first).y}), (std::pair{16, 3}));

    SetOrderRallyReset(hq, SRC_COMMAND);
    RunFrame();
    SetOrderTrainFarmer(hq, SRC_COMMAND);
    RunUntil([] { return OfKind(KIND_FARMER).size() == 2; }, 500);
    ASSERT_EQ(OfKind(KIND_FARMER).size(), 2u);
    // The new farmer may have either the lower or the higher id, so it is found by not being the
    // first.
    const int second = OfKind(KIND_FARMER)[0] == first ? OfKind(KIND_FARMER)[1] : OfKind(KIND_FARMER)[0];
    // Long enough for a walk to show. The zero offsets below rule out a farmer caught between two
    // cells.
    for (int t = 0; t < 100; ++t) RunFrame();
    EXPECT_EQ((std::pair{At(second).x, At(second).y}), (std::pair{8, 6}));
    EXPECT_EQ((std::pair{At(second).offsetX, At(second).offsetY}), (std::pair{0, 0}));
}

TEST_F(Production, AFinishedUnitWithoutALimitOrARoomIsNotMadeAndOnlyTheRoomIsPaidBack) {
    struct Case {
        const char* what;
        bool blockRing;
        bool limitAt99;
        const char* message;
        int32_t spent;
    };
    for (const Case& c : {
             // The two refusals differ in what they cost. At the limit the 99 steps paid, 693 in
             // all, are lost, while without a free cell the whole amount is returned.
             Case{"the unit limit reached", false, true, "limit", 99 * 7},
             Case{"every cell round it taken", true, false, "no room", 0},
         }) {
        Fresh();
        const int hq = Make(KIND_HQ, 0, 10, 7, 1);
        if (c.blockRing)
            for (int y = 6; y <= 9; ++y)
                for (int x = 8; x <= 12; ++x)
                    if (y == 6 || y == 9 || x == 8 || x == 12) SetCellAttr(x, y, ATTR_BLOCKED);
        Money(1) = 1000;
        StatusLine = StatusLineState{};
        SetOrderTrainFarmer(hq, SRC_COMMAND);
        RunUntil([&] { return At(hq).buttons[0] == 99; }, 500);
        // Lowered only after 99 steps, so the order has long been accepted and the check at the
        // end of training is the one that refuses.
        if (c.limitAt99) World.populationLimit[1] = World.population[1];
        RunUntil([&] { return At(hq).action == ACTION_IDLE; }, 20);
        EXPECT_EQ(At(hq).action, ACTION_IDLE) << c.what;
        EXPECT_TRUE(OfKind(KIND_FARMER).empty()) << c.what;
        EXPECT_EQ(Shown(), c.message) << c.what;
        EXPECT_EQ(Money(1), 1000 - c.spent) << c.what;
        // The limit and the ring are restored by hand, so that the next case and later tests find
        // them open.
        World.populationLimit[1] = 600;
        for (int y = 6; y <= 9; ++y)
            for (int x = 8; x <= 12; ++x) SetCellLand(x, y);
    }
}

TEST_F(Production, FlyersAppearOverAFreeAirBlockAndShipsOnFreeWater) {
    const int air = Make(KIND_AIRMAKER, 1, 10, 7, 1);
    int x = 0, y = 0;
    // The returned 1 or 0 says whether a cell was found; x and y are meaningful only after a 1.
    ASSERT_EQ(As<_Producer>(air).FindSpawnCell(x, y), 1);
    EXPECT_EQ((std::pair{x, y}), (std::pair{9, 6}));  // the block from it to 2 cells on
    // With (9, 6) taken in the air the search moves one column on, to a block over columns 10-12
    // that no longer includes it.
    SetAirChar(500, 9, 6);
    ASSERT_EQ(As<_Producer>(air).FindSpawnCell(x, y), 1);
    EXPECT_EQ((std::pair{x, y}), (std::pair{10, 6}));
    Fresh();

    const int yard = Make(KIND_SHIPYARD, 0, 10, 7, 1);
    EXPECT_EQ(As<_Producer>(yard).FindSpawnCell(x, y), 0);  // no water at all
    // Water starts at column 14, so a block of three needs its centre at column 15 or beyond. The
    // ring 5 cells out from (10, 7) is the first to reach that column, and its top row is 2, which
    // gives (15, 2).
    for (int cy = 0; cy < MapHeight(); ++cy)
        for (int cx = 14; cx < MapWidth(); ++cx) SetCellAttr(cx, cy, ATTR_WATER);
    ASSERT_EQ(As<_Producer>(yard).FindSpawnCell(x, y), 1);
    // The first candidate, ring size by ring size and row by row, whose
    // 3 x 3 block round it is all water.
    EXPECT_EQ((std::pair{x, y}), (std::pair{15, 2}));
}

TEST_F(Production, TheMenuFollowsTheOwnersTechLevelOrCap) {
    struct Case {
        int kind;
        int nation;
        int32_t level;
        int32_t cap;
        std::vector<int32_t> shown;
    };
    // The list holds button codes, of which the first three are the same in every row. The level
    // decides for the Hq, barracks, shipyard and heavy maker; the air maker's rows keep level 0
    // and differ by cap. The heavy maker's first row needs its cap of 4, since completing the
    // building would otherwise lift the level to 5 before the menu is filled.
    const std::vector<Case> cases = {
        {KIND_HQ, 0, 3, 8, {11, 12, 6, 26}},
        {KIND_HQ, 1, 4, 8, {11, 12, 6, 27, 63}},
        {KIND_BARRACK, 0, 2, 8, {11, 12, 6, 32, 28}},
        {KIND_BARRACK, 1, 3, 8, {11, 12, 6, 33, 29, 31}},
        {KIND_SHIPYARD, 0, 6, 8, {11, 12, 6, 38, 40}},
        {KIND_SHIPYARD, 0, 7, 8, {11, 12, 6, 38, 40, 36, 43}},
        {KIND_SHIPYARD, 1, 3, 8, {11, 12, 6, 39, 41, 37}},
        {KIND_SHIPYARD, 1, 7, 8, {11, 12, 6, 39, 41, 37, 42}},
        {KIND_HEAVYMAKER, 0, 4, 4, {11, 12, 6, 34}},
        {KIND_HEAVYMAKER, 0, 5, 8, {11, 12, 6, 34, 58, 64}},
        {KIND_HEAVYMAKER, 1, 5, 8, {11, 12, 6, 35, 59}},
        {KIND_SPECIALMAKER, 0, 0, 8, {11, 12, 6, 45, 48}},
        {KIND_SPECIALMAKER, 1, 0, 8, {11, 12, 6, 46}},
        {KIND_AIRMAKER, 0, 0, 5, {11, 12, 6}},
        {KIND_AIRMAKER, 0, 0, 6, {11, 12, 6, 49}},
        {KIND_AIRMAKER, 0, 0, 7, {11, 12, 6, 49, 52}},
        {KIND_AIRMAKER, 1, 0, 7, {11, 12, 6, 50, 53}},
        {KIND_AIRMAKER, 1, 0, 8, {11, 12, 6, 50, 53, 51, 65}},
        {KIND_TEMPLE, 0, 0, 8, {11, 12, 6, 54}},
        {KIND_WARTEMPLE, 1, 0, 8, {11, 12, 6, 57}},
        {KIND_STABLE, 0, 0, 8, {11, 12, 6, 60}},
        {KIND_STABLE, 1, 0, 8, {11, 12, 6, 61}},
    };
    for (const Case& c : cases) {
        Fresh();
        // Set before the frame runs, because that frame fills the buttons from them.
        Stage.players[1].techLevel = c.level;
        Stage.players[1].techCap = c.cap;
        const int id = Make(c.kind, c.nation, 10, 7, 1);
        RunFrame();
        EXPECT_EQ(ShownButtons(id), c.shown)
            << c.kind << " nation " << c.nation << " level " << c.level << " cap " << c.cap;
    }
    // A building with a saved level far outside the table shows the last row.
    Fresh();
    // The level is used to pick a table row, so it has to be brought into range first.
    Stage.players[1].techLevel = 1000;
    const int hq = Make(KIND_HQ, 0, 10, 7, 1);
    RunFrame();
    EXPECT_EQ(At(hq).buttonCount, 5);
}

TEST_F(Production, ACompleteBuildingRaisesItsOwnersTechLevelWithinTheCap) {
    struct Case {
        const char* what;
        int kind;
        int percent;
        int32_t level;
        int32_t cap;
        int32_t after;
    };
    // Each kind has a fixed level: 1 for the Hq, 5 for the heavy maker, 7 for the special maker
    // and 8 for both temples. It is taken only if it is above the current level and not above the
    // cap. A level over the cap is dropped and not cut down: a heavy maker at level 2 with cap 4
    // stays at 2.
    for (const Case& c : {
             Case{"hq", KIND_HQ, 100, 0, 8, 1},
             Case{"hq over the cap", KIND_HQ, 100, 0, 0, 0},
             Case{"heavy maker", KIND_HEAVYMAKER, 100, 2, 5, 5},
             Case{"heavy maker over the cap", KIND_HEAVYMAKER, 100, 2, 4, 2},
             Case{"heavy maker never lowers", KIND_HEAVYMAKER, 100, 8, 8, 8},
             Case{"heavy maker site", KIND_HEAVYMAKER, 40, 2, 8, 2},
             Case{"special maker", KIND_SPECIALMAKER, 100, 5, 7, 7},
             Case{"temple", KIND_TEMPLE, 100, 0, 8, 8},
             Case{"war temple", KIND_WARTEMPLE, 100, 0, 8, 8},
             Case{"temple over the cap", KIND_TEMPLE, 100, 0, 7, 0},
             Case{"barrack", KIND_BARRACK, 100, 3, 8, 3},
         }) {
        Fresh();
        Stage.players[1].techLevel = c.level;
        Stage.players[1].techCap = c.cap;
        // Without money the 40 percent site can't advance, so it stays unfinished during the
        // frame.
        Money(1) = 0;
        Make(c.kind, 0, 10, 7, 1, c.percent);
        RunFrame();
        EXPECT_EQ(Stage.players[1].techLevel, c.after) << c.what;
    }
}

TEST_F(Production, AComputerHqOrdersFarmersOnItsDrawWithinItsQuotas) {
    Stage.players[2].controller = PT_COM;
    const int hq = Make(KIND_HQ, 0, 10, 7, 2);
    // Counts against the quota: with a quota of 3 there is room for another farmer, with a quota
    // of 1 there is none.
    Make(KIND_FARMER, 0, 2, 2, 2);  // one farmer already
    Money(2) = 10000;
    struct Case {
        const char* what;
        uint32_t r;
        int32_t farmers;
        int32_t bullCarts;
        int order;
    };
    for (const Case& c : {
             // A remainder of 0 draws the farmer and 1 the bull cart; with 2 nothing is ordered
             // although both quotas have room.
             Case{"farmer drawn", 0, 3, 0, ORDER_TRAIN_FARMER},
             Case{"farmer drawn, quota full", 0, 1, 0, 0},
             Case{"bull cart drawn", 1, 3, 1, ORDER_TRAIN_BULLCART},
             Case{"bull cart drawn, no quota", 1, 3, 0, 0},
             Case{"nothing drawn", 2, 3, 1, 0},
         }) {
        Stage.players[2].quota[KIND_FARMER] = c.farmers;
        Stage.players[2].quota[KIND_BULLCART] = c.bullCarts;
        // The draw is (FrameRandom + frame + id) % 586, drawing nothing.
        FrameRandom = static_cast<int32_t>((586 * 1000 + c.r - World.frame - static_cast<uint32_t>(hq)) % 586);
        // Wipes the order left by the previous case, so that what is found after the frame comes
        // from this draw.
        At(hq).order = 0;
        RunFrame();
        EXPECT_EQ(At(hq).order, c.order) << c.what;
    }
    // A human's Hq never chooses.
    Stage.players[2].controller = PT_HUMAN;
    // A remainder of 0 with a farmer quota of 3 would make a computer player order one, so the
    // controller alone prevents it.
    FrameRandom = static_cast<int32_t>((586 * 1000 - World.frame - static_cast<uint32_t>(hq)) % 586);
    At(hq).order = 0;
    RunFrame();
    EXPECT_EQ(At(hq).order, 0);
}

TEST_F(Production, ABrokeComputerHqWithoutFarmersSellsWhatWasBuiltButNoHqAndNothingPlaced) {
    Stage.players[2].controller = PT_COM;
    Money(2) = 10000;
    // The third number after the nation is the owner; a trailing 0 starts the building as a site.
    // The Hq and stable here appear complete, while the other two are built up and paid for, and
    // only such buildings may be sold.
    const int placedHq = Make(KIND_HQ, 0, 3, 3, 2);
    const int builtBarrack = Make(KIND_BARRACK, 0, 10, 3, 2, 0);
    const int builtHq = Make(KIND_HQ, 1, 16, 3, 2, 0);
    const int placedStable = Make(KIND_STABLE, 0, 3, 10, 2);
    RunUntil([&] { return At(builtBarrack).buildPercent == 100 && At(builtHq).buildPercent == 100; }, 3000);
    // Started after the others are finished, so at 20 percent it is still under construction when
    // the money runs out.
    const int site = Make(KIND_TEMPLE, 0, 10, 10, 2, 0);
    RunUntil([&] { return At(site).buildPercent == 20; }, 500);
    RunFrame();  // the finished buildings idle
    Stage.players[2].quota[KIND_FARMER] = 2;
    Money(2) = 699;  // less than a farmer
    RunFrame();
    // The order may still be waiting or already be carried out, so both fields count as selling.
    const auto selling = [](int id) { return At(id).order == ORDER_SELL || At(id).action == ORDER_SELL; };
    EXPECT_TRUE(selling(builtBarrack));
    EXPECT_FALSE(selling(placedHq));
    EXPECT_FALSE(selling(builtHq));
    EXPECT_FALSE(selling(placedStable));
    EXPECT_FALSE(selling(site));  // not idle
    EXPECT_NE(At(placedHq).order, ORDER_TRAIN_FARMER);

    // With the money for one it orders a farmer instead.
    Fresh();
    Stage.players[2].controller = PT_COM;
    Stage.players[2].quota[KIND_FARMER] = 2;
    const int hq = Make(KIND_HQ, 0, 3, 3, 2);
    // Exactly the price of a farmer is enough. With no farmer at all the Hq doesn't wait for its
    // draw, unlike one that has some.
    Money(2) = 700;
    FrameRandom = 1;  // not its draw
    RunFrame();
    EXPECT_EQ(At(hq).order, ORDER_TRAIN_FARMER);
}

TEST_F(Production, ABarrackOrdersMoreShootersWhenManyHostileFlyersAreAbout) {
    Stage.players[2].controller = PT_COM;
    Stage.players[2].quota[KIND_ARCHER] = 2;
    // The census is set by hand to fill the quota; no archers stand on the map.
    Stage.players[2].count[KIND_ARCHER] = 2;
    const int barrack = Make(KIND_BARRACK, 0, 10, 7, 2);
    const auto drawArcher = [&] {
        // Solves the draw (FrameRandom + frame + id) % 199 for the remainder 1. The multiple of
        // 199 added first keeps the unsigned subtraction from wrapping below zero.
        FrameRandom = static_cast<int32_t>((199 * 1000 + 1 - World.frame - static_cast<uint32_t>(barrack)) % 199);
        At(barrack).order = 0;
        RunFrame();
        return At(barrack).order == ORDER_TRAIN_ARCHER;
    };
    EXPECT_FALSE(drawArcher());  // the quota is full
    for (int i = 0; i < 6; ++i) {
        // Player 3's armed flyers, put in the air layer by hand. The quota stays at 2, so the new
        // order comes from the threat alone.
        const int flyer = testing_support::MakeTestChar(KIND_BOMBER, 1 + i, 1, 3, CF_FLYING | CF_CAN_ATTACK);
        At(flyer).layer = LAYER_AIR;
    }
    EXPECT_TRUE(drawArcher());  // 2 + 1 against six flyers
    // Only player 2's own mask is changed, and that is enough for its barracks to stop counting
    // the six flyers as hostile.
    Stage.players[2].allyMask |= Stage.players[3].ownBit;
    EXPECT_FALSE(drawArcher());  // allied flyers do not count
}

}  // namespace
