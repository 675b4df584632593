/*
 * Runs a small game world frame by frame and checks what farmers and a bullcart do: harvest,
 * unload goods for money, put up buildings, leave crates when killed, look for crop and fill their
 * menus. A test lays out map cells, players and money, creates its objects and usually gives an
 * order. RunFrame and RunUntil then carry the order out, and the results are read from the
 * worker's fields, the map layers and the shared Stage and World records. Because those records
 * are global, the tests that loop over a case table call Fresh before they set anything up.
 */
#include "kinds/workers/workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sound.h"
#include "tests/kinds/economy_fixture.h"
#include "world/game/treasure.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

class Workers : public economy::EconomyFixture {
  protected:
    // Returns a reference to the live object, so a test can write a field such as goods or madeId
    // in place and the next frame works with the new value.
    static _Farmer& Worker(int id) { return As<_Farmer>(id); }
    // Both corners belong to the ring and the inside is left alone. From (8, 6) to (12, 9) it sets
    // 14 cells: five in the top row, five in the bottom row and two in each row between, so
    // columns 9-11 of rows 7-8 stay as they were.
    static void SetRing(int left, int top, int right, int bottom, int32_t attr) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (y == top || y == bottom || x == left || x == right) SetCellAttr(x, y, attr);
    }
};

TEST_F(Workers, ARipeCellTakesThirteenStrokesAndItsGoodsReachTheHqAsMoney) {
    struct Case {
        const char* what;
        int owner;
        int32_t controller;
        int32_t paid;  // for 400 goods
    };
    // The computer's sum is 19 * 60 = 1140 plus 56, or 1196, and 56 is also what the unloading
    // test expects for 20 goods from a computer's worker at an Hq. The human gets one for one.
    for (const Case& c :
         {Case{"the local human", 1, PT_HUMAN, 400}, Case{"a computer", 2, PT_COM, 19 * 60 + 1 + 45 + 3 * 3 + 1}}) {
        Fresh();
        const int p = c.owner;
        Stage.players[p].controller = c.controller;
        SetCropCell(5, 5, 10);
        TileMap[CellIndex(5, 5)] = 50;
        Make(KIND_HQ, 0, 12, 7, p);
        const int farmer = Make(KIND_FARMER, 0, 5, 5, p);
        // Starting from nothing makes the balance at the end equal to what the unloading paid.
        Money(p) = 0;
        SetOrderHarvest(farmer, 5, 5, SRC_COMMAND);
        std::vector<int> marks{0};
        // The loop stops on the frame that gives the worker its goods, which is the frame of the
        // last stroke. A mark is stored only when it differs from the one before, so the idle
        // frames between strokes add no entries.
        for (int t = 0; t < 400 && Worker(farmer).goods == 0; ++t) {
            RunFrame();
            if (GetCropMark(5, 5) != marks.back()) marks.push_back(GetCropMark(5, 5));
        }
        // A mark of 8 a stroke: twelve strokes to 96, the thirteenth
        // finishes the cell and clears the mark.
        std::vector<int> strokes{0};
        for (int m = 8; m <= 96; m += 8) strokes.push_back(m);
        strokes.push_back(0);
        EXPECT_EQ(marks, strokes) << c.what;
        EXPECT_EQ(Worker(farmer).goods, 400) << c.what;  // above its capacity of 200
        EXPECT_EQ(GetCropCell(5, 5), 0) << c.what;
        EXPECT_EQ(TileMap[CellIndex(5, 5)], 44) << c.what;
        EXPECT_EQ(World.SheetMap[CellIndex(5, 5)], 2) << c.what;

        // Off to the Hq, inside while it unloads, then back out and back to
        // the bare cell, where it stops.
        bool wentInside = false;
        // The condition also keeps a record: wentInside stays true once the worker has been seen
        // off the map. While it walks to the Hq its goods are still 400, so standing idle on the
        // way could not end the wait early.
        RunUntil(
            [&] {
                wentInside = wentInside || Worker(farmer).onMap == 0;
                return Worker(farmer).goods == 0 && Worker(farmer).onMap == 1 && Worker(farmer).action == ACTION_IDLE;
            },
            3000);
        EXPECT_TRUE(wentInside) << c.what;
        EXPECT_EQ(Worker(farmer).action, ACTION_IDLE) << c.what;
        EXPECT_EQ(Money(p), c.paid) << c.what;
        EXPECT_EQ(World.gameStats.harvested[p], 400) << c.what;
        EXPECT_EQ((std::pair{Worker(farmer).x, Worker(farmer).y}), (std::pair{5, 5})) << c.what;
        // Only the local player's worker says there is no crop left.
        EXPECT_EQ(Shown(), p == World.localPlayer ? "no crop" : "") << c.what;
    }
}

