/*
 * Runs the shared behaviour of _Build through a plain subclass: construction, sale, cancel,
 * collapse, footprint, clicks, orders, the computer's decisions and the saved image. Make puts a
 * building into CharTable, an order or a changed field sets the scene, and Run acts it tick by
 * tick. The tests then read the object, the map layers and the owner's money. Run frees a building
 * whose Act answers 0, so its id must not be given to At afterwards.
 */
#include "world/objects/build.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kinds/shots/effects.h"
#include "os/message_box.h"
#include "platform/sprite_set.h"
#include "tests/support/test_kinds.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/random.h"
#include "world/record/screen_layout.h"

namespace {

// A building with a barracks' numbers (3 x 3, 700 hit points, 1000 in
// price) and nothing of its own to do: the base's tick alone.
class TestBuilding final : public _Build {
  public:
    // The footprint and the cell code are filled in before PlaceFootprint, which puts the building
    // on the map. Hit points follow the percent at 7 each, so a site at 40 starts with 280. The
    // used cells are named by their last index, hence w - 1 and h - 1. stepCost is a hundredth of
    // the price, 1000 / 100 = 10, and needs the kind set first.
    TestBuilding(int newId, int cellX, int cellY, int percent, int player, int w = 3, int h = 3, int usedTop = 0)
        : _Build(newId, cellX, cellY, percent, player) {
        kind = KIND_BARRACK;
        footW = w;
        footH = h;
        usedX2 = w - 1;
        usedY1 = usedTop;
        usedY2 = h - 1;
        maxHp = 700;
        hp = percent * (maxHp / 100);
        repairPeriod = 5;
        cellCode = ATTR_BLOCKED;
        stepTicks = StepTimeBase * 5;
        spriteSet = percent == 100 ? SPR_BUILD2 : SPR_BUILD1;
        PlaceFootprint();
        CountIn();
        stepCost = KindTable.Get(kind, nation).cost / 100;
    }
    // Remove leaves at once with 0, without EndBuildingTick, and that 0 asks the caller to free
    // the building. Idle drops the action but still ends the tick in the usual way. 83 is the
    // frame of the whole building; the damaged one is 3 further on.
    int Act() override {
        BeginBuildingTick(SPR_BUILD2, 83);
        switch (BuildingAction()) {
            case TickEnd::Remove: return 0;
            case TickEnd::Idle: action = ACTION_IDLE; break;
            case TickEnd::Done: break;
        }
        return EndBuildingTick();
    }
};

class Buildings : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        InitKindTable();
        ResetRandom();
        FrameRandom = 0;
        DeleteAllEffects();
        for (int y = 0; y < testing_support::TestMapHeight; ++y)
            for (int x = 0; x < testing_support::TestMapWidth; ++x) SetCellLand(x, y);
        Stage.players[1].controller = PT_HUMAN;
        Stage.players[2].controller = PT_COM;
    }
    void TearDown() override {
        DeleteAllEffects();
        CharFixture::TearDown();
    }
    static int Make(int x, int y, int percent, int player, int w = 3, int h = 3, int usedTop = 0) {
        const int id = AllocCharId();
        CharTable[id] = std::make_unique<TestBuilding>(id, x, y, percent, player, w, h, usedTop);
        return id;
    }
    // The cast is unchecked and the entry is dereferenced at once, so the id must come from Make
    // and the building must still be in the table.
    static TestBuilding& At(int id) { return static_cast<TestBuilding&>(*CharEntry(id)); }
    // Acts until the building asks to be freed or `ticks` run out; the ticks
    // it acted, 0 answers included.
    static int Run(int id, int ticks) {
        for (int t = 1; t <= ticks; ++t) {
            // The frame moves on before each Act. The result does not tell a building freed on the
            // last tick from one that still stands, so a test that needs to know gives more ticks
            // than the job takes.
            ++World.frame;
            if (At(id).Act() == 0) {
                FreeChar(id);
                return t;
            }
        }
        return ticks;
    }
    static int32_t& Money(int player) { return Stage.players[player].money; }
};

