/*
 * Exercises land mines and the unit that lays them: who sets a mine off, whom it blocks, who sees
 * it, and what becomes of layer, mine and money when laying is refused, finished or cancelled. A
 * test puts objects on the map, gives an order, runs frames until a condition holds and then reads
 * the object table, the cell layers and the players' records. A layer is off the map while its
 * mine is being built, so onMap tells the stages apart. Stage and World are shared by all cases,
 * which is why the loops over cases call Fresh first.
 */
#include "kinds/mines/mines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound.h"
#include "platform/text_table.h"
#include "tests/kinds/fighting_fixture.h"
#include "tests/support/simulation.h"
#include "tests/support/test_kinds.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/damage.h"
#include "world/objects/orders.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

struct Cell {
    int x;
    int y;
    bool operator==(const Cell&) const = default;
};

class Mines : public fighting::FightFixture {
  protected:
    void SetUp() override {
        FightFixture::SetUp();
        std::memcpy(&TextTable[MSG_MINE_HIT], "mine hit", 8);
    }

    static void Ally(int a, int b) {
        Stage.players[a].allyMask |= Stage.players[b].ownBit;
        Stage.players[b].allyMask |= Stage.players[a].ownBit;
    }
    // A mine that has had its first tick, so its cell says what it is.
    int MineAt(int x, int y, int owner, int percent = 100) {
        const int id = Make(KIND_MINE, 0, x, y, owner, percent);
        Frame();
        return id;
    }
    static _Char& Layer(int id) { return At(id); }
    // The table filled with objects of player 5 until no id is left.
    static void FillTable() {
        // Making an object gives 0 once no id is left, which ends the loop. Player 5 owns them
        // all, so player 1's own unit count and limit stay out of the case.
        while (testing_support::MakeTestChar(KIND_ARCHER, 0, 0, 5) != 0) {
        }
    }
};

TEST_F(Mines, AnEnemyThatStepsOnAMineTakesItsBlastTheNextTick) {
    Ally(2, 3);
    const int mine = MineAt(10, 7, 2);
    const int victim = Dummy(7, 7, 4);
    // Message and voice are meant for the player whose unit was hit, so that player must be the
    // local one; the next test leaves this out and expects silence.
    World.localPlayer = 4;
    SetOrderMove(victim, 13, 7, SRC_COMMAND);
    ASSERT_LT(FramesUntil([&] { return At(mine).hp <= 0; }, 300), 300);
    // It went off as soon as the victim stood on its cell; no hit yet.
    EXPECT_EQ(GetGroundChar(10, 7), victim);
    EXPECT_EQ(At(victim).hp, 100000);
    EXPECT_EQ(World.alertCell[0], 10);
    EXPECT_EQ(World.alertCell[1], 7);
    EXPECT_EQ(Shown(), "mine hit");
    EXPECT_TRUE(Asked(EF_VOICE_MINEEXP));
    Frame();
    // The victim has hit points enough to survive, so its loss is the whole damage: the power of
    // 3000 after the victim's armour class is reckoned in.
    EXPECT_EQ(100000 - At(victim).hp, CalcurateApowerWithAtb(WC_EXPLOSIVE, At(victim).armourClass, 3000));
    // The cell is free one frame before the id is: hit points at 0, then the blast and the empty
    // cell, then the object gone.
    EXPECT_EQ(GetMineChar(10, 7), 0);
    Frame();
    EXPECT_EQ(CharInUse(mine), nullptr);
    EXPECT_EQ(Stage.players[2].count[KIND_MINE], 0);
    EXPECT_EQ(sim::Battle::CheckInvariants(), "");
}

TEST_F(Mines, AMineUnderSomeoneElsesUnitSaysNothingToTheLocalPlayer) {
    const int mine = MineAt(10, 7, 2);
    const int victim = Dummy(9, 7, 4);
    SetOrderMove(victim, 12, 7, SRC_COMMAND);
    ASSERT_LT(FramesUntil([&] { return At(mine).hp <= 0; }, 300), 300);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(Asked(EF_VOICE_MINEEXP));
}