// What finishing a cell does by its work: the goods, the crop state left and
// the new tile, a step on the sheet for the early terrain sets and a tile
// drawn from a table (one Random draw) for the later ones, except that
// tending always steps.
TEST_F(Workers, AFinishedCellChangesItsFieldByTheWorkItNeeded) {
    // Four runs of four tiles, each run 20 higher than the one before. The draw may give any of
    // them, so the test asks for membership and not for one tile.
    const std::vector<int32_t> bare{88, 89, 90, 91, 108, 109, 110, 111, 128, 129, 130, 131, 148, 149, 150, 151};
    const std::vector<int32_t> sprouts{160, 161, 162, 163, 180, 181, 182, 183, 200, 201, 202, 203, 220, 221, 222, 223};
    struct Case {
        const char* what;
        int work;
        int32_t terrainSet;
        int32_t tileBefore;
        int32_t goods;
        int cropAfter;
        int32_t tileAfter;  // -1: one of `drawnFrom`
        const std::vector<int32_t>* drawnFrom;
    };
    // The stepping cases move by fixed offsets: 212 - 6 = 206, 30 + 114 = 144, and 150 - 114 + 6 =
    // 42 for the regrown field. Set 3 appears twice, since there the wild crop draws its tile
    // while the tended sprout still steps, from 160 to 274.
    for (const Case& c : {
             Case{"a wild crop, stepping", WORK_RIPE, 0, 212, 400, 0, 212 - 6, nullptr},
             Case{"a ripe field, stepping", WORK_REGROW, 2, 150, 200, 11, 150 - 114 + 6, nullptr},
             Case{"a sprout tended", WORK_TEND, 0, 30, 0, 12, 30 + 114, nullptr},
             Case{"a growing field tended", WORK_TEND2, 1, 144, 0, 13, 144 - 6, nullptr},
             Case{"a wild crop, drawing", WORK_RIPE, 3, 172, 400, 0, -1, &bare},
             Case{"a ripe field, drawing", WORK_REGROW, 6, 168, 200, 11, -1, &sprouts},
             Case{"a sprout tended on a drawing set", WORK_TEND, 3, 160, 0, 12, 160 + 114, nullptr},
         }) {
        Fresh();
        MapHeader.terrainSet = c.terrainSet;
        TileMap[CellIndex(5, 5)] = c.tileBefore;
        const int farmer = Make(KIND_FARMER, 0, 5, 5, 1);
        // Read after Make, so draws made during the setup do not count. The difference is then 1
        // for a tile from a table and 0 for a step.
        const uint32_t draws = RandomCount;
        int answer = 0;
        // WorkCrop is called directly, without an order and without a crop set on the cell, so the
        // work argument, the terrain set and the tile decide the outcome. It answers 0 until the
        // cell is finished, then 2 if the worker now holds goods and 1 if it only tended.
        for (int tick = 0; tick < 200 && answer == 0; ++tick) answer = Worker(farmer).WorkCrop(c.work);
        EXPECT_EQ(answer, c.goods > 0 ? 2 : 1) << c.what;
        EXPECT_EQ(Worker(farmer).goods, c.goods) << c.what;
        EXPECT_EQ(GetCropCell(5, 5), c.cropAfter) << c.what;
        EXPECT_EQ(World.SheetMap[CellIndex(5, 5)], 2) << c.what;
        const int32_t tile = TileMap[CellIndex(5, 5)];
        if (c.drawnFrom != nullptr) {
            EXPECT_NE(std::find(c.drawnFrom->begin(), c.drawnFrom->end(), tile), c.drawnFrom->end())
                << c.what << " " << tile;
        } else {
            EXPECT_EQ(tile, c.tileAfter) << c.what;
        }
        EXPECT_EQ(RandomCount - draws, c.drawnFrom != nullptr ? 1u : 0u) << c.what;
        EXPECT_TRUE(boxes.Boxes().empty()) << c.what;
    }
}