// A building in the dark skips the minimap's upkeep until some cell of its
// own is explored, and then shows there at once, in its owner's colour.
TEST_F(Buildings, ABuildingInTheDarkShowsOnTheMinimapOnceItsCellsAreExplored) {
    ASSERT_EQ(InitMiniMap(), 1);
    World.localPlayer = 1;
    Stage.players[1].ownBit = Stage.players[1].allyMask = 2;
    Stage.players[2].colour = 77;
    const int id = Make(10, 7, 100, 2);
    auto shown = [](int cx, int cy) {
        return World.MiniMapChars[cy * World.miniMapScaleY * World.miniMapWidth + cx * World.miniMapScaleX];
    };
    Run(id, 3);
    for (int cy = 6; cy <= 8; ++cy)
        for (int cx = 9; cx <= 11; ++cx) EXPECT_EQ(shown(cx, cy), 0) << cx << "," << cy;
    // Seen from six cells west: the two western columns.
    RevealArea(4, 7, 6, 1);
    // These two pin the scene, column 9 explored and column 11 not. If the whole footprint were
    // explored, or none of it, the loop below would no longer show that cells are treated one by
    // one.
    ASSERT_NE(World.FogMap[1][CellIndex(9, 7)], FogUnexplored);
    ASSERT_EQ(World.FogMap[1][CellIndex(11, 7)], FogUnexplored);
    Run(id, 1);
    for (int cy = 6; cy <= 8; ++cy)
        for (int cx = 9; cx <= 11; ++cx)
            EXPECT_EQ(shown(cx, cy), World.FogMap[1][CellIndex(cx, cy)] == FogUnexplored ? 0 : 77) << cx << "," << cy;
}

TEST_F(Buildings, ASiteIsPaidAPercentAtATimeAndWaitsWithoutMoney) {
    const int id = Make(10, 7, 0, 1);
    Money(1) = 25;
    Run(id, 30);
    // 10 a percent: two paid, the third waits for money.
    EXPECT_EQ(At(id).buildPercent, 2);
    EXPECT_EQ(Money(1), 5);
    EXPECT_EQ(At(id).action, ACTION_UNDER_CONSTRUCTION);
    EXPECT_EQ(At(id).buttonCount, ProgressButtonCount);
    EXPECT_EQ(At(id).buttons[0], 2);
    Money(1) = 100000;
    // A percent every stepTicks + 1 ticks, so the last 98 take 98 x 11.
    Run(id, 98 * 11);
    EXPECT_EQ(At(id).buildPercent, 100);
    // 98 percent at 10 each. With the 20 paid before, the site has cost its full price of 1000.
    EXPECT_EQ(Money(1), 100000 - 980);
    EXPECT_EQ(At(id).hp, 700);
    Run(id, 2);  // the stop it gave itself is taken
    EXPECT_EQ(At(id).action, ACTION_IDLE);
    EXPECT_EQ(At(id).look, LOOK_COMPLETE);
}

TEST_F(Buildings, TheLookFollowsThePercentAndTheHitPoints) {
    const int id = Make(10, 7, 0, 1);
    Money(1) = 100000;
    std::vector<int> looks;
    // Construction takes about 100 x 11 = 1100 ticks, so 1200 see it finished. The look is read
    // after each single tick so that a short one is not missed.
    for (int t = 0; t < 1200; ++t) {
        Run(id, 1);
        if (looks.empty() || looks.back() != At(id).look) looks.push_back(At(id).look);
    }
    EXPECT_EQ(looks, (std::vector<int>{LOOK_SITE, LOOK_HALF_BUILT, LOOK_COMPLETE}));
    EXPECT_EQ(At(id).frame, 83);
    // At exactly half the fire starts once; repaired above half it is whole.
    At(id).hp = 350;
    Run(id, 5);
    EXPECT_EQ(At(id).look, LOOK_DAMAGED);
    EXPECT_EQ(At(id).frame, 83 + 3);
    // Five ticks have passed at 350 hit points, so a fire started on every tick would be counted
    // here. `used` is tested first, so the effect of an empty slot is not followed.
    int fires = 0;
    for (int slot = 1; slot < EffectSlotCount; ++slot)
        fires += EffectPool.used[slot] != 0 && EffectPool.effect[slot]->kind == EffectKind::BigFire;
    EXPECT_EQ(fires, 1);
    At(id).hp = 351;
    Run(id, 1);
    EXPECT_EQ(At(id).look, LOOK_COMPLETE);
}