TEST_F(Mines, ACompleteMineBlocksItsOwnersAlliesAndASiteBlocksEveryone) {
    struct Case {
        int percent;
        int walker;
        bool blocked;
    };
    for (const auto [percent, walker, blocked] : std::to_array<Case>({
             {100, 2, true},   // the owner
             {100, 3, true},   // its ally
             {100, 4, false},  // anyone else walks on
             {50, 2, true},
             {50, 4, true},
         })) {
        Fresh();
        Ally(2, 3);
        MineAt(10, 7, 2, percent);
        // A complete mine writes its owner's ally mask into the cell, shifted 12 bits up, so the
        // cell itself says whom it stops. The owner is stopped as well, so the mask holds its own
        // bit. A site closes the cell to everyone with the plain blocked code.
        const int32_t attr = percent == 100 ? (Stage.players[2].allyMask << 12) : ATTR_BLOCKED;
        EXPECT_EQ(GetCellAttr(10, 7), attr) << percent;
        const int unit = Place(KIND_FARMER, 0, 3, 3, walker);
        EXPECT_EQ(At(unit).IsBlocked(10, 7) != 0, blocked) << percent << " " << walker;
    }
}

TEST_F(Mines, AnAllyWalksRoundTheMineAndAFlyerOverItNeverSetsItOff) {
    Ally(2, 3);
    const int mine = MineAt(10, 7, 2);
    // The flyer belongs to player 4, who is no ally: its unit on foot would set the mine off.
    Flyer(10, 7, 4);
    const int ally = Place(KIND_FARMER, 0, 7, 7, 3);
    SetOrderMove(ally, 13, 7, SRC_COMMAND);
    std::set<std::pair<int, int>> crossed;
    const int frames = FramesUntil(
        [&] {
            // Each cell is noted, as the straight way from (7, 7) to (13, 7) leads over the mine
            // and the end position would not show it.
            crossed.insert({At(ally).x, At(ally).y});
            return At(ally).x == 13 && At(ally).y == 7 && At(ally).action == ACTION_IDLE;
        },
        400);
    EXPECT_LT(frames, 400);
    EXPECT_FALSE(crossed.count({10, 7}));
    EXPECT_EQ(At(mine).hp, 1);
    EXPECT_EQ(At(mine).action, ACTION_IDLE);
}

TEST_F(Mines, ABlastSetsOffTheMinesOnTheCellsRoundIt) {
    const int first = MineAt(10, 7, 2);
    const int neighbour = MineAt(11, 8, 2);  // diagonal
    const int beyond = MineAt(13, 8, 2);     // two cells from the neighbour
    const int victim = Dummy(10, 4, 4);
    SetOrderMove(victim, 10, 10, SRC_COMMAND);
    ASSERT_LT(FramesUntil([&] { return At(first).hp <= 0; }, 300), 300);
    // The first mine needs two frames until its id is free; four leave room for the one it sets
    // off.
    Frames(4);
    EXPECT_EQ(CharInUse(first), nullptr);
    EXPECT_EQ(CharInUse(neighbour), nullptr);
    ASSERT_NE(CharInUse(beyond), nullptr);
    EXPECT_EQ(At(beyond).hp, 1);
}

TEST_F(Mines, MinesAreHiddenFromNonAlliesOnlyOnceComplete) {
    struct Case {
        int percent;
        int localPlayer;
        int32_t visible;
    };
    for (const auto [percent, local, visible] : std::to_array<Case>({
             {100, 2, 1},  // its owner
             {100, 3, 1},  // an ally
             {100, 4, 0},
             {30, 4, 1},  // a site is seen by everyone
         })) {
        Fresh();
        Ally(2, 3);
        const int mine = MineAt(10, 7, 2, percent);
        World.localPlayer = local;
        At(mine).Draw();
        EXPECT_EQ(At(mine).visible, visible) << percent << " " << local;
    }
}