TEST_F(Workers, GoodsAreUnloadedAChunkEveryFiveTicksAndPaidByBuildingAndOwner) {
    struct Case {
        const char* what;
        int32_t goods;
        bool storehouse;
        int32_t controller;
        int32_t paid;
    };
    // Building and owner act together. A human's 400 goods bring 79 more at a storehouse than at
    // an Hq, while a computer's 20 goods bring 27 less there, so neither can be turned into a rate
    // without the other.
    for (const Case& c : {
             Case{"20 at an Hq, computer", 20, false, PT_COM, 56},
             Case{"400 at an Hq, human", 400, false, PT_HUMAN, 400},
             Case{"400 at a storehouse, human", 400, true, PT_HUMAN, 479},
             Case{"20 at a storehouse, computer", 20, true, PT_COM, 29},
         }) {
        Fresh();
        Stage.players[1].controller = c.controller;
        const int dropOff = Make(c.storehouse ? KIND_STOREHOUSE : KIND_HQ, 0, 10, 7, 1);
        const int farmer = Make(KIND_FARMER, 0, 10, 10, 1);
        Worker(farmer).goods = c.goods;
        Money(1) = 0;
        // The target cell is the drop-off building itself, not a crop: a harvest order given there
        // sends a worker that already carries goods inside to unload.
        SetOrderHarvest(farmer, 10, 7, SRC_COMMAND);
        RunUntil([&] { return Worker(farmer).onMap == 0; }, 300);
        ASSERT_EQ(Worker(farmer).onMap, 0) << c.what;
        std::vector<int> paidAt;
        for (int t = 0; t < 2000 && Worker(farmer).goods > 0; ++t) {
            // Comparing the balance on both sides of a single frame dates each payment to its
            // tick, and the gaps below are taken from those ticks.
            const int32_t before = Money(1);
            RunFrame();
            if (Money(1) != before) paidAt.push_back(t);
        }
        EXPECT_EQ(Money(1), c.paid) << c.what;
        std::vector<int> gaps;
        for (size_t i = 1; i < paidAt.size(); ++i) gaps.push_back(paidAt[i] - paidAt[i - 1]);
        // With fewer than two payments there are no gaps and this passes by itself, so the check
        // on the total has to come with it.
        EXPECT_TRUE(std::all_of(gaps.begin(), gaps.end(), [](int g) { return g == 5; })) << c.what;
        EXPECT_EQ(Worker(farmer).dropOffId, dropOff) << c.what;
    }
}

TEST_F(Workers, AWorkerWithNoFreeCellBesideItsDropOffWaitsInside) {
    Make(KIND_HQ, 0, 10, 7, 1);
    const int farmer = Make(KIND_FARMER, 0, 10, 10, 1);
    Worker(farmer).goods = 5;
    SetOrderHarvest(farmer, 10, 7, SRC_COMMAND);
    RunUntil([&] { return Worker(farmer).onMap == 0; }, 300);
    ASSERT_EQ(Worker(farmer).onMap, 0);
    // The ring may be closed only once the worker is inside. Blocked earlier, it would also keep
    // the worker from reaching the Hq.
    SetRing(8, 6, 12, 9, ATTR_BLOCKED);  // the ring round the used rows 7-8
    RunUntil([&] { return Worker(farmer).goods == 0; }, 100);
    // The goods are gone by now, so these frames show that the worker stays in for want of a cell
    // and not because it is still unloading.
    for (int t = 0; t < 30; ++t) RunFrame();
    EXPECT_EQ(Worker(farmer).onMap, 0);
    EXPECT_EQ(Worker(farmer).busy, 1);
    // One corner of the ring is opened, and as it is the only free cell the worker has to appear
    // exactly there. Its id must then be on the ground layer too, or others could walk into the
    // cell.
    SetCellLand(12, 9);
    RunUntil([&] { return Worker(farmer).onMap == 1; }, 10);
    EXPECT_EQ((std::pair{Worker(farmer).x, Worker(farmer).y}), (std::pair{12, 9}));
    EXPECT_EQ(GetGroundChar(12, 9), farmer);
}