TEST_F(Buildings, AnOddFootprintHasNoSitePictureAndSaysSo) {
    os::MessageRecorder boxes;
    const int id = Make(10, 7, 0, 1, 4, 2);
    Money(1) = 1000;
    Run(id, 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0], (os::MessageRecorder::Box{"0010 : Building()", "r35"}));
}

TEST_F(Buildings, CancellingASiteRefundsAllButTheFirstPercent) {
    struct Case {
        int percent;
        int32_t refund;
    };
    // The refund is the percent less one, times the step cost: (37 - 1) x 10 = 360, and nothing at
    // 1 percent. Both sites go on the same cells, so the first must be off the map before the
    // second is made.
    for (const auto& c : {Case{37, 360}, Case{1, 0}}) {
        const int id = Make(10, 7, c.percent, 1);
        Money(1) = 0;
        SetOrderCancel(id, SRC_COMMAND);
        EXPECT_LE(Run(id, 3), 2) << c.percent;  // given up and freed
        EXPECT_EQ(Money(1), c.refund) << c.percent;
        EXPECT_EQ(GetGroundChar(10, 7), 0);
        EXPECT_EQ(GetCellAttr(10, 7), ATTR_LAND);  // the terrain is back
        EXPECT_EQ(World.population[1], 0);
    }
}

TEST_F(Buildings, CancellingAFinishedBuildingRefundsOnlyRunningProduction) {
    const int id = Make(10, 7, 100, 1);
    Money(1) = 0;
    At(id).stepCost = 4;  // a product's step cost
    At(id).buttonCount = ProgressButtonCount;
    // 30 percent of a product at 4 a percent has been paid, and 30 x 4 = 120 comes back. The
    // building itself is finished, so its own price plays no part in it.
    At(id).buttons[0] = 30;
    At(id).action = ORDER_TRAIN_ARCHER;
    SetOrderCancel(id, SRC_COMMAND);
    Run(id, 1);
    EXPECT_EQ(Money(1), 120);
    Run(id, 1);
    EXPECT_EQ(At(id).action, ACTION_IDLE);
    // Idle, a cancel just stops.
    At(id).buttonCount = 2;
    // With another button count nothing is in production, so the money stays at 120 and the
    // building stays in the table.
    SetOrderCancel(id, SRC_COMMAND);
    Run(id, 2);
    EXPECT_EQ(Money(1), 120);
    EXPECT_NE(CharAt(id), nullptr);
}

TEST_F(Buildings, ASaleTakesFiftyTicksAndPaysBackTheBuildingsOwnPrice) {
    const int id = Make(10, 7, 100, 1);
    Money(1) = 0;
    At(id).stepCost = 25;  // left by a product that cost 2,500
    SetOrderSell(id, SRC_COMMAND);
    const int ticks = Run(id, 100);
    // Each tick sells 2 % of the price, 20 of 1000, and fifty of them make the 1000 below.
    // Reckoned with the stepCost of 25 left on the building, the sale would have paid 2500.
    EXPECT_EQ(ticks, 51);  // 50 of 2 %, then freed at 0 %
    EXPECT_EQ(Money(1), 1000);
    EXPECT_EQ(GetGroundChar(10, 7), 0);
    EXPECT_EQ(World.population[1], 0);
}

TEST_F(Buildings, ACollapseDrawsTwoRandomNumbersForEveryFootprintCell) {
    const int id = Make(10, 7, 100, 1);
    const uint32_t before = RandomCount;
    At(id).hp = 0;
    Run(id, 5);
    // Nine cells at two numbers each. The count matters as much as the explosions: the random
    // sequence is shared, so one draw more or less changes what each later draw gives.
    EXPECT_EQ(RandomCount - before, 18u);
    EXPECT_EQ(CharEntry(id), nullptr);
    EXPECT_EQ(World.gameStats.lost[1], 1);
    int explosions = 0;
    for (int slot = 1; slot < EffectSlotCount; ++slot) {
        // An unused slot is passed over before its effect pointer is read.
        if (EffectPool.used[slot] == 0) continue;
        const EffectKind k = EffectPool.effect[slot]->kind;
        explosions += k == EffectKind::Explode1 || k == EffectKind::Explode2 || k == EffectKind::SmallExplode1 ||
                      k == EffectKind::SmallExplode2;
    }
    EXPECT_EQ(explosions, 9);
}