TEST_F(Mines, PatternFourteenLaysItsMinesInOrderAndSkipsWater) {
    const int layer = Place(KIND_MINELAYER, 0, 10, 7, 1);
    Money(1) = 100000;
    SetCellAttr(12, 7, ATTR_WATER);  // the point two cells east
    SetOrderMinePattern1(layer, SRC_COMMAND);
    std::vector<Cell> laid;
    std::set<int> seen;
    const int frames = FramesUntil(
        [&] {
            // Scanning after every frame gives the order of laying: an id is added to laid only
            // the first time it is seen, since insert then reports a new entry.
            for (int y = 0; y < MapHeight(); ++y)
                for (int x = 0; x < MapWidth(); ++x)
                    if (const int mine = GetMineChar(x, y); mine != 0 && seen.insert(mine).second)
                        laid.push_back({x, y});
            // The layer is idle before it starts too, so an empty list does not count as done, and
            // it must be back on the map after its last mine.
            return !laid.empty() && Layer(layer).action == ACTION_IDLE && Layer(layer).onMap == 1;
        },
        6000);
    ASSERT_LT(frames, 6000);
    // Counted from the start cell (10, 7): (0, 0), (-1, -2), (1, -2), (-2, 0), (-1, 2), (1, 2).
    // The water at (2, 0) is missing and does not end the pattern.
    const std::vector<Cell> want{{10, 7}, {9, 5}, {11, 5}, {8, 7}, {9, 9}, {11, 9}};
    EXPECT_EQ(laid, want);
    for (const Cell& c : want) {
        const _Char* mine = CharAt(GetMineChar(c.x, c.y));
        ASSERT_NE(mine, nullptr) << c.x << "," << c.y;
        EXPECT_EQ(mine->buildPercent, 100) << c.x << "," << c.y;
    }
    EXPECT_EQ(Layer(layer).busy, 0);
    EXPECT_EQ(sim::Battle::CheckInvariants(), "");
}

TEST_F(Mines, AMoveGivenWhileAPatternMineIsBuiltIsTakenOnceTheLayerIsBackAndEndsThePattern) {
    const int layer = Place(KIND_MINELAYER, 0, 10, 7, 1);
    Money(1) = 100000;
    SetOrderMinePattern2(layer, SRC_COMMAND);
    ASSERT_LT(FramesUntil([&] { return Layer(layer).onMap == 0; }, 50), 50);
    SetOrderMove(layer, 3, 3, SRC_COMMAND);
    Frames(20);
    EXPECT_EQ(Layer(layer).onMap, 0);  // still waiting, the order with it
    EXPECT_EQ(Layer(layer).order, ORDER_MOVE);
    ASSERT_LT(FramesUntil([&] { return Layer(layer).x == 3 && Layer(layer).y == 3; }, 1000), 1000);
    int mines = 0;
    for (int y = 0; y < MapHeight(); ++y)
        for (int x = 0; x < MapWidth(); ++x) mines += GetMineChar(x, y) != 0;
    // The move took the place of the pattern, so the mine already begun stays the only one.
    EXPECT_EQ(mines, 1);
}

TEST_F(Mines, AMineOrderThatCannotBeCarriedOutSaysWhyAndPaysNothing) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* shown;
        int32_t voice;  // 0: none
    };
    const std::vector<Case> cases{
        {"a field", [] { SetCropCell(10, 7, 10); }, "no site", EF_VOICE_CANNOTMAKETHERE},
        {"no money", [] { Money(1) = 1; }, "no money", EF_VOICE_OUTOFMONEY},
        {"the unit limit", [] { World.populationLimit[1] = World.population[1]; }, "limit", 0},
        {"no free id", [] { FillTable(); }, "limit", 0},
    };
    for (const Case& c : cases) {
        Fresh();
        const int layer = Place(KIND_MINELAYER, 0, 9, 7, 1);
        Money(1) = 1000;
        // Runs after layer and money are in place, so that a case can change them and the layer
        // has its id before the table is filled. The money to compare with is read afterwards, as
        // one case sets it to 1.
        c.prepare();
        const int32_t money = Money(1);
        SetOrderBuildMine(layer, 10, 7, SRC_COMMAND);
        Frames(60);
        EXPECT_EQ(GetMineChar(10, 7), 0) << c.what;
        EXPECT_EQ(Stage.players[1].count[KIND_MINE], 0) << c.what;
        EXPECT_EQ(Money(1), money) << c.what;
        EXPECT_EQ(Shown(), c.shown) << c.what;
        if (c.voice != 0) {
            EXPECT_TRUE(Asked(c.voice)) << c.what;
        }
        EXPECT_EQ(Layer(layer).onMap, 1) << c.what;
        EXPECT_EQ(Layer(layer).action, ACTION_IDLE) << c.what;
    }
}