TEST_F(Workers, ABuilderGoesIntoItsSiteAndComesOutBesideTheFinishedBuilding) {
    const int farmer = Make(KIND_FARMER, 0, 3, 7, 1);
    Money(1) = 5000;
    SetOrderBuildBarrack(farmer, 10, 7, SRC_COMMAND);
    RunUntil([&] { return Worker(farmer).onMap == 0; }, 500);
    ASSERT_EQ(Worker(farmer).onMap, 0);
    // The site is a real object as soon as the builder has gone in, though not yet complete, and
    // madeId is the link from the worker to it.
    const int barrack = Worker(farmer).madeId;
    ASSERT_NE(CharAt(barrack), nullptr);
    EXPECT_EQ(At(barrack).kind, KIND_BARRACK);
    EXPECT_EQ((std::pair{At(barrack).x, At(barrack).y}), (std::pair{10, 7}));
    EXPECT_EQ(At(barrack).createdComplete, 0);
    EXPECT_EQ(Worker(farmer).busy, 1);

    RunUntil([&] { return Worker(farmer).onMap == 1; }, 1500);
    EXPECT_EQ(At(barrack).buildPercent, 100);
    // The barracks took 1000 in all, so one percent of it is 10. The refusal tests rest on this
    // figure: 9 is one short of the first percent.
    EXPECT_EQ(Money(1), 4000);
    // On the ring round the barracks (9-11 by 6-8), the first free cell.
    EXPECT_EQ((std::pair{Worker(farmer).x, Worker(farmer).y}), (std::pair{8, 5}));
    // Coming out and becoming idle do not fall together, so the action is read a frame after the
    // worker is back on the map.
    RunFrame();
    EXPECT_EQ(Worker(farmer).action, ACTION_IDLE);
}

TEST_F(Workers, ASiteMustBeFreeAndAShipyardsHoldLandAndWater) {
    struct Case {
        const char* what;
        int (*order)(int, int, int, int);
        int waterFrom;      // the site's first water column, 99: none
        bool occupied;      // a cell of the site is taken
        int builtKind;      // 0: nothing placed
        const char* shown;  // the message line after
    };
    // The barracks site covers columns 9-11, so water from column 11 leaves two columns of land
    // and one of water. That single column is enough to refuse a barracks and enough to allow a
    // shipyard. The last case is refused silently: nothing is placed and no message appears.
    for (const Case& c : {
             Case{"shipyard on land only", SetOrderBuildShipyard, 99, false, 0, "no site"},
             Case{"shipyard on land and water", SetOrderBuildShipyard, 11, false, KIND_SHIPYARD, ""},
             Case{"shipyard with a cell taken", SetOrderBuildShipyard, 11, true, 0, "no site"},
             Case{"barracks on free land", SetOrderBuildBarrack, 99, false, KIND_BARRACK, ""},
             Case{"barracks by the water", SetOrderBuildBarrack, 11, false, 0, "no site"},
             Case{"the code that places nothing", SetOrderBuildStatic, 99, false, 0, ""},
         }) {
        Fresh();
        for (int y = 0; y < MapHeight(); ++y)
            for (int x = c.waterFrom; x < MapWidth(); ++x) SetCellAttr(x, y, ATTR_WATER);
        // Only the ground layer gets this mark, no object is created for it. That is why the count
        // below is still 1, the builder alone, when the site is taken.
        if (c.occupied) SetGroundChar(300, 10, 8);
        const int farmer = Make(KIND_FARMER, 0, 3, 7, 1);
        Money(1) = 5000;
        c.order(farmer, 10, 7, SRC_COMMAND);
        // Step 20 is reached one frame before the site is tested. Stopping here lets the next
        // RunFrame be the one that decides, so its effects can be read right after it.
        RunUntil([&] { return Worker(farmer).step == 20; }, 500);
        ASSERT_EQ(Worker(farmer).step, 20) << c.what;
        RunFrame();  // the site is tested and the building placed
        const int made = Worker(farmer).madeId;
        // Compares two yes-or-no answers, so it fails both when a building is missing and when one
        // was placed that should not be.
        ASSERT_EQ(made != 0, c.builtKind != 0) << c.what;
        if (made != 0) {
            EXPECT_EQ(At(made).kind, c.builtKind) << c.what;
        }
        EXPECT_EQ(ObjectCount(), c.builtKind != 0 ? 2 : 1) << c.what;
        EXPECT_EQ(Shown(), c.shown) << c.what;
        RunFrame();
        if (c.builtKind == 0) {
            // On the map again by the next tick, idle the tick after, nothing
            // paid.
            EXPECT_EQ(Worker(farmer).onMap, 1) << c.what;
            RunFrame();
            EXPECT_EQ(Worker(farmer).action, ACTION_IDLE) << c.what;
            EXPECT_EQ(Money(1), 5000) << c.what;
        } else {
            EXPECT_EQ(Worker(farmer).onMap, 0) << c.what;
        }
    }
}