TEST_F(Buildings, TheFootprintIsCentredOnOddSizesAndRightOfCentreOnEven) {
    // The first cell is the centre less half the size, rounded down: 5 - 3 / 2 = 4 for the big one
    // and 14 - 2 / 2 = 13 for the small one. Both loops go one cell beyond the footprint on every
    // side, so a footprint that spills over is caught as well.
    const int big = Make(5, 5, 100, 1);
    const int small = Make(14, 5, 100, 1, 2, 2);
    for (int y = 3; y <= 7; ++y)
        for (int x = 3; x <= 7; ++x) {
            const bool covered = x >= 4 && x <= 6 && y >= 4 && y <= 6;
            EXPECT_EQ(GetGroundChar(x, y), covered ? big : 0) << x << "," << y;
        }
    for (int y = 3; y <= 6; ++y)
        for (int x = 12; x <= 15; ++x) {
            const bool covered = x >= 13 && x <= 14 && y >= 4 && y <= 5;
            EXPECT_EQ(GetGroundChar(x, y), covered ? small : 0) << x << "," << y;
        }
}

TEST_F(Buildings, AClickReachesSixteenPixelsAboveAFirstUsedRowBelowTheTop) {
    ViewPixelX = ViewPixelY = 0;
    World.viewX = World.viewY = 0;
    // Row 0 of the footprint is unused, so the first used row is map row 5, at pixel 160, and
    // clicks count from 160 - 16 = 144. That puts 150 inside and 140 outside. The box test uses
    // the same raised corner, (128, 144).
    const int id = Make(5, 5, 100, 1, 3, 3, 1);
    At(id).CalcScreenPos();
    // The footprint's top-left is cell (4, 4): its first used row starts at
    // pixel 160.
    EXPECT_EQ(At(id).HitTestPoint(150, 150), 1);
    EXPECT_EQ(At(id).HitTestPoint(150, 140), 0);
    EXPECT_EQ(At(id).HitTestRect(0, 0, 140, 150), 1);  // the raised corner
    EXPECT_EQ(At(id).HitTestRect(0, 0, 140, 140), 0);
}

TEST_F(Buildings, AFreeCellIsFoundOnTheRingRoundTheUsedCellsRowByRow) {
    const int id = Make(5, 5, 100, 1);
    int x = 0, y = 0;
    // The used cells are 4 to 6 both ways, so the ring runs from 3 to 7 and is searched from its
    // top-left corner. Water and blocked cells are passed over.
    ASSERT_EQ(At(id).FindFreeTileAround(x, y), 1);
    EXPECT_EQ((std::pair{x, y}), (std::pair{3, 3}));
    SetCellAttr(3, 3, ATTR_WATER);
    SetCellAttr(4, 3, ATTR_BLOCKED);
    ASSERT_EQ(At(id).FindFreeTileAround(x, y), 1);
    EXPECT_EQ((std::pair{x, y}), (std::pair{5, 3}));
    // With the whole top row closed the search goes down to row 4, where the building fills
    // columns 4 to 6 and the ring has just its two side cells.
    for (int c = 3; c <= 7; ++c) SetCellAttr(c, 3, ATTR_WATER);
    ASSERT_EQ(At(id).FindFreeTileAround(x, y), 1);
    EXPECT_EQ((std::pair{x, y}), (std::pair{3, 4}));  // the west side of the next row
}

