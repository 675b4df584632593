/*
 * Tests the computer player's building tasks step by step, writing a task and step number into its
 * record and letting it think once. Step 30 scores the kinds from a census and picks one, step 40
 * draws what to build near, steps 50, 60 and 65 look for a site round a random cell, a worker or a
 * producer, and step 70 orders a worker there. What one step leaves in the record, such as
 * pickKind and siteX, feeds the next. Random draws are checked too: cases count them, or advance
 * the generator until the numbers they need come next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/world/ai/com_fixture.h"
#include "world/objects/order_codes.h"

namespace {

using com_test::ComFixture;

// The score of a kind that is ruled out, whether by a quota of zero or by a rule of its own. It
// lies far below the share scores worked out in these tests, which go down to about -3233.
constexpr int32_t Rejected = -65535;

// Adds to the fixture the means to run the scoring step on counts a test writes itself, without
// placing the buildings on the map.
class ComBuild : public ComFixture {
  protected:
    // The scores of step 30 from a census set by hand.
    static void Score(_ComPlayer& com) {
        // A building still going up would end the task before any scoring, so the count is cleared
        // first.
        com.unfinished = 0;
        Step(com, TASK_MAKE_BUILD, 30);
    }
    // The fixture gives the player the custom-map quotas. They are wiped first, so a kind not
    // listed here has a quota of zero and is rejected.
    static void OnlyQuotas(int player, std::initializer_list<std::pair<int, int32_t>> quotas) {
        for (int32_t& q : Stage.players[player].quota) q = 0;
        for (const auto& [kind, quota] : quotas) Stage.players[player].quota[kind] = quota;
    }
};

// A kind is picked only with a score above zero and money to pay for it. The cases change one
// thing at a time from the fixture's state of 50000 money, first nation and an empty census.
TEST_F(ComBuild, TheMostWantedAffordableKindIsChosenAndTheLowerKindKeepsATie) {
    struct Case {
        std::string what;
        std::function<void(_ComPlayer&)> set;
        int32_t pick;  // 0: none, the task ends
    };
    const std::vector<Case> cases = {
        {"nothing built yet: every kind scores 100 and the headquarters wins", [](_ComPlayer&) {}, KIND_HQ},
        {"too poor for a headquarters", [](_ComPlayer&) { Stage.players[2].money = 1500; }, KIND_BARRACK},
        {"too poor for anything", [](_ComPlayer&) { Stage.players[2].money = 100; }, 0},
        {"quotas of 6 and 3 against 3 and 1 of 10 buildings",
         [](_ComPlayer& com) {
             // The 3 barracks are 30 percent of 10 buildings against a quota of 6, and the
             // storehouse is 10 percent against 3. Both scores come out negative, so nothing is
             // picked although money is plentiful.
             OnlyQuotas(2, {{KIND_BARRACK, 6}, {KIND_STOREHOUSE, 3}});
             com.buildings[KIND_HQ] = 6;
             com.buildings[KIND_BARRACK] = 3;
             com.buildings[KIND_STOREHOUSE] = 1;
             com.buildingTotal = 10;
         },
         0},
        {"one headquarters of one building",
         [](_ComPlayer& com) {
             // One headquarters out of one building is a share of 100 percent, far above its
             // quota, so the barracks, with none standing, wins at 100.
             com.buildings[KIND_HQ] = 1;
             com.buildingTotal = 1;
         },
         KIND_BARRACK},
        {"a quota met",
         [](_ComPlayer& com) {
             // With a total of zero there is no share to divide out. The 3 headquarters must still
             // pull their kind below 100 by themselves, because at a tie the headquarters would
             // win.
             com.buildings[KIND_HQ] = 3;
             com.buildingTotal = 0;
         },
         KIND_BARRACK},
        {"shipyards and the static building never",
         [](_ComPlayer&) {
             // Both kinds have a quota and none standing, which would score 100 for another kind.
             // Shipyards are planned by a task of their own.
             OnlyQuotas(2, {{KIND_SHIPYARD, 3}, {KIND_STATIC, 3}});
         },
         0},
        {"a mine with a mine layer of the first nation",
         [](_ComPlayer& com) {
             // The mine layer exists only as a number in the census, which is what the scoring
             // step reads; no such unit is on the map.
             OnlyQuotas(2, {{KIND_MINE, 3}});
             com.units[KIND_MINELAYER] = 1;
         },
         KIND_MINE},
        {"a mine without a mine layer",
         [](_ComPlayer&) {
             OnlyQuotas(2, {{KIND_MINE, 3}});
         },
         0},
        {"a mine for the second nation",
         [](_ComPlayer& com) {
             OnlyQuotas(2, {{KIND_MINE, 3}});
             com.units[KIND_MINELAYER] = 1;
             // The mine layer is counted as in the case that succeeds, so the nation alone makes
             // the difference.
             Stage.players[2].nation = 1;
         },
         0},
    };
    for (const Case& c : cases) {
        // The cases alter stage and record, so each gets a fresh fixture. The framework's own
        // SetUp and TearDown run as well, round the whole loop.
        SetUp();
        _ComPlayer& com = Com(2);
        // A mark no kind uses, to show below that a task which ends without a choice leaves the
        // field alone.
        com.pickKind = -1;
        c.set(com);
        // The choice must use no random number, or the draws that follow it would shift.
        EXPECT_EQ(Draws([&] { Score(com); }), 0u) << c.what;
        EXPECT_EQ(com.task, c.pick == 0 ? TASK_NONE : TASK_MAKE_BUILD) << c.what;
        EXPECT_EQ(com.pickKind, c.pick == 0 ? -1 : c.pick) << c.what;
        if (c.pick != 0) {
            // The site takes its size from the table entry for the player's nation, and the search
            // steps rely on that size.
            const KindInfo& info = KindTable.Get(c.pick, Stage.players[2].nation);
            EXPECT_EQ(com.step, 40) << c.what;
            EXPECT_EQ(com.siteW, info.width) << c.what;
            EXPECT_EQ(com.siteH, info.height) << c.what;
        }
        TearDown();
    }
}

// A score is the quota less the percentage of buildings already standing, times 100, divided by
// the quota. Integer division drops the fraction, so -700 / 3 gives -233.
TEST_F(ComBuild, ScoresFollowTheShareOfBuildingsAlreadyStanding) {
    _ComPlayer& com = Com(2);
    OnlyQuotas(2, {{KIND_BARRACK, 6}, {KIND_STOREHOUSE, 3}});
    com.buildings[KIND_HQ] = 6;
    com.buildings[KIND_BARRACK] = 3;
    com.buildings[KIND_STOREHOUSE] = 1;
    com.buildingTotal = 10;
    Score(com);
    EXPECT_EQ(com.scores[KIND_BARRACK], -400);     // (6 - 30) x 100 / 6
    EXPECT_EQ(com.scores[KIND_STOREHOUSE], -233);  // (3 - 10) x 100 / 3, toward zero
    // Six headquarters stand, but their quota was wiped, so the kind is rejected outright instead
    // of being divided by zero.
    EXPECT_EQ(com.scores[KIND_HQ], Rejected);

    // Brings back the custom-map quotas and an empty census for the second half.
    SetUp();
    Score(Com(2));
    // With none standing the quota cancels out: 3 x 100 / 3 is 100, and so it is for any other
    // quota.
    EXPECT_EQ(Com(2).scores[KIND_HQ], 100);
    EXPECT_EQ(Com(2).scores[KIND_SHIPYARD], Rejected);
    EXPECT_EQ(Com(2).scores[KIND_STATIC], Rejected);
    EXPECT_EQ(Com(2).scores[KIND_MINE], Rejected);
}

TEST_F(ComBuild, NothingIsPlannedWhileABuildingIsGoingUp) {
    _ComPlayer& com = Com(2);
    // One unfinished building ends the task before scores are touched. The 77 and the -1 are marks
    // that would be overwritten if scoring ran.
    com.unfinished = 1;
    com.scores[KIND_BARRACK] = 77;
    com.pickKind = -1;
    Step(com, TASK_MAKE_BUILD, 30);
    EXPECT_EQ(com.task, TASK_NONE);
    EXPECT_EQ(com.scores[KIND_BARRACK], 77);
    EXPECT_EQ(com.pickKind, -1);
}

// Only a placed site counts as going up: a farmer still on its way to one
// does not stop the next building from being planned.
TEST_F(ComBuild, AFarmerOnItsWayToASiteDoesNotHoldUpTheNextPlan) {
    CreateHq(AllocCharId(), 10, 10, 100, 2);
    const int farmer = AllocCharId();
    CreateFarmer(farmer, 10, 13, 2);
    CharAt(farmer)->action = ORDER_BUILD_BARRACK;
    _ComPlayer& com = Com(2);
    // Starts the task by its normal entry instead of jumping to step 30, so the census comes from
    // the objects on the map. The headquarters has to be counted, or it would win the pick again.
    com.StartMakeBuild();
    com.Think();
    EXPECT_EQ(com.unfinished, 0);
    com.Think();
    EXPECT_EQ(com.task, TASK_MAKE_BUILD);
    EXPECT_EQ(com.pickKind, KIND_BARRACK);
}

// The shipyard has a scoring step of its own, which keeps its result in scores[0]. The score is
// written before the money is looked at, so the case that is too poor still shows 100.
TEST_F(ComBuild, AShipyardIsPlannedBesideAHeadquartersWhileItsShareIsBelowItsQuota) {
    struct Case {
        std::string what;
        int32_t hq, yards, total, quota, money;
        bool goesOn;
        int32_t score;
    };
    for (const auto& [what, hq, yards, total, quota, money, goesOn, score] : std::vector<Case>{
             {"a headquarters and a barracks", 1, 0, 2, 3, 50000, true, 100},
             {"one shipyard of two buildings", 1, 1, 2, 3, 50000, false, -1566},  // (3 - 50) x 100 / 3
             {"too poor", 1, 0, 2, 3, 800, false, 100},
             {"no headquarters", 0, 0, 2, 3, 50000, false, 0},
             {"no buildings", 0, 0, 0, 3, 50000, false, 0},
             {"no quota", 1, 0, 2, 0, 50000, false, 0},
         }) {
        // The record is reused without a new SetUp, so the loop sets again the inputs that differ
        // between cases. Clearing scores[0] shows which cases stop before a score is worked out.
        _ComPlayer& com = Com(2);
        com.scores[0] = 0;
        com.buildings[KIND_HQ] = hq;
        com.buildings[KIND_SHIPYARD] = yards;
        com.buildingTotal = total;
        Stage.players[2].quota[KIND_SHIPYARD] = quota;
        Stage.players[2].money = money;
        EXPECT_EQ(Draws([&] { Step(com, TASK_MAKE_BUILD_SHIPYARD, 30); }), 0u) << what;
        EXPECT_EQ(com.task, goesOn ? TASK_MAKE_BUILD_SHIPYARD : TASK_NONE) << what;
        EXPECT_EQ(com.scores[0], score) << what;
        if (goesOn) {
            EXPECT_EQ(com.step, 40) << what;
            EXPECT_EQ(com.pickKind, KIND_SHIPYARD) << what;
            EXPECT_EQ(com.siteW, 3) << what;
        }
    }
}

// One draw in 15: zero looks round a random cell; the next five (two for a
// shipyard) round a worker; the rest round a producing building.
TEST_F(ComBuild, TheAnchorIsARandomCellAWorkerOrAProducer) {
    // For an ordinary building, remainder 0 leads to step 50, 1 to 5 to step 60 and 6 to 14 to
    // step 65. For a shipyard the worker's share ends at 2.
    for (const auto& [task, lastWorker] :
         std::vector<std::pair<int32_t, int>>{{TASK_MAKE_BUILD, 5}, {TASK_MAKE_BUILD_SHIPYARD, 2}}) {
        std::set<int32_t> seen;
        for (int turn = 0; turn < 100; ++turn) {
            // Reads the number the step is about to draw and leaves it in place, so the expected
            // step is known beforehand.
            const int r = Peek(1)[0] % 15;
            // The task is copied into the lambda by name because a structured binding cannot be
            // captured by reference before C++20.
            EXPECT_EQ(Draws([&, task = task] { Step(Com(2), task, 40); }), 1u);
            const int32_t want = r == 0 ? 50 : r <= lastWorker ? 60 : 65;
            EXPECT_EQ(Com(2).step, want) << task << " " << r;
            seen.insert(Com(2).step);
        }
        // Makes sure the hundred turns met all three outcomes, so no branch passes untested.
        EXPECT_EQ(seen.size(), 3u) << task;
    }
}

class ComSite : public ComBuild {
  protected:
    // Two workers far apart, each near a field of open land where a 3 x 3
    // building with its margin fits in one place only, and a headquarters
    // with a third such field beside it. Everything else is rock.
    void SetUp() override {
        // The base fixture turns the whole map into open land, so it has to run before the map is
        // blocked and the fields are cut out.
        ComBuild::SetUp();
        BlockAll();
        Fill(1, 18, 5, 22, ATTR_LAND);    // fits at (3, 20)
        Fill(31, 18, 35, 22, ATTR_LAND);  // fits at (33, 20)
        Fill(24, 3, 28, 7, ATTR_LAND);    // fits at (26, 5)
        west = AllocCharId();
        CreateFarmer(west, 3, 27, 2);
        east = AllocCharId();
        CreateFarmer(east, 33, 27, 2);
        hq = AllocCharId();
        CreateHq(hq, 20, 5, 100, 2);
        _ComPlayer& com = Com(2);
        // Takes the census after the objects are made; the producer step depends on the building
        // count. The three fields below stand in for what the scoring step would have left.
        com.GetCharNumber();
        com.pickKind = KIND_BARRACK;
        com.siteW = 3;
        com.siteH = 3;
    }
    static _Char& Object(int id) { return *CharAt(id); }
    int west = 0, east = 0, hq = 0;
};

// The workers are tried in id order, a draw each, until one draw is a
// multiple of 3; each worker is the nearest to the field beside it.
TEST_F(ComSite, AWorkerAnchorIsTheFirstWorkerWhoseDrawPassesAndTheNearestWorkerBuilds) {
    struct Case {
        bool firstPasses;
        uint32_t draws;
    };
    for (const auto& [firstPasses, draws] : std::vector<Case>{{true, 1}, {false, 2}}) {
        SetUp();
        // Ids need not rise in the order the objects were made, so the scan order is worked out
        // from the ids themselves.
        const int first = std::min(west, east), second = std::max(west, east);
        // The number passed in is ignored: Peek(2) looks at two in a row, since the second case
        // needs the first worker to fail and the second to pass.
        DrawUntil([firstPasses = firstPasses](int) {
            const std::vector<int> next = Peek(2);
            return firstPasses ? next[0] % 3 == 0 : next[0] % 3 != 0 && next[1] % 3 == 0;
        });
        _ComPlayer& com = Com(2);
        EXPECT_EQ(Draws([&] { Step(com, TASK_MAKE_BUILD, 60); }), draws);
        ASSERT_EQ(com.step, 70);
        const int anchor = firstPasses ? first : second;
        // The western worker stands in column 3 and the eastern one in column 33, so column 20
        // tells them apart and names the field expected.
        const std::pair<int, int> site = Object(anchor).x < 20 ? std::pair{3, 20} : std::pair{33, 20};
        EXPECT_EQ((std::pair{com.siteX, com.siteY}), site) << firstPasses;
        Step(com, TASK_MAKE_BUILD, 70);
        EXPECT_EQ(com.task, TASK_NONE);
        EXPECT_EQ(com.worker, anchor);
        const _Char& worker = Object(anchor);
        EXPECT_EQ(worker.order, ORDER_BUILD_BARRACK);
        EXPECT_EQ((std::pair{worker.orderX, worker.orderY}), site);
        EXPECT_EQ(worker.orderSource, SRC_COMMAND);
        EXPECT_EQ(Object(anchor == west ? east : west).order, 0);
        TearDown();
    }
}

TEST_F(ComSite, NoWorkerPassingItsDrawEndsTheTaskAfterADrawEach) {
    // Neither number is a multiple of 3, so both workers are passed over and no site is looked
    // for.
    DrawUntil([](int) {
        const std::vector<int> next = Peek(2);
        return next[0] % 3 != 0 && next[1] % 3 != 0;
    });
    _ComPlayer& com = Com(2);
    EXPECT_EQ(Draws([&] { Step(com, TASK_MAKE_BUILD, 60); }), 2u);
    EXPECT_EQ(com.task, TASK_NONE);
}

TEST_F(ComSite, AProducerAnchorPutsTheBuildingBesideItForTheNearestWorker) {
    _ComPlayer& com = Com(2);
    ASSERT_EQ(com.buildingTotal, 1);
    // One building: every draw passes.
    EXPECT_EQ(Draws([&] { Step(com, TASK_MAKE_BUILD, 65); }), 1u);
    EXPECT_EQ((std::pair{com.siteX, com.siteY}), (std::pair{26, 5}));
    Step(com, TASK_MAKE_BUILD, 70);
    // Columns and rows are added up: from (33, 27) to (26, 5) is 7 + 22 = 29, from (3, 27) it is
    // 23 + 22 = 45.
    EXPECT_EQ(com.worker, east);  // 29 cells off against the other's 45
    EXPECT_EQ(Object(east).order, ORDER_BUILD_BARRACK);
    EXPECT_EQ(Object(west).order, 0);

    // Without a building the anchor is skipped with nothing drawn.
    com.buildingTotal = 0;
    EXPECT_EQ(Draws([&] { Step(com, TASK_MAKE_BUILD, 65); }), 0u);
    EXPECT_EQ(com.task, TASK_NONE);
}

// The column is drawn before the row: on this 40 x 30 map only the anchor
// drawn that way has room round it.
TEST_F(ComSite, ARandomAnchorTakesTheColumnFirst) {
    // The bounds keep the 5 x 5 field on the map, and the swapped anchor must lie more than 7
    // cells off. Numbers 20 and 12 would do: the anchor is (20, 12), the swapped one (12, 20), 8
    // columns away.
    DrawUntil([](int) {
        const std::vector<int> next = Peek(2);
        const int x = next[0] % com_test::MapW, y = next[1] % com_test::MapH;
        const int swappedX = next[1] % com_test::MapW, swappedY = next[0] % com_test::MapH;
        return x >= 10 && x <= 30 && y >= 10 && y <= 16 && (std::abs(swappedX - x) > 7 || std::abs(swappedY - y) > 7);
    });
    const std::vector<int> next = Peek(2);
    const int x = next[0] % com_test::MapW, y = next[1] % com_test::MapH;
    // Removes the three fields of SetUp, so the one opened next is the only room on the map.
    BlockAll();
    Fill(x - 2, y - 2, x + 2, y + 2, ATTR_LAND);
    _ComPlayer& com = Com(2);
    EXPECT_EQ(Draws([&] { Step(com, TASK_MAKE_BUILD, 50); }), 2u);
    ASSERT_EQ(com.step, 70);
    EXPECT_EQ((std::pair{com.siteX, com.siteY}), (std::pair{x, y}));

    // No room round the anchor: the task ends.
    BlockAll();
    Step(com, TASK_MAKE_BUILD, 50);
    EXPECT_EQ(com.task, TASK_NONE);
}

TEST_F(ComSite, AShipyardGoesOnAShoreNearAWorker) {
    BlockAll();
    // Land fills columns 30 to 32 and water starts at 33. A 3 x 3 site centred on column 31 holds
    // land only, while one on column 32 takes in a column of water.
    Fill(30, 18, 32, 22, ATTR_LAND);
    Fill(33, 18, 36, 22, ATTR_WATER);
    _ComPlayer& com = Com(2);
    com.pickKind = KIND_SHIPYARD;
    // The eastern worker, the one near the shore, is the anchor.
    const bool eastFirst = east < west;
    // The eastern worker may be first or second in id order, so the numbers waited for depend on
    // which it is.
    DrawUntil([eastFirst](int) {
        const std::vector<int> next = Peek(2);
        return eastFirst ? next[0] % 3 == 0 : next[0] % 3 != 0 && next[1] % 3 == 0;
    });
    Step(com, TASK_MAKE_BUILD_SHIPYARD, 60);
    ASSERT_EQ(com.step, 70);
    // The first cell in row order whose 3 x 3 holds land and water.
    EXPECT_EQ((std::pair{com.siteX, com.siteY}), (std::pair{32, 20}));
    Step(com, TASK_MAKE_BUILD_SHIPYARD, 70);
    EXPECT_EQ(Object(east).order, ORDER_BUILD_SHIPYARD);
    EXPECT_EQ(com.task, TASK_NONE);
}

TEST_F(ComBuild, EachKindGetsItsOwnBuildOrder) {
    const int farmer = AllocCharId();
    CreateFarmer(farmer, 5, 5, 2);
    // The mine layer stands farther from the site at (12, 9) than the farmer, yet the mine is its
    // job: the kind decides who may build before distance counts.
    const int layer = Put(KIND_MINELAYER, 30, 20, 2, CF_UNIT);
    struct Case {
        int32_t kind;
        int ordered;
        int32_t code;
    };
    for (const auto& [kind, ordered, code] : std::vector<Case>{
             {KIND_HQ, farmer, ORDER_BUILD_HQ},
             {KIND_BARRACK, farmer, ORDER_BUILD_BARRACK},
             {KIND_STATIC, farmer, ORDER_BUILD_STATIC},
             {KIND_STOREHOUSE, farmer, ORDER_BUILD_STOREHOUSE},
             {KIND_GUARDTOWER, farmer, ORDER_BUILD_GUARDTOWER},
             {KIND_SHIPYARD, farmer, ORDER_BUILD_SHIPYARD},
             {KIND_HEAVYMAKER, farmer, ORDER_BUILD_HEAVYMAKER},
             {KIND_SPECIALMAKER, farmer, ORDER_BUILD_SPECIALMAKER},
             {KIND_MINE, layer, ORDER_BUILD_MINE},
             {KIND_AIRMAKER, farmer, ORDER_BUILD_AIRMAKER},
             {KIND_TEMPLE, farmer, ORDER_BUILD_TEMPLE},
             {KIND_FIREHOUSE, farmer, ORDER_BUILD_FIREHOUSE},
             {KIND_STABLE, farmer, ORDER_BUILD_STABLE},
             {KIND_WARTEMPLE, farmer, ORDER_BUILD_WARTEMPLE},
             {KIND_CANNONTOWER, farmer, ORDER_BUILD_CANNONTOWER},
         }) {
        // Old orders are cleared so that the check on the idle one of the two cannot be met by a
        // leftover.
        CharAt(farmer)->order = 0;
        CharAt(layer)->order = 0;
        _ComPlayer& com = Com(2);
        com.pickKind = kind;
        com.siteX = 12;
        com.siteY = 9;
        Step(com, TASK_MAKE_BUILD, 70);
        EXPECT_EQ(com.worker, ordered) << kind;
        const _Char& worker = *CharAt(ordered);
        EXPECT_EQ(worker.order, code) << kind;
        EXPECT_EQ((std::pair{worker.orderX, worker.orderY}), (std::pair{12, 9})) << kind;
        EXPECT_EQ(CharAt(ordered == farmer ? layer : farmer)->order, 0) << kind;
        EXPECT_EQ(com.task, TASK_NONE) << kind;
    }
    EXPECT_TRUE(boxes.Boxes().empty());

    // A farmer is no building. The step must give no order and report the kind in exactly one
    // message box.
    Com(2).pickKind = KIND_FARMER;
    CharAt(farmer)->order = 0;
    Step(Com(2), TASK_MAKE_BUILD, 70);
    EXPECT_EQ(CharAt(farmer)->order, 0);
    EXPECT_EQ(boxes.Boxes(), (std::vector<os::MessageRecorder::Box>{{"", "0001 MakeBuild()"}}));
}

// The whole task, turn by turn, as the frame runs it: a computer with a
// headquarters and three farmers sends one of them to put up a barracks.
TEST_F(ComBuild, AComputerWithOnlyAHeadquartersPutsUpABarracksFirst) {
    CreateHq(AllocCharId(), 10, 10, 100, 2);
    std::vector<int> farmers;
    for (int dx = -1; dx <= 1; ++dx) {
        farmers.push_back(AllocCharId());
        CreateFarmer(farmers.back(), 10 + dx, 12, 2);
    }
    int builder = 0;
    // One run may end without a site, as when no worker passes its draw, so the task is started
    // again up to 20 times.
    for (int attempt = 0; attempt < 20 && builder == 0; ++attempt) {
        Com(2).StartMakeBuild();
        for (int turn = 0; turn < 10 && Com(2).task != TASK_NONE; ++turn) Com(2).Think();
        for (int id : farmers)
            if (IsBuildOrder(CharAt(id)->order)) builder = id;
    }
    ASSERT_NE(builder, 0);
    EXPECT_EQ(CharAt(builder)->order, ORDER_BUILD_BARRACK);
    EXPECT_EQ(Com(2).pickKind, KIND_BARRACK);
    // The one headquarters is 100 percent of the buildings against a quota of 3, which gives -3233
    // and leaves the pick to the barracks.
    EXPECT_EQ(Com(2).scores[KIND_HQ], (3 - 100) * 100 / 3);
    EXPECT_TRUE(IsBuildableAreaMargin(CharAt(builder)->orderX, CharAt(builder)->orderY, 3, 3));
}

}  // namespace