TEST_F(Workers, ABuildOrderIsRefusedWithoutTheFirstPercentOrAtTheUnitLimit) {
    struct Case {
        const char* what;
        int32_t money;
        bool atLimit;
        const char* shown;
    };
    for (const Case& c : {Case{"no money", 9, false, "no money"}, Case{"at the limit", 5000, true, "limit"}}) {
        Fresh();
        // The builder stands at (9, 7), inside the 9-11 by 6-8 site. The messages expected are
        // about money and the limit, so its own presence does not make the site count as taken.
        const int farmer = Make(KIND_FARMER, 0, 9, 7, 1);
        Money(1) = c.money;
        // The worker is already one of the population, so a limit of 1 leaves no room for a
        // building.
        if (c.atLimit) World.populationLimit[1] = 1;
        SetOrderBuildBarrack(farmer, 10, 7, SRC_COMMAND);
        SoundRequests = {};
        RunUntil([&] { return Worker(farmer).step == 20; }, 100);
        RunFrame();
        EXPECT_EQ(Worker(farmer).madeId, 0) << c.what;
        // Both counts are back to the worker alone: a refused building leaves neither an object
        // nor an entry in the list behind.
        EXPECT_EQ(ObjectCount(), 1) << c.what;
        EXPECT_EQ(ListedCount(), 1) << c.what;
        EXPECT_EQ(Shown(), c.shown) << c.what;
        EXPECT_EQ(Money(1), c.money) << c.what;
    }
}

// The local player's worker hears and reads why its site was refused; other
// players' workers are told nothing, but for the want of a free id, which
// goes through the status line's own test and so also shows a worker of
// player 0 everywhere.
TEST_F(Workers, ARefusedSiteIsToldToTheLocalOwnerAndAMissingIdAlsoForPlayerZero) {
    enum Refusal { NoSite, NoMoney, AtLimit, NoFreeId };
    struct Case {
        const char* what;
        Refusal refusal;
        int owner;
        const char* shown;
        int32_t voice;  // 0: none
    };
    for (const Case& c : {
             Case{"no site, the local player", NoSite, 1, "no site", EF_VOICE_CANNOTMAKETHERE},
             Case{"no site, player 0", NoSite, 0, "", 0},
             Case{"no money, the local player", NoMoney, 1, "no money", EF_VOICE_OUTOFMONEY},
             Case{"no money, another player", NoMoney, 2, "", 0},
             Case{"the unit limit, the local player", AtLimit, 1, "limit", 0},
             Case{"the unit limit, player 0", AtLimit, 0, "", 0},
             Case{"no free id, the local player", NoFreeId, 1, "limit", 0},
             Case{"no free id, another player", NoFreeId, 2, "", 0},
             Case{"no free id, player 0", NoFreeId, 0, "limit", 0},
         }) {
        Fresh();
        const int p = c.owner;
        const int farmer = Make(KIND_FARMER, 0, 9, 7, p);
        // A value no refusal would write, so the end of the test can tell an untouched madeId,
        // still 77, from one that was cleared to 0.
        Worker(farmer).madeId = 77;  // from an earlier site
        Money(p) = c.refusal == NoMoney ? 9 : 5000;
        if (c.refusal == NoSite) SetGroundChar(300, 10, 8);
        // The limit is set to the present population, worker included, so the player is exactly
        // full and one more would exceed it.
        if (c.refusal == AtLimit) World.populationLimit[p] = World.population[p];
        SetOrderBuildBarrack(farmer, 10, 7, SRC_COMMAND);
        RunUntil([&] { return Worker(farmer).step == 20; }, 100);
        ASSERT_EQ(Worker(farmer).step, 20) << c.what;
        // The call in the condition does the work: archers are made until it returns 0, when no id
        // is left. This waits for step 20, so the walk to the site happens in an ordinary world
        // and just the placing meets the shortage.
        if (c.refusal == NoFreeId)
            while (testing_support::MakeTestChar(KIND_ARCHER, 0, 0, 5) != 0) {
            }
        // Cleared after the walk, so the list holds only what the refusing frame asked for.
        SoundRequests = {};
        RunFrame();
        EXPECT_EQ(Shown(), c.shown) << c.what;
        std::vector<int32_t> asked;
        for (int i = 0; i < SoundRequests.count; ++i) asked.push_back(SoundRequests.items[i].event);
        // Order and number both count. A local worker without a site wants the voice and then
        // EF_MESSAGE, one at the limit wants EF_MESSAGE alone, and a worker of player 2 wants an
        // empty list.
        std::vector<int32_t> want;
        if (c.voice != 0) want.push_back(c.voice);
        if (*c.shown != '\0') want.push_back(EF_MESSAGE);
        EXPECT_EQ(asked, want) << c.what;
        // Nothing placed, nothing paid, and a site refused before an id was
        // taken keeps the last one's id.
        EXPECT_EQ(Worker(farmer).madeId, c.refusal == NoSite ? 77 : 0) << c.what;
        EXPECT_EQ(Money(p), c.refusal == NoMoney ? 9 : 5000) << c.what;
        EXPECT_EQ(Stage.players[p].count[KIND_BARRACK], 0) << c.what;
        RunFrame();
        EXPECT_EQ(Worker(farmer).action, ACTION_IDLE) << c.what;
        EXPECT_EQ(Worker(farmer).onMap, 1) << c.what;
    }
}