TEST_F(Buildings, TheRallyPointIsKeptAndATrainOrderWaitsForTheBuildingToStand) {
    const int id = Make(10, 7, 100, 1);
    SetOrderRally(id, 3, 4, SRC_COMMAND);
    Run(id, 1);
    EXPECT_EQ((std::pair{At(id).rallyX, At(id).rallyY}), (std::pair{3, 4}));
    EXPECT_EQ(At(id).action, ACTION_IDLE);  // stopped
    SetOrderRallyReset(id, SRC_COMMAND);
    Run(id, 1);
    EXPECT_EQ((std::pair{At(id).rallyX, At(id).rallyY}), (std::pair{-1, -1}));

    At(id).stepTicks = 50;
    SetOrderTrainArcher(id, SRC_COMMAND);
    // TakeOrder is called by itself, not through Run, so the action and the step time are seen as
    // the order leaves them, before a tick of training can change them.
    At(id).TakeOrder();
    EXPECT_EQ(At(id).action, ORDER_TRAIN_ARCHER);
    EXPECT_EQ(At(id).stepTicks, StepTimeBase);

    // A site at 40 percent. There is money enough, so it is the unfinished state that keeps the
    // order from becoming the action.
    const int site = Make(3, 3, 40, 1);
    Money(1) = 100000;
    SetOrderTrainArcher(site, SRC_COMMAND);
    At(site).TakeOrder();
    EXPECT_NE(At(site).action, ORDER_TRAIN_ARCHER);
}

TEST_F(Buildings, AComputersBuildingSellsWhenLowUnderAttackAndRepairsWhenItCanPay) {
    const int id = Make(10, 7, 100, 2);
    At(id).look = LOOK_DAMAGED;
    struct Case {
        const char* what;
        int32_t hp;
        int32_t underAttack;
        int32_t money;
        int32_t frameRandom;
        int order;
    };
    // The building thinks when FrameRandom plus its id comes to 100 or 200 here, and not at 101,
    // so ids spread the work over the ticks. 174 is one under a quarter of 700 and 349 one under
    // half. Being low and attacked leads to a sale even with 5000 in hand; a repair needs more
    // than 1000, so exactly 1000 gives no order.
    for (const Case& c : {
             Case{"low and attacked", 174, 1, 5000, 100 - id, ORDER_SELL},
             Case{"low, not attacked, rich", 174, 0, 5000, 100 - id, ORDER_REPAIR},
             Case{"below half, rich", 349, 0, 1001, 200 - id, ORDER_REPAIR},
             Case{"below half, poor", 349, 0, 1000, 100 - id, 0},
             Case{"not its tick", 174, 1, 5000, 101 - id, 0},
         }) {
        At(id).order = 0;
        At(id).hp = c.hp;
        At(id).underAttack = c.underAttack;
        Money(2) = c.money;
        FrameRandom = c.frameRandom;
        At(id).ComThink();
        EXPECT_EQ(At(id).order, c.order) << c.what;
    }
    // On a tick when it would think, a building of a human player gets no order from ComThink.
    Stage.players[2].controller = PT_HUMAN;
    FrameRandom = 100 - id;
    At(id).order = 0;
    EXPECT_EQ(At(id).ComThink(), 0);
    EXPECT_EQ(At(id).order, 0);
}

TEST_F(Buildings, AHostileFootprintIsNeverWalked) {
    const int id = Make(10, 7, 100, 1);
    At(id).footW = 30;  // 30 x 3 cells would overrun the saved cells
    At(id).ClearFootprint();
    EXPECT_EQ(GetGroundChar(10, 7), id);
    // The width is made good again so that just one number is wrong: usedX2 of 5 lies past the
    // last column of a footprint 3 wide, which is 2.
    At(id).footW = 3;
    At(id).usedX2 = 5;
    At(id).MarkFootprint();
    EXPECT_EQ(GetCellAttr(10, 7), ATTR_BLOCKED);
}

TEST_F(Buildings, TheImageIsTheObjectWordsAndThirtyOneWordsOfItsOwn) {
    const int id = Make(10, 7, 100, 1);
    EXPECT_EQ(ImageSize(At(id)), BuildImageBytes);
    const std::vector<uint8_t> image = ImageBytes(At(id));
    // The target differs in place and percent, so its image can match only if the read replaces
    // those words. The comparison is on bytes written out again, which checks reading and writing
    // together.
    const int other = Make(3, 3, 0, 1);
    ByteReader in(image);
    ASSERT_TRUE(ReadImage(At(other), in));
    EXPECT_EQ(ImageBytes(At(other)), image);
}

}  // namespace