TEST_F(Mines, OneMineIsLaidOffTheMapAndTheLayerComesBackNextToIt) {
    const int layer = Place(KIND_MINELAYER, 0, 9, 7, 1);
    Money(1) = 1000;
    SetOrderBuildMine(layer, 10, 7, SRC_COMMAND);
    ASSERT_LT(FramesUntil([&] { return Layer(layer).onMap == 0; }, 100), 100);
    const int mine = GetMineChar(10, 7);
    ASSERT_NE(mine, 0);
    EXPECT_EQ(At(mine).owner, 1);
    EXPECT_EQ(Layer(layer).busy, 1);
    EXPECT_EQ(Layer(layer).madeId, mine);
    // A move given now is lost to the stop that ends the order.
    SetOrderMove(layer, 3, 3, SRC_COMMAND);
    ASSERT_LT(FramesUntil([&] { return Layer(layer).onMap == 1; }, 1000), 1000);
    EXPECT_EQ(At(mine).buildPercent, 100);
    // Two for each of 99 percent: 198 paid, 802 left.
    EXPECT_EQ(Money(1), 1000 - 99 * 2);  // the first percent is never paid
    Frames(30);
    // The goal of the lost move, (3, 3), is seven columns away, so staying within one cell shows
    // it was not taken.
    EXPECT_LE(std::abs(Layer(layer).x - 10), 1);
    EXPECT_LE(std::abs(Layer(layer).y - 7), 1);
    EXPECT_EQ(Layer(layer).action, ACTION_IDLE);
}

TEST_F(Mines, AMineGivenUpOrSoldLeavesNothingOnItsCell) {
    struct Case {
        const char* what;
        int percent;
        int (*order)(int, int);
    };
    for (const auto& [what, percent, order] : std::to_array<Case>({
             {"a site cancelled", 40, SetOrderCancel},
             {"a mine sold", 100, SetOrderSell},
         })) {
        Fresh();
        const int mine = MineAt(10, 7, 1, percent);
        order(mine, SRC_COMMAND);
        ASSERT_LT(FramesUntil([&] { return CharInUse(mine) == nullptr; }, 200), 200) << what;
        EXPECT_EQ(GetMineChar(10, 7), 0) << what;
        EXPECT_EQ(GetCellAttr(10, 7), ATTR_LAND) << what;
        EXPECT_EQ(Stage.players[1].count[KIND_MINE], 0) << what;
        EXPECT_EQ(World.population[1], 0) << what;
    }
}

TEST_F(Mines, AMineCancelledWhileTheLayerWaitsSendsItBackToItsCell) {
    const int layer = Place(KIND_MINELAYER, 0, 9, 7, 1);
    Money(1) = 1000;
    SetOrderBuildMine(layer, 10, 7, SRC_COMMAND);
    ASSERT_LT(FramesUntil([&] { return Layer(layer).onMap == 0; }, 100), 100);
    const int mine = GetMineChar(10, 7);
    Frames(20);
    SetOrderCancel(mine, SRC_COMMAND);
    ASSERT_LT(FramesUntil([&] { return Layer(layer).onMap == 1; }, 50), 50);
    Frame();
    EXPECT_EQ(CharInUse(mine), nullptr);
    // A finished mine keeps its cell and the layer comes out beside it; a cancelled one frees the
    // cell, so the layer stands on it.
    EXPECT_EQ(Layer(layer).x, 10);
    EXPECT_EQ(Layer(layer).y, 7);
    EXPECT_EQ(Layer(layer).busy, 0);
    EXPECT_EQ(Layer(layer).action, ACTION_IDLE);
    EXPECT_EQ(sim::Battle::CheckInvariants(), "");
}

}  // namespace