TEST_F(Workers, AWorkerKilledWithGoodsLeavesThemInACrateForTheFirstToStepOnIt) {
    struct Case {
        int32_t goods;
        bool crate;
    };
    for (const Case& c : {Case{150, true}, Case{0, false}}) {
        Fresh();
        const int farmer = Make(KIND_FARMER, 0, 5, 5, 1);
        Worker(farmer).goods = c.goods;
        RunFrame();
        At(farmer).hp = 0;
        // Death takes some frames, and the id is free only when CharInUse gives null. The crate is
        // looked for after that, so the worker itself is out of the way.
        RunUntil([&] { return CharInUse(farmer) == nullptr; }, 200);
        ASSERT_EQ(CharInUse(farmer), nullptr);
        int crate = 0;
        // The search starts at 1 because 0 stands for no object here, which also lets crate == 0
        // mean that none was found.
        for (int id = 1; id < CharCapacity; ++id)
            if (CharInUse(id) != nullptr && At(id).kind == KIND_TREASURE) crate = id;
        ASSERT_EQ(crate != 0, c.crate) << c.goods;
        EXPECT_EQ(World.treasureCount, c.crate ? 1 : 0);
        if (!c.crate) continue;
        EXPECT_EQ(At(crate).goods, 150);
        EXPECT_EQ(At(crate).owner, 0);
        EXPECT_EQ((std::pair{At(crate).x, At(crate).y}), (std::pair{5, 5}));
        // Nobody's object: no census, no statistics, no mark on its cell.
        EXPECT_EQ(World.population[0], 0);
        EXPECT_EQ(World.gameStats.produced[0], 0);
        EXPECT_EQ(World.population[1], 0);
        EXPECT_EQ(GetGroundChar(5, 5), 0);

        // The finder belongs to player 3, neither the dead worker's owner nor the crate's, and a
        // plain move order is enough to pick the goods up.
        const int finder = Make(KIND_FARMER, 0, 8, 5, 3);
        Money(3) = 10;
        SetOrderMove(finder, 5, 5, SRC_COMMAND);
        // The money comes in the frame the crate goes, not before.
        RunUntil([&] { return CharInUse(crate) == nullptr || Money(3) != 10; }, 400);
        ASSERT_EQ(CharInUse(crate), nullptr);
        // 10 + 150 = 160: the crate pays one for one, and the harvest statistics below do not
        // count it.
        EXPECT_EQ(Money(3), 160);
        EXPECT_EQ(World.treasureCount, 0);
        EXPECT_EQ(World.gameStats.harvested[3], 0);
        EXPECT_EQ(World.gameStats.lost[0], 0);
        EXPECT_EQ(World.population[3], 1);
    }
}

TEST_F(Workers, AComputersIdleWorkerLooksForCropOnlyOnItsTicks) {
    struct Case {
        const char* what;
        int32_t fast;
        int32_t rain;
        uint32_t tick;  // id + FrameRandom
        bool crop;
        bool orders;
        int32_t fastAfter;
    };
    // A search that finds crop leaves the worker fast, and one that finds nothing makes it slow.
    // Without a search the flag keeps its value, as with the fast worker at 1100 and the slow one
    // at 1200. Rain lets a slow worker search on a fast tick too.
    for (const Case& c : {
             Case{"fast, on its tick", 1, 0, 1200, true, true, 1},
             Case{"fast, half-way between its ticks", 1, 0, 1100, true, false, 1},
             Case{"fast, off its tick", 1, 0, 1201, true, false, 1},
             Case{"slow, on a fast tick only", 0, 0, 1200, true, false, 0},
             Case{"slow, on its tick", 0, 0, 2000, true, true, 1},
             Case{"slow in the rain, on a fast tick", 0, 1, 1200, true, true, 1},
             Case{"fast, nothing found", 1, 0, 1200, false, false, 0},
         }) {
        Fresh();
        Stage.players[1].controller = PT_COM;
        if (c.crop) SetCropCell(12, 8, 10);
        const int farmer = Make(KIND_FARMER, 0, 5, 5, 1);
        RunFrame();
        Worker(farmer).comSearchFast = c.fast;
        World.rain = c.rain;
        // Worked backwards from the wanted sum, so the case does not depend on which id the worker
        // got: with id 1 and tick 1200 this gives 1199. It is set right before the frame that is
        // tested.
        FrameRandom = static_cast<int32_t>(c.tick - static_cast<uint32_t>(farmer));
        RunFrame();
        EXPECT_EQ(Worker(farmer).order == ORDER_HARVEST, c.orders) << c.what;
        if (c.orders) {
            EXPECT_EQ((std::pair{Worker(farmer).orderX, Worker(farmer).orderY}), (std::pair{12, 8})) << c.what;
        }
        EXPECT_EQ(Worker(farmer).comSearchFast, c.fastAfter) << c.what;
    }
}

TEST_F(Workers, AFarmersBuildMenusGrowWithTheTechLevel) {
    const int one = Make(KIND_FARMER, 0, 3, 3, 1);
    const int two = Make(KIND_FARMER, 1, 5, 3, 1);
    const int cart = Make(KIND_BULLCART, 0, 7, 3, 1);
    // Indexed by tech level, 0 to 8. A level need not add a button: the first menu has 5 at both
    // level 1 and level 2.
    const int32_t first[] = {4, 5, 5, 6, 6, 7, 7, 8, 8};
    const int32_t second[] = {3, 4, 5, 5, 6, 6, 7, 8, 9};
    for (int level = 0; level <= 8; ++level) {
        // The level is set before SetMenu because the menu is filled during that call.
        Stage.players[1].techLevel = level;
        At(one).SetMenu(ORDER_BUILD_MENU1);
        EXPECT_EQ(At(one).buttonCount, first[level]) << level;
        At(two).SetMenu(ORDER_BUILD_MENU2);
        EXPECT_EQ(At(two).buttonCount, second[level]) << level;
    }
    EXPECT_EQ(std::vector<int32_t>(At(two).buttons, At(two).buttons + 9),
              (std::vector<int32_t>{1, 5, 73, 71, 89, 91, 85, 95, 93}));
    // A level the table does not know: the box, and the count stays.
    Stage.players[1].techLevel = 9;
    At(one).SetMenu(ORDER_BUILD_MENU2);
    // The last menu this farmer got was the first one at level 8, with 8 buttons, and the failed
    // call leaves that count standing.
    EXPECT_EQ(At(one).buttonCount, first[8]);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back(), (os::MessageRecorder::Box{"", "0001 Farmer1::SetMenu"}));
    // Back to the main menu; a cart has no build menus; selecting shows the
    // main menu.
    At(one).SetMenu(ORDER_MENU_MAIN);
    EXPECT_EQ(std::vector<int32_t>(At(one).buttons, At(one).buttons + At(one).buttonCount),
              (std::vector<int32_t>{2, 3, 9, 17, 18}));
    // The cart has had no menu yet, so its count is still 0 after the build menu is asked for.
    // Select then gives it three buttons, the same three a farmer's main menu starts with.
    At(cart).SetMenu(ORDER_BUILD_MENU1);
    EXPECT_EQ(At(cart).buttonCount, 0);
    At(cart).Select(1, 0);
    EXPECT_EQ(std::vector<int32_t>(At(cart).buttons, At(cart).buttons + At(cart).buttonCount),
              (std::vector<int32_t>{2, 3, 9}));
}

}  // namespace
